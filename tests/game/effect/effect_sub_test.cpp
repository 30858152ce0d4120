// Effect drawing helpers on the device-less renderer and a recording mesh
// bridge: the sprite table, world sprites with their corner test and
// monochrome colours, screen quads with their drawing state, float sprite
// records and the image halving.
#include "game/effect/effect_sub.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_host.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libvu0.h"
#include "support/mesh_recorder.h"
#include "vantor/renderer/renderer_draw_fixture.h"

namespace effect_sub_testCases {

using namespace RendererDrawFixture;

// GS x = 16 X, y = 16 Y, depth = 16 z: the screen centre is at 2048, 2048.
class EffectSub : public RecordingTest {
protected:
    // The camera is saved before its matrix is replaced. With a unit worldScreen matrix, a
    // sprite's world position is already its screen position, which keeps the expected corners
    // easy to work out. The uploaded entries are those the drawing tests need, including the odd
    // partners 5 and 91 used in monochrome.
    void SetUp() override {
        RecordingTest::SetUp();
        cam = gra3dGetCamera();
        saved = *cam;
        sceVu0UnitMatrix(cam->worldScreen);
        eff_wrk.monochrome = 0;
        eff_host_mute = eff_host_redirect = eff_host_work = 0;
        for (int i : {0, 4, 5, 90, 91}) Upload(i);
    }
    // The camera and the monochrome flag are shared with other tests, so both are put back.
    void TearDown() override {
        *cam = saved;
        eff_wrk.monochrome = 0;
        RecordingTest::TearDown();
    }
    // Row 3 of the matrix is its translation, so a sprite drawn with it is centred on x, y, z.
    static void At(Vu0Matrix m, float x, float y, float z) {
        sceVu0UnitMatrix(m);
        m[3][0] = x, m[3][1] = y, m[3][2] = z;
    }
    // Writes an entry's image and palette into GS memory, so that the
    // renderer can make its texture.
    static void Upload(int index) {
        // Unpacks the GS TEX0 fields: image base from bit 0, buffer width from 14, pixel format
        // from 20, the size exponents from 26 and 30, and the palette base from 37.
        const uint64_t t = effdat[index].tex0;
        const int tbp = int(t & 0x3FFF), tbw = int((t >> 14) & 0x3F), psm = int((t >> 20) & 0x3F);
        // The sizes are stored as powers of two, so a field of 5 means 32 texels.
        const int w = 1 << ((t >> 26) & 0xF), h = 1 << ((t >> 30) & 0xF), cbp = int((t >> 37) & 0x3FFF);
        // One byte per texel fills an 8-bit image exactly and is more than a 4-bit one needs.
        // Which index the texels hold does not matter, since the palette entries are all equal.
        std::vector<uint8_t> texels(size_t(w) * h, 0x11);
        std::vector<uint32_t> palette(256, 0x80FFFFFF);
        GsWrite(psm, tbp, tbw, 0, 0, w, h, texels.data());
        // Format 0x14 has 4-bit texels and a palette of 16 colours, stored as 8 x 2; the other
        // entries get 256 colours as 16 x 16.
        if (psm == 0x14)
            GsWrite(0, cbp, 1, 0, 0, 8, 2, palette.data());
        else
            GsWrite(0, cbp, 1, 0, 0, 16, 16, palette.data());
    }
    // Reads the first vertex of the newest draw, so at least one draw must have been made.
    const SpriteVertex& LastVertex() const {
        return g_renderer.frame.vertices[g_renderer.frame.draws.back().first_vertex];
    }
    GRA3DCAMERA* cam = nullptr;
    GRA3DCAMERA saved{};
    // World sprites are caught here in effect_quads, while screen quads show up as draws in
    // g_renderer.frame. The tests count each kind in its own place.
    TestData::MeshRecorder bridge;
};

TEST_F(EffectSub, TheSpriteTableNamesItsImagesAndPalettes) {
    // Cuts a bit field out of a 64-bit register value: 14 bits give the mask 0x3FFF.
    auto field = [](uint64_t v, int shift, int bits) { return int((v >> shift) & ((1ull << bits) - 1)); };
    EXPECT_EQ(field(effdat[0].tex0, 0, 14), 15680);
    EXPECT_EQ(field(effdat[0].tex0, 20, 6), 0x14);
    EXPECT_EQ(field(effdat[0].tex0, 37, 14), 15921);
    // Entries come in pairs: the odd one repeats the image of the even one before it and names
    // another palette, here 15922 in place of 15921.
    EXPECT_EQ(field(effdat[1].tex0, 37, 14), 15922) << "the monochrome palette";
    EXPECT_EQ(field(effdat[1].tex0, 0, 14), 15680) << "the same image";
    // Bit 34 makes the texture's alpha count, and the value 1 in the top three bits has the
    // palette loaded when the register is written.
    EXPECT_EQ(field(effdat[0].tex0, 34, 1), 1);
    EXPECT_EQ(field(effdat[0].tex0, 61, 3), 1);
    EXPECT_EQ(field(effdat[65].tex0, 20, 6), 0x13);
    EXPECT_EQ(field(effdat[65].tex0, 37, 14), 16200);
    EXPECT_EQ(field(effdat[62].tex0, 14, 6), 4);
    EXPECT_EQ(effdat[66].w, 16);
    EXPECT_EQ(effdat[66].h, 48);
    // The exponent 6 gives 64, the smallest power of two that holds the 48 rows of the sprite.
    EXPECT_EQ(field(effdat[66].tex0, 30, 4), 6) << "a 64-high texture";
    EXPECT_EQ(effdat[9].w, 62);
    EXPECT_EQ(effdat[91].alpha, 128);
}

TEST_F(EffectSub, WorldSpritesNeedEveryCornerDrawable) {
    Vu0Matrix m;
    At(m, 2048, 2048, 100);
    Set3DPosTexure(64, 32, m, nullptr, 4, 10, 20, 30, 64);
    ASSERT_EQ(bridge.effect_quads.size(), 1u);
    const auto& q = bridge.effect_quads[0];
    // The size is split evenly about the centre: 2048 - 32 is 2016 on the left, and 2048 + 16 is
    // 2064 at the bottom.
    EXPECT_EQ(q.points[0][0], 2016.0f);
    EXPECT_EQ(q.points[3][1], 2064.0f);
    EXPECT_FLOAT_EQ(q.uvs[0][0], 0.01f);
    EXPECT_FLOAT_EQ(q.uvs[3][1], 0.99f);
    EXPECT_EQ(q.r, 10);
    EXPECT_EQ(q.tex0, effdat[4].tex0);

    // The right edge comes to 3062 + 32 = 3094, past the limit of 3072, which is 0xC000 in
    // sixteenths. One corner out of range drops the whole sprite.
    At(m, 3072 - 10, 2048, 100);  // the right edge beyond GS x 0xC000
    Set3DPosTexure(64, 32, m, nullptr, 4, 10, 20, 30, 64);
    At(m, 2048, 2048, 0);  // depth 0
    Set3DPosTexure(64, 32, m, nullptr, 4, 10, 20, 30, 64);
    At(m, 2048, 2048, 100);
    Set3DPosTexure(64, 32, m, nullptr, 92, 10, 20, 30, 64);  // outside the table
    Set3DPosTexure(64, 32, m, nullptr, -2, 10, 20, 30, 64);
    eff_host_redirect = 1;  // aimed at a frame without a host target
    Set3DPosTexure(64, 32, m, nullptr, 4, 10, 20, 30, 64);
    eff_host_redirect = 0;
    // Still the one quad from the start: each of the five calls since then was dropped.
    EXPECT_EQ(bridge.effect_quads.size(), 1u);

    // Passing registers in place of null sets the drawing state. The second value reaches ALPHA_1
    // and the third ZBUF_1.
    const uint64_t regs[EFF_REG_NUM] = {0x161, 0x48, 0x10A000118, 0x5000D, 0, 0};
    Set3DPosTexure(64, 32, m, regs, 4, 10, 20, 30, 64);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), 0x48u);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ZBUF_1), 0x10A000118u);
}

