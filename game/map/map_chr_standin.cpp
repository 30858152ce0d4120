/*
 * Counts footsteps in one shared World: both entry points go through Note, which raises the count
 * and overwrites the last step.
 */
#include "game/map/map_chr_standin.h"

#include <cstring>

namespace MapChrStandin {

World& Get() {
    static World w;
    return w;
}

}  // namespace MapChrStandin

namespace {

void Note(int file, int floor, const float* pos, int volume, int pitch) {
    MapChrStandin::World& w = MapChrStandin::Get();
    ++w.steps;
    w.last = MapChrStandin::Step{file, floor, {}, volume, pitch};
    // A null pos leaves the zeros set just above; otherwise pos must hold four floats.
    if (pos != nullptr) std::memcpy(w.last.pos, pos, sizeof(w.last.pos));
}

}  // namespace

void FootSePlayFloor(const float* pos, int floor, int volume, int pitch) { Note(-1, floor, pos, volume, pitch); }

void FootSePlayId(int file, const float* pos, int volume, int pitch) { Note(file, 0, pos, volume, pitch); }
