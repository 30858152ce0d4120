// Moving the controlled character on foot: the walking stick and the
// direction pad under both control schemes, walking, running and stopping,
// turning (animated, capped or a quick turn), holding the stick direction
// across camera cuts, the root motion applied every frame, and the map's
// direction objects and motion zones.
#pragma once

#include <cstdint>

struct PLYR_WRK;

// The walking stick's angle, UNIT_NO_ROT for none.
float PlyrGetStickAngle();
// The d-pad's eight-way walking direction (mode 1: first-person), 255 none.
int PlyrGetDpadDir(int mode);
// Sets the speed bits; 1 when the run button decided.
int PlyrMoveSpeedCtrl(float angle);
void PlyrTurnStart(float goal_yaw, PLYR_WRK* wrk);
void PlyrTurnCtrl(PLYR_WRK* wrk);
void PlyrQuickTurnCtrl(PLYR_WRK* wrk);
void PlyrMoveDirCtrl();
void PlyrTankMoveCtrl();
void PlyrTurnFlagClear();
float PlyrGetCamChgTime();
void PlyrMapCamChgClear();
void PlyrMotMoveGet();
void PlyrMoveUpdate();
int PlyrIsFlashRecoilDir();
void PlyrMapObjFlagCtrl();
int PlyrOnMapDirObj();
float PlyrGetMapObjDir(int16_t* out0, int16_t* out1);
int PlyrMapDirAnimeCtrl();
// The model's yaw hook: a jump of 30 degrees or more opens the
// direction-hold window.
void PlyrMdlYawFunc(float jump, void* context);
// Forgets the last accepted stick angle.
void PlyrStickAngleReset();
