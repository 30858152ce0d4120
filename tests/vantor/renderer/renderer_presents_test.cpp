// Extra presents, camera interpolation and motion interpolation, on a
// renderer without a device: presents are recorded by a hook, and the field
// clock is never signalled, so field waits return at once.
#include <cmath>
#include <cstring>
#include <vector>

#include "renderer_draw_fixture.h"
#include "support/child.h"
#include "vantor/vantor_pacing.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace RendererPresentsCases {

namespace {

using namespace RendererDrawFixture;

constexpr float kPi = 3.14159265358979f;

// A view at eye (ex, 0, ez) turned `yaw` radians about y.
void MakeView(float out[16], float yaw, float ex, float ez) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    // The matrices act on row vectors, so these are the rotation rows and the translation goes
    // into elements 12 to 14.
    const float r[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
    float v[16] = {r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, 0, 0, 0, 1};
    // The translation is the negated eye carried through the rotation, which puts the eye at the
    // view origin. With yaw 0 and the eye at (4, 0, 10) it is (-4, 0, -10).
    for (int j = 0; j < 3; ++j) v[12 + j] = -(ex * r[j] + 0.0f * r[3 + j] + ez * r[6 + j]);
    std::memcpy(out, v, sizeof v);
}

// w takes the view z and clip z is a constant 0.5, so depth is 0.5 / z: 1 at z = 0.5 and falling
// with distance. The scale sets the field of view, the one thing the tests vary.
void MakeProjection(float out[16], float scale) {
    const float p[16] = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0};
    std::memcpy(out, p, sizeof p);
}

// A snapshot of what one present would show. The draws and vertices are full copies, because the
// presents of a game frame differ by what the renderer writes into its own camera, clip matrices
// and vertices in between; pointers would all end up showing the last present.
struct Present {
    bool repeat;
    float blend;
    bool last;
    float view[16];
    std::vector<DrawCommand> draws;
    std::vector<SpriteVertex> vertices;
};
std::vector<Present> g_presents;

bool RecordPresent(bool repeat, float blend, bool last) {
    // An array member cannot be initialised from another array, so the view starts as zeros and is
    // copied in afterwards.
    Present p{repeat, blend, last, {}, g_renderer.frame.draws, g_renderer.frame.vertices};
    std::memcpy(p.view, g_renderer.cameras.view, sizeof p.view);
    g_presents.push_back(std::move(p));
    return true;
}

class PresentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (TestChild::RunsApart()) return;  // the case runs in a copy
        VantorRendererTest::StartWithoutDevice();
        VantorRendererTest::SetPresentHook(RecordPresent);
        ResetGsState();
        // Renderer state is global. Without this, the first frame of a case could blend from a
        // camera that an earlier case left behind.
        g_renderer.cameras.prev_valid = false;
        // Three is an upper limit; the fields of a game frame decide how many extra presents
        // really happen.
        Vantor_RendererSetExtraPresents(3);
        Vantor_RendererSetPresentInterpolation(1);
        // Off and then on again drops the draws kept for pairing, so a case starts with no
        // previous frame. Setting it to 1 alone would not promise that.
        Vantor_RendererSetGeometryInterpolation(0);
        Vantor_RendererSetGeometryInterpolation(1);
        // Two fields a frame is the starting point for all cases, giving one extra present
        // halfway; cases that need another count call this again.
        Vantor_ResolveVBlankWait(2);
        g_presents.clear();
    }
    void TearDown() override {
        if (TestChild::RunsApart()) return;
        // The hook is global too and has to be taken out before other tests present.
        VantorRendererTest::SetPresentHook(nullptr);
        Vantor_RendererSetExtraPresents(0);
    }

    // One game frame under a camera; `draw` records its draws.
    template <typename Draw>
    void Frame(const float* view, const float* projection, Draw draw) {
        // The list holds the presents of the latest Frame call alone, so a test checks them before
        // it runs the next frame.
        g_presents.clear();
        Vantor_RendererBeginFrame();
        // The camera comes before the draws, because a draw gets its clip matrix from the current
        // camera as it is recorded.
        Vantor_RendererSet3DViewProjection(view, projection);
        draw();
        Vantor_RendererEndFrame();
    }
    void Frame(const float* view, const float* projection) {
        Frame(view, projection, [] {});
    }
};

