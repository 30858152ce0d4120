// Mirrors: a room model's mirror surface, drawn into by reflecting the
// camera across the mirror's plane. Game thread only.
#pragma once

#include "game/graph3d/gra3dSGDData.h"

struct GRA3DCAMERA;

// Draws the mirrored scene of the model's mirror through `draw`, when the
// model has one and it faces the camera. `camera` is a copy the caller gives
// up (its matrices change). coords: a coordinate table address or 0.
void gra3dDrawModelCb(GRA3DCAMERA* camera, SGDFILEHEADER* h, SGDCOORDINATE* coords, void (*draw)());
// 1 when the mirror mesh may be drawn into (points, rectangle and depth set).
int gra3dCalcMeshScreenRect(SGDPROCUNITHEADER* mesh);
void Vu0LoadMatrices_4_25_8(const float (*localView)[4], const float (*localClip)[4], const float (*localScreen)[4]);

namespace gra3dMirrorTest {
// The screen rectangle (GS primitive coordinates) and the depth range.
void GetScreenRect(int* minX, int* maxX, int* minY, int* maxY, float* minZ, float* maxZ);
}  // namespace gra3dMirrorTest
