// The mesh bridge: where the game's 3D layer hands its camera (and later its
// models) to the renderer. Game thread only.
#pragma once

#include <cstdint>

struct GRA3DCAMERA;

extern "C" {

// The applied game camera: its world-to-view matrix and projection become
// the renderer's 3D view and projection when every value is finite.
void Vantor_Graph3dApplyCamera(const GRA3DCAMERA* camera, const float worldView[4][4]);

}  // extern "C"

// What the bridge has been handed, for tests.
namespace VantorGraph3dTest {

uint64_t ApplyCameraCount();
// The camera and world-to-view matrix of the last Vantor_Graph3dApplyCamera
// (false before the first).
bool LastApplyCamera(GRA3DCAMERA* camera, float worldView[4][4]);

}  // namespace VantorGraph3dTest
