// The game over: the mission's end in mission mode, the silent wait and the
// movie of phase 10 leading to phase 40, and the game-over menu's rows, its
// title question starting on No (cancelled when no window slot is free), and
// the row kept across the album.
#include "game/menu/gameover.h"

#include <gtest/gtest.h>

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/menu_csr.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/movie.h"
#include "game/menu/gameover_menu.h"
#include "game/outgame/GameClear.h"
#include "game/outgame/outgame_bg.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/running_phase.h"
#include "support/screen_harness.h"

namespace GameOverCases {

namespace {

constexpr int kGameOver = 10;
constexpr int kLoadGame = 40;

void NoRetryWait(uint32_t) {}

TEST(GameOverReqCases, MissionModeEndsTheMissionElseAsksForTheGameOver) {
    const TITLE_START_FLG saved = title_start_flg;
    for (int mode : {1, 2}) {
        GetGPhaseCtrl()->Init();
        GameClearSetMode(0, 0);
        title_start_flg.start_mode = mode;
        GameOverReq();
        EXPECT_EQ(GetGPhaseCtrl()->request, mode == 2 ? 50 : kGameOver) << mode;
        EXPECT_EQ(GameClearGetMode(), mode == 2 ? 5 : 0) << mode;
    }
    title_start_flg = saved;
    GetGPhaseCtrl()->Init();
}

class GameOver : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        MovieSetRetryWait(NoRetryWait);
    }
    void TearDown() override {
        GameOverMenuRelease();
        OutgameBgRelease();
        MovieSetRetryWait(nullptr);
        Harness::TearDown();
    }
    // Starts phase 40 as entered from `from`; false when it takes too long.
    // `started` runs once the play modules have started (its first step).
    static bool EnterFrom(GPHASE_NODE& node, int from, void (*started)() = nullptr) {
        GetGPhaseCtrl()->current = int16_t(from);
        node.step = 0;
        for (int n = 0; n < 120; ++n) {
            if (init_Story_LoadGame() == 1) return true;
            if (n == 0 && started) started();
            pre_Story_LoadGame();
            after_Story_LoadGame();
            Arrive();
            BpCtlFrameReset();
        }
        return false;
    }
    static int Frame40(uint16_t pressed = 0) {
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = pressed;
        BpCtlFrameReset();
        pre_Story_LoadGame();
        const int r = one_Story_LoadGame();
        after_Story_LoadGame();
        pad_wrk[0].pressed = pad_wrk[0].repeat = pad_wrk[0].held = 0;
        Arrive();
        return r;
    }
    // Frames until the main handler is on `step`.
    static bool UntilStep(int step, int max = 90) {
        for (int n = 0; n < max; ++n) {
            if (GameOverGetLoadStep() == step) return true;
            Frame40();
        }
        return GameOverGetLoadStep() == step;
    }
    // Frames until the yes/no window of the question is open.
    static void UntilWindowOpen() {
        for (int n = 0; n < 60; ++n) Frame40();
    }
    // Answers the title question with Yes: the phase leaves for the title.
    static void YesToTheTitle() {
        Frame40(PAD_LEFT);
        Frame40(uint16_t(pad_key[0]));
        EXPECT_EQ(GameOverGetLoadStep(), 5);
        int r = 0;
        for (int n = 0; n < 60 && r == 0; ++n) r = Frame40();
        EXPECT_EQ(r, 1);
        EXPECT_EQ(GetGPhaseCtrl()->request, 5);
    }
    static std::vector<int> taken;
};

std::vector<int> GameOver::taken;

TEST_F(GameOver, WaitsTenSilentFramesThenPlaysTheMovieAndGoesToTheMenuPhase) {
    TestPhase::Running running(kGameOver);
    int frames = 1;
    while (init_GameOver() == 0 && frames < 20) ++frames;
    EXPECT_EQ(frames, 10);
    running.Node().step = 0;
    GetGPhaseCtrl()->request = -1;
    int r = 0;
    for (int n = 0; n < 400 && r == 0; ++n) r = one_GameOver();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, kLoadGame);
    EXPECT_EQ(end_GameOver(), 1);
}

