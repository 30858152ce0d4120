/*
 * Drives the event tools' jumps over a small made-up event tree, one Vantor_EventsFrame call for
 * each game frame. A request such as JumpToEvent, ForceEnd or an item of VANTOR_EVENT records what
 * is wanted; the frame calls then carry it on, and the cases read the outcome from g_job,
 * Status(), the event states and the queued changes. A case that works on the tree calls Built
 * first, since that places the script and puts the game in play. The job, the fade, the queued
 * changes and the environment variable outlive a case, so the fixture clears them before and
 * after.
 */
#include "port/debug/vantor_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/2d/fade.h"
#include "game/ingame/ev_change.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ingame_wrk.h"
#include "game/system/pad_wrk.h"
#include "tests/port/debug/events_fixture.h"

namespace EventsJumpTest {

using namespace EventsTest;
using namespace VantorEvents;
using TestEvent::Cmd;
using TestEvent::EvState;

// Chapter 2 (root 100, start 110): 111 - 112 - 113 down one branch, 114 a
// set-up waiting on the start, 115 - 116 a branch of no place; 130 lies in
// no chapter and has a sub-event.
std::map<int, EventStreams> JumpStory() {
    std::map<int, EventStreams> s;
    s[0].subs = {88, 1060};
    s[88].subs = {100, 101};
    s[100] = Streams(NowChapter(2, 10), {}, {}, {}, {}, {110, 111, 114, 115});
    s[101].subs = {130};
    s[111] = Streams(RoomIn(48), {}, {}, {}, {}, {112, 120, 121, 122});
    s[112] = Streams(AreaIn(25000), {}, {}, {}, {}, {113});
    // 113 sits below 112 and 111, and its conditions mix the kinds the fast forward must tell
    // apart: the start 110, the set-up 114 and the ordinary events 120 and 121.
    s[113] = Streams(EventJoin({EvState(110, 5), EvState(114, 5), EvState(120, 5), EvState(121, 6)}));
    s[114] = Streams(EvState(110, 5));
    s[115] = Streams(TestEvent::True(), {}, {}, {}, {}, {116});
    s[116] = Streams(TestEvent::Cond(49, {0}));
    // 120 asks for 121 at state 5 while 113 asks for 6, and 122 below leads back to 112, the
    // parent of 113.
    s[120] = Streams(EventJoin({EvState(122, 5), EvState(121, 5), EvState(130, 5)}));
    s[122] = Streams(EvState(112, 5));
    s[130].subs = {131};
    return s;
}

class EventJumps : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        unsetenv("VANTOR_EVENT");
        ResetJumps();
        EvChangeCtrlInit();
        EventExeInit();
        fade_ctrl = FADE_CTRL{};
    }
    void TearDown() override {
        unsetenv("VANTOR_EVENT");
        ResetJumps();
        EvChangeCtrlInit();
        fade_ctrl = FADE_CTRL{};
        Fixture::TearDown();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Vantor_EventsFrame();
    }
    // A job set up at a stage by hand.
    void JobAt(int kind, int stage, int target) {
        g_job = Job{};
        g_job.kind = kind;
        g_job.stage = stage;
        g_job.chapter = 2;
        g_job.target = target;
        if (ingame_wrk.plyr) ingame_wrk.plyr->flags = 0;
        PadLockReset(-1);
    }
    // The forced change queued for an event, -1 none; the count of records.
    static int Queued(int event, int* count = nullptr) {
        // The last matching record gives the state, and the count tells a replaced change from a
        // second one queued beside it.
        int state = -1, n = 0;
        for (const EV_CHANGE_CTRL& c : ev_change_ctrl)
            if (c.target == event) state = c.state, ++n;
        if (count) *count = n;
        return state;
    }
};

