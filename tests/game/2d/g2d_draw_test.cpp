// Flat 2D drawing: what the draw records default to, where their corners,
// texels and depth land in the renderer's recording, the GS state they set
// and the console packets they leave.
#include "game/2d/g2d_draw.h"

#include <gtest/gtest.h>

#include "game/graph3d/gs_reg.h"
#include "game/system/packet_buf_mgr.h"
#include "vantor/renderer/renderer_draw_fixture.h"

namespace {

using namespace RendererDrawFixture;

// Frame pixels of a recorded vertex.
float PixelX(const SpriteVertex& v) { return (v.x + 1.0f) * 320.0f; }
float PixelY(const SpriteVertex& v) { return (1.0f - v.y) * 224.0f; }

// The recorded quad's corners in the order top left, top right, bottom
// left, bottom right (vertices 0, 1, 2 and 5 of its two triangles).
const SpriteVertex& Corner(const DrawCommand& c, int i) {
    static const uint32_t kVertex[4] = {0, 1, 2, 5};
    return g_vertices[c.first_vertex + kVertex[i]];
}

uint32_t PacketWritePosition() {
    PACKET_BUF_MGR* m = GetPacketBufMgr();
    return m->cur[m->index];
}

class G2dDraw : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        tex0_ = UploadSolidTexture(0x2000, 6, 6, 0x80FFFFFF);
    }
    SPRT_DAT Sprite() const {
        SPRT_DAT d{};
        std::memcpy(&d.tex0, &tex0_, sizeof d.tex0);
        d.u = 8, d.v = 4, d.w = 32, d.h = 16, d.x = 100, d.y = 50, d.pri = 7, d.alpha = 96;
        return d;
    }
    sceGsTex0 tex0_{};
};

TEST_F(G2dDraw, RecordsTakeTheirDefaults) {
    const SPRT_DAT d = Sprite();
    DISP_SPRT s;
    CopySprDToSpr(&s, &d);
    EXPECT_EQ(s.z, 0xFFFFFu - 7);
    EXPECT_EQ(s.prim, 0x154u);
    EXPECT_EQ(s.tex1, 0x141u);
    EXPECT_EQ(s.alpha_reg, 0x8000000044u);
    EXPECT_EQ(s.zbuf, 0x10A000118u);
    EXPECT_EQ(s.test, 0x30003u);
    EXPECT_EQ(s.texa, 0x8000008000u);
    EXPECT_EQ(s.r, 0x80);
    EXPECT_EQ(s.alpha, 96);
    EXPECT_EQ(s.scale_x, 1.0f);
    SPRT_DAT filtered = d;
    filtered.filter = 1;
    CopySprDToSpr(&s, &filtered);
    EXPECT_EQ(s.tex1, 0x161u);

    // Depth from priority: 0 nearest, kept to 20 bits.
    for (const auto& [pri, z] : {std::pair<uint32_t, uint32_t>{0, 0xFFFFF}, {0xFFFFF, 0}, {0x100001, 0xFFFFE}}) {
        const SQAR_DAT q{10, 10, 0, 0, pri, 1, 2, 3, 4};
        DISP_SQAR quad;
        CopySqrDToSqr(&quad, &q);
        EXPECT_EQ(quad.z, z) << pri;
    }

    const SPRT_DAT2 d2{d.tex0, 0.5f, 1.25f, 64.0f, 32.0f, 20, 10, 5, 6, 3, 128};
    DISP_SPRT2 s2;
    CopySprDToSpr2(&s2, &d2);
    EXPECT_EQ(s2.u_min, 8);
    EXPECT_EQ(s2.v_min, 20);
    EXPECT_EQ(s2.u_max, 1024);
    EXPECT_EQ(s2.clamp, 5u);
    EXPECT_EQ(s2.tex1, 0x161u);
}

