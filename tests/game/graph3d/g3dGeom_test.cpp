// The g3d library's geometry and light helpers.
#include "game/graph3d/g3dGeom.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/graph3d/g3dLight.h"
#include "game/graph3d/motion.h"
#include "ps2/libvu0.h"

namespace {

// The clamped cone angle is compared with this value exactly, so it has to be the same float as
// the limit that the spotlight code writes.
constexpr float kHalfPi = 1.5707964f;

// Compares as many components as the list has; a list of three leaves the fourth unchecked. The
// index has already moved on when the message is built, hence i - 1.
void ExpectVec(const float* got, std::initializer_list<float> want, float tolerance = 1e-6f) {
    int i = 0;
    for (float w : want) EXPECT_NEAR(got[i++], w, tolerance) << "component " << i - 1;
}

// The helpers take their light as an argument but read the distance curve from the g3d state, so
// an initialised object is needed even for pure arithmetic. A test builds a light with Light,
// changes its own copy and checks the numbers at hand-picked points.
class G3dLightHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        const G3DCREATIONDATA data = {&object_};
        g3dInitialize(&data);
    }

    // A red light aimed along z, with full strength up to distance 2, none from 10, and a cone
    // that fades between 0.25 and 0.5 radians off its axis. The factor at distance 6 is therefore
    // 0.5 with the default curve.
    static G3DLIGHT Light(int type) {
        G3DLIGHT l;
        g3dutilSetLightDefault(&l, type);
        l.range = 10.0f;
        l.nearDistance = 2.0f;
        l.direction[2] = 1.0f;
        l.diffuse[0] = 1.0f;
        l.diffuse[3] = 0.5f;
        l.outerAngle = 0.5f;
        l.innerAngle = 0.25f;
        return l;
    }

    alignas(16) G3DOBJECT object_;
};

// The share left at z = 6 is (10 - 6) / (10 - 2) = 0.5. Curve 0 returns it as it is, curve 1
// squares it to 0.25, and curve 2 drops to 0 as soon as the near distance is passed.
TEST_F(G3dLightHelpers, DistanceFactorByCurve) {
    G3DLIGHT point = Light(G3D_LIGHT_POINT);
    struct Case {
        int curve;
        float z, factor;
    } cases[] = {
        {0, 1.0f, 1.0f}, {0, 2.0f, 1.0f}, {0, 6.0f, 0.5f}, {0, 10.0f, 0.0f}, {0, 10.5f, 0.0f},
        {1, 2.0f, 1.0f}, {1, 6.0f, 0.25f}, {1, 10.0f, 0.0f},
        {2, 1.0f, 1.0f}, {2, 6.0f, 0.0f}, {2, 9.0f, 0.0f},  // other curves: nothing between
    };
    for (const Case& k : cases) {
        g3dSetGlobalState(0, k.curve);
        const float p[4] = {0, 0, k.z, 1};
        EXPECT_FLOAT_EQ(g3dCalcLightDistanceAttenuation(&point, p), k.factor) << k.curve << " " << k.z;
    }
    G3DLIGHT directional = Light(G3D_LIGHT_DIRECTIONAL);
    const float far[4] = {0, 0, 1000, 1};
    // A directional light ignores distance, so 1000 units away it keeps its full strength.
    EXPECT_EQ(g3dCalcLightDistanceAttenuation(&directional, far), 1.0f);
    EXPECT_EQ(g3dCalcLightAttenuation(&directional, far), 1.0f);
    G3DLIGHT none = Light(G3D_LIGHT_NONE);
    EXPECT_EQ(g3dCalcLightAttenuation(&none, far), 0.0f);
}

