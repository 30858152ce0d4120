// Baked lighting of static SGD models (rooms, furniture), the room-level
// bake and clear entry points and the film projector's special light. Game
// thread only.
#pragma once

#include "game/graph3d/gra3dSGDData.h"

struct G3DLIGHT;

void gra3dExecPrelight(SGDFILEHEADER* h, const float* pos, const float* rot);
void gra3dExecPrelightMatrix(SGDFILEHEADER* h, const float (*m)[4]);
// One baked colour on the 0..255 scale.
void gra3dCalcVertexColor(float* out, const float* pos, const float* normal, const float* base);
// The bake and clear walkers over one unit (render types 1 and 3).
void SgPreRenderPrim(SGDPROCUNITHEADER* unit);
void SgClearPreRenderPrim(SGDPROCUNITHEADER* unit);

void gra3dPrelightScene(int room);
void gra3dPrelight(int mode);
void gra3dClearPrelight();

void gra3dUpdateSpecialLight();
