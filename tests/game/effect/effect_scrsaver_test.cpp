// The screen saver: when it starts and stops, what counts as input, the
// film damage's intensity with no picture, the jerk and the flicker of the
// frame copy, and the film lines standing still in the photo sequence.
#include "game/effect/effect_scrsaver.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/effect/effect.h"
#include "game/ingame/ingame_wrk.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/system_heap.h"
#include "tests/game/effect/screen_filter_fixture.h"

namespace effect_scrsaver_testCases {

using namespace ScreenFilterFixture;

// The files asked for, in order. It is a global because the file functions below are lambdas
// without captures.
std::vector<int> g_loads;
// The answer to whether a load has ended; a test sets it to false to hold the saver in its waiting
// state.
bool g_loaded = true;

// Runs the saver with its own file functions, a neutral pad and the real world, and keeps the pad
// state to put back afterwards.
class ScreenSaver : public ScreenFilterTest {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        ScreenFilterTest::SetUp();
        saved_pad = pad_wrk[0];
        saved_lock = pad_lock[0];
        pad_lock[0] = 0;
        Neutral();
        g_loads.clear();
        g_loaded = true;
        ingame_wrk.world = 0;
        scrsaver_file_ops.size = [](int) { return 4096; };
        // Notes the file and answers load id 5 without filling the buffer, so the tests look at
        // states and draws and not at picture contents.
        scrsaver_file_ops.load = [](int file, void*) {
            g_loads.push_back(file);
            return 5;
        };
        scrsaver_file_ops.is_loaded = [](int) { return int(g_loaded); };
        ScreenSaverInit();
    }
    void TearDown() override {
        ScreenSaverInit();  // (the test frees the buffer itself)
        scrsaver_file_ops = scrsaver_game_file_ops;
        pad_wrk[0] = saved_pad;
        pad_lock[0] = saved_lock;
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        ingame_wrk.world = 0;
        eff_wrk.dither_off = 0;
        ScreenFilterTest::TearDown();
    }
    static void Neutral() {
        pad_wrk[0].held = 0;
        // 128 is the centre of a stick axis.
        for (uint8_t& a : pad_wrk[0].analog) a = 128;
    }
    // Idle frames until the saver plays; the frame it plays on, or -1.
    static int PlaysOn(int limit) {
        // Counts from 1, so the result is the number of calls made, including the one that reached
        // state 2.
        for (int f = 1; f <= limit; ++f) {
            ScreenSaverMain();
            if (scrsaver_ctrl.state == 2) return f;
        }
        return -1;
    }
    // One frame with a button held stops the saver; the pad is then neutral again so the next idle
    // count can begin.
    static void Stop() {
        pad_wrk[0].held = PAD_CROSS;
        ScreenSaverMain();
        Neutral();
    }
    PAD_WRK saved_pad{};
    int32_t saved_lock = 0;
};

TEST_F(ScreenSaver, StartsAfterFiveIdleMinutesAndStopsOnTheFirstInput) {
    // Five minutes at 30 frames a second are 300 x 30 = 9000, so this loop stops one frame short.
    for (int f = 1; f < 9000; ++f) ScreenSaverMain();
    EXPECT_EQ(scrsaver_ctrl.state, 0);
    ScreenSaverMain();
    EXPECT_EQ(scrsaver_ctrl.state, 1) << "the 9000th idle frame asks for the pictures";
    EXPECT_EQ(g_loads, (std::vector<int>{1})) << "the real world: file 1";
    ScreenSaverMain();
    EXPECT_EQ(scrsaver_ctrl.state, 2) << "playing on frame 9001";
    ScreenSaverMain();
    EXPECT_EQ(scrsaver_ctrl.idle_cnt, 9000) << "held at the limit while it plays";
    EXPECT_GT(scrsaver_ctrl.tex_cnt, 0);
    Stop();
    EXPECT_EQ(scrsaver_ctrl.state, 0);
    EXPECT_EQ(scrsaver_ctrl.buf, nullptr) << "the buffer is freed";
    EXPECT_EQ(scrsaver_ctrl.load_id, -1);
    EXPECT_EQ(scrsaver_ctrl.idle_cnt, 0);

    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    ingame_wrk.world = 1;
    // PAL counts 300 x 25 = 7500 idle frames, and the saver plays one frame later, once the load
    // has ended.
    EXPECT_EQ(PlaysOn(9001), 7501);
    EXPECT_EQ(g_loads.back(), 0) << "the dream world: file 0";
    Stop();
    // The load not ended yet: it waits in state 1.
    g_loaded = false;
    // 7600 frames are past the 7501 that would do if the load had ended.
    EXPECT_EQ(PlaysOn(7600), -1);
    EXPECT_EQ(scrsaver_ctrl.state, 1);
    g_loaded = true;
    ScreenSaverMain();
    EXPECT_EQ(scrsaver_ctrl.state, 2);
    Stop();
}

