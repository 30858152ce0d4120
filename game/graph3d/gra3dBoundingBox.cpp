/*
 * Transforms 8-corner boxes, tests them against a view volume or the fog, and measures their floor
 * face and extents. Transforms go through the two CVu0Matrix function pointers that gra3dInit
 * sets: one loads a matrix, the other applies the loaded one. Loading replaces the previous
 * matrix, so loops with one matrix load it once, while the view-volume test, which alternates
 * between two, reloads for each point.
 */
#include "game/graph3d/gra3dBoundingBox.h"

#include <cmath>

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dVu0.h"

namespace {

void Transform(float* out, const float (*m)[4], const float* p) {
    CVu0Matrix::s_pFuncLoadMatrix(m);
    CVu0Matrix::s_pFuncApplyMatrixWithoutTrans(out, p);
}

}  // namespace

// A point on the bound counts as inside. For c = (3, -5, 0, 2), x > 2 sets bit 0 and y < -2 sets 2
// << 2 = 8, giving 9.
int gra3dbbCalcClipCode(const float* c) {
    const float a = std::fabs(c[3]);
    int code = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (c[axis] > a) code |= 1 << (2 * axis);
        if (c[axis] < -a) code |= 2 << (2 * axis);
    }
    return code;
}

void gra3dbbApplyFromBounds(float (*box)[4], const float* min, const float* max, const float (*m)[4]) {
    CVu0Matrix::s_pFuncLoadMatrix(m);
    for (int i = 0; i < 8; ++i) {
        const float p[4] = {(i & 1) ? max[0] : min[0], (i & 2) ? max[1] : min[1], (i & 4) ? max[2] : min[2], 1.0f};
        CVu0Matrix::s_pFuncApplyMatrixWithoutTrans(box[i], p);
    }
}

void gra3dbbApplyMatrix(float (*out)[4], const float (*in)[4], const float (*m)[4]) {
    CVu0Matrix::s_pFuncLoadMatrix(m);
    for (int i = 7; i >= 0; --i) {
        // The corner is copied before out[i] is written, which is what allows out and in to be the
        // same array.
        const float p[4] = {in[i][0], in[i][1], in[i][2], in[i][3]};
        CVu0Matrix::s_pFuncApplyMatrixWithoutTrans(out[i], p);
    }
}

int gra3dbbIsInViewvolume(float (*out)[4], const float (*in)[4], const float (*clip)[4], const float (*second)[4]) {
    int mask = 0x3F;
    for (int i = 7; i >= 0; --i) {
        const float p[4] = {in[i][0], in[i][1], in[i][2], in[i][3]};
        float c[4];
        Transform(c, clip, p);
        mask &= gra3dbbCalcClipCode(c);
        if (second && out) Transform(out[i], second, p);
    }
    return mask == 0 ? 1 : 0;
}

int gra3dbbIsInFogArea(const float (*box)[4], const G3DFOG* fog, const float (*m)[4]) {
    if (fog->nearDistance <= 0.0f) return 0;
    const float fa = g3dCalcFA(fog);
    const float fb = g3dCalcFB(fog);
    for (int i = 7; i >= 0; --i) {
        float q[4];
        Transform(q, m, box[i]);
        if (fa * q[3] + fb > 0.0f) return 1;
    }
    return 0;
}

void gra3dbbCalcCenterBase(float* out, const float (*box)[4]) {
    // Corners 0 and 5 are diagonal on the minimum-y face, 2 and 7 on the maximum-y face, so their
    // midpoint is the face centre. The comparison is needed because a transform can turn the box
    // upside down.
    const bool low = box[0][1] > box[2][1];
    const float* a = low ? box[0] : box[2];
    const float* b = low ? box[5] : box[7];
    for (int i = 0; i < 3; ++i) out[i] = (a[i] + b[i]) / 2.0f;
    out[3] = 1.0f;
}

float gra3dbbCalcRadiusXZ(const float (*box)[4]) {
    float c[4];
    gra3dbbCalcCenterBase(c, box);
    const float dx = c[0] - box[0][0], dz = c[2] - box[0][2];
    return std::sqrt(dx * dx + dz * dz);
}

void gra3dbbCalcInnerEllipse(float* out, const float (*box)[4]) {
    out[0] = std::fabs(box[0][0] - box[1][0]) / 2.0f;
    out[1] = std::fabs(box[0][1] - box[2][1]) / 2.0f;
    out[2] = std::fabs(box[0][2] - box[4][2]) / 2.0f;
    out[3] = 0.0f;
}