TEST_F(EventJumps, ForceLeavesOpenEventsAloneAndResetsSubEvents) {
    Built(JumpStory());
    for (int state : {1, 2, 3}) {
        ev_wrk.ev[113].state = uint8_t(state);
        EXPECT_FALSE(Force(113, 5)) << state;
        EXPECT_EQ(GetEvState(113), state);
    }
    // State 6 is accepted but kept: Force reports success without turning it into 5.
    ev_wrk.ev[113].state = 6;
    EXPECT_TRUE(Force(113, 5));
    EXPECT_EQ(GetEvState(113), 6);
    ASSERT_TRUE(TestEvent::Install(JumpStory()));  // the game's own sub-event lists
    EXPECT_TRUE(Force(111, 5));
    EXPECT_EQ(GetEvState(111), 5);
    EXPECT_EQ(GetEvState(112), 4);  // parked as its parent ended
}

TEST_F(EventJumps, FastForwardSettlesWhatTheTargetWaitsOn) {
    Built(JumpStory());
    // From 113 the walk meets 120 and 121 directly and hands them back to the caller unforced.
    // Through 120 it reaches 122, and 121 again at state 5, where the earlier 6 stands.
    const auto held = FastForward(113, 2);
    // The target's own prerequisites are held, the first mention's state kept.
    EXPECT_EQ(held, (std::vector<std::pair<int, unsigned char>>{{120, 5}, {121, 6}}));
    EXPECT_EQ(GetEvState(120), 0);
    EXPECT_EQ(GetEvState(121), 0);
    // Reached through another event: forced at once.
    EXPECT_EQ(GetEvState(122), 5);
    // Never: the chapter start, a set-up, an ancestor, another chapter's event with sub-events.
    for (int e : {110, 114, 112, 130}) EXPECT_EQ(GetEvState(e), 0) << e;
}

TEST_F(EventJumps, ReplayRunsLastingCommandsThenTheWorld) {
    auto story = JumpStory();
    story[7] = EventsTest::Main(EventJoin({Cmd(93), TestEvent::SetState(12, 5)}));
    Built(story);
    EXPECT_EQ(Replay(8, 1), 0);
    EXPECT_EQ(fade_ctrl.mode, 1);
    // Cleared so that the later check on the mode cannot pass on what the first replay left.
    fade_ctrl = FADE_CTRL{};
    EXPECT_EQ(Replay(7, 0), 1);
    EXPECT_EQ(Queued(12), 5);
    EXPECT_EQ(fade_ctrl.mode, 1);
}

uint8_t (*g_saved_handler)(EV_EXE_CTRL*) = nullptr;
int g_handler_calls = 0;
bool g_zero_record = false;
uint8_t NeverDone(EV_EXE_CTRL* c) {
    ++g_handler_calls;
    const uint8_t* record = reinterpret_cast<const uint8_t*>(c->pos);
    int longest = 0;
    // The record given to RunCommand is null, so the handler reads as many bytes as the longest
    // command needs and expects zeros throughout.
    for (int op = 0; op < 235; ++op) longest = std::max(longest, ev_exe_wrk[op].length);
    g_zero_record = true;
    for (int i = 0; i < longest; ++i) g_zero_record &= record[i] == 0;
    return c->args[0] == 7 ? 0 : 1;
}

TEST_F(EventJumps, RunCommandGivesUpAfterFourTries) {
    g_saved_handler = ev_exe_wrk[11].func;
    ev_exe_wrk[11].func = NeverDone;
    const int32_t args[16] = {7};
    // An argument of 7 makes the handler answer 0, not done, on each try; without arguments it
    // answers 1 and one call is enough.
    EXPECT_EQ(RunCommand(5, 11, nullptr, args), 0);
    EXPECT_EQ(g_handler_calls, 4);
    EXPECT_TRUE(g_zero_record);
    g_handler_calls = 0;
    EXPECT_EQ(RunCommand(5, 11, nullptr, nullptr), 1);
    EXPECT_EQ(g_handler_calls, 1);
    ev_exe_wrk[11].func = g_saved_handler;
}

