// Matrix and quaternion routines of the camera code: inversion and products
// in 64-bit floats, and quaternions (x, y, z, w) against rotation rows.
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

// Gauss-Jordan elimination on the matrix with the identity beside it: once the left half is the
// identity, the right half is the inverse. out is written only on success, and may be the same
// array as in, because the work is done on a copy.
bool InvertMatrix4(const double* in, double* out) {
    double m[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = in[4 * r + c];
            m[r][4 + c] = r == c ? 1.0 : 0.0;
        }
    }
    for (int j = 0; j < 4; ++j) {
        int pivot = j;
        // Taking the largest remaining entry of the column as pivot avoids dividing by zero when a
        // usable row lies below, and limits rounding error.
        double best = std::fabs(m[j][j]);
        for (int r = j + 1; r < 4; ++r) {
            const double candidate = std::fabs(m[r][j]);
            if (candidate > best) {
                best = candidate;
                pivot = r;
            }
        }
        if (!(best > 0.0)) return false;  // all exact zeros, or NaN
        if (pivot != j) std::swap(m[pivot], m[j]);
        const double reciprocal = 1.0 / m[j][j];
        for (double& value : m[j]) value *= reciprocal;
        for (int r = 0; r < 4; ++r) {
            if (r == j || m[r][j] == 0.0) continue;
            // Saved before the loop, which zeroes m[r][j] on the way and would otherwise use that
            // zero for the remaining columns.
            const double factor = m[r][j];
            for (int c = 0; c < 8; ++c) m[r][c] -= factor * m[j][c];
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) out[4 * r + c] = m[r][4 + c];
    }
    return true;
}

void MulMatrix3(double* out, const double* a, const double* b) {
    // The local result lets out be one of the inputs, as when the sky camera code multiplies f in
    // place.
    double r[9];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    }
    std::memcpy(out, r, sizeof r);
}

// Expects a unit quaternion and writes three values in each row of four, leaving the fourth
// untouched. A quarter turn about z, with z = w = 0.7071, gives first row (0, 1, 0) and second row
// (-1, 0, 0).
void QuatToRotationRows(const float* q, float* rows) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    rows[0] = 1 - 2 * (y * y + z * z);
    rows[1] = 2 * (x * y + z * w);
    rows[2] = 2 * (x * z - y * w);
    rows[4] = 2 * (x * y - z * w);
    rows[5] = 1 - 2 * (x * x + z * z);
    rows[6] = 2 * (y * z + x * w);
    rows[8] = 2 * (x * z + y * w);
    rows[9] = 2 * (y * z - x * w);
    rows[10] = 1 - 2 * (x * x + y * y);
}

// Each branch solves first for a component known to be large, so that s, the divisor of the
// others, stays away from zero. A half turn about x has diagonal 1, -1, -1 and trace -1; the
// second branch gives s = 4, x = 1 and w = 0.
void RotationRowsToQuat(const float* rows, float* q) {
    const float m00 = rows[0], m01 = rows[1], m02 = rows[2];
    const float m10 = rows[4], m11 = rows[5], m12 = rows[6];
    const float m20 = rows[8], m21 = rows[9], m22 = rows[10];
    const float trace = m00 + m11 + m22;
    float x, y, z, w;
    if (trace > 0) {
        const float s = 2 * std::sqrt(trace + 1);
        w = s / 4, x = (m12 - m21) / s, y = (m20 - m02) / s, z = (m01 - m10) / s;
    } else if (m00 > m11 && m00 > m22) {
        const float s = 2 * std::sqrt(1 + m00 - m11 - m22);
        x = s / 4, w = (m12 - m21) / s, y = (m01 + m10) / s, z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const float s = 2 * std::sqrt(1 + m11 - m00 - m22);
        y = s / 4, w = (m20 - m02) / s, x = (m01 + m10) / s, z = (m12 + m21) / s;
    } else {
        const float s = 2 * std::sqrt(1 + m22 - m00 - m11);
        z = s / 4, w = (m01 - m10) / s, x = (m02 + m20) / s, y = (m12 + m21) / s;
    }
    q[0] = x, q[1] = y, q[2] = z, q[3] = w;
}

void SlerpQuat(const float* a, const float* b, float t, float* out) {
    float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    float sign = 1.0f;
    // q and -q are the same rotation, so a negative dot product flips b and the blend takes the
    // shorter way round.
    if (d < 0) {
        d = -d;
        sign = -1.0f;
    }
    float wa, wb;
    // Nearly equal rotations have a sine close to zero, so they are blended linearly. This also
    // keeps a dot product rounded above 1 away from acos, which would return NaN.
    if (d > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    float r[4];
    for (int i = 0; i < 4; ++i) r[i] = wa * a[i] + wb * sign * b[i];
    const float length2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3];
    // A zero, overflowing or NaN length cannot be normalised, and the result falls back to the
    // identity rotation.
    if (length2 > 0 && length2 <= std::numeric_limits<float>::max()) {
        const float length = std::sqrt(length2);
        for (int i = 0; i < 4; ++i) out[i] = r[i] / length;
    } else {
        out[0] = out[1] = out[2] = 0, out[3] = 1;
    }
}

}  // namespace VantorRenderer
