/*
 * Checks the sceVu0 vector and matrix calls against values worked out by hand. ExpectRow compares
 * whole rows without tolerance, while results that carry rounding get one. A matrix holds its axes
 * in rows 0 to 2 and its translation in row 3. The output comes first in the argument list, and
 * several tests pass an input as the output too.
 */
#include "ps2/libvu0.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float kHalfPi = 1.5707964f;

// Exact on purpose: -0 passes for 0, but a NaN would fail even against NaN.
void ExpectRow(const float* row, float x, float y, float z, float w) {
    EXPECT_EQ(row[0], x);
    EXPECT_EQ(row[1], y);
    EXPECT_EQ(row[2], z);
    EXPECT_EQ(row[3], w);
}

TEST(Vu0Vectors, ComponentRulesAndZeroCases) {
    Vu0Vector out = {9, 9, 9, 9};
    const Vu0Vector a = {1, 2, 3, 4};
    sceVu0DivVector(out, a, 0.0f);
    ExpectRow(out, 0, 0, 0, 0);

    Vu0Vector keep = {9, 9, 9, 7};
    sceVu0DivVectorXYZ(keep, a, 0.0f);
    ExpectRow(keep, 0, 0, 0, 7);
    sceVu0DivVectorXYZ(keep, a, 2.0f);
    ExpectRow(keep, 0.5f, 1, 1.5f, 7);

    sceVu0ScaleVectorXYZ(keep, a, 2.0f);
    ExpectRow(keep, 2, 4, 6, 7);

    const Vu0Vector b = {5, 6, 7, 8};
    // The factor weighs the first input: x is 1 * 0.25 + 5 * 0.75 = 4. w is a's 4 taken over
    // unblended, as out held 0 there before.
    sceVu0InterVectorXYZ(out, a, b, 0.25f);
    ExpectRow(out, 1 * 0.25f + 5 * 0.75f, 2 * 0.25f + 6 * 0.75f, 3 * 0.25f + 7 * 0.75f, 4);

    const Vu0Vector c = {-5, 0.5f, 5, NAN};
    sceVu0ClampVector(out, c, -1.0f, 1.0f);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[1], 0.5f);
    EXPECT_EQ(out[2], 1.0f);
    EXPECT_TRUE(std::isnan(out[3]));

    // Cross product with the output aliasing an input; w becomes 0.
    Vu0Vector x = {1, 0, 0, 5};
    const Vu0Vector y = {0, 1, 0, 5};
    sceVu0OuterProduct(x, x, y);
    ExpectRow(x, 0, 0, 1, 0);
    // w stays out of the sum: 5 + 12 + 21 = 38, where 4 * 8 would add 32.
    EXPECT_EQ(sceVu0InnerProduct(a, b), 1 * 5 + 2 * 6 + 3 * 7);
}

TEST(Vu0Vectors, NormalizeDropsTinyVectors) {
    Vu0Vector out;
    const Vu0Vector tiny = {1e-8f, 0, 0, 5};
    sceVu0Normalize(out, tiny);
    ExpectRow(out, 0, 0, 0, 0);
    // The length comes from x, y and z alone, 5 here, which gives 3 / 5 and 4 / 5.
    const Vu0Vector v = {3, 0, 4, 7};
    sceVu0Normalize(out, v);
    EXPECT_FLOAT_EQ(out[0], 0.6f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.8f);
    EXPECT_EQ(out[3], 0.0f);
}

TEST(Vu0Matrices, RotationsAtQuarterTurnsAreExact) {
    Vu0Matrix unit, m;
    sceVu0UnitMatrix(unit);
    // The float nearest to a quarter turn has a cosine of about -4.4e-8, so a plain cosine would
    // fail these exact zeros.
    sceVu0RotMatrixZ(m, unit, kHalfPi);
    ExpectRow(m[0], 0, 1, 0, 0);
    ExpectRow(m[1], -1, 0, 0, 0);
    ExpectRow(m[2], 0, 0, 1, 0);
    sceVu0RotMatrixZ(m, unit, -kHalfPi);
    ExpectRow(m[0], 0, -1, 0, 0);
    ExpectRow(m[1], 1, 0, 0, 0);

    // Z first, then Y, then X: the X axis goes to Y only in that order.
    const Vu0Vector r = {kHalfPi, kHalfPi, 0, 0};
    // Y turns the X axis to -z, then X turns -z to +y. With X first the axis would stay put and
    // then end at -z.
    sceVu0RotMatrix(m, unit, r);
    const Vu0Vector ex = {1, 0, 0, 0};
    Vu0Vector out;
    sceVu0ApplyMatrix(out, m, ex);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_EQ(out[2], 0.0f);
}