TEST_F(G2dDraw, SpriteLandsOnItsRectangleWithItsTexels) {
    const SPRT_DAT d = Sprite();
    DISP_SPRT s;
    CopySprDToSpr(&s, &d);
    s.rot_cx = s.scale_cx = 999.0f;  // centres do not matter while unscaled and unrotated
    s.scale_cy = -5.0f;
    const uint32_t packets = PacketWritePosition();
    DispSprD(&s);
    ASSERT_EQ(g_draws.size(), 1u);
    const DrawCommand& c = g_draws[0];
    const float xs[4] = {100, 132, 100, 132}, ys[4] = {50, 50, 66, 66};
    const float us[4] = {8, 40, 8, 40}, vs[4] = {4, 4, 20, 20};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(PixelX(Corner(c, i)), xs[i], 1e-3) << i;
        EXPECT_NEAR(PixelY(Corner(c, i)), ys[i], 1e-3) << i;
        EXPECT_FLOAT_EQ(Corner(c, i).u, us[i] / 64.0f) << i;
        EXPECT_FLOAT_EQ(Corner(c, i).v, vs[i] / 64.0f) << i;
    }
    EXPECT_FALSE(g_renderer.gs.depth_2d_armed);  // the armed depth went to this draw
    EXPECT_EQ(gs_reg_cache[GS_REG_CLAMP_1], 5u);
    EXPECT_EQ(gs_reg_cache[GS_REG_TEX1_1], 0x141u);
    EXPECT_EQ(gs_reg_cache[GS_REG_TEXA], 0x8000008000u);
    EXPECT_GT(PacketWritePosition(), packets);

    // Flip bit 1 mirrors left to right in place; both bits also upside down.
    s.flip = 2;
    DispSprD(&s);
    s.flip = 3;
    DispSprD(&s);
    ASSERT_EQ(g_draws.size(), 3u);
    EXPECT_FLOAT_EQ(Corner(g_draws[1], 0).u, 40 / 64.0f);
    EXPECT_FLOAT_EQ(Corner(g_draws[1], 0).v, 4 / 64.0f);
    EXPECT_NEAR(PixelX(Corner(g_draws[1], 0)), 100, 1e-3);
    EXPECT_FLOAT_EQ(Corner(g_draws[2], 0).u, 40 / 64.0f);
    EXPECT_FLOAT_EQ(Corner(g_draws[2], 0).v, 20 / 64.0f);
}

TEST_F(G2dDraw, ScaleAndRotationWorkAboutTheirCentres) {
    // Doubled about the sprite's top left: it grows right and down.
    const SPRT_DAT d = Sprite();
    DISP_SPRT s;
    CopySprDToSpr(&s, &d);
    s.scale_x = s.scale_y = 2.0f;
    s.scale_cx = 100, s.scale_cy = 50;
    DispSprD(&s);
    ASSERT_EQ(g_draws.size(), 1u);
    EXPECT_NEAR(PixelX(Corner(g_draws[0], 3)), 164, 1e-3);
    EXPECT_NEAR(PixelY(Corner(g_draws[0], 3)), 82, 1e-3);

    // A quad turned 90 degrees about its centre turns clockwise on screen,
    // each corner keeping its colour.
    const SQR4_DAT q{{100, 200, 100, 200}, {100, 100, 150, 150}, 0, 255, 255, 255, 128};
    DISP_SQAR quad;
    CopySq4DToSqr(&quad, &q);
    for (int i = 0; i < 4; ++i) quad.r[i] = static_cast<uint8_t>(50 * i);
    quad.rot = 90.0f;
    quad.rot_cx = 150, quad.rot_cy = 125;
    DispSqrD(&quad);
    ASSERT_EQ(g_draws.size(), 2u);
    const float xs[4] = {175, 175, 125, 125}, ys[4] = {75, 175, 75, 175};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(PixelX(Corner(g_draws[1], i)), xs[i], 0.05) << i;
        EXPECT_NEAR(PixelY(Corner(g_draws[1], i)), ys[i], 0.05) << i;
        EXPECT_FLOAT_EQ(Corner(g_draws[1], i).r, 50.0f * i / 255.0f) << i;
    }
}

