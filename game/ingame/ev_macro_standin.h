// Stand-ins for what the event commands call of units not built yet: the
// butterflies, the thunder flash, the seal-door
// burn and the lanterns. Each
// keeps the name and signature of the real call, logs it to the stand-in log
// and does the least its callers need (queries answer their stand-in query);
// the units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/outgame/outgame_standin.h"
#include "game/photo/finder_view.h"
#include "game/player/player_standin.h"

void EffThunderReq(float* direction, int frames, float* colour);
void EffSealDoorBurnLoad(int kind);
// Stand-in query "EffSealDoorBurnIsEnd", 1 unless set.
int EffSealDoorBurnIsEnd();
void EffSealDoorBurnRelease();
void EffLanternEffectEnable(int on);


// The cat (numbers from 0): the same set. Motion end: stand-in query
// "CatMotionIsEnd", 1 unless set.
void CatFixEvent(int cat, int label, int fix);
void CatMotionCall(int cat, int motion, int option);
int CatMotionIsEnd(int cat, int motion);
void CatModelChange(int cat, int model);
void CatEyeTarget(int cat, int mode, const float* point);
void CatLockLabel(int cat, int label, int value);

// The world change's calls into the film, the flash, the companion-camera
// model and the cat's models: logged.
void FilmLoadType(int type);
void PlyrFlashUseReset();
void PlyrCameraMdlReset();
void CatMdlDelete();
// The game's course: the clear results and rewards, the clear mode and the
// clear phase, the mission's end, its cleared flag and health value.
void GameClearCountCollection();
void GameClearSetMode(int mode, int ending);
void GameClearRequest();
void FinderModeMissionEnd();
void MissionRecordSetCleared();
// Stand-in query "FinderModeIsTimeUp", 0 unless set.
int FinderModeIsTimeUp();
// The running mission definition's health value (uint16); -1 without a
// definition. Stand-in query "FinderModeDefHealth", -1 unless set.
int FinderModeDefHealth();