TEST_F(G3dLightHelpers, SpotCones) {
    G3DLIGHT spot = Light(G3D_LIGHT_SPOT);
    // edge lies 0.375 radians off the axis, halfway between the inner and outer angle; beside lies
    // about 1.4 radians off, outside the cone.
    const float axis[4] = {0, 0, 6, 1}, edge[4] = {std::tan(0.375f) * 6, 0, 6, 1}, beside[4] = {6, 0, 1, 1};
    EXPECT_EQ(g3dCalcSpotlightFalloff(&spot, axis), 1.0f);
    // The fade is linear in the cosine rather than in the angle, so halfway in angle gives about
    // 0.58 instead of 0.5.
    EXPECT_NEAR(g3dCalcSpotlightFalloff(&spot, edge),
                (std::cos(0.375f) - std::cos(0.5f)) / (std::cos(0.25f) - std::cos(0.5f)), 1e-3f);
    EXPECT_EQ(g3dCalcSpotlightFalloff(&spot, beside), 0.0f);
    // Distance factor 0.5 times cone factor 1.
    EXPECT_FLOAT_EQ(g3dCalcLightAttenuation(&spot, axis), 0.5f);
    // Outside its range a spot still clamps its cone.
    spot.outerAngle = 2.0f;
    const float out_of_range[4] = {0, 0, 50, 1};
    EXPECT_EQ(g3dCalcLightAttenuation(&spot, out_of_range), 0.0f);
    // The call wrote the limit back into the caller's light. An angle above a quarter turn doesn't
    // survive it, even when the result is 0.
    EXPECT_EQ(spot.outerAngle, kHalfPi);
    G3DLIGHT point = Light(G3D_LIGHT_POINT);
    EXPECT_EQ(g3dCalcSpotlightFalloff(&point, beside), 1.0f);
    // An inner angle beyond the outer one lights nothing.
    spot.innerAngle = 1.6f;
    EXPECT_EQ(g3dCalcSpotlightFalloff(&spot, axis), 0.0f);
    EXPECT_EQ(g3dCalcLightAttenuation(&spot, axis), 0.0f);
    EXPECT_EQ(g3dCalcLightPower(&spot, axis), 0.0f);

    gra3dSetLightIntens(&spot, 0.0f);
    // At intensity 0 the cone is fully open, with the inner angle at half the outer; at 1 the
    // outer angle has closed to 0. Lights of other kinds keep their angles, as the point light
    // below shows.
    EXPECT_FLOAT_EQ(spot.outerAngle, kHalfPi);
    EXPECT_FLOAT_EQ(spot.innerAngle, kHalfPi / 2);
    gra3dSetLightIntens(&spot, 1.0f);
    EXPECT_EQ(spot.outerAngle, 0.0f);
    EXPECT_EQ(spot.intensity, 1.0f);
    gra3dSetLightIntens(&point, 0.0f);
    EXPECT_EQ(point.outerAngle, 0.5f);
}

TEST_F(G3dLightHelpers, PowerAndBoxTests) {
    G3DLIGHT point = Light(G3D_LIGHT_POINT);
    const float mid[4] = {0, 0, 6, 1};
    EXPECT_FLOAT_EQ(g3dCalcLightPower(&point, mid), 0.25f);  // f squared

    float box[9][4];
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the side in x, y and z, which gives the eight corners of a
        // box from z = 4 to 6. Entry 8 is its centre.
        const float c[4] = {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 6.0f : 4.0f, 1};
        std::memcpy(box[i], c, 16);
    }
    const float centre[4] = {0, 0, 5, 1};
    std::memcpy(box[8], centre, 16);
    G3DLIGHT spot = Light(G3D_LIGHT_SPOT);
    EXPECT_EQ(g3dIsBBLightingup(&spot, box), 0);  // every corner ahead of the spot
    box[3][2] = -1.0f;
    EXPECT_EQ(g3dIsBBLightingup(&spot, box), 1);
    EXPECT_EQ(g3dIsBBLightingup(&point, box), 1);

    G3DLIGHT weak = point;
    weak.diffuse[0] = 0.5f;
    G3DLIGHT* lights[3] = {&weak, nullptr, &point};
    LIGHTCOMPAREDATA order[3];
    g3dSortLightForBoundingBoxByPowerOrder(3, order, lights, box);
    EXPECT_EQ(order[0].index, 2);
    // The range 10 over the distance 5 to the box centre. The weaker light ranks behind it, and
    // the null entry goes last with a null light; index refers to the place in the input array.
    EXPECT_FLOAT_EQ(order[0].power, 10.0f / 5.0f);
    EXPECT_EQ(order[1].index, 0);
    EXPECT_EQ(order[2].light, nullptr);
}

