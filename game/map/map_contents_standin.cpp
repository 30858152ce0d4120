// Stand-ins for the room contents; see the header.
#include "game/map/map_contents_standin.h"

#include "game/ingame/map_area_standin.h"

namespace MapContentsStandin {

State& Get() {
    static State state;
    return state;
}

}  // namespace MapContentsStandin

using MapContentsStandin::Get;

namespace {

// Counts a call for room buffer 0 or 1.
void PerBuffer(int (&counts)[2], int buffer) {
    if (buffer == 0 || buffer == 1) ++counts[buffer];
}

}  // namespace

void MapEffResetAll() { ++Get().effResets; }
void MapEffDeleteAll() { ++Get().effDeleteAll; }
void MapEffRegist(int, int kind, const float*, const float*, int) {
    ++Get().effRegists;
    Get().lastEffKind = kind;
}
void MapEffRoomRegist(int buffer) { PerBuffer(Get().effRoomRegists, buffer); }
void MapEffRoomDelete(int buffer) { PerBuffer(Get().effRoomDeletes, buffer); }
void MapEffVisibleUpdate() { ++Get().effVisibleUpdates; }
