// Effect geometry: angles, projection, the hand-light cone, the point judge
// and the debug lines with the light-cone overlay on the device-less
// renderer.
#include "game/effect/effect_geom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/effect/effect_host.h"
#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/debug/vantor_debug.h"
#include "vantor/renderer/renderer_draw_fixture.h"

namespace effect_geom_testCases {

using namespace RendererDrawFixture;

// The camera with identity world-to-screen (GS x = 16 X, depth = 16 z) and
// a clip matrix that scales the world into the view.
class EffectGeom : public RecordingTest {
protected:
    // The cases run the geometry helpers against a camera whose matrices are simple enough to work
    // out the results by hand. Setup copies the global camera before changing it and lends the
    // fixture's own player to ingame_wrk, because the cone checks and the overlay read position
    // and facing from there. The host switches are cleared so that lines reach the recording
    // renderer, where each one counts as a draw. Teardown undoes the camera, the player pointer
    // and the light-cone option.
    void SetUp() override {
        RecordingTest::SetUp();
        cam = gra3dGetCamera();
        saved = *cam;
        sceVu0UnitMatrix(cam->worldScreen);
        sceVu0UnitMatrix(cam->worldClip);
        for (int i = 0; i < 3; ++i) cam->worldClip[i][i] = 1.0f / 8192.0f;
        // Part of z is mixed into x and y, so a line running along z does not shrink to a single
        // point.
        cam->worldClip[2][0] = cam->worldClip[2][1] = 0.5f / 8192.0f;  // seen at a slant
        saved_plyr = ingame_wrk.plyr;
        player = PLYR_WRK{};
        ingame_wrk.plyr = &player;
        eff_host_mute = eff_host_redirect = eff_host_work = 0;
    }
    void TearDown() override {
        *cam = saved;
        ingame_wrk.plyr = saved_plyr;
        Vantor_DebugSetLightCone(0);
        RecordingTest::TearDown();
    }
    GRA3DCAMERA* cam = nullptr;
    GRA3DCAMERA saved{};
    PLYR_WRK player{};
    PLYR_WRK* saved_plyr = nullptr;
};

TEST_F(EffectGeom, AnglesOfDirections) {
    // The outputs start at 9 so that a zero direction has to write zeros, not merely leave them
    // alone.
    float pitch = 9, yaw = 9;
    const float zero[3] = {0, 0, 0}, ahead[3] = {0, 0, 1}, side[3] = {1, 0, 0};
    Vector2Rot(zero, &pitch, &yaw);
    EXPECT_EQ(pitch, 0.0f);
    EXPECT_EQ(yaw, 0.0f);
    Vector2Rot(ahead, &pitch, &yaw);
    EXPECT_NEAR(yaw, 0.0f, 1e-6f);
    Vector2Rot(side, &pitch, &yaw);
    EXPECT_NEAR(yaw, 1.5707964f, 1e-6f);

    const float a[4] = {1, 2, 3, 1};
    float out[4] = {5, 6, 7, 8};
    // With equal points there is no direction: the two angles are set to 0 and the other elements
    // keep their values.
    GetTrgtRotType2(a, a, out, 3);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 7.0f) << "equal points leave the rest";
    EXPECT_EQ(out[3], 8.0f);
    out[2] = out[3] = 5;
    GetTrgtRotType2Neg(a, a, out, 0);
    EXPECT_EQ(out[2], 0.0f) << "always cleared";
    const float up[4] = {1, 1, 3, 1};
    // The second point has the smaller y, which is higher, and yields a positive quarter turn.
    GetTrgtRotType2Neg(a, up, out, 1);
    EXPECT_NEAR(out[0], 1.5707964f, 1e-6f) << "y grows downward";

    const float b[4] = {4, 6, 3, 1};
    // The points differ by 3 in x and 4 in y. The first length leaves the height out and gives 3;
    // the second includes it and gives 5.
    EXPECT_EQ(Get2PLength(a, b), 3.0f);
    EXPECT_EQ(Get2PDist3D(a, b), 5.0f);
}

