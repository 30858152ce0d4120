/*
 * Counts the game over requests in one shared state that lives for the whole run.
 */
#include "game/player/plyr_dmg_standin.h"

namespace PlyrDmgStandin {
State& Get() {
    static State s;
    return s;
}
}  // namespace PlyrDmgStandin

namespace {
PlyrDmgStandin::State& DmgS() { return PlyrDmgStandin::Get(); }
}  // namespace

void GameOverReq() { ++DmgS().gameOvers; }
