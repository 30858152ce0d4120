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
void EffMapPartInit();
void EffLanternInit();
void EffLanternMdlLoad();

// Module release, in the order EffectsReleaseAll calls them.
void EffObjBufTblRelease();
void EffectObjReleaseAll();
void EffMapPartRelease();
void EffKind600AllCut();
void EffLanternMdlRelease();

// Queries of the slot manager: the lantern model loaded (query table, 0
// unless set).
int EffLanternMdlIsLoaded();

// The effect pass's calls. Per-frame preparation of the modules:
void EffMapPartInPhoto();
void EffectWaterFlowExec();
void EffectModelAlphaChangeExec();
void EffLanternExec();

// What the in-game effect controller calls of the effects not built yet:
// a particle burst of a type at a position (1 taken), the free butterflies
// and their count (query table, 0 unless set), and of the map-model effects
// the water-flow row (all 0 but its blend, the query of the same name, 1
// unless set), the light shafts and stone lanterns of a model (none here)
// and their steps. The burst and the shaft step keep their arguments below.
class GameMotionModel;
struct SGDFILEHEADER;
struct LIGHT_COME_IN_DATA;
struct TOUROU_FREA_DATA;
struct TOUROU_BASE_DATA;
const int32_t* EffectWaterFlowGetMoveDat(int row);
LIGHT_COME_IN_DATA* EffectLightComeInGetDataPtr(SGDFILEHEADER* model);
void EffectLightComeInExecOne(LIGHT_COME_IN_DATA* shaft, int near_fade);
TOUROU_FREA_DATA* EffectTourouFreaGetDataPtr(SGDFILEHEADER* model);
void EffectTourouFreaExecOne(TOUROU_FREA_DATA* flare);
TOUROU_BASE_DATA* EffectTourouBaseGetDataPtr(SGDFILEHEADER* model);
void EffectTourouBaseExecOne(TOUROU_BASE_DATA* base);
// The row of the effect object buffer table that lists an area (the five
// keyed areas 6, 9, 10, 34, 35), else -1.
int EffObjBufTblFind(int area);

namespace EffModulesStandin {
struct State {
    int shaftNearFade = -1;
};
State& Get();
}  // namespace EffModulesStandin

