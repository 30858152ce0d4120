// Vector-unit state of the game's 3D layer: two constant vectors (numbered
// 1 and 2) that only the mirror pass writes, and the loaded-matrix pair the
// bounding-box tests transform points with. Game thread only.
#pragma once

int Vu0InitConstRegisters();
// Index 1 or 2; any other index does nothing.
void Vu0SetConstVector(int index, const float* v);
void Vu0GetConstVector(int index, float* out);
// Vector number 1 or 2.
float* Vu0GetConstVectorPtr(int index);

class CVu0Matrix {
public:
    // Keeps a copy of the matrix.
    static void (*s_pFuncLoadMatrix)(const float (*m)[4]);
    // out = x row 0 + y row 1 + z row 2 + row 3 of the loaded matrix; the
    // source's w is ignored.
    static void (*s_pFuncApplyMatrixWithoutTrans)(float* out, const float* v);

    static void LoadMatrix(const float (*m)[4]);
    static void ApplyMatrixWithoutTrans(float* out, const float* v);
};
