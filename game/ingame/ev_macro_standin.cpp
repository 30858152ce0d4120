#include "game/ingame/ev_macro_standin.h"

#include "game/game_standin_log.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"

void PlyrFinderModeStart() {
    StandinLog("PlyrFinderModeStart");
    if (PLYR_WRK* p = PlyrGetCurWrk()) p->flags = (p->flags & ~PLYR_FLG_FINDER_ANY) | PLYR_FLG_FINDER;
}
void PlyrFinderModeEnd() {
    StandinLog("PlyrFinderModeEnd");
    if (PLYR_WRK* p = PlyrGetCurWrk()) p->flags &= ~PLYR_FLG_FINDER_ANY;
}

void EffectButterflyReqTarget(int, int, float*, float*) { StandinLog("EffectButterflyReqTarget"); }
void EffectButterflyChangeTarget(int, float*) { StandinLog("EffectButterflyChangeTarget"); }
void EffectButterflyFadeOut(int) { StandinLog("EffectButterflyFadeOut"); }
void EffThunderReq(float*, int, float*) { StandinLog("EffThunderReq"); }
void EffSealDoorBurnLoad(int) { StandinLog("EffSealDoorBurnLoad"); }
int EffSealDoorBurnIsEnd() { return StandinQuery("EffSealDoorBurnIsEnd", 1); }
void EffSealDoorBurnRelease() { StandinLog("EffSealDoorBurnRelease"); }
void HandLightEffectSetDisp(int) { StandinLog("HandLightEffectSetDisp"); }
void IgEffectHighContrastFade(short, unsigned short) { StandinLog("IgEffectHighContrastFade"); }
void EffLanternEffectEnable(int) { StandinLog("EffLanternEffectEnable"); }

void RandGhostOn(int, int) { StandinLog("RandGhostOn"); }
void RandGhostOff(int) { StandinLog("RandGhostOff"); }
void RandGhostAllOff() { StandinLog("RandGhostAllOff"); }
void RandGhostReq() { StandinLog("RandGhostReq"); }
int PhotoObjDatSetPhotoable(int, int) { return StandinQuery("PhotoObjDatSetPhotoable", 1); }
