// Layout item accessors, freezing, the layout-owning object and the
// placement objects.
#include "game/2d/B2dSpr.h"

#include "game/2d/B2dBase.h"
#include "game/2d/B2dFile.h"
#include "game/2d/B2dGridSpr.h"
#include "support/b2d_recorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using TestB2d::CallsOf;
using TestB2d::Form;
using TestB2d::Loaded;
using TestB2d::Writer;

// The layout slot used throughout. The fixture loads Screen() into it, and the tests change items
// through the accessors or the helper objects, draw frames to let the keys run, and read back the
// parts' current values.
constexpr int L = 4;

// Three choices, a cursor whose alpha pulses, a fading item whose texture
// rectangle also moves, and a target with position keys.
Writer Screen() {
    // The last argument of KeyAlpha and KeyPos is the frame, so the three animations span frames 0
    // to 4: the cursor's alpha rises from 0 to 128, the fader's falls from 128 to 0, and the
    // target moves from (0, 0) to (40, 80).
    return Writer()
        .Label("_RegistSprite_")
        .Sprite(1, 0, 0, 0, 8, 8, 0, "choice_0")
        .Sprite(2, 0, 0, 0, 8, 8, 0, "choice_1")
        .Sprite(3, 0, 0, 0, 8, 8, 0, "choice_2")
        .Sprite(4, 0, 0, 0, 8, 8, 0, "cursor")
        .Sprite(5, 0, 16, 0, 30, 20, 0, "fader")
        .Sprite(6, 0, 0, 0, 8, 8, 0, "target")
        .Rect(7, 0, 4, 4)
        .Select(4)
        .KeyAlpha(0, 0)
        .KeyAlpha(128, 4)
        .Select(5)
        .KeyAlpha(128, 0)
        .KeyAlpha(0, 4)
        .Select(6)
        .KeyPos(0, 0, 0)
        .KeyPos(40, 80, 4)
        .End()
        .Label("room")  // key pool room for keys the tests add
        .KeyXform(0, 0, 0, 0, 0, 1)
        .KeyXform(0, 0, 0, 0, 0, 1)
        .End();
}

// The layout is held by pointer because it may be built only after ResetEngine; a plain member
// would be constructed before SetUp runs.
class B2dSpr : public testing::Test {
protected:
    void SetUp() override {
        TestB2d::ResetEngine();
        layout_ = std::make_unique<Loaded>(L, Screen());
        B2dSetPlayModeStep();
    }
    B2D_ITEM* Item(int id) { return layout_->Item(id); }
    static int Part(const B2D_ITEM* item, int part) { return item->parts[part].current; }
    // Drawing is also what advances the keys, so one call is one animation step as well as one
    // picture.
    static void Frame() { B2dCtlDraw(L, 0); }

    std::unique_ptr<Loaded> layout_;
};

TEST_F(B2dSpr, Accessors) {
    B2D_ITEM* s = Item(1);
    EXPECT_EQ(B2dSprSetDisp(s, 0), 0);
    EXPECT_TRUE(s->flags & B2D_ITEM_HIDDEN);
    // A mode other than 0 or 1 still returns 0 but leaves the flag as it was.
    EXPECT_EQ(B2dSprSetDisp(s, 2), 0);
    EXPECT_TRUE(s->flags & B2D_ITEM_HIDDEN);
    B2dSprSetDisp(s, 1);
    EXPECT_FALSE(s->flags & B2D_ITEM_HIDDEN);

    B2dSprSetPos(s, 3, 4);
    B2dSprSetScale(s, 5, 6);
    B2dSprSetAlpha(s, 7);
    B2dSprSetText(s, 8);
    B2dSprSetRepeat(s, 9, 10);
    B2dSprSetAnchor(s, 11, 12);
    B2dSprSetRot(s, 13);
    B2dSprSetRgb(s, 0x11, 0x22, 0x133);
    // One value per part from X to RGB, in enum order, as the loop indexes by part - B2D_PART_X.
    // The colour packs as 0x80, blue, green, red, and each channel keeps its low byte: blue 0x133
    // becomes 0x33.
    const int expect[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, static_cast<int>(0x80332211u)};
    for (int part = B2D_PART_X; part <= B2D_PART_RGB; ++part) {
        EXPECT_EQ(B2dSprGetPartData(s, part), expect[part - B2D_PART_X]) << part;
        EXPECT_NE(s->parts[part].start, expect[part - B2D_PART_X]) << "start untouched, part " << part;
    }
    EXPECT_EQ(B2dSprGetKind(Item(7)), B2D_KIND_RECT);
    EXPECT_EQ(B2dSprGetParent(L, s), nullptr);
    // The parent part holds an item id, which B2dSprGetParent looks up in the layout.
    s->parts[B2D_PART_PARENT].current = 7;
    EXPECT_EQ(B2dSprGetParent(L, s), Item(7));

    TestB2d::Calls().clear();
    EXPECT_EQ(B2dSprGetPartData(s, 18), -2);
    // The null item is reported ahead of the bad part number: -1, not -2.
    EXPECT_EQ(B2dSprGetPartData(nullptr, 18), -1);
    EXPECT_EQ(B2dSprSetDisp(nullptr, 1), -1);
    EXPECT_EQ(B2dSprSetRgb(nullptr, 1, 2, 3), -1);
    EXPECT_EQ(B2dSprGetKind(nullptr), 0);
    std::vector<int> lines;
    for (const auto& e : CallsOf(Form::Error)) {
        EXPECT_EQ(e.text, "B2dSpr");
        lines.push_back(static_cast<int>(e.slot[2]));
    }
    // One entry per failing call, in call order. B2dSprGetKind is among them: its 0 for a null
    // item comes with an error record.
    EXPECT_EQ(lines, (std::vector<int>{260, 256, 129, 244, 273}));
}

