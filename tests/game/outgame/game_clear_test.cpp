// The game clear: the mission modes leaving without a movie, the ending
// movie's request, the results leading to Out when the clear opened nothing
// and through both reward screens on a first clear with ending 1, decide held
// off while lines appear, the lines' positions and fading; the selection
// menu's back and question; the clear menu's title question and the album.
#include "game/outgame/GameClear.h"

#include <gtest/gtest.h>

#include "game/2d/B2dBase.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/common/cap_ctl.h"
#include "game/common/step_seq.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/story_movie.h"
#include "game/outgame/ClearMenu.h"
#include "game/outgame/finder.h"
#include "game/outgame/outgame_bg.h"
#include "game/outgame/sel_menu.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/running_phase.h"
#include "support/screen_harness.h"

namespace GameClearCases {

namespace {

void Pad(uint16_t pressed) { pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = pressed; }

class GameClear : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        GetFinderStateWrk()->Init();
        ClearRewardSetOpened(0, 0);
        IngameWrkSetDifficulty(0);
        MovieReqInit();
        GetGPhaseCtrl()->request = -1;
    }
    void TearDown() override {
        SelMenuRelease();
        OutgameBgRelease();
        GetFinderStateWrk()->Init();
        GameClearKeepFinderFlags();
        Harness::TearDown();
    }
    // The finder's flags of a first clear with ending 1, and the clear's
    // mode set for it.
    static void AFirstClearWithEndingOne() {
        FINDER_STATE_WRK* w = GetFinderStateWrk();
        GameClearKeepFinderFlags();
        w->clear[1] = 1;
        w->ending1 = 1;
        GameClearSetMode(1, 1);
    }
    // One frame of the sequence as phase 42 runs it; Run's result.
    static int RunFrame(CGameClear& gc, uint16_t pressed = 0) {
        Pad(pressed);
        BpCtlFrameReset();
        GetCmnFadeLayer()->Update();
        const int r = gc.Run();
        if (r == 0) BpCtlMain();
        Pad(0);
        Arrive();
        return r;
    }
    // Frames until the sequence is on `step` (at most `max`).
    static bool Until(CGameClear& gc, step_fn step, int max = 200) {
        for (int n = 0; n < max; ++n) {
            if (gc.seq->GetFunc() == step) return true;
            RunFrame(gc);
        }
        return gc.seq->GetFunc() == step;
    }
    // One frame of a menu handler with the layouts and windows stepped.
    static int MenuFrame(int (*step)(), uint16_t pressed = 0) {
        Pad(pressed);
        BpCtlFrameReset();
        LayoutAnimMain();
        const int r = step();
        GetCmnFadeLayer()->Update();
        BpCtlMain();
        Pad(0);
        Arrive();
        return r;
    }

    static bool OpenSelMenu() {
        SelMenuSetList(clear_menu_list);
        SelMenuInit();
        for (int n = 0; n < 60; ++n)
            if (MenuFrame([] { return SelMenuLoad() ? 1 : 0; }) == 1) break;
        for (int n = 0; n < 60; ++n)
            if (MenuFrame([] { return SelMenuIsInEnd() ? 1 : 0; }) == 1) return true;
        return false;
    }
    // Plays the ending movie's request and returns from it.
    static void PastTheMovie(CGameClear& gc) {
        ASSERT_EQ(RunFrame(gc), 1);
        GetGPhaseCtrl()->request = -1;
    }
};

TEST_F(GameClear, MissionModesAskForPhase11WithoutAMovie) {
    for (int mode : {4, 5}) {
        GetGPhaseCtrl()->request = -1;
        GameClearSetMode(mode, 0);
        CGameClear gc;
        EXPECT_EQ(RunFrame(gc), 1) << mode;
        EXPECT_EQ(GetGPhaseCtrl()->request, 11) << mode;
        EXPECT_EQ(MovieReqGetSceneNo(), -1) << mode;
    }
}

