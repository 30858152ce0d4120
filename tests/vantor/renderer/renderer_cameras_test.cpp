// Frame cameras and their matrix and quaternion routines, on a renderer
// without a device.
#include <cmath>
#include <cstring>

#include "renderer_draw_fixture.h"

namespace {

using namespace RendererDrawFixture;

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A view looking down -z from (0, 0, `back`), turned `yaw` radians about y.
void MakeView(float out[16], float yaw, float back) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    // Vectors are rows multiplied from the left, so the translation sits in the last row, elements
    // 12 to 14. Element 1 is a plain zero, which the bit comparison test relies on.
    const float view[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, -back, 1};
    std::memcpy(out, view, sizeof view);
}

void MakeProjection(float out[16], float scale) {
    // With row vectors, clip w is the view z and clip z is the constant 0.5, so depth after the
    // division is 0.5 / z: a point at z = 2 gets 0.25.
    const float projection[16] = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0};
    std::memcpy(out, projection, sizeof projection);
}

using CameraTest = RecordingTest;

TEST_F(CameraTest, FrameCameraRowsCompareBits) {
    float view[16], projection[16];
    MakeView(view, 0.3f, 5.0f);
    MakeProjection(projection, 1.5f);
    Vantor_RendererSet3DViewProjection(view, projection);
    EXPECT_EQ(g_renderer.cameras.frame_camera, 0);
    // The same bits again find row 0 instead of adding a second one.
    Vantor_RendererSet3DViewProjection(view, projection);
    EXPECT_EQ(g_renderer.cameras.frame_camera, 0);
    ASSERT_EQ(view[1], 0.0f);
    view[1] = -0.0f;  // equal as a number, another camera by its bits
    Vantor_RendererSet3DViewProjection(view, projection);
    EXPECT_EQ(g_renderer.cameras.frame_camera, 1);
    // Rows 0 and 1 are taken, so these fourteen fill the table's 16 rows. Changing one translation
    // element is enough to make a new camera.
    for (int i = 2; i < 16; ++i) {
        view[12] = static_cast<float>(i);
        EXPECT_EQ(FindOrAddFrameCamera(view, projection), i);
    }
    view[12] = 99.0f;
    Vantor_RendererSet3DViewProjection(view, projection);
    EXPECT_EQ(g_renderer.cameras.frame_camera, -1);  // the 17th
    // The lookup comes before the check for a free row, so a camera already in the full table is
    // still found.
    view[12] = 7.0f;
    EXPECT_EQ(FindOrAddFrameCamera(view, projection), 7);
    // A null view leaves the stored camera alone. The 99 left there also shows that the camera
    // which got no row still became the current one; the 7 went only through the row lookup.
    Vantor_RendererSet3DViewProjection(nullptr, projection);
    EXPECT_EQ(g_renderer.cameras.view[12], 99.0f);
}

TEST_F(CameraTest, FrameBeginEntersTheCarriedCameraAndKeepsThePrevious) {
    float view[16], projection[16];
    MakeView(view, 0.1f, 3.0f);
    MakeProjection(projection, 2.0f);
    // Cleared by hand so that the next check shows that setting a camera does not by itself create
    // a previous one.
    g_renderer.cameras.prev_valid = false;
    Vantor_RendererSet3DViewProjection(view, projection);
    EXPECT_EQ(Vantor_RendererHavePreviousCamera(), 0);
    MakeView(view, 0.2f, 3.0f);
    Vantor_RendererSet3DViewProjection(view, projection);
    Vantor_RendererEndFrame();
    EXPECT_EQ(g_renderer.cameras.frame_final_camera, 1);
    // Frame begin does two things with the camera the last frame ended on: it keeps a copy as the
    // previous camera, and it enters it as row 0 of a table cut back to one row. Draws made before
    // the game sets a camera thus have a row to refer to.
    Vantor_RendererBeginFrame();
    EXPECT_EQ(Vantor_RendererHavePreviousCamera(), 1);
    EXPECT_EQ(std::memcmp(g_renderer.cameras.prev_view, view, sizeof view), 0);
    EXPECT_EQ(g_renderer.cameras.frame_camera_count, 1);
    EXPECT_EQ(g_renderer.cameras.frame_camera, 0);
    EXPECT_EQ(std::memcmp(g_renderer.cameras.frame_cameras[0].view, view, sizeof view), 0);
}

