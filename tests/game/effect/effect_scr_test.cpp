// The blur, focus, contrast, negative and overlap filters on the
// device-less renderer: what each draws from which picture, at which alpha
// and offset, and when its slot is freed.
#include "game/effect/effect_scr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/effect/effect.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_pass.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/map/map_camera_approach.h"
#include "game/system/sys_wrk.h"
#include "tests/game/effect/screen_filter_fixture.h"

namespace effect_scr_testCases {

using namespace ScreenFilterFixture;

// Starts each test at frame count 0 and restores the camera, the frame count and the cross-fade
// switch, because the overlap test changes all three and they are shared with other tests.
class ScreenFilter : public ScreenFilterTest {
protected:
    void SetUp() override {
        ScreenFilterTest::SetUp();
        frame_count = GetSysWrk()->frame_count;
        GetSysWrk()->frame_count = 0;
        const float* p = gra3dcamGetPosition();
        // The values are copied, since the pointer may show the live position that a test goes on
        // to change.
        for (int i = 0; i < 3; ++i) saved_cam[i] = p[i];
    }
    void TearDown() override {
        gra3dcamSetPosition(saved_cam[0], saved_cam[1], saved_cam[2]);
        ApproachCameraCrossFadeSW(0);
        GetSysWrk()->frame_count = frame_count;
        ScreenFilterTest::TearDown();
    }
    float saved_cam[3] = {};
    int32_t frame_count = 0;
};

TEST_F(ScreenFilter, FocusDrawsFourOffsetCopiesAtAlphaForty) {
    for (const int strength : {10, 20}) {
        const size_t before = Draws();
        SubFocus(0.1f, 0.1f, 639.9f, 447.9f, 640, 448, 0, 0, strength);
        ASSERT_EQ(Draws(), before + 4) << strength;
        // The offset grows with strength: 10 gives 0.25 pixel and 20 gives 0.5, one copy towards
        // each diagonal.
        const float o = strength / 40.0f;
        const float corners[4][2] = {{-o, -o}, {o, -o}, {-o, o}, {o, o}};
        for (int k = 0; k < 4; ++k) {
            const SpriteVertex& v = Vertex(g_renderer.frame.draws[before + k], 0);
            // Turns the vertex from the -1 to 1 range back into pixels of a 640 x 448 screen; y is
            // flipped because it points up there. For strength 20 the first copy starts at -0.5 -
            // 0.5 = -1.
            EXPECT_NEAR((v.x + 1.0f) * 320.0f, -0.5f + corners[k][0], 1e-3f) << strength << " copy " << k;
            EXPECT_NEAR((1.0f - v.y) * 224.0f, -0.5f + corners[k][1], 1e-3f) << strength << " copy " << k;
            EXPECT_NEAR(Alpha(before + k), 40.0f, 0.01f);
        }
    }
    const size_t before = Draws();
    // 4 x 5 = 20; the alpha reaches 40 at strength 10 and is still 40 at 20.
    SubFocus(0.1f, 0.1f, 639.9f, 447.9f, 640, 448, 0, 0, 5);
    EXPECT_NEAR(Alpha(before), 20.0f, 0.01f) << "4 x strength below 10";
    SubFocus(0.1f, 0.1f, 639.9f, 447.9f, 640, 448, 0, 0, 0);
    // The count still stands at the four draws of strength 5, so strength 0 added none.
    EXPECT_EQ(Draws(), before + 4);
}

TEST_F(ScreenFilter, FocusFreesAOneFrameSlotOnlyWhenItDrew) {
    EFFECT_CONT* s = SetEffects(5, EFF_REQ_ONE_FRAME, 0);
    ASSERT_NE(s, nullptr);
    SetFocus(s);
    EXPECT_EQ(s->eff_type, 5) << "strength 0 draws nothing and keeps the slot";
    // This entry holds the focus strength, so the slot now has something to draw and only the
    // run's state can hold it back.
    s->dat_b[2] = 20;
    eff_focus.run.state = 0;
    SetFocus(s);
    EXPECT_EQ(s->eff_type, 5) << "the focus run is not idle";
    // State 3 is idle. The slot's own focus is drawn only then, and it is freed once drawn.
    eff_focus.run.state = 3;
    const size_t before = Draws();
    SetFocus(s);
    EXPECT_EQ(Draws(), before + 4);
    EXPECT_EQ(s->eff_type, 0);

    // The other handlers free a one-frame slot drawn or not.
    EFFECT_CONT* black = SetEffects(9, EFF_REQ_ONE_FRAME, 0);
    ASSERT_NE(black, nullptr);
    SetBlackFilter(black);
    EXPECT_EQ(black->eff_type, 0);
}

TEST_F(ScreenFilter, OverlapShowsTheOldPictureThenFadesItOut) {
    EFFECT_CONT* s = SetEffects(6, EFF_REQ_ONE_FRAME, 4);
    ASSERT_NE(s, nullptr);
    // A length of 4 takes 128 / 4 = 32 off the alpha per frame, after the first frame at 128.
    const float expected[] = {96, 64, 32};
    InitEffectScrEF();
    size_t before = Draws();
    SetOverRap(s);
    ASSERT_EQ(Draws(), before + 1);
    EXPECT_NEAR(Alpha(before), 128.0f, 0.01f) << "the displayed frame at full alpha";
    EXPECT_EQ(*GetGsRegCached(GS_REG_TEX1_1), 0x141u);
    for (const float a : expected) {
        // A round is one frame: the count moves on, InitEffectScrEF runs and then the handler
        // draws.
        GetSysWrk()->frame_count += 1;
        InitEffectScrEF();
        before = Draws();
        SetOverRap(s);
        ASSERT_EQ(Draws(), before + 1) << a;
        // The fixed alpha sits in the register from bit 32 up, above the blend setting. The cast
        // binds before the shift and the shift before the or, so 96 becomes 96 << 32 joined with
        // 0x64.
        EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), 0x64u | uint64_t(a) << 32) << a;
    }
    // The fade is lowered after the draw: the last frame shows 32 and leaves 0.
    EXPECT_EQ(overlap_alp, 0.0f);
    EXPECT_EQ(s->eff_type, 0) << "a one-frame slot ends with the fade";

    // Persistent: idle until the camera cuts or the approach camera asks.
    s = SetEffects(6, EFF_REQ_PERSIST, 0);
    InitEffectScrEF();
    before = Draws();
    SetOverRap(s);
    EXPECT_EQ(Draws(), before);
    ApproachCameraCrossFadeSW(1);
    InitEffectScrEF();
    SetOverRap(s);
    EXPECT_EQ(Draws(), before + 1);
    EXPECT_EQ(GetApproachCameraCrossFade(), 0) << "switched off";
    // Without a length the step is 128 / 16 = 8, so one draw leaves 120.
    EXPECT_FLOAT_EQ(overlap_alp, 120.0f) << "16 frames without a length";
    const float* p = gra3dcamGetPosition();
    // A move of 6 in one frame counts as a cut. Had the running fade merely gone on, the next line
    // would find 120 - 8 = 112.
    gra3dcamSetPosition(p[0] + 6.0f, p[1], p[2]);
    InitEffectScrEF();
    SetOverRap(s);
    EXPECT_FLOAT_EQ(overlap_alp, 120.0f) << "a cut starts afresh";
}

