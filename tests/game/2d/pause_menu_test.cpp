// The pause window: choosing, cancelling, the third choice's yes/no
// question and the controller message, driven by scripted pad words.
#include "game/2d/pause_menu.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/system/pad_wrk.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestWindows::labels;
using TestWindows::sounds;

// Sound ids for moving the cursor, cancelling and confirming, matched against what the fixture
// records.
constexpr uint32_t kCursor = 0x1a9b0000, kCancel = 0x1a9b0001, kConfirm = 0x1a9b0003;

class PauseMenu : public TestWindows::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The start mode and the selection live outside the window, so they are set before each
        // test. Mode 1 gives the ordinary third choice; the mission test changes it to 2 before
        // opening.
        title_start_flg.start_mode = 1;
        PauseMenuSetSel(0);
    }
    int OpenPause() {
        const int slot = Open(4);
        // Clears what the opening recorded, so the counts of "out" and the sound lists cover only
        // the test's own input.
        TestWindows::ClearRecords();
        return slot;
    }
    // Chooses the third entry; the question's slot, open.
    int AskThird() {
        // Needs a freshly opened menu on selection 0, from where one step up wraps to 2. The
        // question runs in a window slot of its own, kept in pause_menu.sub, and takes input once
        // it reaches state 2.
        Frame(PAD_UP);
        EXPECT_EQ(PauseMenuGetSel(), 2);
        Frame(PAD_CROSS);
        const int question = pause_menu.sub;
        EXPECT_EQ(LayoutAnimGetSlot(question)->type, 5);
        Arrive();
        EXPECT_GE(FramesUntil(question, 2), 1);
        EXPECT_EQ(layout_msg.number, 3);
        // The question starts on 1, "no". A cross alone therefore declines, and "yes" needs a left
        // press first.
        EXPECT_EQ(LayoutMsgGetCsr(), 1);
        return question;
    }
};

TEST_F(PauseMenu, UpAndDownWrapAndMoveTheCursor) {
    const int slot = OpenPause();
    std::vector<int> sel;
    for (uint16_t b : {PAD_DOWN, PAD_DOWN, PAD_DOWN, PAD_UP}) {
        Frame(b);
        sel.push_back(PauseMenuGetSel());
    }
    // From 0, three steps down give 1, 2 and 0 again, and the step up wraps to 2. Wrapping makes
    // the same sound as an ordinary step, so four moves give four cursor sounds.
    EXPECT_EQ(sel, (std::vector<int>{1, 2, 0, 2}));
    EXPECT_EQ(sounds, std::vector<uint32_t>(4, kCursor));
    // With selection 2 the cursor item must stand at y = 160 - 100 = 60.
    const B2D_ITEM* cursor = B2dCtlFindItem(layout_anim[slot].handle, 1006);
    EXPECT_EQ(B2dSprGetPartData(cursor, B2D_PART_Y), 160 - 100);
}

TEST_F(PauseMenu, CancelFromAnySelectionClosesWithTheFirst) {
    for (uint16_t cancel : {PAD_TRIANGLE, PAD_SELECT}) {
        const int slot = OpenPause();
        // Moves to 1 first, so that the 0 found afterwards must come from the cancel and not from
        // the start value.
        Frame(PAD_DOWN);
        Frame(cancel);
        EXPECT_EQ(PauseMenuGetSel(), 0);
        EXPECT_EQ(sounds.back(), kCancel);
        EXPECT_EQ(labels.back(), "out");
        // Runs the window down to state 0 before the loop opens it again for the other button.
        EXPECT_GE(FramesUntil(slot, 0), 1);
    }
}

TEST_F(PauseMenu, FirstTwoChoicesCloseAtOnce) {
    const int slot = OpenPause();
    Frame(PAD_DOWN);
    Frame(PAD_CROSS);
    // The window is already closing after the frame of the press; no question comes between.
    EXPECT_EQ(LayoutAnimGetState(slot), 3);
    EXPECT_EQ(PauseMenuGetSel(), 1);
    EXPECT_EQ(sounds.back(), kConfirm);
}

