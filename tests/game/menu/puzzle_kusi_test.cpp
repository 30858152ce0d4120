// The sliding puzzle: its three definitions searched through, the rules of
// a step, and the select, move and slide phases.
#include "game/menu/puzzle_kusi.h"

#include "game/2d/menu_csr.h"
#include "game/ingame/item.h"
#include "game/system/pad_wrk.h"
#include "support/puzzle_fixture.h"

#include <functional>
#include <vector>

namespace PuzzleKusiCases {

using TestPuzzles::Puzzle;

struct StepMove {
    int from, to;
};

// A solution by depth-first search over the board's own rules: any piece
// with steps left takes a step along a path into a free cell.
bool SolveKusi(KUSI_BOARD& b, std::vector<StepMove>& trail) {
    // On success the board stays solved and `trail` holds the steps in order; on failure both are
    // back as they were at the call. The recursion ends because each step uses up part of a
    // piece's allowance, and `CanSelect` refuses a spent piece.
    if (b.IsSolved()) return true;
    for (int i = 0; i < b.piece_count; ++i) {
        const int from = b.pieces[i].cell;
        if (!b.CanSelect(from)) continue;
        for (int to = 0; to < 9; ++to) {
            // A refused move or a deeper search may leave a piece selected, so each attempt starts
            // from no selection.
            b.selected = nullptr;
            b.Select(from);
            if (b.Move(to) == 0) continue;
            trail.push_back({from, to});
            if (SolveKusi(b, trail)) return true;
            trail.pop_back();
            // The step is taken back before the next target is tried, which returns the piece to
            // `from` and keeps that value valid for the rest of the loop.
            b.selected = nullptr;
            b.Undo();
        }
    }
    return false;
}

TEST(KusiBoard, EveryInstanceIsSolvable) {
    for (int i = 0; i < 3; ++i) {
        const KUSI_BOARD_DEF* def = KusiGetBoardDef(i);
        ASSERT_NE(def, nullptr);
        KUSI_BOARD b(*def);
        EXPECT_EQ(b.GetRest(), def->rest) << i;
        std::vector<StepMove> trail;
        EXPECT_TRUE(SolveKusi(b, trail)) << i;
        // The search stops at the first solution, not the shortest, so this holds only if that
        // solution spends every step the board gives.
        EXPECT_EQ(int(trail.size()), def->rest) << i;
    }
    EXPECT_EQ(KusiGetBoardDef(3), nullptr);
}

TEST(KusiBoard, PathsAreTakenFromEachCellsOwnBitsAndAStepCannotGoStraightBack) {
    KUSI_BOARD b(*KusiGetBoardDef(0));
    KUSI_LINK up;
    up.Set(5, 2);
    EXPECT_TRUE(b.HasLink(up)) << "cell 5 sets the path to 2; cell 2 does not";
    KUSI_LINK across;
    // Cells are numbered three to a row, so 2 ends the top row and 3 begins the next: neighbours
    // by number, but not on the board.
    across.Set(2, 3);
    EXPECT_FALSE(b.HasLink(across));
    // The 1 in cell 8 steps up to 5 and has then used its step.
    b.Select(8);
    ASSERT_EQ(b.Move(5), 1);
    EXPECT_FALSE(b.CanSelect(5));
    EXPECT_EQ(b.GetPrevCell(), 8);
    // The 3 in cell 0 goes down to 3, then may not come straight back.
    b.selected = nullptr;
    // Selection and step count are cleared by hand, so the next piece starts as if freshly taken.
    b.steps = 0;
    b.Select(0);
    ASSERT_EQ(b.Move(3), 1);
    EXPECT_FALSE(b.CanMove(0));
    EXPECT_FALSE(b.CanMove(-1));
    EXPECT_TRUE(b.CanMove(4));
    ASSERT_EQ(b.Undo(), 1);
    EXPECT_EQ(b.pieces[0].cell, 0);
    EXPECT_EQ(b.steps, 0);
}

class Kusi : public Puzzle {
protected:
    void SetUp() override {
        Puzzle::SetUp();
        *ItemGetCnt(43) = 1;
        ASSERT_EQ(Start(2, 0), 0);
        ASSERT_GE(StepUntil(12, 200), 0);
        EXPECT_TRUE(Asked(117, 1));
        ASSERT_TRUE(Answer(91));
        ASSERT_NE(kusi_board, nullptr);
    }
    void TearDown() override {
        *ItemGetCnt(43) = 0;
        Puzzle::TearDown();
    }
    // Waits for the move phase 92, so it suits only a piece that can be taken; tests of a refusal
    // set the cursor and press the button themselves.
    static void Pick(int cell) {
        MenuCsrSetPos(KUSI_CSR, cell);
        Step(PAD_CROSS);
        ASSERT_GE(StepUntil(92), 0);
    }
    // Three cells to a row: 5 to 2 is up, 4 to 5 is right. Whatever matches none of the three is
    // taken as left, so the cells must be neighbours.
    static uint16_t Toward(int from, int to) {
        return to == from - 3 ? PAD_UP : to == from + 3 ? PAD_DOWN : to == from + 1 ? PAD_RIGHT : PAD_LEFT;
    }
};

TEST_F(Kusi, StepsAreRefusedWhereNoPathLeadsAndAUsedPieceCannotBeTaken) {
    Step(PAD_CIRCLE);
    EXPECT_EQ(Leaf(), 91) << "no retry before a step";
    Pick(2);
    Step(PAD_RIGHT);
    EXPECT_EQ(Leaf(), 92) << "cell 3 is not reached from 2";
    // The decide button in phase 92 puts the piece down and goes back to selecting.
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(91), 0);
    Pick(8);
    Step(PAD_UP);
    EXPECT_TRUE(Changed(92, 93));
    ASSERT_GE(StepUntil(92), 0);
    EXPECT_EQ(kusi_board->pieces[2].cell, 5);
    EXPECT_TRUE(Sounded(0x1BCB0001));
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(91), 0);
    // The piece now in cell 5 has spent its single step, so the press is refused and the phase
    // stays.
    MenuCsrSetPos(KUSI_CSR, 5);
    Step(PAD_CROSS);
    EXPECT_EQ(Leaf(), 91);
    EXPECT_TRUE(Sounded(0x1A9B0002));
    // Cancel slides the last step back; then it asks to quit.
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Changed(91, 93));
    ASSERT_GE(StepUntil(91), 0);
    EXPECT_EQ(kusi_board->pieces[2].cell, 8);
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Asked(117, 2));
}

