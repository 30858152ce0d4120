// Stand-ins for what the ghosts use of the effects until those are built:
// the ghosts' outline deform. Each keeps the name and signature of the real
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
};
State& Get();
// Whether a slot is one of the stand-in's own.
bool IsOwn(const EFFECT_CONT* slot);
}  // namespace EffEneStandin
