// Stand-ins for the room contents the room buffers and the room scene call
// until they are built: the map effects. Each keeps the name and signature of the real call and does the
// least its callers need; calls are counted in MapContentsStandin for tests,
// until the units that own them replace this file (both together fail the
// link).
#pragma once

#include <cstdint>

// Map effects.
void MapEffResetAll();
void MapEffDeleteAll();
void MapEffRegist(int buffer, int kind, const float* pos, const float* rot, int event);
void MapEffRoomRegist(int buffer);
void MapEffRoomDelete(int buffer);
void MapEffVisibleUpdate();

namespace MapContentsStandin {

struct State {
    int effResets = 0;
    int effDeleteAll = 0;
    int effRegists = 0;
    int lastEffKind = -1;
    int effRoomRegists[2] = {0, 0};
    int effRoomDeletes[2] = {0, 0};
    int effVisibleUpdates = 0;
};
State& Get();

}  // namespace MapContentsStandin
