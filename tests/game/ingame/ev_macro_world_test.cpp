// The world, chapter and course commands through the event engine: the
// world lock set held through a world change, the dream-visit count's top
// and the dream world's film and flash, the night flag to the side in force,
// the wake-up movie in mission mode, the save refused while a ghost lives,
// the story clear with what it opens, the mission's set-up, clear and game
// over, the chapter title request and the never-ending chapter selection.
#include "game/player/candle_ctrl.h"
#include "game/common/lock_tbl.h"
#include "game/enemy/enemy.h"
#include "game/ingame/ev_chapter.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_movie.h"
#include "game/outgame/GameClear.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_gauge.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_wrk.h"
#include "game/system/gphase.h"
#include "support/event_script.h"
#include "support/ingame_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ev_macro_world_testCases {

using namespace TestEvent;
using TestData::EventJoin;

// Everything these commands touch is global, so the fixture resets it on both sides of a test:
// ghosts, locks, finder and mission work, the title menu's open items and the phase request.
class EvWorldCmds : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_wrk = INGAME_WRK{};
        title_start_flg = TITLE_START_FLG{};
        EventRelease();
        EventInit();
        PlyrSetCurrent(0);
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        TestData::ResetIngameTables();
        // -1 stands for no phase change asked for. The tests compare against it to show that a
        // command left the phase alone.
        GetGPhaseCtrl()->request = -1;
        GetFinderBankWrk()->Init();
        GetFinderStateWrk()->Init();
        GetFinderSlotWrk()->Init();
        TitleMenuItemOpenInit();
        MissionWrkInit();
        *GetFinderModeWrk() = FINDER_MODE_WRK{};
        GameClearSetMode(0, 0);
    }
    void TearDown() override {
        EventRelease();
        // The chapter command leaves its title display active, and it has to be gone before the
        // next test.
        EvChapterDispRelease();
        PlyrSetCurrent(0);
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        ingame_wrk = INGAME_WRK{};
        title_start_flg = TITLE_START_FLG{};
        GetGPhaseCtrl()->request = -1;
        GetFinderBankWrk()->Init();
        GetFinderStateWrk()->Init();
        GetFinderSlotWrk()->Init();
        TitleMenuItemOpenInit();
        MissionWrkInit();
        *GetFinderModeWrk() = FINDER_MODE_WRK{};
        for (int n = 0; n < 3; ++n) plyr_wrk[n] = PLYR_WRK{};
    }
    // EventInit comes first, so an event left unfinished by the previous Run does not go on beside
    // the new one. Game state outside the event system is kept.
    static void Run(const Bytes& script, int frames = 1) {
        EventInit();
        ASSERT_TRUE(RunAsEvent(script, frames));
    }
    static bool WorldLocksAt(int count) {
        for (uint8_t l : ev_world_lock_id)
            if (ingame_wrk.lock_tbl[l] != count) return false;
        return true;
    }
};

TEST_F(EvWorldCmds, AWorldChangeHoldsTheWorldLocksAndGivesThemBack) {
    LockTblInc(3);  // held by someone else
    // One hold from elsewhere is already in the count. The change must add its own 2 on top and
    // take off exactly that, rather than set the lock or clear it.
    const uint8_t start3 = ingame_wrk.lock_tbl[3];
    // The second command starts from the counts the first left behind, so a lock not given back
    // would also show in the next round.
    for (int op : {163, 164}) {
        SCOPED_TRACE(op);
        Run(Cmd(op), 1);
        EXPECT_FALSE(Done());
        EXPECT_EQ(ingame_wrk.lock_tbl[3], start3 + 2);
        EXPECT_EQ(ingame_wrk.lock_tbl[25], 2);
        EventExe();
        EXPECT_EQ(ingame_wrk.lock_tbl[25], 2) << "still held";
        EventExe();  // the rebuild: no model files here, so the change ends
        EXPECT_TRUE(Done());
        EXPECT_EQ(ingame_wrk.lock_tbl[3], start3);
        EXPECT_EQ(ingame_wrk.lock_tbl[25], 0);
        EXPECT_EQ(ingame_wrk.lock_tbl[6], 0);
    }
}

