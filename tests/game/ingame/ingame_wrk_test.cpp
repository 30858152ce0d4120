// The in-game work: points kept in range, the best score, the difficulty of
// mission play, the play-time count and its stop, the start flags and the
// title menu's items.
#include "game/ingame/ingame_wrk.h"

#include "game/outgame/title_menu.h"

#include <gtest/gtest.h>

namespace IngameWrkTestCases {

// Walks one running total through both limits, so the order of the calls matters: each expected
// value follows from the one before. 999990 + 20 would be 1000010 and is cut to 999999.
TEST(IngameWrk, PointsStayWithin0And999999) {
    IngameWrkInit();
    IngameWrkAddPoint(999990);
    IngameWrkAddPoint(20);
    EXPECT_EQ(IngameWrkGetPoint(), 999999u);
    // In 32 bits 999999 + 0xFFFFFFFF wraps to 999998, which is under the limit, so a limit applied
    // only after a wrapped sum would miss it.
    IngameWrkAddPoint(0xFFFFFFFFu);  // no wrap past 2^32 either
    EXPECT_EQ(IngameWrkGetPoint(), 999999u);
    // Takes one more than is held, so the unsigned total has to stop at 0 instead of wrapping to a
    // huge score.
    EXPECT_EQ(IngameWrkSubPoint(1000000), 1);
    EXPECT_EQ(IngameWrkGetPoint(), 0u);
    IngameWrkAddPoint(50);
    // Argument 1 saves the points and 0 puts them back: 50 is saved, 30 is taken off to leave 20,
    // and the restore brings back 50.
    IngameWrkPointBackup(1);
    IngameWrkSubPoint(30);
    EXPECT_EQ(IngameWrkGetPoint(), 20u);
    IngameWrkPointBackup(0);
    EXPECT_EQ(IngameWrkGetPoint(), 50u);
}

TEST(IngameWrk, BestScoreOnlyRisesAndMissionDifficultyIs1) {
    IngameWrkInit();
    IngameWrkSetBestScore(500);
    IngameWrkSetBestScore(200);
    EXPECT_EQ(IngameWrkGetBestScore(), 500u);
    IngameWrkSetDifficulty(3);
    // Argument 1 gives the stored difficulty, while 2 gives 1 whatever is stored, so the stored
    // value must differ from 1 here.
    EXPECT_EQ(IngameWrkGetDifficulty(1), 3);
    EXPECT_EQ(IngameWrkGetDifficulty(2), 1);
}

TEST(IngameWrk, InitTakesTheTitlesDifficultyAndANewGameKeepsDifficultyTimeAndPoints) {
    TitleMenuFlagSet();  // the title's remembered difficulty: 1
    // Values that the init has to replace; without them the checks could pass on what was already
    // there.
    ingame_wrk.difficulty = 7;
    ingame_wrk.points = 9;
    ingame_wrk.lock_tbl[3] = 5;
    IngameWrkInit();
    EXPECT_EQ(ingame_wrk.difficulty, 1);
    EXPECT_EQ(ingame_wrk.points, 0u);
    EXPECT_EQ(ingame_wrk.shown_chapter, 255);
    EXPECT_EQ(ingame_wrk.night_count, 255);
    EXPECT_EQ(ingame_wrk.lock_tbl[3], 0);

    ingame_wrk = INGAME_WRK{};
    ingame_wrk.current_char = 2;
    ingame_wrk.chapter = 4;
    ingame_wrk.world = 1;
    ingame_wrk.points = 77;
    ingame_wrk.best_score = 70;
    ingame_wrk.difficulty = 2;
    ingame_wrk.play_time.minute = 3;
    ingame_wrk.lock_tbl[0] = 1;
    // Clears the character, chapter, world, best score and locks, but leaves points, difficulty
    // and play time as they were set above.
    IngameWrkInitNotPlayData();
    EXPECT_EQ(ingame_wrk.current_char, 0);
    EXPECT_EQ(ingame_wrk.chapter, 0);
    EXPECT_EQ(ingame_wrk.world, 0);
    EXPECT_EQ(ingame_wrk.shown_chapter, 255);
    EXPECT_EQ(ingame_wrk.best_score, 0u);
    EXPECT_EQ(ingame_wrk.lock_tbl[0], 0);
    EXPECT_EQ(ingame_wrk.points, 77u);
    EXPECT_EQ(ingame_wrk.difficulty, 2);
    EXPECT_EQ(ingame_wrk.play_time.minute, 3);
}

TEST(IngameWrk, PlayTimeCountsOneFramePerCallUnlessStopped) {
    PlayTimeReset();
    PlayTimeSetStop(0);
    // Thirty frames make a second, so 31 calls give 1 second and 1 frame over.
    for (int i = 0; i < 31; ++i) PlayTimeCount();
    EXPECT_EQ(ingame_wrk.play_time.second, 1);
    EXPECT_EQ(ingame_wrk.play_time.frame, 1);
    PlayTimeSetStop(1);
    PlayTimeCount();
    EXPECT_EQ(ingame_wrk.play_time.frame, 1);
    EXPECT_EQ(PlayTimeGetStop(), 1);
    // The stop flag outlives the test, so counting is switched on again for whatever runs next in
    // this process.
    PlayTimeSetStop(0);
}

TEST(IngameWrk, StartFlagsClearAndTitleItemsOpenTheFirstTwo) {
    // Each flag starts nonzero, so the zeros below can only come from the clear.
    title_start_flg = TITLE_START_FLG{1, 1, 2};
    TitleStartFlagClear();
    EXPECT_EQ(title_start_flg.restore, 0);
    EXPECT_EQ(title_start_flg.start_menu, 0);
    EXPECT_EQ(title_start_flg.start_mode, 0);
    TitleMenuItemOpenInit();
    EXPECT_TRUE(TitleMenuIsItemOpen(0));
    EXPECT_TRUE(TitleMenuIsItemOpen(1));
    EXPECT_FALSE(TitleMenuIsItemOpen(2));
    TitleMenuItemOpenSet(4, 1);  // no such item
    EXPECT_FALSE(TitleMenuIsItemOpen(4));
    IngameSetOutgame(1);
    EXPECT_EQ(IngameIsOutgame(), 1);
    // Puts the shared flag back for later tests.
    IngameSetOutgame(0);
}

}  // namespace IngameWrkTestCases