TEST_F(CameraTest, PresentCameraMatrixRebuildsRowsAroundThePresentCamera) {
    float view0[16], view1[16], projection0[16], projection1[16];
    MakeView(view0, 0.2f, 4.0f);
    MakeView(view1, -0.4f, 6.0f);
    MakeProjection(projection0, 1.2f);
    MakeProjection(projection1, 1.7f);
    Vantor_RendererSet3DViewProjection(view0, projection0);
    Vantor_RendererSet3DViewProjection(view1, projection1);
    // Returning to the first camera reuses its row, so the frame ends on row 0 with two rows in
    // the table, and row 1 is a camera other than the final one.
    Vantor_RendererSet3DViewProjection(view0, projection0);
    EndFrameCameras();
    ASSERT_EQ(g_renderer.cameras.frame_final_camera, 0);
    ASSERT_EQ(g_renderer.cameras.frame_camera_count, 2);

    // Present with the recorded camera: every row as recorded.
    EXPECT_EQ(PresentCameraMatrix(1), g_renderer.cameras.frame_cameras[1].view_projection);
    // These compare addresses, not values. The final camera's row and the indexes outside the
    // table, -1 and 5, all give the current view projection itself.
    EXPECT_EQ(PresentCameraMatrix(0), g_renderer.cameras.view_projection);
    EXPECT_EQ(PresentCameraMatrix(-1), g_renderer.cameras.view_projection);
    EXPECT_EQ(PresentCameraMatrix(5), g_renderer.cameras.view_projection);
    double relative[16];
    // With no camera change there is nothing to carry over, which is reported as false rather than
    // as an identity matrix.
    EXPECT_FALSE(CameraRelative(1, relative));

    // Present with another camera: (view1 x inverse(view0) x view_p) x
    // (projection_p - projection0 + projection1).
    float view_p[16], projection_p[16];
    MakeView(view_p, 0.25f, 4.5f);
    MakeProjection(projection_p, 1.3f);
    Install3DCamera(view_p, projection_p);
    double v0[16], v1[16], vp[16], inverse0[16], t[16], p[16], expected[16];
    for (int i = 0; i < 16; ++i) v0[i] = view0[i], v1[i] = view1[i], vp[i] = view_p[i];
    ASSERT_TRUE(InvertMatrix4(v0, inverse0));
    MulMatrix4d(t, v1, inverse0);
    // The output is also an input here, so MulMatrix4d must not overwrite elements it still has to
    // read.
    MulMatrix4d(t, t, vp);
    // Only the change from the final projection is added to the row's own. For element 0 that is
    // 1.3 - 1.2 + 1.7 = 1.8.
    for (int i = 0; i < 16; ++i) p[i] = double{projection_p[i]} - projection0[i] + projection1[i];
    MulMatrix4d(expected, t, p);
    const float* result = PresentCameraMatrix(1);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(result[i], expected[i], 1e-5) << i;
    EXPECT_EQ(PresentCameraMatrix(1), result);  // cached

    // The relative matrix carries recorded clip positions to the present's.
    ASSERT_TRUE(CameraRelative(1, relative));
    const float world[4] = {0.3f, -0.2f, -1.0f, 1.0f};
    double recorded[4] = {0, 0, 0, 0}, carried[4] = {0, 0, 0, 0}, direct[4] = {0, 0, 0, 0};
    // Each clip component sums over the rows of the matrix. All four must be complete before the
    // next loop, because every carried component reads all of them.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            recorded[c] += world[r] * g_renderer.cameras.frame_cameras[1].view_projection[4 * r + c];
        }
    }
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            carried[c] += recorded[r] * relative[4 * r + c];
            direct[c] += world[r] * result[4 * r + c];
        }
    }
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(carried[c], direct[c], 1e-4) << c;
}

