// The player and companion commands through the event engine: the control
// lock set, the lock balance of a model change that fails and of one that
// succeeds (her model rebuilt from its files), the kept player mode,
// the finder commands that need nothing, a position off every floor, and
// the companion numbers that address the cat.
#include "game/common/lock_tbl.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/char_draw.h"
#include "game/map/MapPut.h"
#include "support/call_log.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/player/plyr_mdl_life.h"
#include "game/system/heap.h"
#include "game/photo/finder_view.h"
#include "support/event_script.h"
#include "support/graph3d_layer.h"
#include "support/ingame_tables.h"
#include "support/player_files.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ev_macro_plyr_testCases {

using namespace TestEvent;
using TestData::EventJoin;

// Character 1's files with the body the model change asks for (costume
// entry 2); the scene tests of this program hold accessory files of their
// own, which she does without.
constexpr int kSwitchTo = 1;
TestSound::System switch_files([](TestSound::DataSet& set) { TestData::AddPlayerFiles(set, kSwitchTo, 2, false); });

class EvPlyrCmds : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_wrk = INGAME_WRK{};
        EventRelease();
        EventInit();
        PlyrSetCurrent(0);
        plyr_wrk[0] = PLYR_WRK{};
        ingame_wrk.current_char = 0;
        CallLogClear();
        CallQueryReset();
        TestData::ResetIngameTables();
    }
    void TearDown() override {
        EventRelease();
        PlyrSetCurrent(0);  // a model change makes its character current
        plyr_wrk[0] = PLYR_WRK{};
        ingame_wrk = INGAME_WRK{};
        CallQueryReset();
    }
    static void Run(const Bytes& script, int frames = 1) {
        EventInit();
        ASSERT_TRUE(RunAsEvent(script, frames));
    }
    static bool Logged(const char* name) {
        const auto& log = CallLogGet();
        return std::find(log.begin(), log.end(), name) != log.end();
    }
    static PLYR_WRK& P() { return plyr_wrk[0]; }
};

TEST_F(EvPlyrCmds, TheLockSetsAndReleasesTheControlLocks) {
    P().anime = 17;
    Run(Cmd(1, {0, 1, 1}));
    EXPECT_TRUE(Done());
    for (int l : {12, 3, 5, 14, 15, 16, 9}) EXPECT_EQ(IsLockTblSet(l), 1) << l;
    EXPECT_NE(P().flags & PLYR_FLG_ROOT_HOLD, 0u);
    EXPECT_EQ(P().anime_hold, 17);
    Run(Cmd(1, {0, 0}));
    for (int l = 0; l < LOCK_TBL_MAX; ++l) EXPECT_EQ(IsLockTblOn(l), 0) << l;
    EXPECT_EQ(P().flags & PLYR_FLG_ROOT_HOLD, 0u);

    Run(Cmd(1, {0, 1, 0}));  // without lock 9
    EXPECT_EQ(IsLockTblSet(12), 1);
    EXPECT_EQ(IsLockTblSet(9), 0);
}

TEST_F(EvPlyrCmds, AFailedModelChangeRaisesAndLowersLockSixOnce) {
    LockTblInc(6);  // held by someone else
    Run(Cmd(14, {0, 2}), 1);
    EXPECT_EQ(ingame_wrk.lock_tbl[6], 4) << "raised while it waits";
    EventExe();
    EXPECT_FALSE(Done());
    EventExe();  // character 2 has no model files: the change fails
    EXPECT_TRUE(Done());
    EXPECT_EQ(ingame_wrk.lock_tbl[6], 2) << "back to where it started";
}

// A switch that succeeds raises lock 6 twice (at its start and once her
// model is asked for) and lowers it twice once the model is built: she is
// drawn and animated again, and the room's puts are drawn again.
TEST_F(EvPlyrCmds, ASuccessfulModelChangeLowersLockSixAsOftenAsItRaisedIt) {
    ASSERT_TRUE(switch_files.Start());
    heapCtrlInit(GetSystemHeapWrkP(), 0x137C100, 0x200000);  // the file cache's
    TestData::StartGraph3d();
    CharDrawInit();
    LockTblInc(6);  // held by someone else
    Run(Cmd(14, {0, kSwitchTo}), 1);
    EXPECT_EQ(ingame_wrk.lock_tbl[6], 4) << "raised while it waits a frame";
    EventExe();
    EventExe();  // her model is asked for
    ASSERT_FALSE(Done());
    EXPECT_EQ(ingame_wrk.lock_tbl[6], 6) << "raised again while her model loads";
    EXPECT_EQ(MapPutGetDrawStop(), 1);
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
    file_cache.PollAll();
    EventExe();
    EXPECT_TRUE(Done());
    EXPECT_EQ(PlyrGetCurNo(), kSwitchTo);
    EXPECT_EQ(PlyrMdlIsReady(kSwitchTo), 1);
    EXPECT_EQ(ingame_wrk.lock_tbl[6], 2) << "back to where it started";
    EXPECT_EQ(MapPutGetDrawStop(), 0);
    PlyrMdlReleaseAll();
    CharDrawInit();
}

TEST_F(EvPlyrCmds, TheModeBeforeTheFirstEventMotionIsKept) {
    P().mode = PLYR_MODE_STANCE;
    Run(EventJoin({Cmd(10, {3}), Cmd(10, {4})}));
    EXPECT_TRUE(Done());
    EXPECT_EQ(P().mode, PLYR_MODE_SCRIPTED);
    EXPECT_EQ(ev_plyr_mode_keep, PLYR_MODE_STANCE) << "the second call in mode 9 keeps the first kept mode";
    Run(Cmd(226));
    EXPECT_EQ(P().mode, PLYR_MODE_STANCE);
}

