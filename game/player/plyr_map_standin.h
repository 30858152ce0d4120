// Stand-ins for what the room scene and the room objects call of the
// playable characters and companions until those are built: the companions'
// works and whether they are drawn, the draw callback of furniture 49 and the
// peeping view. Each keeps the name and signature of the real call and does the least its callers need, with its state in
// PlyrMapStandin for tests to fill, until the units that own them replace
// this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/player/plyr_chr_standin.h"
#include "game/player/plyr_hud_standin.h"

struct MAP_PUT;

// Companion 0 or 1; none otherwise.
PLYR_CAMERA_WRK* GetPlyrCameraWrk(int i);
// 1 when the companion is shown (here: its flag below), else 0.
int PlyrCameraIsDrawn(PLYR_CAMERA_WRK* work, int check_pose);
// Draw callback of furniture 49 (counted here).
void PlyrCameraMapObjDraw(MAP_PUT* put, uint32_t flags);

// 1 while the player's model has its light switched on (here: the flag
// below).
int PlyrMdlLightIsOn();

// The peeping view and its reset (counted).
void CameraSetFromRotPair();
void PeepStateClear();

namespace PlyrMapStandin {

struct State {
    PLYR_CAMERA_WRK companions[2] = {};
    int companionShown[2] = {0, 0};
    int mapObjDraws = 0;
    int modelLight = 0;
    int peepViews = 0;
    int peepClears = 0;
};
State& Get();

}  // namespace PlyrMapStandin
