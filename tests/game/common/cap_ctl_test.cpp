// The fade layer's fades and label switches, and the message window's
// answers, with the test answering in the layout message window's record.
#include "game/common/cap_ctl.h"
#include "game/common/window_msg.h"
#include "game/2d/layout_msg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Frames(capCtl& layer, int n) {
    std::vector<int> alphas;
    for (int i = 0; i < n; ++i) alphas.push_back(layer.Update());
    return alphas;
}

TEST(FadeLayer, HideFadesOutAtItsSpeedAndDropsTheLabel) {
    capCtl layer;
    layer.Show(4);  // not loaded yet: nothing happens
    EXPECT_EQ(layer.label, -1);
    layer.Load();
    ASSERT_TRUE(layer.IsReady());
    layer.base_alpha = 128;
    layer.Show(4);
    EXPECT_EQ(Frames(layer, 1), std::vector<int>({128}));
    layer.Hide(30);
    EXPECT_EQ(Frames(layer, 5), std::vector<int>({98, 68, 38, 8, 0}));
    EXPECT_EQ(layer.label, 4);
    layer.Update();
    EXPECT_EQ(layer.label, -1);
}

TEST(FadeLayer, SwitchFadesOutThenInUnlessTheLabelIsAlreadyShown) {
    capCtl layer;
    layer.Load();
    layer.base_alpha = 64;
    layer.Show(2);
    layer.Switch(2, 40);
    EXPECT_EQ(layer.flags, 0);
    EXPECT_EQ(layer.pending, -1);

    layer.Switch(7, 64);
    EXPECT_EQ(Frames(layer, 3), std::vector<int>({32, 0, 0}));
    EXPECT_EQ(layer.label, 7);  // the fade-out ended: the pending label comes in
    EXPECT_EQ(Frames(layer, 3), std::vector<int>({32, 64, 64}));
    EXPECT_EQ(layer.flags, 0);

    // A fade-in from nothing at its own speed.
    layer.ShowFadeIn(1, 50);
    EXPECT_EQ(Frames(layer, 4), std::vector<int>({25, 50, 64, 64}));
}

TEST(WindowMsg, AnswersSelectionsAndConfirmations) {
    struct Case {
        int mode;  // 2 selection, 3 confirmation
        int cursor;
        int callback;  // what the confirmation callback returns
        int expected;
    } cases[] = {
        {2, 0, 0, 1}, {2, 1, 0, 2}, {2, 3, 0, 3},
        {2, 2, 0, 0},  // an unknown cursor keeps the answer so far
        {3, 0, 0, 1}, {3, 0, -1, 4}, {3, 1, -1, 2},
    };
    for (const Case& c : cases) {
        static int callback_value;
        callback_value = c.callback;
        CWindowMsg window;
        window.callback = [](CWindowMsg*) { return callback_value; };
        window.Open();
        ASSERT_GE(window.slot, 0);
        if (c.mode == 2) window.StartSel(131, 1, 0, 1);
        else window.StartConfirm(131, 1, 0, 1);
        layout_msg.result = 0;
        EXPECT_EQ(window.Main(), 0);
        EXPECT_EQ(window.mode, c.mode);
        layout_msg.result = 1;
        layout_msg.csr = c.cursor;
        EXPECT_EQ(window.Main(), c.expected) << c.mode << " " << c.cursor;
        EXPECT_EQ(window.mode, 1);
        layout_msg.csr = 0;  // answered: later frames keep the answer
        EXPECT_EQ(window.Main(), c.expected);
        window.Close();
        EXPECT_EQ(window.slot, -1);
        EXPECT_EQ(window.Main(), 0);
    }
    layout_msg.result = 0;
}

}  // namespace
