// Stand-in for what the room buffers tell the photographable objects until
// those are built: the room-change notification, counted for tests. It
// keeps the name and signature of the real call; the unit that owns it
// replaces this file (both together fail the link).
#pragma once

#include "game/photo/photo_obj.h"

// The finder camera (also the crawl view) and its timed turn: counted.
void FinderViewCameraCtrl();
void FinderViewTurnMain();
// Leaves the viewfinder at once (counted).
void PlyrFinderModeCancel();

namespace PhotoMapStandin {

struct State {
    int changes = 0;
    int lastRoom = -1;
    int finderViews = 0;
    int finderTurns = 0;
    int finderCancels = 0;
};
State& Get();

}  // namespace PhotoMapStandin