TEST_F(GameClear, EndingOnePlaysMovie22LinkedAndGoesOnAfterIt) {
    GameClearSetMode(1, 1);
    CGameClear gc;
    EXPECT_EQ(RunFrame(gc), 1) << "gives way to the movie";
    EXPECT_EQ(MovieReqGetSceneNo(), 22);
    EXPECT_EQ(MovieReqGetSkipMask(), 0x800u);
    EXPECT_EQ(movie_req.film_mode, 0);
    EXPECT_EQ(GetGPhaseCtrl()->request, 67);
    EXPECT_EQ(GetGPhaseCtrl()->link, 1);
    EXPECT_EQ(GameClearIsMovieReq(), 0) << "Run clears the flag";
    EXPECT_EQ(gc.seq->GetFunc(), GameClearStepMovie);
    GetGPhaseCtrl()->request = -1;
    EXPECT_TRUE(Until(gc, GameClearStepResult));
}

TEST_F(GameClear, AFourthEasyClearWithBothEndingsGoesFromTheResultsToOut) {
    FINDER_STATE_WRK* w = GetFinderStateWrk();
    w->clear[0] = 4;
    w->ending0 = w->ending1 = 1;
    GameClearKeepFinderFlags();
    ClearRewardSetOpened(1, 1);
    GameClearSetMode(0, 0);
    CGameClear gc;
    PastTheMovie(gc);
    ASSERT_TRUE(Until(gc, GameClearStepResult));
    for (int n = 0; n < 10; ++n) RunFrame(gc);  // the label ends
    RunFrame(gc, uint16_t(pad_key[0]));
    EXPECT_EQ(gc.reward_lists, 0u);
    EXPECT_EQ(gc.seq->GetFunc(), GameClearStepOut);
    EXPECT_TRUE(Played("out"));
    int r = 0;
    for (int n = 0; n < 200 && r == 0; ++n) r = RunFrame(gc);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 43) << "the clear menu follows a story clear";
}

TEST_F(GameClear, AFirstClearWithEndingOneShowsBothListsAndHoldsDecideUntilTheLinesAreIn) {
    AFirstClearWithEndingOne();
    CGameClear gc;
    PastTheMovie(gc);
    ASSERT_TRUE(Until(gc, GameClearStepResult));
    for (int n = 0; n < 10; ++n) RunFrame(gc);
    RunFrame(gc, uint16_t(pad_key[0]));
    EXPECT_EQ(gc.reward_lists, 3u);
    ASSERT_EQ(gc.seq->GetFunc(), GameClearStepRewards);
    EXPECT_EQ(ClearRewardCount(0, 5), 6);
    EXPECT_EQ(ClearRewardCount(6, 9), 2) << "rewards 8 and 9";
    // The first list's wait: 30 + 30 x 6 frames of its history.
    GAME_CLEAR_HIST* h = GameClearGetHist(0);
    while (h->frames < 30 + 30 * 6 - 1) {
        h->frames++;
        RunFrame(gc, uint16_t(pad_key[0]));
        ASSERT_EQ(gc.seq->GetFunc(), GameClearStepRewards) << "decide is held off at " << h->frames;
    }
    h->frames = 30 + 30 * 6;
    RunFrame(gc, uint16_t(pad_key[0]));
    EXPECT_EQ(gc.seq->GetFunc(), GameClearStepRewards2);
    EXPECT_TRUE(Played("omake2_in"));
    GameClearGetHist(1)->frames = 30 + 30 * 2;
    for (int n = 0; n < 10; ++n) RunFrame(gc);
    RunFrame(gc, uint16_t(pad_key[0]));
    EXPECT_EQ(gc.seq->GetFunc(), GameClearStepOut);
}

