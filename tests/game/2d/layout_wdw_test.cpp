// Hook lists, the text helpers, the menu input reader and the yes/no, menu,
// slot-choice and item-get windows, driven by scripted pad words.
#include "game/2d/layout_wdw.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/system/pad_wrk.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

namespace {

using TestWindows::labels;
using TestWindows::printed;
using TestWindows::PrintedMessages;
using TestWindows::sounds;

class Windows : public TestWindows::Fixture {
protected:
    // One drawing pass of the layouts without stepping the windows.
    static void Draw() {
        TestWindows::ClearRecords();
        BpCtlFrameReset();
        BpCtlMain();
    }
    static B2D_ITEM* Item(int slot, int id) { return B2dCtlFindItem(layout_anim[slot].handle, id); }
};

int HookA(const B2D_HOOK_ARGS*) { return 0; }
int HookB(const B2D_HOOK_ARGS*) { return 0; }

TEST_F(Windows, HookListBindsSpriteOrQuadHooksByIdOrName) {
    const int slot = Open(6);
    const int h = layout_anim[slot].handle;
    const B2D_HOOK_REC list[] = {
        {HookA, 0, 1051, nullptr}, {HookB, 1, 1008, nullptr}, {HookA, 0, 0, "p2_R"}, {HookB, 0, 4242, nullptr},
        {nullptr, 0, 1009, nullptr}, {HookB, 0, 1004, nullptr},
    };
    B2dSetHookList(h, list);
    EXPECT_EQ(Item(slot, 1051)->sprite_hook, HookA);
    EXPECT_EQ(Item(slot, 1008)->quad_hook, HookB);
    EXPECT_EQ(Item(slot, 1008)->sprite_hook, nullptr);
    EXPECT_EQ(Item(slot, 1009)->sprite_hook, HookA);
    EXPECT_EQ(Item(slot, 1004)->sprite_hook, nullptr);  // after the end row
}

TEST(LayoutText, SuffixAlignmentAndAnchor) {
    const struct {
        const char* name;
        int align;
    } cases[] = {{"_M", 0}, {"a_M", 2}, {"abc_R", 1}, {"abc_X", 0}, {"abcM", 0}, {nullptr, 0}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(GetLabelSuffixType(c.name), c.align) << (c.name ? c.name : "null");
    const int32_t quad[4][2] = {{10, 5}, {10, 9}, {30, 9}, {21, 5}};
    EXPECT_EQ(LabelAlignGetX(2, quad), 15);
    EXPECT_EQ(LabelAlignGetX(1, quad), 10);
    EXPECT_EQ(LabelAlignGetX(0, quad), 10);
    EXPECT_EQ(LabelAlignGetX(3, quad), -1);
}

TEST_F(Windows, MenuInputTakesTheFirstPressInOrder) {
    const struct {
        uint16_t pressed;
        int input;
    } cases[] = {{0, 0},           {PAD_CROSS | PAD_LEFT, 1}, {PAD_TRIANGLE | PAD_DOWN, 2}, {PAD_LEFT | PAD_RIGHT, 3},
                 {PAD_RIGHT, 4}, {PAD_UP | PAD_DOWN, 5},    {PAD_DOWN, 6},                {PAD_START, 0}};
    for (const auto& c : cases) {
        pad_wrk[0].pressed = c.pressed;
        EXPECT_EQ(PadTrgGetMenuInput(), c.input) << c.pressed;
    }
    pad_wrk[0].pressed = 0;
    EXPECT_TRUE(sounds.empty());
}

TEST_F(Windows, YesNoShowsTheCallersSelectionAndClosesOnRequest) {
    YesNoSetSel(1);  // overwritten when the window opens
    YesNoSetMsg(TestWindows::kGroup, 1);
    const int slot = Open(6);
    EXPECT_EQ(yes_no.sel, 2);
    EXPECT_EQ(yes_no.u1, 4);
    Draw();
    EXPECT_EQ(PrintedMessages(), (std::vector<std::string>{"50.1"}));  // no choice shown

    YesNoSetSel(1);
    Draw();
    ASSERT_EQ(PrintedMessages(), (std::vector<std::string>{"50.1", "1.1", "1.2"}));
    EXPECT_EQ(printed[1].x, 140);  // centred on the item
    EXPECT_EQ(printed[1].align, 2);

    YesNoSetMsg(-1, 0);
    Draw();
    EXPECT_EQ(PrintedMessages(), (std::vector<std::string>{"1.1", "1.2"}));

    Frame(PAD_CROSS);  // the window reads no input
    EXPECT_EQ(LayoutAnimGetState(slot), 2);
    YesNoReqClose(1);
    EXPECT_GE(FramesUntil(slot, 4), 1);
    EXPECT_EQ(labels.back(), "out");
    EXPECT_EQ(yes_no.close, 0);
}

TEST_F(Windows, MenuWindowConfirmCancelAndFlip) {
    MenuWdwSetMsg(TestWindows::kGroup, 1);
    MenuWdwSetYesNo(1, 1);
    MenuWdwSetKeepOpen(1);
    const int slot = Open(8);
    EXPECT_EQ(menu_wdw.yes_x, 120);
    EXPECT_EQ(menu_wdw.no_x, 220);

    // Left flips the choice with the cursor sound and swaps the cursors.
    Frame(PAD_LEFT);
    EXPECT_EQ(menu_wdw.choice, 0);
    EXPECT_EQ(sounds, (std::vector<uint32_t>{0x1a9b0000}));
    EXPECT_EQ(B2dSprGetPartData(B2dCtlFindItemByName(layout_anim[slot].handle, "R YES"), B2D_PART_X), 220);
    EXPECT_EQ(MenuWdwGetInput(), 3);

    // Keep-open: confirm sets the result and the window stays.
    Frame(PAD_CROSS);
    EXPECT_EQ(MenuWdwGetResult(), 2);
    EXPECT_EQ(LayoutAnimGetState(slot), 2);

    MenuWdwSetKeepOpen(0);
    Frame(PAD_TRIANGLE);
    EXPECT_EQ(MenuWdwGetResult(), 3);
    EXPECT_EQ(LayoutAnimGetState(slot), 3);
    EXPECT_EQ(labels.back(), "out");
    EXPECT_GE(FramesUntil(slot, 4), 1);
}

// A menu window that cannot open answers as closed: without its layout
// (every layout slot taken here, so its request is refused) it reads no pad
// and is answered with cancel (result 3, input 2). Kept open it stays for its
// caller, who closes it; otherwise it opens and closes at once. A new question
// through a window the player sees is his to answer again.
TEST_F(Windows, AMenuWindowWithoutItsLayoutAnswersCancel) {
    std::vector<int> taken;
    for (int h = BpCtlLoadReq(4840, nullptr); h >= 0; h = BpCtlLoadReq(4840, nullptr)) taken.push_back(h);
    Arrive();

    MenuWdwSetKeepOpen(1);
    int slot = LayoutAnimStart(8, 0);
    ASSERT_GE(slot, 0);
    MenuWdwSetYesNo(1, 1);
    EXPECT_EQ(MenuWdwGetResult(slot), 0) << "not answered before it opens";
    EXPECT_EQ(FramesUntil(slot, 2, 1), 1);
    for (uint16_t press : {uint16_t(PAD_LEFT), uint16_t(PAD_CROSS)}) Frame(press);
    EXPECT_EQ(LayoutAnimGetState(slot), 2) << "stays for its caller";
    EXPECT_EQ(menu_wdw.choice, 1) << "no press was read";
    EXPECT_EQ(MenuWdwGetResult(slot), 3);
    EXPECT_EQ(MenuWdwGetInput(slot), 2);
    MenuWdwSetYesNo(1, 0);  // the caller asks again: still cancelled
    EXPECT_EQ(MenuWdwGetResult(slot), 3);
    LayoutAnimReset(slot);
    MenuWdwSetKeepOpen(0);

    slot = LayoutAnimStart(8, 0);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(FramesUntil(slot, 4, 5), 3) << "opened and closed at once";
    EXPECT_EQ(MenuWdwGetResult(slot), 3);
    Frame();
    EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
    EXPECT_EQ(PadStickDpadDepth(), 0);
    for (int h : taken) BpCtlRelease(h);

    MenuWdwSetYesNo(1, 1);
    slot = Open(8);
    EXPECT_EQ(MenuWdwGetResult(slot), 0);
    Frame(PAD_CROSS);
    EXPECT_EQ(MenuWdwGetResult(slot), 1);
}

// A yes/no question its caller drives reads the pad only while its window
// is open, and one that got no slot (it reads as closed) reads cancel.
TEST_F(Windows, AYesNoQuestionWithoutASlotReadsCancel) {
    const int slot = LayoutAnimStart(6, 0);
    EXPECT_EQ(YesNoGetMenuInput(slot), 0) << "loading";
    Arrive();
    for (int i = 0; i < 3 && LayoutAnimGetState(slot) != 2; ++i) Frame();
    pad_wrk[0].pressed = PAD_RIGHT;
    EXPECT_EQ(YesNoGetMenuInput(slot), 4);
    pad_wrk[0].pressed = 0;
    EXPECT_EQ(YesNoGetMenuInput(-1), 2);
}

TEST_F(Windows, MenuWindowDrawsOnlyTheChosenSide) {
    MenuWdwSetMsg(TestWindows::kGroup, 1);
    MenuWdwSetYesNo(1, 0);
    Open(8);
    Draw();
    // "no_off" and "yes_on" print for yes; "yes_off" and "no_on" for no.
    EXPECT_EQ(PrintedMessages(), (std::vector<std::string>{"50.1", "1.1", "1.2"}));
    MenuWdwSetYesNo(0, 0);
    Draw();
    EXPECT_EQ(PrintedMessages(), (std::vector<std::string>{"50.1"}));
}

// A layout may bind the text hooks to an item of another form, whose record
// holds no name or corners: such an item is not drawn by them.
TEST_F(Windows, ChoiceHooksBoundToASpriteDrawNothingThere) {
    MenuWdwSetMsg(TestWindows::kGroup, 1);
    MenuWdwSetYesNo(1, 0);
    const int slot = Open(8);
    std::vector<std::string> expected[2];
    for (const int choice : {0, 1}) {
        MenuWdwSetYesNo(1, choice);
        Draw();
        expected[choice] = PrintedMessages();
    }
    const B2D_HOOK_REC list[] = {{MenuWdwDrawChoiceNo, 0, 0, "R YES"}, {MenuWdwDrawChoiceYes, 0, 0, "R NO"},
                                 {nullptr, 0, 0, nullptr}};
    B2dSetHookList(layout_anim[slot].handle, list);
    // A sprite's record holds its texture where a hook item's holds its name,
    // and its colour where a hook item's holds its alpha.
    for (const char* name : {"R YES", "R NO"}) {
        B2D_ITEM* item = B2dCtlFindItemByName(layout_anim[slot].handle, name);
        item->parts[B2D_PART_TEX].current = 7;
        item->parts[B2D_PART_RGB].current = int32_t(0x80808080u);
    }
    for (const int choice : {0, 1}) {
        SCOPED_TRACE(choice);
        MenuWdwSetYesNo(1, choice);
        Draw();
        EXPECT_EQ(PrintedMessages(), expected[choice]);
    }
}

TEST_F(Windows, SlotChoiceMovesTheCursorAndColoursTheSelection) {
    const int slot = Open(7);
    SlotSelSetSel(1);
    EXPECT_EQ(SlotSelIsSel(1), 1);
    Draw();
    EXPECT_EQ(PrintedMessages(), (std::vector<std::string>{"89.9", "89.10"}));
    EXPECT_EQ(printed[0].align, 2);
    EXPECT_EQ(printed[0].x, 80);
    const B2D_ITEM* cursor = Item(slot, 1006);
    EXPECT_EQ(B2dSprGetPartData(cursor, B2D_PART_X), 0);
    EXPECT_EQ(B2dSprGetPartData(cursor, B2D_PART_Y), 40 + 10);
    Frame();  // frozen: the animation does not move it back
    EXPECT_EQ(B2dSprGetPartData(cursor, B2D_PART_Y), 50);
    SlotSelReqClose(1);
    EXPECT_GE(FramesUntil(slot, 4), 1);
}

TEST_F(Windows, ItemGetWithoutMessageHidesAndRaises) {
    ItemGetSetMsg(TestWindows::kGroup, 3);
    ItemGetSetPic(-2);
    ItemGetSetFlags(ITEM_GET_NO_MSG);
    const int slot = Open(2);
    ASSERT_NE(item_get_pic, nullptr);
    EXPECT_EQ(B2dSprGetPartData(Item(slot, 1038), B2D_PART_Y), 30);
    Frame();
    EXPECT_TRUE(Item(slot, 1037)->flags & B2D_ITEM_HIDDEN);
    EXPECT_FALSE(Item(slot, 1004)->flags & B2D_ITEM_HIDDEN);
    Draw();
    EXPECT_TRUE(printed.empty());

    ItemGetSetFlags(ITEM_GET_NO_1004);
    Frame();
    EXPECT_FALSE(Item(slot, 1037)->flags & B2D_ITEM_HIDDEN);
    EXPECT_TRUE(Item(slot, 1004)->flags & B2D_ITEM_HIDDEN);
    Draw();
    EXPECT_EQ(PrintedMessages(), (std::vector<std::string>{"50.3"}));

    ItemGetReqClose(1);
    EXPECT_GE(FramesUntil(slot, 4), 1);
    EXPECT_EQ(item_get_pic, nullptr);
}

}  // namespace