// A triangle of the given corners (9 floats) under a local-to-world matrix.
void DrawTriangles(const float* positions, int count, const float* world, const void* source = nullptr) {
    // The source serves as an identity for pairing draws across frames; the tests pass the address
    // of an int that holds no mesh data. It applies to the next draw, so it is set again before
    // each one.
    if (source) Vantor_RendererSetNextMeshStreamSource(source);
    Vantor_RendererDrawMeshTriangles(nullptr, positions, nullptr, nullptr, count, world);
}

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(PresentsTest, ExtraPresentsFitTheFieldsOfAGameFrame) {
    TEST_CASE_APART();
    float view0[16], view1[16], projection[16];
    MakeView(view0, 0.0f, 0.0f, 10.0f);
    MakeView(view1, 0.0f, 4.0f, 10.0f);
    MakeProjection(projection, 1.5f);
    // The first frame just supplies the previous camera. What is measured is the second, where the
    // eye moves from x = 0 to x = 4.
    Frame(view0, projection);
    Frame(view1, projection);
    // Two fields a frame: one extra present, at t = 1/2, then t = 1.
    ASSERT_EQ(g_presents.size(), 2u);
    // The limit follows the fields, not the three presents asked for in SetUp: 2 - 1 = 1.
    EXPECT_EQ(Vantor_RendererGetMaxExtraPresents(), 1);
    EXPECT_FALSE(g_presents[0].repeat);
    EXPECT_FALSE(g_presents[0].last);
    EXPECT_TRUE(g_presents[1].repeat);
    EXPECT_TRUE(g_presents[1].last);
    double eye[3];
    ViewEyePosition(g_presents[0].view, eye);
    EXPECT_NEAR(eye[0], 2.0, 1e-5);
    EXPECT_NEAR(eye[2], 10.0, 1e-5);
    // Compared byte for byte: the final present has to use the game's own matrix, not a blend
    // evaluated at t = 1.
    EXPECT_EQ(std::memcmp(g_presents[1].view, view1, sizeof view1), 0);
    EXPECT_FLOAT_EQ(Vantor_RendererGetCameraMotion(), 4.0f);

    // Four fields: three extra presents at 1/4, 1/2, 3/4, 1.
    Vantor_ResolveVBlankWait(4);
    Frame(view0, projection);
    ASSERT_EQ(g_presents.size(), 4u);
    // The eye now travels back from 4 to 0, so the four presents see it at 3, 2, 1 and 0.
    for (int k = 0; k < 4; ++k) {
        ViewEyePosition(g_presents[k].view, eye);
        EXPECT_NEAR(eye[0], 4.0 - (k + 1), 1e-5) << k;
        EXPECT_EQ(g_presents[k].last, k == 3);
    }

    // One field: a single present, blend -1, last; the coverage reads -1 and
    // the camera motion keeps its last value.
    Vantor_ResolveVBlankWait(1);
    Frame(view1, projection);
    ASSERT_EQ(g_presents.size(), 1u);
    EXPECT_EQ(g_presents[0].blend, -1.0f);
    EXPECT_TRUE(g_presents[0].last);
    EXPECT_EQ(Vantor_RendererGetMaxExtraPresents(), 0);
    EXPECT_EQ(Vantor_RendererGetGeometryCoverage(), -1.0f);
    EXPECT_FLOAT_EQ(Vantor_RendererGetCameraMotion(), 4.0f);
}

