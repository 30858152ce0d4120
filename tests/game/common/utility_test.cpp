/*
 * Pins down the shared helpers for angles, trigonometry, curves, random numbers, integers and
 * strings. Exact comparisons are used where a result must be hit to the bit, such as curve ends
 * and quarter turns, and tolerances where a polynomial only approximates the standard function.
 * Many cases sit at the edges: wraps, empty ranges, values past the end and input that is also the
 * output.
 */
#include "game/common/utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "vantor/vantor_rand.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

TEST(GameAngles, NormalizeAndWrap) {
    EXPECT_EQ(NormalizeAngle(7.0f), 7.0f - kTwoPi);
    EXPECT_NEAR(NormalizeAngle(7.0f), 0.716815f, 1e-6f);
    EXPECT_EQ(NormalizeAngle(-7.0f), -7.0f + kTwoPi);
    EXPECT_EQ(NormalizeAngle(1.0f), 1.0f);
    // -20 is more than three turns below zero, so several turns are added in one go: the result is
    // about -1.15.
    EXPECT_EQ(NormalizeAngle(-20.0f), -20.0f + 3.0f * kTwoPi);
    EXPECT_TRUE(std::isfinite(NormalizeAngle(1e30f)));  // saturating count

    float a = 4.0f;
    // This one writes the wrapped angle back through the pointer as well as returning it;
    // RotLimitChk2 takes a plain value.
    EXPECT_EQ(RotLimitChk(&a), 4.0f - kTwoPi);
    EXPECT_EQ(a, 4.0f - kTwoPi);
    a = 3.0f;
    EXPECT_EQ(RotLimitChk(&a), 3.0f);
    EXPECT_EQ(RotLimitChk2(-4.0f), -4.0f + kTwoPi);
}

TEST(GameTrig, PolynomialsAndTheirFolds) {
    EXPECT_EQ(Vu0Sinf(kHalfPi), 1.0f);
    EXPECT_EQ(Vu0Cosf(0.0f), Vu0Sinf(kHalfPi));
    EXPECT_EQ(Vu0Sinf(-kHalfPi), -1.0f);
    for (float x = -10.0f; x < 10.0f; x += 0.37f) {
        EXPECT_NEAR(Vu0Sinf(x), std::sin(x), 2e-5f) << x;
        EXPECT_NEAR(Vu0Atanf(x), std::atan(x), 2e-6f) << x;
    }

    // Unlike std::atan2, which gives 0 here, a zero x yields a quarter turn even when y is zero
    // too.
    EXPECT_EQ(g3dAtan2f(0.0f, 0.0f), kHalfPi);
    EXPECT_EQ(g3dAtan2f(-1.0f, 0.0f), -kHalfPi);
    EXPECT_NEAR(g3dAtan2f(1.0f, -1.0f), 3.0f * kPi / 4.0f, 1e-6f);
    EXPECT_NEAR(g3dAtan2f(-1.0f, -1.0f), -3.0f * kPi / 4.0f, 1e-6f);
    EXPECT_NEAR(g3dAtan2f(0.0f, -1.0f), kPi, 1e-6f);

    EXPECT_EQ(Vu0Acosf(0.0f), kHalfPi);
    EXPECT_NEAR(Vu0Acosf(-1.0f), kPi, 1e-6f);
    EXPECT_NEAR(Vu0Acosf(0.5f), std::acos(0.5f), 1e-6f);
    EXPECT_NEAR(Vu0Acosf(-0.5f), std::acos(-0.5f), 1e-6f);
}

TEST(GameAngles, TargetHeadingAndElevation) {
    const float from[4] = {0, 0, 0, 1};
    struct Case {
        float to[4];
        int flags;
        int index;
        float expected;
    };
    const Case cases[] = {
        {{5, 0, 0, 1}, 2, 1, kHalfPi},
        {{-5, 0, 0, 1}, 2, 1, -kHalfPi},
        {{0, -5, 0, 1}, 1, 0, kHalfPi},
        {{0, 5, 0, 1}, 1, 0, -kHalfPi},
    };
    for (const Case& c : cases) {
        // 99 marks both angles as unwritten. Flag 1 asks for the elevation in out[0], flag 2 for
        // the heading in out[1], and 3 for both.
        float out[2] = {99, 99};
        GetTrgtRot(from, c.to, out, c.flags);
        // Heading is measured from +z towards +x, and a target towards -y has a positive
        // elevation.
        EXPECT_EQ(out[c.index], c.expected);
        EXPECT_EQ(out[1 - c.index], 99.0f);  // the other angle is not written
    }
    float out[2];
    const float ahead[4] = {0, 0, 5, 1};
    GetTrgtRot(from, ahead, out, 3);
    EXPECT_NEAR(out[1], 0.0f, 1e-6f);
    const float behind[4] = {1, 0, -5, 1};
    GetTrgtRot(from, behind, out, 2);
    EXPECT_NEAR(out[1], std::atan2(1.0f, -5.0f), 1e-6f);
    EXPECT_LE(out[1], kPi);
}