TEST_F(GameOver, CancelAsksForTheTitleStartingOnNoAndTheRowIsKeptOnlyAfterTheAlbum) {
    {
        TestPhase::Running running(kLoadGame);
        ASSERT_TRUE(EnterFrom(running.Node(), kGameOver));
        EXPECT_EQ(GameOverIsBgShown(), 1);
        ASSERT_TRUE(UntilStep(3));
        EXPECT_EQ(GameOverMenuGetRow(), 0) << "a new game over starts on the album row";
        Frame40(uint16_t(pad_key[1]));
        EXPECT_EQ(GameOverGetLoadStep(), 4) << "cancel asks for the title";
        EXPECT_EQ(GameOverMenuGetRow(), 1);
        UntilWindowOpen();
        Frame40(uint16_t(pad_key[0]));
        EXPECT_EQ(GameOverGetLoadStep(), 3) << "the question starts on No";
        EXPECT_EQ(GameOverMenuGetRow(), 1);
        // Asked again, left flips to Yes and decide leaves for the title.
        Frame40(uint16_t(pad_key[0]));
        ASSERT_EQ(GameOverGetLoadStep(), 4);
        UntilWindowOpen();
        YesToTheTitle();
        EXPECT_EQ(GetGPhaseCtrl()->link, 0);
    }
    // Back from the album the menu is built on the row left last.
    GetGPhaseCtrl()->request = -1;
    TestPhase::Running again(kLoadGame);
    ASSERT_TRUE(EnterFrom(again.Node(), 8));
    ASSERT_TRUE(UntilStep(3));
    EXPECT_EQ(GameOverMenuGetRow(), 1);
    // The album row runs the album linked below, and the menu comes again.
    Frame40(PAD_UP);
    ASSERT_EQ(GameOverMenuGetRow(), 0);
    Frame40(uint16_t(pad_key[0]));
    ASSERT_TRUE(UntilStep(7));
    EXPECT_EQ(GetGPhaseCtrl()->request, 8);
    EXPECT_EQ(GetGPhaseCtrl()->link, 1);
    GetGPhaseCtrl()->current = 8;
    ASSERT_TRUE(UntilStep(3));
    EXPECT_EQ(GameOverMenuGetRow(), 0);
    GameOverMenuRelease();
    // A new game over starts on row 0 whatever was kept.
    TestPhase::Running third(kLoadGame);
    ASSERT_TRUE(EnterFrom(third.Node(), kGameOver));
    ASSERT_TRUE(UntilStep(3));
    EXPECT_EQ(GameOverMenuGetRow(), 0);
}

// Through the phase controller: the album row's request is taken, the album
// runs linked below the game-over menu, and the menu comes back after it.
TEST_F(GameOver, TheAlbumRowOpensTheAlbumAndTheMenuComesBack) {
    StandIn(9);  // the story phase: no play modules behind the menu
    StandIn(8);  // the album: only the change is looked at
    GetGPhaseCtrl()->current = int16_t(kGameOver);
    ASSERT_TRUE(Enter(kLoadGame, 200));
    for (int n = 0; n < 90 && GameOverGetLoadStep() != 3; ++n) Step();
    ASSERT_EQ(GameOverGetLoadStep(), 3);
    ASSERT_EQ(GameOverMenuGetRow(), 0);
    Press(uint16_t(pad_key[0]));
    EXPECT_GE(StepUntil(8, 60), 0) << "the album never opened";
    EXPECT_TRUE(Changed(kLoadGame, 8));
    // The album goes back to the menu it was opened from.
    GetGPhaseCtrl()->SetNext(kLoadGame, 0);
    for (int n = 0; n < 60 && !(Leaf() == kLoadGame && GameOverGetLoadStep() == 3); ++n) Step();
    EXPECT_EQ(Leaf(), kLoadGame);
    EXPECT_EQ(GameOverGetLoadStep(), 3) << "the menu again";
}

// With every layout slot taken the game over's background, menu and yes/no
// window have no layout: the menu starts all the same, and its question
// still takes the player's answer.
TEST_F(GameOver, WithoutItsLayoutsTheMenuStillAnswers) {
    {
        TestPhase::Running running(kLoadGame);
        // The slots are taken once the play modules have started, before
        // the screen asks for its layouts.
        ASSERT_TRUE(EnterFrom(running.Node(), kGameOver, [] {
            for (int h = BpCtlLoadReq(4618, nullptr); h >= 0; h = BpCtlLoadReq(4618, nullptr)) taken.push_back(h);
        }));
        ASSERT_TRUE(UntilStep(3, 30));
        Frame40(uint16_t(pad_key[1]));
        ASSERT_EQ(GameOverGetLoadStep(), 4) << "cancel asks for the title";
        Frame40();
        YesToTheTitle();
    }
    for (int h : taken) BpCtlRelease(h);
    taken.clear();
}

// With no window slot free the menu has no yes/no window: it starts all the
// same, and its title question, which nobody could see and whose cancel
// answer would hold the player in the game over, is not asked: the title
// choice stands. The album row still opens.
TEST_F(GameOver, WithoutAWindowSlotTheTitleChoiceStandsUnasked) {
    for (const bool album : {true, false}) {
        SCOPED_TRACE(album ? "the album row" : "the title row");
        TestPhase::Running running(kLoadGame);
        // The slots are taken once the play modules have started.
        ASSERT_TRUE(EnterFrom(running.Node(), kGameOver, [] { TestWindows::TakeEverySlot({6}); }));
        ASSERT_TRUE(UntilStep(3, 30));
        if (album) {
            ASSERT_EQ(GameOverMenuGetRow(), 0) << "a new game over starts on the album row";
            Frame40(uint16_t(pad_key[0]));
            ASSERT_TRUE(UntilStep(7));
            EXPECT_EQ(GetGPhaseCtrl()->request, 8) << "the album";
        } else {
            Frame40(uint16_t(pad_key[1]));
            ASSERT_EQ(GameOverGetLoadStep(), 4) << "cancel chose the title";
            Frame40();
            EXPECT_EQ(GameOverGetLoadStep(), 5) << "unasked";
            int r = 0;
            for (int n = 0; n < 60 && r == 0; ++n) r = Frame40();
            EXPECT_EQ(r, 1);
            EXPECT_EQ(GetGPhaseCtrl()->request, 5) << "the title";
        }
        LayoutAnimClearAll();
    }
}

}  // namespace

}  // namespace GameOverCases
