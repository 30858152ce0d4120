// Stand-ins for the effects the map calls; see the header.
#include "game/effect/eff_map_standin.h"

#include "game/effect/effect.h"
#include "game/map/cam_rail.h"

namespace EffMapStandin {

State& Get() {
    static State state;
    return state;
}

}  // namespace EffMapStandin

using EffMapStandin::Get;

void EffectWaterFlowRegist(SGDFILEHEADER*, int, int) { ++Get().waterFlows; }
void EffectLightComeInRegist(SGDFILEHEADER*, int, int) { ++Get().lightShafts; }

void EffectWaterFlowDelete(int buffer) {
    if (buffer == 0 || buffer == 1) ++Get().waterDeletes[buffer];
}
void EffectLightComeInDeleteMapBuffId(int buffer) {
    if (buffer == 0 || buffer == 1) ++Get().shaftDeletes[buffer];
}

namespace {

EffMapStandin::State& S() { return EffMapStandin::Get(); }

void Req(int slot) {
    ++S().requests;
    S().lastSlot = slot;
}

void Cut(int slot) {
    ++S().releases;
    S().lastSlot = slot;
}

}  // namespace

void EffMapPart0Req(const float*, int slot, int) { Req(slot); }
void EffMapPart1Req(const float*, int slot, int) { Req(slot); }
void EffMapPart0Cut(int slot) { Cut(slot); }
void EffMapPart1Cut(int slot) { Cut(slot); }
void EffLanternReq(int slot, int) { Req(slot); }
void EffLanternCut(int slot) { Cut(slot); }