TEST_F(G2dDraw, RectanglesAndSubTexelSprites) {
    // x1 < x0: a rectangle of negative width drawn from x0 to the left.
    DispSqrRect(300.7f, 20.2f, 250.0f, 60.9f, 0, 10, 20, 30, 64);
    ASSERT_EQ(g_draws.size(), 1u);
    EXPECT_NEAR(PixelX(Corner(g_draws[0], 0)), 300, 1e-3);
    EXPECT_NEAR(PixelX(Corner(g_draws[0], 1)), 250, 1e-3);  // 300 + int(-50.7)
    EXPECT_NEAR(PixelY(Corner(g_draws[0], 2)), 60, 1e-3);   // 20 + int(40.7)
    EXPECT_FLOAT_EQ(Corner(g_draws[0], 3).a, 0.5f);
    EXPECT_EQ(gs_reg_cache[GS_REG_ZBUF_1], 0x10A000118u);

    // Four float corners, cut to whole pixels; depth written without the mask.
    const float x4[4] = {10.9f, 50, 20, 60}, y4[4] = {5, 6, 70.5f, 80};
    DispSqr4Zmsk(x4, y4, 0, 1, 2, 3, 128, 0);
    ASSERT_EQ(g_draws.size(), 2u);
    EXPECT_NEAR(PixelX(Corner(g_draws[1], 0)), 10, 1e-3);
    EXPECT_NEAR(PixelY(Corner(g_draws[1], 2)), 70, 1e-3);
    EXPECT_NEAR(PixelX(Corner(g_draws[1], 3)), 60, 1e-3);
    EXPECT_EQ(gs_reg_cache[GS_REG_ZBUF_1], 0xA000118u);

    SPRT_DAT2 d2{};
    std::memcpy(&d2.tex0, &tex0_, sizeof d2.tex0);
    d2.u_min = 0.5f, d2.v_min = 0.5f, d2.u_max = 16.5f, d2.v_max = 8.5f;
    d2.sw = 64, d2.sh = 32, d2.x = 10, d2.y = 20, d2.alpha = 128;
    DISP_SPRT2 s2;
    CopySprDToSpr2(&s2, &d2);
    s2.clamp = 0;
    DispSprD2(&s2);
    ASSERT_EQ(g_draws.size(), 3u);
    EXPECT_FLOAT_EQ(Corner(g_draws[2], 0).u, 0.5f / 64.0f);
    EXPECT_FLOAT_EQ(Corner(g_draws[2], 3).v, 8.5f / 64.0f);
    EXPECT_NEAR(PixelX(Corner(g_draws[2], 3)), 74, 1e-3);
    EXPECT_EQ(gs_reg_cache[GS_REG_CLAMP_1], 0u);
    EXPECT_TRUE(g_draws[2].wrap);  // CLAMP 0 repeats
}

TEST_F(G2dDraw, HostSpriteForTheEffectModule) {
    const float xs[4] = {-320, 320, -320, 320}, ys[4] = {-224, -224, 224, 224};
    const uint32_t us[4] = {0, 1024, 0, 1024}, vs[4] = {0, 0, 1024, 1024};
    // Untextured: a flat quad of the one colour.
    Vantor_G2dHostSprite(xs, ys, us, vs, 0, 0, 0, 0, 0x44, 0xFFFFF, 255, 0, 0, 128);
    uint64_t tex0 = 0;
    std::memcpy(&tex0, &tex0_, sizeof tex0);
    Vantor_G2dHostSprite(xs, ys, us, vs, tex0, 0x161, 5, 1, 0x154, 0, 128, 128, 128, 64);
    ASSERT_EQ(g_draws.size(), 2u);
    EXPECT_EQ(g_draws[0].texture, g_renderer.device.white_texture);
    EXPECT_FLOAT_EQ(Corner(g_draws[0], 0).x, -1.0f);
    EXPECT_FLOAT_EQ(Corner(g_draws[0], 3).y, -1.0f);
    EXPECT_FLOAT_EQ(Corner(g_draws[1], 3).u, 1.0f);
    EXPECT_FLOAT_EQ(Corner(g_draws[1], 3).a, 0.5f);
}

TEST_F(G2dDraw, LinesAndCircles) {
    SetLine2DPacket(10, 20, 30, 40, 255, 0, 0, 128);
    const size_t one = g_vertices.size();
    EXPECT_EQ(one, 6u);
    SetCircle2D(320, 224, 50, 0, 255, 0, 128);
    EXPECT_EQ(g_vertices.size(), one + 36 * 6);
}

}  // namespace
