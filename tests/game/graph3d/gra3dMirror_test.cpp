// Mirrors: the scissor of the mirrored pass and mirrors seen from behind, and
// what the pass hands the renderer: the reflected camera with the mirror's
// nearest depth as its near plane, the mirrored winding while the scene is
// drawn, and the depth reset inside the mirror's scissor afterwards.
#include "game/graph3d/gra3dMirror.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gs_reg.h"
#include "port/port_graph3d.h"
#include "support/graph3d_layer.h"
#include "support/sgd_writer.h"
#include "vantor/renderer/renderer_internal.h"

namespace {

using TestData::SgdWriter;

int g_draws = 0;
uint64_t g_scissor = 0;

void DrawScene() {
    ++g_draws;
    g_scissor = *GetGsRegCached(GS_REG_SCISSOR_1);
}

void SeeTheRenderer();

class Mirror : public testing::Test {
protected:
    void SetUp() override {
        TestData::StartGraph3d(0.0f, 0.0f, -100.0f);
        g_draws = 0;
        VantorGraph3dTest::Calls().clear();
    }

    // A room whose unit 1 is a square mirror of half size s at z = 0 of its
    // coordinate (placed by `placement`), its strip wound one way or the other.
    static SGDFILEHEADER* Room(float s, bool flipped, const float (*placement)[4] = nullptr) {
        SgdWriter w(true, 3);
        w.Coordinates({-1, 0});
        w.Materials(1);
        const float x = flipped ? -s : s;
        float lo[3] = {-s, -s, -1}, hi[3] = {s, s, 1};
        w.Unit(0, {SgdWriter::Mirror(1)});
        w.Unit(1, {SgdWriter::Coordinate(0),
                   SgdWriter::StaticHeader({{-x, -s, 0}, {0, 0, -1}, {-x, s, 0}, {0, 0, -1}, {x, -s, 0}, {0, 0, -1},
                                            {x, s, 0}, {0, 0, -1}}),
                   SgdWriter::BoundingBox(0, lo, hi), SgdWriter::StaticMesh(0x10, {4})});
        SGDFILEHEADER* h = w.Place(0x1000000);
        EXPECT_EQ(sgdRemap(h, static_cast<uint32_t>(w.bytes().size())), 1);
        const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        sgdCalcCoordinate(h, placement ? placement : identity);
        return h;
    }
};

TEST_F(Mirror, OnlyAFacingMirrorDrawsAndItsScissorIsClampedAndRestored) {
    const uint64_t before = *GetGsRegCached(GS_REG_SCISSOR_1);
    int drawn = 0;
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        g_draws = 0;
        VantorGraph3dTest::Calls().clear();
        GRA3DCAMERA camera = *gra3dGetCamera();
        gra3dDrawModelCb(&camera, Room(1000, flipped), nullptr, DrawScene);
        if (g_draws == 0) {
            // Seen from behind: no call at all, the scissor untouched.
            EXPECT_TRUE(VantorGraph3dTest::Calls().empty() ||
                        VantorGraph3dTest::Calls().back().name == "InvalidateSkinCache");
            EXPECT_EQ(*GetGsRegCached(GS_REG_SCISSOR_1), before);
            continue;
        }
        ++drawn;
        // Past every screen edge: the whole screen, 0..639 x 0..447.
        EXPECT_EQ(g_scissor, 0ull | 639ull << 16 | 0ull << 32 | 447ull << 48);
        EXPECT_EQ(*GetGsRegCached(GS_REG_SCISSOR_1), 0x01BF0000027F0000ull & 0x7FF07FF07FF07FFull);
    }
    EXPECT_EQ(drawn, 1);
}

TEST_F(Mirror, ScreenRectangleIsWidenedByOnePixel) {
    for (bool flipped : {false, true}) {
        GRA3DCAMERA camera = *gra3dGetCamera();
        g_draws = 0;
        gra3dDrawModelCb(&camera, Room(10, flipped), nullptr, DrawScene);
        if (!g_draws) continue;
        const int x0 = static_cast<int>(g_scissor & 0x7FF), x1 = static_cast<int>((g_scissor >> 16) & 0x7FF);
        EXPECT_GT(x0, 0);
        EXPECT_LT(x1, 639);
        EXPECT_LE(std::abs(x0 + x1 - 639), 2);  // centred, one pixel wider on each side
        const int y0 = static_cast<int>((g_scissor >> 32) & 0x7FF), y1 = static_cast<int>((g_scissor >> 48) & 0x7FF);
        EXPECT_GT(y0, 0);
        EXPECT_LE(std::abs(y0 + y1 - 447), 2);
    }
}

// What the renderer holds while the mirrored scene is drawn.
struct Seen {
    int draws = 0;
    bool winding = false;
    bool anchored = false;
    float view[16] = {};
    float projection[16] = {};
} g_seen;

void SeeTheRenderer() {
    using VantorRenderer::g_renderer;
    ++g_seen.draws;
    g_seen.winding = g_renderer.gs.mirror_winding;
    g_seen.anchored = g_renderer.anchors.scissor_anchor_armed;
    std::memcpy(g_seen.view, g_renderer.cameras.view, sizeof g_seen.view);
    std::memcpy(g_seen.projection, g_renderer.cameras.projection, sizeof g_seen.projection);
}

