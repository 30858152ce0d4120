// The event system over small synthetic script files: the file check, the
// moves of an event, conditions and priorities, the interpreter's IF_ blocks
// and waits, forced changes and timers, the save conversions and the ladder
// list.
#include "support/call_log.h"
#include "game/ingame/ev_change.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_file_internal.h"
#include "game/ingame/ev_ladder.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/photo_mode.h"
#include "game/system/pad_wrk.h"
#include "support/device_skip.h"
#include "support/event_script.h"
#include "support/menu_pointer.h"
#include "vantor/vantor_menu_mouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Whether a condition was evaluated shows by its question: the tape count
// is wrapped (tests/CMakeLists.txt) to log it.
extern "C" int __real__Z18CassetteGetHaveNumv();
// Logs first and then hands back the real count, so a condition under test still gets its true
// answer.
extern "C" int __wrap__Z18CassetteGetHaveNumv() {
    CallLogAdd("CassetteGetHaveNum");
    return __real__Z18CassetteGetHaveNumv();
}

namespace ev_main_testCases {

using namespace TestEvent;
using TestData::EventJoin;

// Each test installs a small script file, then calls the per-frame functions itself, so it decides
// which parts of the engine advance and how often. States, entries and slots are read straight
// from the engine's tables.
class Events : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_wrk = INGAME_WRK{};  // no current character: nothing pauses the events
        // The release comes first because tests that loop over cases call SetUp again for each
        // one, with no TearDown in between.
        EventRelease();
        EventInit();
        CallLogClear();
        CallQueryReset();
    }
    void TearDown() override { EventRelease(); }

    // Counts the condition entries held for an event. One event can hold several, since each group
    // of its stream takes an entry of its own, and 0 means nothing is left to judge for it.
    static int Entries(int event) {
        return int(std::count_if(std::begin(ev_ctrl_center), std::end(ev_ctrl_center),
                                 [&](const EV_CTRL_CENTER& c) { return c.event == event; }));
    }
    // Gives the marks in the order the scripts ran them, as K1 to K4. Other logged calls, such as
    // the tape count, are left out.
    static std::vector<std::string> Marks() {
        std::vector<std::string> out;
        for (const std::string& n : CallLogGet())
            for (int k = 1; k <= 4; ++k)
                if (n == MarkName(k)) out.push_back("K" + std::to_string(k));
        return out;
    }
    // Runs event e's execute script as a queued slot for one frame.
    static void RunExec(int e) {
        SetEventExeStatus(e);
        EventExe();
    }
};

// Both ends of an arc belong to it: centre 10 with half-width 20 takes 30, while centre 90 with
// half-width 10 refuses 101.
TEST(EvRotInRange, ArcsWrapAndFacingsMeet) {
    struct Case {
        int centre, half, facing;
        int expect;
    } cases[] = {
        {0, 180, 90, 1},     // a half-width of 180 takes every facing
        {90, 10, 90, 1},
        {90, 10, 101, 0},
        {270, 10, -90, 1},   // facing -90 tests as 270
        {10, 20, -10, 1},    // below 0: 350..30 holds 350
        {10, 20, 30, 1},
        {10, 20, -40, 0},
        {350, 20, 10, 1},    // above 360: 330..10 holds 10
        {350, 20, 20, 0},
        {180, 0, -180, 1},   // -180 and 180 both test as 180
        {180, 0, 180, 1},
        {450, 5, 90, 1},     // a centre above 360 is taken modulo 360: 90
        {450, 5, 0, 0},
    };
    // The function takes the facing with 180 added: the case's -90 goes in as 90 and is matched as
    // 270.
    for (const Case& c : cases)
        EXPECT_EQ(EvRotInRange(uint16_t(c.centre), uint16_t(c.half), int16_t(c.facing + 180)), c.expect)
            << c.centre << " " << c.half << " " << c.facing;
}

// Records of one group must all hold, and one group that holds is enough. The stream reads as (100
// and 101) or 102, so 100 alone does not open the event but 101 with 102 does.
TEST_F(Events, ASeparatedStreamRegistersTwoGroupsThatEachOpenTheEvent) {
    struct Case {
        std::vector<int> true_events;
        bool opens;
    } cases[] = {{{100, 101}, true}, {{102}, true}, {{100}, false}, {{101, 102}, true}, {{}, false}};
    for (const Case& c : cases) {
        // Without a fresh start the states set for one case would still satisfy the conditions of
        // the next.
        SetUp();
        ASSERT_TRUE(Install({{5, {.open = EventJoin({EvState(100, 1), EvState(101, 1), Or(), EvState(102, 1)})}}}));
        EventSetOpenCondition(5);
        EXPECT_EQ(Entries(5), 2);
        for (int e : c.true_events) SetEventState(e, 1);
        EventCtrlCenterMain();
        EXPECT_EQ(GetEvState(5) != EV_STATE_IDLE, c.opens);
        // On opening, the entry of the group that did not hold goes too. If it stayed, it could go
        // on being judged for an event that is already open.
        EXPECT_EQ(Entries(5), c.opens ? 0 : 2);
    }
}