TEST_F(ScreenFilter, NegativeRequestsAndMixes) {
    // The arguments are the in, hold and out times. With an in time of 0 the request begins in
    // phase 1, the hold.
    CallNega2(0, 10, 5);
    EFFECT_CONT* s = EffectGetScreenCont(10);
    ASSERT_EQ(s->eff_type, 10);
    EXPECT_EQ(s->req_flags, EFF_REQ_TIMED);
    EXPECT_EQ(s->dat_b[2], 64);
    EXPECT_EQ(s->dat_b[3], 196);
    EXPECT_EQ(s->keep_time, 10u);
    EXPECT_EQ(s->out_time, 5u);
    EXPECT_EQ(s->phase, 1u);

    // The hold shows the pure negative: the picture at alpha 0 over the
    // level minus the frame.
    size_t before = Draws();
    // Each call makes two draws, the negative and then the picture over it, so the picture's draws
    // below are at before + 1, + 3, + 5, + 7 and + 9.
    SetNega(s);
    ASSERT_EQ(Draws(), before + 2);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), 0x44u);
    EXPECT_FLOAT_EQ(Vertex(g_renderer.frame.draws[before], 0).r, 64.0f / 255.0f);
    EXPECT_EQ(Alpha(before + 1), 0.0f);

    // Untimed, the mix follows the requester's byte.
    uint8_t mix = 32;
    // The slot keeps the address of mix and reads it on each draw, so the variable must live as
    // long as the slot is drawn. The picture's alpha is 128 - mix: 32 gives 96 and 0 gives 128.
    s = SetEffects(10, EFF_REQ_PERSIST, 255, 128, &mix);
    ASSERT_NE(s, nullptr);
    before = Draws();
    SetNega(s);
    EXPECT_NEAR(Alpha(before + 1), 96.0f, 0.01f);
    mix = 0;
    SetNega(s);
    EXPECT_NEAR(Alpha(before + 3), 128.0f, 0.01f);

    // A request without its byte, or a ramp without length, reads nothing
    // and divides by nothing: no byte shows the picture, an in ramp without
    // length counts as run through, an out ramp without length as ended.
    s->pnt[0] = nullptr;
    SetNega(s);
    EXPECT_NEAR(Alpha(before + 5), 128.0f, 0.01f);
    s->req_flags = EFF_REQ_TIMED;
    // Phase 0 is the way in and phase 2 the way out. An in ramp of length 0 must show the pure
    // negative, the picture at alpha 0, without dividing by its length.
    s->phase = 0, s->in_time = 0, s->keep_time = 4;
    SetNega(s);
    EXPECT_EQ(Alpha(before + 7), 0.0f);
    s->phase = 2, s->out_time = 0;
    SetNega(s);
    EXPECT_NEAR(Alpha(before + 9), 128.0f, 0.01f);
}

