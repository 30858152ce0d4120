#include "game/player/plyr_chr_standin.h"

namespace PlyrChrStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace PlyrChrStandin

void CatDraw(CAT_WRK*) { ++PlyrChrStandin::Get().catDraws; }
