// Puts rooms into the map's room buffers for tests without loading them:
// a room made resident and drawn in a buffer with a room data container of
// the test's own entries, or both buffers emptied; and waits for a room
// loaded through the load queue.
#pragma once

#include <cstdint>
#include <vector>

#include "support/sgd_writer.h"

struct MAP_ROOM_DAT;

namespace TestData {

// Empties both room buffers.
void MapNoRooms();
// Makes `room` resident and drawn in buffer b, its light banks cleared. With
// entries, its room data
// container is the PK4 of them placed at console address `at`, and a height
// map (entry 2) is prepared for the buffer.
MAP_ROOM_DAT* MapResidentRoom(int b, int room, const std::vector<Bytes>& entries = {}, uint32_t at = 0);
// Polls a room load as the frame does until it completes, for up to a
// generous time-out; whether every queued file had arrived by then.
bool MapLoadFinish();

}  // namespace TestData