// The separator starts a second group with no records, and a group with nothing to fail holds. The
// event therefore opens inside EventSetOpenCondition, without a pass of EventCtrlCenterMain and
// although event 100 was never set.
TEST_F(Events, ATrailingSeparatorOpensAtRegistration) {
    ASSERT_TRUE(Install({{5, {.open = EventJoin({EvState(100, 1), Or()})}}}));
    EventSetOpenCondition(5);
    EXPECT_EQ(GetEvState(5), EV_STATE_RUN);  // opened, its execute script queued
    // The check gives 1 here for a queued script; -1 is its answer for an event that holds no
    // slot.
    EXPECT_EQ(CheckEventExeEntry(5), 1);
    EXPECT_EQ(Entries(5), 0);
}

// The larger number is the higher priority. Events 5 and 6 have no other condition, so priority
// alone decides between them, and event 7 without one does not take part in that contest.
TEST_F(Events, TheHighestPriorityWinnerOpensAndUnprioritisedWinnersToo) {
    ASSERT_TRUE(Install({{5, {.open = Priority(2)}}, {6, {.open = Priority(1)}}, {7, {.open = True()}}}));
    for (int e : {5, 6, 7}) EventSetOpenCondition(e);
    EventCtrlCenterMain();
    EXPECT_NE(GetEvState(5), EV_STATE_IDLE);
    EXPECT_EQ(GetEvState(6), EV_STATE_IDLE);
    EXPECT_NE(GetEvState(7), EV_STATE_IDLE);
}

TEST_F(Events, TheSwitchesStopOpeningAndClosingApart) {
    ASSERT_TRUE(Install({{5, {.open = True()}}, {8, {.close = True()}}}));
    EventSetOpenCondition(5);
    SetEventState(8, EV_STATE_RUN);
    // Registering the close condition is what takes event 8 from RUN to CLOSE. The condition
    // itself is only judged by the next EventCtrlCenterMain, which is why the switch can still
    // hold the event there.
    EventSetCloseCondition(8);
    SetOpenCondSwitch(0);
    SetEndCondSwitch(0);
    EventCtrlCenterMain();
    EXPECT_EQ(GetEvState(5), EV_STATE_IDLE);
    EXPECT_EQ(GetEvState(8), EV_STATE_CLOSE);
    // Only closing is allowed again. Event 5 must stay idle although its condition is true, which
    // shows that the two switches do not share a state.
    SetEndCondSwitch(1);
    EventCtrlCenterMain();
    EXPECT_EQ(GetEvState(5), EV_STATE_IDLE);
    EXPECT_EQ(GetEvState(8), EV_STATE_END);
}

