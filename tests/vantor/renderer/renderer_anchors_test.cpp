// Anchors and the sky layer on a renderer without a device: the follow
// matrices and anchor steps the sprite pass would use at a present whose
// camera differs from the recorded one.
#include <cmath>
#include <cstring>

#include "renderer_draw_fixture.h"

namespace {

using namespace RendererDrawFixture;

void MakeView(float out[16], float yaw, float ex, float ez) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    const float r[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
    float v[16] = {r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, 0, 0, 0, 1};
    for (int j = 0; j < 3; ++j) v[12 + j] = -(ex * r[j] + ez * r[6 + j]);
    std::memcpy(out, v, sizeof v);
}

// Looks down -z in view space with a plain perspective: clip w = -z.
void MakeProjection(float out[16]) {
    const float p[16] = {1.5f, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0};
    std::memcpy(out, p, sizeof p);
}

class AnchorsTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        MakeView(view_, 0.0f, 0.0f, 10.0f);
        MakeProjection(projection_);
        Vantor_RendererSet3DViewProjection(view_, projection_);
        texture_ = UploadSolidTexture(0, 4, 4, 0x80FFFFFFu);
    }
    void Quad() {
        const float corners[8] = {300, 200, 340, 200, 300, 240, 340, 240};
        const float texels[8] = {0, 0, 16, 0, 0, 16, 16, 16};
        Vantor_RendererDrawTexturedQuad(&texture_, nullptr, corners, texels, 128, 128, 128, 128);
    }
    // Ends recording and shows the frame through another camera.
    void PresentThrough(const float* view) {
        EndFrameCameras();
        RecordSkyRotation();
        Install3DCamera(view, projection_);
    }
    float view_[16], projection_[16];
    sceGsTex0 texture_;
};