TEST_F(G3dLightHelpers, EmulationAndBlending) {
    G3DLIGHT point = Light(G3D_LIGHT_POINT);
    point.position[0] = 6.0f;
    const float at[4] = {0, 0, 0, 1};
    G3D_EMULATE_DIRECTIONALLIGHT_DATA e;
    g3dEmulateDirectionalLight(&e, &point, at);
    // The direction points from the lit position to the light.
    ExpectVec(e.direction, {1, 0, 0, 0});
    EXPECT_FLOAT_EQ(e.weight, 0.5f);
    // The colour is already weighted, 1 * 0.5, while alpha is passed on as 0.5.
    ExpectVec(e.color, {0.5f, 0, 0, 0.5f});

    // Only null lights: black, no direction.
    G3DLIGHT* none[2] = {nullptr, nullptr};
    G3DLIGHT out;
    // A nonzero fill, so that the type, the scale and the zeros checked below must have been
    // written by the blend.
    std::memset(&out, 0x7F, sizeof out);
    g3dBlendLight(&out, none, 2, at);
    ExpectVec(out.diffuse, {0, 0, 0, 0});
    ExpectVec(out.direction, {0, 0, 0, 0});
    EXPECT_EQ(out.type, G3D_LIGHT_DIRECTIONAL);
    EXPECT_EQ(out.scale, 1.0f);
    EXPECT_EQ(out.position[3], 1.0f);

    // Weighted colours add up (clamped), directions are averaged.
    G3DLIGHT sun = Light(G3D_LIGHT_DIRECTIONAL);
    const float down[4] = {0, -1, 0, 0};
    std::memcpy(sun.direction, down, 16);
    G3DLIGHT* two[2] = {&point, &sun};
    g3dBlendLight(&out, two, 2, at);
    ExpectVec(out.diffuse, {1.0f, 0, 0, 0.75f});  // alpha is not clamped
    // The directions are weighted before they are averaged: 0.5 * (1, 0, 0) + 1 * (0, -1, 0) =
    // (0.5, -1, 0), then divided by its length, the root of 1.25.
    ExpectVec(out.direction, {0.5f / std::sqrt(1.25f), -1.0f / std::sqrt(1.25f), 0, 0});

    // Two records become two lights and a black third.
    G3D_EMULATE_DIRECTIONALLIGHT_DATA records[4] = {
        {{1, 0, 0, 1}, {0, 0, 2, 0}, 1.0f},
        {{0, 1, 0, 1}, {0, 3, 0, 0}, 0.5f},
        {{0, 0, 1, 1}, {-1, 0, 0, 0}, 1.0f},
        {{0, 0, 0, 1}, {0, 2, 3, 0}, 1.5f},  // as close to record 0 as to 1: the lower wins
    };
    G3DLIGHT lights[3];
    // Each record in use fills the light of the same index and its direction is normalised; the
    // light left over is black but still a complete one, with position w at 1.
    g3dGenerateDirectionalLightByEmulatedData(lights, records, 2);
    ExpectVec(lights[0].diffuse, {1, 0, 0, 1});
    ExpectVec(lights[0].direction, {0, 0, 1, 0});
    ExpectVec(lights[1].direction, {0, 1, 0, 0});
    ExpectVec(lights[2].diffuse, {0, 0, 0, 0});
    EXPECT_EQ(lights[2].position[3], 1.0f);

    g3dGenerateDirectionalLightByEmulatedData(lights, records, 4);
    // The fourth record has no light of its own and is merged into light 0 by weight: 1 / (1 +
    // 1.5) = 0.4 of the red colour and 0.6 of black.
    ExpectVec(lights[0].diffuse, {0.4f, 0, 0, 1});  // t = 1 / 2.5
    // The same weights on the raw directions: 0.4 * (0, 0, 2) + 0.6 * (0, 2, 3) = (0, 1.2, 2.6),
    // normalised afterwards.
    ExpectVec(lights[0].direction, {0, 1.2f / std::sqrt(8.2f), 2.6f / std::sqrt(8.2f), 0});
    ExpectVec(lights[1].diffuse, {0, 1, 0, 1});
    ExpectVec(lights[2].direction, {-1, 0, 0, 0});
}