TEST_F(Events, ConditionsJudgeTheirRecords) {
    ingame_wrk.chapter = 3;
    ingame_wrk.world = 1;
    ingame_wrk.difficulty = 2;
    // Two passes from idle to run give event 7 a count of 2 and leave it in RUN; the count and
    // state cases below read both.
    for (int i = 0; i < 2; ++i) {
        SetEventState(7, EV_STATE_IDLE);
        SetEventState(7, EV_STATE_RUN);
    }
    // Lays out a count record: the comparison in byte 1, the value as 16 bits at byte 2 and the
    // event number as 32 bits at byte 4. Comparison 8 asks for count >= value, 9 for value >=
    // count and 10 for equality, so with a count of 2 both 8 and 9 accept the value 2.
    auto count = [](int how, int value, int event) {
        Bytes r = Cond(8, {how});
        TestData::EventPut16(r, 2, value);
        TestData::EventPut32(r, 4, event);
        return r;
    };
    auto door = [](int step, int id) {
        Bytes r = Cond(13, {step});
        TestData::EventPut32(r, 4, id);
        return r;
    };
    // The bounds 100 and 0 make the outcome certain whatever number is drawn, so no seed is
    // needed.
    auto random = [](int below) {
        Bytes r = Cond(28);
        TestData::EventPut16(r, 2, below);
        return r;
    };
    // An unknown comparison such as 11 makes condition 40 false, and 41, its negation, therefore
    // true. Condition 11 reads the work value of the asking event's slot; without a slot it is
    // false even when compared for equality with 0.
    struct Case {
        const char* name;
        Bytes record;
        int expect;
    } cases[] = {
        {"chapter equal", Cond(40, {3, 10}), 1},
        {"chapter at least 4", Cond(40, {4, 8}), 0},
        {"4 at least the chapter", Cond(40, {4, 9}), 1},
        {"chapter selector 11", Cond(40, {3, 11}), 0},
        {"not chapter 3", Cond(41, {3, 10}), 0},
        {"not, selector 11", Cond(41, {3, 11}), 1},
        {"count of 7 at least 2", count(8, 2, 7), 1},
        {"count of 7 equal 3", count(10, 3, 7), 0},
        {"2 at least the count", count(9, 2, 7), 1},
        {"world 1", Cond(49, {1}), 1},
        {"character 0", Cond(17, {0}), 1},
        {"character 3", Cond(17, {3}), 0},
        {"random below 100", random(100), 1},
        {"random below 0", random(0), 0},
        {"state of 7", EvState(7, EV_STATE_RUN), 1},
        {"not the state of 7", Cond(27, {2, 7, 0}), 0},
        {"the work without a slot", Cond(11, {10, 0, 0}), 0},
        {"difficulty 2 in the byte at 2", Cond(43, {0, 2, 1}), 1},
        {"no item 70", Cond(42, {0, 70}), 1},
        {"no door sequence, asked for 5 (idle) on door 7", door(5, 7), 1},
        {"no door sequence, asked for 5 on no door", door(5, -1), 1},
        {"no door sequence, asked for the wait mode", door(3, 7), 0},
    };
    // The code is the first byte of the record itself, and 5 is the event that asks.
    for (const Case& c : cases) EXPECT_EQ(EvCondCallJudge(c.record[0], 5, c.record.data()), c.expect) << c.name;

    // Command 189 puts 4 into the slot's work value. The Stop after it keeps the slot occupied,
    // since the work conditions need one to read from.
    Bytes work = Cmd(189);
    TestData::EventPut16(work, 2, 4);
    ASSERT_TRUE(Install({{5, {.exec = EventJoin({work, Stop(5)})}}}));
    RunExec(5);
    const Bytes at_least_4 = Cond(11, {8, 4, 0});
    const Bytes equal_5 = Cond(11, {10, 5, 0});
    EXPECT_EQ(EvCondCallJudge(11, 5, at_least_4.data()), 1);
    EXPECT_EQ(EvCondCallJudge(11, 5, equal_5.data()), 0);
}

TEST_F(Events, TheCameraConditionsFollowTheLensWork) {
    LENS_WRK* lens = GetLensWrk();
    // The lens work is not part of what SetUp resets, so the test puts it back to its initial
    // state both here and at its end.
    lens->Init();
    auto cam = [](int code, int value) {
        Bytes r = Cond(code);
        TestData::EventPut16(r, 2, value);
        return r;
    };
    auto judge = [](const Bytes& r) { return EvCondCallJudge(r[0], 5, r.data()); };
    // Condition 68 asks for a camera function and 69 for an equipped lens, each with its number as
    // 16 bits at byte 2.
    const Bytes func4 = cam(68, 4), lens3 = cam(69, 3), lens2 = cam(69, 2);
    EXPECT_EQ(judge(func4), 0);
    EXPECT_EQ(judge(lens3), 0);
    lens->AddFunc(4);
    EXPECT_EQ(judge(func4), 1) << "camera function 4 switched on";
    lens->ClearFunc(4);
    EXPECT_EQ(judge(func4), 0) << "owned but switched off";
    lens->AddHave(3, 0);
    // Lens 3 goes into slot 1 and not slot 0, so that the judgement depends on camera function 0
    // as well as on the lens.
    ASSERT_EQ(lens->SetEquip(1, 3, 0), 1);
    EXPECT_EQ(judge(lens3), 0) << "only slot 0 counts without function 0";
    lens->AddFunc(0);
    EXPECT_EQ(judge(lens3), 1) << "lens 3 equipped in slot 1";
    EXPECT_EQ(judge(lens2), 0);
    lens->Init();
}

