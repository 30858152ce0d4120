#include "game/ingame/ev_macro_standin.h"

#include "game/game_standin_log.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"

void EffectButterflyReqTarget(int, int, float*, float*) { StandinLog("EffectButterflyReqTarget"); }
void EffectButterflyChangeTarget(int, float*) { StandinLog("EffectButterflyChangeTarget"); }
void EffectButterflyFadeOut(int) { StandinLog("EffectButterflyFadeOut"); }
void EffThunderReq(float*, int, float*) { StandinLog("EffThunderReq"); }
void EffSealDoorBurnLoad(int) { StandinLog("EffSealDoorBurnLoad"); }
int EffSealDoorBurnIsEnd() { return StandinQuery("EffSealDoorBurnIsEnd", 1); }
void EffSealDoorBurnRelease() { StandinLog("EffSealDoorBurnRelease"); }
void EffLanternEffectEnable(int) { StandinLog("EffLanternEffectEnable"); }

void RandGhostOn(int, int) { StandinLog("RandGhostOn"); }
void RandGhostOff(int) { StandinLog("RandGhostOff"); }
void RandGhostAllOff() { StandinLog("RandGhostAllOff"); }
void RandGhostReq() { StandinLog("RandGhostReq"); }

void CandlePowerSet(int) { StandinLog("CandlePowerSet"); }
void NpcSerifTblSet(int) { StandinLog("NpcSerifTblSet"); }
void NpcFacialTblSet(int) { StandinLog("NpcFacialTblSet"); }
void PlyrCameraFixEvent(int, int, int) { StandinLog("PlyrCameraFixEvent"); }
void PlyrCameraSetPos(int, int, const float*, float) { StandinLog("PlyrCameraSetPos"); }
void PlyrCameraSetPosLabel(int, int) { StandinLog("PlyrCameraSetPosLabel"); }
void PlyrCameraMotionCall(int, int, int) { StandinLog("PlyrCameraMotionCall"); }
int PlyrCameraMotionIsEnd(int, int) { return StandinQuery("PlyrCameraMotionIsEnd", 1); }
void PlyrCameraFacialCall(int, int) { StandinLog("PlyrCameraFacialCall"); }
void PlyrCameraSetActive(int, int) { StandinLog("PlyrCameraSetActive"); }
void PlyrCameraModelChange(int, int) { StandinLog("PlyrCameraModelChange"); }
void PlyrCameraEyeTarget(int, int, const float*) { StandinLog("PlyrCameraEyeTarget"); }
void PlyrCameraLockPos(int, int, int) { StandinLog("PlyrCameraLockPos"); }
void CatFixEvent(int, int, int) { StandinLog("CatFixEvent"); }
void CatMotionCall(int, int, int) { StandinLog("CatMotionCall"); }
int CatMotionIsEnd(int, int) { return StandinQuery("CatMotionIsEnd", 1); }
void CatModelChange(int, int) { StandinLog("CatModelChange"); }
void CatEyeTarget(int, int, const float*) { StandinLog("CatEyeTarget"); }
void CatLockLabel(int, int, int) { StandinLog("CatLockLabel"); }

void CandleDreamIn() { StandinLog("CandleDreamIn"); }
void CandleUnlit() { StandinLog("CandleUnlit"); }
void FilmLoadType(int) { StandinLog("FilmLoadType"); }
void PlyrFlashUseReset() { StandinLog("PlyrFlashUseReset"); }
void PlyrCameraMdlReset() { StandinLog("PlyrCameraMdlReset"); }
void PlyrCameraMdlRelease(int) { StandinLog("PlyrCameraMdlRelease"); }
int PlyrCameraIsFixCatModel(int) { return StandinQuery("PlyrCameraIsFixCatModel", 0); }
void CatMdlDelete() { StandinLog("CatMdlDelete"); }
void GameClearCountCollection() { StandinLog("GameClearCountCollection"); }
void GameClearSetMode(int, int) { StandinLog("GameClearSetMode"); }
void GameClearRequest() { StandinLog("GameClearRequest"); }
void FinderModeMissionEnd() { StandinLog("FinderModeMissionEnd"); }
void MissionRecordSetCleared() { StandinLog("MissionRecordSetCleared"); }
int FinderModeIsTimeUp() { return StandinQuery("FinderModeIsTimeUp", 0); }
int FinderModeDefHealth() { return StandinQuery("FinderModeDefHealth", -1); }