TEST(G3dGeom, AimingAndRolling) {
    Vu0Matrix m = {};
    const float position[4] = {1, 2, 3, 1};
    g3dMatrixSetPosition(m, position);
    const float target[4] = {1, 2, 13, 1};
    // Mode 1 brings its own up direction: the matrix was all zeros except for its position, and
    // row 1 still comes out as the y axis.
    g3dMatrixSetTarget(m, target, 1);
    ExpectVec(m[0], {1, 0, 0, 1});
    ExpectVec(m[1], {0, 1, 0, 0});
    ExpectVec(m[2], {0, 0, 1, 0});
    ExpectVec(m[3], {1, 2, 3, 1});

    // Mode 0 keeps the matrix's own up axis.
    const float tilted_up[4] = {1, 1, 0, 0};
    std::memcpy(m[1], tilted_up, 16);
    g3dMatrixSetTarget(m, target, 0);
    // Row 0 is the cross product of up and forward, (1, 1, 0) x (0, 0, 1) = (1, -1, 0), at unit
    // length.
    ExpectVec(m[0], {std::sqrt(0.5f), -std::sqrt(0.5f), 0, 0});

    // Looking at its own position leaves no axes.
    g3dMatrixSetTarget(m, position, 1);
    for (int r = 0; r < 3; ++r) ExpectVec(m[r], {0, 0, 0});

    const float axis[4] = {0, 1, 0, 0};
    sceVu0UnitMatrix(m);
    g3dMatrixRotationByAxis(m, axis, kHalfPi);
    ExpectVec(m[2], {-1, 0, 0}, 1e-5f);
    ExpectVec(m[1], {0, 1, 0}, 1e-5f);
    ExpectVec(m[0], {0, 0, 1}, 1e-5f);

    sceVu0UnitMatrix(m);
    g3dMatrixSetRoll(m, 0.3f);
    // The sign of the element is left open here; the next line ties g3dMatrixGetRoll to the same
    // element with the opposite sign.
    EXPECT_NEAR(std::fabs(m[0][1]), std::sin(0.3f), 1e-5f);
    EXPECT_NEAR(g3dMatrixGetRoll(m), -std::atan(m[0][1]), 1e-5f);
    ExpectVec(m[2], {0, 0, 1, 0});
}

// With a uniform scale of 2 the inverse has to divide by the squared scale: a bare transpose would
// leave 4 on the diagonal. The translation is added after scaling, so it isn't doubled.
TEST(G3dGeom, InverseOfRigidAndScaledTransforms) {
    Vu0Matrix m, inverse, product;
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixY(m, m, 0.7f);
    sceVu0RotMatrixX(m, m, -0.2f);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m[r][c] *= 2.0f;
    }
    m[3][0] = 5, m[3][1] = -3, m[3][2] = 8;
    g3dMatrixInverseTransform(inverse, m);
    sceVu0MulMatrix(product, inverse, m);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product[r][c], r == c ? 1.0f : 0.0f, 1e-5f) << r << c;
    }
}