TEST_F(Events, IfBlocksTakeOneBranchOnOneLevel) {
    // TAPE_NOT_HAVE holds (no tape) and asks the cassettes: it shows in the
    // log when it is evaluated.
    const Bytes asked = Cond(57);
    // Blocks do not nest. In the last case the inner if is tested although the outer one was
    // false, and its endif ends the skipping altogether, so mark 3 runs too. The evaluated column
    // tells a test that was passed over from one that was asked, which the marks alone cannot
    // always show.
    struct Case {
        const char* name;
        Bytes script;
        std::vector<std::string> marks;
        bool evaluated;
    } cases[] = {
        {"false if, true elseif",
         EventJoin({If(False()), Mark(1), ElseIf(True()), Mark(2), Else(), Mark(3), EndIf(), Mark(4)}),
         {"K2", "K4"}, false},
        {"a taken if skips the elseif's test",
         EventJoin({If(True()), Mark(1), ElseIf(asked), Mark(2), Else(), Mark(3), EndIf()}), {"K1"}, false},
        {"else without if", EventJoin({Else(), Mark(1), EndIf(), Mark(2)}), {"K1", "K2"}, false},
        {"an if in a skipped branch decides alone",
         EventJoin({If(False()), Mark(1), If(asked), Mark(2), EndIf(), Mark(3)}), {"K2", "K3"}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_TRUE(Install({{5, {.exec = c.script}}}));
        RunExec(5);
        EXPECT_EQ(Marks(), c.marks) << c.name;
        const auto& log = CallLogGet();
        EXPECT_EQ(std::find(log.begin(), log.end(), "CassetteGetHaveNum") != log.end(), c.evaluated) << c.name;
        EXPECT_EQ(GetEvState(5), EV_STATE_END) << c.name;  // ran to its end in the frame
    }
}

// Stop(0) lets the script go on within the same frame, while Stop(1) holds it for one more call of
// EventExe.
TEST_F(Events, StopWaitsItsFramesWhileTheWaitFlagHoldsTheCountdownAndClock) {
    ASSERT_TRUE(Install({{5, {.exec = EventJoin({Stop(0), Mark(1)})}}, {6, {.exec = EventJoin({Stop(1), Mark(2)})}}}));
    RunExec(5);
    EXPECT_EQ(Marks(), std::vector<std::string>{"K1"});
    CallLogClear();
    RunExec(6);
    EXPECT_TRUE(Marks().empty());
    // With the flag set neither call makes progress: the clock keeps its value and the frame Stop
    // still owes is not counted. That frame is used up by the first EventExe after the flag is
    // cleared, which also runs the mark.
    SetEventWaitFlg(1);
    const uint32_t clock = ev_timer_ctrl.clock;
    EvTimerMain();
    EventExe();
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(ev_timer_ctrl.clock, clock);
    SetEventWaitFlg(0);
    EventExe();
    EXPECT_EQ(Marks(), std::vector<std::string>{"K2"});
}

// EV_PAD_WAIT has the menu mouse click as its button: a click while it waits
// comes back from the next poll as that button, which the wait takes.
TEST_F(Events, APadWaitTakesAMouseClickAsItsButton) {
    TestMenuPointer::Pointer pointer;
    if (!pointer.Open()) VANTOR_SKIP_WITHOUT_DEVICE() << "no window: " << pointer.error;
    for (int i = 0; i < 4; ++i) Vantor_MenuMousePoll();  // nothing left from before
    // Loads the first key configuration, so that action 0 of the wait stands for a known button.
    std::copy(pad_key_cfg[0], pad_key_cfg[0] + PAD_KEY_ACTIONS, pad_key);
    Bytes wait = Cmd(134);
    TestData::EventPut16(wait, 2, 0);  // the confirm action: CROSS
    ASSERT_TRUE(Install({{5, {.exec = EventJoin({wait, Mark(1)})}}}));
    pointer.ReadAt(320, 224, true);
    // The wait has to be running before the next poll, because only then does the click come back
    // as the wait's button.
    RunExec(5);
    EXPECT_TRUE(Marks().empty()) << "no button yet";
    Vantor_MenuMousePoll();  // the next pad read
    EXPECT_EQ(TestMenuPointer::HeldButton(), 5) << "CROSS of the emulated pad";
    // No pad read runs in this test, so the press is written by hand for one frame and cleared
    // again after it.
    pad_wrk[0].pressed = PAD_CROSS;  // as the pad read reports it
    EventExe();
    pad_wrk[0].pressed = 0;
    EXPECT_EQ(Marks(), std::vector<std::string>{"K1"});
    Vantor_MenuMousePoll();
}

TEST_F(Events, WaitingCommandsKeepTheirStepAndTheWorkValueStaysWithTheSlot) {
    Bytes work = Cmd(189);
    TestData::EventPut16(work, 2, 7);
    ASSERT_TRUE(Install({{5, {.exec = EventJoin({work, Stop(2)})}}, {6, {.exec = Stop(2)}}}));
    // One frame sets the work value and starts the Stop, which leaves the slot at step 1. The next
    // two calls count its two frames and end the script, and a third runs the end script and frees
    // the slot.
    RunExec(5);
    EV_EXE_CTRL* slot = EvExeGetCtrl(5);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->step, 1);
    EXPECT_EQ(slot->work, 7);
    EventExe();
    EventExe();
    EXPECT_EQ(GetEvState(5), EV_STATE_END);
    EventExe();  // its end script, in the same slot
    EXPECT_EQ(CheckEventExeEntry(5), -1);
    RunExec(6);  // a new script in the freed slot finds the value it held
    // Event 6 never sets a work value, so the 7 it shows is left from event 5: taking a slot does
    // not clear that field. A script that depends on its work value must set it first.
    EXPECT_EQ(EvExeGetCtrl(6), slot);
    EXPECT_EQ(slot->work, 7);
}

