/*
 * Holds the two constant vectors and the loaded matrix in CPU memory, with accessors that copy
 * them in and out and a transform that uses the matrix.
 */
#include "game/graph3d/gra3dVu0.h"

#include <cstring>

#include "ps2/libvu0.h"

namespace {

Vu0Vector g_avVu0ConstVector[2] = {{1, 1, 1, -1}, {1, 0, 0, 0}};
Vu0Matrix s_loaded = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

}  // namespace

int Vu0InitConstRegisters() { return 1; }

void Vu0SetConstVector(int index, const float* v) {
    if (index == 1 || index == 2) std::memcpy(g_avVu0ConstVector[index - 1], v, 16);
}

void Vu0GetConstVector(int index, float* out) {
    if (index == 1 || index == 2) std::memcpy(out, g_avVu0ConstVector[index - 1], 16);
}

// No range check here, unlike the two copying calls: another index points outside the array.
float* Vu0GetConstVectorPtr(int index) { return g_avVu0ConstVector[index - 1]; }

void (*CVu0Matrix::s_pFuncLoadMatrix)(const float (*)[4]) = CVu0Matrix::LoadMatrix;
void (*CVu0Matrix::s_pFuncApplyMatrixWithoutTrans)(float*, const float*) = CVu0Matrix::ApplyMatrixWithoutTrans;

void CVu0Matrix::LoadMatrix(const float (*m)[4]) { sceVu0CopyMatrix(s_loaded, m); }

void CVu0Matrix::ApplyMatrixWithoutTrans(float* out, const float* v) {
    // The w of 1 adds row 3, the translation, in full, whatever the method's name suggests.
    const float p[4] = {v[0], v[1], v[2], 1.0f};
    sceVu0ApplyMatrix(out, s_loaded, p);
}