TEST(GameRotation, RotVectorZXY) {
    Vu0Vector v = {0.25f, -3, 7, 1};
    const Vu0Vector none = {0, 0, 0, 0};
    // Input and output are the same vector, so the rotation must not overwrite a component it
    // still has to read. The fourth component passes through unchanged.
    RotVectorZXY(v, v, none);
    EXPECT_EQ(v[0], 0.25f);
    EXPECT_EQ(v[1], -3.0f);
    EXPECT_EQ(v[2], 7.0f);
    EXPECT_EQ(v[3], 1.0f);

    Vu0Vector z = {0, 0, 1, 1};
    const Vu0Vector yaw = {0, kHalfPi, 0, 0};
    RotVectorZXY(z, z, yaw);
    // A quarter turn of yaw takes +z exactly onto +x.
    EXPECT_EQ(z[0], 1.0f);
    EXPECT_EQ(z[1], 0.0f);
    EXPECT_EQ(z[2], 0.0f);
    EXPECT_EQ(z[3], 1.0f);

    Vu0Vector out;
    const Vu0Vector x = {1, 0, 0, 0};
    RotVectorZ(kHalfPi, out, x);
    EXPECT_EQ(out[1], 1.0f);
}

TEST(GameCurves, EndpointsAndSegments) {
    const Vu0Vector p0 = {1, 2, 3, 4}, p1 = {5, 6, 7, 8}, m0 = {1, 1, 1, 1}, m1 = {-1, 0, 2, 0};
    Vu0Vector out;
    HermiteVector(0.0f, out, p0, p1, m0, m1);
    // The bytes are compared, so the curve must return its end points without any rounding error.
    EXPECT_EQ(std::memcmp(out, p0, sizeof(out)), 0);
    HermiteVector(1.0f, out, p0, p1, m0, m1);
    EXPECT_EQ(std::memcmp(out, p1, sizeof(out)), 0);
    SplineHermite(1.0f, out, p0, p1, m0, m1);
    EXPECT_EQ(std::memcmp(out, p1, sizeof(out)), 0);
    BSplineVector(0.0f, out, p0, p1, p0, p1);
    // At 0 the weights are 1, 4 and 1 sixths of the first three points: (1 + 20 + 1) / 6, about
    // 3.67. The curve does not pass through its control points.
    EXPECT_NEAR(out[0], (1 + 4 * 5 + 1) / 6.0f, 1e-5f);

    // Both segments are 5 long, so a distance of 7 lies in segment 1 at (7 - 5) / 5 = 0.4, and 15
    // gives (15 - 5) / 5 = 2.
    const Vu0Vector pts[3] = {{0, 0, 0, 1}, {3, 4, 0, 1}, {3, 4, 5, 1}};
    float frac = -1;
    EXPECT_EQ(SplineFindSegment(2.5f, &frac, pts, 3), 0);
    EXPECT_EQ(frac, 0.5f);
    EXPECT_EQ(SplineFindSegment(7.0f, &frac, pts, 3), 1);
    EXPECT_FLOAT_EQ(frac, 0.4f);
    EXPECT_EQ(SplineFindSegment(15.0f, &frac, pts, 3), 1);
    EXPECT_EQ(frac, 2.0f);  // not clamped past the end
    EXPECT_EQ(SplineFindSegment(-5.0f, &frac, pts, 3), 0);
    EXPECT_EQ(frac, -1.0f);
    EXPECT_EQ(SplineFindSegment(1.0f, &frac, pts, 1), 0);
    // A single point has no segment to measure, so both results are 0.
    EXPECT_EQ(frac, 0.0f);

    SplineTangent(out, pts, 1, 3);
    // An inner tangent is half the difference of the two neighbours: (3 - 0) / 2 and (5 - 0) / 2.
    EXPECT_EQ(out[0], 1.5f);
    EXPECT_EQ(out[2], 2.5f);
    EXPECT_EQ(SplineGetPoint(out, pts, 3, 0.0f), 0);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[3], 1.0f);
    EXPECT_EQ(SplineGetPoint(out, pts, 3, 10.0f), 1);
    EXPECT_FLOAT_EQ(out[2], 5.0f);
}

