// The screen noise on the device-less renderer: the frame a change of
// levels costs, the film-grain switch, the blend of each kind, the wrapped
// layer alpha and the strength of timed requests.
#include "game/effect/effect_dither.h"

#include <gtest/gtest.h>

#include "game/effect/effect.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libvu0.h"
#include "tests/game/effect/screen_filter_fixture.h"

namespace effect_dither_testCases {

using namespace ScreenFilterFixture;

class Dither : public ScreenFilterTest {
protected:
    void SetUp() override {
        ScreenFilterTest::SetUp();
        cam = gra3dGetCamera();
        saved = *cam;
        sceVu0UnitMatrix(cam->worldScreen);
        grain = Vantor_RendererGetFilmGrain();
        Vantor_RendererSetFilmGrain(1);
        dither3_cx = dither3_cy = dither3_cnf = 0.0f;
    }
    void TearDown() override {
        *cam = saved;
        Vantor_RendererSetFilmGrain(grain);
        ScreenFilterTest::TearDown();
    }
    GRA3DCAMERA* cam = nullptr;
    GRA3DCAMERA saved{};
    int grain = 0;
};

TEST_F(Dither, AChangeOfLevelsSkipsExactlyOneFrame) {
    ASSERT_EQ(eff_dither.dirty, 0) << "built at the start";
    size_t before = Draws();
    SubDither3(0, 30, 40, 50, 8);
    EXPECT_EQ(Draws(), before);
    EXPECT_EQ(dither3_cnf, 0.0f) << "nothing moves in the skipped frame";
    SubDither3(0, 30, 40, 50, 8);
    EXPECT_EQ(Draws(), before + 3);
    EXPECT_EQ(dither3_cnf, 8.0f);
    // Every texel's alpha is its index, below the pattern level; the greys
    // lie below the grey level.
    for (uint8_t p : dither_pat) ASSERT_LT(p, 30);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(dither_pal[i] >> 24, uint32_t(i));
        ASSERT_LT(dither_pal[i] & 0xff, 40u);
    }
    before = Draws();
    DitherPatternUpdate(256, 40);  // out of range: ignored
    SubDither3(0, 30, 40, 50, 8);
    EXPECT_EQ(Draws(), before + 3);
}

TEST_F(Dither, FilmGrainOffDrawsNothingButKeepsTheScroll) {
    Vantor_RendererSetFilmGrain(0);
    SubDither3(0, 64, 128, 50, 8);  // the reference point is taken
    cam->target[0] += 100.0f;
    const size_t before = Draws();
    SubDither3(0, 64, 128, 50, 8);
    EXPECT_EQ(Draws(), before);
    EXPECT_NE(dither3_cx, 0.0f) << "the grain follows the camera";
    EXPECT_GE(dither3_cx, 0.0f);
    EXPECT_LE(dither3_cx, 128.0f);

    // The photo sequence holds the scroll and the pulse.
    eff_wrk.photo_seq = 1;
    const float cx = dither3_cx, cnf = dither3_cnf;
    cam->target[0] += 100.0f;
    SubDither3(0, 64, 128, 50, 8);
    EXPECT_EQ(dither3_cx, cx);
    EXPECT_EQ(dither3_cnf, cnf);
}

TEST_F(Dither, EachKindBlendsItsWay) {
    struct Case {
        int kind;
        uint64_t alpha_reg;
        float g;
    };
    for (const Case c : {Case{0, 0x44, 1}, Case{1, 0x44, 1}, Case{2, 0x48, 1}, Case{3, 0x41, 1}, Case{4, 0x41, 0},
                         Case{5, 0x41, 1}, Case{6, 0x49, 1}, Case{7, 0x42, 1}}) {
        const size_t before = Draws();
        SubDither3(c.kind, 64, 128, 50, 8);
        ASSERT_EQ(Draws(), before + 3) << c.kind;
        EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), c.alpha_reg) << c.kind;
        EXPECT_EQ(*GetGsRegCached(GS_REG_TEX1_1), 0x141u) << "nearest";
        EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws.back(), 0).g, c.g) << c.kind;
    }
}

TEST_F(Dither, ALayerAlphaKeepsItsLowEightBits) {
    dither3_cnf = 90.0f;  // layer 0 at the top of its pulse
    const size_t before = Draws();
    SubDither3(0, 64, 128, 130, 0);
    ASSERT_EQ(Draws(), before + 3);
    EXPECT_NEAR(Alpha(before), 4.0f, 0.01f) << "(1 + 1) x 130 = 260 wraps to 4";
}

TEST_F(Dither, TimedRequestsRampLinearlyAndTheSecondVariantDoublesStrongLayers) {
    EFFECT_CONT* s = SetEffects(2, EFF_REQ_TIMED, 0, 100.0f, 0.0f, 64, 128, 4, 0, 0);
    ASSERT_NE(s, nullptr);
    dither3_cnf = 90.0f;
    size_t before = Draws();
    SetDither3(s);
    ASSERT_EQ(Draws(), before + 3);
    EXPECT_EQ(Alpha(before), 0.0f) << "phase count 0: strength 0";
    for (int n = 1; n < 4; ++n) {
        before = Draws();
        SetDither3(s);
        EXPECT_NEAR(Alpha(before), std::min(2.0f * 100 * n / 4, 128.0f), 0.01f) << n;
    }
    eff_wrk.dither_off = 1;
    before = Draws();
    SetDither3(s);
    eff_wrk.dither_off = 0;
    EXPECT_EQ(Draws(), before);

    dither4_cnf = 90.0f;
    before = Draws();
    SubDither4(64, 128, 60, 0);  // layer 0 at 120: twice at 60; the others at 30
    EXPECT_EQ(Draws(), before + 4);
    EXPECT_NEAR(Alpha(before), 60.0f, 0.01f);
    EXPECT_NEAR(Alpha(before + 1), 60.0f, 0.01f);
    EXPECT_LT(dither4_cy, 0.0f) << "the second variant's vertical scroll stays far below 0";
}

}  // namespace effect_dither_testCases