TEST_F(EvPlyrCmds, TheFinderCommandEndsAtOnceWhenNothingIsToDo) {
    struct Case {
        uint64_t flags;
        int want;
        bool done_at_once;
    } cases[] = {
        {PLYR_FLG_FINDER, 1, true},
        {PLYR_FLG_FINDER_START, 1, true},
        {0, 0, true},
        {0, 3, true},
        {PLYR_FLG_FINDER, 3, false},  // another value while the finder is up never completes
        {0, 1, false},
        {PLYR_FLG_FINDER, 0, false},
    };
    for (const Case& c : cases) {
        CallLogClear();
        P().flags = c.flags;
        Run(Cmd(9, {0, c.want}));
        EXPECT_EQ(Done(), c.done_at_once) << c.flags << " " << c.want;
        EXPECT_EQ(P().flags != c.flags, !c.done_at_once && c.want != 3) << c.flags << " " << c.want;
        // The finder's own animation ends: raised, or lowered.
        if (!c.done_at_once && c.want == 1) P().flags = PLYR_FLG_FINDER;
        if (!c.done_at_once && c.want == 0) P().flags &= ~PLYR_FLG_FINDER_ANY;
        EventExe();
        EventExe();
        EXPECT_EQ(Done(), c.want != 3 || c.flags == 0) << c.flags << " " << c.want;
    }
}

// Her model refused (its files are absent here), the camera's raise and
// lower cannot play: the finder command raises the camera and lowers it
// again at once, instead of waiting for an animation end that never comes
// (the player frame, which waits for her model, never runs).
TEST_F(EvPlyrCmds, TheFinderCommandGoesOnWithoutHerModel) {
    ASSERT_EQ(PlyrMdlCreate(0, 0, 0), 0);
    ASSERT_EQ(P().mdl, nullptr);
    Run(Cmd(9, {0, 1}), 3);
    EXPECT_TRUE(Done()) << "raised";
    EXPECT_EQ(PlyrGetFinderState(), 1);
    Run(Cmd(9, {0, 0}), 3);
    EXPECT_TRUE(Done()) << "lowered";
    EXPECT_EQ(PlyrGetFinderState(), 0);
}

TEST_F(EvPlyrCmds, APositionOffEveryFloorKeepsTheHeight) {
    P().pos[0] = 1.0f;
    P().pos[1] = -7.5f;
    P().pos[2] = 3.0f;
    P().flags = PLYR_FLG_FINDER_END;
    Bytes cmd = Cmd(2);
    TestData::EventPut16(cmd, 2, 120);
    TestData::EventPut16(cmd, 4, -40);
    Run(cmd);
    EXPECT_TRUE(Done());
    EXPECT_FLOAT_EQ(P().pos[0], 120.0f);
    EXPECT_FLOAT_EQ(P().pos[1], -7.5f);
    EXPECT_FLOAT_EQ(P().pos[2], -40.0f);
    EXPECT_EQ(P().flags & PLYR_FLG_FINDER_END, 0u);
}

TEST_F(EvPlyrCmds, CompanionNumbersFromTwoAddressTheCat) {
    struct Case {
        int op;
        std::initializer_list<int> bytes;
        bool (*cat)();  // the command reached the cat
        int at;         // the record byte of the companion number
    } cases[] = {
        {204, {0, 1, 3}, [] { return CatIsHeld(0) == 1 && cat_wrk.back == 3; }, 1},
        {205, {0, 0, 4}, [] { return cat_wrk.room == 4; }, 2},
        {206, {0, 0, 4}, [] { return cat_wrk.room == 48 && cat_wrk.pos[0] == 121.3f; }, 2},
        {207, {0}, [] { return cat_wrk.motion[0] == 0; }, 1},
        {209, {0, 0, 1}, [] { return cat_wrk.active == 1; }, 2},
        {211, {0, 0, 1}, [] { return cat_wrk.eye_set == 0; }, 2},
        {212, {0, 1, 1}, [] { return cat_wrk.lock[1] == 1; }, 1},
    };
    for (const Case& c : cases) {
        for (int n : {1, 2, 3}) {
            CatCtrlInit();
            cat_wrk.eye_set = 1;
            Bytes cmd = Cmd(c.op, c.bytes);
            cmd[size_t(c.at)] = uint8_t(n);
            Run(cmd);
            EXPECT_TRUE(Done()) << c.op;
            EXPECT_EQ(c.cat(), n >= 2) << c.op << " " << n;
        }
    }
    CatCtrlInit();
    PlyrCameraReset();
    // The companions' own: activity, a label lock, a placing at a label.
    Run(Cmd(209, {0, 1, 1}));
    EXPECT_EQ(PlyrCameraIsActive(1), 1);
    Run(Cmd(212, {0, 5, 1}));
    EXPECT_EQ(GetPlyrCameraWrk(0)->lock[5], 1u);
    Run(Cmd(206, {0, 1, 1}));
    EXPECT_EQ(GetPlyrCameraWrk(1)->act.label, 1);
    EXPECT_EQ(GetPlyrCameraWrk(1)->room, 48);
    PlyrCameraReset();
    // The facial expression is for the companions only.
    Run(Cmd(208, {2, 5}));
    EXPECT_TRUE(Done());
    EXPECT_FALSE(Logged("CatFacialCall"));
}

}  // namespace ev_macro_plyr_testCases
