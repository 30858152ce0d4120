#include "game/effect/eff_chr_standin.h"

#include <cmath>

#include "game/common/utility.h"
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
    g3dutilSetLightDefault(light, 0);
    light->direction[1] = 1.0f;
}

void Vector2Rot(const float* d, float* pitch, float* yaw) {
    if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) {
        *pitch = 0.0f;
        *yaw = 0.0f;
        return;
    }
    float p = std::atan2(std::sqrt(d[0] * d[0] + d[2] * d[2]), d[1]) + 1.5707964f;
    RotLimitChk(&p);
    *pitch = p;
    *yaw = std::atan2(d[0], d[2]);
}