TEST_F(AnchorsTest, UnusableAnchorsAreRefused) {
    const float behind[4] = {0.1f, 0.2f, 0.3f, 0.0f};
    const float good[4] = {0.1f, 0.2f, 0.3f, 2.0f};
    Vantor_RendererBeginAnchor(good, 1.0f);
    EXPECT_TRUE(g_renderer.anchors.quad_anchor_armed);
    Vantor_RendererBeginAnchor(behind, 1.0f);
    EXPECT_FALSE(g_renderer.anchors.quad_anchor_armed);
    Vantor_RendererBeginAnchor(good, NAN);
    EXPECT_FALSE(g_renderer.anchors.quad_anchor_armed);
    Vantor_RendererBeginScreenAnchor(320, 224, 0.0f);
    EXPECT_FALSE(g_renderer.anchors.quad_anchor_armed);
    Vantor_RendererBeginScreenAnchor(320, 224, 5.0f);
    EXPECT_TRUE(g_renderer.anchors.quad_anchor_armed);
    EXPECT_FLOAT_EQ(g_renderer.anchors.quad_anchor[3], 5.0f);
    EXPECT_FLOAT_EQ(g_renderer.anchors.quad_anchor[2], 0.5f);  // [2][2] x depth + [3][2]
    Vantor_RendererEndAnchor();
    EXPECT_FALSE(g_renderer.anchors.quad_anchor_armed);
    Vantor_RendererBeginScissorAnchor(behind);
    EXPECT_FALSE(g_renderer.anchors.scissor_anchor_armed);
    Vantor_RendererBeginScissorAnchor(good);
    EXPECT_TRUE(g_renderer.anchors.scissor_anchor_armed);
    Vantor_RendererEndScissorAnchor();
    EXPECT_FALSE(g_renderer.anchors.scissor_anchor_armed);

    // An orthographic projection arms nothing.
    float ortho[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Vantor_RendererSet3DViewProjection(view_, ortho);
    Vantor_RendererBeginAnchor(good, 1.0f);
    Vantor_RendererBeginScreenAnchor(320, 224, 5.0f);
    EXPECT_FALSE(g_renderer.anchors.quad_anchor_armed);
}

TEST_F(AnchorsTest, AnchoredQuadsMoveWithTheirPointTimesTheGain) {
    // A point 10 units in front of the eye, slightly to the right.
    const float clip[4] = {1.5f * 1.0f, 0.0f, 0.5f, 10.0f};
    Vantor_RendererBeginAnchor(clip, 1.0f);
    Quad();
    Vantor_RendererBeginAnchor(clip, 2.0f);
    Quad();
    Vantor_RendererEndAnchor();
    ASSERT_EQ(g_draws.size(), 2u);
    EXPECT_EQ(g_draws[0].follow, kFollowQuadAnchor);
    float follow[16];
    EXPECT_FALSE(CommandFollowMatrix(g_draws[0], follow));  // the recorded camera: no motion

    float moved[16];
    MakeView(moved, 0.05f, 0.5f, 10.0f);
    PresentThrough(moved);
    float one[16], two[16];
    ASSERT_TRUE(CommandFollowMatrix(g_draws[0], one));
    ASSERT_TRUE(CommandFollowMatrix(g_draws[1], two));
    EXPECT_NE(one[12], 0.0f);
    EXPECT_NEAR(two[12], 2.0f * one[12], 1e-6);
    EXPECT_NEAR(two[13], 2.0f * one[13], 1e-6);
    EXPECT_EQ(one[0], 1.0f);
    EXPECT_EQ(one[15], 1.0f);
    // The step is the anchor's own screen motion.
    double dx = 0, dy = 0;
    ASSERT_TRUE(AnchorStep(g_draws[0].anchor, g_draws[0].frame_camera, &dx, &dy));
    EXPECT_FLOAT_EQ(one[12], static_cast<float>(dx));

    // A point that crosses behind the present camera does not move.
    const float near_eye[4] = {0.0f, 0.0f, 0.5f, 0.01f};
    float turned[16];
    MakeView(turned, 3.0f, 0.0f, 10.0f);
    Install3DCamera(turned, projection_);
    EXPECT_FALSE(AnchorStep(near_eye, g_draws[0].frame_camera, &dx, &dy));
}

TEST_F(AnchorsTest, TheSkyTurnsWithTheCameraButIgnoresItsPosition) {
    const float rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Screen x = 320 x + 1728 w style: direction to (x, y, w) with no
    // translation row.
    const float view_screen[16] = {300, 0, 0, 0, 0, -300, 0, 0, 2048, 2048, 0, 1, 0, 0, 5, 0};
    Vantor_RendererBeginSkyLayer();
    EXPECT_FALSE(g_renderer.anchors.sky_layer_armed);  // no sky camera yet
    const float bad_screen[16] = {300, 0, 0, 0, 0, -300, 0, 0, 2048, 2048, 0, 1, 1, 0, 5, 0};
    Vantor_RendererSetSkyCamera(rotation, bad_screen, 1728, 1824);
    EXPECT_FALSE(g_renderer.anchors.sky_follow.valid);
    Vantor_RendererSetSkyCamera(rotation, view_screen, 1728, 1824);
    ASSERT_TRUE(g_renderer.anchors.sky_follow.valid);
    Vantor_RendererBeginSkyLayer();
    Quad();
    Vantor_RendererEndSkyLayer();
    ASSERT_EQ(g_draws.size(), 1u);
    EXPECT_EQ(g_draws[0].follow, kFollowSky);

    float moved[16];
    MakeView(moved, 0.0f, 40.0f, -3.0f);  // only the position changes
    PresentThrough(moved);
    float follow[16];
    EXPECT_FALSE(CommandFollowMatrix(g_draws[0], follow));

    float turned[16];
    MakeView(turned, 0.1f, 40.0f, -3.0f);
    Install3DCamera(turned, projection_);
    ASSERT_TRUE(CommandFollowMatrix(g_draws[0], follow));
    // The depth column keeps the vertex's z / w.
    const float z0 = g_vertices[g_draws[0].first_vertex].z;
    EXPECT_FLOAT_EQ(follow[2], z0 * follow[3]);
    EXPECT_EQ(follow[8], 0.0f);
    EXPECT_EQ(follow[11], 0.0f);
    // A turn about y moves the sky sideways, not up.
    EXPECT_NE(follow[12], 0.0f);
    EXPECT_NEAR(follow[13], 0.0f, 1e-6);
}

}  // namespace