TEST_F(ScreenSaver, AStickFiftyFromCentreIsIdleFiftyOneIsInput) {
    // Pairs of axis and value: 178 and 78 lie 50 from the centre 128, while 179 and 77 lie 51
    // away.
    const int cases[][2] = {{2, 178}, {2, 78}, {0, 178}, {3, 179}, {1, 77}};
    const bool input[] = {false, false, false, true, true};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Neutral();
        // Starting from 10 tells the two outcomes apart: an idle frame gives 11, an input gives 0.
        scrsaver_ctrl.idle_cnt = 10;
        pad_wrk[0].analog[cases[i][0]] = uint8_t(cases[i][1]);
        ScreenSaverMain();
        EXPECT_EQ(scrsaver_ctrl.idle_cnt, input[i] ? 0 : 11);
    }
    Neutral();
    pad_wrk[0].held = PAD_L2;
    ScreenSaverMain();
    EXPECT_EQ(scrsaver_ctrl.idle_cnt, 0) << "any button";
}

TEST_F(ScreenSaver, FilmDamageRunsAt64WithoutAPictureAndLinesFreezeInThePhotoSequence) {
    ASSERT_EQ(PlaysOn(9001), 9001);
    eff_wrk.dither_off = 1;
    eff_wrk.photo_seq = 1;
    // With no picture left and no flash, the film line is what the last draw shows.
    scrsaver_ctrl.tex.left = 0;
    scrsaver_ctrl.tex_cnt = 0;
    scrsaver_ctrl.flash_alpha = 0;
    EFF_FILM_LINE& line = scrsaver_ctrl.line[0];
    line = EFF_FILM_LINE{50, 320.0f, 300.0f, 1.0f, 0.5f, 1};
    size_t before = Draws();
    ScreenSaverDraw();
    ASSERT_GT(Draws(), before);
    EXPECT_NEAR(Alpha(Draws() - 1), 64.0f, 0.6f) << "the last draw is the line, at intensity 64";
    EXPECT_EQ(line.life, 50) << "frozen";
    EXPECT_EQ(line.x, 320.0f);

    // A picture half through its threshold: intensity (64 + 100 x 28) mod 256.
    SCRSAVER_TEX& x = scrsaver_ctrl.tex;
    // The 28 is 128 - alpha_ref. 64 + 2800 = 2864, and less 11 x 256 = 2816 this leaves 48.
    x.left = 5, x.alpha = 60, x.alpha_ref = 100, x.blur = 0, x.scale = 2.5f;
    ScreenSaverDraw();
    EXPECT_NEAR(Alpha(Draws() - 1), 48.0f, 0.6f);
    // Put back here, because this fixture's TearDown resets dither_off but not photo_seq.
    eff_wrk.photo_seq = 0;
    Stop();
}

TEST_F(ScreenSaver, AJerkShowsOnTwoFramesAndTheFrameCopyFlickersOneFrameInThree) {
    EffFilmShakeInit();
    size_t before = Draws();
    // An argument of 1 starts a jerk, and 0 below lets it run without starting another. The draw
    // count was taken before this call, so a draw made here would appear as frame 0.
    EffFilmShakeDraw(1.0f);
    EXPECT_EQ(scrsaver_ctrl.shake_cnt, 4);
    std::vector<std::vector<int>> shown;
    for (int f = 0; f < 5; ++f) {
        EffFilmShakeDraw(0.0f);
        if (Draws() > before) shown.push_back({f, scrsaver_ctrl.shake_dy, scrsaver_ctrl.shake_alpha});
        before = Draws();
    }
    EXPECT_EQ(shown, (std::vector<std::vector<int>>{{1, -60, 127}, {2, -85, 180}}));
    EXPECT_FLOAT_EQ(scrsaver_ctrl.shake_sy, 1.0f + 0.70710677f);

    ScreenSaverOneTexInit(&scrsaver_ctrl.tex, 40);
    // 40 frames outlast the nine steps below, so the picture does not change during the flicker.
    scrsaver_ctrl.tex_cnt = 40;
    std::vector<int> flicker;
    for (int f = 0; f < 9; ++f) ScreenSaverPlayMain(&scrsaver_ctrl), flicker.push_back(scrsaver_ctrl.flash_alpha);
    EXPECT_EQ(flicker, (std::vector<int>{0, 30, 0, 0, 30, 0, 0, 30, 0}));
}

TEST_F(ScreenSaver, APictureBuildsUpThroughItsThresholdAndVanishes) {
    SCRSAVER_TEX x;
    ScreenSaverOneTexInit(&x, 100);
    EXPECT_EQ(x.alpha_ref, 128);
    EXPECT_GE(x.scale, 2.2f);
    // The step leaves the countdown to its caller, so the loop lowers left itself and gathers 100
    // thresholds, one per frame.
    std::vector<int> refs;
    while (x.left > 0) ScreenSaverOneTexStep(&x), refs.push_back(x.alpha_ref), --x.left;
    EXPECT_EQ(refs.front(), 128) << "nothing shows on the first frame";
    // The fade-in's share of the 100 frames, by the weights in_w and out_w and rounded down.
    const int t_in = x.in_w * 100 / (x.in_w + x.out_w);
    EXPECT_EQ(refs[size_t(t_in)], 0) << "fully shown where the fade-out begins";
    EXPECT_GT(refs.back(), 0);
    // Up to that frame the threshold may stay or fall but not rise, so more of the picture shows
    // as it builds up.
    for (size_t i = 1; i < size_t(t_in); ++i) EXPECT_LE(refs[i], refs[i - 1]);
}

}  // namespace effect_scrsaver_testCases
