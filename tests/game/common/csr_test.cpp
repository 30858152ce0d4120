// Menu cursors over item tables and ranges, their views and paging.
#include "game/common/csr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/common/num_print.h"
#include "game/system/pad_wrk.h"

namespace {

// One pad step with `held` on port 0.
int Step(CSR_ITEM* item, uint16_t held, CSR_VIEW* vx = nullptr, CSR_VIEW* vy = nullptr) {
    // The calls that pass 0 release the pad, so the next direction counts as a new press and acts
    // at once instead of waiting for the repeat.
    pad_wrk[0].held = held;
    return CsrPadCtrl(item, vx, vy, 0);
}

TEST(Csr, EmptyCellsAndMultiCellItemsAreSkipped) {
    // Three columns by two rows: 20 is the only item in row 1, with two empty cells to its right.
    // Pressing right from it finds nothing to land on, so the cursor stays and only the edge and
    // the new press are reported, with either option.
    uint16_t table[6] = {10, 11, 12, 20, CSR_EMPTY, CSR_EMPTY};
    for (int options : {0, static_cast<int>(CSR_OPT_STOP_COLUMNS)}) {
        CSR_ITEM item;
        CsrItemInit(&item, table, 3, 2, 1, options);
        ASSERT_EQ(CsrItemSetId(&item, 20), 20);
        const int flags = Step(&item, PAD_RIGHT);
        EXPECT_EQ(item.id, 20) << options;
        EXPECT_EQ(flags & CSR_MOVED, 0) << options;
        EXPECT_TRUE(flags & CSR_COLUMN_EDGE) << options;
        EXPECT_TRUE(flags & CSR_NEW_PRESS) << options;
        Step(&item, 0);
    }
    // One item fills all four cells, so every neighbour holds the same id. That is no move, and
    // column and row must stay at 0 as well as the id.
    uint16_t same[4] = {7, 7, 7, 7};
    CSR_ITEM item;
    CsrItemInit(&item, same, 2, 2, 1, 0);
    for (uint16_t d : {PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT}) {
        Step(&item, 0);
        EXPECT_EQ(Step(&item, d) & CSR_MOVED, 0);
        EXPECT_EQ(item.column, 0);
        EXPECT_EQ(item.row, 0);
    }
    // Rows wrap; with option 1 they stop.
    uint16_t column[3];
    // The fifth argument 0 makes the init fill the uninitialised table with its own indices, hence
    // 2 in the last cell. The later calls pass 1 and use the table as it stands.
    CsrItemInit(&item, column, 1, 3, 0, 0);
    EXPECT_EQ(column[2], 2);
    Step(&item, PAD_UP);
    EXPECT_EQ(item.id, 2);
    CsrItemInit(&item, column, 1, 3, 1, CSR_OPT_STOP_ROWS);
    Step(&item, PAD_UP);
    EXPECT_EQ(item.id, 0);
    // Shoulders only report.
    CsrItemInit(&item, column, 1, 3, 1, CSR_OPT_L1R1);
    // Down is held along with R1 and would move the cursor by itself; the id staying 0 shows that
    // the shoulder takes precedence.
    EXPECT_TRUE(Step(&item, PAD_R1 | PAD_DOWN) & CSR_R1);
    EXPECT_EQ(item.id, 0);
}

TEST(Csr, HeldDirectionRepeatsAndTheViewScrolls) {
    uint16_t table[10];
    CSR_ITEM item;
    CSR_VIEW vx, vy;
    CsrInit(&item, &vx, &vy, table, 1, 10, 0, 0);
    // A view of 4 rows over 10 with a margin of 1: while scrolling, the cursor keeps one row
    // visible beyond it. Row 3 gives top 1 and position 2; only at row 9, with top 6, does it
    // reach position 3.
    CsrViewInitY(&item, &vy, 4, 1);
    std::vector<int> moved_at, tops, positions;
    for (int step = 0; step < 50 && item.row < 9; ++step) {
        if (Step(&item, PAD_DOWN, &vx, &vy) & CSR_MOVED) {
            moved_at.push_back(step);
            tops.push_back(CsrViewGetTop(&vy));
            positions.push_back(CsrViewGetPos(&vy));
        }
    }
    // The press moves at once, the first repeat comes 10 steps later and the following ones every
    // 5, so row 9 is reached at step 45.
    EXPECT_EQ(moved_at, (std::vector<int>{0, 10, 15, 20, 25, 30, 35, 40, 45}));
    EXPECT_EQ(tops, (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 6, 6}));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 2, 2, 2, 2, 2, 2, 3}));
    EXPECT_EQ(CsrViewGetTop(&vx), -1);  // not in use

    // Across the bottom edge the view returns to the top.
    Step(&item, 0, &vx, &vy);
    Step(&item, PAD_DOWN, &vx, &vy);
    EXPECT_EQ(item.row, 0);
    EXPECT_EQ(CsrViewGetTop(&vy), 0);
    EXPECT_EQ(CsrViewGetPos(&vy), 0);
    Step(&item, 0, &vx, &vy);
    // The last page starts at row 10 - 4 = 6, which puts row 9 at position 3.
    Step(&item, PAD_UP, &vx, &vy);  // and back to the last page
    EXPECT_EQ(item.row, 9);
    EXPECT_EQ(CsrViewGetTop(&vy), 6);
    EXPECT_EQ(CsrViewGetPos(&vy), 3);
}

