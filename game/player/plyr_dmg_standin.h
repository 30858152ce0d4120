// Stand-ins for what the player's damage, holds and death call of units
// that are not built yet: the game over request.
// Each keeps the name and signature of the real call, does the least its
// callers need and counts its calls in PlyrDmgStandin for tests, until the
// units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

void GameOverReq();

namespace PlyrDmgStandin {

struct State {
    int gameOvers = 0;
};
State& Get();

}  // namespace PlyrDmgStandin
