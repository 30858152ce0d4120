#include "game/player/plyr_ene_standin.h"

#include "game/player/plyr_wrk.h"

namespace PlyrEneStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace PlyrEneStandin

void PlyrMode10Cancel(PLYR_WRK* P) { P->flags &= ~(1ull << 21); }

float PlyrViewDistRate2(float, float, float, const float*) { return PlyrEneStandin::Get().viewRate; }
