// The renderer's rules that need no GPU: overrides, clamps, sizes, the
// display decisions, the read-back's resampling and the frame note.
#include "vantor/renderer/renderer_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace VantorRenderer;

TEST(RendererRules, EnvironmentOverrides) {
    // A number outside the range goes to the nearer end, so 0.1 and 0 give 0.25 while 20 and 1e300
    // give 8. Text that is no number, and the text nan, give the neutral scale 1 instead of an end
    // of the range.
    struct Scale {
        const char* text;
        float scale;
    } scales[] = {{"0.1", 0.25f}, {"20", 8.0f}, {"nan", 1.0f}, {"big", 1.0f}, {"0", 0.25f}, {"1e300", 8.0f},
                  {"1.5", 1.5f}};
    for (const Scale& c : scales) EXPECT_FLOAT_EQ(ParseRenderScaleOverride(c.text), c.scale) << c.text;

    // Names match in either case, but digits are compared as text: "1" selects mode 1 while "01"
    // falls back to 0, as any unknown word in the table does.
    struct Mode {
        const char* text;
        int mode;
    } modes[] = {{"native", 1}, {"PS2", 1}, {"1", 1}, {"Window", 2}, {"2", 2}, {"01", 0}, {"match", 0}};
    for (const Mode& c : modes) EXPECT_EQ(ParseRenderResOverride(c.text), c.mode) << c.text;

    // Here the fallback is 1, not 0: "00" is not the exact text "0", so it ends up with the same
    // filter as "linear".
    for (const Mode& c : {Mode{"0", 0}, Mode{"NEAREST", 0}, Mode{"00", 1}, Mode{"linear", 1}}) {
        EXPECT_EQ(ParseRenderFilterOverride(c.text), c.mode) << c.text;
    }
    // The whole text has to match. "11" begins with a valid "1" and still gives 0, and so does
    // empty text.
    for (const Mode& c : {Mode{"FullScreen", 1}, Mode{"borderless", 1}, Mode{"1", 1}, Mode{"11", 0}, Mode{"", 0}}) {
        EXPECT_EQ(ParseWindowModeOverride(c.text), c.mode) << c.text;
    }

    // 7 is no lighting mode, so finding it afterwards proves that rejected text leaves the
    // caller's value alone. The caller can therefore pass its current setting and ignore a false
    // result.
    int lighting = 7;
    EXPECT_FALSE(ParseLightingOverride("3", &lighting));
    EXPECT_EQ(lighting, 7);
    for (const Mode& c : {Mode{"PIXEL", 1}, Mode{"fragment", 1}, Mode{"all", 2}, Mode{"Fragment-All", 2},
                          Mode{"vertex", 0}, Mode{"0", 0}}) {
        EXPECT_TRUE(ParseLightingOverride(c.text, &lighting)) << c.text;
        EXPECT_EQ(lighting, c.mode) << c.text;
    }
}

TEST(RendererRules, AspectOverrideAndItsClamp) {
    struct Case {
        const char* text;
        int mode;
        // A value of -1 marks the named shapes, whose ratio is not compared. Only mode 5 carries a
        // ratio of its own.
        float stored_ratio;  // after the setter's clamp
    } cases[] = {{"21:9", 5, 21.0f / 9.0f}, {"2.35", 5, 2.35f}, {"0:0", 5, 0.5f}, {"widescreen", 5, 0.5f},
                 {"nan", 5, 0.5f},          {"inf", 5, 5.0f},   {"4_3", 2, -1},   {"4:3", 2, -1},
                 {"16:9", 3, -1},           {"16_10", 4, -1},   {"AUTO", 0, -1},  {"Original", 1, -1}};
    for (const Case& c : cases) {
        // Parsing and clamping are separate steps. "0:0" and "widescreen" still select mode 5, and
        // the clamp then brings their ratio up to 0.5. The text "nan" also ends at 0.5, whereas a
        // real NaN given to the clamp becomes 16:9, so the parser must not hand a NaN on.
        const AspectOverride a = ParseAspectOverride(c.text);
        EXPECT_EQ(a.mode, c.mode) << c.text;
        if (c.stored_ratio > 0) {
            EXPECT_FLOAT_EQ(NormaliseAspectRatio(a.ratio), c.stored_ratio) << c.text;
        }
    }
}