TEST_F(EffectGeom, ScreenPositionAndPointJudge) {
    float x = 0, y = 0;
    // World 2048 is the middle of the GS coordinate range and maps to the middle of the 640 x 448
    // screen.
    const float centre[4] = {2048, 2048, 10, 1};
    WorldToScreenPos(centre, &x, &y);
    EXPECT_EQ(x, 320.0f);
    EXPECT_EQ(y, 224.0f);

    PP_JUDGE judge{};
    judge.len = 40;  // more than it holds: only 15 are judged
    // The points start on the top left corner, 2048 - 320 = 1728 and 2048 - 224 = 1824, which
    // still counts as on screen. Points 1 to 3 are then each spoiled in one coordinate.
    for (auto& p : judge.pos) p[0] = 1728, p[1] = 1824, p[2] = 100, p[3] = 1;
    judge.pos[1][0] = 1727.9f;  // left of the screen
    judge.pos[2][2] = 0;       // depth 0
    judge.pos[3][1] = 2384;    // y 0x9500, below the screen
    CheckPointDepth(&judge, 0);
    EXPECT_EQ(judge.visible[0], 1) << "x 0x6C00 is on screen; no probe answers";
    EXPECT_EQ(judge.visible[1], 0);
    EXPECT_EQ(judge.visible[2], 0);
    EXPECT_EQ(judge.visible[3], 0);
    // Index 14 is the last of the 15 points that are judged, so the oversized length must be cut
    // and not rejected.
    EXPECT_EQ(judge.visible[14], 1);
}

TEST_F(EffectGeom, OnePointIsSeenUnlessOffScreenOrKnownHidden) {
    const float centre[4] = {2048, 2048, 100, 1};
    const float left[4] = {1727.9f, 2048, 100, 1};
    // A null point counts as not visible.
    EXPECT_EQ(EffPointIsVisible(nullptr), 0);
    EXPECT_EQ(EffPointIsVisible(left), 0);
    EXPECT_EQ(EffPointIsVisible(centre), 1) << "cannot tell counts as seen";

    // The renderer's camera puts the point mid-screen at depth 0.5; a read-back
    // with nearer geometry there hides it.
    const bool saved_supported = g_renderer.visibility.supported;
    g_renderer.visibility.supported = true;
    g_renderer.cameras.valid = true;
    // With the rest of the matrix zero, each point lands at clip position (0, 0, 0.5, 1), so the
    // depth to compare is known to be 0.5.
    float* m = g_renderer.cameras.view_projection;
    std::fill(m, m + 16, 0.0f);
    m[14] = 0.5f;
    m[15] = 1.0f;
    // Probe 159 is the slot this call uses, as the requested flag below confirms. It is copied
    // first because the renderer is global.
    VisibilityProbe& probe = g_renderer.visibility.probes[159];
    const VisibilityProbe saved_probe = probe;
    // Stands in for a finished read-back: the result was taken for reference depth 0.5, the same
    // depth the point has now.
    probe.has_result = true;
    probe.result_reference = 0.5f;
    probe.depth = 0.2f;
    EXPECT_EQ(EffPointIsVisible(centre), 1) << "the geometry lies behind the point";
    EXPECT_TRUE(probe.requested);
    // Larger depth means nearer: 0.2 lies behind the point at 0.5, while 0.9 lies in front and
    // hides it.
    probe.depth = 0.9f;
    EXPECT_EQ(EffPointIsVisible(centre), 0);
    probe = saved_probe;
    g_renderer.visibility.supported = saved_supported;
}

// A point's angle off the light axis, its distance, the range passed to the check and whether it
// should be lit.
struct ConeCase {
    float degrees, distance, range;
    bool lit;
};

