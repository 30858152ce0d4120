// The stone puzzle: its answer searched through, and the pedestal, stone
// and listening phases with the puzzle's own window.
#include "game/menu/puzzle_sizume.h"

#include "game/2d/menu_csr.h"
#include "game/common/window_msg.h"
#include "game/system/pad_wrk.h"
#include "support/puzzle_fixture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace PuzzleSizumeCases {

// Filled by the wrapped SubTitleReq below and emptied in the fixture's SetUp, so a test sees just
// the requests made since its own puzzle started.
std::vector<std::pair<int, int>> subtitles;
// Group and number of the last message started, overwritten by each new one; a test sets it to
// {-1, -1} first when it must prove that a message was started afterwards.
std::pair<int, int> guide{-1, -1};

}  // namespace PuzzleSizumeCases

extern "C" {
void __real__ZN10CWindowMsg8StartMsgEiii(CWindowMsg*, int, int, int);
// With the linker's --wrap option, calls to CWindowMsg::StartMsg arrive here under its mangled
// name, the object as first argument. The pair is noted and the real method still runs, so the
// window behaves as usual.
void __wrap__ZN10CWindowMsg8StartMsgEiii(CWindowMsg* w, int group, int number, int wait) {
    PuzzleSizumeCases::guide = {group, number};
    __real__ZN10CWindowMsg8StartMsgEiii(w, group, number, wait);
}
// Records without forwarding: no subtitle is really requested, and the vector is the sole trace of
// it.
void __wrap__Z11SubTitleReqii(int category, int index) { PuzzleSizumeCases::subtitles.push_back({category, index}); }
}

namespace PuzzleSizumeCases {

using TestPuzzles::Puzzle;

TEST(SizumeBoard, OnlyTheAnswerSolvesIt) {
    const SIZUME_BOARD_DEF* def = SizumeGetBoardDef(0);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(SizumeGetBoardDef(1), nullptr);
    // next_permutation ends after the last order in sequence, so the search must begin at the
    // ascending one to try all 24.
    std::vector<int> order{0, 1, 2, 3};
    std::vector<std::vector<int>> solving;
    do {
        SIZUME_BOARD b(*def);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(b.Put(p, order[p]), 1);
        if (b.IsSolved()) solving.push_back(order);
    } while (std::next_permutation(order.begin(), order.end()));
    // The index is the pedestal and the value its stone: stone 3 on pedestal 0, 0 on 1, 2 on 2 and
    // 1 on 3.
    EXPECT_EQ(solving, (std::vector<std::vector<int>>{{3, 0, 2, 1}}));
    SIZUME_BOARD b(*def);
    ASSERT_EQ(b.Put(0, 3), 1);
    EXPECT_EQ(b.Put(0, 1), 0) << "the pedestal is taken";
    EXPECT_EQ(b.Put(1, 3), 0) << "the stone is placed";
    EXPECT_EQ(b.CountFree(), 3);
    EXPECT_EQ(b.GetLine(), 7);
    EXPECT_EQ(b.Take(0), 1);
    EXPECT_EQ(b.Take(0), 0);
    EXPECT_EQ(b.GetLine(), -1);
}

class Sizume : public Puzzle {
protected:
    // Each test begins on the pedestal choice, phase 100, with an empty board: the introduction,
    // message 9 of group 120, has already been answered.
    void SetUp() override {
        Puzzle::SetUp();
        subtitles.clear();
        ASSERT_EQ(Start(3, 0), 0);
        ASSERT_GE(StepUntil(12, 300), 0);
        EXPECT_TRUE(Asked(120, 9));
        EXPECT_EQ(Phase12GetParam()->window, sizume_win);
        ASSERT_TRUE(Answer(100));
        ASSERT_NE(sizume_board, nullptr);
    }
    // Stone `s` onto pedestal `p`, then past the phase that follows.
    static void Place(int p, int s) {
        // The cursors are set directly rather than moved by keys, so a placement costs two presses
        // whatever was chosen before. A failed ASSERT here returns from Place alone, not from the
        // test.
        MenuCsrSetPos(SIZUME_CSR_PEDESTAL, p);
        Step(PAD_CROSS);
        ASSERT_GE(StepUntil(101), 0);
        MenuCsrSetPos(SIZUME_CSR_STONE, s);
        Step(PAD_CROSS);
        ASSERT_TRUE(Changed(101, 103));
    }
};

TEST_F(Sizume, SquareOnAnEmptyPedestalIsRefusedAndNoToTakingOffRestoresTheGuide) {
    TestWindows::ClearRecords();
    Step(PAD_SQUARE);
    EXPECT_TRUE(Sounded(0x1A9B0002));
    EXPECT_EQ(Leaf(), 100);
    Place(1, 2);
    // A wrong stone's voice: no stream file, so nothing plays; back to 100.
    ASSERT_GE(StepUntil(100, 200), 0);
    EXPECT_TRUE(Changed(103, 117));
    EXPECT_TRUE(Played("isi_saisei"));
    MenuCsrSetPos(SIZUME_CSR_PEDESTAL, 1);
    Step(PAD_CROSS);
    EXPECT_TRUE(Asked(120, 11));
    // Cleared so that the check below proves the guide was started again by the answer no, and is
    // not left over from before the question.
    guide = {-1, -1};
    ASSERT_TRUE(Answer(100, 2));
    EXPECT_EQ(guide, (std::pair<int, int>{120, 10}));
    EXPECT_EQ(sizume_board->pedestal[1], 2);
    Step(PAD_CROSS);
    ASSERT_TRUE(Answer(102, 1, 100));
    EXPECT_TRUE(Changed(102, 100));
    EXPECT_EQ(sizume_board->pedestal[1], -1);
}

TEST_F(Sizume, TheLastRightPlacementPlaysTheClosingVoice) {
    const int answer[4] = {3, 0, 2, 1};
    for (int p = 0; p < 4; ++p) {
        Place(p, answer[p]);
        // The first three placements lead back to the pedestal choice. The fourth solves the board
        // and goes on through phase 116 to the closing message instead.
        if (p < 3) {
            ASSERT_GE(StepUntil(100, 200), 0) << p;
        }
    }
    EXPECT_TRUE(Played("seikai"));
    EXPECT_TRUE(Sounded(0x1BD10000));
    ASSERT_GE(StepUntil(12, 200), 0);
    EXPECT_TRUE(Changed(103, 116));
    EXPECT_EQ(subtitles, (std::vector<std::pair<int, int>>{{4, 107}}));
    EXPECT_TRUE(Asked(120, 14));
    EXPECT_EQ(GetPuzzleClearInfo(3, 0), 1);
}

}  // namespace PuzzleSizumeCases
