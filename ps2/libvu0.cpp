/*
 * Does vector and matrix arithmetic on four-float rows, treating a vector as a row that multiplies
 * a matrix from the left. The rotation calls share one sine and cosine approximation, and the
 * camera matrix is built as an ordinary frame and then inverted. Skinning is the stateful part:
 * the two load calls fill file-level matrices that later blend calls read. The projection calls
 * transform a point, divide by its w and, in the integer variants, convert with saturation.
 */
#include "ps2/libvu0.h"

#include <cglm/call.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Vectors shorter than this become zero instead of being divided by a tiny length.
constexpr float kNormEpsilon = 1.1920929e-7f;  // 2^-23

Vu0Matrix g_blend0 = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
Vu0Matrix g_blend1 = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// The vector unit's float-to-integer conversion saturates instead of wrapping.
int Ftoi(float f) {
    // NaN fails both range tests below and would reach the cast, whose result is then undefined.
    if (std::isnan(f)) return 0;
    // The bound is 2^31 because a float cannot hold INT_MAX exactly.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

// Cosine from the sine polynomial at pi/2 - |ang|; the sine follows from it.
void RotCosSin(float ang, float* cs, float* sn) {
    // Uses cos(ang) = sin(pi/2 - |ang|). The angle is not reduced first, so it should lie within
    // -pi to pi; at pi, u is about -1.5708 and c about -1.
    const float u = 1.5707964f - std::fabs(ang);
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float u5 = u3 * u2;
    const float u7 = u5 * u2;
    const float u9 = u7 * u2;
    const float c = u - 0.16666657f * u3 + 0.0083330255f * u5 - 0.00019807414f * u7 + 0.000002601887f * u9;
    // Rounding can push c slightly past 1; without fabs the root would then be NaN. The root has
    // no sign, so the sine takes that of ang, which is right only within -pi to pi.
    float s = std::sqrt(std::fabs(1.0f - c * c));
    if (ang < 0.0f) s = -s;
    *cs = c;
    *sn = s;
}

// All three components are computed before the first store, so out may be a or b.
void Cross(float* out, const float* a, const float* b) {
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void UnitOrZero(float* v) {
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len < kNormEpsilon) {
        v[0] = v[1] = v[2] = 0.0f;
        return;
    }
    const float inv = 1.0f / len;
    v[0] = v[0] * inv;
    v[1] = v[1] * inv;
    v[2] = v[2] * inv;
}

// For a = (1, 2, 3, 1) the result is row 0 + 2 * row 1 + 3 * row 2 + row 3. It is gathered in r
// because out may be a or a row of m.
void ApplyRows(float* out, const float (*m)[4], const float* a) {
    float r[4];
    for (int i = 0; i < 4; ++i) r[i] = a[0] * m[0][i] + a[1] * m[1][i] + a[2] * m[2][i] + a[3] * m[3][i];
    std::memcpy(out, r, sizeof(r));
}

}  // namespace

extern "C" {

void sceVu0CopyVector(float* out, const float* a) { std::memmove(out, a, 4 * sizeof(float)); }

void sceVu0AddVector(float* out, const float* a, const float* b) {
    for (int i = 0; i < 4; ++i) out[i] = a[i] + b[i];
}

void sceVu0SubVector(float* out, const float* a, const float* b) {
    for (int i = 0; i < 4; ++i) out[i] = a[i] - b[i];
}

void sceVu0MulVector(float* out, const float* a, const float* b) {
    for (int i = 0; i < 4; ++i) out[i] = a[i] * b[i];
}

void sceVu0ScaleVector(float* out, const float* a, float s) {
    for (int i = 0; i < 4; ++i) out[i] = a[i] * s;
}

// Leaves out[3] as it was, as does sceVu0DivVectorXYZ.
void sceVu0ScaleVectorXYZ(float* out, const float* a, float s) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] * s;
}

