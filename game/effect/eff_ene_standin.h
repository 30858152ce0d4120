// Stand-ins for what the ghosts use of the effects until those are built:
// the end particles of a paralysis state. Each keeps the name and signature of
// the real call and records what it was given in EffEneStandin for tests;
// the units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

// An end burst of particles at a position in a colour (4, 0, 2 for the
// paralysis states 0, 1, 2); recorded below.
void IgEffectEffectEndParticleReq(const float* pos, int colour);

namespace EffEneStandin {
struct State {
    int endParticles = 0;
    int lastColour = -1;
    float lastPos[4] = {};
};
State& Get();
}  // namespace EffEneStandin
