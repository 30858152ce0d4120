// Neutral stand-ins for what the player calls of the camera weapon's later
// units (finder mode, health per difficulty, the health display, the hand
// print, the lens functions and the slow gauge's HUD): each keeps the name
// and signature of the real call, does nothing and answers the neutral
// value; the slow gauge's HUD call keeps its state for tests. Each later
// unit deletes its own from this file.
#pragma once

#include "game/photo/photo_mode.h"
#include "game/photo/photo_map_standin.h"  // PlyrFinderModeCancel

// Finder mode.
void PlyrFinderStartCheck();
void PlyrFinderStartEnd();
void PlyrFinderEndEnd();

// Turns the finder toward the ghost of a slot; plays a camera sound.
void FinderViewTurnToEne(int mode, int slot);
void PhotoModeSePlay(int sound, int volume, int pitch);
// The slow-motion gauge on the HUD.
void HudSlowGaugeDraw(int state, float x, float y, float alpha, float disp);

// The spirit charge's sound stop (counted in the state).

namespace PhotoPendingStandin {

struct State {
    int slowGaugeState = -1;  // the last state drawn
    int finderTurnSlot = -1;  // the last slot the finder turned to
    int cameraSound = -1;     // the last camera sound
    int chargeSeStops = 0;
};
State& Get();

}  // namespace PhotoPendingStandin
