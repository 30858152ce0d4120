// The puzzle frame: which layout a puzzle loads, the solved record and its
// save block, and phase 49's opening fade, its hand-over to the puzzle or
// the no-item notice, its closing fade, and its way back when no puzzle is
// selected (also as the developer warp asks for it).
#include "game/menu/puzzle.h"

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/phase12.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "port/debug/vantor_warp_internal.h"
#include "port/debug/vantor_warp_window.h"
#include "support/puzzle_fixture.h"
#include "support/sound_system.h"

#include <cstring>
#include <string>
#include <vector>

namespace PuzzleCases {

using TestPuzzles::Puzzle;


void SetItem(int item, int count) { *ItemGetCnt(item) = int16_t(count); }

struct LayoutCase {
    int type, idx, item, count, language, file;
};

TEST(PuzzleFrame, LayoutFilesByItemInstanceAndLanguage) {
    const LayoutCase cases[] = {
        {0, 1, 48, 0, 2, 4821}, {0, 1, 48, 1, 2, 4787}, {0, 0, 47, 0, 0, 4820}, {0, 0, 47, 1, 4, 4784},
        {1, 0, 46, 1, 3, 4793}, {1, 0, 46, 0, 3, 4822}, {2, 2, 45, 1, 1, 4806}, {2, 2, 45, 0, 1, 4825},
        {3, 0, 0, 0, 2, 4812},  {4, 3, 0, 0, 0, 4815},
    };
    const int32_t saved_language = GetSysWrk()->language;
    for (const LayoutCase& c : cases) {
        for (int item = 43; item <= 48; ++item) SetItem(item, 0);
        if (c.item != 0) SetItem(c.item, c.count);
        GetSysWrk()->language = 2 + c.language;
        PuzzleSet(c.type, c.idx);
        EXPECT_EQ(PuzzleGetLayoutFile(), c.file) << c.type << "/" << c.idx;
    }
    GetSysWrk()->language = saved_language;
    for (int item = 43; item <= 48; ++item) SetItem(item, 0);
}

TEST(PuzzleFrame, SolvedFlagsRefuseOutsideTheTableAndRoundTripThroughTheSaveBlock) {
    PuzzleClearInfoReset();
    PuzzleSet(4, 3);
    PuzzleClear();
    EXPECT_EQ(puzzle_clear[10], 1);
    EXPECT_EQ(GetPuzzleClearInfo(4, 3), 1);
    EXPECT_EQ(GetPuzzleClearInfo(7, 0), 0);
    // A type or an instance outside the table is refused and writes nothing.
    for (const auto& bad : {std::pair{4, 4}, std::pair{0, -1}, std::pair{-1, 0}, std::pair{5, 0}}) {
        PuzzleSet(bad.first, bad.second);
        EXPECT_EQ(PuzzleGetType(), 4);
        EXPECT_EQ(PuzzleGetIdx(), 3);
        EXPECT_EQ(GetPuzzleClearInfo(bad.first, bad.second), 0);
    }
    PuzzleSet(1, 0);
    PuzzleClear();
    void* block = nullptr;
    ASSERT_EQ(PuzzleGetSaveWrk(&block), 44);
    uint8_t saved[44];
    std::memcpy(saved, block, 44);
    EXPECT_EQ(saved[2 * 4], 1) << "flag 2, little-endian";
    PuzzleClearInfoReset();
    EXPECT_EQ(GetPuzzleClearInfo(1, 0), 0);
    std::memcpy(block, saved, 44);
    EXPECT_EQ(GetPuzzleClearInfo(1, 0), 1);
    EXPECT_EQ(GetPuzzleClearInfo(4, 3), 1);
    EXPECT_EQ(GetPuzzleClearInfo(2, 0), 0);
    PuzzleClearInfoReset();
}

TEST_F(Puzzle, OpensOverTheFadingCaptureAndClosesBackToThePhaseItCameFrom) {
    SetItem(46, 1);
    ASSERT_EQ(Start(1, 0), 0);
    // The start waits for the layout only: the puzzle's sound bank is absent.
    ASSERT_GE(StepUntil(49), 0);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 1);
    // The frame that finished the start ran the first fade step.
    std::vector<int> alphas{PuzzleGetCapAlpha()};
    while (GetGPhaseCtrl()->target == 49 && alphas.size() < 10) {
        Step();
        alphas.push_back(PuzzleGetCapAlpha());
    }
    EXPECT_EQ(alphas, (std::vector<int>{103, 78, 53, 28, 3, 0}));
    EXPECT_TRUE(Changed(49, 74)) << "requested on the sixth frame";
    EXPECT_TRUE(Played("in"));
    EXPECT_EQ(PuzzleGetRetPhase(), 9);
    ASSERT_GE(StepUntil(12), 0);
    EXPECT_TRUE(Asked(118, 1));
    ASSERT_TRUE(Answer(97));
    // Quit: yes returns to phase 9 and the puzzle closes over eight frames.
    Step(PAD_TRIANGLE);
    ASSERT_TRUE(Asked(118, 2));
    ASSERT_EQ(Phase12GetParam()->next_phase, 9);
    ASSERT_TRUE(Answer(9));
    EXPECT_EQ(PuzzleGetType(), PUZZLE_NONE);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 0);
    SetItem(46, 0);
}