TEST_F(EvWorldCmds, TheDreamVisitCountStopsAt98AndTheFirstChapterResetsIt) {
    ingame_wrk.night_count = 97;
    // Starts from another film item and no flash uses, so the values checked below have to come
    // from the world change.
    FilmSetByItem(GetFilmWrk(), 4);
    plyr_wrk[0].flash_num = 0;
    // A world change needs three frames: the locks are raised in the first, held in the second,
    // and the rebuild ends it in the third.
    Run(Cmd(163), 3);
    EXPECT_EQ(ingame_wrk.night_count, 98);
    EXPECT_EQ(FilmGetType(GetFilmWrk()), 1) << "the dream world loads film type 1";
    EXPECT_EQ(plyr_wrk[0].flash_num, PlyrFlashNumByLv(255)) << "the flash uses are reset";
    // 97 went to 98 on the first visit; this one would make 99 but stays at the top.
    Run(Cmd(163), 3);
    EXPECT_EQ(ingame_wrk.night_count, 98);
    EXPECT_EQ(GetCandleControl()->power, 100.0f) << "the candle relit in the dream world";
    EXPECT_EQ(GetCandleControl()->lit, 1);
    // The relit candle is returned to its initial state here, so it does not carry over into later
    // tests.
    GetCandleControl()->Init();

    Run(Cmd(99, {1}));
    EXPECT_EQ(ingame_wrk.night_count, 0);
    EXPECT_EQ(ingame_wrk.shown_chapter, 1);
    EXPECT_TRUE(EvChapterDispIsActive());
    EXPECT_EQ(ev_chapter_disp.chapter, 1);
}

TEST_F(EvWorldCmds, TheNightFlagToTheSideInForceDoesNothing) {
    MapAreaSideSet(1);
    // The side asked for is the one already set, so the command ends before its fade argument
    // matters.
    Run(Cmd(159, {1, 1}));
    EXPECT_TRUE(Done());
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "no night change, not even with the fade";
    EXPECT_EQ(MapAreaSideGet(), 1);
    // Another side without the fade changes the side directly and still asks for no phase.
    Run(Cmd(159, {0, 0}));
    EXPECT_EQ(MapAreaSideGet(), 0) << "switched at once";
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);
}

TEST_F(EvWorldCmds, TheWakeUpMovieInMissionModeEndsInTwoFramesWithoutAMovie) {
    // Command 188 only stores the scene; 187 is the one that uses it.
    Run(Cmd(188, {0, 7}));
    EXPECT_EQ(GetFinderBankWrk()->wake_scene, 7);
    title_start_flg.start_mode = 2;
    // Clears any earlier request, so the -1 checked at the end shows that command 187 asked for no
    // movie.
    MovieReqInit();
    Run(Cmd(187), 1);
    EXPECT_FALSE(Done());
    EventExe();
    EXPECT_TRUE(Done());
    EXPECT_EQ(movie_req.scene, -1) << "no movie asked for";
    EXPECT_EQ(GetFinderBankWrk()->wake_played, 1);
}

TEST_F(EvWorldCmds, TheSaveWaitsForNoGhostAndDoesNotWait) {
    // State 3 stays the same for both attempts and only the health changes, so it is the health
    // that decides whether the save is refused.
    ENE_WRK& e = ene_wrk[0];
    e.state = 3;
    e.hp = 5;
    Run(Cmd(117));
    // A refused save still completes, and the script goes on without it.
    EXPECT_TRUE(Done());
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "a living ghost: no save";
    e.hp = 0;
    Run(Cmd(117));
    EXPECT_NE(GetGPhaseCtrl()->request, -1);
}

TEST_F(EvWorldCmds, AStoryClearCountsItAndOpensHardThenNightmare) {
    title_start_flg.start_mode = 1;
    IngameWrkSetDifficulty(DIFFICULTY_NORMAL);
    // The argument selects the ending: 1 sets ending1 and its reward line, while the clear on Hard
    // below passes 0.
    Run(Cmd(118, {1}));
    EXPECT_TRUE(Done());
    // Points at the live state, so the checks after the second clear read the new counts through
    // it.
    const FINDER_STATE_WRK* state = GetFinderStateWrk();
    EXPECT_EQ(state->clear[DIFFICULTY_NORMAL], 1);
    EXPECT_EQ(state->ending1, 1);
    EXPECT_EQ(state->clear_save, 1);
    EXPECT_EQ(TitleMenuIsItemOpen(2), 1) << "the first clear opens Hard";
    EXPECT_EQ(TitleMenuIsItemOpen(3), 0);
    EXPECT_EQ(GetFinderSlotWrk()->Get(0), FINDER_SLOT_OPEN) << "and puts the first extras on sale";
    EXPECT_EQ(GameClearGetMode(), DIFFICULTY_NORMAL);
    // The reward lines shown are those of what this clear opened.
    EXPECT_TRUE(ClearRewardIsOpen(5)) << "Hard was closed before";
    EXPECT_TRUE(ClearRewardIsOpen(8)) << "the second ending, new";
    EXPECT_FALSE(ClearRewardIsOpen(6));

    IngameWrkSetDifficulty(DIFFICULTY_HARD);
    // The reward lines are worked out afresh for each clear: Hard is already open by now, so its
    // line goes off and Nightmare's comes on.
    Run(Cmd(118, {0}));
    EXPECT_EQ(TitleMenuIsItemOpen(3), 1) << "a clear on Hard opens Nightmare";
    EXPECT_EQ(state->clear[DIFFICULTY_HARD], 1);
    EXPECT_EQ(GetFinderSlotWrk()->Get(1), FINDER_SLOT_OPEN) << "two clears";
    EXPECT_TRUE(ClearRewardIsOpen(6));
    EXPECT_FALSE(ClearRewardIsOpen(5));
}