TEST(CameraMath, InvertMatrix4) {
    // The second column is all zeros, so the determinant is 0 and the inversion must report
    // failure.
    const double zero_column[16] = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 1};
    double out[16];
    EXPECT_FALSE(InvertMatrix4(zero_column, out));
    // A determinant of 1e-12 is small but not zero. Refusing it through a coarse threshold would
    // reject matrices that can be inverted.
    const double nearly[16] = {1, 0, 0, 0, 0, 1e-12, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_TRUE(InvertMatrix4(nearly, out));
    EXPECT_NEAR(out[5], 1e12, 1.0);
    // The zero in the first element makes an elimination that never swaps rows divide by zero. The
    // last row adds a translation.
    const double m[16] = {0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 4, 0, 3, 5, 7, 1};
    ASSERT_TRUE(InvertMatrix4(m, out));
    double product[16];
    MulMatrix4d(product, m, out);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], kIdentity[i], 1e-12) << i;
    // The second matrix swaps the last two columns, turning 1 2 3 into 1 3 2. With the operands
    // exchanged it would swap rows instead, so this pins the order.
    const double a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, b[9] = {1, 0, 0, 0, 0, 1, 0, 1, 0};
    double c[9];
    MulMatrix3(c, a, b);
    const double expected[9] = {1, 3, 2, 4, 6, 5, 7, 9, 8};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(c[i], expected[i]);
}

TEST(CameraMath, QuaternionsRoundTripAndSlerp) {
    const float half = std::sqrt(0.5f);
    // Components are x, y, z, w. The three half turns have w = 0, where a conversion that divides
    // by w fails, and each has a different largest component.
    const float quats[][4] = {{0, 0, 0, 1}, {half, 0, 0, half}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0},
                              {0.5f, 0.5f, 0.5f, 0.5f}};
    for (const auto& q : quats) {
        float rows[16] = {}, back[4];
        QuatToRotationRows(q, rows);
        RotationRowsToQuat(rows, back);
        // A quaternion and its negative describe the same rotation, so the conversion may return
        // either one; the absolute dot product accepts both.
        const float dot = q[0] * back[0] + q[1] * back[1] + q[2] * back[2] + q[3] * back[3];
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
    }
    float rows[16] = {};
    QuatToRotationRows(quats[1], rows);  // 90 degrees about x: y turns into z
    EXPECT_NEAR(rows[6], 1.0f, 1e-6f);

    float out[4];
    // Equal inputs have an angle of 0, where the usual weights would divide by sin 0.
    SlerpQuat(quats[1], quats[1], 0.3f, out);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], quats[1][i], 1e-6f);
    const float negated[4] = {0, 0, 0, -1};
    SlerpQuat(quats[0], negated, 0.5f, out);  // dot -1: blends toward (0, 0, 0, 1)
    EXPECT_NEAR(out[3], 1.0f, 1e-6f);
    SlerpQuat(quats[0], quats[1], 0.5f, out);
    // Halfway to a 90 degree turn is 45 degrees, and w is the cosine of half that angle: cos(pi /
    // 8), about 0.924.
    const float expected_angle = std::cos(3.14159265f / 8);
    EXPECT_NEAR(out[3], expected_angle, 1e-5f);
    // Zero quaternions have no direction to normalize; the result must be the identity, not NaN.
    const float zero[4] = {0, 0, 0, 0};
    SlerpQuat(zero, zero, 0.5f, out);
    EXPECT_EQ(out[3], 1.0f);
    EXPECT_EQ(out[0], 0.0f);
}

}  // namespace