TEST_F(PresentsTest, TheLastPresentRestoresTheRecordedClipMatricesExactly) {
    TEST_CASE_APART();
    float view0[16], view1[16], projection[16];
    MakeView(view0, 0.1f, 0.0f, 10.0f);
    MakeView(view1, 0.3f, 2.0f, 12.0f);
    MakeProjection(projection, 1.5f);
    const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, -3, 1};
    Frame(view0, projection, [&] { DrawTriangles(triangle, 3, world); });
    Vantor_ResolveVBlankWait(4);
    float recorded[16];
    // The matrix is copied inside the callback, straight after the draw is recorded. By the time
    // Frame returns, the extra presents have already rewritten the clip matrices.
    Frame(view1, projection, [&] {
        DrawTriangles(triangle, 3, world);
        std::memcpy(recorded, g_renderer.frame.draws[0].clip_matrix, sizeof recorded);
    });
    ASSERT_EQ(g_presents.size(), 4u);
    // Object and vertices are the same in both frames, so a difference here comes from the blended
    // camera.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NE(std::memcmp(g_presents[k].draws[0].clip_matrix, recorded, sizeof recorded), 0) << k;
    }
    // An exact match needs the recorded matrices to be put back. Undoing the blend by calculation
    // would leave rounding errors.
    EXPECT_EQ(std::memcmp(g_presents[3].draws[0].clip_matrix, recorded, sizeof recorded), 0);
    EXPECT_EQ(std::memcmp(g_presents[3].view, view1, sizeof view1), 0);
    // The renderer's own state must be back at the game's camera too, or the blend would leak into
    // whatever reads the cameras after the frame.
    EXPECT_EQ(std::memcmp(g_renderer.cameras.view, view1, sizeof view1), 0);
    EXPECT_EQ(std::memcmp(g_renderer.cameras.projection, projection, sizeof projection), 0);
}

TEST_F(PresentsTest, ACameraCutPresentsPlain) {
    TEST_CASE_APART();
    struct Case {
        const char* name;
        float yaw, ex, ez, scale;
        bool interpolates;
    };
    // The rows come in pairs just inside and just outside a limit: 300 units of eye movement, 30
    // degrees of turn, and 15 % change in projection scale. Passing any one of the limits makes
    // the change a cut.
    const Case cases[] = {
        {"299 units", 0.0f, 299.0f, 10.0f, 1.5f, true},
        {"301 units", 0.0f, 301.0f, 10.0f, 1.5f, false},
        {"29 degrees", 29.0f * kPi / 180.0f, 0.0f, 10.0f, 1.5f, true},
        {"31 degrees", 31.0f * kPi / 180.0f, 0.0f, 10.0f, 1.5f, false},
        {"14 % field of view", 0.0f, 0.0f, 10.0f, 1.5f * 0.86f, true},
        {"16 % field of view", 0.0f, 0.0f, 10.0f, 1.5f * 0.84f, false},
    };
    float view0[16], projection0[16];
    MakeView(view0, 0.0f, 0.0f, 10.0f);
    MakeProjection(projection0, 1.5f);
    for (const Case& c : cases) {
        float view[16], projection[16];
        MakeView(view, c.yaw, c.ex, c.ez);
        MakeProjection(projection, c.scale);
        // Going back to the start camera may itself be a cut, depending on the row before; it is
        // the frame after it that gets checked.
        Frame(view0, projection0);
        Frame(view, projection);
        ASSERT_EQ(g_presents.size(), 2u) << c.name;
        // After a cut even the first present shows the new view, while an interpolated one still
        // differs from it.
        EXPECT_EQ(std::memcmp(g_presents[0].view, view, sizeof view) != 0, c.interpolates) << c.name;
        // Camera motion is the distance the eye moved, or -1 when nothing was interpolated. A pure
        // turn or zoom moves the eye by 0, hence the test for zero or more.
        EXPECT_EQ(Vantor_RendererGetCameraMotion() >= 0.0f, c.interpolates) << c.name;
        // The frame after interpolates again.
        Frame(view, projection);
        EXPECT_GE(Vantor_RendererGetCameraMotion(), 0.0f) << c.name;
    }

    // A view whose rotation is scaled or mirrored is no camera to blend.
    float view[16], scaled[16], projection[16];
    MakeView(view, 0.0f, 1.0f, 10.0f);
    MakeProjection(projection, 1.5f);
    std::memcpy(scaled, view, sizeof view);
    // This stretches the first rotation row to a squared length of 1.0201.
    for (int i = 0; i < 3; ++i) scaled[i] *= 1.01f;  // |length^2 - 1| > 0.01
    Frame(view0, projection0);
    Frame(scaled, projection);
    EXPECT_EQ(Vantor_RendererGetCameraMotion(), -1.0f);
    std::memcpy(scaled, view, sizeof view);
    // With yaw 0 this row is (1, 0, 0), so negating it keeps its length at 1 and the row-length
    // check passes; the determinant has to catch the mirror.
    scaled[0] = -scaled[0];  // determinant -1
    Frame(view0, projection0);
    Frame(scaled, projection);
    EXPECT_EQ(Vantor_RendererGetCameraMotion(), -1.0f);

    // Interpolation off: the same picture every present.
    Vantor_RendererSetPresentInterpolation(0);
    Frame(view0, projection0);
    Frame(view, projection);
    EXPECT_EQ(Vantor_RendererGetCameraMotion(), -1.0f);
    EXPECT_EQ(std::memcmp(g_presents[0].view, view, sizeof view), 0);
}

