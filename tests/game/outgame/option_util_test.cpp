// The option screens' shared helpers: alignment from an item's name and its
// corners, stepping a value with the pad's up and down buttons, and the
// common fade layer bound to an item.
#include "game/outgame/option_util.h"

#include <gtest/gtest.h>

#include "game/common/cap_ctl.h"
#include "game/system/pad_wrk.h"
#include "support/child.h"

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

// Without game data: once a screen test has started the file system over
// its screen layouts, the fade layer's layout is there, so the case runs in a
// child started for it.
void FadeLayerItemHelpers() {
    capCtl* layer = GetCmnFadeLayer();
    layer->Release();
    CmnFadeLayerShowItem(9, 0, 1007);  // the layer's layout is not requested: nothing shows
    EXPECT_EQ(layer->label, -1);

    layer->Load();  // no game data: the refused request counts as settled
    ASSERT_TRUE(CmnFadeLayerIsReady());
    layer->base_alpha = 90;
    CmnFadeLayerShowItem(9, 0, 1007);
    EXPECT_EQ(layer->label, 9);
    EXPECT_EQ(layer->item, nullptr);  // no layout holds the item
    EXPECT_EQ(layer->Update(), 90);

    CmnFadeLayerSwitchItem(4);
    EXPECT_EQ(layer->pending, 4);
    EXPECT_EQ(layer->speed, 30);
    EXPECT_EQ(layer->flags, 3);

    CmnFadeLayerTermItem();
    EXPECT_EQ(layer->label, -1);
    EXPECT_EQ(layer->pending, -1);
    EXPECT_EQ(layer->alpha, 0);
    layer->Release();
}

TEST_CHILD_ACTION("fade-layer-helpers", FadeLayerHelpersInChild) {
    FadeLayerItemHelpers();
    return TestChild::ChecksStatus();
}

TEST(OptionUtil, FadeLayerItemHelpersShowSwitchInThirtyFramesAndClear) {
    EXPECT_TRUE(TestChild::Passed("fade-layer-helpers"));
}

}  // namespace
