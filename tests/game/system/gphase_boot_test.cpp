// The company logos without input and with a press, in both video modes, and
// the controller check's way on to the language choice, with and without the
// controller message.
#include "game/system/gphase_boot.h"

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/common/cap_ctl.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/card.h"
#include "support/card_script.h"
#include "support/sound_system.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The controller message's window (layout file 4843): one panel that fades
// in and out.
TestSound::System boot_window_files([](TestSound::DataSet& set) {
    TestB2d::Writer w;
    w.Label("_RegistSprite_").Rect(1, 0x80603018u, 480, 144).End();
    w.Label("in", 1).Select(1).KeyAlpha(0, 0).KeyAlpha(128, 4).End();
    w.Label("out", 1).Select(1).KeyAlpha(128, 0).KeyAlpha(0, 4).End();
    set.Add(4843, TestPhf::Package({{"window.b2d", w.Bytes()}}));
});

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

// The end of a frame as the root phase's after handler makes it for the
// layouts, once the frame's loads are in.
void EndFrame() {
    TestCard::EndFrame();
    BpCtlFrameReset();
}

// The controller check once its data is loaded (its step 2): a pad in
// pressure-sensitive mode goes straight on to the language choice; without
// one the controller message stands (type 12, the refusal sound, the fade
// layer as its backdrop) until a pad is there and the player closes it, and
// then the check goes on.
TEST(BootPadCheck, GoesOnToTheLanguageChoiceAfterTheControllerMessage) {
    TestCard::SetUpGame();
    ASSERT_TRUE(boot_window_files.Start());
    B2dSystemInit();  // as every game-system start does
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        GPHASE_NODE node;
        node.phase = 1;
        node.step = 2;
        ctrl->Init();
        ctrl->leaf = ctrl->root = &node;
        pad_wrk[0] = PAD_WRK{};
        pad_wrk[0].connected = connected;
        pad_lock[0] = 0;
        TestCard::card_script.sounds.clear();
        GetCmnFadeLayer()->base_alpha = 0;

        ASSERT_EQ(init_Boot_PadCheck(), 1);
        if (connected) {
            EXPECT_EQ(pad_check_msg, -1);
            EXPECT_TRUE(TestCard::card_script.sounds.empty());
        } else {
            ASSERT_GE(pad_check_msg, 0);
            EXPECT_EQ(layout_anim[pad_check_msg].type, 12);
            EXPECT_EQ(TestCard::card_script.sounds, std::vector<uint32_t>{SND_SE_REFUSE});
            EXPECT_EQ(GetCmnFadeLayer()->base_alpha, 128);
            // The message stands while no pad is there, whatever is pressed.
            for (int frame = 0; frame < 30; ++frame) {
                TestCard::Press(frame % 2 ? PAD_CROSS : 0);
                EXPECT_EQ(one_Boot_PadCheck(), 0);
                EndFrame();
                EXPECT_EQ(ctrl->request, -1);
            }
            EXPECT_EQ(LayoutAnimGetState(pad_check_msg), 2);  // open
            // A pad is plugged in and the player closes the message.
            pad_wrk[0].connected = 1;
            int frames = 0;
            for (; frames < 60 && pad_check_msg >= 0; ++frames) {
                TestCard::Press(frames == 0 ? PAD_CROSS : 0);
                EXPECT_EQ(one_Boot_PadCheck(), 0);
                EndFrame();
                EXPECT_EQ(ctrl->request, -1);
            }
            EXPECT_EQ(pad_check_msg, -1);
            TestCard::ReleaseAll();
        }
        EXPECT_EQ(one_Boot_PadCheck(), 1);
        EXPECT_EQ(ctrl->request, 2);
        EXPECT_EQ(end_Boot_PadCheck(), 1);
        ctrl->Init();
    }
    pad_wrk[0] = PAD_WRK{};
    B2dSystemEnd();
}

// No default sound bank on the disc (this data set lacks files 6811 and
// 6812): the controller check and the shared-data load go on without it
// within a few frames, the refusal named once in the log.
TEST(BootSoundBank, AnAbsentDefaultBankDoesNotHoldTheBoot) {
    TestCard::SetUpGame();
    ASSERT_TRUE(boot_window_files.Start());
    B2dSystemInit();
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    GPHASE_NODE node;
    node.phase = 1;
    ctrl->Init();
    ctrl->leaf = ctrl->root = &node;
    pad_wrk[0] = PAD_WRK{};
    pad_wrk[0].connected = 1;
    pad_lock[0] = 0;
    int frames = 0;
    while (init_Boot_PadCheck() == 0 && frames < 30) {
        EndFrame();
        ++frames;
    }
    EXPECT_LT(frames, 10) << "the controller check ended its start";
    EXPECT_EQ(SndSeBankIsEntry(-1), 0);
    EXPECT_NE(TestSound::LogText().find("default sound bank 6811/6812 refused"), std::string::npos);
    end_Boot_PadCheck();

    GPHASE_NODE load;
    load.phase = 13;
    ctrl->leaf = ctrl->root = &load;
    EXPECT_EQ(one_Boot_Load(), 0);
    EXPECT_EQ(load.step, 1) << "the shared data is asked for at once";
    ctrl->Init();
    pad_wrk[0] = PAD_WRK{};
    B2dSystemEnd();
}

}  // namespace
