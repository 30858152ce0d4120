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

// Counts the call and changes no light.
void EffThunderApplyLight() { ++Get().thunderApplies; }


namespace {

EffMapStandin::State& S() { return EffMapStandin::Get(); }

// Shares lastSlot with Cut, so that field tells the latest slot requested or cut, whichever came
// last.
void Req(int slot) {
    ++S().requests;
    S().lastSlot = slot;
}

void Cut(int slot) {
    ++S().releases;
    S().lastSlot = slot;
}

}  // namespace

// The position and the last argument are ignored, so a call passing 0 there still counts as a
// request.
void EffLampReq(const float*, int slot, int) { Req(slot); }
void EffLampCut(int slot) { Cut(slot); }
void EffLampDraw(int) { ++S().effectDraws; }
