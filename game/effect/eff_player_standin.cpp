#include "game/effect/eff_player_standin.h"

namespace EffPlayerStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace EffPlayerStandin

void WorldToScreenPos(const float*, float* x, float* y) {
    if (x != nullptr) *x = EffPlayerStandin::Get().x;
    if (y != nullptr) *y = EffPlayerStandin::Get().y;
}
