// Menu cursor works: the pool and its bounds, grids from the system heap and
// their release, the preset table, views, and the story menus' positioning.
#include "game/2d/menu_csr.h"

#include <gtest/gtest.h>

#include "game/system/heap.h"
#include "game/system/pad_wrk.h"

namespace {

constexpr int kHeapBytes = 0x10000;

class MenuCsr : public ::testing::Test {
protected:
    void SetUp() override {
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, kHeapBytes);
        pad_wrk[0].held = 0;
    }
    void TearDown() override {
        for (int h = 0; h < MENU_CSR_MAX; ++h) MenuCsrRelease(h);
        pad_wrk[0].held = 0;  // no key left held for the tests after
    }
    // One frame with `held` on port 0.
    static void Frame(int handle, uint16_t held) {
        pad_wrk[0].held = held;
        MenuCsrUpdate(handle, 0);
    }
};

TEST_F(MenuCsr, LastFirstAndViews) {
    MenuCsrInit(3, 1, 5, 0);
    EXPECT_EQ(MenuCsrGetTopY(3), -1);  // no vertical view
    EXPECT_EQ(MenuCsrGetPosY(3), -1);
    MenuCsrSetLast(3);
    EXPECT_EQ(MenuCsrGetPos(3), 4);
    MenuCsrSetFirst(3);
    EXPECT_EQ(MenuCsrGetPos(3), 0);

    // With a view of three rows the last id sits on its last row.
    MenuCsrSetViewY(3, 3, 0);
    MenuCsrSetLast(3);
    EXPECT_EQ(MenuCsrGetPosY(3), 2);
    EXPECT_EQ(MenuCsrGetTopY(3), 2);
    EXPECT_EQ(MenuCsrPagePrevY(3), 0);
    EXPECT_EQ(MenuCsrGetTopY(3), 0);

    // Moving reports once; wrapping from the top is reported too.
    MenuCsrSetFirst(3);
    Frame(3, PAD_DOWN);
    EXPECT_EQ(MenuCsrIsMovedSe(3, -1), 1);
    EXPECT_EQ(MenuCsrGetPos(3), 1);
    EXPECT_EQ(MenuCsrIsWrapY(3), 0);
    Frame(3, 0);
    EXPECT_EQ(MenuCsrIsMovedSe(3, -1), 0);
    MenuCsrSetPos(3, 0);
    Frame(3, PAD_UP);
    EXPECT_EQ(MenuCsrGetPos(3), 4);
    EXPECT_EQ(MenuCsrIsWrapY(3), 1);
}

TEST_F(MenuCsr, ThePoolHoldsHandles0To127) {
    MenuCsrInit(127, 2, 2, 0);
    EXPECT_EQ(MenuCsrGetWork(127), &menu_csr_wrk[127].item);
    for (int handle : {128, -1, 1000}) {
        MenuCsrInit(handle, 2, 2, 0);
        MenuCsrSetLast(handle);
        Frame(handle, PAD_DOWN);
        EXPECT_EQ(MenuCsrGetWork(handle), nullptr);
        EXPECT_EQ(MenuCsrGetPos(handle), -1);
        EXPECT_EQ(MenuCsrGetTopX(handle), -1);
        EXPECT_EQ(MenuCsrIsMovedSe(handle, -1), 0);
        MenuCsrRelease(handle);
    }
    // Operations on a handle never set up do nothing.
    Frame(5, PAD_DOWN);
    EXPECT_EQ(MenuCsrGetPos(5), -1);
}

TEST_F(MenuCsr, GridsAreFreedAndThePresetTableIsKept) {
    // Each grid takes a third of the heap: without the release the heap
    // would run out on the fourth.
    for (int i = 0; i < 50; ++i) {
        MenuCsrInit(0, 100, kHeapBytes / 600, 0);
        ASSERT_NE(menu_csr_wrk[0].item.table, nullptr) << i;
        MenuCsrRelease(0);
    }

    MenuCsrInitTbl(1, 0, 0);
    MenuCsrSetPos(1, 5);
    EXPECT_EQ(menu_csr_wrk[1].item.column, 1);
    EXPECT_EQ(menu_csr_wrk[1].item.row, 1);
    Frame(1, PAD_DOWN);
    EXPECT_EQ(MenuCsrGetPos(1), 6);
    MenuCsrRelease(1);
    const uint16_t expected[8] = {0, 4, 1, 5, 2, 6, 2, 7};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(MenuCsrGetTbl(0)[i], expected[i]);
    EXPECT_EQ(MenuCsrGetTbl(1), nullptr);
    MenuCsrInitTbl(1, 1, 0);  // no such row
    EXPECT_EQ(MenuCsrGetPos(1), -1);
}

TEST_F(MenuCsr, FiltersMarkEmptyCells) {
    MenuCsrInitWithFilter(2, [](uint16_t* grid, int, int) { grid[1] = CSR_EMPTY; }, 1, 3, 0);
    Frame(2, PAD_DOWN);
    EXPECT_EQ(MenuCsrGetPos(2), 2);

    MENU_CSR_WRK work{};
    MenuCsrWorkInit(&work, [](uint16_t* grid, int, int) { grid[0] = 9; }, 2, 1, 0);
    EXPECT_EQ(MenuCsrWorkGetPos(&work), 9);  // the id the filter gave
    MenuCsrWorkRelease(&work);
}

TEST_F(MenuCsr, StoryMenuPositioning) {
    MENU_CSR_WRK work{};
    MenuCsrObjInit(&work, 4, 6, 0);
    EXPECT_EQ(work.item.table[23], 23);
    MenuCsrObjSetViewX(&work, 2, 0);
    MenuCsrObjSetViewY(&work, 3, 0);
    MenuCsrObjSetPos(&work, 14, 1, 2, 1, -1);  // column 2, row 3
    EXPECT_EQ(MenuCsrObjGetPos(&work), 14);
    EXPECT_EQ(MenuCsrObjGetTopX(&work), 1);
    EXPECT_EQ(MenuCsrObjGetViewPosX(&work), 1);
    EXPECT_EQ(MenuCsrObjGetTopY(&work), 3);  // kept from the move onto the id
    EXPECT_EQ(MenuCsrObjGetViewPosY(&work), 2);
    MenuCsrObjSetPos(&work, 0, -1, -1, 3, 3);  // views left alone
    EXPECT_EQ(MenuCsrObjGetTopX(&work), 0);
    EXPECT_EQ(MenuCsrObjGetViewPosX(&work), 0);
    MenuCsrObjRelease(&work);
    EXPECT_EQ(work.item.table, nullptr);
}

}  // namespace
