// Stand-ins for what the ghosts use of the effects until those are built:
// the ghosts' outline deform and the generic map effects that ghosts and
// their flying parts carry. Each keeps the name and signature of the real
// call and records what it was given in EffEneStandin for tests; requests
// answer a slot of the stand-in's own (none once `refuse` is set). The units
// that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// A persistent deform around `point` whose strength, speed and amplitude are
// read through the pointers every frame.
EFFECT_CONT* CallPartsDeform5_2(float half_w, float half_h, int kind, float* point, float* strength,
                                const float* speed, const float* amp);
// A generic map effect of variant n + 6 following `pos` and `rot`, its rate
// read from `rate`; load_texture first requests the effects' texture file.
EFFECT_CONT* EffKind1DReq(float* pos, float* rot, float* rate, int n, int load_texture);
void EffKind1DCut(EFFECT_CONT* slot, int release_texture);
void EffKind1DSetRate(float rate, EFFECT_CONT* slot);
// A torch fire of a type following `pos`; freed by the reset.

namespace EffEneStandin {
struct Deform {
    float half_w, half_h;
    int kind;
    const float* point;
    const float* strength;
    const float* speed;
    const float* amp;
};
struct State {
    bool refuse = false;
    int deforms = 0;
    Deform lastDeform = {};
    Deform deform[4] = {};  // the first four deform requests
    int kind1dReqs = 0;
    int kind1dCuts = 0;
    int lastKind1dN = -1;
    int textureLoads = 0;     // kind-1D requests that loaded the texture
    int textureReleases = 0;  // cuts that released it
    float lastKind1dRate = -1.0f;
    int kind1dRates = 0;
};
State& Get();
// Whether a slot is one of the stand-in's own.
bool IsOwn(const EFFECT_CONT* slot);
}  // namespace EffEneStandin
