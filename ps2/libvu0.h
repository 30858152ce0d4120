// The console's vector-unit library as plain single-precision functions.
// Matrix rows are the images of the basis vectors (row 3 the translation),
// so sceVu0MulMatrix(out, a, b) applies b first. Every output may be the same
// object as one of the inputs.
#pragma once

typedef float Vu0Vector[4] __attribute__((aligned(16)));
typedef float Vu0Matrix[4][4] __attribute__((aligned(16)));
typedef int Vu0IVector[4] __attribute__((aligned(16)));

extern "C" {

void sceVu0CopyVector(float* out, const float* a);
void sceVu0AddVector(float* out, const float* a, const float* b);
void sceVu0SubVector(float* out, const float* a, const float* b);
void sceVu0MulVector(float* out, const float* a, const float* b);
void sceVu0ScaleVector(float* out, const float* a, float s);
void sceVu0ScaleVectorXYZ(float* out, const float* a, float s);
void sceVu0DivVector(float* out, const float* a, float s);
void sceVu0DivVectorXYZ(float* out, const float* a, float s);
void sceVu0InterVector(float* out, const float* a, const float* b, float t);
void sceVu0InterVectorXYZ(float* out, const float* a, const float* b, float t);
void sceVu0ClampVector(float* out, const float* a, float lo, float hi);
float sceVu0InnerProduct(const float* a, const float* b);
void sceVu0OuterProduct(float* out, const float* a, const float* b);
void sceVu0Normalize(float* out, const float* a);

void sceVu0UnitMatrix(float (*out)[4]);
void sceVu0CopyMatrix(float (*out)[4], const float (*ma)[4]);
void sceVu0TransposeMatrix(float (*out)[4], const float (*ma)[4]);
void sceVu0MulMatrix(float (*out)[4], const float (*ma)[4], const float (*mb)[4]);
void sceVu0ApplyMatrix(float* out, const float (*m)[4], const float* a);
void sceVu0TransMatrix(float (*out)[4], const float (*ma)[4], const float* t);
void sceVu0RotMatrixX(float (*out)[4], const float (*ma)[4], float ang);
void sceVu0RotMatrixY(float (*out)[4], const float (*ma)[4], float ang);
void sceVu0RotMatrixZ(float (*out)[4], const float (*ma)[4], float ang);
void sceVu0RotMatrix(float (*out)[4], const float (*ma)[4], const float* r);
void sceVu0InversMatrix(float (*out)[4], const float (*ma)[4]);
void sceVu0CameraMatrix(float (*out)[4], const float* p, const float* zd, const float* yd);

// Skinning: two blend matrices, identity until loaded. Game thread only.
void sceVu0LoadMatrix0(const float (*m)[4]);
void sceVu0LoadMatrix1(const float (*m)[4]);
// in: two vectors; the first holds the position for matrix 0 and the weight
// in w, the second the position for matrix 1.
void sceVu0BlendVertex(float* out, const float* in);
void sceVu0BlendNormal(float* out, const float* in);

// Screen coordinates in 1/16 pixel; mode 0 also scales z and w by 16.
void sceVu0RotTransPers(int* out, const float (*m)[4], const float* a, int mode);
void sceVu0RotTransPersN(int (*out)[4], const float (*m)[4], const float (*a)[4], int n, int mode);
void sceVu0RotTransPersF(float* out, const float (*m)[4], const float* a);
void sceVu0RotTransPersNF(float (*out)[4], const float (*m)[4], const float (*a)[4], int n);

}  // extern "C"
