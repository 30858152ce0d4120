// Stand-ins for what the player's unit functions call of the effects until
// those are built: the projection of a world point onto the 640x448 screen
// (eff_map_standin.cpp), projected through the game camera, or answered from
// this record when tests fix it.
#pragma once

// Writes the screen x and y of a world position.
void WorldToScreenPos(const float* pos, float* x, float* y);

namespace EffPlayerStandin {

struct State {
    bool fixed = false;  // answer x and y below for every point
    float x = 320.0f;
    float y = 224.0f;
};
State& Get();

}  // namespace EffPlayerStandin