TEST(GameRandom, RangesOverTheGenerator) {
    Vantor_SRand(12345);
    for (int i = 0; i < 20000; ++i) {
        const int v = GetRandValIByF(10);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 10);
        const float f = GetRandValF(2.0f);
        ASSERT_GE(f, 0.0f);
        // The bound lies slightly above 2, because the largest generator value rounds up to
        // 2147483648 as a float while the divisor is 2147483520.
        ASSERT_LE(f, 2.0f * 2147483648.0f / 2147483520.0f);
    }
    // Only the generator's largest values reach n itself.
    EXPECT_EQ(static_cast<int>(static_cast<float>(0x7FFFFFFFu) * 10.0f / 2147483520.0f), 10);
    EXPECT_EQ(static_cast<int>(static_cast<float>(0x7F000000u) * 10.0f / 2147483520.0f), 9);
}

TEST(GameIntegers, AlignLogClampRing) {
    EXPECT_EQ(GetAlignUp(17, 4), 32u);
    // The second argument is a power of two: 4 aligns to 16, so 17 goes up to 32.
    EXPECT_EQ(GetAlignUp(16, 4), 16u);
    EXPECT_EQ(GetAlignUp(0, 11), 0u);
    EXPECT_EQ(GetAlignUp(0xFFFFFFF1u, 4), 0u);  // 32-bit wrap

    EXPECT_EQ(IntLogBase(2, 256), 8);
    EXPECT_EQ(IntLogBase(2, 1), 0);
    EXPECT_EQ(IntLogBase(3, 81), 4);
    // 100 is no whole power of 2, and base 1 has no logarithm; both give -1.
    EXPECT_EQ(IntLogBase(2, 100), -1);
    EXPECT_EQ(IntLogBase(1, 5), -1);
    EXPECT_FLOAT_EQ(LogBasef(2.0f, 8.0f), 3.0f);

    // The upper limit comes before the lower one in the arguments.
    EXPECT_EQ(GetClampVal(5, 3, 1), 3);
    EXPECT_EQ(GetClampVal(-5, 3, 1), 1);
    EXPECT_EQ(GetClampVal(2, 3, 1), 2);
    EXPECT_EQ(GetClampValF(0.5f, 1.0f, 0.75f), 0.75f);
    EXPECT_EQ(RingBufAdd(3, 4), 0);
    EXPECT_EQ(RingBufAdd(2, 4), 3);
    EXPECT_EQ(RingBufCalcDiff(5, 2, 8), 3);
    // First minus second, wrapped into the ring: 2 - 5 + 8 = 5.
    EXPECT_EQ(RingBufCalcDiff(2, 5, 8), 5);
}

TEST(GameStrings, SearchesAndExtensions) {
    EXPECT_EQ(GetStrLen("abc"), 3);
    EXPECT_EQ(GetOffsetChar("a/b/c", '/'), 1);
    EXPECT_EQ(GetOffsetChar("abc", 'x'), -1);

    const char path[] = "dir/sub/name";
    EXPECT_EQ(GetOffsetLastChar(path, 12, '/'), 7);
    // The second argument is a length, so the search starts at index 4; with 3 the slash at index
    // 3 is already outside.
    EXPECT_EQ(GetOffsetLastChar(path, 5, '/'), 3);
    EXPECT_EQ(GetOffsetLastChar(path, 3, '/'), -1);  // index 0 passed
    EXPECT_EQ(GetOffsetLastChar(path, 0, '/'), -1);  // empty range
    const char cut[] = "ab\0cd";
    EXPECT_EQ(GetOffsetLastChar(cut, 5, 'a'), -1);   // terminator met first

    EXPECT_EQ(FileExtensionMatch("a.b.tm2", "tm2"), 1);
    EXPECT_EQ(FileExtensionMatch("a.tm2", "TM2"), 0);
    EXPECT_EQ(FileExtensionMatch("a.tm2x", "tm2"), 0);
    // Without a dot the whole name is not taken as an extension.
    EXPECT_EQ(FileExtensionMatch("tm2", "tm2"), 0);
    // The characters are packed with the first in the lowest byte: 't' 0x74, 'm' 0x6D, '2' 0x32.
    EXPECT_EQ(GetExtension("pic.tm2"), 0x00326D74u);
    EXPECT_EQ(GetExtension("noext"), 0u);
    EXPECT_EQ(GetExtension("x.a"), 0x61u);  // a short extension stops at its end

    char text[] = "MiXeD 1/Z";
    EXPECT_EQ(StrToLower(text), text);
    EXPECT_STREQ(text, "mixed 1/z");
    EXPECT_STREQ(GetNameWithoutPath("a/b/c.bin"), "c.bin");
    const char* bare = "c.bin";
    // With no slash the argument itself comes back, not a copy, so the pointers are compared.
    EXPECT_EQ(GetNameWithoutPath(bare), bare);
}

}  // namespace
