// Oriented bounding boxes kept as 8 corner points (corner i takes x from the
// maximum when bit 0 of i is set, y with bit 1, z with bit 2); callers keep
// a centre as a ninth entry, which these functions leave alone. Points are
// transformed as points (their own w ignored) through the loaded-matrix pair
// of gra3dVu0.h. Game thread only.
#pragma once

struct G3DFOG;

// Outcode of a clip-space point: bits 0-5 for x > |w|, x < -|w|, then y and z.
int gra3dbbCalcClipCode(const float* c);

void gra3dbbApplyFromBounds(float (*box)[4], const float* min, const float* max, const float (*m)[4]);
// out may be the same array as in.
void gra3dbbApplyMatrix(float (*out)[4], const float (*in)[4], const float (*m)[4]);
// 1 unless all corners lie outside one clip plane (|w| bounds). With a second
// matrix, out (when given) receives the corners transformed by it.
int gra3dbbIsInViewvolume(float (*out)[4], const float (*in)[4], const float (*clip)[4], const float (*second)[4]);
// 1 when some corner, transformed by m, lies in the fog.
int gra3dbbIsInFogArea(const float (*box)[4], const G3DFOG* fog, const float (*m)[4]);
// Centre of the face with the larger world y (the floor: y grows downward).
void gra3dbbCalcCenterBase(float* out, const float (*box)[4]);
float gra3dbbCalcRadiusXZ(const float (*box)[4]);
// Half extents along the box edges.
void gra3dbbCalcInnerEllipse(float* out, const float (*box)[4]);
