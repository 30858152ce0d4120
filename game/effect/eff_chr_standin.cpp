/*
 * Keeps a lightning flag in one shared record and sets up the lightning light.
 */
#include "game/effect/eff_chr_standin.h"

#include "game/graph3d/g3dLight.h"

namespace EffChrStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace EffChrStandin

int EffThunderIsLightning() { return EffChrStandin::Get().lightning; }

void EffThunderSetLight(G3DLIGHT* light) {
    if (light == nullptr) return;
    // The defaults go in first so that the direction set next is not overwritten by them.
    g3dutilSetLightDefault(light, 0);
    light->direction[1] = 1.0f;
}
