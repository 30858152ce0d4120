// Stand-ins for the effect modules that the slot manager and the effect pass
// start, step, draw and release, until their units are built. Each keeps the
// name and signature of the real call and logs its name to the stand-in log
// (the slot handlers log too, so tests see which slot ran when); the queries
// answer from the stand-in query table. Each later unit deletes its own from
// here (both together fail the link).
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// Module start, in the order InitEffects calls them.
void EffObjBufTblInit();
void RoomGlowInit();
void InitEffectScr();
void EffRoomGlowInit();
void ScreenSaverInit();
void EffKind1DInit();
void EffectObjInit();
void EffectObjOthInit();
void InitEffectEne();
void EffectButterflyInit();
void EffectButterflyParticleInit();
void EffButterflyMdlLoad();
void EffRainInit();
void EffAreaPartInit();
void EffDropInit();
void EffMapPartInit();
void EffDripInit();
void EffectTorch2BigFreaInit();
void EffSoraLoadReq();
void EffLanternInit();
void EffLanternMdlLoad();
void IgEffectInit();
// The story screen-effect preset in force.
extern int screen_effect_no;

// Module release, in the order EffectsReleaseAll calls them.
void EffObjBufTblRelease();
void RoomGlowRelease();
void EffectScrRelease();
void EffKind1DReleaseAll();
void EffectObjReleaseAll();
void InitEffectObj();
void EffectEneReleaseAll();
void EffectButterflyAllCut();
void EffectButterflyParticleAllCut();
void EffButterflyMdlRelease();
void EffRainRelease();
void EffAreaPartReleaseAll();
void EffDropRelease();
void EffMapPartRelease();
void EffDripRelease();
void EffectTorch2BigFreaCut();
void EffSoraRelease();
void EffKind600AllCut();
void EffLanternMdlRelease();
void IgEffectRelease();

// Queries of the slot manager: the butterfly and lantern models loaded
// (query table, 0 unless set) and the haze level of a haze count (0).
int EffButterflyMdlIsLoaded();
int EffLanternMdlIsLoaded();
float EffHazeLevel(uint32_t count);
