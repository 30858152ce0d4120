// Angles, polynomial trigonometry, rotations and curves.
#include <climits>
#include <cmath>
#include <cstring>

#include "game/common/utility.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr float kInvTwoPi = 0.15915494f;

// Polynomial arctangent of x in [0, 1] around t = (x - 1) / (x + 1).
float AtanPoly(float x) {
    const float* c = vu0math_atan_tbl;
    // Uses atan(x) = pi/4 + atan(t). For x in [0, 1], t lies in [-1, 0]; at x = 1 it is 0, leaving
    // just c[8], which is pi/4.
    const float t = (x - 1.0f) / (x + 1.0f);
    const float t2 = t * t;
    float p = c[7];
    for (int k = 6; k >= 0; --k) p = p * t2 + c[k];
    return p * t + c[8];
}

float Dist3(const float* a, const float* b) {
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void RotVectorAxis(void (*rot)(float (*)[4], const float (*)[4], float), float a, float* out, const float* v) {
    Vu0Matrix m;
    rot(m, vu0math_unit, NormalizeAngle(a));
    sceVu0ApplyMatrix(out, m, v);
}

}  // namespace

const float vu0math_atan_tbl[9] = {
    0.99999934f,  -0.33329856f,   0.19946536f,    -0.13908534f, 0.09642004f,
    -0.055909887f, 0.021861229f, -0.0040540579f, 0.78539819f,
};

const Vu0Matrix vu0math_unit = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

float NormalizeAngle(float a) {
    // Truncating the number of turns towards zero keeps the sign of a: 7 is 1.11 turns, so k is 1
    // and about 0.717 remains, while -7 gives -0.717.
    const float kf = a * kInvTwoPi;
    int k;
    // These cases guard the cast, which is undefined for NaN or values outside int. A NaN angle
    // still returns NaN.
    if (std::isnan(kf)) k = 0;
    else if (kf >= 2147483648.0f) k = INT_MAX;
    else if (kf <= -2147483648.0f) k = INT_MIN;
    else k = static_cast<int>(kf);
    return a - static_cast<float>(k) * kTwoPi;
}

float RotLimitChk(float* a) {
    *a = RotLimitChk2(*a);
    return *a;
}

float RotLimitChk2(float a) {
    // Corrects by a single turn only, so 4 becomes about -2.28, but 10 becomes 3.72, still above
    // pi.
    if (a > kPi) return a - kTwoPi;
    if (a < -kPi) return a + kTwoPi;
    return a;
}

void GetTrgtRot(const float* from, const float* to, float* out, int flags) {
    if (flags & 1) {
        const float dz = to[2] - from[2];
        const float dx = to[0] - from[0];
        const float d = std::sqrt(dz * dz + dx * dx);
        const float dy = to[1] - from[1];
        // A target higher in Y gives a negative elevation. With no horizontal distance the
        // division is skipped, and two equal points give +pi/2.
        if (d != 0.0f) out[0] = RotLimitChk2(Vu0Atanf(-dy / d));
        else out[0] = dy > 0.0f ? -kHalfPi : kHalfPi;
    }
    if (flags & 2) {
        const float dz = to[2] - from[2];
        const float dx = to[0] - from[0];
        if (dz == 0.0f) {
            out[1] = dx < 0.0f ? -kHalfPi : kHalfPi;
        } else {
            float h = Vu0Atanf(dx / dz);
            // The ratio cannot tell opposite directions apart, so a negative dz adds half a turn.
            // For dx = dz = -1 that is 0.785 + 3.142 = 3.927, wrapped to -2.356.
            if (dz < 0.0f) h = h + kPi;
            out[1] = RotLimitChk2(h);
        }
    }
}

float Vu0Sinf(float a) {
    a = NormalizeAngle(a);
    // Folds the angle into [-pi/2, pi/2], where the short series is accurate, using sin(a) =
    // sin(pi - a) for the middle half-turn: 3 becomes about 0.142.
    if (a < 0.0f) a = a + kTwoPi;
    if (a > kThreeHalfPi) a = a - kTwoPi;
    else if (a > kHalfPi) a = kPi - a;
    const float a2 = a * a;
    const float a3 = a2 * a;
    const float a5 = a3 * a2;
    const float a7 = a5 * a2;
    const float a9 = a7 * a2;
    const float s = a - 0.16666666f * a3 + 0.008333333f * a5 - 0.00019841269f * a7 + 0.0000027557319f * a9;
    // The cut-off series slightly exceeds 1 near pi/2 (about 1.0000035), so the clamp keeps the
    // result within a sine's range.
    if (s > 1.0f) return 1.0f;
    if (s < -1.0f) return -1.0f;
    return s;
}

float Vu0Cosf(float a) { return Vu0Sinf(a + kHalfPi); }

float Vu0Atanf(float x) {
    if (x < 0.0f) return -Vu0Atanf(-x);
    // AtanPoly covers [0, 1] only, so larger values go through pi/2 - atan(1/x): 4 is evaluated at
    // 0.25.
    if (x > 1.0f) return kHalfPi - AtanPoly(1.0f / x);
    return AtanPoly(x);
}

float g3dAtan2f(float y, float x) {
    // Zero x is handled before the division; y = 0 then gives +pi/2 too.
    if (x == 0.0f) return y < 0.0f ? -kHalfPi : kHalfPi;
    const float q = y / x;
    float r = q < 0.0f ? -Vu0Atanf(-q) : Vu0Atanf(q);
    if (x < 0.0f) {
        r = r + kPi;
        if (r > kPi) r = r - kTwoPi;
    }
    return r;
}

