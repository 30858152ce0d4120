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

void EffThunderApplyLight() { ++Get().thunderApplies; }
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

// A distinct handle per request, holding the type of the real request.
EFFECT_CONT* Handle(int type) {
    static EFFECT_CONT handles[256];
    if (S().refuse) return nullptr;
    EFFECT_CONT* h = &handles[S().requests++ % 256];
    h->eff_type = static_cast<uint8_t>(type);
    return h;
}

void Req(int slot) {
    ++S().requests;
    S().lastSlot = slot;
}

void Cut(int slot) {
    ++S().releases;
    S().lastSlot = slot;
}

}  // namespace

void EffLampReq(const float*, int slot, int) { Req(slot); }
void EffLampCut(int slot) { Cut(slot); }
void EffLampDraw(int) { ++S().effectDraws; }
void EffMapPart0Req(const float*, int slot, int) { Req(slot); }
void EffMapPart1Req(const float*, int slot, int) { Req(slot); }
void EffMapPart0Cut(int slot) { Cut(slot); }
void EffMapPart1Cut(int slot) { Cut(slot); }
void EffDripReq(const float*, int, int slot) { Req(slot); }
void EffDripCut(int slot) { Cut(slot); }
void EffDripFloorReq(const float*, int, int slot) { Req(slot); }
void EffDripFloorCut(int slot) { Cut(slot); }
EFFECT_CONT* EffKind1DMapReq(const float*, int) { return Handle(29); }
EFFECT_CONT* EffKind1DReq4(const float*, const float*, const float*) { return Handle(29); }
void EffKind1DRelease(void*) { ++S().releases; }
void EffLanternReq(int slot, int) { Req(slot); }
void EffLanternCut(int slot) { Cut(slot); }
