// The game side of the menu mouse over the real service, with the pointer
// driven by window events: hover and click on cursor cells and list rows,
// the pending move applied at the cursor's next pad read or dropped when
// stale, tabs, and who may claim the mouse.
#include "game/2d/menu_mouse.h"

#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"

#include "game/2d/menu_csr.h"
#include "game/common/csr.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "support/menu_pointer.h"

namespace {

using TestMenuPointer::HeldButton;

enum { LEFT = 2, RIGHT = 3, CROSS = 5 };
constexpr float kRowH = 20.0f;

// Row k of a list: (50, 60 + 20 k), 100 x 20.
Vantor_MenuBox Row(int k) { return {50.0f, 60.0f + kRowH * static_cast<float>(k), 100.0f, kRowH}; }
float RowY(int k) { return 70.0f + kRowH * static_cast<float>(k); }

class MenuMouseGame : public testing::Test {
protected:
    void SetUp() override {
        if (!pointer_.Open()) VANTOR_SKIP_WITHOUT_DEVICE() << "no window: " << pointer_.error;
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x10000);
        MenuCsrWorkInitNoFilter(&work_, 1, 4, 0);
        // Settle: no claim, press or click left over from a previous test.
        for (int i = 0; i < 4; ++i) Vantor_MenuMousePoll();
    }
    void TearDown() override { MenuCsrWorkRelease(&work_); }
    void ReadAt(float x, float y, bool click = false) { pointer_.ReadAt(x, y, click); }
    // The menu's frame: the pad step of its cursor, then its cells.
    int MenuFrame() {
        MenuCsrWorkUpdate(&work_, 0);
        const int moved = MenuCsrWorkIsMovedSe(&work_, -1);
        const Vantor_MenuBox first = Row(0);
        MenuMouseCsrOrigin(&work_, &first, 0.0f, kRowH);
        return moved;
    }
    TestMenuPointer::Pointer pointer_;
    MENU_CSR_WRK work_{};
};

TEST_F(MenuMouseGame, HoverMovesTheCursorAtTheNextRead) {
    TEST_CASE_APART();
    ReadAt(100, RowY(0));
    EXPECT_EQ(MenuFrame(), 0);  // hovering the current cell records nothing
    Vantor_MenuMousePoll();
    EXPECT_EQ(MenuFrame(), 0);

    ReadAt(100, RowY(2));
    EXPECT_EQ(MenuFrame(), 0);
    EXPECT_EQ(MenuCsrWorkGetPos(&work_), 0);
    Vantor_MenuMousePoll();
    EXPECT_EQ(MenuFrame(), 1);  // moved once, as a pad move
    EXPECT_EQ(MenuCsrWorkGetPos(&work_), 2);
    Vantor_MenuMousePoll();
    EXPECT_EQ(MenuFrame(), 0);
}

TEST_F(MenuMouseGame, ClickMovesAndConfirmsInTheSameRead) {
    ReadAt(100, RowY(3), true);
    MenuFrame();
    Vantor_MenuMousePoll();
    EXPECT_EQ(HeldButton(), CROSS);
    EXPECT_EQ(MenuFrame(), 1);
    EXPECT_EQ(MenuCsrWorkGetPos(&work_), 3);
}

TEST_F(MenuMouseGame, MoveRecordedTwoReadsAgoIsDropped) {
    TEST_CASE_APART();
    ReadAt(100, RowY(1));
    MenuCsrWorkUpdate(&work_, 0);
    const Vantor_MenuBox first = Row(0);
    MenuMouseCsrOrigin(&work_, &first, 0.0f, kRowH);
    Vantor_MenuMousePoll();
    Vantor_MenuMousePoll();
    MenuCsrWorkUpdate(&work_, 0);
    EXPECT_EQ(MenuCsrWorkIsMovedSe(&work_, -1), 0);
    EXPECT_EQ(MenuCsrWorkGetPos(&work_), 0);
}

TEST_F(MenuMouseGame, EmptyCellIsNeverATarget) {
    work_.item.table[2] = CSR_EMPTY;
    ReadAt(100, RowY(2), true);
    MenuFrame();
    Vantor_MenuMousePoll();
    EXPECT_EQ(HeldButton(), -1);
    EXPECT_EQ(MenuFrame(), 0);
}

