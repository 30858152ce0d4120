#include "game/ingame/ev_macro_standin.h"

#include "game/game_standin_log.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"

void EffThunderReq(float*, int, float*) { StandinLog("EffThunderReq"); }
void EffSealDoorBurnLoad(int) { StandinLog("EffSealDoorBurnLoad"); }
int EffSealDoorBurnIsEnd() { return StandinQuery("EffSealDoorBurnIsEnd", 1); }
void EffSealDoorBurnRelease() { StandinLog("EffSealDoorBurnRelease"); }
void EffLanternEffectEnable(int) { StandinLog("EffLanternEffectEnable"); }


void CatFixEvent(int, int, int) { StandinLog("CatFixEvent"); }
void CatMotionCall(int, int, int) { StandinLog("CatMotionCall"); }
int CatMotionIsEnd(int, int) { return StandinQuery("CatMotionIsEnd", 1); }
void CatModelChange(int, int) { StandinLog("CatModelChange"); }
void CatEyeTarget(int, int, const float*) { StandinLog("CatEyeTarget"); }
void CatLockLabel(int, int, int) { StandinLog("CatLockLabel"); }

void FilmLoadType(int) { StandinLog("FilmLoadType"); }
void PlyrFlashUseReset() { StandinLog("PlyrFlashUseReset"); }
void PlyrCameraMdlReset() { StandinLog("PlyrCameraMdlReset"); }
void CatMdlDelete() { StandinLog("CatMdlDelete"); }
void GameClearCountCollection() { StandinLog("GameClearCountCollection"); }
void GameClearSetMode(int, int) { StandinLog("GameClearSetMode"); }
void GameClearRequest() { StandinLog("GameClearRequest"); }
void FinderModeMissionEnd() { StandinLog("FinderModeMissionEnd"); }
void MissionRecordSetCleared() { StandinLog("MissionRecordSetCleared"); }
int FinderModeIsTimeUp() { return StandinQuery("FinderModeIsTimeUp", 0); }
int FinderModeDefHealth() { return StandinQuery("FinderModeDefHealth", -1); }
