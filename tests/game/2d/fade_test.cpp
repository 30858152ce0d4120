// The screen fade: its alpha per frame, when it draws and what it leaves.
#include "game/2d/fade.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/2d/g2d_draw.h"
#include "vantor/renderer/renderer_draw_fixture.h"

namespace {

using namespace RendererDrawFixture;

using Fade = RecordingTest;

// Steps the fade once; the alpha it drew (0..128), or -1 when it drew
// nothing.
int Step() {
    const size_t before = g_draws.size();
    FadeMain();
    if (g_draws.size() == before) return -1;
    EXPECT_EQ(g_draws.size(), before + 1);
    return static_cast<int>(g_vertices[g_draws.back().first_vertex].a * 128.0f + 0.5f);
}

TEST_F(Fade, FadeInDrawsDownToItsLastStepThenStops) {
    FadeCtrlInit();
    EXPECT_EQ(fade_ctrl.alpha, 128);
    EXPECT_EQ(GetFadeState(), 1);
    EXPECT_EQ(Step(), 128);  // covered while idle

    FadeInReq(0, 0, 0, 32);
    EXPECT_EQ(fade_ctrl.step, 4);
    EXPECT_EQ(GetFadeState(), 0);
    for (int frame = 0; frame < 30; ++frame) ASSERT_EQ(Step(), 128 - 4 * frame) << frame;
    EXPECT_EQ(Step(), -1);  // the 31st call ends it without drawing
    EXPECT_EQ(GetFadeState(), 1);
    EXPECT_EQ(fade_ctrl.alpha, 0);
    EXPECT_EQ(Step(), -1);  // clear while idle

    FadeInReq(0, 0, 0, 1);
    EXPECT_EQ(Step(), -1);
    EXPECT_EQ(GetFadeState(), 1);

    FadeInReq(0, 0, 0, 0);
    EXPECT_EQ(GetFadeState(), 1);
    EXPECT_EQ(fade_ctrl.alpha, 0);
}

TEST_F(Fade, FadeOutReachesCoveredExactlyAndStaysCovered) {
    FadeCtrlInit();
    FadeOutReq(255, 255, 255, 30);
    EXPECT_EQ(fade_ctrl.step, 4);
    EXPECT_EQ(fade_ctrl.alpha, 8);
    std::vector<int> drawn;
    for (int frame = 0; frame < 30; ++frame) drawn.push_back(Step());
    EXPECT_EQ(drawn.front(), 8);
    EXPECT_EQ(drawn.back(), 124);
    EXPECT_EQ(fade_ctrl.alpha, 128);
    EXPECT_EQ(GetFadeState(), 1);
    EXPECT_EQ(GetFadeAlpha(1), 0);
    EXPECT_EQ(Step(), 128);  // white stays over the screen
    EXPECT_FLOAT_EQ(g_vertices[g_draws.back().first_vertex].r, 1.0f);
    EXPECT_EQ(g_draws.back().texture, g_renderer.device.white_texture);

    // Long fades step by one from clear: 128 calls to cover.
    FadeOutReq(0, 0, 0, 200);
    EXPECT_EQ(fade_ctrl.alpha, 0);
    int calls = 0;
    while (GetFadeState() == 0 && calls < 1000) {
        Step();
        ++calls;
    }
    EXPECT_EQ(calls, 128);

    FadeOutReq(0, 0, 0, 0);
    EXPECT_EQ(GetFadeState(), 1);
    EXPECT_EQ(fade_ctrl.alpha, 128);

    // During a fade-in the complement rises toward 128.
    FadeInReq(0, 0, 0, 16);
    Step();
    Step();
    EXPECT_EQ(GetFadeAlpha(1), 16);
    EXPECT_EQ(GetFadeAlpha(0), 112);
}

TEST_F(Fade, InitG2DDrawCoversTheScreen) {
    FadeInReq(0, 0, 0, 0);
    InitG2DDraw();
    EXPECT_EQ(fade_ctrl.mode, 0);
    EXPECT_EQ(fade_ctrl.alpha, 128);
    EXPECT_EQ(fade_ctrl.r, 0);
}

}  // namespace