TEST_F(Puzzle, TheClosingFadeEndsOnItsEighthCall) {
    PuzzleSet(1, 0);
    GPHASE_NODE node;
    node.phase = 49;
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    GPHASE_NODE* saved = ctrl->leaf;
    ctrl->leaf = &node;
    pad_wrk[0].stick_as_dpad = 1;
    int calls = 0;
    int done = 0;
    while (done == 0 && calls < 20) {
        done = end_Story_Puzzle();
        ++calls;
    }
    ctrl->leaf = saved;
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(PuzzleGetType(), PUZZLE_NONE);
    EXPECT_EQ(PuzzleGetIdx(), 0);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 0);
}

TEST_F(Puzzle, WithoutTheItemTheNoticeShowsAndReturns) {
    SetItem(46, 0);
    ASSERT_EQ(Start(1, 0), 0);
    ASSERT_GE(StepUntil(12, 200), 0);
    EXPECT_TRUE(Changed(49, 71));
    EXPECT_TRUE(Played("layout"));
    EXPECT_TRUE(Asked(118, 0));
    EXPECT_EQ(Phase12GetParam()->kind, 2);
    EXPECT_EQ(Phase12GetParam()->next_phase, 9);
    ASSERT_TRUE(Answer(9));
    EXPECT_EQ(PuzzleGetType(), PUZZLE_NONE);
}

// Phase 49 entered with no puzzle selected (the selection refused what it
// was given, or the phase asked for by number) has nothing to show: it goes
// back where it came from, saying why, and closes as a puzzle does.
TEST_F(Puzzle, WithoutAPuzzleItGoesBackWhereItCameFrom) {
    const std::string why = "puzzle: phase 49 entered with no puzzle selected; back to phase 9";
    const size_t said = TestSound::LogCount(why);
    ASSERT_EQ(Start(PUZZLE_TYPES, 0), 0);
    ASSERT_EQ(PuzzleGetType(), PUZZLE_NONE) << "the selection refused it";
    bool entered = false;
    int frames = 0;
    for (; frames < 120 && !(entered && Leaf() == 9 && LeafRunning()); ++frames) {
        Step();
        entered = entered || Leaf() == 49;
    }
    EXPECT_TRUE(entered);
    EXPECT_LT(frames, 120) << "it went back";
    EXPECT_EQ(PuzzleGetRetPhase(), 9);
    EXPECT_EQ(TestSound::LogCount(why), said + 1);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 0);
}

// The developer warp's phase=49 without puzzle= asks for phase 49 once
// play runs after the warp: play comes back, not a black screen.
TEST_F(Puzzle, TheWarpsPhase49WithoutAPuzzleComesBackToPlay) {
    StandIn(32);
    ASSERT_TRUE(Enter(32));
    PLYR_WRK* const plyr = ingame_wrk.plyr;
    ingame_wrk.plyr = &plyr_wrk[0];
    VantorWarp::Reset();
    VantorWarp::ResetFrame();
    VantorWarp::WarpParams p;
    ASSERT_TRUE(VantorWarp::ParseWarpVariable("phase=49", &p));
    VantorWarp::ArmFollowUps(p);  // as the warp does once its new game runs
    int frames = 0;
    while (!(Changed(32, 49) && Changed(49, 32) && Leaf() == 32 && LeafRunning()) && frames < 400) {
        Vantor_WarpFrame();
        Step();
        ++frames;
    }
    const bool back = frames < 400;
    ingame_wrk.plyr = plyr;
    VantorWarp::Reset();
    VantorWarp::ResetFrame();
    EXPECT_TRUE(back) << "play came back";
    EXPECT_NE(TestSound::LogText().find("[warp] phase 49"), std::string::npos);
}

