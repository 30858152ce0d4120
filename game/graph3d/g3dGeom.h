// Geometry of the g3d library: aiming matrices (rows 0-2 the right, up and
// forward axes, row 3 the position), roll, rotation about an axis, rigid
// inverses, planes (normal x, y, z and d: n . p + d = 0 on the plane),
// angles and a few intersections. Results go into the first argument.
#pragma once

#include <cmath>

namespace g3dvec {

inline float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float Length3(const float* a) { return std::sqrt(Dot3(a, a)); }

inline void Cross3(float* out, const float* a, const float* b) {
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    out[0] = x, out[1] = y, out[2] = z;
}

// x, y and z divided by their length (0 for length 0); w untouched.
inline void Normalize3(float* out, const float* a) {
    const float len = Length3(a);
    for (int i = 0; i < 3; ++i) out[i] = len == 0.0f ? 0.0f : a[i] / len;
}

inline void Sub4(float* out, const float* a, const float* b) {
    for (int i = 0; i < 4; ++i) out[i] = a[i] - b[i];
}

}  // namespace g3dvec

void g3dMatrixSetPosition(float (*m)[4], const float* position);
// Axes from a forward direction; the up reference is (0, 1, 0, 1) when
// `mode` is not 0, else the matrix's current row 1.
void g3dMatrixSetDirection(float (*m)[4], const float* direction, int mode);
void g3dMatrixSetDirectionUp(float (*m)[4], const float* direction, const float* up);
// The same towards a target from row 3.
void g3dMatrixSetTarget(float (*m)[4], const float* target, int mode);
void g3dMatrixSetTargetUp(float (*m)[4], const float* target, const float* up);
// Turns the axes about the forward axis.
void g3dMatrixSetRoll(float (*m)[4], float roll);
float g3dMatrixGetRoll(const float (*m)[4]);
// Turns by `angle` about `axis` (taken as given), then squares the axes.
void g3dMatrixRotationByAxis(float (*m)[4], const float* axis, float angle);
// Inverse of a rigid or uniformly scaled transform.
void g3dMatrixInverseTransform(float (*out)[4], const float (*in)[4]);
void g3dMatrixSetColumn(float (*m)[4], const float* v, int column);
void g3dMatrixSetColumnXYZ(float (*m)[4], const float* v, int column);

void g3dPlaneFromMatrixZ(float* plane, const float (*m)[4]);
void g3dCalcPlaneFromPointNormal(float* plane, const float* point, const float* normal);
void g3dCalcPlaneFromPoints(float* plane, const float* a, const float* b, const float* c);
// Angle between `direction` and the line from a to b (radians).
float g3dCalcAngle(const float* direction, const float* a, const float* b);

// Points where a line meets a sphere or an ellipsoid (the unit sphere under
// a matrix), nearest along the line first; returns how many (0 to 2).
int g3dCalcIntersectionSphereAndLine(float (*out)[4], const float* centre, float radius, const float* origin,
                                     const float* direction);
float g3dCalcEllipseEffectiveRadius(const float (*m)[4], const float* v);
int g3dCalcIntersectionEllipseAndLine(float (*out)[4], const float (*m)[4], const float* origin,
                                      const float* direction);
