// The scenery collision store: registration, per-frame pieces, forgetting a
// model and the thick-ray cast.
#include "vantor/vantor_ots_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
int g_owner_a, g_owner_b;

// A wall in the x-y plane at z = 0, `w` wide and `h` high, centred on x = 0.
void AddWall(const void* key, const void* owner, float w, float h, float depth = 0.0f) {
    const float p[12] = {-w / 2, 0, 0, w / 2, 0, 0, -w / 2, h, depth, w / 2, h, depth};
    const uint32_t idx[6] = {0, 1, 2, 1, 3, 2};
    Vantor_OtsGeomAddMesh(key, owner, p, 4, idx, 6);
}

// A matrix placing a mesh at (x, y, z).
void At(float m[16], float x, float y, float z) {
    std::copy(kIdentity, kIdentity + 16, m);
    m[12] = x, m[13] = y, m[14] = z;
}

class OtsGeom : public testing::Test {
protected:
    void SetUp() override {
        Vantor_OtsGeomForgetOwner(&g_owner_a);
        Vantor_OtsGeomForgetOwner(&g_owner_b);
        Vantor_OtsGeomNextFrame();
        Vantor_OtsGeomNextFrame();
        Vantor_OtsGeomSetEnabled(1);
        Vantor_OtsGeomBeginScenery();
    }
    // Ends the frame: what was recorded becomes what is cast against.
    static void Swap() {
        Vantor_OtsGeomNextFrame();
        Vantor_OtsGeomBeginScenery();
    }
    static Vantor_OtsGeomCastResult Cast(float length = 20, float radius = 1, float min = 0) {
        const float origin[3] = {0, 1, -10}, dir[3] = {0, 0, 1};
        Vantor_OtsGeomCastResult r;
        Vantor_OtsGeomCast(origin, dir, &r, length, radius, min);
        return r;
    }
};

TEST_F(OtsGeom, RecordsOnlyWhileCollecting) {
    int key = 0;
    AddWall(&key, &g_owner_a, 10, 10);
    Vantor_OtsGeomSuspend();
    EXPECT_EQ(Vantor_OtsGeomCollecting(), 0);
    Vantor_OtsGeomRecordDraw(&key, &g_owner_a, kIdentity);
    Vantor_OtsGeomResume();
    Vantor_OtsGeomRecordDraw(&key, &g_owner_b, kIdentity);  // another owner
    Vantor_OtsGeomEndScenery();
    Vantor_OtsGeomEndScenery();  // not below 0
    Vantor_OtsGeomRecordDraw(&key, &g_owner_a, kIdentity);
    Vantor_OtsGeomBeginScenery();
    float singular[16] = {};
    Vantor_OtsGeomRecordDraw(&key, &g_owner_a, singular);
    Vantor_OtsGeomRecordDraw(&key, &g_owner_a, nullptr);
    Swap();
    EXPECT_EQ(Vantor_OtsGeomPieceCount(), 0);

    Vantor_OtsGeomRecordDraw(&key, &g_owner_a, kIdentity);
    Vantor_OtsGeomRecordDraw(&key, &g_owner_a, kIdentity);
    EXPECT_EQ(Vantor_OtsGeomPieceCount(), 0);  // written, not yet read
    Swap();
    EXPECT_EQ(Vantor_OtsGeomPieceCount(), 2);
    Vantor_OtsGeomForgetOwner(&g_owner_a);
    EXPECT_EQ(Vantor_OtsGeomPieceCount(), 0);
    EXPECT_EQ(Vantor_OtsGeomHasMesh(&key, &g_owner_a), 0);
    Swap();
    EXPECT_EQ(Vantor_OtsGeomPieceCount(), 0);
}