class LightCone : public EffectGeom, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(LightCone, PointsAlongTheLightAxis) {
    const ConeCase c = GetParam();
    player.pos[0] = 100, player.pos[1] = -50, player.pos[2] = 30, player.pos[3] = 1;
    player.rot[1] = 6.2831855f * 2;  // two whole turns: facing +z
    const float t = c.degrees * 3.14159265f / 180.0f;
    // Places the point in the player's horizontal plane, turned by t from +z. At 0 degrees and
    // distance 500 it is (100, -50, 530).
    const float p[4] = {100 + c.distance * std::sin(t), -50, 30 + c.distance * std::cos(t), 1};
    float spread = 0, depth = 0;
    EXPECT_EQ(EffPlyrLightConeCheck(c.range, p, &spread, &depth) != 0, c.lit);
    EXPECT_EQ(EffPlyrLightConeIn(c.range, p) != 0, c.lit);
    // The depth is the distance along the axis as a share of the range, and it is filled in for
    // unlit points too: 500 / 400 = 1.25 is past the range, and 180 degrees gives -100 / 600,
    // behind the player.
    EXPECT_NEAR(depth, c.distance * std::cos(t) / c.range, 1e-3f);
}

// The 39 and 41 degree cases use a huge range so that the angle alone decides; the cone's edge
// lies between them.
INSTANTIATE_TEST_SUITE_P(Cases, LightCone,
                         ::testing::Values(ConeCase{0, 500, 600, true}, ConeCase{0, 500, 400, false},
                                           ConeCase{41, 100, 100000, false}, ConeCase{39, 100, 100000, true},
                                           ConeCase{180, 100, 600, false}));

TEST_F(EffectGeom, DebugLinesNeedBothEndsInsideAndDrawingOn) {
    const float a[4] = {100, 100, 100, 1}, b[4] = {400, 300, 200, 1}, off[4] = {5000, 100, 100, 1};
    const size_t before = g_renderer.frame.draws.size();
    EffDrawLine3D(a, 255, 0, 0, 128, b, 0, 255, 0, 128);
    // One line is one draw, which the overlay's count below relies on.
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 1);
    EXPECT_EQ(*GetGsRegCached(GS_REG_TEST_1), 0x30003u);
    EffDrawLine3D(a, 255, 0, 0, 128, off, 0, 255, 0, 128);
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 1) << "one end off the guard range";
    // Begin and end must be paired, or later lines in the process would be swallowed as well.
    Vantor_EffHostMuteBegin();
    EffDrawLine3D(a, 255, 0, 0, 128, b, 0, 255, 0, 128);
    Vantor_EffHostMuteEnd();
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 1) << "swallowed";
    EffDrawCircleXZ(10, a, 1, 1, 1, 1, 0, 0);
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 1) << "no segments";
    EffDrawBox3D(a, b, 1, 2, 3, 4);
    // The box leaves a different depth and alpha test setting behind than the single line above.
    EXPECT_EQ(*GetGsRegCached(GS_REG_TEST_1), 0x5000Du);
}

TEST_F(EffectGeom, TheOverlayDrawsTheLightConeWhenAsked) {
    // Keeps the cone, circle, box and arrow inside the guard range; a line with one end outside
    // would be dropped and the total would fall short.
    player.pos[0] = 2000, player.pos[1] = 2000, player.pos[2] = 2000, player.pos[3] = 1;
    const size_t before = g_renderer.frame.draws.size();
    Vantor_EffDebugOverlay();
    EXPECT_EQ(g_renderer.frame.draws.size(), before) << "the option is off";
    Vantor_DebugSetLightCone(1);
    // The option alone is not enough: without a player there is no position or facing to draw
    // from, and the overlay must return quietly.
    ingame_wrk.plyr = nullptr;
    Vantor_EffDebugOverlay();
    EXPECT_EQ(g_renderer.frame.draws.size(), before) << "no character";
    ingame_wrk.plyr = &player;
    // The parts add up to 30 + 32 + 12 + 3 = 77 lines at one draw each.
    Vantor_EffDebugOverlay();
    // Cone 1 + 24 + 5 lines, circle 32, box 12, arrow 3.
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 77);
}

}  // namespace effect_geom_testCases