// An event without scripts still passes through each state. The empty open stream holds at
// registration, so the root is in RUN before the first frame, and the empty execute and close
// streams let that one frame take it to END.
TEST_F(Events, EmptyStreamsOpenRunAndEndTheRootInOneFrame) {
    ASSERT_TRUE(Install({{0, {}}}));
    EventOpenConditionClear();
    EXPECT_EQ(GetEvState(0), EV_STATE_RUN);
    EventMain();
    EXPECT_EQ(GetEvState(0), EV_STATE_END);
    EXPECT_EQ(CheckEventExeEntry(0), 1);  // its end script starts next frame
    EventMain();
    EXPECT_EQ(CheckEventExeEntry(0), -1);
    EXPECT_EQ(GetEvExeCount(0), 1);
}

TEST_F(Events, TheCountStopsAt100AndALockedEventKeepsItsState) {
    // Each pass would add one, so 150 passes show that the count stays at its limit and does not
    // run on or wrap.
    for (int i = 0; i < 150; ++i) {
        SetEventState(5, EV_STATE_IDLE);
        SetEventState(5, EV_STATE_RUN);
    }
    EXPECT_EQ(GetEvExeCount(5), 100);
    // The lock is written straight into the table, so the loop after it tests only whether
    // SetEventState leaves a locked event alone.
    ev_wrk.ev[5].state = EV_STATE_LOCK;
    for (uint8_t s = 0; s < 6; ++s) SetEventState(5, s);
    EXPECT_EQ(GetEvState(5), EV_STATE_LOCK);
    // Numbers outside -1..1780 are ignored; -1 has its own record.
    SetEventState(EV_NUM, 3);
    EXPECT_EQ(GetEvState(EV_NUM), 0);
    SetEventState(-1, 3);
    EXPECT_EQ(GetEvState(-1), 3);
    EXPECT_EQ(ev_wrk.none.state, 3);
}

// Both sub-events wait for event 100, which stays unset at first, so they are idle when their
// parent ends. They then lose their entries and get them back only when the parent is initialised
// again.
TEST_F(Events, AParentsEndMakesIdleSubEventsDormantAndReopeningRearmsThem) {
    ASSERT_TRUE(Install({{10, {.subs = {11, 12}}}, {11, {.open = EvState(100, 1)}}, {12, {.open = EvState(100, 1)}},
                         {20, {.exec = Reboot(EV_STATE_LOCK)}}}));
    SetEventInitStatus(10);
    EXPECT_EQ(Entries(11), 1);
    SetEventEndExeStatus(10);
    EXPECT_EQ(GetEvState(11), EV_STATE_DORMANT);
    EXPECT_EQ(Entries(11), 0);
    SetEventInitStatus(10);
    EXPECT_EQ(GetEvState(11), EV_STATE_IDLE);
    EXPECT_EQ(Entries(11), 1);

    // A reboot of locked events registers their conditions but they stay locked.
    EventDelCondition(12);
    ev_wrk.ev[12].state = EV_STATE_LOCK;
    RunExec(20);
    EXPECT_EQ(Entries(12), 1);
    // The same condition now holds for both sub-events. That event 11 opens shows the condition
    // was met, so it is the lock alone that keeps event 12 back.
    SetEventState(100, 1);
    EventCtrlCenterMain();
    EXPECT_EQ(GetEvState(12), EV_STATE_LOCK);
    EXPECT_NE(GetEvState(11), EV_STATE_IDLE);
}

// A forced change is not applied while its target holds a script slot. Requests are kept by
// target: the second replaces the first, so the event ends up IDLE and never CLOSE.
TEST_F(Events, ForcedChangesWaitForTheScriptAndTheLaterRequestWins) {
    ASSERT_TRUE(Install({{5, {.exec = Stop(100)}}}));
    RunExec(5);
    Req_CompulsionSetEventState(1, 5, EV_STATE_CLOSE);
    Req_CompulsionSetEventState(2, 5, EV_STATE_IDLE);
    const int queued = int(std::count_if(std::begin(ev_change_ctrl), std::end(ev_change_ctrl),
                                         [](const EV_CHANGE_CTRL& c) { return c.target == 5; }));
    EXPECT_EQ(queued, 1);
    CompulsionSetEventStateMain();
    EXPECT_EQ(GetEvState(5), EV_STATE_RUN);  // still running its script
    // Freeing the slot is what lets the waiting request through on the next pass; its queue place
    // then reads -1, which means empty.
    EvExeRelease(5);
    SetEventState(5, EV_STATE_END);
    CompulsionSetEventStateMain();
    EXPECT_EQ(GetEvState(5), EV_STATE_IDLE);
    EXPECT_EQ(ev_change_ctrl[0].target, -1);
}

