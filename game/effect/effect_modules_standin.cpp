#include "game/effect/effect_modules_standin.h"

#include "game/game_standin_log.h"

#define EFFECT_MODULE_STANDIN(name) \
    void name() { StandinLog(#name); }

EFFECT_MODULE_STANDIN(ScreenSaverInit)
EFFECT_MODULE_STANDIN(EffectObjOthInit)
EFFECT_MODULE_STANDIN(EffRainInit)
EFFECT_MODULE_STANDIN(EffAreaPartInit)
EFFECT_MODULE_STANDIN(EffDropInit)


EFFECT_MODULE_STANDIN(EffRainRelease)
EFFECT_MODULE_STANDIN(EffAreaPartReleaseAll)
EFFECT_MODULE_STANDIN(EffDropRelease)

float EffHazeLevel(uint32_t) { return 0.0f; }

#define EFFECT_SLOT_STANDIN(name) \
    void name(EFFECT_CONT*) { StandinLog(#name); }

EFFECT_MODULE_STANDIN(ScreenSaverMain)
EFFECT_MODULE_STANDIN(EffectObjInitEF)

EFFECT_SLOT_STANDIN(SetPartsDeform)
int EffectObjPartsDeformBlurCheck(EFFECT_CONT*) { return 0; }
EFFECT_SLOT_STANDIN(SetHaze)
EFFECT_MODULE_STANDIN(EffAreaPartExec)
EFFECT_MODULE_STANDIN(EffRainExec)
EFFECT_MODULE_STANDIN(EffDropExec)
EFFECT_MODULE_STANDIN(EffectThunderLightExec)
EFFECT_SLOT_STANDIN(SetRenzFlare)

EFFECT_MODULE_STANDIN(EneDmgIdleInit)
EFFECT_MODULE_STANDIN(EneDmgEffMain)
EFFECT_MODULE_STANDIN(SetEneDmgEffect1_Sub)
EFFECT_MODULE_STANDIN(SetEneDmgEffect2_Sub)

EFFECT_MODULE_STANDIN(ScreenSaverDraw)
EFFECT_MODULE_STANDIN(EffSealDoorBurnDraw)
EFFECT_MODULE_STANDIN(EffSealDoorBurnStep)

void EffFilmNoiseDraw(float, float, uint8_t, uint8_t) { StandinLog("EffFilmNoiseDraw"); }
void EffFilmShakeDraw(float) { StandinLog("EffFilmShakeDraw"); }

namespace EffModulesStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace EffModulesStandin

void EffRenzFlareDraw(float flare, float beam, const float* pos, const float* dir, int) {
    StandinLog("EffRenzFlareDraw");
    EffModulesStandin::State& s = EffModulesStandin::Get();
    s.flare[0] = flare;
    s.flare[1] = beam;
    // Both pointers must lead to four readable floats, as neither is checked for null.
    for (int k = 0; k < 4; ++k) s.flarePos[k] = pos[k], s.flareDir[k] = dir[k];
}
