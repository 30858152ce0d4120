// Stand-ins for the subject glow and the parts-deform parameter rows until
// the effects that own them are built. Each keeps the name and signature of
// the real call and logs it; the glow handles are slots of a small pool so
// that callers can tell them apart, and tests read what was asked of them.
// The unit that owns them replaces this file (both together fail the link).
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// One row of the parts-deform parameters the photographable subjects use.
struct EFF_PDEFORM_PRM {
    int32_t deform;    // the deform kind
    int32_t strength;  // scaled by the requester's strength
    float half_w, half_h;
    float start[2];    // the requester's starting state values
    int32_t r, g, b;
};

// A subject glow at a position; returns its slot.
EFFECT_CONT* EffKind1EReq(float strength, const float* position);
int EffKind1ESetRate(float strength, EFFECT_CONT* slot);
int EffKind1ECut(EFFECT_CONT* slot);
// The glow's frame at a position: the centre point (four floats) and the
// camera-facing rotation.
void EffKind1EMatrix(float* centre, float (*rotation)[4], const float* position);
const EFF_PDEFORM_PRM* EffPDeformPrmGet(int row);

namespace EffSubjectStandin {

struct Glow {
    int live = 0;
    float rate = 0.0f;
    float pos[4] = {};
};
struct State {
    Glow glows[16];
    int requests = 0;
    int cuts = 0;
};
State& Get();
// The glow record behind a slot the stand-in handed out, or null.
Glow* Find(const EFFECT_CONT* slot);
void Reset();

}  // namespace EffSubjectStandin
