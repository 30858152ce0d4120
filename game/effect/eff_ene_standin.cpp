#include "game/effect/eff_ene_standin.h"

#include "game/game_standin_log.h"

namespace EffEneStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace EffEneStandin

void IgEffectEffectEndParticleReq(const float* pos, int colour) {
    StandinLog("IgEffectEffectEndParticleReq");
    auto& s = EffEneStandin::Get();
    ++s.endParticles;
    s.lastColour = colour;
    for (int k = 0; k < 4; ++k) s.lastPos[k] = pos[k];
}
