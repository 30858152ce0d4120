// The game's option screens: leaving the top screen with and without
// changes (also with no window slot free), the reset question, a sub-screen's back button, the ranges of the
// values and the wrapping button layout.
#include "game/outgame/option_scr.h"

#include "game/2d/layout_anim.h"
#include "game/2d/menu_csr.h"
#include "game/common/window_msg.h"
#include "game/ingame/phase12.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/packet_buf_mgr.h"
#include "game/outgame/option.h"
#include "game/system/pad_wrk.h"
#include "support/screen_harness.h"
#include "vantor/vantor_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class Options : public TestScreens::Harness {
protected:
    // The screens change the options record and its two saved copies: each
    // case puts them back as it found them.
    void SetUp() override {
        std::memcpy(saved_, GetOptionWrk(), sizeof saved_);
        Harness::SetUp();
        OptionInit(GetOptionWrk());
        BeforeEntering();
        ASSERT_TRUE(Enter(19, 300));
        from_ = option_from_phase;
    }
    void TearDown() override {
        // A case that ends inside the screens or their question: their
        // windows go before the next case lays the windows anew.
        EndQuestion();
        delete option_sel_win;
        option_sel_win = nullptr;
        Harness::TearDown();
        std::memcpy(GetOptionWrk(), saved_, sizeof saved_);
    }
    virtual void BeforeEntering() {}
    // Opens the top screen's item and waits until its screen runs.
    void OpenItem(int item, int phase) {
        while (MenuCsrGetPos(19) != item) Press(PAD_DOWN);
        Step(PAD_CROSS);
        ASSERT_GE(StepUntil(phase, 200), 0);
    }
    void BackToTop() {
        Step(PAD_TRIANGLE);
        ASSERT_GE(StepUntil(19, 200), 0);
    }
    int from_ = -1;
    OPTION_WRK saved_[3];
};

// The help window opens on the top screen and on the sub-screens, its
// alpha following the screen's item, so that the help lines show.
TEST_F(Options, TheHelpWindowOpensOnTheTopScreenAndTheSubScreens) {
    ASSERT_TRUE(option_sel_win->IsOpen());
    for (int n = 0; n < 10; ++n) Step();
    EXPECT_EQ(LayoutAnimGetState(option_sel_win->slot), 2) << "the help window stays held";
    OpenItem(0, 20);
    for (int n = 0; n < 10; ++n) Step();
    EXPECT_EQ(LayoutAnimGetState(option_sel_win->slot), 2);
}

// Over a game (the pause's options) the game's picture, captured by the
// pause, is drawn under the screens every frame at full colour: the
// capture's sprite (its texture, the half-width capture at block 11200)
// goes out in the frame's packets.
TEST_F(Options, OverAGameThePausedPictureIsDrawnUnderTheScreens) {
    ASSERT_EQ(option_from_title, 0);
    ScreenCaptureSave(2, 1);
    // The frame's packets from an emptied buffer, as at a frame's start.
    PACKET_BUF_MGR* m = GetPacketBufMgr();
    m->Kick();
    const int buffer = m->index;
    const uint32_t from = m->cur[buffer];
    Step();
    ASSERT_EQ(m->index, buffer);
    constexpr uint64_t kCaptureTex0 = 0x2000000264116BC0ull;
    int pictures = 0;
    for (uint32_t at = from; at + 16 <= m->cur[buffer]; at += 8) {
        uint64_t value = 0, reg = 0;
        std::memcpy(&value, Vantor_GetHostPointer(at), 8);
        std::memcpy(&reg, Vantor_GetHostPointer(at + 8), 8);
        if (value == kCaptureTex0 && reg == GS_REG_TEX0_1) ++pictures;
    }
    EXPECT_EQ(pictures, 1);
}

TEST_F(Options, BackWithNothingChangedLeavesAtOnce) {
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Changed(19, from_));
    EXPECT_FALSE(Changed(19, 12));
    EXPECT_TRUE(Sounded(0x1A9B0001));
}

TEST_F(Options, BackAfterAChangeAsksAndTheFirstAnswerDiscardsIt) {
    GetOptionWrk()->music_level = 3;
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Changed(19, 12));
    const PHASE12_PARAM* q = Phase12GetParam();
    EXPECT_EQ(q->group, 101);
    EXPECT_EQ(q->number, 13);
    EXPECT_EQ(q->next_phase, from_);
    EXPECT_EQ(q->no_phase, 19);
    EXPECT_EQ(q->cancel_phase, 19);
    ASSERT_GE(StepUntil(12), 0);
    // The second answer keeps the change and stays.
    Press(PAD_RIGHT);
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(19), 0);
    EXPECT_EQ(GetOptionWrk()->music_level, 3);
    Step(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(12), 0);
    Step(PAD_CROSS);
    EXPECT_TRUE(Changed(12, from_));
    StepUntil(from_);  // the answer is handed over once the question has faded
    EXPECT_EQ(GetOptionWrk()->music_level, 10);
}

