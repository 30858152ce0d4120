#include "game/effect/effect_modules_standin.h"

#include "game/game_standin_log.h"

#define EFFECT_MODULE_STANDIN(name) \
    void name() { StandinLog(#name); }

EFFECT_MODULE_STANDIN(EffObjBufTblInit)
EFFECT_MODULE_STANDIN(RoomGlowInit)
EFFECT_MODULE_STANDIN(InitEffectScr)
EFFECT_MODULE_STANDIN(EffRoomGlowInit)
EFFECT_MODULE_STANDIN(ScreenSaverInit)
EFFECT_MODULE_STANDIN(EffKind1DInit)
EFFECT_MODULE_STANDIN(EffectObjInit)
EFFECT_MODULE_STANDIN(EffectObjOthInit)
EFFECT_MODULE_STANDIN(InitEffectEne)
EFFECT_MODULE_STANDIN(EffectButterflyInit)
EFFECT_MODULE_STANDIN(EffectButterflyParticleInit)
EFFECT_MODULE_STANDIN(EffButterflyMdlLoad)
EFFECT_MODULE_STANDIN(EffRainInit)
EFFECT_MODULE_STANDIN(EffAreaPartInit)
EFFECT_MODULE_STANDIN(EffDropInit)
EFFECT_MODULE_STANDIN(EffMapPartInit)
EFFECT_MODULE_STANDIN(EffDripInit)
EFFECT_MODULE_STANDIN(EffectTorch2BigFreaInit)
EFFECT_MODULE_STANDIN(EffSoraLoadReq)
EFFECT_MODULE_STANDIN(EffLanternInit)
EFFECT_MODULE_STANDIN(EffLanternMdlLoad)
EFFECT_MODULE_STANDIN(IgEffectInit)

int screen_effect_no = 0;

EFFECT_MODULE_STANDIN(EffObjBufTblRelease)
EFFECT_MODULE_STANDIN(RoomGlowRelease)
EFFECT_MODULE_STANDIN(EffectScrRelease)
EFFECT_MODULE_STANDIN(EffKind1DReleaseAll)
EFFECT_MODULE_STANDIN(EffectObjReleaseAll)
EFFECT_MODULE_STANDIN(InitEffectObj)
EFFECT_MODULE_STANDIN(EffectEneReleaseAll)
EFFECT_MODULE_STANDIN(EffectButterflyAllCut)
EFFECT_MODULE_STANDIN(EffectButterflyParticleAllCut)
EFFECT_MODULE_STANDIN(EffButterflyMdlRelease)
EFFECT_MODULE_STANDIN(EffRainRelease)
EFFECT_MODULE_STANDIN(EffAreaPartReleaseAll)
EFFECT_MODULE_STANDIN(EffDropRelease)
EFFECT_MODULE_STANDIN(EffMapPartRelease)
EFFECT_MODULE_STANDIN(EffDripRelease)
EFFECT_MODULE_STANDIN(EffectTorch2BigFreaCut)
EFFECT_MODULE_STANDIN(EffSoraRelease)
EFFECT_MODULE_STANDIN(EffKind600AllCut)
EFFECT_MODULE_STANDIN(EffLanternMdlRelease)
EFFECT_MODULE_STANDIN(IgEffectRelease)

int EffButterflyMdlIsLoaded() { return StandinQuery("EffButterflyMdlIsLoaded", 0); }
int EffLanternMdlIsLoaded() { return StandinQuery("EffLanternMdlIsLoaded", 0); }
float EffHazeLevel(uint32_t) { return 0.0f; }
