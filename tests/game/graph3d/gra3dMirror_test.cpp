// Mirrors: the scissor of the mirrored pass and mirrors seen from behind.
#include "game/graph3d/gra3dMirror.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gs_reg.h"
#include "port/port_graph3d.h"
#include "support/graph3d_layer.h"
#include "support/sgd_writer.h"

namespace {

using TestData::SgdWriter;

int g_draws = 0;
uint64_t g_scissor = 0;

void DrawScene() {
    ++g_draws;
    g_scissor = *GetGsRegCached(GS_REG_SCISSOR_1);
}

class Mirror : public testing::Test {
protected:
    void SetUp() override {
        TestData::StartGraph3d(0.0f, 0.0f, -100.0f);
        g_draws = 0;
        VantorGraph3dTest::Calls().clear();
    }

    // A room whose unit 1 is a square mirror of half size s at z = 0, its
    // strip wound one way or the other.
    static SGDFILEHEADER* Room(float s, bool flipped) {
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
        sgdCalcCoordinate(h, identity);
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

}  // namespace