TEST_F(OtsGeom, EmptyMeshExistsButIsNeverRecorded) {
    int key = 0;
    Vantor_OtsGeomAddMesh(&key, &g_owner_a, nullptr, 0, nullptr, 0);
    EXPECT_EQ(Vantor_OtsGeomHasMesh(&key, &g_owner_a), 1);
    EXPECT_EQ(Vantor_OtsGeomHasMesh(&key, &g_owner_b), 0);
    Vantor_OtsGeomRecordDraw(&key, &g_owner_a, kIdentity);
    // Triangles with an index out of range or a coordinate not finite are
    // left out.
    int other;
    const float p[9] = {0, 0, 0, 1, 0, 0, std::numeric_limits<float>::quiet_NaN(), 1, 0};
    const uint32_t idx[6] = {0, 1, 2, 0, 1, 5};
    Vantor_OtsGeomAddMesh(&other, &g_owner_a, p, 3, idx, 6);
    Vantor_OtsGeomRecordDraw(&other, &g_owner_a, kIdentity);
    Swap();
    EXPECT_EQ(Vantor_OtsGeomPieceCount(), 0);
}

TEST_F(OtsGeom, The40001stMeshFlushesTheStore) {
    static int keys[40001];
    AddWall(&keys[0], &g_owner_a, 10, 10);
    Vantor_OtsGeomRecordDraw(&keys[0], &g_owner_a, kIdentity);
    Swap();
    ASSERT_EQ(Vantor_OtsGeomPieceCount(), 1);
    for (int i = 1; i < 40000; ++i) Vantor_OtsGeomAddMesh(&keys[i], &g_owner_b, nullptr, 0, nullptr, 0);
    EXPECT_EQ(Vantor_OtsGeomHasMesh(&keys[0], &g_owner_a), 1);
    EXPECT_EQ(Vantor_OtsGeomPieceCount(), 1);
    Vantor_OtsGeomAddMesh(&keys[40000], &g_owner_b, nullptr, 0, nullptr, 0);
    EXPECT_EQ(Vantor_OtsGeomHasMesh(&keys[0], &g_owner_a), 0);
    EXPECT_EQ(Vantor_OtsGeomHasMesh(&keys[39999], &g_owner_b), 0);
    EXPECT_EQ(Vantor_OtsGeomHasMesh(&keys[40000], &g_owner_b), 1);
    EXPECT_EQ(Vantor_OtsGeomPieceCount(), 0);
}

TEST_F(OtsGeom, CastHitsTheNearestWall) {
    int near_key = 0, far_key = 0;
    AddWall(&near_key, &g_owner_a, 10, 10);
    AddWall(&far_key, &g_owner_a, 10, 10);
    float m[16];
    At(m, 0, 0, 5);
    Vantor_OtsGeomRecordDraw(&far_key, &g_owner_a, m);
    At(m, 0, 0, -4);
    Vantor_OtsGeomRecordDraw(&near_key, &g_owner_a, m);
    Swap();
    Vantor_OtsGeomCastResult r = Cast();
    EXPECT_EQ(r.hit, 1);
    EXPECT_NEAR(r.distance, 6.0f, 1e-4f);
    EXPECT_EQ(r.pieces_tested, 2);
    EXPECT_GT(r.triangles_tested, 0);
    EXPECT_FLOAT_EQ(r.hit_size[0], 10.0f);

    // Too short to reach it.
    r = Cast(5);
    EXPECT_EQ(r.hit, 0);
    EXPECT_FLOAT_EQ(r.distance, 5.0f);
    // A zero-length cast: distance 0, no hit.
    r = Cast(0);
    EXPECT_EQ(r.hit, 0);
    EXPECT_EQ(r.distance, 0.0f);
    EXPECT_EQ(r.pieces_tested, 0);
}

TEST_F(OtsGeom, ThickRayAndMinimumSize) {
    int key = 0;
    // 2 wide in x and 1 deep in z (a slanted panel) beside the ray.
    AddWall(&key, &g_owner_a, 2, 10, 1);
    float m[16];
    At(m, 1.5f, 0, 0);  // x 0.5 .. 2.5
    Vantor_OtsGeomRecordDraw(&key, &g_owner_a, m);
    Swap();
    EXPECT_EQ(Cast(20, 0).hit, 0);  // a thin ray passes beside it
    EXPECT_EQ(Cast(20, 1).hit, 1);  // the side sample touches it
    const Vantor_OtsGeomCastResult skipped = Cast(20, 1, 2.2f);
    EXPECT_EQ(skipped.hit, 0);
    EXPECT_EQ(skipped.pieces_tested, 0);
}

}  // namespace
