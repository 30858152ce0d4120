// Stand-ins for what the room scene and the room objects call of the
// playable characters until those are built: the model light. Each keeps the name and signature of the real call and does the least its callers need, with its state in
// PlyrMapStandin for tests to fill, until the units that own them replace
// this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/candle_ctrl.h"
#include "game/player/plyr_gauge.h"

struct MAP_PUT;

// 1 while the player's model has its light switched on (here: the flag
// below).
int PlyrMdlLightIsOn();

#include "game/player/photo.h"

namespace PlyrMapStandin {

struct State {
    int modelLight = 0;
};
State& Get();

}  // namespace PlyrMapStandin
