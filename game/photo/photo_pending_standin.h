// Neutral stand-ins for what the player calls of the camera weapon's later
// units (finder mode, health per difficulty, the health display, the hand
// print, the lens functions and the spirit charge's sound and draw): each
// keeps the name and signature of the real call, does nothing and answers
// the neutral value; some keep what they were given for tests. Each later
// unit deletes its own from this file.
#pragma once

#include "game/photo/photo_mode.h"
#include "game/photo/photo_map_standin.h"  // PlyrFinderModeCancel

// Finder mode.
void PlyrFinderStartCheck();
void PlyrFinderStartEnd();
void PlyrFinderEndEnd();

// Turns the finder toward the ghost of a slot.
void FinderViewTurnToEne(int mode, int slot);

// The spirit charge's sound stop and its draw (counted in the state).

namespace PhotoPendingStandin {

struct State {
    int finderTurnSlot = -1;  // the last slot the finder turned to
    int chargeSeStops = 0;
    int chargeDraws = 0;
};
State& Get();

}  // namespace PhotoPendingStandin
