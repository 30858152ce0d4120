// The cassette player: the tapes held and their list, the heard flags and
// their save block, the list's input (no tape, the question, playback to its
// end), the whole scene run as the event command runs it, the tape event
// played by the event system in the play phase's frame, and the scene as
// phase 46. The subtitled voice is wrapped (tests/CMakeLists.txt): requests
// are recorded and whether a voice is still active is answered here.
#include "game/menu/menu_cassette.h"

#include <gtest/gtest.h>

#include "game/2d/B2dCtl.h"
#include "game/2d/fade.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame.h"
#include "game/ingame/item.h"
#include "game/player/player.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/event_script.h"
#include "support/graph3d_layer.h"
#include "support/screen_harness.h"

#include <cstring>
#include <functional>
#include <vector>

namespace MenuCassetteCases {
struct Voice {
    int category, index;
    float x;
};
std::vector<Voice> voices;
int voice_active = 0;
int voice_line = -2;
}  // namespace MenuCassetteCases

extern "C" {
void __wrap__Z13SubTitleReq3DiiPf(int category, int index, float* pos) {
    MenuCassetteCases::voices.push_back({category, index, pos ? pos[0] : 0.0f});
    MenuCassetteCases::voice_active = 1;
}
int __wrap__Z13SubTitleIsEndv() { return MenuCassetteCases::voice_active ? 0 : 1; }
void __wrap__Z12SubTitleStopv() { MenuCassetteCases::voice_active = 0; }
int __wrap__Z16SubTitleGetMsgIdv() { return MenuCassetteCases::voice_line; }
}

namespace MenuCassetteCases {

namespace {

class Cassette : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        voices.clear();
        voice_active = 0;
        voice_line = -2;
        pad_key[0] = PAD_CROSS;
        pad_key[1] = PAD_TRIANGLE;
        pad_key[2] = PAD_SQUARE;
        pad_key[16] = PAD_L1;
        pad_key[17] = PAD_R1;
        for (int item = 53; item <= 59; ++item) *ItemGetCnt(item) = 0;
        PlyrSetCurrent(0);
        CassetteHeardClear();
        cassette_wrk.run_mode = 0;
    }
    void TearDown() override {
        CassetteMenuTerm(CASSETTE_CSR);
        CassetteLayoutRelease();
        for (int item = 53; item <= 59; ++item) *ItemGetCnt(item) = 0;
        cassette_wrk.state = 0;
        Harness::TearDown();
    }
    static void Hold(std::initializer_list<int> items) {
        for (int item : items) *ItemGetCnt(item) = 1;
    }
    // The list's input alone, with these presses.
    static void Ctrl(uint16_t pressed) {
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = pressed;
        CassetteMenuCtrl(CASSETTE_CSR);
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = 0;
    }
    // One frame of the scene as the event command runs it; its result.
    static int SceneFrame(uint16_t pressed = 0) {
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = pressed;
        const int done = one_Story_Cassette();
        FadeMain();
        LayoutAnimMain();
        BpCtlFrameReset();
        BpCtlMain();
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = 0;
        Arrive();
        return done;
    }
    // Frames until the list reaches `state` (-1 after `max`).
    static int SceneUntil(int state, int max = 200) {
        for (int n = 0; n < max; ++n) {
            if (cassette_wrk.step == 4 && cassette_wrk.state == state) return n;
            if (SceneFrame()) {
                ADD_FAILURE() << "scene ended at frame " << n;
                return -1;
            }
        }
        ADD_FAILURE() << "scene step " << cassette_wrk.step << " list state " << cassette_wrk.state;
        return -1;
    }
};

