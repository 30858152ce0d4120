// Stand-ins for the effects the map calls; see the header.
#include "game/effect/eff_map_standin.h"

namespace EffMapStandin {

State& Get() {
    static State state;
    return state;
}

}  // namespace EffMapStandin

using EffMapStandin::Get;

void RoomGlowDatSet(int buffer, void* glow) {
    ++Get().glowSets;
    Get().lastGlowBuffer = buffer;
    Get().lastGlow = glow;
}

void EffThunderApplyLight() { ++Get().thunderApplies; }
void EffectWaterFlowRegist(SGDFILEHEADER*, int, int) { ++Get().waterFlows; }
void EffectLightComeInRegist(SGDFILEHEADER*, int, int) { ++Get().lightShafts; }

void EffectWaterFlowDelete(int buffer) {
    if (buffer == 0 || buffer == 1) ++Get().waterDeletes[buffer];
}
void EffectLightComeInDeleteMapBuffId(int buffer) {
    if (buffer == 0 || buffer == 1) ++Get().shaftDeletes[buffer];
}

void IgEffectWaterFlowModelDraw(MAP_PUT*, uint32_t) { ++Get().effectDraws; }
void IgEffectLightComeInModelDraw(MAP_PUT*, uint32_t) { ++Get().effectDraws; }

void IgEffectFootStepReq(const float* pos, int file) {
    EffMapStandin::State& s = EffMapStandin::Get();
    ++s.footSteps;
    s.lastFootFile = file;
    for (int i = 0; i < 4; ++i) s.lastFootPos[i] = pos[i];
}
