// The message, choice, document and lock commands through the event engine:
// the message picked by the event's run count, a choice branching the same
// script (one no window shows taking its second value), lock 9 back where it
// began (the item picture giving back only what its start raised), the event clock and EV_STOP held while a message, document or
// choice is up, the document guard, and the single-flag locks.
#include <gtest/gtest.h>

#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/common/lock_tbl.h"
#include "support/call_log.h"
#include "game/ingame/ev_change.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame_wrk.h"
#include "game/menu/doc_flag.h"
#include "support/event_script.h"
#include "support/window_fixture.h"

namespace ev_macro_msg_testCases {

using namespace TestEvent;
using TestData::EventJoin;

class EvMsgCmds : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_wrk = INGAME_WRK{};
        LayoutAnimClearAll();
        EventRelease();
        EventInit();
        CallLogClear();
    }
    void TearDown() override {
        EventRelease();
        LayoutAnimClearAll();
        ingame_wrk = INGAME_WRK{};
    }
    static void Start(const Bytes& script) {
        ASSERT_TRUE(Install({{5, {.exec = EventJoin({script, Mark(1)})}}}));
        SetEventExeStatus(5);
    }
    static bool Done() { return GetEvState(5) == EV_STATE_END; }
    static void CloseWindows() {
        for (int s = 0; s < LAYOUT_ANIM_SLOTS; ++s)
            if (LayoutAnimGetState(s) != 0) LayoutAnimGetSlot(s)->state = 4;
    }
    static bool Logged(const std::string& name) {
        const auto& log = CallLogGet();
        return std::find(log.begin(), log.end(), name) != log.end();
    }
};

TEST_F(EvMsgCmds, AMessageHoldsLock9AndTheWaitFlagUntilItsWindowCloses) {
    LockTblInc(9);  // held by someone else
    const uint8_t start = ingame_wrk.lock_tbl[9];
    Start(Cmd(93, {7, 12, 0}));
    EventExe();
    EXPECT_EQ(layout_msg.group, 7);
    EXPECT_EQ(layout_msg.number, 12);
    EXPECT_EQ(GetEvWrkWaitFlg(), 1);
    EXPECT_EQ(ingame_wrk.lock_tbl[9], start + 2);
    EventExe();
    EXPECT_FALSE(Done());
    CloseWindows();
    EventExe();
    EXPECT_TRUE(Done());
    EXPECT_EQ(GetEvWrkWaitFlg(), 0);
    EXPECT_EQ(ingame_wrk.lock_tbl[9], start);
}