TEST_F(ScreenFilter, ContrastAndBlurDrawTheirState) {
    size_t before = Draws();
    SubContrast(1, 100, 128);
    ASSERT_EQ(Draws(), before + 2) << "the clamp draws its quad twice";
    EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), 0x84u);
    // Mode 0 draws its quad once, which brings the total to three.
    SubContrast(0, 100, 64);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), 0x48u);
    EXPECT_EQ(Draws(), before + 3);

    // Blur 1000 / 1800: the previous picture unmoved over the screen; the
    // idle run captures the picture and the copy keeps it for the blur.
    RunBlur(nullptr);
    EffectOthBufCopy();
    EFFECT_CONT* s = SetEffects(3, EFF_REQ_ONE_FRAME, 1, 128, 1000, 1800, 320.0f, 224.0f);
    ASSERT_NE(s, nullptr);
    before = Draws();
    SetBlur(s);
    ASSERT_EQ(Draws(), before + 1);
    const DrawCommand& c = g_renderer.frame.draws.back();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // Takes the bounding box of all vertices, so the check does not depend on their order.
    for (uint32_t i = 0; i < c.vertex_count; ++i) {
        float x, y;
        Pixel(i, &x, &y);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    EXPECT_NEAR(x0, -0.5f, 1e-3f);
    EXPECT_NEAR(y0, -0.5f, 1e-3f);
    EXPECT_NEAR(x1, 639.5f, 1e-3f);
    EXPECT_NEAR(y1, 447.5f, 1e-3f);
    EXPECT_EQ(s->eff_type, 0);

    // The fan: 28 triangles, clear at the centre, strong at the corners.
    s = SetEffects(3, EFF_REQ_PERSIST, 4, 128, 1000, 1800, 320.0f, 224.0f);
    SetBlur(s);
    // 28 triangles of three vertices make 84; vertex 0, read next, is the centre.
    ASSERT_EQ(g_renderer.frame.draws.back().vertex_count, 84u);
    EXPECT_LT(Alpha(Draws() - 1, 0), 128 * 0.09f + 0.01f);
    eff_wrk.blur_off = 1;
    before = Draws();
    SetBlur(s);
    // Switched back before the check, because eff_wrk is shared with the tests that follow.
    eff_wrk.blur_off = 0;
    EXPECT_EQ(Draws(), before);
}

