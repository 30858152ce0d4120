/*
 * Geometry helpers for row-vector matrices, planes and line intersections. The functions that aim
 * a matrix all end in SetAxes, which rebuilds rows 0-2 and leaves the position in row 3 alone. The
 * ellipsoid test moves the line into the space of a unit sphere, uses the sphere test there and
 * maps the hits back. Nothing is kept between calls; results go to the caller's arrays.
 */
#include "game/graph3d/g3dGeom.h"

#include <cstring>

#include "game/common/utility.h"
#include "game/graph3d/motion.h"
#include "ps2/libvu0.h"

using namespace g3dvec;

namespace {

// Rows 0-2 from a forward direction and an up reference; row 3 stays.
void SetAxes(float (*m)[4], const float* direction, const float* up) {
    float z[4], x[4], y[4];
    const float up_w = up[3];
    Normalize3(z, direction);
    // x = up x z and y = z x x, so direction (0, 0, 1) with up (0, 1, 0) gives the identity axes.
    // y is recomputed because the up reference need not be perpendicular to the direction. A
    // direction that is zero or parallel to up leaves no x axis.
    Cross3(x, up, z);
    Normalize3(x, x);
    Cross3(y, z, x);
    Normalize3(y, y);
    const float w = direction[3];
    for (int i = 0; i < 3; ++i) m[0][i] = x[i], m[1][i] = y[i], m[2][i] = z[i];
    // The w column is not reset: row 0 takes the w of up, and rows 1 and 2 that of the direction.
    m[0][3] = up_w;
    m[1][3] = w;
    m[2][3] = w;
}

// The row vector v with v x M = b for the 3x3 part M of m, that is b times
// the inverse of M; false when M is singular.
bool Solve3(float* out, const float (*m)[4], const float* b) {
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                      m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // Only an exact zero counts as singular, and out is then left untouched.
    if (det == 0.0f) return false;
    float inv[3][3];
    inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    // out and b must be different arrays, since out[0] is written before b[0] is read for the next
    // column.
    for (int j = 0; j < 3; ++j) out[j] = b[0] * inv[0][j] + b[1] * inv[1][j] + b[2] * inv[2][j];
    return true;
}

}  // namespace

void g3dMatrixSetPosition(float (*m)[4], const float* position) { std::memcpy(m[3], position, 16); }

void g3dMatrixSetDirection(float (*m)[4], const float* direction, int mode) {
    static const float kUp[4] = {0, 1, 0, 1};
    float up[4];
    // Mode 0 takes the matrix's present y axis as the up reference and so roughly keeps its roll;
    // other modes level it against world Y.
    std::memcpy(up, mode ? kUp : m[1], 16);
    float dir[4];
    std::memcpy(dir, direction, 16);
    SetAxes(m, dir, up);
}

void g3dMatrixSetDirectionUp(float (*m)[4], const float* direction, const float* up) {
    float dir[4], u[4];
    std::memcpy(dir, direction, 16);
    std::memcpy(u, up, 16);
    SetAxes(m, dir, u);
}

void g3dMatrixSetTarget(float (*m)[4], const float* target, int mode) {
    float dir[4];
    // The aim is measured from row 3, so the position must be set before the target.
    Sub4(dir, target, m[3]);
    g3dMatrixSetDirection(m, dir, mode);
}

void g3dMatrixSetTargetUp(float (*m)[4], const float* target, const float* up) {
    float dir[4];
    Sub4(dir, target, m[3]);
    g3dMatrixSetDirectionUp(m, dir, up);
}

void g3dMatrixSetRoll(float (*m)[4], float roll) {
    Vu0Matrix r;
    sceVu0RotMatrixZ(r, vu0math_unit, NormalizeAngle(-roll));
    // The right operand applies first, so this turns about the matrix's own z axis and leaves row
    // 3 alone. It adds to the present orientation: two calls add their angles.
    sceVu0MulMatrix(m, m, r);
}

float g3dMatrixGetRoll(const float (*m)[4]) { return -g3dAtan2f(m[0][1], std::sqrt(m[0][2] * m[0][2] + 1.0f)); }

void g3dMatrixRotationByAxis(float (*m)[4], const float* axis, float angle) {
    const float s = Vu0Sinf(angle / 2.0f);
    // A quaternion holds the half angle, so 90 degrees about Y is (0, 0.707, 0, 0.707). The axis
    // must have unit length, as it is not normalised here.
    const float q[4] = {axis[0] * s, axis[1] * s, axis[2] * s, Vu0Cosf(angle / 2.0f)};
    Vu0Matrix r;
    motQuaternion2Matrix(r, q);
    sceVu0MulMatrix(m, m, r);
    // Keeps only the turned forward axis and levels the other two against world Y, which removes
    // any roll.
    g3dMatrixSetDirection(m, m[2], 1);
}