TEST_F(B2dSpr, FreezingKeepsValuesWhileOtherPartsRun) {
    B2D_ITEM* fader = Item(5);
    const int32_t u = 46;
    // U starts at 16 and reaches 46 at frame 3. Freezing happens after two frames, so U can only
    // arrive if it goes on running while alpha stands still.
    ASSERT_EQ(B2dPartAddKey(L, fader, B2D_PART_U, B2D_KEY_LINEAR | B2D_KEY_KEEP, &u, 3), 0);
    Frame();
    Frame();
    const int alpha = Part(fader, B2D_PART_ALPHA);
    EXPECT_LT(alpha, 128);
    EXPECT_EQ(B2dSprFreezeItem(L, 5, 0), 0);
    Frame();
    Frame();
    EXPECT_EQ(Part(fader, B2D_PART_ALPHA), alpha);
    EXPECT_EQ(Part(fader, B2D_PART_U), 46);  // the texture rectangle kept running
    EXPECT_EQ(B2dSprFreezeItem(L, 5, 2), 0);  // other modes do nothing
    EXPECT_TRUE(fader->parts[B2D_PART_ALPHA].flags & B2D_PART_FROZEN);
    EXPECT_EQ(B2dSprFreezeItemByName(L, "fader", 1), 0);
    Frame();
    EXPECT_LT(Part(fader, B2D_PART_ALPHA), alpha);

    // Items without a name compare as "".
    EXPECT_EQ(B2dSprFreezePartByName(L, "", B2D_PART_X, 0), 0);
    EXPECT_TRUE(Item(7)->parts[B2D_PART_X].flags & B2D_PART_FROZEN);
    EXPECT_FALSE(Item(6)->parts[B2D_PART_X].flags & B2D_PART_FROZEN);
    // Freezing everything reaches the colour but leaves the parent part running.
    EXPECT_EQ(B2dSprFreezeAll(L, 0), 0);
    EXPECT_TRUE(Item(6)->parts[B2D_PART_RGB].flags & B2D_PART_FROZEN);
    EXPECT_FALSE(Item(6)->parts[B2D_PART_PARENT].flags & B2D_PART_FROZEN);
    EXPECT_EQ(B2dSprFreezePart(44, 1, 6, 0), -1);
    B2dCtlSetItemList(L, nullptr);
    EXPECT_EQ(B2dSprFreezeAll(L, 0), -1);
}

TEST_F(B2dSpr, SelectionFollowsTheCursorAlpha) {
    B2D_SEL sel;
    for (int id : {1, 2, 3}) sel.Add(L, id);
    sel.SetCsr(L, 4);
    for (int f = 0; f < 2; ++f) Frame();
    // Set takes an index in the order of Add, from 0, so 1 picks item 2. It gets the cursor's
    // alpha and the others get 0, which is why the cursor must first have run to a value above 0.
    sel.Set(1);
    const int cursor = Part(Item(4), B2D_PART_ALPHA);
    EXPECT_GT(cursor, 0);
    EXPECT_EQ(Part(Item(1), B2D_PART_ALPHA), 0);
    EXPECT_EQ(Part(Item(2), B2D_PART_ALPHA), cursor);
    EXPECT_EQ(Part(Item(3), B2D_PART_ALPHA), 0);
    Frame();
    // The copy is made on request: after a frame has moved the cursor's alpha, Update has to be
    // called to bring the selected entry level with it.
    sel.Update();
    EXPECT_GT(Part(Item(4), B2D_PART_ALPHA), cursor);
    EXPECT_EQ(Part(Item(2), B2D_PART_ALPHA), Part(Item(4), B2D_PART_ALPHA));
    Frame();  // the entries' alpha is frozen
    EXPECT_EQ(Part(Item(1), B2D_PART_ALPHA), 0);
}

