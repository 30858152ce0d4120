// Stand-ins for what the 3D layer's lighting reads of the player and the
// film projector until those are built: the player's room and lights and the
// projector's room come from a small table tests can fill.
#pragma once

struct GRA3DCHARLIGHTS;

// Player: the room the player is in and the character light block (null:
// none) of the current player work: its model's held lights when it has a
// model, else the block of the table below.
int GetPlyrAreaNo();
GRA3DCHARLIGHTS* GetPlyrCharLights();

// Film projector.
int CineGetProjectorSpotId();
int CineGetProjectorAreaNo();

namespace GameNeighboursStandin {

struct World {
    int playerArea = 0;
    GRA3DCHARLIGHTS* charLights = nullptr;
    int projectorArea = -1;
};
World& Get();

}  // namespace GameNeighboursStandin

