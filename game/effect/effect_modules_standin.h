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
void ScreenSaverInit();
void EffectObjOthInit();
void EffRainInit();
void EffAreaPartInit();
void EffDropInit();

// Module release, in the order EffectsReleaseAll calls them.
void EffRainRelease();
void EffAreaPartReleaseAll();
void EffDropRelease();

// Query of the slot manager: the haze level of a haze count (0).
float EffHazeLevel(uint32_t count);

// The effect pass's calls. Per-frame preparation of the modules:
void ScreenSaverMain();
void EffectObjInitEF();

// The world pass: the slot handlers, the list effects and the lens flare. The parts-deform blur check answers 0.
void SetPartsDeform(EFFECT_CONT* slot);
int EffectObjPartsDeformBlurCheck(EFFECT_CONT* slot);
void SetHaze(EFFECT_CONT* slot);
void EffAreaPartExec();
void EffRainExec();
void EffDropExec();
void EffectThunderLightExec();
void SetRenzFlare(EFFECT_CONT* slot);

// The ghost damage module's idle sequences: their start, the flash
// sequence's step, and the flare and spirit-stream steps of pass 1.
void EneDmgIdleInit();
void EneDmgEffMain();
void SetEneDmgEffect1_Sub();
void SetEneDmgEffect2_Sub();

// What the in-game effect controller calls of the effects not built yet:
// the lens flare (flare and beam strength, position, direction, star rays).
class GameMotionModel;
void EffRenzFlareDraw(float flare, float beam, const float* pos, const float* dir, int rays);

namespace EffModulesStandin {
struct State {
    float flare[2] = {};  // flare and beam strength
    float flarePos[4] = {};
    float flareDir[4] = {};
};
State& Get();
}  // namespace EffModulesStandin

// The screen saver and the seal-door burn (its draw and its frame step).
void ScreenSaverDraw();
void EffSealDoorBurnStep();
void EffSealDoorBurnDraw();
// The film lines and dust (dust chance, line chance, dust alpha, line
// alpha) and the vertical jerk of the film noise slot.
void EffFilmNoiseDraw(float dust_chance, float line_chance, uint8_t dust_alpha, uint8_t line_alpha);
void EffFilmShakeDraw(float chance);
