// The mesh bridge: where the game's 3D layer hands its camera (and later its
// models) to the renderer. Game thread only.
#pragma once

#include <cstdint>

struct GRA3DCAMERA;

extern "C" {

// The applied game camera: its world-to-view matrix and its screen
// projection (viewClip, with the depth mapped to the renderer's range: 1 at
// the near plane, 0 at the far one) become the renderer's 3D view and
// projection when every value is finite.
void Vantor_Graph3dApplyCamera(const GRA3DCAMERA* camera, const float worldView[4][4]);

}  // extern "C"
