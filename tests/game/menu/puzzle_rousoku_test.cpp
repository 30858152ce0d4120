// The candle puzzle: its four definitions searched through, the flames and
// the shadow's shape, and the select and check phases.
#include "game/menu/puzzle_rousoku.h"

#include "game/system/pad_wrk.h"
#include "support/puzzle_fixture.h"
#include "vantor/vantor_rand.h"

#include <vector>

namespace PuzzleRousokuCases {

using TestPuzzles::Puzzle;

// The fewest changeable candles to toggle for a zero shadow, and the first
// such set found.
int FewestChanges(const ROUSOKU_BOARD_DEF& def, std::vector<int>* first) {
    std::vector<int> free;
    for (int i = 0; i < ROUSOKU_PLACES; ++i)
        if (!(def.place[i] & ROUSOKU_FIXED)) free.push_back(i);
    int best = -1;
    // Each mask is one subset of the changeable places, bit k toggling `free[k]`; mask 5 toggles
    // the first and third. All subsets are tried, as the smallest one need not come first.
    for (uint32_t mask = 0; mask < (1u << free.size()); ++mask) {
        int x = 0, y = 0;
        std::vector<int> set;
        for (int i = 0; i < ROUSOKU_PLACES; ++i) {
            bool burning = def.place[i] & ROUSOKU_BURNING;
            for (size_t k = 0; k < free.size(); ++k)
                if (free[k] == i && (mask >> k & 1)) {
                    burning = !burning;
                    set.push_back(i);
                }
            // Only burning candles pull on the shadow. It is the sum of their cell positions, and
            // the board balances when both sums are 0.
            if (!burning) continue;
            int vx, vy;
            RousokuGetCellPos(i, &vx, &vy);
            x += vx;
            y += vy;
        }
        if (x != 0 || y != 0) continue;
        // The strict comparison keeps the first of several equally small sets. `best` stays -1 if
        // nothing balances.
        if (best < 0 || int(set.size()) < best) {
            best = int(set.size());
            *first = set;
        }
    }
    return best;
}

TEST(RousokuBoard, EveryInstanceBalancesInItsFewestChanges) {
    const int expected[4] = {3, 5, 4, 4};
    for (int i = 0; i < 4; ++i) {
        std::vector<int> set;
        EXPECT_EQ(FewestChanges(*RousokuGetBoardDef(i), &set), expected[i]) << i;
        // The set itself is checked for the first board because the tests below play these three
        // places as its solution.
        if (i == 0) {
            EXPECT_EQ(set, (std::vector<int>{10, 14, 15}));
        }
    }
    EXPECT_EQ(RousokuGetBoardDef(4), nullptr);
    ROUSOKU_BOARD b(*RousokuGetBoardDef(0));
    EXPECT_EQ(b.shadow_x, 7);
    EXPECT_EQ(b.shadow_y, 0);
    EXPECT_FALSE(b.left_on);
    EXPECT_TRUE(b.right_on);
    for (int place : {10, 14, 15}) {
        b.cursor = int16_t(place);
        b.Toggle();
    }
    EXPECT_TRUE(b.IsBalanced());
    // Place 5 is fixed, so the toggle must leave its bits alone.
    b.cursor = 5;
    b.Toggle();
    EXPECT_EQ(b.place[5], 0x11) << "a fixed candle stays";
}

TEST(RousokuBoard, FlamesLightBurnAndGoOut) {
    // Burning starts at a random frame and the flare has a random height. The seed makes runs
    // repeatable, while the checks below test ranges.
    Vantor_SRand(85);
    ROUSOKU_FLAME f;
    f.SetState(ROUSOKU_LIGHTING);
    EXPECT_FLOAT_EQ(f.w, 0.3f);
    // Lighting takes ten steps: nine leave the state as it is and the tenth moves on to burning.
    for (int i = 0; i < 9; ++i) f.Step();
    EXPECT_EQ(f.state, ROUSOKU_LIGHTING);
    f.Step();
    EXPECT_EQ(f.state, ROUSOKU_BURN);
    EXPECT_GE(f.frame, 0);
    EXPECT_LT(f.frame, 150);
    f.SetState(ROUSOKU_GOING_OUT);
    EXPECT_EQ(f.frame, 0);
    EXPECT_FLOAT_EQ(f.w, 1.4f);
    f.Step();
    EXPECT_FLOAT_EQ(f.h, 0.2f);
    f.Step();
    EXPECT_EQ(f.state, ROUSOKU_OUT);
    EXPECT_EQ(f.w, 0.0f);
    f.SetState(ROUSOKU_FLARE);
    EXPECT_FLOAT_EQ(f.w, 1.1f);
    // The flare's height is a fixed 1.0 plus a random part of up to 0.95.
    EXPECT_GE(f.h, 0.9f + 0.1f);
    EXPECT_LE(f.h, 0.9f + 0.1f + 0.95f);
}

TEST(RousokuBoard, TheShadowIsShortenedPastFiveAcrossOrThreeDown) {
    // Starting from -1 shows that the function really writes its results. With no shadow only the
    // length is checked, since there is no direction to speak of.
    float angle = -1.0f, length = -1.0f;
    RousokuShadowShape(0, 0, &angle, &length);
    EXPECT_EQ(length, 0.0f);
    // Half a cell is added away from zero before the length is divided by 3: 2 becomes 2.5, 7
    // becomes 7.5 and -4 becomes -4.5. At 2.5 no limit applies, so the length is about 0.83.
    RousokuShadowShape(2, 0, &angle, &length);
    EXPECT_NEAR(length, 2.5f / 3.0f, 1e-5f);
    EXPECT_NEAR(angle, 90.0f, 1e-3f);
    // x' = 7.5: k = 5 / 7.5.
    RousokuShadowShape(7, 0, &angle, &length);
    // The factor brings 7.5 back to 5, so the length is 5 / 3, about 1.67.
    EXPECT_NEAR(length, 7.5f * (5.0f / 7.5f) / 3.0f, 1e-5f);
    // y' = -4.5: k = 3 / 4.5; pointing up.
    RousokuShadowShape(0, -4, &angle, &length);
    EXPECT_NEAR(length, 4.5f * (3.0f / 4.5f) / 3.0f, 1e-5f);
    EXPECT_NEAR(angle, 180.0f, 1e-3f);
}

class Rousoku : public Puzzle {
protected:
    void SetUp() override {
        Puzzle::SetUp();
        Vantor_SRand(85);
        ASSERT_EQ(Start(4, 0), 0);
        ASSERT_GE(StepUntil(12, 200), 0);
        EXPECT_TRUE(Asked(116, 0));
        ASSERT_TRUE(Answer(104));
        ASSERT_NE(rousoku_board, nullptr);
    }
    // Writes the cursor directly, past the pad's movement rules. The place must be changeable, or
    // the phase stays at 104 and the check fails. It returns in phase 105, so the caller waits for
    // 104 before the next change.
    static void Change(int place) {
        rousoku_csr = int16_t(place);
        Step(PAD_CROSS);
        ASSERT_TRUE(Changed(104, 105));
    }
};

TEST_F(Rousoku, TheCursorStaysOutOfAGroupWithoutChangeableCandles) {
    EXPECT_EQ(rousoku_csr, 17);
    Press(PAD_LEFT);
    EXPECT_EQ(rousoku_csr, 11);
    // Earlier sounds are dropped, so the refusal heard next can only come from this press.
    TestWindows::ClearRecords();
    Press(PAD_LEFT);
    EXPECT_EQ(rousoku_csr, 11);
    EXPECT_TRUE(Sounded(0x1A9B0002));
    // A fixed or empty place refuses the decide button.
    rousoku_csr = 13;
    TestWindows::ClearRecords();
    Step(PAD_CROSS);
    EXPECT_EQ(Leaf(), 104);
    EXPECT_TRUE(Sounded(0x1A9B0002));
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Asked(116, 1));
}

