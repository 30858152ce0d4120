// Stand-ins for what the ghosts use of the effects until those are built:
// the depth-visibility test point, the depth test itself, the end particles
// of a paralysis state and the aura. Each keeps the name and signature of
// the real call and records what it was given in EffEneStandin for tests;
// the units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

// One depth-visibility test point: how many points, the result (not 0:
// visible) and the point.
struct PP_JUDGE {
    uint8_t num;
    uint8_t result;
    float pos[4];
};

// An end burst of particles at a position in a colour (4, 0, 2 for the
// paralysis states 0, 1, 2); recorded below.
void IgEffectEffectEndParticleReq(const float* pos, int colour);

// The depth test of one point (the result byte is set from the state's
// value); the aura work frame around a ghost's model and the aura itself.
void CheckPointDepth(PP_JUDGE* judge, int id);
void EneAuraFrameBegin();
void EneAuraFrameEnd();
void EneAuraDraw(const uint8_t* record, uint8_t alpha, float phase);

namespace EffEneStandin {
struct State {
    uint8_t depthResult = 1;
    int depthTests = 0;
    int auraDraws = 0;
    int endParticles = 0;
    int lastColour = -1;
    float lastPos[4] = {};
};
State& Get();
}  // namespace EffEneStandin