TEST(Csr, PagingAndPlacement) {
    uint16_t table[10];
    CSR_ITEM item;
    CSR_VIEW vx, vy;
    CsrInit(&item, &vx, &vy, table, 1, 10, 0, 0);
    CsrViewInitY(&item, &vy, 4, 0);
    EXPECT_EQ(CsrPageNextX(&item, &vx), 0);  // not in use

    CsrItemSetXY(&item, 0, 8);
    // Position 2 with the cursor on row 8 puts the top of the view at row 6.
    CsrViewSetPosY(&item, &vy, 2);
    // A page on from row 8 would be row 12, so the cursor stops on row 9 and the call returns 1.
    // The wraps and the full page below return 0.
    EXPECT_EQ(CsrPageNextY(&item, &vy), 1);
    EXPECT_EQ(item.row, 9);
    EXPECT_EQ(CsrViewGetPos(&vy), 3);
    EXPECT_EQ(CsrViewGetTop(&vy), 6);
    EXPECT_EQ(CsrPageNextY(&item, &vy), 0);  // from the last: to the first
    EXPECT_EQ(item.row, 0);
    EXPECT_EQ(CsrPagePrevY(&item, &vy), 0);  // from the first: to the last
    EXPECT_EQ(item.row, 9);
    EXPECT_EQ(CsrPagePrevY(&item, &vy), 0);
    // A full page back, 9 - 4 = 5; the position in the view is kept, so the top becomes 5 - 3 = 2.
    EXPECT_EQ(item.row, 5);
    EXPECT_EQ(CsrViewGetPos(&vy), 3);
    EXPECT_EQ(CsrViewGetTop(&vy), 2);

    EXPECT_EQ(CsrItemSetXY(&item, 0, 10), -1);
    EXPECT_EQ(item.row, 5);
    EXPECT_EQ(CsrItemFind(&item, 7), 7);
    EXPECT_EQ(CsrItemFind(&item, 70), -1);
    EXPECT_EQ(CsrSetId(&item, &vx, &vy, 7), 7);
    // Setting by id puts the item at the top of the view, even though only rows 7 to 9 are left to
    // fill it.
    EXPECT_EQ(CsrViewGetTop(&vy), 7);
    EXPECT_EQ(CsrViewGetPos(&vy), 0);
    EXPECT_EQ(CsrViewSetTopY(&item, &vy, 20), 9);

    // A first row with nothing in it: the search ends on (0, 0).
    uint16_t empty[4] = {CSR_EMPTY, CSR_EMPTY, 5, CSR_EMPTY};
    EXPECT_EQ(CsrItemInit(&item, empty, 2, 2, 1, 0), CSR_EMPTY);
    // The cell asked for is empty, so the item in the other column of that row is taken.
    EXPECT_EQ(CsrItemSetXY(&item, 1, 1), 5);
}

TEST(Csr, GridSkipsAndWraps) {
    PadInitAll();
    CSR_GRID grid;
    EXPECT_EQ(grid.spare, -1);
    grid.SetRange(0, 0, 5);
    grid.SetSkip(0, 4, 1);
    grid.wrap = 1;
    grid.SetPos(0, 3);
    std::vector<int> at;
    for (int i = 0; i < 2; ++i) {
        // The grid reads the pad's `repeat` field, not `held`, so the test sets it directly before
        // each move.
        pad_wrk[0].repeat = PAD_RIGHT;
        EXPECT_EQ(grid.Move(), 1);
        at.push_back(grid.axis[0].pos);
    }
    // From 3, position 4 is skipped and 5 is reached; the next move wraps to 0 and reports the
    // upper edge as 4. Without wrap the lower edge holds the cursor and reports 1.
    EXPECT_EQ(at, (std::vector<int>{5, 0}));
    EXPECT_EQ(grid.edge, 4);
    grid.wrap = 0;
    pad_wrk[0].repeat = PAD_LEFT;
    grid.Move();
    EXPECT_EQ(grid.axis[0].pos, 0);
    EXPECT_EQ(grid.edge, 1);
    grid.SetPos(1, 3);
    // Axis 1 was given no range, so its position stays 0.
    EXPECT_EQ(grid.axis[1].pos, 0);
    pad_wrk[0].repeat = 0;
}

TEST(NumPrint, Digits) {
    // The second argument is the least number of digits: 0 needs none by itself, 12 is widened to
    // 3, and the sign of -5 takes no place.
    EXPECT_EQ(NumGetDigits(0, 0), 0);
    EXPECT_EQ(NumGetDigits(-5, 1), 1);
    EXPECT_EQ(NumGetDigits(12, 3), 3);
    EXPECT_EQ(NumGetDigits(1234567, 1), 7);
}

}  // namespace