TEST(RendererRules, SettingClamps) {
    struct Int {
        int in, out;
    };
    // Sample counts are not rounded to a neighbour: 3 and 7 drop to 1, which means no
    // multisampling. 16 is the exception and comes down to 8, the largest count kept here.
    for (Int c : {Int{3, 1}, Int{16, 8}, Int{0, 1}, Int{-4, 1}, Int{2, 2}, Int{4, 4}, Int{7, 1}, Int{8, 8}}) {
        EXPECT_EQ(NormaliseMsaaRequest(c.in), c.out) << c.in;
    }
    // The count in use is the smaller of the two arguments: 8 asked with 4 possible gives 4, and 4
    // asked with 1 possible gives 1.
    EXPECT_EQ(ActiveMsaaSamples(8, 4), 4);
    EXPECT_EQ(ActiveMsaaSamples(4, 1), 1);
    EXPECT_EQ(ActiveMsaaSamples(8, 8), 8);
    // Unlike the sample count, anisotropy rounds down to a power of two: 12 gives 8, 6 gives 4 and
    // 3 gives 2. The result stays between 1 and 16.
    for (Int c : {Int{12, 8}, Int{16, 16}, Int{100, 16}, Int{0, 1}, Int{-3, 1}, Int{3, 2}, Int{6, 4}}) {
        EXPECT_EQ(NormaliseAnisotropy(c.in), c.out) << c.in;
    }
    EXPECT_EQ(NormaliseRenderMode(7), 0);
    EXPECT_FLOAT_EQ(NormaliseRenderScale(0.1f), 0.25f);
    EXPECT_FLOAT_EQ(NormaliseRenderScale(NAN), 1.0f);
    // An unknown mode on either side of the range becomes 0 and is not pulled to the nearest valid
    // one, so 9 does not turn into 5.
    EXPECT_EQ(NormaliseAspectMode(9), 0);
    EXPECT_EQ(NormaliseAspectMode(-1), 0);
    EXPECT_EQ(NormaliseAspectMode(5), 5);
    EXPECT_FLOAT_EQ(NormaliseAspectRatio(10.0f), 5.0f);
    // NaN gets the 16:9 ratio and not a limit, since it has no nearer end to be clamped to.
    EXPECT_FLOAT_EQ(NormaliseAspectRatio(NAN), 16.0f / 9.0f);
    // Zero is a value of its own for paper white, and EffectiveHdr then takes the level from the
    // display. Negative numbers and NaN become that zero, while a small positive number such as 20
    // is raised to 50.
    EXPECT_FLOAT_EQ(NormalisePaperWhite(20.0f), 50.0f);
    EXPECT_FLOAT_EQ(NormalisePaperWhite(5000.0f), 1000.0f);
    EXPECT_FLOAT_EQ(NormalisePaperWhite(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(NormalisePaperWhite(NAN), 0.0f);
    EXPECT_FLOAT_EQ(NormalisePeak(50.0f), 100.0f);
    // NaN compares false with both limits, so a plain pair of comparisons would let it through.
    // The rule sends it to the lower limit.
    EXPECT_FLOAT_EQ(ClampSetting(NAN, 0.5f, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(ClampSetting(3.0f, 0.5f, 2.5f), 2.5f);
}

TEST(RendererRules, ViewExtentsAndBounds) {
    // Extents are factors on the 640 by 448 picture, whose shape is 10:7. A window of 1920 by 896
    // is 2.142857 wide for each unit of height, and dividing by 10/7 gives x = 1.5. Only one axis
    // grows and the other stays at 1, so the original picture stays fully in view.
    ViewExtents e = ComputeViewExtents(0, 0.0f, 1920, 896);
    EXPECT_FLOAT_EQ(e.x, 1.5f);
    EXPECT_FLOAT_EQ(e.y, 1.0f);
    // A square window is narrower than 10:7, so the height grows instead: 10/7 divided by 1.
    e = ComputeViewExtents(0, 0.0f, 640, 640);
    EXPECT_FLOAT_EQ(e.x, 1.0f);
    EXPECT_FLOAT_EQ(e.y, 10.0f / 7.0f);
    e = ComputeViewExtents(1, 0.0f, 1920, 896);
    EXPECT_FLOAT_EQ(e.x, 1.0f);
    EXPECT_FLOAT_EQ(e.y, 1.0f);
    // The fixed shapes ignore the window. 4:3 is narrower than 10:7, so y = (10/7) / (4/3) =
    // 1.0714285. 16:9 and 16:10 are wider and give x = 1.2444444 and x = 1.12.
    EXPECT_FLOAT_EQ(ComputeViewExtents(2, 0.0f, 1920, 896).y, 1.0714285f);
    EXPECT_FLOAT_EQ(ComputeViewExtents(3, 0.0f, 1920, 896).x, 1.2444444f);
    EXPECT_FLOAT_EQ(ComputeViewExtents(4, 0.0f, 1920, 896).x, 1.12f);
    // A custom ratio of 20/7 is twice 10/7, hence x = 2 even though the window passed in is
    // square.
    EXPECT_FLOAT_EQ(ComputeViewExtents(5, 20.0f / 7.0f, 100, 100).x, 2.0f);
    EXPECT_FLOAT_EQ(ComputeViewExtents(9, 0.0f, 1920, 896).x, 1.5f);  // unknown modes act as auto
    // A window with no width, as a minimised one can report, has no usable shape. Both factors
    // stay at 1 and nothing is divided by zero.
    e = ComputeViewExtents(0, 0.0f, 0, 896);
    EXPECT_FLOAT_EQ(e.x, 1.0f);
    EXPECT_FLOAT_EQ(e.y, 1.0f);

    float l, t, r, b;
    // The extra width is shared between both sides: 640 * 1.5 = 960, which is 320 more than the
    // picture, so the view runs from -160 to 800. Game coordinates 0 to 640 keep their place in
    // the middle.
    ComputeViewBounds({1.5f, 1.0f}, &l, &t, &r, &b);
    EXPECT_FLOAT_EQ(l, -160.0f);
    EXPECT_FLOAT_EQ(t, 0.0f);
    EXPECT_FLOAT_EQ(r, 800.0f);
    EXPECT_FLOAT_EQ(b, 448.0f);
    // Callers may ask for a single edge, so null outputs have to be skipped.
    ComputeViewBounds({1.0f, 1.0f}, nullptr, nullptr, &r, nullptr);
    EXPECT_FLOAT_EQ(r, 640.0f);
}

TEST(RendererRules, RenderSize) {
    struct Case {
        // The settings hold the mode, the scale, the aspect mode and the view extents. Mode 1
        // scales 640 by 448 times the extents: 448 * 1.0714285 * 0.5 = 240. Mode 2 fits the shape
        // into the window first and scales afterwards: 1080 high at 4:3 is 1440 wide, and half of
        // that is 720 by 540. Each side ends between 1 and 16384, so an empty window still gives a
        // size a texture can have.
        RenderSizeSettings settings;
        uint32_t window_w, window_h, w, h;
    } cases[] = {
        {{0, 1.0f, 0, {1.5f, 1.0f}}, 1920, 896, 1920, 896},                  // match window, auto
        {{0, 1.0f, 1, {1.0f, 1.0f}}, 1920, 896, 1280, 896},                  // original, fitted
        {{1, 2.0f, 0, {1.0f, 1.0f}}, 1920, 896, 1280, 896},                  // native x2
        {{1, 0.5f, 2, {1.0f, 1.0714285f}}, 1920, 1080, 320, 240},            // native, 4:3
        {{2, 0.5f, 2, {1.0f, 1.0714285f}}, 1920, 1080, 720, 540},            // window scale, 4:3
        {{0, 1.0f, 0, {1.0f, 1.0f}}, 100000, 100, 16384, 100},               // limits
        {{0, 1.0f, 0, {1.0f, 1.0f}}, 0, 0, 1, 1},
        {{2, 0.25f, 0, {1.0f, 1.0f}}, 2, 2, 1, 1},
    };
    for (const Case& c : cases) {
        uint32_t w = 0, h = 0;
        ComputeRenderSize(c.settings, c.window_w, c.window_h, &w, &h);
        EXPECT_EQ(w, c.w) << c.window_w << "x" << c.window_h << " mode " << c.settings.mode;
        EXPECT_EQ(h, c.h) << c.window_w << "x" << c.window_h << " mode " << c.settings.mode;
    }
}

TEST(RendererRules, LetterboxAndMirror) {
    // The height limits the fit: 1080 * 640 / 448 = 1542.86, rounded to 1543. The left bar is
    // (1920 - 1542.86) / 2 = 188.57, rounded to 189. Halving the whole number 377 and dropping the
    // rest would give 188.
    PresentRect r = ComputeLetterbox(640, 448, 1920, 1080);
    EXPECT_EQ(r.x, 189);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 1543);
    EXPECT_EQ(r.height, 1080);
    r = ComputeLetterbox(1280, 896, 1280, 896);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.height, 896);
    // Now the width limits the fit, and the 552 rows left over are split into bars of 276.
    r = ComputeLetterbox(640, 448, 640, 1000);  // taller target: bars above and below
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 448);
    EXPECT_EQ(r.y, 276);

    // The mirror shows only the original picture. From a view 1.5 times as wide it takes 1920 /
    // 1.5 = 1280 columns and skips (1920 - 1280) / 2 = 320 on the left.
    r = ComputeMirrorSource(1920, 896, {1.5f, 1.0f});
    EXPECT_EQ(r.x, 320);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.height, 896);
}

