// Stand-ins for what the ghosts use of the effects until those are built:
// the end particles of a paralysis state, the ghosts' outline deform, the
// generic map effects and torch fires that ghosts and their flying parts
// carry. Each keeps the name and signature of the real call and records
// what it was given in EffEneStandin for tests; requests answer a slot of
// the stand-in's own (none once `refuse` is set). The units that own them
// replace this file (both together fail the link).
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// An end burst of particles at a position in a colour (4, 0, 2 for the
// paralysis states 0, 1, 2); recorded below.
void IgEffectEffectEndParticleReq(const float* pos, int colour);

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
EFFECT_CONT* EffectSetTorch2(float* pos, int type);
void EffectResetTorch2(EFFECT_CONT* slot);
void EffectTorch2SetAlphaRate(EFFECT_CONT* slot, float rate);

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
    int endParticles = 0;
    int lastColour = -1;
    float lastPos[4] = {};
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
    int torches = 0;
    int lastTorchType = -1;
    int torchResets = 0;
    float lastTorchAlpha = -1.0f;
};
State& Get();
// Whether a slot is one of the stand-in's own.
bool IsOwn(const EFFECT_CONT* slot);
}  // namespace EffEneStandin