TEST_F(EffectSub, MonochromeGreysWorldAndScreenSpritesDifferently) {
    eff_wrk.monochrome = 1;
    Vu0Matrix m;
    At(m, 2048, 2048, 100);
    // In monochrome a world sprite's 128 comes out as 255, and the palette changes to that of the
    // odd entry. The screen sprite below has its colour averaged instead.
    Set3DPosTexure(64, 64, m, nullptr, 4, 128, 128, 128, 128);
    ASSERT_EQ(bridge.effect_quads.size(), 1u);
    EXPECT_EQ(bridge.effect_quads[0].r, 255);
    EXPECT_EQ(bridge.effect_quads[0].b, 255);
    EXPECT_EQ(bridge.effect_quads[0].tex0, effdat[5].tex0) << "the odd entry";

    const float pos[3] = {2048, 2048, 100};
    const size_t before = g_renderer.frame.draws.size();
    SetEffSQTex(4, pos, 0, 16, 16, 90, 60, 30, 128);
    ASSERT_EQ(g_renderer.frame.draws.size(), before + 1);
    const SpriteVertex greyed = LastVertex();
    EXPECT_EQ(greyed.r, greyed.g);
    EXPECT_EQ(greyed.g, greyed.b);
    eff_wrk.monochrome = 0;
    // (90 + 60 + 30) / 3 is 60, so plain 60s without monochrome must give the same red.
    SetEffSQTex(4, pos, 0, 16, 16, 60, 60, 60, 128);
    EXPECT_FLOAT_EQ(LastVertex().r, greyed.r) << "the mean of the three";
    eff_wrk.monochrome = 1;
    // Monochrome moves on to the next entry, so 90 draws with 91, but 91 would need entry 92 and
    // draws nothing. The count therefore rises by one for these two calls.
    SetEffSQTex(90, pos, 0, 16, 16, 60, 60, 60, 128);  // 91 is the last entry
    SetEffSQTex(91, pos, 0, 16, 16, 60, 60, 60, 128);  // 92 is none
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 3);
}