TEST(RendererRules, PresentDue) {
    // With an interval of two, frames 0 and 2 are presented and the odd ones are skipped.
    const bool interval_two[] = {true, false, true, false};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(PresentDue(n, 2, false), interval_two[n]) << n;
    // The last argument overrides the interval: frame 1 would otherwise be skipped.
    EXPECT_TRUE(PresentDue(1, 2, true));
    // An interval of zero presents each frame, so it must not reach a division or remainder.
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(PresentDue(n, 0, false));
}

TEST(RendererRules, PresentModeAndComposition) {
    // The arguments say whether immediate and mailbox are supported, and immediate is preferred.
    // Vsync is the last resort because SDL supports it on every window it has claimed.
    EXPECT_EQ(ChoosePresentMode(true, true), SDL_GPU_PRESENTMODE_IMMEDIATE);
    EXPECT_EQ(ChoosePresentMode(false, true), SDL_GPU_PRESENTMODE_MAILBOX);
    EXPECT_EQ(ChoosePresentMode(false, false), SDL_GPU_PRESENTMODE_VSYNC);

    const auto SDR = SDL_GPU_SWAPCHAINCOMPOSITION_SDR;
    const auto SCRGB = SDL_GPU_SWAPCHAINCOMPOSITION_HDR_EXTENDED_LINEAR;
    const auto PQ = SDL_GPU_SWAPCHAINCOMPOSITION_HDR10_ST2084;
    struct Case {
        int mode;
        // The first flag false forces SDR in any mode. The second counts only for mode 1: without
        // it mode 1 stays SDR, while modes 2 and 3 still choose HDR. The last two say whether
        // scRGB and PQ are supported. Modes 1 and 2 try scRGB before PQ, mode 3 tries PQ first,
        // and SDR remains when neither is there.
        CompositionSupport support;
        SDL_GPUSwapchainComposition wanted;
    } cases[] = {
        {0, {true, true, true, true}, SDR},     {1, {true, false, true, true}, SDR},
        {1, {true, true, true, true}, SCRGB},   {1, {true, true, false, true}, PQ},
        {1, {true, true, false, false}, SDR},   {2, {true, false, true, true}, SCRGB},
        {2, {true, false, false, true}, PQ},    {3, {true, false, true, true}, PQ},
        {3, {true, false, true, false}, SCRGB}, {3, {true, false, false, false}, SDR},
        {2, {false, true, true, true}, SDR},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseComposition(c.mode, c.support), c.wanted) << "mode " << c.mode;
}

