/*
 * Keeps one shared record, built on first use and returned by reference.
 */
#include "game/effect/eff_player_standin.h"

namespace EffPlayerStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace EffPlayerStandin
