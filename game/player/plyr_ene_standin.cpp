#include "game/player/plyr_ene_standin.h"

void PLYR_MDL_FX::Req(int, int, int, int v, int k) {
    const bool running = kind >= 1 && kind <= 4;
    if (running && k >= 1 && k <= 4) return;
    kind = k;
    value = v;
}

void PLYR_MDL_FX::Main(CharModel*, float) {}

namespace PlyrEneStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace PlyrEneStandin

float PlyrGaugeDmgRate(PLYR_GAUGE*) { return PlyrEneStandin::Get().dmgRate; }

void PlyrSePlay(PLYR_WRK*, int sound, int, int) {
    ++PlyrEneStandin::Get().sePlays;
    PlyrEneStandin::Get().lastSe = sound;
}