// Without the results layout no line is ever drawn, so the reward screens
// wait for nothing but decide: its request refused (no layout slot free), or
// its file damaged (it arrives and is refused, the handle kept).
TEST_F(GameClear, WithoutTheResultsLayoutDecideGoesThroughBothListsToTheClearMenu) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "its file damaged" : "no layout slot");
        SYS_WRK* sys = GetSysWrk();
        const uint8_t language = sys->language;
        if (damaged) sys->language = 6;  // the fifth: its results layout, 4666, is no layout
        AFirstClearWithEndingOne();
        CGameClear gc;
        PastTheMovie(gc);
        ASSERT_TRUE(Until(gc, GameClearStepLoad));
        std::vector<int> taken;
        if (!damaged)
            for (int h = BpCtlLoadReq(4618, nullptr); h >= 0; h = BpCtlLoadReq(4618, nullptr)) taken.push_back(h);
        ASSERT_TRUE(Until(gc, GameClearStepResult));
        EXPECT_NE(BpCtlIsDataReady(gc.layout->handle), 1) << "no results layout";
        if (damaged) {
            EXPECT_GE(gc.layout->handle, 0) << "its handle kept";
        }
        RunFrame(gc, uint16_t(pad_key[0]));
        ASSERT_EQ(gc.seq->GetFunc(), GameClearStepRewards);
        RunFrame(gc);
        RunFrame(gc, uint16_t(pad_key[0]));
        ASSERT_EQ(gc.seq->GetFunc(), GameClearStepRewards2) << "the first list waited for lines that never come";
        RunFrame(gc);
        RunFrame(gc, uint16_t(pad_key[0]));
        EXPECT_EQ(gc.seq->GetFunc(), GameClearStepOut) << "the second list waited for lines that never come";
        int r = 0;
        for (int n = 0; n < 200 && r == 0; ++n) r = RunFrame(gc);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(GetGPhaseCtrl()->request, 43);
        for (int h : taken) BpCtlRelease(h);
        GetGPhaseCtrl()->request = -1;
        sys->language = language;
    }
}

TEST_F(GameClear, LinesFollowTheItemASecondApartAndFadeBelow280) {
    FINDER_STATE_WRK* w = GetFinderStateWrk();
    w->clear[0] = 1;  // rewards 0-5 shown
    GAME_CLEAR_HIST* h = GameClearGetHist(0);
    h->frames = 0;
    int ly[10], la[10];
    int n = 0;
    for (int f = 0; f < 61; ++f) n = GameClearListLines(0, 0, 5, 100 + f, 128, ly, la);
    ASSERT_EQ(n, 3) << "line k appears once the count exceeds 30 k";
    EXPECT_EQ(ly[0], 160);
    // Line k: the item's position at index (count - 30 k) plus 27 k.
    EXPECT_EQ(ly[1], 100 + (61 - 30) + 27);
    EXPECT_EQ(ly[2], 100 + (61 - 60) + 54);
    // Fading: from y 280 the alpha drops with each 20 pixels, past 300 it is 0.
    h->frames = 0;
    n = GameClearListLines(0, 0, 5, 300, 128, ly, la);
    EXPECT_EQ(la[0], 0);
    h->frames = 0;
    n = GameClearListLines(0, 0, 5, 290, 128, ly, la);
    EXPECT_EQ(la[0], 128);
    h->frames = 0;
    n = GameClearListLines(0, 0, 5, 301, 128, ly, la);
    EXPECT_EQ(la[0], 0);
}

TEST_F(GameClear, TheClearRankOfTheClearTime) {
    struct Case {
        PLAY_TIME time;
        int rank;
    };
    for (const Case& c : {Case{{3, 30, 0, 0}, 0}, Case{{15, 0, 1, 0}, 5}}) {
        ingame_wrk.play_time = c.time;
        CGameClear gc;
        EXPECT_EQ(ClearRankGet(GameClearGetTime()), c.rank) << c.time.hour;
    }
    ingame_wrk.play_time = {};
}

// ---- The selection menu and the clear menu ----

