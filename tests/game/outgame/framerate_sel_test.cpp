// The video-mode choice: a move switches at once for a trial that reverts
// unless decided, and the cursor stays put while a trial runs.
#include "game/outgame/framerate_sel.h"

#include "game/2d/menu_csr.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/screen_harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> switches;

}  // namespace

// The display switch, seen by the tests: only the mode changes.
extern "C" void __wrap__Z15ChangeVideoModei(int mode) {
    switches.push_back(mode);
    GetSysWrk()->video_mode = uint8_t(mode);
}

namespace {

class FrameRate : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        switches.clear();
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        ASSERT_TRUE(Enter(18));
        ASSERT_EQ(MenuCsrGetPos(18), 2);
    }
    void TearDown() override {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        Harness::TearDown();
    }
};

TEST_F(FrameRate, AMoveToPalSwitchesAtOnceAndRevertsAfter375Frames) {
    Step(PAD_LEFT);
    EXPECT_EQ(switches, std::vector<int>{VIDEO_MODE_PAL});
    EXPECT_EQ(framerate_timer, 375);
    for (int i = 0; i < 374; ++i) Step();
    EXPECT_EQ(GetSysWrk()->video_mode, VIDEO_MODE_PAL);
    Step();
    EXPECT_EQ(GetSysWrk()->video_mode, VIDEO_MODE_NTSC);
    EXPECT_EQ(framerate_timer, 0);
    EXPECT_EQ(MenuCsrGetPos(18), 2);
}

TEST_F(FrameRate, BackRevertsDecideConfirmsAndTheCursorWaitsForTheTrial) {
    Step(PAD_RIGHT);  // wraps to 480p
    EXPECT_EQ(GetSysWrk()->video_mode, VIDEO_MODE_480P);
    EXPECT_EQ(framerate_timer, 450);
    Step(PAD_RIGHT);
    EXPECT_EQ(MenuCsrGetPos(18), 0) << "no move during a trial";
    Step(PAD_TRIANGLE);
    EXPECT_EQ(GetSysWrk()->video_mode, VIDEO_MODE_NTSC);
    EXPECT_EQ(MenuCsrGetPos(18), 2);
    EXPECT_EQ(GetGPhaseCtrl()->target, 18) << "back ends the trial, not the screen";

    Step(PAD_LEFT);
    Step(PAD_CROSS);
    EXPECT_EQ(framerate_mode, VIDEO_MODE_PAL);
    EXPECT_EQ(framerate_timer, 0);
    for (int i = 0; i < 400; ++i) Step();
    EXPECT_EQ(GetSysWrk()->video_mode, VIDEO_MODE_PAL);
    Step(PAD_CROSS);
    EXPECT_TRUE(Changed(18, 5));
}

}  // namespace
