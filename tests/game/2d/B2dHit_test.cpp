// Item queries in screen terms over small written layouts.
#include "game/2d/B2dHit.h"
#include "support/b2d_recorder.h"

#include <gtest/gtest.h>

namespace {

using TestB2d::Loaded;
using TestB2d::Writer;

// A layout the three tests load into slot 0 and query there. Items 1 and 2 cover the same 20x10
// area at (100, 50) and differ in name, so a hit there depends on the name; item 3 is 40x40 at
// (300, 200). The group sits at (-500, -500), where counting its position would spoil the bounds.
Writer Items() {
    return Writer()
        .Label("_RegistSprite_")
        .Sprite(1, 0, 0, 0, 20, 10, 0, "btnRs")
        .Select(1)
        .Repeat(1, 1)
        .KeyXform(100, 50, 1024, 1024, 128, 0)
        .Sprite(2, 0, 0, 0, 20, 10, 0, "plain")
        .Select(2)
        .Repeat(1, 1)
        .KeyXform(100, 50, 1024, 1024, 128, 0)
        .Sprite(3, 0, 0, 0, 40, 40, 0, "curre")
        .Select(3)
        .Repeat(1, 1)
        .KeyXform(300, 200, 1024, 1024, 128, 0)
        .Group(4, "grp")
        .Select(4)
        .KeyXform(-500, -500, 1024, 1024, 128, 0)
        .End();
}

class B2dHit : public ::testing::Test {
protected:
    void SetUp() override { TestB2d::ResetEngine(); }
};

TEST_F(B2dHit, FindItemAtIncludesEdgesAndOnlyNamedHitItems) {
    Loaded l(0, Items());
    B2D_ITEM* button = l.Item(1);
    EXPECT_EQ(B2dCtlFindItemAt(0, nullptr, 120, 60), button);  // bottom-right corner
    EXPECT_EQ(B2dCtlFindItemAt(0, nullptr, 100, 50), button);
    EXPECT_EQ(B2dCtlFindItemAt(0, nullptr, 121, 60), nullptr);
    // The point lies in item 1 as well, so the null result also shows that a search given item 2
    // does not come back to item 1.
    EXPECT_EQ(B2dCtlFindItemAt(0, l.Item(2), 110, 55), nullptr);  // "plain" is never hit
    EXPECT_EQ(B2dCtlFindItemAt(0, nullptr, 340, 240), l.Item(3));

    // At scale 512 every rectangle halves before the offset is added.
    B2dCtlSetScale(0, 512, 512);
    B2dCtlSetPos(0, 10, 20);
    B2D_RECT r;
    ASSERT_EQ(B2dItemGetScreenRect(&r, button, 0), 0);
    // 100 x 512 / 1024 + 10 = 60 and 50 x 512 / 1024 + 20 = 45; the far corner is then (70, 50),
    // which the hit test below must accept.
    EXPECT_EQ(r.x, 60);
    EXPECT_EQ(r.y, 45);
    EXPECT_EQ(r.w, 10);
    EXPECT_EQ(r.h, 5);
    EXPECT_EQ(B2dCtlFindItemAt(0, nullptr, 70, 50), button);
    EXPECT_EQ(B2dItemGetScreenRect(&r, nullptr, -1), -1);
    EXPECT_EQ(B2dItemGetScreenRect(nullptr, button, -1), -2);
}

TEST_F(B2dHit, BoundsSkipGroups) {
    Loaded l(0, Items());
    B2D_BOUNDS b{};
    EXPECT_EQ(B2dCtlGetBounds(0, &b, 1), 0);
    EXPECT_EQ(b.min_x, 100);
    EXPECT_EQ(b.min_y, 50);
    EXPECT_EQ(b.max_x, 340);
    EXPECT_EQ(b.max_y, 240);

    Loaded g(1, Writer().Label("_RegistSprite_").Group(1, "only").End());
    // The box still holds 100 to 340 from the call above, so the inverted result shows that each
    // call starts it afresh. The return value is 0 here too: a caller has to compare min with max
    // to notice an empty box.
    EXPECT_EQ(B2dCtlGetBounds(1, &b, 1), 0);
    EXPECT_GT(b.min_x, b.max_x);
    EXPECT_GT(b.min_y, b.max_y);
}

TEST_F(B2dHit, NamesEdgesAndPredicates) {
    Loaded l(0, Items());
    EXPECT_EQ(B2dCtlHasItemName(0, "plain"), 1);
    EXPECT_EQ(B2dCtlHasItemName(0, "plai"), 0);
    EXPECT_EQ(B2dCtlHasItemName(0, nullptr), 0);
    B2dCtlSetItemDispByName(0, "plain", 0);
    EXPECT_NE(l.Item(2)->flags & B2D_ITEM_HIDDEN, 0);
    B2dCtlSetItemDispByName(0, "plain", 1);
    EXPECT_EQ(l.Item(2)->flags & B2D_ITEM_HIDDEN, 0);
    B2dCtlSetItemDispByName(0, "nothing", 0);

    // The two numbers passed to B2dCtlFindItemIf reach the predicate as its last arguments: 30
    // passes over the 20-wide items and stops at the 40-wide one.
    auto wide = [](B2D_ITEM* item, intptr_t min_w, intptr_t) { return item->parts[B2D_PART_W].current >= min_w ? 1 : 0; };
    EXPECT_EQ(B2dCtlFindItemIf(0, nullptr, wide, 30, 0), l.Item(3));
    EXPECT_EQ(B2dCtlFindItemIf(0, nullptr, wide, 100, 0), nullptr);

    // Screen y grows downwards, so a point below the edge from a to b has the larger y and gives a
    // positive result.
    const B2D_POINT a{0, 0}, b{10, 0}, below{5, 5}, above{5, -5};
    EXPECT_GT(B2dEdgeFunc(&a, &b, &below), 0);
    EXPECT_LT(B2dEdgeFunc(&a, &b, &above), 0);
}

}  // namespace