TEST_F(EventJumps, JumpRequestsByKindOfEvent) {
    Built(JumpStory());
    JumpToEvent(0);
    EXPECT_FALSE(Busy());
    EXPECT_EQ(Status(), "ev0 is in no chapter's tree; Go takes the player to it.");
    for (int e : {100, 110}) {
        JumpToEvent(e);
        EXPECT_EQ(g_job.kind, kKindChapter) << e;
        EXPECT_EQ(g_job.stage, 1) << e;
        EXPECT_EQ(g_job.chapter, 2) << e;
        EXPECT_EQ(Status(), "Starting Hour II: Ysa Wakes...");
        const char* why = nullptr;
        EXPECT_FALSE(CanStartChapter(&why));
        EXPECT_STREQ(why, "A jump is already under way.");
        Cancel();
        EXPECT_EQ(Status(), "Cancelled.");
    }
    // 113 has a place through its parent 112, so in play the job enters at stage 3; 116 and its
    // parents have none, and that job enters at stage 1.
    JumpToEvent(113);
    EXPECT_EQ(g_job.kind, kKindJump);
    EXPECT_EQ(g_job.stage, 3);
    Cancel();
    JumpToEvent(116);  // no place anywhere above it
    EXPECT_EQ(g_job.stage, 1);
    Cancel();
    TeleportToEvent(116);
    EXPECT_EQ(Status(), "ev116 names no place to go to.");
    EXPECT_FALSE(Busy());

    AtTitle();
    const char* why = nullptr;
    EXPECT_TRUE(CanStartChapter(&why));
    EXPECT_EQ(why, nullptr);
    EXPECT_FALSE(CanTeleport(&why));
    EXPECT_STREQ(why, "Only in a game.");
    Chain({0, 1});
    EXPECT_FALSE(CanStartChapter(&why));
    EXPECT_STREQ(why, "Only from the title screen or a game.");
}

TEST_F(EventJumps, EnvironmentQueueRunsInOrder) {
    Built(JumpStory());
    // The empty item before the comma is taken as event 0, and one item goes per frame here, so
    // the chapter start comes on the second call.
    setenv("VANTOR_EVENT", ",chapter:2", 1);
    Vantor_EventsFrame();
    EXPECT_EQ(Status(), "ev0 is in no chapter's tree; Go takes the player to it.");
    Vantor_EventsFrame();
    EXPECT_TRUE(Busy());
    EXPECT_EQ(g_job.chapter, 2);
    EXPECT_TRUE(g_job.warpIssued);

    ResetJumps();
    VantorWarp::Reset();
    InPlay();
    setenv("VANTOR_EVENT", "jump:113,go:112", 1);
    Vantor_EventsFrame();
    EXPECT_EQ(g_job.kind, kKindJump);
    EXPECT_EQ(g_job.target, 113);
    Cancel();
    // go:112 stays in the queue while the warp engine is busy and starts once the reset makes it
    // idle.
    Vantor_EventsFrame();  // the warp engine still loads
    EXPECT_FALSE(Busy());
    VantorWarp::Reset();
    InPlay();
    Vantor_EventsFrame();
    EXPECT_EQ(g_job.kind, kKindTeleport);
    EXPECT_EQ(g_job.target, 112);

    ResetJumps();
    VantorWarp::Reset();
    setenv("VANTOR_EVENT", "warp:5,chapter:2", 1);
    Steps(3);
    EXPECT_FALSE(Busy());
    EXPECT_EQ(Status(), "Pick an Hour or an event.");
}