TEST_F(ScreenFilter, TheBlurRunRampsInAndOut) {
    RunBlur(nullptr);
    EffectOthBufCopy();
    CallBlur2(2, 1, 2, 100, 1.0f, 180.0f, 320.0f, 224.0f);
    // In 2, hold 1 and out 2 frames at alpha 100. The ramp follows a sine, so half way is 100 x
    // sin 45 degrees = 70.7 and not 50; the last frame still draws, at alpha 0.
    const float expected[] = {100 * 0.70710678f, 100, 100, 100 * 0.70710678f, 0};
    for (const float a : expected) {
        const size_t before = Draws();
        RunBlur(nullptr);
        ASSERT_EQ(Draws(), before + 1) << a;
        // The alpha is cut to a whole number, so 70.7 is drawn as 70.
        EXPECT_NEAR(Alpha(before), int(a), 0.01f);
    }
    EXPECT_EQ(eff_blur.run.state, 3);
    const size_t before = Draws();
    RunBlur(nullptr);
    EXPECT_EQ(Draws(), before) << "idle: only the capture";
}

// Each filter shows through the effect pass when its slot is requested.
TEST_F(ScreenFilter, EveryScreenFilterShowsWhenRequested) {
    eff_wrk.story_scr_on = 0;  // no story preset adds its own filters
    RunBlur(nullptr);
    EffectOthBufCopy();
    // Runs one whole effect pass and answers how many draws it added.
    auto frame = [&] {
        const size_t before = Draws();
        EffectDrawMain(0);
        return Draws() - before;
    };
    // Measured before any request, as the pass may draw something of its own; a filter must add to
    // this number.
    const size_t bare = frame();
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so a case can hold its
        // request and make it only when its turn comes.
        EFFECT_CONT* (*request)();
    };
    const Case cases[] = {
        {"noise", [] { return SetEffects(2, EFF_REQ_ONE_FRAME, 0, 40.0f, 8.0f, 64, 128); }},
        {"blur", [] { return SetEffects(3, EFF_REQ_ONE_FRAME, 1, 64, 1000, 1800, 320.0f, 224.0f); }},
        {"deform", [] { return SetEffects(4, EFF_REQ_ONE_FRAME, 5, 40); }},
        {"focus", [] { return SetEffects(5, EFF_REQ_ONE_FRAME, 20); }},
        {"overlap", [] { return SetEffects(6, EFF_REQ_ONE_FRAME, 4); }},
        {"fade frame", [] { return SetEffects(7, EFF_REQ_ONE_FRAME, 64, 0); }},
        {"black filter", [] { return SetEffects(9, EFF_REQ_ONE_FRAME, 64); }},
        {"negative", [] { return SetEffects(10, EFF_REQ_TIMED, 64, 128, 0, 4, 0); }},
        {"contrast 2", [] { return SetEffects(11, EFF_REQ_ONE_FRAME, 64, 64); }},
        {"contrast 2, second slot", [] { return SetEffects(12, EFF_REQ_ONE_FRAME, 64, 64); }},
        {"contrast 3", [] { return SetEffects(13, EFF_REQ_ONE_FRAME, 64, 64); }},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.request(), nullptr) << c.name;
        EXPECT_GT(frame(), bare) << c.name;
        // Ends the request before the next case; the negative, with a hold of 4, could otherwise
        // still draw and be counted there.
        CutEffects(10);
    }
    ScreenFlashWhite(4);
    EXPECT_EQ(frame(), bare + 1) << "the flash";
}

}  // namespace effect_scr_testCases