// A zero divisor gives a zero vector, not infinities or NaN.
void sceVu0DivVector(float* out, const float* a, float s) {
    if (s == 0.0f) {
        for (int i = 0; i < 4; ++i) out[i] = 0.0f;
        return;
    }
    for (int i = 0; i < 4; ++i) out[i] = a[i] / s;
}

void sceVu0DivVectorXYZ(float* out, const float* a, float s) {
    if (s == 0.0f) {
        for (int i = 0; i < 3; ++i) out[i] = 0.0f;
        return;
    }
    for (int i = 0; i < 3; ++i) out[i] = a[i] / s;
}

// t is the weight of a, not of b: t = 1 returns a, and t = 0.25 with 8 and 4 gives 2 + 3 = 5.
void sceVu0InterVector(float* out, const float* a, const float* b, float t) {
    const float u = 1.0f - t;
    for (int i = 0; i < 4; ++i) out[i] = a[i] * t + b[i] * u;
}

void sceVu0InterVectorXYZ(float* out, const float* a, const float* b, float t) {
    const float u = 1.0f - t;
    // The w of a passes through without blending.
    const float w = a[3];
    for (int i = 0; i < 3; ++i) out[i] = a[i] * t + b[i] * u;
    out[3] = w;
}

void sceVu0ClampVector(float* out, const float* a, float lo, float hi) {
    for (int i = 0; i < 4; ++i) {
        const float e = a[i];
        // A NaN element fails both comparisons and passes through unchanged.
        out[i] = lo > e ? lo : (hi < e ? hi : e);
    }
}

float sceVu0InnerProduct(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void sceVu0OuterProduct(float* out, const float* a, const float* b) {
    Cross(out, a, b);
    out[3] = 0.0f;
}

// The input's w is ignored and the result's w is 0; (3, 0, 4) has length 5 and becomes (0.6, 0,
// 0.8).
void sceVu0Normalize(float* out, const float* a) {
    float v[4] = {a[0], a[1], a[2], 0.0f};
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len < kNormEpsilon) {
        v[0] = v[1] = v[2] = 0.0f;
    } else {
        const float inv = 1.0f / len;
        for (int i = 0; i < 3; ++i) v[i] = v[i] * inv;
    }
    std::memcpy(out, v, sizeof(v));
}

void sceVu0UnitMatrix(float (*out)[4]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[i][j] = i == j ? 1.0f : 0.0f;
}

void sceVu0CopyMatrix(float (*out)[4], const float (*ma)[4]) { std::memmove(out, ma, 16 * sizeof(float)); }

void sceVu0TransposeMatrix(float (*out)[4], const float (*ma)[4]) {
    // cglm's SIMD paths load aligned, and callers' matrices need not be.
    CGLM_ALIGN_MAT mat4 src;
    CGLM_ALIGN_MAT mat4 dst;
    std::memcpy(src, ma, sizeof(src));
    glmc_mat4_transpose_to(src, dst);
    std::memcpy(out, dst, sizeof(dst));
}

void sceVu0MulMatrix(float (*out)[4], const float (*ma)[4], const float (*mb)[4]) {
    // Column-major cglm sees the rows as columns: its ma * mb is exactly
    // "row i of out = sum over k of mb[i][k] x row k of ma".
    CGLM_ALIGN_MAT mat4 a;
    CGLM_ALIGN_MAT mat4 b;
    CGLM_ALIGN_MAT mat4 r;
    std::memcpy(a, ma, sizeof(a));
    std::memcpy(b, mb, sizeof(b));
    glmc_mat4_mul(a, b, r);
    std::memcpy(out, r, sizeof(r));
}

void sceVu0ApplyMatrix(float* out, const float (*m)[4], const float* a) { ApplyRows(out, m, a); }

// Adds t to the translation row only and keeps that row's w, so the move comes after whatever ma
// does.
void sceVu0TransMatrix(float (*out)[4], const float (*ma)[4], const float* t) {
    Vu0Matrix r;
    std::memcpy(r, ma, sizeof(r));
    r[3][0] = r[3][0] + t[0];
    r[3][1] = r[3][1] + t[1];
    r[3][2] = r[3][2] + t[2];
    std::memcpy(out, r, sizeof(r));
}

