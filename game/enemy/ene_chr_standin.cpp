/*
 * Counts flying part draws in one shared state and draws nothing.
 */
#include "game/enemy/ene_chr_standin.h"

namespace EneChrStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace EneChrStandin

void FlyDraw(FLY_MDL_WRK*) { ++EneChrStandin::Get().flyDraws; }