// Row vector (x, y, z, 1) through a 4x4 matrix stored row by row.
std::array<double, 3> Through(const float* m, const std::array<double, 3>& p) {
    std::array<double, 3> out{};
    for (int k = 0; k < 3; ++k) out[size_t(k)] = p[0] * m[k] + p[1] * m[4 + k] + p[2] * m[8 + k] + m[12 + k];
    return out;
}

// A mirror turned about y and moved to (3, 1, 20): the renderer
// gets the camera reflected across the mirror's plane, nearest visible
// mirror depth as its near plane, and draws the scene with the winding
// mirrored and the scissor anchored at the mirror; afterwards the depth
// inside the mirror is reset, and camera, winding and anchor are as before.
TEST_F(Mirror, TheReflectedCameraAndWindingReachTheRendererAndDepthIsReset) {
    using VantorRenderer::g_renderer;
    VantorRendererTest::StartWithoutDevice();
    // Turned less than 45 degrees, more, and the other way.
    for (const float tilt : {0.5235988f, 1.0471976f, -0.35f}) {
        SCOPED_TRACE(tilt);
        const float c = std::cos(tilt), s = std::sin(tilt);
        const float placement[4][4] = {{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {3, 1, 20, 1}};
        const std::array<double, 3> W = {3, 1, 20};
        const std::array<double, 3> N = {s, 0, c};  // the plane's normal: local z
        const auto reflect = [&](const std::array<double, 3>& p) {
            const double d = (p[0] - W[0]) * N[0] + (p[1] - W[1]) * N[1] + (p[2] - W[2]) * N[2];
            return std::array<double, 3>{p[0] - 2 * d * N[0], p[1] - 2 * d * N[1], p[2] - 2 * d * N[2]};
        };
        int drawn = 0;
        for (bool flipped : {false, true}) {
            SCOPED_TRACE(flipped);
            Vantor_RendererBeginFrame();
            GRA3DCAMERA camera = *gra3dGetCamera();
            float view[16], projection[16];
            std::memcpy(view, g_renderer.cameras.view, sizeof view);
            std::memcpy(projection, g_renderer.cameras.projection, sizeof projection);
            const size_t draws_before = g_renderer.frame.draws.size();
            g_seen = Seen{};
            gra3dDrawModelCb(&camera, Room(8, flipped, placement), nullptr, [] {
                DrawScene();
                SeeTheRenderer();
            });
            if (g_seen.draws == 0) {
                EXPECT_EQ(g_renderer.frame.draws.size(), draws_before);  // no depth reset either
                Vantor_RendererEndFrame();
                continue;
            }
            ++drawn;
            EXPECT_TRUE(g_seen.winding);
            EXPECT_TRUE(g_seen.anchored);
            // Any point seen through the mirrored view is its reflection seen
            // through the camera.
            for (const std::array<double, 3>& p : {std::array<double, 3>{0, 0, 0}, std::array<double, 3>{10, -4, 30},
                                                    std::array<double, 3>{-7, 12, 5}}) {
                const std::array<double, 3> got = Through(g_seen.view, p), want = Through(view, reflect(p));
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[size_t(k)], want[size_t(k)], 1e-3) << k;
            }
            // The near plane lies at the mirror's nearest visible depth.
            int minX, maxX, minY, maxY;
            float minZ, maxZ;
            gra3dMirrorTest::GetScreenRect(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
            const float p22 = g_seen.projection[10], p32 = g_seen.projection[14];
            const float far = -p32 / p22, near = p22 * far / (p22 - 1);
            EXPECT_NEAR(near, minZ, 1e-2f * minZ);
            EXPECT_GT(minZ, camera.nearClip);
            EXPECT_LT(minZ, maxZ);

            // The depth reset: one depth-only quad over the screen, inside the
            // mirror's scissor and anchored with it.
            ASSERT_EQ(g_renderer.frame.draws.size(), draws_before + 1);
            const VantorRenderer::DrawCommand& reset = g_renderer.frame.draws.back();
            EXPECT_EQ(reset.blend_mode, VantorRenderer::kBlendDepthOnly);
            EXPECT_TRUE(reset.depth_write);
            EXPECT_TRUE(reset.scissor_anchored);
            const int32_t scissor[4] = {int32_t(g_scissor & 0x7FF), int32_t((g_scissor >> 32) & 0x7FF),
                                        int32_t((g_scissor >> 16) & 0x7FF), int32_t((g_scissor >> 48) & 0x7FF)};
            for (int k = 0; k < 4; ++k) EXPECT_EQ(reset.scissor[k], scissor[k]) << k;

            // Afterwards: the winding and anchor are off, the camera is the game's.
            EXPECT_FALSE(g_renderer.gs.mirror_winding);
            EXPECT_FALSE(g_renderer.anchors.scissor_anchor_armed);
            EXPECT_EQ(std::memcmp(g_renderer.cameras.view, view, sizeof view), 0);
            EXPECT_EQ(std::memcmp(g_renderer.cameras.projection, projection, sizeof projection), 0);
            EXPECT_EQ(std::memcmp(gra3dGetCamera()->worldScreen, camera.worldScreen, 64), 0);
            Vantor_RendererEndFrame();
        }
        EXPECT_EQ(drawn, 1);

    }
}

}  // namespace