TEST_F(Options, TheResetItemResetsOnTheFirstAnswerOnly) {
    GetOptionWrk()->brightness = 2;
    OpenItem(4, 12);
    EXPECT_EQ(Phase12GetParam()->number, 12);
    Step(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(19), 0);
    EXPECT_EQ(GetOptionWrk()->brightness, 2);
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(12), 0);
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(19), 0);
    EXPECT_EQ(GetOptionWrk()->brightness, 6);
}

TEST_F(Options, BackInASubScreenRestoresItsValuesAndDecideKeepsThem) {
    OpenItem(2, 21);
    for (int i = 0; i < 3; ++i) Press(PAD_RIGHT);
    EXPECT_EQ(GetOptionWrk()->brightness, 9);
    BackToTop();
    EXPECT_EQ(GetOptionWrk()->brightness, 6);
    OpenItem(2, 21);
    Press(PAD_LEFT);
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(19, 200), 0);
    EXPECT_EQ(GetOptionWrk()->brightness, 5);
}

// With no window slot free the screens have no help window: they start all
// the same, the question on leaving with a change (in phase 12's own window,
// which gets no slot either) is answered with cancel, back on the top
// screen with the change kept, and its last item still leaves.
class OptionsWithoutAWindowSlot : public Options {
protected:
    void BeforeEntering() override { TestWindows::TakeEverySlot({5}); }
};

TEST_F(OptionsWithoutAWindowSlot, TheQuestionIsCancelledAndTheLastItemLeaves) {
    EXPECT_FALSE(option_sel_win->IsOpen());
    GetOptionWrk()->music_level = 3;
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Changed(19, 12));
    for (int n = 0; n < 60 && !Changed(12, 19); ++n) Step();
    EXPECT_TRUE(Changed(12, 19)) << "answered without the player";
    EXPECT_FALSE(Changed(12, from_));
    ASSERT_GE(StepUntil(19), 0);
    EXPECT_EQ(GetOptionWrk()->music_level, 3);
    OpenItem(5, from_);
    EXPECT_TRUE(Changed(19, from_));
}

TEST_F(Options, LevelsStopAt0And19AndBrightnessAt11) {
    OpenItem(0, 20);
    Press(PAD_DOWN);
    Press(PAD_DOWN);
    Press(PAD_DOWN);
    for (int i = 0; i < 25; ++i) Press(PAD_RIGHT);
    EXPECT_EQ(GetOptionWrk()->effect_level, 19);
    Press(PAD_DOWN);
    for (int i = 0; i < 25; ++i) Press(PAD_LEFT);
    EXPECT_EQ(GetOptionWrk()->music_level, 0);
    Press(PAD_DOWN);  // wraps to vibration, which flips
    Press(PAD_RIGHT);
    EXPECT_EQ(GetOptionWrk()->vibration, 0);
    Press(PAD_RIGHT);
    EXPECT_NE(GetOptionWrk()->vibration, 0);
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(19, 200), 0);
    OpenItem(2, 21);
    for (int i = 0; i < 15; ++i) Press(PAD_RIGHT);
    EXPECT_EQ(GetOptionWrk()->brightness, 11);
    for (int i = 0; i < 15; ++i) Press(PAD_LEFT);
    EXPECT_EQ(GetOptionWrk()->brightness, 0);
}

TEST_F(Options, TheButtonLayoutWrapsBothWays) {
    OpenItem(3, 23);
    std::vector<int> seen;
    for (uint16_t b : {PAD_RIGHT, PAD_RIGHT, PAD_RIGHT, PAD_LEFT}) {
        Press(b);
        seen.push_back(GetOptionWrk()->button_type);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 2}));
    Step(PAD_SQUARE);
    EXPECT_EQ(option_button_view, 1);
    EXPECT_TRUE(Played("finder"));
    // Input waits for the view's animation.
    for (int i = 0; i < 4; ++i) Step();
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(19, 200), 0);
    EXPECT_TRUE(Played("findaer_out"));
}

}  // namespace