// A window of the message record that could not open elsewhere (no slot was
// free for it) takes nothing from a quit question asked later with a slot
// free: the question shows, waits for the player, and no keeps the board.
TEST_F(Puzzle, AQuitQuestionShownAfterAnotherWindowFailedWaitsForThePlayer) {
    ini_func[12] = init_Phase12;
    one_func[12] = one_Phase12;
    end_func[12] = end_Phase12;
    SetItem(46, 1);
    ASSERT_EQ(Start(1, 0), 0);
    ASSERT_GE(StepUntil(12, 200), 0) << "the introduction";
    for (int n = 0; n < 200 && Leaf() != 97; ++n) Step(n % 2 == 0 ? uint16_t(PAD_CROSS) : 0);
    ASSERT_EQ(Leaf(), 97);

    std::vector<int> held;
    for (int type : {0, 1, 2, 4, 6, 7, 8, 10}) {
        held.push_back(LayoutAnimStart(type, 0));
        LayoutAnimSetFlag(held.back(), LAYOUT_ANIM_HOLD);
    }
    ASSERT_EQ(LayoutAnimStart(3, 0), -1);
    for (int slot : held)
        if (slot >= 0) LayoutAnimReset(slot);

    Step(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(12, 20), 0) << "the quit is asked";
    for (int n = 0; n < 30; ++n) Step();
    EXPECT_EQ(Leaf(), 12) << "the question waits";
    const LAYOUT_ANIM* window = LayoutAnimFindType(5);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->state, 2);
    EXPECT_GE(window->handle, 0) << "shown";
    EXPECT_EQ(PuzzleGetType(), 1);
    Step(PAD_CROSS);  // on no
    EXPECT_GE(StepUntil(97, 50), 0) << "back to the board";
    EXPECT_EQ(PuzzleGetType(), 1);
    SetItem(46, 0);
}

// With no window to show them (every layout refused, as when the message
// window's file is absent from the disc) a question reads cancel, and a
// quit question's cancel goes back to the board: on the stone and candle
// boards, which have no move limit, and the sliding board, whose cancel
// undoes, no key would ever leave. A quit that no window can ask is taken,
// through the puzzle's own window (the stone puzzle's) or phase 12's.
TEST_F(Puzzle, AQuitThatNoWindowCanAskLeavesTheBoard) {
    struct Case {
        int type, item, select;
    };
    const Case cases[] = {{0, 47, 95}, {1, 46, 97}, {2, 43, 91}, {3, 0, 100}, {4, 0, 104}};
    // The message phase as the game runs it, with its own window.
    ini_func[12] = init_Phase12;
    one_func[12] = one_Phase12;
    end_func[12] = end_Phase12;
    struct Refused {
        const std::vector<int> taken = TestWindows::TakeEveryLayoutSlot();
        ~Refused() {
            for (int h : taken) BpCtlRelease(h);
        }
    } refused;
    for (const Case& c : cases) {
        SCOPED_TRACE("puzzle " + std::to_string(c.type));
        if (c.item > 0) SetItem(c.item, 1);
        ASSERT_EQ(Start(c.type, 0), 0);
        // The introduction, unseen, ends on the first press.
        ASSERT_GE(StepUntil(12, 200), 0);
        Step(PAD_CROSS);
        ASSERT_GE(StepUntil(c.select, 200), 0);
        Step(PAD_TRIANGLE);
        const bool left = StepUntil(9, 200) >= 0;
        if (c.item > 0) SetItem(c.item, 0);
        ASSERT_TRUE(left) << "the board was not left: leaf " << Leaf();
        EXPECT_EQ(PuzzleGetType(), PUZZLE_NONE);
    }
}

}  // namespace PuzzleCases
