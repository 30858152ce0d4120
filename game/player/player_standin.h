// Stand-ins for what in-game play calls of the playable characters, the
// companions, the cat and the dream-world candle until those are built:
// their start, frame, models, restore and release. Each keeps the name and
// signature of the real call, logs the call to the stand-in log and does the
// least its callers need; readiness queries answer 1 unless a test sets them
// (StandinQuerySet with the function's name). The units that own them
// replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/game_standin_input.h"
#include "game/player/plyr_chr_standin.h"

// The three characters' works, by character number.
extern PLYR_WRK plyr_wrk[3];
// The two companions.
extern PLYR_CAMERA_WRK plyr_camera[2];
// The cat.
extern CAT_WRK cat_wrk;

void PlyrWrkInitAll();
void PlyrWrkInitKeepEquip();
void PlyrModeInit();
// Makes character n current: the current-character byte and work of
// ingame_wrk.
void PlyrSetCurrent(int n);
void PlyrLoadRestore();
void PlyrClear234();
void PlayerMain();
int AllPlyrIsReady();
int AllPlyrMdlIsLoaded();
void PlyrMdlCreate(int chr, int choice0, int choice1);
void PlyrMdlReleaseAll();
// The Y rotation of a joint of the current character.
float PlyrGetJointRotY(int joint);
// 0xBE while the current character is in a cut-scene sub-mode, else 0.
uint32_t PlyrGetDrawSkipFlags();
// True while the current character's sub-mode is above 6.
int PlyrIsMode233Over6();

void PlyrCameraInit();
void PlyrCameraReset();
void PlyrCameraLoadRestore();
void PlyrCameraMain();
void PlyrCameraEnd();
void PlyrCameraMdlCreate(int n, int model, int flag);
// Puts companion n's colour state back to its default.
void PlyrCameraColorReset(int n);

void CatCtrlInit();
void CatCtrlReset();
void CatCtrlLoadRestore();
void CatCtrlMain();
void CatCtrlEnd();
void CatMdlCreate(int a, int b, int c);

// What the event conditions ask of the characters: the sight cone test (1
// when pos lies outside the cone of full angle fov radians around yaw rot
// and within dist of the viewer; stand-in: 1, nothing in sight), the
// companions' sight bits and distance test, the finder state (0 off, 1 in
// finder), the battle flag and the peeping state (0 none). The others answer
// 0 unless a test sets them.
int OutSightChk(const float* pos, const float* viewer, float rot, float fov, float dist);
int PlyrCameraSightCheck(int n, float range, int angle);
int PlyrCameraDistCheck(int n, int mode, float dist);
int PlyrGetFinderState();
int PlyrIsBattle();
int PeepStateGet();