// A forced RUN changes the state and raises the count but takes no slot, so the mark never runs.
// SetEventExeStatus is the way to start the script.
TEST_F(Events, ForcingRunGivesNoScript) {
    ASSERT_TRUE(Install({{5, {.exec = Mark(1)}}}));
    Req_CompulsionSetEventState(-1, 5, EV_STATE_RUN);
    EventMain();
    EXPECT_EQ(GetEvState(5), EV_STATE_RUN);
    EXPECT_EQ(CheckEventExeEntry(5), -1);
    EXPECT_EQ(GetEvExeCount(5), 1);
    EXPECT_TRUE(Marks().empty());
}

TEST_F(Events, LockingRunsDownTheTreeAndWaitsForRunningScripts) {
    // Event 14 hangs under 11, so it can be locked only if the change goes down more than one
    // level. The conditions that never hold keep 11 and 14 registered until the lock removes their
    // entries.
    ASSERT_TRUE(Install({{10, {.subs = {11, 12, 13}}}, {11, {.open = False(), .subs = {14}}},
                         {13, {.exec = Stop(100)}}, {14, {.open = False()}}}));
    SetEventState(10, EV_STATE_OPEN);
    EventSetOpenCondition(11);
    EventSetOpenCondition(14);
    SetEventState(12, EV_STATE_DORMANT);
    RunExec(13);
    CompulsionSetEventState(10, EV_STATE_LOCK);
    for (int e : {10, 11, 12, 14}) EXPECT_EQ(GetEvState(e), EV_STATE_LOCK) << e;
    EXPECT_EQ(Entries(11) + Entries(14), 0);
    // Event 13 is still in its Stop, so its lock waits in the change queue while the rest of the
    // tree is locked at once. It follows on the first pass after the slot is free.
    EXPECT_EQ(GetEvState(13), EV_STATE_RUN);
    CompulsionSetEventStateMain();
    EXPECT_EQ(GetEvState(13), EV_STATE_RUN);
    EvExeRelease(13);
    SetEventState(13, EV_STATE_END);
    CompulsionSetEventStateMain();
    EXPECT_EQ(GetEvState(13), EV_STATE_LOCK);
}

// A timer stores the clock value at which it is due, and EvTimerMain advances the clock before
// comparing. Zero frames means the present value, which a moving clock has already left by the
// time it looks.
TEST_F(Events, AZeroFrameTimerFiresOnlyWhileTheClockStandsElseAfterTheWrap) {
    ASSERT_TRUE(Install({}));
    EvTimerRegist(1, 0, 5, EV_STATE_CLOSE);
    SetEventWaitFlg(1);
    EvTimerMain();
    EXPECT_EQ(ev_change_ctrl[0].target, 5);

    EvChangeCtrlInit();
    SetEventWaitFlg(0);
    ev_timer_ctrl.clock = EV_TIMER_WRAP - 1;
    EvTimerRegist(1, 0, 6, EV_STATE_CLOSE);
    EvTimerMain();
    EXPECT_EQ(ev_timer_ctrl.clock, 0u);
    EXPECT_EQ(ev_change_ctrl[0].target, -1);
    // Jumps to two before the wrap in place of running the whole round. The next step reaches
    // EV_TIMER_WRAP - 1, the value the timer was registered at, and it fires.
    ev_timer_ctrl.clock = EV_TIMER_WRAP - 2;
    EvTimerMain();
    EXPECT_EQ(ev_change_ctrl[0].target, 6);

    // A timer across the wrap comes round to its clock value.
    EvChangeCtrlInit();
    EvTimerRegist(1, 3, 7, EV_STATE_CLOSE);
    // The clock stands at EV_TIMER_WRAP - 1, and three frames more make EV_TIMER_WRAP + 2, stored
    // as 2.
    EXPECT_EQ(ev_timer_ctrl.timer[0].time, 2u);
}