float Vu0Acosf(float x) {
    if (x == 0.0f) return kHalfPi;
    // From tan(acos x) = sqrt(1 - x * x) / x; fabs keeps the root real when rounding puts x just
    // past 1 in size. Negative x needs pi added: -0.5 gives -1.047 + 3.142 = 2.094.
    float r = Vu0Atanf(std::sqrt(std::fabs(1.0f - x * x)) / x);
    if (x < 0.0f) {
        r = r + kPi;
        if (r > kPi) r = r - kTwoPi;
    }
    return r;
}

void RotVectorX(float a, float* out, const float* v) { RotVectorAxis(sceVu0RotMatrixX, a, out, v); }
void RotVectorY(float a, float* out, const float* v) { RotVectorAxis(sceVu0RotMatrixY, a, out, v); }
void RotVectorZ(float a, float* out, const float* v) { RotVectorAxis(sceVu0RotMatrixZ, a, out, v); }

void RotVectorZXY(float* out, const float* v, const float* r) {
    const float rx = r[0], ry = r[1], rz = r[2];  // r may be out itself
    Vu0Vector t;
    sceVu0CopyVector(t, v);
    if (rz != 0.0f) RotVectorZ(rz, t, t);
    if (rx != 0.0f) RotVectorX(rx, t, t);
    if (ry != 0.0f) RotVectorY(ry, t, t);
    sceVu0CopyVector(out, t);
}

namespace {

void Blend4(float* out, float h0, const float* a, float h1, const float* b, float h2, const float* c, float h3,
            const float* d) {
    float r[4];
    // Collected in r first so that out may overlap an input.
    for (int i = 0; i < 4; ++i) r[i] = h0 * a[i] + h1 * b[i] + h2 * c[i] + h3 * d[i];
    std::memcpy(out, r, sizeof(r));
}

}  // namespace

void HermiteVector(float t, float* out, const float* p0, const float* p1, const float* m0, const float* m1) {
    const float u = 1.0f - t;
    const float h00 = (1.0f + 2.0f * t) * (u * u);
    const float h10 = t * (u * u);
    const float h01 = (t * t) * (3.0f - 2.0f * t);
    const float h11 = (t * t) * (t - 1.0f);
    Blend4(out, h00, p0, h01, p1, h10, m0, h11, m1);
}

void SplineHermite(float t, float* out, const float* p0, const float* p1, const float* m0, const float* m1) {
    const float u = 1.0f - t;
    const float h00 = (1.0f + 2.0f * t) * (u * u);
    const float h10 = t * (u * u);
    // Equal to HermiteVector's h01 by algebra, but derived from h00 so that the two point weights
    // sum to 1.
    const float h01 = 1.0f - h00;
    const float h11 = (t * t) * (t - 1.0f);
    Blend4(out, h00, p0, h01, p1, h10, m0, h11, m1);
}

void BSplineVector(float t, float* out, const float* p0, const float* p1, const float* p2, const float* p3) {
    const float u = 1.0f - t;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The weights sum to 6, hence the final 0.16666666. At t = 0 they are 1, 4, 1, 0, so the curve
    // is drawn towards p1 but need not pass through it.
    const float b0 = u * u * u;
    const float b1 = 3.0f * t3 - 6.0f * t2 + 4.0f;
    const float b2 = -3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f;
    float r[4];
    for (int i = 0; i < 4; ++i) r[i] = (b0 * p0[i] + b1 * p1[i] + b2 * p2[i] + t3 * p3[i]) * 0.16666666f;
    std::memcpy(out, r, sizeof(r));
}

int SplineFindSegment(float d, float* fraction, const float (*points)[4], int n) {
    if (n < 2) {
        *fraction = 0.0f;
        return 0;
    }
    float sum = 0.0f;
    float len = 0.0f;
    int i = 0;
    for (;; ++i) {
        len = Dist3(points[i], points[i + 1]);
        sum = sum + len;
        // With segment lengths 3 and 5, d = 4 stops at i = 1 with fraction (4 - 3) / 5 = 0.2. The
        // last segment also takes a d past the end, so the fraction can exceed 1; a negative d
        // gives a negative one.
        if (d <= sum || i == n - 2) break;
    }
    *fraction = len == 0.0f ? 0.0f : (d - (sum - len)) / len;
    return i;
}

void SplineTangent(float* out, const float (*points)[4], int i, int n) {
    // Interior points take half the span between their neighbours; an end point has one neighbour
    // and takes the plain difference. Needs n of at least 2.
    if (i == 0) {
        sceVu0SubVector(out, points[1], points[0]);
    } else if (i == n - 1) {
        sceVu0SubVector(out, points[n - 1], points[n - 2]);
    } else {
        Vu0Vector d;
        sceVu0SubVector(d, points[i + 1], points[i - 1]);
        sceVu0ScaleVector(out, d, 0.5f);
    }
}

int SplineGetPoint(float* out, const float (*points)[4], int n, float d) {
    if (n < 2) {
        // Not used by the game; a single point (or none) stands still.
        if (n == 1) sceVu0CopyVector(out, points[0]);
        else out[0] = out[1] = out[2] = 0.0f;
        out[3] = 1.0f;
        return 0;
    }
    float s;
    // i is at most n - 2, so point i + 1 exists.
    const int i = SplineFindSegment(d, &s, points, n);
    Vu0Vector m0, m1;
    SplineTangent(m0, points, i, n);
    SplineTangent(m1, points, i + 1, n);
    SplineHermite(s, out, points[i], points[i + 1], m0, m1);
    // The blend also mixed the fourth components, so the last one is set back to 1.
    out[3] = 1.0f;
    return i;
}
