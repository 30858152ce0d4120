// The layout message window: single-page and paged messages, the choice,
// cancel rules, keep-open and sound flags, driven by scripted pad words.
#include "game/2d/layout_msg.h"

#include "game/2d/layout_anim.h"
#include "game/2d/message.h"
#include "game/system/pad_wrk.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

namespace {

using TestWindows::kGroup;
using TestWindows::labels;
using TestWindows::sounds;

// Drives the message window through whole frames with one scripted pad word each, then reads back
// its state, cursor, result and the recorded labels and sounds. Each case opens a window to state
// 2, where presses are taken; an accepted answer moves it to state 3 and plays "out", unless
// keep-open is set. Flags, argument and keep-open are adjusted after opening and before the first
// press.
constexpr uint32_t kCursor = 0x1a9b0000, kCancel = 0x1a9b0001, kConfirm = 0x1a9b0003;

class LayoutMsg : public TestWindows::Fixture {
protected:
    // A type 3 window with message {kGroup, number}; its slot.
    int OpenMsg(int number, int type) {
        const int slot = LayoutAnimStart(3, 0);
        LayoutMsgSet(kGroup, number);
        LayoutMsgSetType(type);
        LayoutMsgSetKeepOpen(0);
        Arrive();
        FramesUntil(slot, 2);
        // Drops what the opening recorded, so a case's labels and sounds come only from its own
        // presses.
        TestWindows::ClearRecords();
        return slot;
    }
};

TEST_F(LayoutMsg, MessageOnlyConfirmClosesSilentlyAndCancelIsIgnored) {
    const int slot = OpenMsg(1, 2);
    EXPECT_EQ(layout_msg.step, LayoutMsgStepSingle);
    EXPECT_EQ(layout_msg.se_flags, LAYOUT_MSG_NO_CANCEL_SE);
    Frame(PAD_TRIANGLE);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    Frame(PAD_CROSS);
    EXPECT_EQ(LayoutAnimGetState(slot), 3);
    EXPECT_EQ(labels, (std::vector<std::string>{"out"}));
    EXPECT_TRUE(sounds.empty());
    EXPECT_GE(FramesUntil(slot, 4), 1);
}

TEST_F(LayoutMsg, ChoiceCancelGivesCursorThreeWithItsSound) {
    // Both rows press the same buttons; the flags change only the sounds, not the cursor or the
    // closing.
    const struct {
        int flags;
        std::vector<uint32_t> sounds;
    } cases[] = {{0, {kCursor, kCancel}}, {LAYOUT_MSG_NO_CANCEL_SE | LAYOUT_MSG_NO_CURSOR_SE, {}}};
    for (const auto& c : cases) {
        const int slot = OpenMsg(1, 1);
        LayoutMsgSetFlags(c.flags);
        EXPECT_EQ(LayoutMsgGetCsr(), 1);
        Frame(PAD_LEFT);
        EXPECT_EQ(Anim2dMsgGetCsr(), 0);
        Frame(PAD_TRIANGLE);
        EXPECT_EQ(LayoutMsgGetCsr(), 3);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(LayoutAnimGetState(slot), 3);
        // Waits for state 0 so the next row starts after this window has gone.
        EXPECT_GE(FramesUntil(slot, 0), 1);
    }
}

TEST_F(LayoutMsg, ConfirmOnlyArgumentIgnoresCancel) {
    const int slot = OpenMsg(1, 1);
    LayoutMsgSetArg(2);
    LayoutMsgSetFlags(0);
    Frame(PAD_TRIANGLE);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    // An ignored cancel leaves the cursor at 1 instead of storing 3.
    EXPECT_EQ(LayoutMsgGetCsr(), 1);
    Frame(PAD_CROSS);
    EXPECT_EQ(LayoutAnimGetState(slot), 3);
    EXPECT_EQ(sounds, (std::vector<uint32_t>{kConfirm}));

    // Any other argument honours cancel even without a choice.
    const int other = OpenMsg(1, 2);
    LayoutMsgSetArg(1);
    Frame(PAD_TRIANGLE);
    EXPECT_EQ(LayoutAnimGetState(other), 3);
}

TEST_F(LayoutMsg, PagedMessageTurnsPagesThenCloses) {
    const int slot = OpenMsg(2, 2);
    EXPECT_EQ(layout_msg.step, LayoutMsgStepPaged);
    EXPECT_EQ(LayoutMsgGetPageBreakNum(), 3);
    // Each confirm turns one page, and the next page is already waiting when that frame ends.
    // Pages 0, 1 and 2 take three presses, the third of which closes the window.
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(MsgGetPage(), page);
        EXPECT_EQ(MsgIsPageWait(), 1);
        Frame(PAD_CROSS);
    }
    EXPECT_EQ(LayoutAnimGetState(slot), 3);
    EXPECT_EQ(labels, (std::vector<std::string>{"out"}));
}

TEST_F(LayoutMsg, KeepOpenStoresTheAnswerAndStays) {
    int slot = OpenMsg(1, 1);
    LayoutMsgSetKeepOpen(1);
    LayoutMsgSetFlags(0);
    Frame(PAD_CROSS);
    EXPECT_EQ(LayoutMsgGetResult(), 2);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    // The window still reads the pad after an answer, so cancel replaces the stored 2 with 1.
    Frame(PAD_TRIANGLE);
    EXPECT_EQ(LayoutMsgGetResult(), 1);
    EXPECT_EQ(sounds, (std::vector<uint32_t>{kConfirm, kCancel}));
    EXPECT_TRUE(labels.empty());

    slot = OpenMsg(2, 2);
    LayoutMsgSetKeepOpen(1);
    Frame();  // the first page is printed
    Frame(PAD_CROSS);
    EXPECT_EQ(LayoutMsgGetResult(), 2);
    // With keep-open, confirm on a waiting page stores the answer instead of turning to page 1.
    EXPECT_EQ(MsgGetPage(), 0);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
}

TEST_F(LayoutMsg, NoInputWhileThePadIsNotReady) {
    const int slot = OpenMsg(1, 2);
    // The same press is sent with the pad disconnected and then connected, so only the connection
    // decides whether it closes the window.
    pad_wrk[0].connected = 0;
    Frame(PAD_CROSS);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    pad_wrk[0].connected = 1;
    Frame(PAD_CROSS);
    EXPECT_EQ(LayoutAnimGetState(slot), 3);
}

}  // namespace