TEST(Vu0Matrices, MulMatrixAppliesTheSecondFirst) {
    Vu0Matrix unit, t, r, m;
    sceVu0UnitMatrix(unit);
    const Vu0Vector move = {10, 20, 30, 0};
    sceVu0TransMatrix(t, unit, move);
    ExpectRow(t[3], 10, 20, 30, 1);
    sceVu0RotMatrixZ(r, unit, kHalfPi);

    const Vu0Vector p = {1, 0, 0, 1};
    Vu0Vector out;
    sceVu0MulMatrix(m, t, r);  // rotate, then translate
    sceVu0ApplyMatrix(out, m, p);
    ExpectRow(out, 10, 21, 30, 1);

    // (1, 0, 0) moves to (11, 20, 30), then the turn sends x to y and y to -x: (-20, 11, 30).
    sceVu0MulMatrix(m, r, t);  // translate, then rotate
    sceVu0ApplyMatrix(out, m, p);
    ExpectRow(out, -20, 11, 30, 1);

    // The output may be an input.
    sceVu0CopyMatrix(m, t);
    // Writing the product straight into m would spoil elements that are still needed as input.
    sceVu0MulMatrix(m, m, r);
    sceVu0ApplyMatrix(out, m, p);
    ExpectRow(out, 10, 21, 30, 1);

    Vu0Matrix a = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    sceVu0TransposeMatrix(a, a);
    ExpectRow(a[0], 1, 5, 9, 13);
    ExpectRow(a[3], 4, 8, 12, 16);
}

TEST(Vu0Matrices, InverseOfRigidTransformAndCamera) {
    Vu0Matrix unit, m, inv, prod;
    sceVu0UnitMatrix(unit);
    const Vu0Vector r = {0.3f, -1.1f, 2.0f, 0};
    const Vu0Vector t = {5, -7, 12, 0};
    sceVu0RotMatrix(m, unit, r);
    sceVu0TransMatrix(m, m, t);
    sceVu0InversMatrix(inv, m);
    sceVu0MulMatrix(prod, inv, m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(prod[i][j], i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;

    // Looking along +z from (0, 0, -10) with y up: the origin lands at z 10.
    const Vu0Vector eye = {0, 0, -10, 1}, zd = {0, 0, 1, 0}, yd = {0, 1, 0, 0};
    sceVu0CameraMatrix(m, eye, zd, yd);
    const Vu0Vector origin = {0, 0, 0, 1};
    Vu0Vector out;
    sceVu0ApplyMatrix(out, m, origin);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], 0.0f, 1e-6f);
    EXPECT_NEAR(out[2], 10.0f, 1e-6f);

    // An up direction parallel to the view leaves no X axis.
    sceVu0CameraMatrix(m, eye, zd, zd);
    // The cross product of parallel directions has to end as zero, not NaN, in all four rows, the
    // translation included.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m[i][0], 0.0f) << i;
}

TEST(Vu0Projection, RotTransPersScalesTo16thsOfAPixel) {
    Vu0Matrix unit;
    sceVu0UnitMatrix(unit);
    const Vu0Vector q = {320, 224, 0.5f, 1};
    Vu0IVector out;
    // With a last argument of 1, x and y are scaled by 16 (320 * 16 = 5120) and z 0.5 is cut to 0.
    // With 0, z and w are scaled too, giving 8 and 16.
    sceVu0RotTransPers(out, unit, q, 1);
    EXPECT_EQ(out[0], 5120);
    EXPECT_EQ(out[1], 3584);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 1);
    sceVu0RotTransPers(out, unit, q, 0);
    EXPECT_EQ(out[0], 5120);
    EXPECT_EQ(out[1], 3584);
    EXPECT_EQ(out[2], 8);
    EXPECT_EQ(out[3], 16);

    // Perspective divide, truncation toward 0, arrays of n.
    const Vu0Vector pts[2] = {{-10.5f, 3, 4, 2}, {100, 50, 10, 4}};
    Vu0IVector many[2];
    sceVu0RotTransPersN(many, unit, pts, 2, 1);
    EXPECT_EQ(many[0][0], -84);
    EXPECT_EQ(many[0][1], 24);
    EXPECT_EQ(many[0][2], 2);
    EXPECT_EQ(many[1][0], 400);
    Vu0Vector f[2];
    // The float form leaves out the factor 16 and keeps the undivided w: 100 / 4 = 25, w still 4.
    sceVu0RotTransPersNF(f, unit, pts, 2);
    ExpectRow(f[1], 25, 12.5f, 2.5f, 4);
}

TEST(Vu0Blend, TwoMatrixPositionAndDirection) {
    Vu0Matrix unit, m0, m1;
    sceVu0UnitMatrix(unit);
    const Vu0Vector t0 = {10, 0, 0, 0}, t1 = {0, 20, 0, 0};
    sceVu0TransMatrix(m0, unit, t0);
    sceVu0TransMatrix(m1, unit, t1);
    sceVu0LoadMatrix0(m0);
    sceVu0LoadMatrix1(m1);
    // Position 0, its weight, then position 1, which gets 1 - 0.25. For x: 0.25 * (1 + 10) + 0.75
    // * 4 = 5.75.
    const float in[8] = {1, 2, 3, 0.25f, 4, 5, 6, 0};
    Vu0Vector out;
    sceVu0BlendVertex(out, in);
    ExpectRow(out, 0.25f * 11 + 0.75f * 4, 0.25f * 2 + 0.75f * 25, 0.25f * 3 + 0.75f * 6, 1);
    sceVu0BlendNormal(out, in);  // no translation
    ExpectRow(out, 0.25f * 1 + 0.75f * 4, 0.25f * 2 + 0.75f * 5, 0.25f * 3 + 0.75f * 6, 1);
    // The loaded matrices outlive the test, so identity is put back for whatever runs next.
    sceVu0LoadMatrix0(unit);
    sceVu0LoadMatrix1(unit);
}

}  // namespace
