// The crest puzzle: the board searched through from its definition, its
// slide, and the select and move phases' answers to the pad.
#include "game/menu/puzzle_kamon.h"

#include "game/2d/BpCtl.h"
#include "game/ingame/item.h"
#include "game/menu/puzzle_util.h"
#include "game/system/pad_wrk.h"
#include "support/puzzle_fixture.h"

#include <functional>
#include <map>
#include <queue>
#include <vector>

namespace PuzzleKamonCases {

using TestPuzzles::Puzzle;

// Fewest moves from the definition to a solved board (breadth first over
// slot contents, each move along a board link into the gap); -1 when none.
struct Solution {
    int moves = -1;
    int gap = -1;
};
Solution SearchKamon(const KAMON_BOARD_DEF& def) {
    using State = std::vector<int>;
    State start(def.slot_piece, def.slot_piece + 5);
    std::map<State, int> seen{{start, 0}};
    std::queue<State> todo;
    todo.push(start);
    while (!todo.empty()) {
        State s = todo.front();
        todo.pop();
        const int d = seen[s];
        bool solved = true;
        int gap = -1;
        for (int i = 0; i < 5; ++i) {
            if (s[i] == KAMON_GAP) gap = i;
            else if (s[i] != i) solved = false;
        }
        if (solved) return {d, gap};
        for (int k = 0; k < def.link_count; ++k) {
            const KAMON_LINK& l = def.links[k];
            if (s[l.a] != KAMON_GAP && s[l.b] != KAMON_GAP) continue;
            State n = s;
            std::swap(n[l.a], n[l.b]);
            if (seen.emplace(n, d + 1).second) todo.push(n);
        }
    }
    return {};
}

TEST(KamonBoard, TheDefinitionIsSolvedInExactlyTheMovesAllowed) {
    const KAMON_BOARD_DEF* def = KamonGetBoardDef(0);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(KamonGetBoardDef(1), nullptr);
    const Solution s = SearchKamon(*def);
    EXPECT_EQ(s.moves, 6);
    EXPECT_EQ(s.moves, def->rest);
    EXPECT_EQ(s.gap, 2);
}

TEST(KamonBoard, CursorMovesOnlyOverCrestsThatCanMoveAndMovesUndoInOrder) {
    KAMON_BOARD b(*KamonGetBoardDef(0));
    EXPECT_EQ(b.GetHole(), 4);
    b.CursorNext();
    EXPECT_EQ(b.cursor, 1);
    b.SetCursor(0);
    b.CursorPrev();
    EXPECT_EQ(b.cursor, 3);
    // Crest 4 (slot 3) into the gap in slot 4 along the link (3, 4).
    ASSERT_EQ(b.Move(), 1);
    EXPECT_EQ(b.GetHole(), 3);
    EXPECT_EQ(b.cursor, 4) << "the cursor follows the crest";
    EXPECT_EQ(b.rest, 5);
    EXPECT_EQ(b.prev_rest, 6);
    // Slot 4 holds crest 4 now; slot 0 has no link to the gap in slot 3.
    b.SetCursor(0);
    EXPECT_EQ(b.Move(), 0);
    ASSERT_EQ(b.Undo(), 1);
    EXPECT_EQ(b.GetHole(), 4);
    EXPECT_EQ(b.rest, 6);
    EXPECT_EQ(b.Undo(), 0) << "nothing left to take back";
}

TEST(KamonBoard, ASlideTakesTwentyFrames) {
    KAMON_BOARD b(*KamonGetBoardDef(0));
    b.SetCursor(3);
    ASSERT_EQ(b.Move(), 1);
    int frames = 0;
    while (b.IsMoving() && frames < 100) {
        b.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_FLOAT_EQ(b.GetSlot(4)->x, KamonGetSlotPos(4).x);
    EXPECT_FLOAT_EQ(b.GetSlot(4)->y, KamonGetSlotPos(4).y);
}

class Kamon : public Puzzle {
protected:
    void SetUp() override {
        Puzzle::SetUp();
        BeforeStart();
        *ItemGetCnt(46) = 1;
        ASSERT_EQ(Start(1, 0), 0);
        ASSERT_GE(StepUntil(12, 200), 0);
        ASSERT_TRUE(Answer(97));
        ASSERT_NE(kamon_board, nullptr);
    }
    void TearDown() override {
        *ItemGetCnt(46) = 0;
        Puzzle::TearDown();
    }
    virtual void BeforeStart() {}
    // Decide on slot `slot` and wait for the move to finish.
    static void MoveFrom(int slot) {
        kamon_board->SetCursor(slot);
        Step(PAD_CROSS);
        ASSERT_TRUE(Changed(97, 98));
    }
    // Plays the six solving moves, each but the last back to the select step.
    static void PlaySolvingMoves();
};

TEST_F(Kamon, CancelAsksToQuitBeforeAMoveAndUndoesAfterOne) {
    Press(PAD_RIGHT);
    EXPECT_EQ(kamon_board->cursor, 1);
    Press(PAD_LEFT);
    Press(PAD_LEFT);
    EXPECT_EQ(kamon_board->cursor, 3);
    Step(PAD_CIRCLE);
    EXPECT_EQ(Leaf(), 97) << "no retry before a move";
    MoveFrom(3);
    ASSERT_GE(StepUntil(97), 0);
    EXPECT_TRUE(Played("next"));
    EXPECT_TRUE(Sounded(0x1BCB0001));
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Changed(97, 98));
    ASSERT_GE(StepUntil(97), 0);
    EXPECT_TRUE(Played("back"));
    EXPECT_EQ(kamon_board->rest, 6);
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Sounded(0x1A9B0001));
    EXPECT_TRUE(Asked(118, 2));
    EXPECT_EQ(Phase12GetParam()->kind, 1);
    EXPECT_EQ(Phase12GetParam()->no_phase, 97);
}