TEST_F(B2dSpr, PlacementStopsTheTargetsKeys) {
    B2D_PLACE place(L);
    place.offset_x = 5;
    B2dSprSetPos(Item(1), 100, 200);
    Frame();
    // Setting a position leaves the target's keys running, so the next frame writes over it.
    // MoveItem below also stops them, and the position holds through two more frames.
    place.SetXYByName("target", 1, 1);
    Frame();
    int xy[2];
    place.GetXYByName("target", xy);
    EXPECT_NE(xy[0], 1);  // overwritten by the running keys
    place.MoveItem(1, 6);
    Frame();
    Frame();
    place.GetXY(6, xy);
    // Item 1 stands at x = 100 and offset_x adds 5; offset_y was not set, so y stays 200.
    EXPECT_EQ(xy[0], 105);
    EXPECT_EQ(xy[1], 200);
    EXPECT_EQ(place.GetW(5), 30);
    EXPECT_EQ(place.GetH(5), 20);
    place.MoveItemByNames("cursor", "choice_0");
    place.GetXYByName("choice_0", xy);
    EXPECT_EQ(xy[0], 5);
}

TEST_F(B2dSpr, GridPlacement) {
    B2D_GRID_SPR grid(1234, "cursor", 10, 20);  // no layout holds file 1234
    EXPECT_EQ(grid.item, nullptr);
    grid.item = Item(4);
    B2dSprSetPos(grid.item, 7, 9);
    grid.Init(10, 20);
    grid.SetPos(2, 3);
    // The item stood at (7, 9) when Init was called with 10x20 cells, so cell (2, 3) is 7 + 2 x 10
    // = 27 and 9 + 3 x 20 = 69.
    EXPECT_EQ(Part(grid.item, B2D_PART_X), 27);
    EXPECT_EQ(Part(grid.item, B2D_PART_Y), 69);
    grid.SetDisp(0);
    EXPECT_TRUE(grid.item->flags & B2D_ITEM_HIDDEN);
    // Unlike B2dSprSetDisp, which ignores a 2, the grid object shows its item for a 5.
    grid.SetDisp(5);
    EXPECT_FALSE(grid.item->flags & B2D_ITEM_HIDDEN);
}

TEST_F(B2dSpr, ObjectWithoutALayout) {
    CB2dBase base;
    EXPECT_EQ(base.handle, -1);
    // Without a layout the object reports itself ready and finished, so code that waits on either
    // goes on.
    EXPECT_EQ(base.IsPlayEnd(), 1);
    EXPECT_EQ(base.IsReady(), 1);
    EXPECT_EQ(base.Play("in"), 1);
    EXPECT_EQ(base.PlayEx("in"), 1);
    EXPECT_EQ(base.FindItem(1), nullptr);
    base.SetAlpha(3);
    // The alpha of 3 must not land in the one layout that is loaded.
    EXPECT_EQ(B2dCtlGetAlpha(L), 128);
}

TEST_F(B2dSpr, NumberDrawForgetsTheTexture) {
    B2D_ITEM* a = Item(1);
    B2D_ITEM* b = Item(2);
    // Both items get the same texture, and freezing holds the values written here while the frame
    // is drawn.
    for (B2D_ITEM* s : {a, b}) {
        s->parts[B2D_PART_TEX].current = 3;
        s->parts[B2D_PART_REPEAT_X].current = s->parts[B2D_PART_REPEAT_Y].current = 1;
        s->parts[B2D_PART_ALPHA].current = 128;
        B2dSprFreezeItem(L, s->id, 0);
    }
    static const B2D_ITEM_HOOK number{[](const B2D_HOOK_ARGS*) {
        return B2dNumDrawFont(1234, L, "R_num_point_0", 100, 50, 128, 2);
    }};
    B2dCtlSetItemHook(a, &number);
    TestB2d::Calls().clear();
    Frame();
    int selects = 0;
    for (const auto& c : CallsOf(Form::TexSelect)) selects += c.slot[1] == 3;
    // Item 1 selects texture 3, then its hook draws a number. Item 2 must select texture 3 again;
    // if the selection were still remembered, the count would be 1.
    EXPECT_EQ(selects, 2);
}

}  // namespace