TEST_F(Kusi, CircleResetsOnceAStepWasTaken) {
    Pick(8);
    Step(PAD_UP);
    ASSERT_GE(StepUntil(92, 200), 0);
    Step(PAD_CIRCLE);
    // The reset runs through its own phase, 94, before selecting resumes with the full count of
    // steps.
    ASSERT_GE(StepUntil(94), 0);
    ASSERT_GE(StepUntil(91), 0);
    EXPECT_EQ(kusi_board->GetRest(), 6);
    EXPECT_EQ(kusi_board->pieces[2].cell, 8);
}

TEST_F(Kusi, TheSolvingStepPlaysOutBeforeTheMessage) {
    std::vector<StepMove> trail;
    {
        // Solved on a separate board, so the one in play is still untouched when the steps are
        // entered through the pad.
        KUSI_BOARD b(*KusiGetBoardDef(0));
        ASSERT_TRUE(SolveKusi(b, trail));
    }
    for (size_t i = 0; i < trail.size(); ++i) {
        Pick(trail[i].from);
        Step(Toward(trail[i].from, trail[i].to));
        ASSERT_TRUE(Changed(92, 93)) << i;
        // The last step solves the board, which then goes to the message in phase 12 and not back
        // to 92. The earlier ones return to 92, where the piece is put down so that the next step
        // may use another.
        if (i + 1 == trail.size()) break;
        ASSERT_GE(StepUntil(92, 200), 0) << i;
        Step(PAD_CROSS);
        ASSERT_GE(StepUntil(91), 0) << i;
    }
    ASSERT_GE(StepUntil(12, 200), 0);
    EXPECT_TRUE(Played("out"));
    EXPECT_TRUE(Sounded(0x1BCB0002));
    EXPECT_TRUE(Asked(117, 3));
    EXPECT_EQ(GetPuzzleClearInfo(2, 0), 1);
}

}  // namespace PuzzleKusiCases