// Turns the y and z columns of every row, translation included, so the rotation applies after ma.
// At pi/2 the row (0, 1, 0, 0) becomes (0, 0, 1, 0). Each row is read whole before it is written,
// which lets out be ma.
void sceVu0RotMatrixX(float (*out)[4], const float (*ma)[4], float ang) {
    float cs, sn;
    RotCosSin(ang, &cs, &sn);
    for (int i = 0; i < 4; ++i) {
        const float x = ma[i][0], y = ma[i][1], z = ma[i][2], w = ma[i][3];
        out[i][0] = x;
        out[i][1] = cs * y - sn * z;
        out[i][2] = sn * y + cs * z;
        out[i][3] = w;
    }
}

// At pi/2 the row (1, 0, 0, 0) becomes (0, 0, -1, 0).
void sceVu0RotMatrixY(float (*out)[4], const float (*ma)[4], float ang) {
    float cs, sn;
    RotCosSin(ang, &cs, &sn);
    for (int i = 0; i < 4; ++i) {
        const float x = ma[i][0], y = ma[i][1], z = ma[i][2], w = ma[i][3];
        out[i][0] = cs * x + sn * z;
        out[i][1] = y;
        out[i][2] = -sn * x + cs * z;
        out[i][3] = w;
    }
}

// At pi/2 the row (1, 0, 0, 0) becomes (0, 1, 0, 0).
void sceVu0RotMatrixZ(float (*out)[4], const float (*ma)[4], float ang) {
    float cs, sn;
    RotCosSin(ang, &cs, &sn);
    for (int i = 0; i < 4; ++i) {
        const float x = ma[i][0], y = ma[i][1], z = ma[i][2], w = ma[i][3];
        out[i][0] = cs * x - sn * y;
        out[i][1] = sn * x + cs * y;
        out[i][2] = z;
        out[i][3] = w;
    }
}

void sceVu0RotMatrix(float (*out)[4], const float (*ma)[4], const float* r) {
    const float rx = r[0], ry = r[1], rz = r[2];  // r may live inside out
    // The order is fixed: Z, then Y, then X, each applied after the one before. Swapping them
    // gives a different orientation.
    sceVu0RotMatrixZ(out, ma, rz);
    sceVu0RotMatrixY(out, out, ry);
    sceVu0RotMatrixX(out, out, rx);
}

// Inverts by transposing the 3x3 part, which holds only when its rows are unit length and
// perpendicular; a scaled matrix is not undone. The new translation is the old one projected on
// each row and negated, so an unrotated (5, 0, 0) becomes (-5, 0, 0).
void sceVu0InversMatrix(float (*out)[4], const float (*ma)[4]) {
    Vu0Matrix r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r[i][j] = ma[j][i];
        r[i][3] = 0.0f;
    }
    const float* t = ma[3];
    for (int i = 0; i < 3; ++i) r[3][i] = -(t[0] * ma[i][0] + t[1] * ma[i][1] + t[2] * ma[i][2]);
    r[3][3] = 1.0f;
    std::memcpy(out, r, sizeof(r));
}

// Builds the camera's frame in world space, then inverts it to map world to camera. yd need not be
// perpendicular to zd, since the y axis is recomputed from the other two. With yd = (0, 1, 0) and
// zd = (0, 0, 1) the x axis is (1, 0, 0). Parallel yd and zd leave the x and y axes zero.
void sceVu0CameraMatrix(float (*out)[4], const float* p, const float* zd, const float* yd) {
    Vu0Matrix f;
    Cross(f[0], yd, zd);
    UnitOrZero(f[0]);
    f[2][0] = zd[0];
    f[2][1] = zd[1];
    f[2][2] = zd[2];
    UnitOrZero(f[2]);
    // Both inputs are already unit length and perpendicular, so this product needs no normalizing.
    Cross(f[1], f[2], f[0]);
    f[0][3] = f[1][3] = f[2][3] = 0.0f;
    f[3][0] = p[0];
    f[3][1] = p[1];
    f[3][2] = p[2];
    f[3][3] = 1.0f;
    sceVu0InversMatrix(out, f);
}

