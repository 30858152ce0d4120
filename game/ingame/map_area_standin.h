// Stand-ins for what the map's room buffers and room scene call of in-game
// play until it is built: the room-change notification of the event sounds. Each keeps the name
// and signature of the real call and does the least its callers need; tests
// read and fill the record in MapAreaStandin. The units that own them
// replace this file (both together fail the link).
#pragma once

#include <cstdint>

// Room-change notification of the event sounds.
void ev_seChangeRoom(int room);

namespace MapAreaStandin {

struct State {
    int seChanges = 0;
    int lastChange = -1;
};
State& Get();
// Back to the start.
void Reset();

}  // namespace MapAreaStandin
