// Stand-ins for what the 3D layer's lighting reads of the player until it
// is built: the player's lights come from a small table tests can fill; the
// player's room is GetPlyrAreaNo (player.h).
#pragma once

#include "game/player/player.h"

struct GRA3DCHARLIGHTS;

// Player: the character light block (null: none) of the current player
// work: its model's held lights when it has a model, else the block of the
// table below.
GRA3DCHARLIGHTS* GetPlyrCharLights();

namespace GameNeighboursStandin {

struct World {
    GRA3DCHARLIGHTS* charLights = nullptr;
};
World& Get();

}  // namespace GameNeighboursStandin

