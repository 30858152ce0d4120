// Story-menu utilities: the (id, phase) list, effective alpha under a parent,
// the scroll arrows and the bilinear sprite hook.
#include "game/2d/menu_util.h"

#include "game/2d/B2dSpr.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/heap.h"
#include "support/b2d_recorder.h"

#include <gtest/gtest.h>

#include <memory>

// The file's own names, apart from those of the other tests compiled with it.
namespace MenuUtilCases {

namespace {

using TestB2d::Loaded;
using TestB2d::Writer;

constexpr int L = 6;

// A group at alpha 64 with a child at 128, a lone item at 200, and two
// arrows with their extra items; the arrows pulse.
Writer Screen() {
    return Writer()
        .Label("_RegistSprite_")
        .Group(1, "group")
        .Sprite(2, 0, 0, 0, 8, 8, 0, "child", 1)
        .Sprite(3, 0, 0, 0, 8, 8, 0, "lone")
        .Sprite(10, 0, 0, 0, 8, 8, 0, "up")
        .Sprite(11, 0, 0, 0, 8, 8, 0, "down")
        .Sprite(12, 0, 0, 0, 8, 8, 0, "up_x")
        .Sprite(13, 0, 0, 0, 8, 8, 0, "down_x")
        .Select(1)
        .KeyAlpha(64, 0)
        .Select(2)
        .KeyAlpha(128, 0)
        .Select(3)
        .KeyAlpha(200, 0)
        .Select(10)
        .KeyAlpha(0, 0)
        .KeyAlpha(128, 8)
        .Select(11)
        .KeyAlpha(0, 0)
        .KeyAlpha(128, 8)
        .End();
}

TEST(MenuList, AddsUntilFullAndAnswersMinusOneOutside) {
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x10000);
    const int free_before = heapCtrlMemSize(GetSystemHeapWrkP());
    MENU_LIST* list = MenuListCreate(2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->buf[1].id, 0);
    EXPECT_EQ(list->buf[1].phase, -1);
    EXPECT_EQ(MenuListAdd(list, 7, 60), 1);
    EXPECT_EQ(MenuListAdd(list, 8, 61), 1);
    EXPECT_EQ(MenuListAdd(list, 9, 62), 0);  // full: nothing changes
    EXPECT_EQ(MenuListGetNum(list), 2);
    EXPECT_EQ(MenuListGetId(list, 1), 8);
    EXPECT_EQ(MenuListGetPhase(list, 0), 60);
    for (int index : {-1, 2}) {
        EXPECT_EQ(MenuListGetId(list, index), -1);
        EXPECT_EQ(MenuListGetPhase(list, index), -1);
    }
    EXPECT_EQ(MenuListAdd(nullptr, 1, 1), 0);
    EXPECT_EQ(MenuListGetNum(nullptr), 0);
    EXPECT_EQ(MenuListGetId(nullptr, 0), -1);
    MenuListDelete(list);
    MenuListDelete(nullptr);
    EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);
    EXPECT_EQ(MenuGetTopPhase(), 57);
}

class MenuUtil : public testing::Test {
protected:
    void SetUp() override {
        TestB2d::ResetEngine();
        layout_ = std::make_unique<Loaded>(L, Screen());
        B2dSetPlayModeStep();
    }
    B2D_ITEM* Item(int id) { return layout_->Item(id); }
    std::unique_ptr<Loaded> layout_;
};

TEST_F(MenuUtil, ItemAlphaIsScaledByItsParentAndClamped) {
    EXPECT_EQ(MenuItemGetAlpha(L, 2), 64);
    EXPECT_EQ(MenuItemGetAlpha(L, 3), 200);
    B2dSprSetAlpha(Item(3), 400);
    EXPECT_EQ(MenuItemGetAlpha(L, 3), 255);
    EXPECT_EQ(MenuItemGetAlpha(L, 99), 0);
}

TEST_F(MenuUtil, ScrollArrowsAnimateWhereScrollingIsPossible) {
    MenuScrollArrowDisp(L, 10, 11, 12, 13, 1, 0);
    EXPECT_EQ(Item(10)->parts[B2D_PART_ALPHA].current, 128);
    EXPECT_EQ(Item(11)->parts[B2D_PART_ALPHA].current, 64);
    EXPECT_FALSE(Item(12)->flags & B2D_ITEM_HIDDEN);
    EXPECT_TRUE(Item(13)->flags & B2D_ITEM_HIDDEN);
    B2dCtlDraw(L, 0);
    // The lit arrow keeps animating; the dimmed one stays where it was put.
    EXPECT_NE(Item(10)->parts[B2D_PART_ALPHA].current, 128);
    EXPECT_EQ(Item(11)->parts[B2D_PART_ALPHA].current, 64);

    MenuScrollArrowDisp(L, 10, 11, 12, 13, 0, 1);
    EXPECT_TRUE(Item(12)->flags & B2D_ITEM_HIDDEN);
    EXPECT_FALSE(Item(13)->flags & B2D_ITEM_HIDDEN);
    EXPECT_EQ(Item(10)->parts[B2D_PART_ALPHA].current, 64);
}

TEST_F(MenuUtil, LinearSpriteHookRestoresTex1) {
    SetGsRegCached(0x60, 0x14, 1);
    B2D_HOOK_ARGS args{};
    args.slot[3] = 8;
    args.slot[4] = 8;
    args.slot[9] = 128;
    B2dDrawSpriteDirectLinear(&args);
    EXPECT_EQ(*GetGsRegCached(0x14), 0x60u);
}

}  // namespace

}  // namespace MenuUtilCases
