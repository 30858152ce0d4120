// The company logos without input and with a press, in both video modes, and
// the controller check's way on to the language choice.
#include "game/system/gphase_boot.h"

#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frames the logo phase spends in each step until it asks for the title.
std::vector<int> LogoSteps(GPHASE_NODE& node) {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    ctrl->Init();
    ctrl->leaf = ctrl->root = &node;
    node = GPHASE_NODE{};
    node.phase = 4;
    while (!init_Logo_Main()) {
    }
    node.step = 0;
    node.timer = 0;
    std::vector<int> frames(13, 0);
    for (int frame = 0; frame < 2000 && ctrl->request != 15; ++frame) {
        const int step = node.step;
        ++frames[step];
        one_Logo_Main();
    }
    EXPECT_EQ(ctrl->request, 15);
    end_Logo_Main();
    ctrl->Init();
    return frames;
}

TEST(BootLogos, EachLogoStaysItsTimeAndTheNextComesAfterAPause) {
    pad_wrk[0] = PAD_WRK{};
    pad_lock[0] = 0;
    for (int mode : {VIDEO_MODE_480P, VIDEO_MODE_PAL}) {
        GetSysWrk()->video_mode = uint8_t(mode);
        const int shown = mode == VIDEO_MODE_PAL ? 75 : 90;
        const int pause = mode == VIDEO_MODE_PAL ? 26 : 31;
        GPHASE_NODE node;
        const std::vector<int> frames = LogoSteps(node);
        // Without game data the layout request is refused, so each wait for its
        // animation takes one frame.
        EXPECT_EQ(frames, std::vector<int>({1, 1, shown, 1, pause, 1, shown, 1, pause, 1, shown, 1, 1})) << mode;
    }
    GetSysWrk()->video_mode = VIDEO_MODE_480P;
}

TEST(BootLogos, AnyPressGoesStraightToTheTitle) {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    GPHASE_NODE node;
    node.phase = 4;
    ctrl->Init();
    ctrl->leaf = ctrl->root = &node;
    ASSERT_TRUE(init_Logo_Main());
    for (int i = 0; i < 5; ++i) one_Logo_Main();
    pad_lock[0] = 0;
    pad_wrk[0].pressed = PAD_L3;
    EXPECT_EQ(one_Logo_Main(), 1);
    EXPECT_EQ(ctrl->request, 15);
    pad_wrk[0].pressed = 0;
    end_Logo_Main();
    ctrl->Init();
}

}  // namespace