// No window layout is on the disc here: every window goes on without one.
// Each command is done within a few frames of windows and events, with lock
// 9 and the wait flag as they were.
TEST_F(EvMsgCmds, WindowsWithoutALayoutHoldNoScript) {
    const struct {
        const char* name;
        Bytes script;
    } cases[] = {
        {"MSG_DISP", Cmd(93, {7, 12, 0})},
        {"MSG_DISP_SEL", Cmd(94, {7, 10, 0, 11, 0, 13, 0})},
        {"MSG_CHOICE", Cmd(95, {0, 4, 0, 21, 0, 22, 0})},
        {"FILE_READ", Cmd(40, {0, 5, 0})},
        {"DISP2D_START and DISP2D_END", EventJoin({Cmd(97, {0, 3, 0, 0, 0, 0, 0, 7, 0, 1, 0}), Cmd(98, {0, 0, 0})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventRelease();
        EventInit();
        LayoutAnimClearAll();
        Start(c.script);
        int frames = 0;
        while (!Done() && frames < 10) {
            EventExe();
            LayoutAnimMain();
            ++frames;
        }
        EXPECT_TRUE(Done());
        EXPECT_LE(frames, 6);
        EXPECT_EQ(GetEvWrkWaitFlg(), 0);
        EXPECT_EQ(ingame_wrk.lock_tbl[9], 0);
        EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
    }
}

// DISP2D_END gives back lock 9 only when its DISP2D_START raised it for the
// window: alone, or a second time, it leaves the count a message holds.
TEST_F(EvMsgCmds, TheItemPictureGivesBackOnlyTheLockItsStartRaised) {
    const Bytes start2d = Cmd(97, {0, 3, 0, 0, 0, 0, 0, 7, 0, 1, 0}), end2d = Cmd(98, {0, 0, 0});
    const struct {
        const char* name;
        Bytes script;
    } cases[] = {
        {"DISP2D_END alone", end2d},
        {"DISP2D_START, then DISP2D_END twice", EventJoin({start2d, end2d, end2d})},
        {"DISP2D_START twice, then DISP2D_END", EventJoin({start2d, start2d, end2d})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventRelease();
        EventInit();
        LayoutAnimClearAll();
        LockTblInit();
        LockTblInc(9);  // held by a message
        Start(c.script);
        for (int frames = 0; frames < 20 && !Done(); ++frames) {
            EventExe();
            LayoutAnimMain();
        }
        EXPECT_TRUE(Done());
        EXPECT_EQ(ingame_wrk.lock_tbl[9], 2);
    }
}

TEST_F(EvMsgCmds, TheSelectedMessageFollowsTheEventsRunCount) {
    // MSG_DISP_SEL: group 7, messages 10, 11, 13 in arguments 1..3.
    for (auto [runs, message] : {std::pair{1, 10}, {2, 11}, {3, 13}, {5, 13}}) {
        SCOPED_TRACE(runs);
        EventRelease();
        EventInit();
        ASSERT_TRUE(Install({{5, {.exec = EventJoin({Cmd(94, {7, 10, 0, 11, 0, 13, 0}), Mark(1)})}}}));
        for (int i = 1; i < runs; ++i) {
            SetEventState(5, EV_STATE_RUN);
            SetEventState(5, EV_STATE_IDLE);
        }
        SetEventExeStatus(5);
        EventExe();
        ASSERT_EQ(GetEvExeCount(5), runs);
        EXPECT_EQ(layout_msg.group, 7);
        EXPECT_EQ(layout_msg.number, message);
    }
}

TEST_F(EvMsgCmds, AChoiceBranchesTheSameScript) {
    // MSG_CHOICE message 4: 21 for the first choice, 22 for the second;
    // IF_ SELECT_CHOICE 22 marks 2, else 3.
    for (int csr : {0, 1}) {
        SCOPED_TRACE(csr);
        EventRelease();
        EventInit();
        CallLogClear();
        Start(EventJoin({Cmd(95, {0, 4, 0, 21, 0, 22, 0}), If(Cond(52, {0, 22, 0})), Mark(2), Else(), Mark(3),
                         EndIf()}));
        EventExe();
        EXPECT_EQ(layout_msg.group, 1);
        EXPECT_EQ(layout_msg.number, 4);
        layout_msg.csr = csr;
        CloseWindows();
        EventExe();
        EXPECT_TRUE(Done());
        EXPECT_EQ(EvMsgChoiceGet(), csr == 1 ? 22 : 21);
        EXPECT_EQ(Logged(MarkName(2)), csr == 1);
        EXPECT_EQ(Logged(MarkName(3)), csr == 0);
        EXPECT_EQ(ingame_wrk.lock_tbl[9], 0);
    }
}

// A choice that no window shows, for want of a window slot or of its layout,
// is answered with cancel: its second value, as a cursor left on cancel
// gives, whatever cursor the last window left. The windows holding the
// slots are left alone.
TEST_F(EvMsgCmds, AChoiceNoWindowShowsTakesItsSecondValue) {
    for (const bool no_slot : {true, false}) {
        SCOPED_TRACE(no_slot ? "no window slot" : "no layout");
        EventRelease();
        EventInit();
        CallLogClear();
        LayoutAnimClearAll();
        if (no_slot) TestWindows::TakeEverySlot({5});
        layout_msg.csr = 0;
        Start(EventJoin({Cmd(95, {0, 4, 0, 21, 0, 22, 0}), If(Cond(52, {0, 22, 0})), Mark(2), Else(), Mark(3),
                         EndIf()}));
        for (int frames = 0; frames < 10 && !Done(); ++frames) {
            EventExe();
            LayoutAnimMain();
        }
        EXPECT_TRUE(Done());
        EXPECT_EQ(EvMsgChoiceGet(), 22);
        EXPECT_TRUE(Logged(MarkName(2)));
        EXPECT_FALSE(Logged(MarkName(3)));
        EXPECT_EQ(GetEvWrkWaitFlg(), 0);
        EXPECT_EQ(ingame_wrk.lock_tbl[9], 0);
        for (int slot = 0; slot < LAYOUT_ANIM_SLOTS && no_slot; ++slot)
            EXPECT_EQ(LayoutAnimGetState(slot), 1) << "slot " << slot;
    }
}

TEST_F(EvMsgCmds, AnOpenWindowHoldsTheTimersAndStopCountdownsOfOtherEvents) {
    // A message, a document and a choice.
    for (const Bytes& window : {Cmd(93, {7, 1, 0}), Cmd(40, {0, 5, 0}), Cmd(95, {0, 4, 0, 21, 0, 22, 0})}) {
        SCOPED_TRACE(int(window[0]));
        EventRelease();
        EventInit();
        LayoutAnimClearAll();
        ASSERT_TRUE(Install({{5, {.exec = EventJoin({window, Mark(1)})}}, {6, {.exec = EventJoin({Stop(2), Mark(2)})}}}));
        SetEventExeStatus(5);
        SetEventExeStatus(6);
        EventExe();
        const uint32_t clock = ev_timer_ctrl.clock;
        for (int i = 0; i < 6; ++i) {
            EvTimerMain();
            EventExe();
        }
        EXPECT_NE(GetEvState(6), EV_STATE_END) << "EV_STOP stands still while the window is up";
        EXPECT_EQ(ev_timer_ctrl.clock, clock) << "so does the event clock";
        CloseWindows();
        for (int i = 0; i < 6; ++i) {
            EvTimerMain();
            EventExe();
        }
        EXPECT_EQ(GetEvState(5), EV_STATE_END);
        EXPECT_EQ(GetEvState(6), EV_STATE_END);
        EXPECT_GT(ev_timer_ctrl.clock, clock);
    }
}

TEST_F(EvMsgCmds, ADocumentOutsideTheTableEndsWithoutAWindow) {
    Start(Cmd(40, {0, 200, 0}));
    EventExe();
    EXPECT_TRUE(Done());
    EXPECT_EQ(LayoutAnimGetState(0), 0);
    EXPECT_EQ(GetEvWrkWaitFlg(), 0);

    EventRelease();
    EventInit();
    Start(Cmd(40, {0, 5, 0}));
    EventExe();
    EXPECT_FALSE(Done());
    CloseWindows();
    EventExe();
    EXPECT_TRUE(Done());
}

TEST_F(EvMsgCmds, TheLockCommandsSetAndResetTheirFlags) {
    Start(EventJoin({Cmd(33), Cmd(129, {0, 0, 0}), Cmd(131, {0, 0, 0}), Cmd(227, {0, 1, 0}), Cmd(230, {0, 1, 0}),
                     Cmd(38, {0, 68, 0})}));
    EventExe();
    for (int lock : {12, 15, 16, 26, 27}) EXPECT_EQ(IsLockTblSet(lock), 1) << lock;
    EXPECT_EQ(DocFlagGet(68), DOC_NEW);
    DocFlagInit();
    EventRelease();
    EventInit();
    Start(EventJoin({Cmd(34), Cmd(130, {0, 0, 0}), Cmd(132, {0, 0, 0}), Cmd(227, {0, 0, 0}), Cmd(230, {0, 0, 0})}));
    EventExe();
    for (int lock : {12, 15, 16, 26, 27}) EXPECT_EQ(IsLockTblSet(lock), 0) << lock;
}

}  // namespace ev_macro_msg_testCases