TEST_F(Rousoku, AnUnbalancedChangeReturnsOnItsSecondFrame) {
    Change(10);
    EXPECT_TRUE(Sounded(0x1BCF0000));
    Step();
    EXPECT_EQ(Leaf(), 105);
    Step();
    EXPECT_TRUE(Changed(105, 104));
    ASSERT_GE(StepUntil(104), 0);
    // The same candle is toggled back, and the other direction has its own sound.
    Change(10);
    EXPECT_TRUE(Sounded(0x1BCF0001));
}

TEST_F(Rousoku, SuccessWaitsForTheCrossFadeUnlessCancelCutsIt) {
    for (bool cut : {false, true}) {
        // With 10 and 14 changed the board is still unbalanced and returns to selecting; 15
        // completes the solution.
        for (int place : {10, 14}) {
            Change(place);
            ASSERT_GE(StepUntil(104), 0);
        }
        Change(15);
        // Starts at 1 because `Change` has already run the frame with the decide button.
        int frames = 1;
        if (cut) {
            Step();
            Step(PAD_TRIANGLE);
            frames += 2;
        }
        // The cap ends the loop if the message never comes. Uncut, the wait is at least 19 frames;
        // with cancel on the third frame it is at most 5.
        while (Leaf() != 12 && frames < 60) {
            Step();
            ++frames;
        }
        EXPECT_TRUE(Asked(116, 2));
        if (cut) {
            EXPECT_LE(frames, 5);
        } else {
            EXPECT_GE(frames, 19);
        }
        EXPECT_EQ(GetPuzzleClearInfo(4, 0), 1);
        EXPECT_EQ(rousoku_board->shadow_on, 0);
        EXPECT_EQ(rousoku_board->flame[15]->state, ROUSOKU_FLARE);
        if (cut) break;
        // Back to the board for the second round.
        ASSERT_TRUE(Answer(104));
        rousoku_board->Reset();
        rousoku_board->shadow_on = 1;
        // Without this the flag saved in the first round would satisfy the check in the second,
        // even if the cut success saved nothing.
        PuzzleClearInfoReset();
    }
}

}  // namespace PuzzleRousokuCases
