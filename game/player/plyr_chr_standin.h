// Stand-in for what the character models' draw registry calls of the cat
// until the cat is built: its draw is counted in a record tests can read.
#pragma once

#include <cstdint>

#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"

class CharCatModel;

void CatDraw(CAT_WRK* work);

namespace PlyrChrStandin {

struct State {
    int catDraws = 0;
};
State& Get();

}  // namespace PlyrChrStandin
