// Projection matrices of the g3d library (row vectors). View-to-screen
// matrices map view space to GS primitive coordinates around a centre, with
// depth zmax at the near plane and zmin at the far plane (a larger GS Z is
// nearer); view-to-clip
// matrices map a half extent of W x H pixels (at projection distance D) to
// -1..1. The orthographic forms ignore D.
#pragma once

void g3dCalcViewScreenMatrixPerspective(float (*m)[4], float D, float ax, float ay, float cx, float cy, float zmin,
                                        float zmax, float n, float f);
void g3dCalcViewScreenMatrixOrtho(float (*m)[4], float D, float ax, float ay, float cx, float cy, float zmin,
                                  float zmax, float n, float f);
void g3dCalcViewClipMatrixPerspective(float (*m)[4], float D, float ax, float ay, float n, float f, float W, float H);
void g3dCalcViewClipMatrixOrtho(float (*m)[4], float D, float ax, float ay, float n, float f, float W, float H);
// Distance at which `half` pixels span half the field of view.
float g3dCalcDistanceToScreen(float fov, float half);
// Identity with a scaled diagonal and a translation row.
void g3dCalcScreenGSPrimitiveMatrix(float (*m)[4], float sx, float sy, float sz, float tx, float ty, float tz);