void g3dMatrixInverseTransform(float (*out)[4], const float (*in)[4]) {
    Vu0Matrix t;
    sceVu0TransposeMatrix(t, in);
    for (int r = 0; r < 3; ++r) {
        const float sq = Dot3(t[r], t[r]);
        // Dividing a transposed row by its squared length undoes the scale: (2, 0, 0) becomes
        // (0.5, 0, 0). This is a true inverse only if the columns of the 3x3 part are
        // perpendicular, as with a rotation and uniform scale. A zero column gives a zero row
        // instead of a division by zero.
        const float scale = sq == 0.0f ? 0.0f : 1.0f / sq;
        for (int i = 0; i < 3; ++i) t[r][i] *= scale;
        t[r][3] = 0.0f;
    }
    const float negated[4] = {-in[3][0], -in[3][1], -in[3][2], 1.0f};
    float row3[4];
    // Moves the old position to the origin. The w column of the input should be 0, 0, 0, 1,
    // because the transpose has made it the translation row that is added here.
    sceVu0ApplyMatrix(row3, t, negated);
    for (int r = 0; r < 3; ++r) {
        // The output is written only after the last read of the input, so both may be the same
        // matrix.
        for (int i = 0; i < 3; ++i) out[r][i] = t[r][i];
        out[r][3] = 0.0f;
    }
    for (int i = 0; i < 3; ++i) out[3][i] = row3[i];
    out[3][3] = 1.0f;
}

void g3dMatrixSetColumn(float (*m)[4], const float* v, int column) {
    for (int r = 0; r < 4; ++r) m[r][column] = v[r];
}

void g3dMatrixSetColumnXYZ(float (*m)[4], const float* v, int column) {
    for (int r = 0; r < 3; ++r) m[r][column] = v[r];
}

void g3dPlaneFromMatrixZ(float* plane, const float (*m)[4]) {
    // The dot product of this plane with (x, y, z, 1) is the z that the matrix gives the point.
    for (int r = 0; r < 4; ++r) plane[r] = m[r][2];
}

void g3dCalcPlaneFromPointNormal(float* plane, const float* point, const float* normal) {
    // Points on the plane then evaluate to 0. Normal (0, 1, 0) through (0, 5, 0) gives d = -5, and
    // a point at height 7 evaluates to 2. The normal is not normalised, so its length scales such
    // distances.
    const float d = -Dot3(normal, point);
    plane[0] = normal[0], plane[1] = normal[1], plane[2] = normal[2], plane[3] = d;
}

void g3dCalcPlaneFromPoints(float* plane, const float* a, const float* b, const float* c) {
    float ab[4], ac[4], n[4];
    Sub4(ab, b, a);
    Sub4(ac, c, a);
    Normalize3(ab, ab);
    Normalize3(ac, ac);
    // The order of the points sets the side: swapping b and c flips the normal. Points on one line
    // have no normal.
    Cross3(n, ab, ac);
    Normalize3(n, n);
    plane[0] = n[0], plane[1] = n[1], plane[2] = n[2];
    plane[3] = -Dot3(n, a);
}

float g3dCalcAngle(const float* direction, const float* a, const float* b) {
    float d[4], ab[4];
    Normalize3(d, direction);
    Sub4(ab, b, a);
    Normalize3(ab, ab);
    return Vu0Acosf(Dot3(d, ab));
}

int g3dCalcIntersectionSphereAndLine(float (*out)[4], const float* centre, float radius, const float* origin,
                                     const float* direction) {
    float d[4], oc[4];
    Normalize3(d, direction);
    Sub4(oc, origin, centre);
    const float a = Dot3(d, d);
    const float b = 2.0f * Dot3(d, oc);
    const float c = Dot3(oc, oc) - radius * radius;
    // Solves |oc + t * d| = radius for t. From (0, 0, -5) along +z at a unit sphere around the
    // origin, b is -10, c is 24 and the discriminant 4, so t is 4 and 6.
    const float disc = b * b - 4.0f * a * c;
    // a is 0 for a direction without length and would be divided by below.
    if (a == 0.0f || disc < 0.0f) return 0;
    float t[2];
    int n = 2;
    if (disc == 0.0f) {
        t[0] = -b / (2.0f * a);
        n = 1;
    } else {
        const float root = std::sqrt(disc);
        // The smaller t comes first, so the hits are ordered along the direction. Negative t is
        // kept: the line runs both ways, and hits behind the origin count too.
        t[0] = (-b - root) / (2.0f * a);
        t[1] = (-b + root) / (2.0f * a);
    }
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < 3; ++i) out[k][i] = origin[i] + t[k] * d[i];
        out[k][3] = origin[3];
    }
    return n;
}

float g3dCalcEllipseEffectiveRadius(const float (*m)[4], const float* v) {
    // Rows 0-2 are the half axes, and for a unit v the length of these projections is how far the
    // ellipsoid reaches along v. Half axes 2, 1, 1 along x, y, z give 2 for v = (1, 0, 0).
    const float e[3] = {Dot3(m[0], v), Dot3(m[1], v), Dot3(m[2], v)};
    return Length3(e);
}

int g3dCalcIntersectionEllipseAndLine(float (*out)[4], const float (*m)[4], const float* origin,
                                      const float* direction) {
    float rel[4], o[4] = {0, 0, 0, 1}, d[4] = {0, 0, 0, 0};
    Sub4(rel, origin, m[3]);
    // The origin is taken relative to the centre, while the direction needs no offset. A flat
    // ellipsoid has no inverse and reports no hits.
    if (!Solve3(o, m, rel) || !Solve3(d, m, direction)) return 0;
    o[3] = origin[3];
    static const float kCentre[4] = {0, 0, 0, 1};
    float hits[2][4];
    const int n = g3dCalcIntersectionSphereAndLine(hits, kCentre, 1.0f, o, d);
    for (int k = 0; k < n; ++k) {
        // w = 1 makes the matrix add the centre back; the caller's own w is restored afterwards.
        const float p[4] = {hits[k][0], hits[k][1], hits[k][2], 1.0f};
        sceVu0ApplyMatrix(out[k], m, p);
        out[k][3] = origin[3];
    }
    return n;
}
