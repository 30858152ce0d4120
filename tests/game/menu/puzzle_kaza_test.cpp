// The ring puzzle: its two definitions searched through, the ring's quarter
// turn, and the select and turn phases.
#include "game/menu/puzzle_kaza.h"

#include "game/2d/menu_csr.h"
#include "game/ingame/item.h"
#include "game/system/pad_wrk.h"
#include "support/puzzle_fixture.h"

#include <vector>

namespace PuzzleKazaCases {

using TestPuzzles::Puzzle;

// Fewest decide-button turns that solve the board (-1 past `limit`).
int FewestTurns(const KAZA_BOARD_DEF& def, int limit) {
    // Lengths are tried in rising order, so the first solved board gives the minimum. Each
    // sequence of n turns is a number with two bits per turn: for n = 2, code 6 (binary 0110)
    // turns ring 2 and then ring 1. The work grows fourfold per turn, 4096 sequences at n = 6.
    for (int n = 0; n <= limit; ++n) {
        const int total = 1 << (2 * n);
        for (int code = 0; code < total; ++code) {
            // Turns add up on a board, so every sequence needs a fresh one.
            KAZA_BOARD b(def);
            for (int k = 0; k < n; ++k) {
                b.SetCursor((code >> (2 * k)) & 3);
                b.TurnCursor(0);
            }
            if (b.IsSolved()) return n;
        }
    }
    return -1;
}

TEST(KazaBoard, EachInstanceIsSolvedInExactlyTheTurnsAllowed) {
    const int expected[2] = {4, 5};
    for (int i = 0; i < 2; ++i) {
        const KAZA_BOARD_DEF* def = KazaGetBoardDef(i);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(FewestTurns(*def, 6), expected[i]) << i;
        EXPECT_EQ(def->rest, expected[i]) << i;
    }
    EXPECT_EQ(KazaGetBoardDef(2), nullptr);
    KAZA_BOARD b(*KazaGetBoardDef(0));
    // Three of the four turns. The last one below brings `rest` to 0 and solves the board at once,
    // and being solved must win over having no turns left.
    for (int ring : {0, 0, 1}) {
        b.SetCursor(ring);
        b.TurnCursor(0);
        EXPECT_FALSE(b.IsSolved());
    }
    b.SetCursor(2);
    b.TurnCursor(0);
    EXPECT_TRUE(b.IsSolved());
    EXPECT_EQ(b.rest, 0);
    EXPECT_FALSE(b.IsFailed());
}

TEST(KazaBoard, AQuarterTurnTakesFortyFiveFramesAndWrapsTheShortWay) {
    KAZA_RING r;
    const int32_t marks[4] = {0, 1, 2, 3};
    r.Init(marks);
    r.Turn(0);
    int frames = 0;
    while (r.IsTurning() && frames < 200) {
        r.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 45);
    EXPECT_FLOAT_EQ(r.angle, 90.0f);
    // Position and angle are set as a pair, 3 quarters and 270 degrees, so that the next turn
    // crosses the full circle.
    r.pos = 3;
    r.angle = 270.0f;
    EXPECT_EQ(r.Turn(0), 4) << "the unwrapped result";
    EXPECT_EQ(r.pos, 0);
    bool passed_358 = false;
    frames = 0;
    while (r.IsTurning() && frames < 200) {
        r.Step();
        // 90 degrees in 45 frames is 2 per frame, so the forward way reaches 358 on frame 44 and 0
        // on frame 45. Swinging back from 270 to 0 would never touch 358.
        passed_358 = passed_358 || r.angle == 358.0f;
        EXPECT_GE(r.angle, 0.0f);
        EXPECT_LT(r.angle, 360.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 45);
    EXPECT_TRUE(passed_358);
    EXPECT_EQ(r.angle, 0.0f);
    EXPECT_EQ(r.GetMark(1), 1);
    // The other direction wraps as well, from 0 to 3. The mark at a place is found by subtracting
    // the position: 1 - 3 = -2, which is 2 modulo 4.
    r.Turn(1);
    EXPECT_EQ(r.pos, 3);
    EXPECT_EQ(r.GetMark(1), 2);
}

class Kaza : public Puzzle {
protected:
    // The item count is set before the start, and the opening message in phase 12 has to be
    // answered before the select phase 95 runs, which each test takes as its starting point.
    void SetUp() override {
        Puzzle::SetUp();
        *ItemGetCnt(47) = 1;
        ASSERT_EQ(Start(0, 0), 0);
        ASSERT_GE(StepUntil(12, 200), 0);
        EXPECT_TRUE(Asked(119, 1));
        ASSERT_TRUE(Answer(95));
        ASSERT_NE(kaza_board, nullptr);
    }
    void TearDown() override {
        *ItemGetCnt(47) = 0;
        Puzzle::TearDown();
    }
    // Must be called in phase 95. It returns with the ring still turning in phase 96, so the
    // caller waits for 95, or for 12 after the last turn.
    static void TurnRing(int ring) {
        MenuCsrSetPos(95, ring);
        Step(PAD_CROSS);
        ASSERT_TRUE(Changed(95, 96));
    }
};

TEST_F(Kaza, TheFourTurnsSolveItAndAnyOtherLastTurnFails) {
    EXPECT_TRUE(Sounded(0x1BCB0000)) << "the start chime";
    Press(PAD_RIGHT);
    EXPECT_EQ(kaza_board->cursor, 1);
    Press(PAD_DOWN);
    EXPECT_EQ(kaza_board->cursor, 3);
    // These are the opening turns of the solution, whose fourth turn is ring 2. Ring 3 instead
    // spends the last turn on an unsolved board.
    for (int ring : {0, 0, 1}) {
        TurnRing(ring);
        ASSERT_GE(StepUntil(95, 200), 0);
    }
    EXPECT_TRUE(Sounded(0x1BCB0001));
    TurnRing(3);
    ASSERT_GE(StepUntil(12, 200), 0);
    EXPECT_TRUE(Asked(119, 3));
    EXPECT_EQ(GetPuzzleClearInfo(0, 0), 0);
}

TEST_F(Kaza, SolvingPlaysOutAndSavesTheFlag) {
    for (int ring : {0, 0, 1}) {
        TurnRing(ring);
        ASSERT_GE(StepUntil(95, 200), 0);
    }
    TurnRing(2);
    ASSERT_GE(StepUntil(12, 200), 0);
    EXPECT_TRUE(Played("out"));
    EXPECT_TRUE(Sounded(0x1BCB0002));
    EXPECT_TRUE(Asked(119, 4));
    EXPECT_EQ(GetPuzzleClearInfo(0, 0), 1);
    // The flag belongs to one instance; the second board of the same puzzle stays uncleared.
    EXPECT_EQ(GetPuzzleClearInfo(0, 1), 0);
}

TEST_F(Kaza, CancelAsksToQuitAtAnyTime) {
    TurnRing(0);
    ASSERT_GE(StepUntil(95, 200), 0);
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Asked(119, 2));
    EXPECT_EQ(Phase12GetParam()->kind, 1);
    EXPECT_EQ(Phase12GetParam()->next_phase, 9);
    EXPECT_EQ(kaza_board->rest, 3) << "no undo";
}

}  // namespace PuzzleKazaCases