TEST_F(Cassette, TheTableTheTapesHeldAndTheirList) {
    EXPECT_EQ(CassetteTblGetNum(), 7);
    EXPECT_EQ(CassetteTblGetItem(0), 53);
    EXPECT_EQ(CassetteTblGetSubTitle(0), 1);
    EXPECT_EQ(CassetteTblGetSubTitle(1), 0);
    EXPECT_EQ(CassetteTblGetItem(6), 59);
    EXPECT_EQ(CassetteTblGetEndMsg(3), -1);
    EXPECT_EQ(CassetteTblGetItem(7), -1);
    EXPECT_EQ(CassetteGetHaveNum(), 0);
    EXPECT_EQ(CassetteListCreate(), 0);
    EXPECT_EQ(CassetteGetList(nullptr), nullptr);
    Hold({59, 54});
    EXPECT_EQ(CassetteGetHaveNum(), 2);
    int n = 0;
    ASSERT_EQ(CassetteListCreate(), 2);
    const int8_t* list = CassetteGetList(&n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(list[0], 1) << "tapes in table order";
    EXPECT_EQ(list[1], 6);
    CassetteListRelease();
    EXPECT_EQ(CassetteGetNum(), 0);
}

TEST_F(Cassette, HeardFlagsAreOneBlockOf28Bytes) {
    CassetteSetHeard(2);
    CassetteSetHeard(7);  // outside the table: ignored
    EXPECT_EQ(CassetteGetState(2), 1);
    EXPECT_EQ(CassetteGetState(7), 0);
    EXPECT_EQ(CassetteGetState(-1), 0);
    void* block = nullptr;
    ASSERT_EQ(CassetteHeardSaveGet(&block), 28);
    int32_t saved[7];
    std::memcpy(saved, block, sizeof(saved));
    CassetteHeardClear();
    EXPECT_EQ(CassetteGetState(2), 0);
    std::memcpy(block, saved, sizeof(saved));
    EXPECT_EQ(CassetteGetState(2), 1);
    EXPECT_EQ(CassetteGetState(1), 0);
}

TEST_F(Cassette, WithNoTapeTheHelpSaysSoAndOnlyCancelLeaves) {
    CassetteMenuInit(CASSETTE_CSR);
    CassetteHelpSet();
    EXPECT_EQ(layout_msg.group, 109);
    EXPECT_EQ(layout_msg.number, 1);
    cassette_wrk.state = CASSETTE_LIST_CHOOSE;
    Ctrl(PAD_CROSS);
    Ctrl(PAD_SQUARE);
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_CHOOSE);
    Ctrl(PAD_TRIANGLE);
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_LEAVE);
    EXPECT_TRUE(Sounded(0x1A9B0001));
}

TEST_F(Cassette, NoOrCancelInTheQuestionReturnsWithoutPlaying) {
    Hold({53, 55});
    CassetteMenuInit(CASSETTE_CSR);
    MenuCsrSetPos(CASSETTE_CSR, 1);
    CassetteHelpSet();
    EXPECT_EQ(layout_msg.group, 85);
    EXPECT_EQ(layout_msg.number, item_dat[55].name);
    cassette_wrk.state = CASSETTE_LIST_CHOOSE;
    Ctrl(PAD_CROSS);
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_ASK);
    CassetteLayoutMain();
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_ASKING);
    EXPECT_EQ(layout_msg.group, 109);
    EXPECT_EQ(layout_msg.number, 0);
    Ctrl(PAD_TRIANGLE);
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_BACK);
    CassetteLayoutMain();
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_CHOOSE);
    // The answers are the shown window's, as the list keeps it open.
    LayoutMsgSetKeepOpen(1);
    cassette_wrk.win = Open(5);
    cassette_wrk.state = CASSETTE_LIST_ASKING;
    layout_msg.csr = 1;  // No
    Ctrl(PAD_CROSS);
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_BACK);
    EXPECT_TRUE(voices.empty());

    cassette_wrk.state = CASSETTE_LIST_ASKING;
    layout_msg.csr = 0;  // Yes
    Ctrl(PAD_CROSS);
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_TO_PLAY);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].category, 3);
    EXPECT_EQ(voices[0].index, 2) << "tape 2's subtitle";
    EXPECT_FLOAT_EQ(voices[0].x, 154.8f);
    LayoutAnimCloseNow(cassette_wrk.win);
    cassette_wrk.win = -1;
}

