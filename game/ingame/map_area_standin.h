// Stand-ins for what the map's room buffers and room scene call of in-game
// play until it is built: the room-change notifications of the event sounds
// and the event ghosts. Each keeps the name
// and signature of the real call and does the least its callers need; tests
// read and fill the record in MapAreaStandin. The units that own them
// replace this file (both together fail the link).
#pragma once

#include <cstdint>

// Room-change notifications of the event sounds and the event ghosts.
void ev_seChangeRoom(int room);
void EvGhostAreaChange(int room);

namespace MapAreaStandin {

struct State {
    int seChanges = 0;
    int ghostChanges = 0;
    int lastChange = -1;
};
State& Get();
// Back to the start.
void Reset();

}  // namespace MapAreaStandin