void sceVu0LoadMatrix0(const float (*m)[4]) { std::memcpy(g_blend0, m, sizeof(g_blend0)); }
void sceVu0LoadMatrix1(const float (*m)[4]) { std::memcpy(g_blend1, m, sizeof(g_blend1)); }

// A weight of 0.75 gives 0.75 * p0 + 0.25 * p1. in[7] is not read.
void sceVu0BlendVertex(float* out, const float* in) {
    const float wt = in[3];
    const float u = 1.0f - wt;
    float r[3];
    for (int j = 0; j < 3; ++j) {
        const float p0 = in[0] * g_blend0[0][j] + in[1] * g_blend0[1][j] + in[2] * g_blend0[2][j] + g_blend0[3][j];
        const float p1 = in[4] * g_blend1[0][j] + in[5] * g_blend1[1][j] + in[6] * g_blend1[2][j] + g_blend1[3][j];
        r[j] = wt * p0 + u * p1;
    }
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
    out[3] = 1.0f;
}

void sceVu0BlendNormal(float* out, const float* in) {
    // Scales both weights by matrix 0's corner element, which is 1 for an affine matrix. Row 3 is
    // otherwise left out, so translation does not affect normals, and the sum is not renormalized.
    const float k = g_blend0[3][3];
    const float w0 = in[3] * k;
    const float w1 = (1.0f - in[3]) * k;
    float r[3];
    for (int j = 0; j < 3; ++j) {
        const float n0 = in[0] * g_blend0[0][j] + in[1] * g_blend0[1][j] + in[2] * g_blend0[2][j];
        const float n1 = in[4] * g_blend1[0][j] + in[5] * g_blend1[1][j] + in[6] * g_blend1[2][j];
        r[j] = w0 * n0 + w1 * n1;
    }
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
    out[3] = 1.0f;
}

void sceVu0RotTransPers(int* out, const float (*m)[4], const float* a, int mode) {
    float q[4];
    ApplyRows(q, m, a);
    // A w of 0 makes this infinite; Ftoi then saturates the quotients or turns NaN into 0.
    const float inv = 1.0f / q[3];
    const float x = q[0] * inv, y = q[1] * inv, z = q[2] * inv;
    // A transformed (200, 100, 50, 2) gives x = 1600 and y = 800, then z = 400 and w = 32 in mode
    // 0, or 25 and 2 otherwise.
    out[0] = Ftoi(x * 16.0f);
    out[1] = Ftoi(y * 16.0f);
    if (mode != 0) {
        out[2] = Ftoi(z);
        out[3] = Ftoi(q[3]);
    } else {
        out[2] = Ftoi(z * 16.0f);
        out[3] = Ftoi(q[3] * 16.0f);
    }
}

void sceVu0RotTransPersN(int (*out)[4], const float (*m)[4], const float (*a)[4], int n, int mode) {
    for (int i = 0; i < n; ++i) sceVu0RotTransPers(out[i], m, a[i], mode);
}

// Stores plain quotients without the factor of 16, and keeps w undivided.
void sceVu0RotTransPersF(float* out, const float (*m)[4], const float* a) {
    float q[4];
    ApplyRows(q, m, a);
    const float inv = 1.0f / q[3];
    out[0] = q[0] * inv;
    out[1] = q[1] * inv;
    out[2] = q[2] * inv;
    out[3] = q[3];
}

void sceVu0RotTransPersNF(float (*out)[4], const float (*m)[4], const float (*a)[4], int n) {
    for (int i = 0; i < n; ++i) sceVu0RotTransPersF(out[i], m, a[i]);
}

}  // extern "C"
