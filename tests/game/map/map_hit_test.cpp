// Planar hit tests and the circle push-out.
#include "game/map/map_hit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A square 0..4 on x and z, corners counter-clockwise from the origin.
const float kQuad[4][4] = {{0, 0, 0, 1}, {4, 0, 0, 1}, {4, 0, 4, 1}, {0, 0, 4, 1}};

// Distance on the ground plane only; y is left out, as in the push-out it measures.
float DistXZ(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

// The inside tests are strict. The quad answers as two triangles split along its 0-2 diagonal, so
// a point exactly on that diagonal, such as (2, 2), counts as outside although it is in the middle
// of the square.
TEST(MapHitInside, EdgesVerticesAndTheDiagonalAreOutside) {
    struct Case {
        float x, z;
        int inTri, inQuad;
    } cases[] = {
        {1, 3, 0, 1},      // inside triangle (0, 2, 3) only
        {3, 1, 1, 1},      // inside triangle (0, 1, 2)
        {2, 2, 0, 0},      // on the 0-2 diagonal
        {2, 0, 0, 0},      // on edge 0-1
        {4, 0, 0, 0},      // corner 1
        {0, 0, 0, 0},      // corner 0
        {5, 1, 0, 0},      // beyond
        {3.9f, 0.1f, 1, 1},
    };
    for (const Case& c : cases) {
        // A y of 99, far from the quad's 0, shows that height plays no part.
        const float p[4] = {c.x, 99, c.z, 1};
        EXPECT_EQ(HcBaseIsInTriXZ(p, kQuad[0], kQuad[1], kQuad[2]), c.inTri) << c.x << "," << c.z;
        EXPECT_EQ(HcBaseIsInRectXZ(p, kQuad), c.inQuad) << c.x << "," << c.z;
    }
}

// Unlike the inside tests, these quick box checks count touching as near, so they can let through
// a point or segment that a finer test then rejects.
TEST(MapHitInside, NearTestsIncludeTheirBounds) {
    // The quad ends at x = 4 and grows by the radius 1, so 5 is the last x that counts and 5.01 is
    // out.
    const float onGrownEdge[4] = {5, 0, 2, 1};
    const float beyond[4] = {5.01f, 0, 2, 1};
    EXPECT_EQ(HcBaseIsNearRectangle(1.0f, kQuad, onGrownEdge), 1);
    EXPECT_EQ(HcBaseIsNearRectangle(1.0f, kQuad, beyond), 0);
    // The segment's box starts at z = 5 while the quad ends at z = 4, so meeting at x = 4 is not
    // enough. Starting from (4, 4) instead, the two boxes share a single point and that counts.
    const float a[4] = {4, 0, 5, 1}, b[4] = {6, 0, 6, 1};  // touches the box corner on x
    EXPECT_EQ(HcBaseIsNearSegRect(kQuad, a, b), 0);
    const float c[4] = {4, 0, 4, 1};
    EXPECT_EQ(HcBaseIsNearSegRect(kQuad, c, b), 1);
}

// Shared end points and overlap on one line count as meeting; parallel lines one unit apart do
// not.
TEST(MapHitSegments, CrossingsTouchingAndParallels) {
    struct Case {
        float a1x, a1z, a2x, a2z, b1x, b1z, b2x, b2z;
        int meet;
    } cases[] = {
        {0, 0, 2, 2, 0, 2, 2, 0, 1},  // an X
        {0, 0, 1, 0, 1, 0, 1, 5, 1},  // touching at an end
        {0, 0, 1, 0, 2, -1, 2, 1, 0}, // short of it
        {0, 0, 4, 0, 0, 1, 4, 1, 0},  // parallel
        {0, 0, 4, 0, 2, 0, 6, 0, 1},  // overlapping on one line
    };
    for (const Case& c : cases) {
        const float a1[4] = {c.a1x, 0, c.a1z, 1}, a2[4] = {c.a2x, 0, c.a2z, 1};
        const float b1[4] = {c.b1x, 0, c.b1z, 1}, b2[4] = {c.b2x, 0, c.b2z, 1};
        EXPECT_EQ(HcBaseLineIntersect2(a1, a2, b1, b2), c.meet) << c.a1x << "," << c.a1z << " " << c.b1x;
    }
    const float in[4] = {1, 0, 1, 1}, out[4] = {6, 0, 1, 1}, out2[4] = {6, 0, 3, 1};
    EXPECT_EQ(HcBaseIsLineHitRectXZ(in, out, kQuad), 1);
    EXPECT_EQ(HcBaseIsLineHitRectXZ(out, out2, kQuad), 0);
    // Only the four edges are tested, so a caller that also cares about segments inside the quad
    // needs an inside test as well.
    const float inside2[4] = {3, 0, 3, 1};
    EXPECT_EQ(HcBaseIsLineHitRectXZ(in, inside2, kQuad), 0) << "a segment wholly inside crosses no edge";
}

TEST(MapHitSegments, CamSegCrossIncludesEndsAndInterpolatesEveryComponent) {
    // c-d stands at x = 1 and a-b runs from x = 0 to 4, so they cross a quarter of the way along
    // a-b. That gives y = 10 + 0.25 * 10 = 12.5 and w = 0.25 * 2 = 0.5; the y of c-d does not
    // enter into it.
    const float a[4] = {0, 10, 0, 0}, b[4] = {4, 20, 0, 2};
    const float c[4] = {1, 0, -1, 1}, d[4] = {1, 0, 1, 1};
    float out[4];
    // ASSERT, because `out` has no starting value and the checks below may only read it after a
    // hit.
    ASSERT_EQ(CamSegCrossXZ(out, a, b, c, d), 1);
    EXPECT_FLOAT_EQ(out[0], 1);
    EXPECT_FLOAT_EQ(out[1], 12.5f);
    EXPECT_FLOAT_EQ(out[3], 0.5f);
    const float endOnLine[4] = {1, 0, 0, 1};
    EXPECT_EQ(CamSegCrossXZ(out, a, endOnLine, c, d), 1) << "the end of a-b on c-d";
    const float shortEnd[4] = {0.99f, 0, 0, 1};
    EXPECT_EQ(CamSegCrossXZ(out, a, shortEnd, c, d), 0);
    const float p0[4] = {0, 0, 1, 1}, p1[4] = {4, 0, 1, 1};
    EXPECT_EQ(CamSegCrossXZ(out, a, b, p0, p1), 0) << "parallel";
}

TEST(MapHitFace, SegmentThroughAPlane) {
    // The triangle lies flat at y = 1 and the segment falls from 3 to -1, so it meets the plane
    // halfway down.
    const float t0[4] = {0, 1, 0, 1}, t1[4] = {0, 1, 4, 1}, t2[4] = {4, 1, 0, 1};
    const float a[4] = {1, 3, 1, 1}, b[4] = {1, -1, 1, 1};
    float hit[4] = {};
    ASSERT_EQ(HcBaseIsLineHitFace(hit, a, b, t0, t1, t2), 1);
    EXPECT_FLOAT_EQ(hit[1], 1);
    EXPECT_FLOAT_EQ(hit[3], 1);
    EXPECT_EQ(HcBaseIsNearSegTri(a, b, t0, t1, t2), 1);
    const float above[4] = {1, 2, 1, 1};
    EXPECT_EQ(HcBaseIsLineHitFace(hit, a, above, t0, t1, t2), 0) << "stops short of the plane";
    const float inPlaneA[4] = {1, 1, 1, 1}, inPlaneB[4] = {2, 1, 1, 1};
    EXPECT_EQ(HcBaseIsLineHitFace(hit, inPlaneA, inPlaneB, t0, t1, t2), 0) << "a segment in the plane never hits";
    // Both boxes have zero height at y = 1, and a strict overlap would need 1 < 1. This differs
    // from the quad's near tests above, where touching is enough.
    EXPECT_EQ(HcBaseIsNearSegTri(inPlaneA, inPlaneB, t0, t1, t2), 0) << "flat boxes overlap only strictly";
}

// A push ends 0.01 beyond the radius, so for r = 1 the circle's centre comes to rest 1.01 from the
// feature that pushed it.
TEST(MapHitPushOut, EdgeAndCornerEndAtRadiusPlusMargin) {
    const float r = 1.0f;
    {
        float pos[4] = {2, 3, -0.5f, 1};  // half a unit outside edge 0-1
        ASSERT_EQ(MapHitPushOutQuad(r, pos, kQuad), 1);
        EXPECT_FLOAT_EQ(pos[0], 2);
        EXPECT_NEAR(pos[2], -1.01f, 1e-5f);
        EXPECT_FLOAT_EQ(pos[1], 3) << "y is kept";
    }
    {
        // Both edges are within the radius and the nearer one decides. Since the push keeps to the
        // side the position is on, a point inside the quad moves further in, here from x = 0.5 to
        // 1.01.
        float pos[4] = {0.5f, 0, 3.2f, 1};  // inside, 0.5 from edge 3-0, 0.8 from edge 2-3
        ASSERT_EQ(MapHitPushOutQuad(r, pos, kQuad), 1);
        EXPECT_NEAR(pos[0], 1.01f, 1e-5f) << "off the nearer edge, on the position's side of it";
        EXPECT_FLOAT_EQ(pos[2], 3.2f);
    }
    {
        // Diagonally off corner 2 at distance 0.5: radially to 1.01.
        const float k = 0.5f / std::sqrt(2.0f);
        float pos[4] = {4 + k, 0, 4 + k, 1};
        ASSERT_EQ(MapHitPushOutQuad(r, pos, kQuad), 1);
        EXPECT_NEAR(DistXZ(pos, kQuad[2]), r + 0.01f, 1e-5f);
        EXPECT_NEAR(pos[0], pos[2], 1e-5f) << "radially away from the corner";
    }
    {
        // Right on corner 2: the edges meeting there are at distance 0 and
        // the first of them pushes.
        float pos[4] = {4, 0, 4, 1};
        // At distance 0 there is no radial direction to normalise, so this case guards against a
        // division by zero, which would leave NaN in the position.
        ASSERT_EQ(MapHitPushOutQuad(r, pos, kQuad), 1);
        EXPECT_NEAR(DistXZ(pos, kQuad[2]), r + 0.01f, 1e-5f);
        EXPECT_TRUE(std::isfinite(pos[0]) && std::isfinite(pos[2]));
    }
    const float big[4][4] = {{0, 0, 0, 1}, {10, 0, 0, 1}, {10, 0, 10, 1}, {0, 0, 10, 1}};
    // The centre is 5 from each edge, so a circle wholly inside a large quad is left alone: the
    // test concerns the outline, not the area.
    float deep[4] = {5, 0, 5, 1};
    EXPECT_EQ(MapHitPushOutQuad(r, deep, big), 0) << "deeper than r from every edge";
    float far[4] = {7, 0, 7, 1};
    EXPECT_EQ(MapHitPushOutQuad(r, far, kQuad), 0);
}

// The result tells which feature is nearest within the radius: 2 for an edge, 1 for a corner, 0
// for none.
TEST(MapHitPushOut, NearestFeatureKinds) {
    float dist = 0, A[4], B[4];
    const float offEdge[4] = {2, 0, -0.5f, 1};
    EXPECT_EQ(HcBasePointRectangle(&dist, offEdge, A, B, kQuad, 1.0f), 2);
    EXPECT_FLOAT_EQ(dist, 0.5f);
    // Offsets of 0.3 and 0.4 make a distance of 0.5, where the square would be 0.25. For a corner
    // hit, A receives the corner itself.
    const float offCorner[4] = {-0.3f, 0, -0.4f, 1};
    EXPECT_EQ(HcBasePointRectangle(&dist, offCorner, A, B, kQuad, 1.0f), 1);
    EXPECT_FLOAT_EQ(dist, 0.5f) << "a corner's distance, not its square";
    EXPECT_FLOAT_EQ(A[0], 0);
    // Each axis is only 0.9 off, inside the radius on its own, so only the true distance of about
    // 1.27 rules this corner out.
    const float farCorner[4] = {-0.9f, 0, -0.9f, 1};
    EXPECT_EQ(HcBasePointRectangle(&dist, farCorner, A, B, kQuad, 1.0f), 0) << "corner 1.27 away, radius 1";
}

}  // namespace