TEST_F(EventJumps, StagesTimeOut) {
    Built(JumpStory());
    ingame_wrk.chapter = 2;
    JobAt(kKindChapter, 2, -1);
    // Stage 2 still waits after 3000 frames and gives up on the next; stage 4 below does the same
    // after 1500. Both sides of each limit are checked.
    Steps(3000);
    EXPECT_TRUE(Busy());
    EXPECT_EQ(Status(), "Waiting for ev110, the start of Hour II: Ysa Wakes, to end...");
    Vantor_EventsFrame();
    EXPECT_FALSE(Busy());
    EXPECT_EQ(Status(), "ev110, the start of Hour II: Ysa Wakes, never ended (waiting).");

    JobAt(kKindJump, 4, 113);
    Steps(1500);
    EXPECT_TRUE(Busy());
    Vantor_EventsFrame();
    EXPECT_EQ(Status(), "ev100, Hour II: Ysa Wakes, never opened.");

    JobAt(kKindTeleport, 6, 112);
    g_job.place.area = 48;
    AtTitle();
    Steps(3001);
    EXPECT_EQ(Status().rfind("The move did not finish: ", 0), 0u) << Status();
}

TEST_F(EventJumps, BlackScreenLiftsOnTheTwentyFifthQuietFrame) {
    Built(JumpStory());
    JobAt(kKindJump, 5, 113);
    fade_ctrl.alpha = 128;
    Steps(24);
    EXPECT_EQ(fade_ctrl.mode, 0);
    Vantor_EventsFrame();
    EXPECT_EQ(fade_ctrl.mode, 1);
    EXPECT_TRUE(Busy());
}

TEST_F(EventJumps, ATargetInTheOtherWorldGoesToItsArrivalAreaFirst) {
    Built(JumpStory());
    ingame_wrk.world = 1;
    ev_wrk.ev[115].state = 2;
    JobAt(kKindJump, 5, 116);
    g_job.proceed = true;  // 115 runs
    Vantor_EventsFrame();
    EXPECT_EQ(g_job.stage, 6);
    // Area 1 appears nowhere in the story: 116 and its parents name no area, so this place comes
    // from outside the event conditions.
    EXPECT_EQ(g_job.place.area, 1);
    EXPECT_TRUE(g_job.targetPlaced);
    EXPECT_EQ(Status(), "Going to area 1...");
}

TEST_F(EventJumps, AMessageHoldsATeleportUntilProceed) {
    Built(JumpStory());
    TeleportToEvent(112);
    SetEventWaitFlg(1);
    Vantor_EventsFrame();
    EXPECT_EQ(Status(), "Waiting for a message to close before teleporting.");
    EXPECT_TRUE(CanProceed());
    // Proceed overrides the message, whose flag is still 1, and the move starts on the next frame.
    // Its place joins rect 25000 of 112 with area 48 of the parent 111.
    Proceed();
    Vantor_EventsFrame();
    EXPECT_EQ(g_job.stage, 6);
    EXPECT_EQ(Status(), "Going to rect 25000, area 48 (house)...");
    SetEventWaitFlg(0);
}

TEST_F(EventJumps, ForcedStatesWaitForTheNextFrame) {
    Built(JumpStory());
    ForceStart(40);
    // Both requests name event 40 within one frame; the later one wins, leaving a single queued
    // record with state 0.
    Rearm(40);
    EXPECT_EQ(Status(), "ev40 will be waiting again from the next event pass.");
    EXPECT_EQ(Queued(40), -1);
    Vantor_EventsFrame();
    int records = 0;
    EXPECT_EQ(Queued(40, &records), 0);
    EXPECT_EQ(records, 1);

    ev_wrk.ev[113].state = 3;
    // Both requests run in the next frame: 113 is open and skipped, 114 is set, and the status
    // keeps the last message. Asked for alone below, 113 shows its refusal.
    ForceEnd(113);
    ForceEnd(114);
    Vantor_EventsFrame();
    EXPECT_EQ(GetEvState(113), 3);
    EXPECT_EQ(GetEvState(114), 5);
    EXPECT_EQ(Status(), "ev114 marked as ended.");
    ForceEnd(113);
    Vantor_EventsFrame();
    EXPECT_EQ(Status(), "ev113 is running; it was left alone.");
}

}  // namespace EventsJumpTest
