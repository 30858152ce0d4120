// Stand-ins for what in-game play calls of the companions, the cat and the
// dream-world candle until those are built: their start, frame, models,
// restore and release. Each keeps the name and
// signature of the real call, logs the call to the stand-in log and does the
// least its callers need; readiness queries answer 1 unless a test sets them
// (StandinQuerySet with the function's name). The units that own them
// replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/graph3d/game_model.h"
#include "game/player/player.h"
#include "game/player/cat_ctrl.h"
#include "game/player/unit_ctl.h"
#include "game/player/plyr_chr_standin.h"

// The two companions.
extern PLYR_CAMERA_WRK plyr_camera[2];

void PlyrCameraInit();
void PlyrCameraReset();
void PlyrCameraLoadRestore();
void PlyrCameraMain();
void PlyrCameraEnd();
void PlyrCameraMdlCreate(int n, int model, int flag);
// Puts companion n's colour state back to its default.
void PlyrCameraColorReset(int n);


// What the event conditions ask of the companions and the character: the
// companions' sight bits and distance test, the finder state (0 off, 1 in
// finder) and the peeping state (0 none); they answer 0 unless a test sets
// them.
int PlyrCameraSightCheck(int n, float range, int angle);
int PlyrCameraDistCheck(int n, int mode, float dist);
int PeepStateGet();
// Asks for peeping view n; 1 when the request is taken (the stand-in takes
// it unless a test sets otherwise).
int PeepingRequest(int view);
