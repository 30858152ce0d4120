// Brings the game's 3D layer up for tests as the game's start does: NTSC, a
// full-screen draw environment (when the graphics start has not set one), the
// GS register cache, and gra3dInit with 64 KiB of global vertex and normal
// records in console memory.
#pragma once

namespace TestData {

void StartGraph3d();
// The same, with the game camera applied from (x, y, z) towards the origin.
void StartGraph3d(float x, float y, float z);

}  // namespace TestData