TEST(G3dGeom, PlanesAnglesAndIntersections) {
    float plane[4];
    const float point[4] = {0, 2, 0, 1}, normal[4] = {0, 1, 0, 0};
    g3dCalcPlaneFromPointNormal(plane, point, normal);
    // The fourth component is minus the distance along the normal, so 1 * 2 - 2 = 0 for the given
    // point.
    ExpectVec(plane, {0, 1, 0, -2});
    const float a[4] = {0, 0, 0, 1}, b[4] = {1, 0, 0, 1}, c[4] = {0, 0, 5, 1};
    g3dCalcPlaneFromPoints(plane, a, b, c);
    // The normal is (b - a) x (c - a) at unit length, so swapping two points turns it round.
    ExpectVec(plane, {0, -1, 0, 0});
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    m[3][2] = 7.0f;
    g3dPlaneFromMatrixZ(plane, m);
    ExpectVec(plane, {0, 0, 1, 7});
    const float column[4] = {9, 8, 7, 6};
    g3dMatrixSetColumnXYZ(m, column, 3);
    ExpectVec(&m[0][0], {1, 0, 0, 9});
    // The XYZ form writes rows 0 to 2 and leaves the corner element; the full form below
    // overwrites it with 6.
    EXPECT_EQ(m[3][3], 1.0f);
    g3dMatrixSetColumn(m, column, 3);
    EXPECT_EQ(m[3][3], 6.0f);

    const float forward[4] = {0, 0, 3, 0};
    EXPECT_NEAR(g3dCalcAngle(forward, a, b), kHalfPi, 1e-5f);
    // The looser tolerance allows for the arc cosine, which turns tiny rounding errors near 1 into
    // much larger angles.
    EXPECT_NEAR(g3dCalcAngle(forward, a, c), 0.0f, 1e-3f);

    float hits[2][4];
    const float centre[4] = {0, 0, 10, 1}, origin[4] = {0, 0, 0, 2};
    EXPECT_EQ(g3dCalcIntersectionSphereAndLine(hits, centre, 2.0f, origin, forward), 2);
    // The nearer hit comes first, and the direction need not have unit length: it is 3 here. The
    // hits carry the w of the line's origin, which is why that was set to 2.
    ExpectVec(hits[0], {0, 0, 8, 2});
    ExpectVec(hits[1], {0, 0, 12, 2});
    const float grazing[4] = {2, 0, 0, 1};
    // The line passes exactly one radius from the centre, so both hits fall together and are
    // counted once.
    EXPECT_EQ(g3dCalcIntersectionSphereAndLine(hits, centre, 2.0f, grazing, forward), 1);
    ExpectVec(hits[0], {2, 0, 10});
    const float beside[4] = {3, 0, 0, 1};
    EXPECT_EQ(g3dCalcIntersectionSphereAndLine(hits, centre, 2.0f, beside, forward), 0);

    // An ellipsoid 4 long in z around (0, 0, 10).
    Vu0Matrix ellipse;
    sceVu0UnitMatrix(ellipse);
    ellipse[2][2] = 4.0f;
    ellipse[3][2] = 10.0f;
    EXPECT_EQ(g3dCalcIntersectionEllipseAndLine(hits, ellipse, origin, forward), 2);
    ExpectVec(hits[0], {0, 0, 6}, 1e-5f);
    ExpectVec(hits[1], {0, 0, 14}, 1e-5f);
    // The result grows with the length of the direction: 4 along z times a length of 3. A unit
    // vector would give 4.
    EXPECT_FLOAT_EQ(g3dCalcEllipseEffectiveRadius(ellipse, forward), 12.0f);
}

TEST(Motion, QuaternionToMatrix) {
    const float s = std::sqrt(0.5f);
    // Half of the quarter turn is 45 degrees, whose sine and cosine are both the root of one half.
    // The x axis ends up on y, which the result shows in column 0, not in row 0.
    const float quarter_turn_z[4] = {0, 0, s, s};
    Vu0Matrix m;
    motQuaternion2Matrix(m, quarter_turn_z);
    ExpectVec(m[0], {0, -1, 0, 0});
    ExpectVec(m[1], {1, 0, 0, 0});
    ExpectVec(m[2], {0, 0, 1, 0});
    ExpectVec(m[3], {0, 0, 0, 1});
}

}  // namespace