TEST_F(Events, SlotsAndEntriesSurviveSaveReloadAndAfterLoad) {
    ASSERT_TRUE(Install({{5, {.open = EventJoin({EvState(100, 1), Or(), EvState(101, 1)})}},
                         {6, {.exec = EventJoin({Mark(1), Stop(3), Mark(2)})}}}));
    EventSetOpenCondition(5);
    RunExec(6);
    // Keeps the live positions for comparison, because EventEnd rewrites them in place.
    const std::vector<EV_CTRL_CENTER> entries(std::begin(ev_ctrl_center), std::end(ev_ctrl_center));
    const EV_EXE_CTRL running = *EvExeGetCtrl(6);

    // Turns each position into an offset from the start of its own stream, the form that goes into
    // a save. The blocks must be copied before EventAfterSave, which puts the live positions back
    // so that play can go on.
    EventEnd();
    void* block;
    std::vector<uint8_t> centre(size_t(EvCtrlCenterSaveGet(&block)));
    std::memcpy(centre.data(), block, centre.size());
    std::vector<uint8_t> slots(size_t(EvExeCtrlSaveGet(&block)));
    std::memcpy(slots.data(), block, slots.size());
    std::vector<uint8_t> states(size_t(EvWrkSaveGet(&block)));
    std::memcpy(states.data(), block, states.size());
    EXPECT_EQ(ev_ctrl_center[0].addr, 0u);
    EXPECT_EQ(ev_ctrl_center[1].addr, 8u);  // the second group, after the separator
    // The slot is waiting at its Stop, so its offset is the length of the one command before it.
    EXPECT_EQ(EvExeGetCtrl(6)->pos, uint64_t(ev_exe_wrk[11].length));
    EventAfterSave();
    EXPECT_EQ(ev_ctrl_center[1].addr, entries[1].addr);
    EXPECT_EQ(EvExeGetCtrl(6)->pos, running.pos);

    EventInit();
    // The save getters hand out the live tables, so copying into the block is the restore. All
    // three blocks have to be in place before EventAfterLoad turns the offsets back into
    // positions.
    EvCtrlCenterSaveGet(&block);
    std::memcpy(block, centre.data(), centre.size());
    EvExeCtrlSaveGet(&block);
    std::memcpy(block, slots.data(), slots.size());
    EvWrkSaveGet(&block);
    std::memcpy(block, states.data(), states.size());
    EventAfterLoad();
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(ev_ctrl_center[i].addr, entries[i].addr) << i;
    ASSERT_NE(EvExeGetCtrl(6), nullptr);
    EXPECT_EQ(EvExeGetCtrl(6)->pos, running.pos);
    CallLogClear();
    // The Stop had begun before the save, and its three frames are still owed. Only K2 appears, so
    // the script goes on from where it was and does not start over.
    for (int f = 0; f < 3; ++f) EventExe();
    EXPECT_EQ(Marks(), std::vector<std::string>{"K2"});
    // Event 101 belongs to the second group, so this opening depends on the restored position of
    // the second entry.
    SetEventState(101, 1);
    EventCtrlCenterMain();
    EXPECT_NE(GetEvState(5), EV_STATE_IDLE);
}

TEST_F(Events, LoadedPositionsOffTheirStreamsFreeTheirEntryOrSlot) {
    ASSERT_TRUE(Install({{5, {.open = EvState(100, 1)}}, {6, {.exec = EventJoin({Stop(3), Mark(2)})}}}));
    EventSetOpenCondition(5);
    RunExec(6);
    // Between EventEnd and EventAfterLoad the positions are offsets, as a save would hold them, so
    // that is where the bad values go in. The load checks each one against its stream and gives up
    // the entry or slot that does not fit.
    EventEnd();
    ev_ctrl_center[0].addr = 2;      // inside a record
    EvExeGetCtrl(6)->pos = 1u << 30;  // far past the file
    EventAfterLoad();
    EXPECT_EQ(Entries(5), 0);
    EXPECT_EQ(CheckEventExeEntry(6), -1);

    // Without a file to place them in, loaded positions are all dropped.
    EventSetOpenCondition(5);
    RunExec(6);
    EventEnd();
    EvDataForget();
    EventAfterLoad();
    EXPECT_EQ(Entries(5), 0);
    EXPECT_EQ(CheckEventExeEntry(6), -1);
}

TEST(EvDataCheck, DamagedFilesAreRefused) {
    using TestData::EventScriptFile;
    const Bytes good = EventScriptFile({{5, {.open = True(), .exec = Mark(1), .subs = {6}}}});
    EXPECT_EQ(EvDataCheck(good.data(), uint32_t(good.size())), 1);

    auto set32 = [](Bytes& b, size_t at, uint32_t v) { TestData::EventPut32(b, at, v); };
    // The file begins with one 32-bit table offset per kind, and each table holds one 32-bit
    // stream offset per event. This returns where event e's offset for a kind is stored.
    auto table_entry = [](const Bytes& b, int kind, int e) {
        uint32_t table;
        std::memcpy(&table, b.data() + 4 * kind, 4);
        return size_t(table) + 4 * size_t(e);
    };
    struct Case {
        const char* name;
        Bytes file;
    };
    std::vector<Case> cases;
    cases.push_back({"short header", Bytes(good.begin(), good.begin() + 20)});
    {
        Bytes b = good;
        set32(b, table_entry(b, EV_KIND_INIT, 9), uint32_t(b.size()));
        cases.push_back({"offset past the end", b});
    }
    {
        Bytes b = good;
        // Leaves 16 bytes for the table, room for only four events.
        set32(b, 4 * EV_KIND_SUB, uint32_t(b.size() - 16));
        cases.push_back({"table past the end", b});
    }
    {
        Bytes b = good;
        const Bytes tail = True();
        // The offset is taken before the append, so event 9's stream is the record added at the
        // very end, with no 0xff after it to stop the reader.
        set32(b, table_entry(b, EV_KIND_OPEN, 9), uint32_t(b.size()));
        b.insert(b.end(), tail.begin(), tail.end());
        cases.push_back({"no 0xff", b});
    }
    cases.push_back({"code 72", EventScriptFile({{5, {.open = TestData::EventRecord({72}, 4)}}})});
    cases.push_back({"opcode 235", EventScriptFile({{5, {.end = TestData::EventRecord({235}, 4)}}})});
    cases.push_back({"IF_ without its condition", EventScriptFile({{5, {.init = Cmd(EV_CMD_IF)}}})});
    cases.push_back({"list of 51", EventScriptFile({{5, {.subs = std::vector<uint32_t>(51, 7)}}})});
    cases.push_back({"event 1781 in a list", EventScriptFile({{5, {.parents = {1781}}}})});
    cases.push_back({"too large", [&] {
                         Bytes b = good;
                         // Only the size is wrong here: the start is the good file unchanged.
                         b.resize(EV_DATA_MAX + 4, 0xFF);
                         return b;
                     }()});
    for (const Case& c : cases) EXPECT_EQ(EvDataCheck(c.file.data(), uint32_t(c.file.size())), 0) << c.name;

    // Fifty is the longest list allowed, the other side of the case with 51 above.
    const Bytes fifty = EventScriptFile({{5, {.subs = std::vector<uint32_t>(50, 7)}}});
    EXPECT_EQ(EvDataCheck(fifty.data(), uint32_t(fifty.size())), 1);
}