// Also without layouts (every layout slot taken): the menu and its yes/no
// window show nothing, and the choice and the answer are taken all the same.
// Without a window slot the menu runs without its window, and the question
// no window can show is answered with cancel.
TEST_F(GameClear, SelectionBackTakesTheLastRowAndTheQuestionStartsOnNo) {
    for (int way : {0, 1, 2}) {
        SCOPED_TRACE(way == 0 ? "with its layouts" : way == 1 ? "without its layouts" : "without a window slot");
        const bool layouts = way != 1;
        std::vector<int> taken;
        if (!layouts)
            for (int h = BpCtlLoadReq(4618, nullptr); h >= 0; h = BpCtlLoadReq(4618, nullptr)) taken.push_back(h);
        if (way == 2)
            for (int type : {0, 1, 2, 3, 4, 5, 7, 8}) LayoutAnimSetFlag(LayoutAnimStart(type, 0), LAYOUT_ANIM_HOLD);
        TestWindows::ClearRecords();
        ASSERT_TRUE(OpenSelMenu());
        EXPECT_EQ(SelMenuGetRowNum(), 3);
        EXPECT_EQ(SelMenuGetResult(), -1);
        MenuFrame(SelMenuSelect, PAD_DOWN);
        EXPECT_EQ(SelMenuGetRow(), 1);
        EXPECT_EQ(MenuFrame(SelMenuSelect, uint16_t(pad_key[1])), 1);
        EXPECT_EQ(SelMenuGetRow(), 2);
        EXPECT_EQ(SelMenuGetResult(), 5);
        int answer = 0;
        for (int n = 0; n < 60 && answer == 0; ++n) answer = MenuFrame(SelMenuConfirm, uint16_t(pad_key[0]));
        EXPECT_EQ(answer, -1) << "decide at once answers no";
        EXPECT_TRUE(Sounded(0x1A9B0001));
        SelMenuRelease();
        for (int h : taken) BpCtlRelease(h);
        LayoutAnimClearAll();
    }
}

TEST_F(GameClear, TheClearMenuAsksBeforeTheTitleAndRunsTheAlbumLinked) {
    TestPhase::Running running(43);
    GetGPhaseCtrl()->current = 42;
    int r = 0;
    for (int n = 0; n < 120 && r == 0; ++n) r = MenuFrame(init_Story_ClearMenu);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(ClearMenuGetRet(), 42);
    auto until = [](int step) {
        for (int n = 0; n < 90 && ClearMenuGetStep() != step; ++n) MenuFrame(one_Story_ClearMenu);
        return ClearMenuGetStep() == step;
    };
    ASSERT_TRUE(until(3));
    MenuFrame(one_Story_ClearMenu, uint16_t(pad_key[1]));
    EXPECT_EQ(ClearMenuGetStep(), 4);
    for (int n = 0; n < 60 && ClearMenuGetStep() == 4; ++n) MenuFrame(one_Story_ClearMenu, uint16_t(pad_key[0]));
    EXPECT_EQ(ClearMenuGetStep(), 3) << "no returns to the menu";
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);
    // The album row.
    MenuFrame(one_Story_ClearMenu, PAD_UP);
    ASSERT_EQ(SelMenuGetRow(), 1);
    MenuFrame(one_Story_ClearMenu, uint16_t(pad_key[0]));
    ASSERT_TRUE(until(7));
    EXPECT_EQ(GetGPhaseCtrl()->request, 8);
    EXPECT_EQ(GetGPhaseCtrl()->link, 1);
    GetGPhaseCtrl()->request = -1;
    ASSERT_TRUE(until(3)) << "the menu is built again";
    // The title, answered yes.
    MenuFrame(one_Story_ClearMenu, uint16_t(pad_key[1]));
    ASSERT_EQ(ClearMenuGetStep(), 4);
    for (int n = 0; n < 30; ++n) MenuFrame(one_Story_ClearMenu);
    MenuFrame(one_Story_ClearMenu, PAD_LEFT);
    MenuFrame(one_Story_ClearMenu, uint16_t(pad_key[0]));
    EXPECT_EQ(ClearMenuGetStep(), 5);
    r = 0;
    for (int n = 0; n < 60 && r == 0; ++n) r = MenuFrame(one_Story_ClearMenu);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 5);
    EXPECT_EQ(GetGPhaseCtrl()->link, 0);
}

}  // namespace

}  // namespace GameClearCases