TEST_F(MenuMouseGame, TabClickPressesTheDirectionPerStep) {
    const Vantor_MenuBox tab{300, 20, 60, 20};
    ReadAt(320, 30, true);
    MenuMouseTab(1, 4, &tab, LEFT, RIGHT);
    int rights = 0, others = 0;
    for (int i = 0; i < 10; ++i) {
        Vantor_MenuMousePoll();
        const int held = HeldButton();
        rights += held == RIGHT;
        others += held != RIGHT && held != -1;
    }
    EXPECT_EQ(rights, 3);
    EXPECT_EQ(others, 0);
}

TEST_F(MenuMouseGame, ListTargetsMapToRows) {
    const Vantor_MenuBox current = Row(1);
    ReadAt(100, RowY(3));
    EXPECT_EQ(MenuMouseStepList(1, &current, 0.0f, kRowH, 5, nullptr), 3);
    EXPECT_EQ(MenuMouseStepList(1, &current, 0.0f, kRowH, 5, [](int row) { return row != 3 ? 1 : 0; }), 1);
    EXPECT_EQ(MenuMouseStepList(1, &current, 0.0f, kRowH, 3, nullptr), 1);  // past the last row

    ReadAt(100, RowY(4), true);
    EXPECT_EQ(MenuMouseStepList(1, &current, 0.0f, kRowH, 5, nullptr), 4);
    Vantor_MenuMousePoll();
    EXPECT_EQ(HeldButton(), CROSS);

    // A scrolled list: the visible rows map to the rows under the view.
    MenuCsrWorkRelease(&work_);
    MenuCsrWorkInitNoFilter(&work_, 1, 10, 0);
    MenuCsrWorkSetViewY(&work_, 4, 0);
    MenuCsrWorkSetLast(&work_);
    const int top = MenuCsrWorkGetTopY(&work_);
    ASSERT_GT(top, 0);
    const Vantor_MenuBox cursor = Row(MenuCsrWorkGetPosY(&work_));
    ReadAt(100, RowY(1));
    MenuMouseCsrFrom(&work_, &cursor, 0.0f, kRowH);
    Vantor_MenuMousePoll();
    MenuCsrWorkUpdate(&work_, 0);
    EXPECT_EQ(MenuCsrWorkGetPos(&work_), top + 1);
    EXPECT_EQ(MenuCsrWorkGetTopY(&work_), top);
    EXPECT_EQ(MenuCsrWorkGetPosY(&work_), 1);
}

TEST_F(MenuMouseGame, GridPositionHoveredIsTakenAtTheNextMove) {
    CSR_GRID grid;
    grid.SetRange(0, 0, 4);
    grid.SetPos(0, 3);
    const Vantor_MenuBox cell{200, 100, 30, 30};
    ReadAt(210, 110);
    EXPECT_EQ(MenuMouseGrid(&grid, 0, 3, &cell), 1);  // the current position: nothing pending
    Vantor_MenuMousePoll();
    EXPECT_EQ(grid.Move(), 0);
    ReadAt(212, 110);
    EXPECT_EQ(MenuMouseGrid(&grid, 0, 1, &cell), 1);
    Vantor_MenuMousePoll();
    EXPECT_EQ(grid.Move(), -1);
    EXPECT_EQ(grid.axis[0].pos, 1);
}

TEST_F(MenuMouseGame, NormalPlayNeverClaimsTheMouse) {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    GPHASE_NODE node;
    GPHASE_NODE* const saved = ctrl->leaf;
    ctrl->leaf = &node;
    pad_key[0] = 0x40;
    for (int phase : {32, 33, 57}) {
        SCOPED_TRACE(phase);
        node.phase = static_cast<int16_t>(phase);
        Vantor_MenuMousePoll();
        Vantor_MenuMousePoll();
        MenuMouseAskedPad(0x40);
        EXPECT_EQ(Vantor_MenuMouseClaimed(), phase == 57 ? 1 : 0);
    }
    ctrl->leaf = saved;
}

}  // namespace