TEST_F(Cassette, ATapePlayedToItsEndIsHeardAStoppedOneOnlyWhenSilent) {
    Hold({53, 54});
    CassetteMenuInit(CASSETTE_CSR);
    MenuCsrSetPos(CASSETTE_CSR, 1);
    CassettePlay(1);
    cassette_wrk.state = CASSETTE_LIST_PLAYING;
    Ctrl(0);
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_PLAYING);
    EXPECT_EQ(CassetteGetState(1), 0);
    voice_active = 0;  // the recording ran out
    Ctrl(0);
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_REOPEN);
    EXPECT_EQ(CassetteGetState(1), 1);
    EXPECT_EQ(CassetteGetState(0), 0);

    // Stopped with a button: the voice is no longer active, so heard too.
    MenuCsrSetPos(CASSETTE_CSR, 0);
    CassettePlay(0);
    cassette_wrk.state = CASSETTE_LIST_PLAYING;
    Ctrl(PAD_TRIANGLE);
    EXPECT_EQ(cassette_wrk.state, CASSETTE_LIST_REOPEN);
    EXPECT_EQ(voice_active, 0);
    EXPECT_EQ(CassetteGetState(0), 1);
}

TEST_F(Cassette, TheSceneAsAnEventHoldsItsLocksAndRequestsNoPhase) {
    Hold({56});
    PLYR_WRK* p = PlyrGetCurWrk();
    p->pos[0] = 10.0f;
    p->pos[2] = -4.0f;
    ASSERT_EQ(init_Story_Cassette(), 1);
    for (int lock : {3, 15, 17, 18}) EXPECT_TRUE(IsLockTblOn(lock)) << lock;
    EXPECT_NE(p->flags & 4, 0u);
    const int changes = int(Changes().size());
    ASSERT_GE(SceneUntil(CASSETTE_LIST_CHOOSE), 0);
    EXPECT_FLOAT_EQ(p->pos[0], 181.81f) << "seated";
    EXPECT_TRUE(Played("in"));
    SceneFrame(PAD_CROSS);
    ASSERT_GE(SceneUntil(CASSETTE_LIST_ASKING), 0);
    EXPECT_EQ(layout_msg.csr, 1) << "the question starts on no";
    SceneFrame(PAD_LEFT);
    SceneFrame(PAD_CROSS);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].index, 3);
    ASSERT_GE(SceneUntil(CASSETTE_LIST_PLAYING), 0);
    voice_active = 0;
    ASSERT_GE(SceneUntil(CASSETTE_LIST_CHOOSE), 0);
    EXPECT_EQ(CassetteGetState(3), 1);
    SceneFrame(PAD_TRIANGLE);
    int frames = 0;
    while (SceneFrame() == 0 && frames < 300) ++frames;
    ASSERT_LT(frames, 300);
    EXPECT_FLOAT_EQ(p->pos[0], 10.0f) << "back where the scene found her";
    EXPECT_FLOAT_EQ(p->pos[2], -4.0f);
    EXPECT_EQ(int(Changes().size()), changes) << "no phase requested";
    ASSERT_EQ(end_Story_Cassette(), 1);
    for (int lock : {3, 15, 17, 18}) EXPECT_FALSE(IsLockTblOn(lock)) << lock;
    EXPECT_EQ(p->flags & 4, 0u);
}

// The tape scene as the story runs it: the tape event's command run by the
// event system in the play phase's own in-game frame (phase 32), with its
// layouts and without any (every layout slot taken): the list comes up,
// cancel leaves it, the event goes on and no phase is asked for; the help
// window is closed with its layout released, so a later message that is
// not kept open closes on its confirmation.
class TapeScene : public Cassette {
protected:
    static constexpr int kNormal = 32, kPause = 44, kCassette = 46;
    static constexpr int kPauseKey = 25;

    void SetUp() override {
        Cassette::SetUp();
        TestData::StartGraph3d();  // the in-game frame's camera
        LockTblInit();
        EventRelease();
        EventInit();
        StandIn(9);
        ASSERT_TRUE(Enter(kNormal));
    }
    void TearDown() override {
        for (int h : taken_) BpCtlRelease(h);
        EventRelease();
        Cassette::TearDown();
    }
    void TakeEveryLayoutSlot() {
        for (int h = BpCtlLoadReq(4618, nullptr); h >= 0; h = BpCtlLoadReq(4618, nullptr)) taken_.push_back(h);
        Arrive();
    }
    // Frames until `done` (at most `max`), answering as a player does:
    // cancel while the list waits for a choice, decide (continue) while the
    // pause's window is open, each every other frame.
    static bool PlayUntil(const std::function<bool()>& done, int max = 900) {
        for (int n = 0; n < max; ++n) {
            if (done()) return true;
            uint16_t key = 0;
            if (n % 2 == 0 && cassette_wrk.step == 4 && cassette_wrk.state == CASSETTE_LIST_CHOOSE)
                key = uint16_t(pad_key[1]);
            const LAYOUT_ANIM* pause = LayoutAnimFindType(4);
            if (n % 2 == 0 && Leaf() == kPause && pause != nullptr && pause->state == 2) key = uint16_t(pad_key[0]);
            Step(key);
        }
        return done();
    }
    static bool MessageCloses() {
        EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
        EXPECT_EQ(PadStickDpadDepth(), 0);
        const int message = Open(3);
        TestWindows::Fixture::Frame(uint16_t(pad_key[0]));
        const bool closing = LayoutAnimGetState(message) == 3;
        FramesUntil(message, 0);
        return closing;
    }
    std::vector<int> taken_;
};