TEST_F(EffectSub, ScreenQuadsTestTheirRangeOrSetTheirState) {
    const size_t before = g_renderer.frame.draws.size();
    const float off[3] = {3072 - 4, 2048, 100};  // the right edge beyond 0xC000
    SetEffSQTex(0, off, 0, 8, 8, 128, 128, 128, 128);
    const float flat[3] = {2048, 2048, 15};  // depth x 16 below 255
    SetEffSQTex(0, flat, 0, 8, 8, 128, 128, 128, 128);
    EXPECT_EQ(g_renderer.frame.draws.size(), before);

    // Integer positions are already in sixteenths: 0x8000 is 2048 x 16, the screen centre.
    const int pos[3] = {0x8000, 0x8000, 100};
    SetEffSQITex(0, pos, 6, 8, 8, 128, 128, 128, 128);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), 0x88u);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ZBUF_1), 0xA000118u);
    EXPECT_EQ(*GetGsRegCached(GS_REG_TEST_1), 0x5000Du);
    // The third argument selects the state. With 1 the ZBUF value has bit 32 set, which masks
    // depth writes; with 6 that bit is clear and depth is written.
    SetEffSQITex(0, pos, 1, 8, 8, 128, 128, 128, 128);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), 0x44u);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ZBUF_1), 0x10A000118u);
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 2);
}

TEST_F(EffectSub, FloatSpriteRecordsSetTheirStateAndDraw) {
    DISP_SPRT2 s{};
    s.tex0 = effdat[0].tex0;
    // Texture coordinates are in sixteenths of a texel, so 512 spans 32 texels.
    s.u_max = s.v_max = 32 * 16;
    s.sw = 64, s.sh = 32, s.x = 100, s.y = 50;
    // The scaling centre is the middle of the sprite, 100 + 64 / 2 and 50 + 32 / 2, so doubling
    // the width spreads it equally to both sides.
    s.scale_x = 2, s.scale_y = 1, s.scale_cx = 132, s.scale_cy = 66;
    s.alpha_reg = 0x48, s.tex1 = 0x161, s.test = 0x3000D, s.zbuf = 0x10A000118, s.texa = 0x8000008000;
    s.prim = 0x10, s.r = s.g = s.b = s.alpha = 128;
    const size_t before = g_renderer.frame.draws.size();
    EffDispSprD2Direct(&s);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), 0x48u);
    EXPECT_EQ(*GetGsRegCached(GS_REG_TEXA), 0x8000008000u);
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 1);
    // The same record drew a moment ago, so only the mute can keep the count unchanged. Begin and
    // End have to be paired, or later draws would be lost too.
    Vantor_EffHostMuteBegin();
    EffDispSprD2Direct(&s);
    Vantor_EffHostMuteEnd();
    EXPECT_EQ(g_renderer.frame.draws.size(), before + 1) << "muted";
}

TEST(EffectImage, HalvingAveragesEachChannel) {
    uint32_t px[4] = {0xFF0000FF, 0x01000001, 0x10203040, 0x30405060};
    // Pairs are averaged byte by byte and written to the front of the same array: 0xFF and 0x01
    // give 0x80, and 0x10 and 0x30 give 0x20.
    EffImageHalf32(px, 4, 1, 1);
    EXPECT_EQ(px[0], 0x80000080u);
    EXPECT_EQ(px[1], 0x20304050u);
    uint32_t keep[2] = {1, 2};
    // With the last argument 0 the pair 1, 2 gives 2, where a truncated mean would give 1.
    EffImageHalf32(keep, 2, 1, 0);
    EXPECT_EQ(keep[0], 2u);
}

}  // namespace effect_sub_testCases