TEST_F(PresentsTest, BlendCameraBetweenEnds) {
    TEST_CASE_APART();
    float view0[16], view1[16], projection0[16], projection1[16], out_view[16], out_projection[16];
    MakeView(view0, 0.0f, 0.0f, 10.0f);
    MakeView(view1, 0.4f, 6.0f, 10.0f);
    MakeProjection(projection0, 1.0f);
    MakeProjection(projection1, 1.1f);
    // The starting end of the blend is read from the renderer's previous camera and not passed in,
    // so the test writes it there directly instead of running a frame.
    std::memcpy(g_renderer.cameras.prev_view, view0, sizeof view0);
    std::memcpy(g_renderer.cameras.prev_projection, projection0, sizeof projection0);
    // Blend values outside 0 to 1 are clamped, and both ends return their matrix bit for bit: -1
    // gives the previous view, 2 the current one.
    ASSERT_TRUE(BlendCameraBetween(view1, projection1, out_view, out_projection, -1.0f));
    EXPECT_EQ(std::memcmp(out_view, view0, sizeof view0), 0);
    ASSERT_TRUE(BlendCameraBetween(view1, projection1, out_view, out_projection, 2.0f));
    EXPECT_EQ(std::memcmp(out_view, view1, sizeof view1), 0);
    ASSERT_TRUE(BlendCameraBetween(view1, projection1, out_view, out_projection, 0.5f));
    float expected[16];
    // Half of yaw 0.4 and half of eye x 6. Averaging the matrices element by element would fail
    // here: the rotation rows would shrink to cos 0.2, about 0.98, and the view would no longer be
    // rigid.
    MakeView(expected, 0.2f, 3.0f, 10.0f);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(out_view[i], expected[i], 1e-5) << i;
    EXPECT_FLOAT_EQ(out_projection[0], 1.05f);
    // A view containing NaN must be refused, with 0 returned, rather than spread into the clip
    // matrices.
    const float bad[16] = {NAN};
    EXPECT_EQ(Vantor_RendererReprojectDraws(bad, projection1), 0);
}

// Motion interpolation.

