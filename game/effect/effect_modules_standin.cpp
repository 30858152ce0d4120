#include "game/effect/effect_modules_standin.h"

#include "game/game_standin_log.h"

#define EFFECT_MODULE_STANDIN(name) \
    void name() { StandinLog(#name); }

EFFECT_MODULE_STANDIN(EffObjBufTblInit)
EFFECT_MODULE_STANDIN(EffMapPartInit)
EFFECT_MODULE_STANDIN(EffLanternInit)
EFFECT_MODULE_STANDIN(EffLanternMdlLoad)


EFFECT_MODULE_STANDIN(EffObjBufTblRelease)
EFFECT_MODULE_STANDIN(EffectObjReleaseAll)
EFFECT_MODULE_STANDIN(EffMapPartRelease)
EFFECT_MODULE_STANDIN(EffKind600AllCut)
EFFECT_MODULE_STANDIN(EffLanternMdlRelease)

int EffLanternMdlIsLoaded() { return StandinQuery("EffLanternMdlIsLoaded", 0); }

EFFECT_MODULE_STANDIN(EffMapPartInPhoto)
EFFECT_MODULE_STANDIN(EffectWaterFlowExec)
EFFECT_MODULE_STANDIN(EffectModelAlphaChangeExec)
EFFECT_MODULE_STANDIN(EffLanternExec)




namespace EffModulesStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace EffModulesStandin



const int32_t* EffectWaterFlowGetMoveDat(int) {
    static int32_t row[13];
    row[9] = StandinQuery("EffectWaterFlowGetMoveDat", 1);
    return row;
}

LIGHT_COME_IN_DATA* EffectLightComeInGetDataPtr(SGDFILEHEADER*) { return nullptr; }
void EffectLightComeInExecOne(LIGHT_COME_IN_DATA*, int near_fade) {
    StandinLog("EffectLightComeInExecOne");
    EffModulesStandin::Get().shaftNearFade = near_fade;
}
TOUROU_FREA_DATA* EffectTourouFreaGetDataPtr(SGDFILEHEADER*) { return nullptr; }
void EffectTourouFreaExecOne(TOUROU_FREA_DATA*) { StandinLog("EffectTourouFreaExecOne"); }
TOUROU_BASE_DATA* EffectTourouBaseGetDataPtr(SGDFILEHEADER*) { return nullptr; }
void EffectTourouBaseExecOne(TOUROU_BASE_DATA*) { StandinLog("EffectTourouBaseExecOne"); }

int EffObjBufTblFind(int area) {
    static const int kAreas[5] = {6, 9, 10, 34, 35};
    for (int row = 0; row < 5; ++row)
        if (kAreas[row] == area) return row;
    return -1;
}