TEST_F(EvWorldCmds, AMissionSetUpLoadsTheFirstFilmAndKeepsTheMissionsHealth) {
    FinderModeWrkStart(nullptr, 0, 0);
    FilmSetByItem(GetFilmWrk(), 3);
    plyr_wrk[0].flash_num = 1;
    // All three characters get the same health, so a refill of any one of them would show.
    for (int n = 0; n < 3; ++n) plyr_wrk[n].hp = 500;
    Run(Cmd(225));
    EXPECT_TRUE(Done());
    EXPECT_EQ(FilmGetType(GetFilmWrk()), 1);
    EXPECT_EQ(plyr_wrk[0].flash_num, PlyrFlashNumByLv(255));
    for (int n = 0; n < 3; ++n) EXPECT_EQ(plyr_wrk[n].hp, 500) << "every mission keeps all of its health";
    EXPECT_FLOAT_EQ(GetHudHpWrk()->shown, 1.0f);
}

TEST_F(EvWorldCmds, AMissionClearRecordsSuccessAndRankUnlessTimeIsUp) {
    FinderModeWrkStart(nullptr, 0, 0);  // total score: 30000 and more is rank 4
    FINDER_MODE_WRK* run = GetFinderModeWrk();
    // 35000 is over the 30000 mark, giving rank 4, and the clear mode then carries that rank.
    run->score = 35000;
    Run(Cmd(144));
    EXPECT_EQ(run->success, 1);
    EXPECT_EQ(GameClearGetMode(), 4);
    EXPECT_EQ(GetGPhaseCtrl()->request, 50);
    EXPECT_EQ(run->GetRank(), 4);
    // The command sets the outcome in the run; the mission's record is written only by this call.
    run->RecordResult();  // the mission end phase's first step
    EXPECT_EQ(MissionGetRecord(0, 0)->rank, 4);
    EXPECT_EQ(MissionGetRecord(0, 0)->value, 35000);

    // Mission 3.2 with its 300-second limit run out.
    GetGPhaseCtrl()->request = -1;
    FinderModeWrkStart(nullptr, 3, 2);
    // Elapsed time is in frames, so the limit is multiplied by the frame rate: at 60 a second, 300
    // seconds would be 18000. Reaching the limit exactly already counts as time up.
    run->elapsed = 300 * MissionFps();
    ASSERT_TRUE(run->IsTimeUp());
    Run(Cmd(144));
    EXPECT_EQ(run->success, 0);
    EXPECT_EQ(GameClearGetMode(), 5);
    // Success and failure ask for the same phase 50; the clear mode tells them apart, a rank for
    // the one and 5 for the other.
    EXPECT_EQ(GetGPhaseCtrl()->request, 50);
    EXPECT_EQ(run->GetRank(), MISSION_RANK_NONE);
}

TEST_F(EvWorldCmds, AGameOverInAMissionEndsTheMission) {
    // No mission has been started yet, so the same command takes the story's path here and the
    // mission's path below.
    Run(Cmd(135));
    EXPECT_EQ(GetGPhaseCtrl()->request, 10) << "the story's game over";
    // Put back so that the next check sees a fresh request and not the 10 left from the story.
    GetGPhaseCtrl()->request = -1;
    FinderModeWrkStart(nullptr, 0, 1);
    Run(Cmd(135));
    EXPECT_EQ(GetGPhaseCtrl()->request, 50);
    EXPECT_EQ(GameClearGetMode(), 5);
}

TEST_F(EvWorldCmds, TheChapterSelectionNeverCompletesAndTheSpecialGameOverLockFollows) {
    Run(Cmd(146), 3);
    EXPECT_FALSE(Done());
    // The selection above is still unfinished; the EventInit inside Run drops it before this
    // command starts.
    Run(Cmd(196, {1}));
    EXPECT_EQ(IsLockTblSet(24), 1);
    Run(Cmd(196, {0}));
    EXPECT_EQ(IsLockTblSet(24), 0);
}

}  // namespace ev_macro_world_testCases