// With no file in place the usual calls must still be harmless: the root does not open and the
// timer clock does not move.
TEST_F(Events, ARefusedFileLeavesTheEventsStill) {
    ASSERT_FALSE(EvDataSet(nullptr, 0));
    EventOpenConditionClear();
    EventMain();
    EXPECT_EQ(GetEvState(0), EV_STATE_IDLE);
    EXPECT_EQ(ev_timer_ctrl.clock, 0u);
}

TEST_F(Events, ScriptEventNumbersOutsideTheRangeAreIgnored) {
    // The valid command comes last, so finding event 6 in the first queue place shows both that
    // the script went on past the bad numbers and that they took no place.
    ASSERT_TRUE(Install({{5, {.exec = EventJoin({SetState(5000, 1), SetTimer(-7, 1, 1), SetState(6, 1)})}}}));
    RunExec(5);
    EXPECT_EQ(ev_change_ctrl[0].target, 6);
    EXPECT_EQ(ev_change_ctrl[1].target, -1);
    // Two passes are enough for a one-frame timer to come due, so an empty second place means none
    // was registered.
    EvTimerMain();
    EvTimerMain();
    EXPECT_EQ(ev_change_ctrl[1].target, -1);
}

TEST_F(Events, AnInitScriptThatReopensItselfStopsAtTheNestingLimit) {
    // The script runs while its own event is opening, so each reopening starts the same script
    // again within the one call. Only the nesting limit ends this.
    ASSERT_TRUE(Install({{5, {.init = Reboot(EV_STATE_OPEN)}}}));
    EventSetOpenCondition(5);  // returns: the innermost opening runs no script
    // The outer runs then finish one after another: run, closed, ended.
    EXPECT_EQ(GetEvState(5), EV_STATE_END);
}

// The records are 144 bytes each after a 32-byte header. Number 3 is in records 0 and 2, and the
// later one is given, at 32 + 2 * 144 = 320. The list returns pointers into the caller's buffer,
// so that buffer must outlive its use.
TEST_F(Events, TheLadderListGivesTheLastRecordOfANumber) {
    const Bytes ladders = TestData::LadderFile({3, 7, 3});
    LadderList* list = GetLadderList();
    list->Set(ladders.data(), uint32_t(ladders.size()));
    EXPECT_EQ(list->GetData(3), ladders.data() + 32 + 2 * 144);
    EXPECT_EQ(list->GetData(7), ladders.data() + 32 + 144);
    EXPECT_EQ(list->GetData(4), nullptr);

    // Records of another size make the whole file unusable, so even a number that is present is
    // not found.
    const Bytes narrow = TestData::LadderFile({3}, 128);
    list->Set(narrow.data(), uint32_t(narrow.size()));
    EXPECT_EQ(list->GetData(3), nullptr);

    Bytes short_count = TestData::LadderFile({3});
    TestData::EventPut32(short_count, 8, 5);  // five records claimed, one present
    list->Set(short_count.data(), uint32_t(short_count.size()));
    EXPECT_EQ(list->GetData(3), nullptr);

    // A good file is set again first, so that the null afterwards comes from EventRelease and not
    // from the refused file.
    list->Set(ladders.data(), uint32_t(ladders.size()));
    EventRelease();
    EXPECT_EQ(list->GetData(3), nullptr);
}

}  // namespace ev_main_testCases
