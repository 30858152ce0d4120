// Stand-in for what the room buffers tell the photographable objects until
// those are built: the room-change notification, counted for tests. It
// keeps the name and signature of the real call; the unit that owns it
// replaces this file (both together fail the link).
#pragma once

#include "game/photo/photo_obj.h"

namespace PhotoMapStandin {

struct State {
    int changes = 0;
    int lastRoom = -1;
};
State& Get();

}  // namespace PhotoMapStandin
