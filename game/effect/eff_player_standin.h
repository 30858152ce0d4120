// Stand-ins for what the player's unit functions call of the effects until
// those are built: the projection of a world point onto the 640x448 screen,
// answered from a record tests can fill (the screen centre by default).
#pragma once

// Writes the screen x and y of a world position.
void WorldToScreenPos(const float* pos, float* x, float* y);

namespace EffPlayerStandin {

struct State {
    float x = 320.0f;
    float y = 224.0f;
};
State& Get();

}  // namespace EffPlayerStandin