TEST_F(TapeScene, TheTapeEventsSceneIsLeftByCancelWithAndWithoutItsLayouts) {
    for (bool layouts : {true, false}) {
        SCOPED_TRACE(layouts ? "with its layouts" : "without layouts");
        if (!layouts) TakeEveryLayoutSlot();
        ASSERT_TRUE(TestEvent::Install({{5, {.exec = TestData::EventJoin({TestEvent::Cmd(180), TestEvent::Mark(1)})}}}));
        SetEventExeStatus(5);
        const size_t changes = Changes().size();
        ASSERT_TRUE(PlayUntil([] { return cassette_wrk.step == 4 && cassette_wrk.state == CASSETTE_LIST_CHOOSE; }))
            << "the list came up";
        EXPECT_EQ(cassette_wrk.run_mode, 0) << "inside the event";
        EXPECT_TRUE(PlayUntil(TestEvent::Done)) << "the scene was left and the event went on";
        EXPECT_EQ(Leaf(), kNormal);
        EXPECT_EQ(Changes().size(), changes) << "no phase asked for";
        EXPECT_TRUE(MessageCloses());
    }
}

// Phase 46 asked for with nothing set up before (as the developer warp asks
// for a phase) runs as the phase and returns to play. The in-game frame
// under it takes the pause button while no window is up (its fades): the
// pause comes at once and runs under the scene, held at its step, and
// continue goes on from there: the scene is not run again from its start
// (fade, seat, list), the list comes up once. A later pause from play is
// the pause in its own place.
TEST_F(TapeScene, AsPhase46ItReturnsToPlayAlsoAfterAPause) {
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "paused in its opening" : "not paused");
        GPhaseCtrlRequest(kCassette, 0);
        Step();
        Step(pause ? uint16_t(pad_key[kPauseKey]) : 0);
        ASSERT_EQ(Leaf(), kCassette);
        EXPECT_EQ(cassette_wrk.run_mode, 1);
        const int held = cassette_wrk.step;
        if (pause) {
            EXPECT_GE(StepUntil(kPause, 2), 0) << "the pause comes at once";
            EXPECT_EQ(cassette_wrk.step, held) << "the scene held at its step";
            ASSERT_TRUE(PlayUntil([] { return Leaf() == kCassette && LeafRunning(); })) << "continue";
            EXPECT_EQ(cassette_wrk.step, held) << "back at its step";
        }
        int lists = 0;
        bool listed = false;
        EXPECT_TRUE(PlayUntil([&] {
            const bool now = cassette_wrk.step == 4 && cassette_wrk.state == CASSETTE_LIST_CHOOSE;
            if (now && !listed) ++lists;
            listed = now;
            return Leaf() == kNormal && LeafRunning();
        })) << "back in play";
        EXPECT_EQ(lists, 1) << "the list came up once";
        EXPECT_TRUE(Changed(kCassette, kNormal));
        EXPECT_EQ(Changed(kCassette, kPause), pause);
        EXPECT_TRUE(MessageCloses());
    }
    // A pause asked for in play afterwards runs in its own place, under the
    // story, and the scene is not built again under it.
    Step(uint16_t(pad_key[kPauseKey]));
    ASSERT_GE(StepUntil(kPause, 2), 0);
    EXPECT_EQ(GPhaseLeaf()->parent->phase, 9);
    EXPECT_TRUE(PlayUntil([] { return Leaf() == kNormal && LeafRunning(); })) << "continue";
}

}  // namespace

}  // namespace MenuCassetteCases
