/*
 * Builds 4x4 projection matrices for row vectors and turns a field of view into a projection
 * distance. The perspective screen form combines a matrix that moves view depth into w with a
 * scale and offset, while the clip forms write their entries directly. No state is kept, and the
 * matrices that divide by f - n need n and f to differ.
 */
#include "game/graph3d/g3dCamera.h"

#include <cmath>

#include "ps2/libvu0.h"

namespace {

// Scale and offset into screen coordinates and the depth range.
void ScreenMatrix(float (*m)[4], float ax, float ay, float cx, float cy, float zmin, float zmax, float n, float f) {
    sceVu0UnitMatrix(m);
    m[0][0] = ax;
    m[1][1] = ay;
    // Fed with 1/z, this scale and the offset in m[3][2] give zmax at n and zmin at f. With n 1, f
    // 3, zmin 0 and zmax 100 they are 150 and -50, so 1/z = 1 gives 100 and 1/z = 1/3 gives 0.
    m[2][2] = f * n * (zmax - zmin) / (f - n);
    m[3][0] = cx;
    m[3][1] = cy;
    m[3][2] = (f * zmin - zmax * n) / (f - n);
}

}  // namespace

void g3dCalcViewScreenMatrixPerspective(float (*m)[4], float D, float ax, float ay, float cx, float cy, float zmin,
                                        float zmax, float n, float f) {
    Vu0Matrix perspective, screen;
    sceVu0UnitMatrix(perspective);
    perspective[0][0] = perspective[1][1] = D;
    perspective[2][2] = 0.0f;
    perspective[2][3] = 1.0f;
    perspective[3][2] = 1.0f;
    perspective[3][3] = 0.0f;
    ScreenMatrix(screen, ax, ay, cx, cy, zmin, zmax, n, f);
    // The right operand applies first: a view point becomes (x * D, y * D, 1, z), and dividing by
    // w later supplies the 1/z that the screen matrix expects.
    sceVu0MulMatrix(m, screen, perspective);
}

void g3dCalcViewScreenMatrixOrtho(float (*m)[4], float, float ax, float ay, float cx, float cy, float zmin, float zmax,
                                  float n, float f) {
    ScreenMatrix(m, ax, ay, cx, cy, zmin, zmax, n, f);
}

void g3dCalcViewClipMatrixPerspective(float (*m)[4], float D, float ax, float ay, float n, float f, float W, float H) {
    sceVu0UnitMatrix(m);
    m[0][0] = ax * D / W;
    m[1][1] = -(ay * D / H);
    m[2][2] = (n + f) / (f - n);
    m[2][3] = 1.0f;
    m[3][2] = -2.0f * n * f / (f - n);
    m[3][3] = 0.0f;
}

void g3dCalcViewClipMatrixOrtho(float (*m)[4], float, float ax, float ay, float n, float f, float W, float H) {
    sceVu0UnitMatrix(m);
    m[0][0] = ax / W;
    m[1][1] = -(ay / H);
    m[2][2] = 2.0f / (f - n);
    m[3][2] = -(f + n) / (f - n);
}

float g3dCalcDistanceToScreen(float fov, float half) { return half / std::tan(fov / 2.0f); }

void g3dCalcScreenGSPrimitiveMatrix(float (*m)[4], float sx, float sy, float sz, float tx, float ty, float tz) {
    sceVu0UnitMatrix(m);
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
    m[3][0] = tx;
    m[3][1] = ty;
    m[3][2] = tz;
}