TEST_F(PauseMenu, ThirdChoiceAnsweredNoStaysOpen) {
    const int slot = OpenPause();
    const int question = AskThird();
    Frame(PAD_CROSS);  // "no"
    EXPECT_GE(FramesUntil(question, 0), 1);
    // One more frame lets the pause menu notice that the question's slot has ended and go back to
    // choosing.
    Frame();
    EXPECT_EQ(pause_menu.step, PauseMenuStepSelect);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    EXPECT_EQ(PauseMenuGetSel(), 2);
    // Both windows use the label "out", so only the count tells whether the pause window closed
    // too.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "out"), 1);  // the question's only
}

// With no window slot for the third choice's question it counts as answered
// with cancel: the pause menu goes back to its choices.
TEST_F(PauseMenu, ThirdChoiceWithoutAWindowSlotIsCancelled) {
    const int slot = OpenPause();
    // Held windows of other types use up the slots. Types 4 and 5 are left out, being the pause
    // window and the question that must fail to open.
    for (int type : {0, 1, 2, 3, 6, 7, 8}) LayoutAnimSetFlag(LayoutAnimStart(type, 0), LAYOUT_ANIM_HOLD);
    Frame(PAD_UP);
    Frame(PAD_CROSS);
    EXPECT_EQ(pause_menu.sub, -1);
    Frame();
    EXPECT_EQ(pause_menu.step, PauseMenuStepSelect);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    EXPECT_EQ(PauseMenuGetSel(), 2);
}

TEST_F(PauseMenu, ThirdChoiceAnsweredYesClosesWithTwo) {
    const int slot = OpenPause();
    const int question = AskThird();
    Frame(PAD_LEFT);
    Frame(PAD_CROSS);  // "yes"
    // Zero is accepted because the question may already be closing in the frame of the press.
    EXPECT_GE(FramesUntil(question, 3), 0);
    Frame();
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "out"), 2);  // the pause layout's too
    EXPECT_GE(FramesUntil(slot, 4), 1);
    EXPECT_EQ(PauseMenuGetSel(), 2);
    EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
}

TEST_F(PauseMenu, MissionModeChangesTheThirdChoiceAndItsQuestion) {
    title_start_flg.start_mode = 2;
    OpenPause();
    TestWindows::ClearRecords();
    // Draws the menu once more after clearing, so that the records hold one complete set of its
    // texts.
    BpCtlFrameReset();
    BpCtlMain();
    const auto printed = TestWindows::PrintedMessages();
    // Entry text 4 takes the place of 2, and the question becomes number 5 where mode 1 asks
    // number 3.
    EXPECT_NE(std::find(printed.begin(), printed.end(), "102.4"), printed.end());
    EXPECT_EQ(std::find(printed.begin(), printed.end(), "102.2"), printed.end());
    Frame(PAD_UP);
    Frame(PAD_CROSS);
    EXPECT_EQ(layout_msg.number, 5);
}

TEST_F(PauseMenu, MissingControllerShowsItsMessageUntilItCloses) {
    const int slot = OpenPause();
    pad_wrk[0].connected = 0;
    // The lost controller is handled before the choice: this cross opens the message window and
    // does not confirm selection 0.
    Frame(PAD_CROSS);
    EXPECT_EQ(pause_menu.step, PauseMenuStepPadErr);
    const int message = pause_menu.sub;
    EXPECT_EQ(LayoutAnimGetSlot(message)->type, 12);
    Arrive();
    FramesUntil(message, 2);
    Frame(PAD_CROSS);  // no input while the pad is missing
    EXPECT_EQ(LayoutAnimGetState(message), 2);
    pad_wrk[0].connected = 1;
    // With the pad back the same button closes the message. The menu needs a further frame to see
    // that, and then returns to its choices.
    Frame(PAD_CROSS);
    EXPECT_GE(FramesUntil(message, 4), 0);
    Frame();
    EXPECT_EQ(pause_menu.step, PauseMenuStepSelect);
    Frame(PAD_DOWN);
    // The selection goes from 0 to 1, so neither the lost pad nor the presses on the message
    // changed it.
    EXPECT_EQ(PauseMenuGetSel(), 1);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
}

}  // namespace
