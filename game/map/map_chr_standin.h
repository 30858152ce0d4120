// Stand-ins for what the character models call of the map until the
// footsteps are built: footsteps are counted in a record tests read.
#pragma once

#include <cstdint>

// Footsteps: the step of the floor under a position, or a step by sound
// file number.
void FootSePlayFloor(const float* pos, int floor, int volume, int pitch);
void FootSePlayId(int file, const float* pos, int volume, int pitch);

namespace MapChrStandin {

struct Step {
    int file;  // -1: by floor
    int floor;
    float pos[4];
    int volume;
    int pitch;
};

struct World {
    int steps = 0;
    Step last{};
};
World& Get();

}  // namespace MapChrStandin
