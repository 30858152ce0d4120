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
void ScreenSaverInit();
void EffKind1DInit();
void EffectObjInit();
void EffectObjOthInit();
void EffectButterflyInit();
void EffectButterflyParticleInit();
void EffRainInit();
void EffAreaPartInit();
void EffDropInit();
void EffMapPartInit();
void EffDripInit();
void EffectTorch2BigFreaInit();
void EffLanternInit();
void EffLanternMdlLoad();

// Module release, in the order EffectsReleaseAll calls them.
void EffObjBufTblRelease();
void EffKind1DReleaseAll();
void EffectObjReleaseAll();
void InitEffectObj();
void EffectButterflyAllCut();
void EffectButterflyParticleAllCut();
void EffRainRelease();
void EffAreaPartReleaseAll();
void EffDropRelease();
void EffMapPartRelease();
void EffDripRelease();
void EffectTorch2BigFreaCut();
void EffKind600AllCut();
void EffLanternMdlRelease();

// Queries of the slot manager: the lantern model loaded (query table, 0
// unless set) and the haze level of a haze count (0).
int EffLanternMdlIsLoaded();
float EffHazeLevel(uint32_t count);

// The effect pass's calls. Per-frame preparation of the modules:
void ScreenSaverMain();
void EffKind1DInitEF();
void EffectObjInitEF();
void InitEffectObjEF();

// The world pass: sky and big torch flare, the slot handlers, the list
// effects and the lens flare. The parts-deform blur check answers 0.
void EffectTorch2BigFreaMain();
void SetEffKind1E(EFFECT_CONT* slot);
void SetHalo(EFFECT_CONT* slot);
void SetFire(EFFECT_CONT* slot);
void SetManyCandle(EFFECT_CONT* slot);
void SetEffKind1D(EFFECT_CONT* slot);
void SetPartsDeform(EFFECT_CONT* slot);
int EffectObjPartsDeformBlurCheck(EFFECT_CONT* slot);
void SetHaze(EFFECT_CONT* slot);
void SetTorch2(EFFECT_CONT* slot);
void SetSpark(EFFECT_CONT* slot);
void SetTorch2BigFrea(EFFECT_CONT* slot);
void EffectButterflyMain();
void EffectButterflyParticleMain();
void EffAreaPartExec();
void EffRainExec();
void EffDropExec();
void EffMapPartInPhoto();
void EffDripMain();
void EffParticleExec();
void EffKind1DListBExec();
void EffectWaterFlowExec();
void EffectThunderLightExec();
void EffectModelAlphaChangeExec();
void EffLanternExec();
void SetRenzFlare(EFFECT_CONT* slot);

// The ghost damage module's idle sequences: their start, the flash
// sequence's step, and the flare and spirit-stream steps of pass 1.
void EneDmgIdleInit();
void EneDmgEffMain();
void SetEneDmgEffect1_Sub();
void SetEneDmgEffect2_Sub();

// The candle fires' flicker near a position (the in-game effect
// controller's candle step).
void EffCandleFireNearCheck(EFFECT_CONT* slot, const float* pos);

// The screen saver and the seal-door burn.
void ScreenSaverDraw();
void EffSealDoorBurnDraw();
// The film lines and dust (dust chance, line chance, dust alpha, line
// alpha) and the vertical jerk of the film noise slot.
void EffFilmNoiseDraw(float dust_chance, float line_chance, uint8_t dust_alpha, uint8_t line_alpha);
void EffFilmShakeDraw(float chance);
