/*
 * Answers deform requests with slots from a ring of 64 and records their arguments in one shared
 * state that tests can read or set to refuse.
 */
#include "game/effect/eff_ene_standin.h"

#include "game/effect/effect.h"
#include "game/game_standin_log.h"

namespace EffEneStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace EffEneStandin

namespace {

EFFECT_CONT eff_ene_standin_pool[64];
int eff_ene_standin_next = 0;

EffEneStandin::State& EeS() { return EffEneStandin::Get(); }

EFFECT_CONT* EffEneTake(int type) {
    if (EeS().refuse) return nullptr;
    EFFECT_CONT* s = &eff_ene_standin_pool[eff_ene_standin_next];
    // After 64 requests the ring starts over, and the oldest slot is cleared and handed out again
    // even if a caller still holds it.
    eff_ene_standin_next = (eff_ene_standin_next + 1) % 64;
    *s = EFFECT_CONT{};
    s->eff_type = static_cast<uint8_t>(type);
    return s;
}

}  // namespace

bool EffEneStandin::IsOwn(const EFFECT_CONT* slot) {
    return slot >= eff_ene_standin_pool && slot < eff_ene_standin_pool + 64;
}

EFFECT_CONT* CallPartsDeform5_2(float half_w, float half_h, int kind, float* point, float* strength,
                                const float* speed, const float* amp) {
    const EffEneStandin::Deform d{half_w, half_h, kind, point, strength, speed, amp};
    // The count runs on past four and includes refused requests, so it can exceed the entries
    // stored; a fifth request shows up in lastDeform alone.
    if (EeS().deforms < 4) EeS().deform[EeS().deforms] = d;
    ++EeS().deforms;
    EeS().lastDeform = d;
    return EffEneTake(22);
}