TEST(RendererRules, HdrBrightness) {
    float white = 0, peak = 0;
    // Zero for both settings means that the display decides. scRGB puts 1.0 at 80 nits, so a white
    // level of 2.5 is 200 nits, and a headroom of 4 over that white makes a peak of 800.
    EffectiveHdr(0.0f, 0.0f, SaneDisplayHdr(false, 2.5f, 4.0f), &white, &peak);
    EXPECT_FLOAT_EQ(white, 200.0f);
    EXPECT_FLOAT_EQ(peak, 800.0f);
    // A white level of 0 and a headroom below 1 are impossible readings. Both are treated as 1,
    // which leaves white and peak at 80 nits.
    EffectiveHdr(0.0f, 0.0f, SaneDisplayHdr(false, 0.0f, 0.5f), &white, &peak);
    EXPECT_FLOAT_EQ(white, 80.0f);
    EXPECT_FLOAT_EQ(peak, 80.0f);
    // A peak below paper white would make highlights darker than white, so the requested 100 is
    // raised to 300.
    EffectiveHdr(300.0f, 100.0f, SaneDisplayHdr(true, 1.0f, 1.0f), &white, &peak);
    EXPECT_FLOAT_EQ(white, 300.0f);
    EXPECT_FLOAT_EQ(peak, 300.0f);

    // When the first flag is false the report is zero for both, although EffectiveHdr turned the
    // very same reading into 200 and 800 nits above.
    DisplayHdrNits(SaneDisplayHdr(false, 2.5f, 4.0f), &white, &peak);
    EXPECT_FLOAT_EQ(white, 0.0f);
    EXPECT_FLOAT_EQ(peak, 0.0f);
    DisplayHdrNits(SaneDisplayHdr(true, 2.5f, 4.0f), &white, &peak);
    EXPECT_FLOAT_EQ(white, 200.0f);
    EXPECT_FLOAT_EQ(peak, 800.0f);
}

