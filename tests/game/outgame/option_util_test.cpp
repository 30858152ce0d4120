// The option screens' shared helpers: alignment from an item's name and its
// corners, and stepping a value with the pad's up and down buttons.
#include "game/outgame/option_util.h"

#include <gtest/gtest.h>

#include "game/system/pad_wrk.h"

namespace {

TEST(OptionUtil, AnItemsNameGivesItsAlignmentAndCornersItsPlace) {
    const int32_t corners[4][2] = {{100, 40}, {100, 60}, {180, 60}, {180, 40}};
    const struct {
        const char* name;
        int align;
        int x;
    } cases[] = {{"title_M", 2, 140}, {"title", 0, 100}, {"M", 0, 100}, {"title_L", 0, 100}, {nullptr, 0, 100}};
    for (const auto& c : cases) {
        int32_t pos[2] = {7, 8};
        EXPECT_EQ(LayoutItemAddPos(pos, c.name, 4000, corners), c.align) << (c.name ? c.name : "null");
        EXPECT_EQ(pos[0], c.x);
        EXPECT_EQ(pos[1], 40);
    }
    int32_t pos[2] = {7, 8};
    EXPECT_EQ(LayoutItemAddPos(pos, "count_R", 4000, nullptr), 1);
    EXPECT_EQ(pos[0], 7);  // no layout holds file 4000: nothing to add
    EXPECT_EQ(pos[1], 8);
}

TEST(OptionUtil, UpAndDownStepWithinTheRangeWrappingOrStopping) {
    pad_lock[0] = 0;
    const struct {
        int value, buttons, wrap, expected;
    } cases[] = {
        {3, PAD_UP, 0, 4},   {3, PAD_DOWN, 0, 2}, {5, PAD_UP, 0, 5},    {5, PAD_UP, 1, 1},
        {1, PAD_DOWN, 0, 1}, {1, PAD_DOWN, 1, 5}, {3, PAD_CROSS, 1, 3}, {3, 0, 0, 3},
    };
    for (const auto& c : cases) {
        pad_wrk[0].repeat = static_cast<uint16_t>(c.buttons);
        EXPECT_EQ(CsrMoveUpDownSe(c.value, 1, 5, PAD_UP, PAD_DOWN, c.wrap, -1), c.expected)
            << c.value << " " << c.buttons << " " << c.wrap;
    }
    pad_wrk[0].repeat = 0;
}

}  // namespace
