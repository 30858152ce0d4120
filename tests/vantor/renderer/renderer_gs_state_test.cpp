// Decoding of the game's GS register values into sticky renderer state.
#include <gtest/gtest.h>

#include <limits>

#include "renderer_draw_fixture.h"

namespace {

using namespace RendererDrawFixture;

// Passes register values to the renderer's setters and checks the decoded state in g_renderer.gs,
// with no frame begun. That state persists from call to call, so the table cases also show that
// each setter overwrites what the row before left behind. This helper packs a blend register: four
// two-bit selectors from bit 0 up and the fixed factor from bit 32. The alpha comparison is also
// tested by itself, apart from any register.
uint64_t Alpha(int a, int b, int c, int d, int fix) {
    return uint64_t(a) | uint64_t(b) << 2 | uint64_t(c) << 4 | uint64_t(d) << 6 | uint64_t(fix) << 32;
}

TEST(RendererGsState, AlphaRegisterGivesTheBlendMode) {
    // The GS blends as (A - B) * C + D, and these are the selector codes for A, B and D, then for
    // C. A fixed factor of 0x80 means 1.0, so Alpha(Cs, Cd, Fix, Cd, 0x40) is (Cs - Cd) * 0.5 +
    // Cd.
    enum { Cs = 0, Cd = 1, Zero = 2, Reserved = 3 };
    enum { As = 0, Ad = 1, Fix = 2 };
    // The constant differs from 1 only in some kBlendConstant rows. The row after each of those
    // expects 1 again, which catches a constant left standing.
    struct Case {
        uint64_t alpha;
        GsBlendMode mode;
        float constant;
    } cases[] = {
        {Alpha(Cs, Cd, As, Cd, 0), kBlendNormal, 1.0f},
        {Alpha(Cs, Cd, Fix, Cd, 0x80), kBlendConstant, 1.0f},
        {Alpha(Cs, Cd, Fix, Cd, 0x40), kBlendConstant, 0.5f},
        {Alpha(Cs, Cd, Fix, Cd, 0x81), kBlendNormal, 1.0f},
        {Alpha(Cs, Cd, 3, Cd, 0x20), kBlendConstant, 0.25f},  // code 3 of C counts as FIX
        {Alpha(Cs, Zero, As, Cd, 0), kBlendAddAlpha, 1.0f},
        {Alpha(Cs, Reserved, As, Cd, 0), kBlendAddAlpha, 1.0f},  // code 3 of B counts as 0
        {Alpha(Cs, Zero, Fix, Cd, 0x80), kBlendAdd, 1.0f},
        {Alpha(Cs, Zero, Fix, Cd, 0xFF), kBlendAdd, 1.0f},
        {Alpha(Cs, Zero, Fix, Cd, 0x7F), kBlendNormal, 1.0f},
        {Alpha(Cs, Cd, As, Zero, 0), kBlendSourceMinusDest, 1.0f},
        {Alpha(Zero, Cd, As, Cd, 0), kBlendDarken, 1.0f},
        {Alpha(Cs, Zero, As, Zero, 0), kBlendSourceAlpha, 1.0f},
        {Alpha(Cd, Zero, As, Cd, 0), kBlendBrighten, 1.0f},
        {Alpha(Zero, Cs, As, Cd, 0), kBlendSubtractAlpha, 1.0f},
        {Alpha(Zero, Cs, Fix, Cd, 0x80), kBlendSubtract, 1.0f},
        {Alpha(Zero, Cs, Fix, Cd, 0x10), kBlendNormal, 1.0f},
        {Alpha(Cs, Zero, Ad, Cd, 0), kBlendNormal, 1.0f},  // destination alpha: always normal
        {Alpha(Cd, Cs, As, Cs, 0), kBlendNormal, 1.0f},
    };
    for (const Case& k : cases) {
        Vantor_RendererSetGsAlphaRegister(k.alpha);
        EXPECT_EQ(g_renderer.gs.blend_mode, k.mode) << std::hex << k.alpha;
        EXPECT_FLOAT_EQ(g_renderer.gs.blend_constant, k.constant) << std::hex << k.alpha;
    }
}

TEST(RendererGsState, TestRegisterGivesTheAlphaAndDepthTests) {
    // The fields sit at the register's own bit positions; bit 15 is left clear. For example
    // test(1, 6, 0x7F, 0, 0, 1, 3) gives 0x707FD.
    auto test = [](int ate, int atst, int aref, int afail, int date, int zte, int ztst) {
        return uint64_t(ate) | uint64_t(atst) << 1 | uint64_t(aref) << 4 | uint64_t(afail) << 12 |
               uint64_t(date) << 14 | uint64_t(zte) << 16 | uint64_t(ztst) << 17;
    };
    // raw holds the enable flag, the reference divided by 128 and the method, as the register gave
    // them. In the rows with a test, kept is true exactly where an opaque alpha of 1.0 would pass:
    // 1.0 > 127 / 128 does, 1.0 > 1.0 does not.
    struct Case {
        uint64_t test;
        float raw[3];
        bool kept;
        GsDepthCompare ztst;
        bool date;
    } cases[] = {
        {test(1, 6, 0x80, 0, 0, 1, 2), {1, 1.0f, 6}, false, kDepthGequal, false},  // greater than opaque
        {test(1, 6, 0x7F, 0, 0, 1, 3), {1, 0x7F / 128.0f, 6}, true, kDepthGreater, false},
        {test(1, 2, 0x81, 0, 1, 0, 3), {1, 0x81 / 128.0f, 2}, true, kDepthAlways, true},  // ZTE clear
        {test(1, 2, 0x80, 0, 0, 1, 0), {1, 1.0f, 2}, false, kDepthNever, false},
        {test(1, 0, 0x80, 0, 0, 1, 1), {1, 1.0f, 0}, false, kDepthAlways, false},  // never
        {test(1, 4, 0x80, 0, 0, 1, 1), {1, 1.0f, 4}, true, kDepthAlways, false},
        {test(1, 7, 0x80, 0, 0, 1, 1), {1, 1.0f, 7}, false, kDepthAlways, false},
        {test(1, 6, 0x10, 1, 0, 1, 1), {0, 0, 0}, false, kDepthAlways, false},  // AFAIL 1: no test at all
        {test(0, 6, 0x10, 0, 0, 1, 1), {0, 0, 0}, false, kDepthAlways, false},
    };
    for (const Case& k : cases) {
        Vantor_RendererSetGsTestRegister(k.test);
        EXPECT_EQ(g_renderer.gs.alpha_test_raw[0], k.raw[0]) << std::hex << k.test;
        EXPECT_FLOAT_EQ(g_renderer.gs.alpha_test_raw[1], k.raw[1]) << std::hex << k.test;
        EXPECT_EQ(g_renderer.gs.alpha_test_raw[2], k.raw[2]) << std::hex << k.test;
        EXPECT_EQ(g_renderer.gs.alpha_test[0], k.kept ? 1.0f : 0.0f) << std::hex << k.test;
        // The method is compared only for a kept test; for a dropped one the cleared enable flag
        // is what counts.
        if (k.kept) {
            EXPECT_EQ(g_renderer.gs.alpha_test[2], k.raw[2]);
        }
        EXPECT_EQ(g_renderer.gs.ztst, k.ztst) << std::hex << k.test;
        EXPECT_EQ(g_renderer.gs.dest_alpha_test, k.date) << std::hex << k.test;
    }
}

TEST(RendererGsState, AlphaTestMethods) {
    struct Case {
        int method;
        bool below, equal, above;
    } cases[] = {{0, false, false, false}, {1, true, true, true},  {2, true, false, false}, {3, true, true, false},
                 {4, false, true, false},  {5, false, true, true}, {6, false, false, true}, {7, true, false, true}};
    // The reference is 0.5 throughout. All three values are exact in binary, so the equal and
    // not-equal methods can be checked without a tolerance.
    for (const Case& k : cases) {
        EXPECT_EQ(GsAlphaTestPasses(k.method, 0.25f, 0.5f), k.below) << k.method;
        EXPECT_EQ(GsAlphaTestPasses(k.method, 0.5f, 0.5f), k.equal) << k.method;
        EXPECT_EQ(GsAlphaTestPasses(k.method, 0.75f, 0.5f), k.above) << k.method;
    }
}

TEST(RendererGsState, ZbufScissorScopeAndFog) {
    // The two values differ only in bit 32, the mask bit; setting it turns depth writes off.
    Vantor_RendererSetGsZbufRegister(0x10A000118ull);  // ZMSK set
    EXPECT_FALSE(g_renderer.gs.depth_write);
    Vantor_RendererSetGsZbufRegister(0x0A000118ull);
    EXPECT_TRUE(g_renderer.gs.depth_write);

    // 11 bits each; higher bits are masked away.
    Vantor_RendererSetGsScissorRegister(uint64_t(0xF9BF) << 48 | uint64_t(0x801) << 32 | uint64_t(0x27F) << 16 | 5);
    // The register order is x0, x1, y0, y1, but the state stores x0, y0, x1, y1, so the 0x801 from
    // bit 32 arrives in element 1, cut to 1.
    EXPECT_EQ(g_renderer.gs.scissor[0], 5);
    EXPECT_EQ(g_renderer.gs.scissor[1], 1);
    EXPECT_EQ(g_renderer.gs.scissor[2], 639);
    EXPECT_EQ(g_renderer.gs.scissor[3], 0x1BF);

    // The scope is a count that must start from a known 0. A close at 0 stays at 0, and the
    // argument 5 opens one level like 1 does, so two opens and one close leave 1.
    g_renderer.gs.alpha_test_scope_2d = 0;
    Vantor_RendererSet2dAlphaTest(0);
    EXPECT_EQ(g_renderer.gs.alpha_test_scope_2d, 0);
    Vantor_RendererSet2dAlphaTest(1);
    Vantor_RendererSet2dAlphaTest(5);
    Vantor_RendererSet2dAlphaTest(0);
    EXPECT_EQ(g_renderer.gs.alpha_test_scope_2d, 1);

    // Fog parameters are divided by 255 like the colours: 255 becomes 1.0 and 510 becomes 2.0,
    // with no clamp at 1. The fourth colour element is the on flag.
    Vantor_RendererSetFog(1, 255, 128, 0, 0.0f, 255.0f, 510.0f, 51.0f);
    EXPECT_FLOAT_EQ(g_renderer.gs.fog[1], 1.0f);
    EXPECT_FLOAT_EQ(g_renderer.gs.fog[2], 2.0f);
    EXPECT_FLOAT_EQ(g_renderer.gs.fog_color[0], 1.0f);
    EXPECT_FLOAT_EQ(g_renderer.gs.fog_color[1], 128.0f / 255);
    EXPECT_EQ(g_renderer.gs.fog_color[3], 1.0f);
    // A parameter that is not a number switches the fog off although the first argument asks for
    // it; the colour is still taken over.
    Vantor_RendererSetFog(1, 10, 20, 30, 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(g_renderer.gs.fog_color[2], 30.0f / 255);
    EXPECT_EQ(g_renderer.gs.fog_color[3], 0.0f);
    Vantor_RendererSetFog(0, 10, 20, 30, 0, 0, 0, 0);
    EXPECT_EQ(g_renderer.gs.fog_color[3], 0.0f);
}

}  // namespace