TEST(RendererRules, WindowFitsTheUsableArea) {
    // The smaller of the two side ratios scales both sides, and fractions are dropped: 1280 * 800
    // / 896 = 1142.86 becomes 1142. A usable area of zero leaves the size as it was, and a window
    // that already fits is not enlarged.
    struct Case {
        int width, height, usable_width, usable_height, out_width, out_height;
    } cases[] = {
        {1280, 896, 1920, 1040, 1280, 896},  // fits
        {1280, 896, 1280, 800, 1142, 800},   // too tall: shape kept
        {1280, 896, 1000, 2000, 1000, 700},  // too wide
        {1280, 896, 0, 0, 1280, 896},        // unknown area
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        FitWindowSize(c.width, c.height, c.usable_width, c.usable_height, &width, &height);
        EXPECT_EQ(width, c.out_width) << c.usable_width << "x" << c.usable_height;
        EXPECT_EQ(height, c.out_height) << c.usable_width << "x" << c.usable_height;
    }
}

TEST(RendererRules, BackendStatus) {
    EXPECT_EQ(BackendIndexOfDriver("vulkan"), 2);
    EXPECT_EQ(BackendIndexOfDriver("direct3d12"), 1);
    // Unknown names and null share index 0 with the automatic choice, so a zero here does not tell
    // which driver runs.
    EXPECT_EQ(BackendIndexOfDriver("gpu9"), 0);
    EXPECT_EQ(BackendIndexOfDriver(nullptr), 0);

    struct Case {
        // Status 0 has nothing to report, 1 asks for a restart, 2 tells of a fallback and 3 of a
        // hint in force. A request equal to the running backend gives 0 even when the failure flag
        // is set, as in the row with request 2 and running 2. With request 2 and an unknown
        // running driver the answer is 1.
        BackendState state;
        int status;
    } cases[] = {
        {{false, true, true, 3, 0, 0}, 0},  // no device
        {{true, true, false, 2, 0, 2}, 3},  // the hint wins
        {{true, false, false, 0, 0, 2}, 0},
        {{true, false, false, 2, 0, 2}, 0},  // auto to Vulkan while Vulkan runs
        {{true, false, false, 3, 0, 2}, 1},  // Metal needs a restart
        {{true, false, true, 1, 1, 2}, 2},   // Direct3D 12 failed, automatic runs
        {{true, false, true, 2, 1, 2}, 0},
        {{true, false, false, 0, 2, 0}, 0},  // unknown driver, automatic asked
        {{true, false, false, 2, 0, 0}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(BackendStatus(c.state), c.status) << c.state.request;
}

TEST(RendererRules, ScreenResample) {
    // 4x2 picture: red rises by 10 per column, green by 100 per row.
    std::vector<uint8_t> source(4 * 2 * 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &source[(y * 4 + x) * 4];
            p[0] = static_cast<uint8_t>(10 * x + 1);
            p[1] = static_cast<uint8_t>(100 * y);
            p[2] = 7;
            // The source alpha is 0, so the 128 expected in the output can only have been written
            // by the resampler.
            p[3] = 0;
        }
    }
    std::vector<uint8_t> out(2 * 1 * 4, 0xEE);
    // Each output pixel covers two columns and two rows. Red is the mean of 1 and 11, which is 6,
    // then of 21 and 31, which is 26. Green is the mean of 0 and 100.
    ResampleScreen(source.data(), 4, 2, out.data(), 0, 0, 0, 4, 2, 2, 1);
    const uint8_t halved[] = {6, 50, 7, 128, 26, 50, 7, 128};  // truncated 2x2 means
    EXPECT_EQ(std::memcmp(out.data(), halved, sizeof halved), 0);

    // Larger output repeats, and a rectangle past the edge repeats the edge.
    std::vector<uint8_t> big(4 * 4 * 4, 0);
    // The rectangle starts at column 2 and is 4 wide, so output columns 0 to 3 ask for source
    // columns 2 to 5. Columns 4 and 5 do not exist and read column 3, whose red is 31. Rows 2 and
    // 3 read row 1 in the same way, hence the green of 100.
    ResampleScreen(source.data(), 4, 2, big.data(), 4, 2, 0, 4, 4, 4, 4);
    EXPECT_EQ(big[0], 21);
    EXPECT_EQ(big[1 * 4], 31);
    EXPECT_EQ(big[2 * 4], 31);
    EXPECT_EQ(big[(3 * 4 + 3) * 4 + 1], 100);
    EXPECT_EQ(big[(3 * 4 + 3) * 4 + 3], 128);

    // A wider stride leaves the pixels between rows alone.
    std::vector<uint8_t> strided(3 * 2 * 4, 0xEE);
    // The stride is counted in pixels. Rows of 2 pixels lie 3 apart, so pixel 2 keeps its fill
    // value and the second row begins at pixel 3.
    ResampleScreen(source.data(), 4, 2, strided.data(), 3, 0, 0, 4, 2, 2, 2);
    EXPECT_EQ(strided[2 * 4], 0xEE);
    EXPECT_EQ(strided[3 * 4 + 1], 100);
}

TEST(RendererRules, FrameNote) {
    // With all earlier counts at zero, the first note shows the totals themselves.
    NoteCounters last{};
    NoteCounters now{5, 1, 2, 0, 0, 0, 0, 0, 3, 4};
    char note[512];
    // The counters are printed as growth since the last note, but the five values in the final
    // argument describe the present state and are printed as given. The call also stores the new
    // counters in last, which the second note below depends on.
    FormatFrameNote(note, sizeof note, now, &last, {6, 12, 48, 9, 2});
    EXPECT_STREQ(note,
                 "hit 5 miss 1 new 2 promo 0 bdefer 0 udefer 0 evict 0 inval 0 | texdl 3 texnew 4 texpend 6 | "
                 "draws 12 verts 48 meshtri 9 resident 2");
    // Growth since the last note; a counter restarted by a new window counts whole.
    NoteCounters later{8, 1, 2, 0, 0, 0, 0, 0, 1, 4};
    FormatFrameNote(note, sizeof note, later, &last, {0, 0, 0, 0, 0});
    // Hits went from 5 to 8, which prints 3. Texture downloads fell from 3 to 1, so a plain
    // subtraction would go negative, and the note prints the new count of 1.
    EXPECT_EQ(std::string(note).rfind("hit 3 miss 0 new 0", 0), 0u) << note;
    EXPECT_NE(std::string(note).find("texdl 1 texnew 0"), std::string::npos) << note;
}

TEST(RendererRules, Screenshots) {
    // A missing, zero, negative or unreadable interval gives 120, so the caller never receives
    // zero to divide by. A number too large for 32 bits stops at the maximum and does not wrap to
    // some small interval.
    EXPECT_EQ(ParseShotEvery(nullptr), 120u);
    EXPECT_EQ(ParseShotEvery("0"), 120u);
    EXPECT_EQ(ParseShotEvery("-5"), 120u);
    EXPECT_EQ(ParseShotEvery("word"), 120u);
    EXPECT_EQ(ParseShotEvery("5"), 5u);
    EXPECT_EQ(ParseShotEvery("99999999999"), UINT32_MAX);
    char name[32];
    ShotFileName(name, sizeof name, 120, "png");
    EXPECT_STREQ(name, "shot_00120.png");
    // Five digits are a minimum width and not a limit: larger frame numbers grow the name, so two
    // frames do not end up sharing a file.
    ShotFileName(name, sizeof name, 123456, "txt");
    EXPECT_STREQ(name, "shot_123456.txt");
}

TEST(RendererRules, TextureUploadBatches) {
    auto shape = [](uint32_t w, uint32_t h) { return TextureUploadShape{true, w, h, uint64_t{w} * h * 4}; };
    std::vector<TextureUploadShape> shapes = {
        shape(1, 1),        // a 256-byte row
        shape(3, 2),        // rows 256 apart, at the next 512-byte boundary
        {false, 4, 4, 64},  // no texture: left pending
        shape(0, 4),
        {true, 4, 4, 63},   // pixels of the wrong size
        shape(2048, 2048),  // 16 MiB
        shape(2048, 2048),  // would pass 32 MiB: a new batch
        shape(4096, 4096),  // 64 MiB: a batch of its own
        shape(64, 1),
    };
    std::vector<TextureUploadBatch> batches;
    std::vector<TextureUploadPlacement> places;
    PlanTextureUploads(shapes, &batches, &places);
    // Each entry holds the index into shapes, the byte offset within its batch and the row pitch.
    // The 3 by 2 texture takes two rows of 256 bytes from 512 on, so the next free byte is 1024.
    // There the first 16 MiB texture goes, with a pitch of 2048 * 4 = 8192. Offsets start again at
    // 0 with each new batch.
    const TextureUploadPlacement want[6] = {{0, 0, 256}, {1, 512, 256},  {5, 1024, 8192},
                                            {6, 0, 8192}, {7, 0, 16384}, {8, 0, 256}};
    // The check has to stop the test here, because the loop below would read past the end of a
    // shorter list.
    ASSERT_EQ(places.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(places[i].record, want[i].record) << i;
        EXPECT_EQ(places[i].offset, want[i].offset) << i;
        EXPECT_EQ(places[i].pitch, want[i].pitch) << i;
    }
    // The first field counts in places, not in shapes: batch 1 starts at place 3, which is record
    // 6. A second 16 MiB picture in batch 0 would make 32 MiB plus 1024 bytes, just over the
    // limit. The 64 MiB texture is over it by itself and is still planned, not dropped.
    const TextureUploadBatch want_batches[4] = {
        {0, 3, 1024 + (16u << 20)}, {3, 1, 16u << 20}, {4, 1, 64u << 20}, {5, 1, 256}};
    ASSERT_EQ(batches.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(batches[i].first, want_batches[i].first) << i;
        EXPECT_EQ(batches[i].count, want_batches[i].count) << i;
        EXPECT_EQ(batches[i].size, want_batches[i].size) << i;
    }
}

TEST(RendererRules, PlainPerspective) {
    // Elements 10 and 14 are the free depth terms. Element 11 being 1 with element 15 at 0 makes
    // the clip w equal to the view depth.
    float p[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 1, 0, 0, 3, 0};
    EXPECT_TRUE(IsPlainPerspective(p));
    // These elements must be zero for the plain form. Each pass changes one in a fresh copy, so a
    // failure names the element that was not checked.
    for (int i : {2, 3, 6, 7, 15}) {
        float q[16];
        std::copy(p, p + 16, q);
        q[i] = 0.25f;
        EXPECT_FALSE(IsPlainPerspective(q)) << i;
    }
    // Element 11 has to be exactly 1, not merely nonzero: a matrix that scales w by 2 is refused.
    // This edits the shared matrix, so it comes after the loop.
    p[11] = 2.0f;
    EXPECT_FALSE(IsPlainPerspective(p));
}

}  // namespace