TEST_F(Kamon, ASixthMoveThatLeavesItUnsolvedFailsAndCircleResets) {
    // Back and forth along (3, 4) six times.
    for (int i = 0; i < 6; ++i) {
        const int from = kamon_board->GetHole() == 4 ? 3 : 4;
        MoveFrom(from);
        if (i < 5) {
            ASSERT_GE(StepUntil(97), 0) << i;
        }
        if (i == 0) {
            Step(PAD_CIRCLE);
            EXPECT_TRUE(Changed(97, 99)) << "retry after a move";
            ASSERT_GE(StepUntil(99), 0);
            ASSERT_GE(StepUntil(97), 0);
            EXPECT_EQ(kamon_board->rest, 6);
            MoveFrom(3);
            ASSERT_GE(StepUntil(97), 0);
        }
    }
    ASSERT_GE(StepUntil(12), 0);
    EXPECT_TRUE(Played("out"));
    EXPECT_TRUE(Asked(118, 3));
    EXPECT_EQ(GetPuzzleClearInfo(1, 0), 0);
}

// A six-move solution, found on a board of its own.
std::vector<int> SolvingMoves() {
    std::vector<int> moves;
    {
        KAMON_BOARD b(*KamonGetBoardDef(0));
        // Depth-first over at most six moves.
        std::vector<int> trail;
        std::function<bool(int)> dfs = [&](int depth) {
            if (b.IsSolved()) return true;
            if (depth == 6) return false;
            for (int s = 0; s < 5; ++s) {
                b.SetCursor(s);
                if (b.Move() == 0) continue;
                trail.push_back(s);
                if (dfs(depth + 1)) return true;
                trail.pop_back();
                b.Undo();
            }
            return false;
        };
        if (dfs(0)) moves = trail;
    }
    return moves;
}

void Kamon::PlaySolvingMoves() {
    const std::vector<int> moves = SolvingMoves();
    ASSERT_EQ(moves.size(), 6u);
    for (size_t i = 0; i < moves.size(); ++i) {
        MoveFrom(moves[i]);
        if (i + 1 < moves.size()) {
            ASSERT_GE(StepUntil(97), 0);
        }
    }
}

TEST_F(Kamon, SolvingFadesTheMissingCrestInAndSavesTheFlag) {
    ASSERT_NO_FATAL_FAILURE(PlaySolvingMoves());
    ASSERT_GE(StepUntil(12, 200), 0);
    EXPECT_TRUE(Sounded(0x1BCB0000));
    EXPECT_TRUE(Sounded(0x1BCB0002));
    EXPECT_TRUE(KamonPieceFadeInIsEnd());
    EXPECT_TRUE(KamonClearGlowIsEnd());
    EXPECT_TRUE(Asked(118, 4));
    EXPECT_EQ(GetPuzzleClearInfo(1, 0), 1);
    EXPECT_EQ(kamon_board->GetHole(), 2);
}

// Without its layout (every layout slot taken, so its request is refused)
// the board plays all the same: the crest's fade-in and the glow take their
// time though nothing shows them, and the solved message comes.
class KamonWithoutItsLayout : public Kamon {
protected:
    void BeforeStart() override { taken_ = TestWindows::TakeEveryLayoutSlot(); }
    void TearDown() override {
        Kamon::TearDown();
        for (int handle : taken_) BpCtlRelease(handle);
    }
    std::vector<int> taken_;
};

TEST_F(KamonWithoutItsLayout, SolvingStillEndsWithTheSolvedMessage) {
    EXPECT_LT(PuzzleLayout(), 0);
    ASSERT_NO_FATAL_FAILURE(PlaySolvingMoves());
    ASSERT_GE(StepUntil(12, 200), 0) << "the solved board waits on its fade-in for ever";
    EXPECT_TRUE(Asked(118, 4));
    EXPECT_EQ(GetPuzzleClearInfo(1, 0), 1);
}

}  // namespace PuzzleKamonCases