TEST_F(PresentsTest, DrawsPairByMeshSourceOccurrence) {
    TEST_CASE_APART();
    float view[16], projection[16];
    MakeView(view, 0.0f, 0.0f, 10.0f);
    MakeProjection(projection, 1.5f);
    static const int source = 0;
    const float a[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float b[9] = {5, 0, 0, 6, 0, 0, 5, 1, 0};
    // Triangle a starts at x = 0 and b at x = 5. Both use one source, so the order of drawing is
    // all that tells them apart.
    Frame(view, projection, [&] {
        DrawTriangles(a, 3, kIdentity, &source);
        DrawTriangles(b, 3, kIdentity, &source);
    });
    EXPECT_EQ(Vantor_RendererGetGeometryCoverage(), 0.0f);  // nothing to pair with yet
    // The same source twice, in the other order: the first occurrence pairs
    // with the previous first, the second with the second, whatever lies
    // nearer.
    Frame(view, projection, [&] {
        DrawTriangles(b, 3, kIdentity, &source);
        DrawTriangles(a, 3, kIdentity, &source);
        EXPECT_EQ(g_renderer.frame.draws[0].mesh_source, &source);
    });
    EXPECT_EQ(Vantor_RendererGetGeometryCoverage(), 1.0f);
    ASSERT_EQ(g_renderer.interp.pairs.size(), 2u);
    // An entry gives the previous frame's draw index for the current draw at that position.
    EXPECT_EQ(g_renderer.interp.pairs[0], 0);
    EXPECT_EQ(g_renderer.interp.pairs[1], 1);
    ASSERT_EQ(g_presents.size(), 2u);
    // The first present shows each draw halfway along; the last as recorded.
    EXPECT_FLOAT_EQ(g_presents[0].vertices[g_presents[0].draws[0].first_vertex].x, 2.5f);
    // The first draw goes from a's place to b's, (0 + 5) / 2, and the second from b's to a's, (5 +
    // 0) / 2. Pairing by nearness would have left them at 5 and 0.
    EXPECT_FLOAT_EQ(g_presents[0].vertices[g_presents[0].draws[1].first_vertex].x, 2.5f);
    EXPECT_FLOAT_EQ(g_presents[1].vertices[g_presents[1].draws[0].first_vertex].x, 5.0f);
    EXPECT_FLOAT_EQ(g_presents[1].vertices[g_presents[1].draws[1].first_vertex].x, 0.0f);
}

TEST_F(PresentsTest, AChangedVertexCountBorrowsTheMotionAroundIt) {
    TEST_CASE_APART();
    float view[16], projection[16];
    MakeView(view, 0.0f, 0.0f, 10.0f);
    MakeProjection(projection, 1.5f);
    // The mover shifts by 1 along x. The rebuilt mesh lies 0.5 from it in z and grows from 3 to 6
    // vertices, so its old and new corners cannot be matched one to one. The far mesh grows in the
    // same way but sits about 90 units away.
    const float mover0[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float mover1[9] = {1, 0, 0, 2, 0, 0, 1, 1, 0};
    const float rebuilt0[9] = {0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f};
    const float rebuilt1[18] = {1, 0, 0.5f, 2, 0, 0.5f, 1, 1, 0.5f, 1, 0, 0.5f, 2, 1, 0.5f, 1, 1, 0.5f};
    const float far1[18] = {90, 0, 0, 91, 0, 0, 90, 1, 0, 90, 0, 0, 91, 1, 0, 90, 1, 0};
    const float far0[9] = {90, 0, 0, 91, 0, 0, 90, 1, 0};
    Frame(view, projection, [&] {
        DrawTriangles(mover0, 3, kIdentity);
        DrawTriangles(rebuilt0, 3, kIdentity);
        DrawTriangles(far0, 3, kIdentity);
    });
    Frame(view, projection, [&] {
        DrawTriangles(mover1, 3, kIdentity);
        DrawTriangles(rebuilt1, 6, kIdentity);
        DrawTriangles(far1, 6, kIdentity);
    });
    ASSERT_EQ(g_presents.size(), 2u);
    const Present& half = g_presents[0];
    // Coverage counts paired draws: the mover alone out of three. Borrowed motion does not raise
    // it.
    EXPECT_NEAR(Vantor_RendererGetGeometryCoverage(), 1.0f / 3.0f, 1e-6);
    // The rebuilt draw moves back by half the mover's motion.
    for (uint32_t v = 0; v < 6; ++v) {
        EXPECT_FLOAT_EQ(half.vertices[half.draws[1].first_vertex + v].x, rebuilt1[3 * v] - 0.5f) << v;
    }
    // Far from any mover it stays where it is.
    for (uint32_t v = 0; v < 6; ++v) {
        EXPECT_FLOAT_EQ(half.vertices[half.draws[2].first_vertex + v].x, far1[3 * v]) << v;
    }
    const Present& last = g_presents[1];
    // The borrowed offset has to be gone by the final present, or the mesh would stay half a unit
    // behind.
    EXPECT_FLOAT_EQ(last.vertices[last.draws[1].first_vertex].x, 1.0f);
}

TEST_F(PresentsTest, ObjectsFarApartOrTurnedTooFarKeepTheirCurrentMatrix) {
    TEST_CASE_APART();
    // 90 degrees and mirrors.
    const float a[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float b[16], out[16];
    // The two angles stand on either side of the 90-degree limit for blending a turn; beyond it
    // the function returns false and the caller keeps the current matrix.
    for (float degrees : {89.0f, 91.0f}) {
        const float c = std::cos(degrees * kPi / 180.0f), s = std::sin(degrees * kPi / 180.0f);
        const float turned[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
        EXPECT_EQ(BlendObjectMatrix(a, turned, 0.5f, out), degrees < 90.0f) << degrees;
    }
    std::memcpy(b, a, sizeof a);
    b[0] = -1.0f;
    EXPECT_FALSE(BlendObjectMatrix(a, b, 0.5f, out));
    // Scale and translation are blended separately: (1 + 2) / 2 = 1.5 and (0 + 4) / 2 = 2.
    b[0] = 2.0f, b[12] = 4.0f;  // scaled 2 along x, moved 4
    ASSERT_TRUE(BlendObjectMatrix(a, b, 0.5f, out));
    EXPECT_FLOAT_EQ(out[0], 1.5f);
    EXPECT_FLOAT_EQ(out[12], 2.0f);

    // Translation beyond 200 units: the current matrix in every present.
    float view[16], projection[16];
    MakeView(view, 0.0f, 0.0f, 10.0f);
    MakeProjection(projection, 1.5f);
    static const int source = 0;
    const float big[9] = {0, 0, 0, 400, 0, 0, 0, 400, 0};
    for (float distance : {199.0f, 201.0f}) {
        float world0[16], world1[16];
        std::memcpy(world0, kIdentity, sizeof world0);
        std::memcpy(world1, kIdentity, sizeof world1);
        world1[12] = distance;
        Frame(view, projection, [&] { DrawTriangles(big, 3, world0, &source); });
        Frame(view, projection, [&] { DrawTriangles(big, 3, world1, &source); });
        ASSERT_EQ(g_presents.size(), 2u);
        // Both distances still count as paired. The 200-unit limit stops the matrix blend, not the
        // pairing, so coverage cannot show the difference and the clip matrix has to.
        EXPECT_EQ(Vantor_RendererGetGeometryCoverage(), 1.0f) << distance;
        float current[16];
        // Rebuilds the unblended clip matrix as world times view-projection. The camera is the
        // same in both frames, so a first present that differs from it can only have a blended
        // object matrix.
        MulMatrix4(current, world1, g_renderer.cameras.frame_cameras[0].view_projection);
        const bool unchanged =
            std::memcmp(g_presents[0].draws[0].clip_matrix, current, sizeof current) == 0;
        EXPECT_EQ(unchanged, distance > 200.0f) << distance;
    }
}

TEST_F(PresentsTest, TurningMotionInterpolationOffForgetsThePreviousFrame) {
    TEST_CASE_APART();
    float view[16], projection[16];
    MakeView(view, 0.0f, 0.0f, 10.0f);
    MakeProjection(projection, 1.5f);
    const float a[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Two frames are needed before there is anything to forget: the first stores the draws, the
    // second pairs with them.
    Frame(view, projection, [&] { DrawTriangles(a, 3, kIdentity); });
    Frame(view, projection, [&] { DrawTriangles(a, 3, kIdentity); });
    EXPECT_EQ(Vantor_RendererGetGeometryCoverage(), 1.0f);
    Vantor_RendererSetGeometryInterpolation(0);
    // -1 means that no coverage was measured, unlike 0, which means that draws were there but none
    // found a partner.
    EXPECT_EQ(Vantor_RendererGetGeometryCoverage(), -1.0f);
    Vantor_RendererSetGeometryInterpolation(1);
    Frame(view, projection, [&] { DrawTriangles(a, 3, kIdentity); });
    // The same triangle was paired before the switch. Coverage 0 shows that its old draw was
    // dropped, so motion cannot be blended across the time interpolation was off.
    EXPECT_EQ(Vantor_RendererGetGeometryCoverage(), 0.0f);
}

}  // namespace

}  // namespace RendererPresentsCases
