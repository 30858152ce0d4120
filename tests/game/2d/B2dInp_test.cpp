// Layout input events: the update's direction hook, wait count-down, event
// order and the label it plays; record errors.
#include "game/2d/B2dInp.h"

#include "game/2d/B2dFile.h"
#include "support/b2d_recorder.h"

#include <gtest/gtest.h>

namespace {

using TestB2d::CallsOf;
using TestB2d::Form;
using TestB2d::Loaded;
using TestB2d::Writer;

int g_mask;
int64_t g_seen_wait;

int Direction(const B2D_HOOK_ARGS* a) {
    g_seen_wait = a->slot[0];
    return g_mask;
}

class B2dInp : public testing::Test {
protected:
    void SetUp() override {
        TestB2d::ResetEngine();
        g_mask = 0;
    }
};

TEST_F(B2dInp, UpdatePlaysTheBoundLabelDiagonalsFirst) {
    const Writer w = Writer()
                         .Label("_RegistSprite_", 0, 2)
                         .Sprite(1, 0, 0, 0, 8, 8)
                         .Input(0, "go_up")
                         .Input(1, "go_up_right")
                         .Input(8, "button")
                         .End()
                         .Label("go_up")
                         .Sprite(2, 0, 0, 0, 8, 8)
                         .End()
                         .Label("go_up_right", 0, 5)
                         .Sprite(3, 0, 0, 0, 8, 8)
                         .Input(0, "go_up")
                         .End()
                         .Label("button")
                         .Sprite(4, 0, 0, 0, 8, 8)
                         .End();
    Loaded l(2, w);
    // Without a direction hook nothing happens.
    EXPECT_EQ(B2dInpUpdate(2), 0);
    EXPECT_EQ(B2dInpGetWait(2), 2);

    B2dInpSetDirFunc(Direction);
    g_mask = 1 | 2 | 0x10;  // up, right and a button: the diagonal wins
    EXPECT_EQ(B2dInpUpdate(2), 0);
    EXPECT_EQ(g_seen_wait, 2);
    EXPECT_EQ(B2dInpGetWait(2), 5);  // counted down, then set by the label played
    TestB2d::Calls().clear();
    EXPECT_NE(l.Item(3), nullptr);
    EXPECT_EQ(B2dCtlFindItem(2, 2), nullptr);
    EXPECT_EQ(B2dCtlFindItem(2, 4), nullptr);

    // The played label rebound only "up".
    EXPECT_EQ(B2dInpUpdate(2), 0);
    EXPECT_EQ(g_seen_wait, 5);
    EXPECT_EQ(B2dInpGetWait(2), 0);
    EXPECT_NE(l.Item(2), nullptr);
    g_mask = 0;
    EXPECT_EQ(B2dInpUpdate(2), 0);
    EXPECT_EQ(B2dInpGetWait(2), 0);  // stays at 0
}

TEST_F(B2dInp, RecordErrors) {
    EXPECT_EQ(B2dInpSetLabel(45, 0, "a"), -2);
    EXPECT_EQ(B2dInpSetLabel(0, 18, "a"), -1);
    EXPECT_EQ(B2dInpSetLabel(0, -1, "a"), -1);
    EXPECT_EQ(B2dInpClearLabels(-3), -1);
    EXPECT_EQ(B2dInpUpdate(45), -1);
    EXPECT_EQ(B2dInpGetEntry(45), nullptr);
    auto errors = CallsOf(Form::Error);
    ASSERT_EQ(errors.size(), 6u);
    const int lines[] = {58, 103, 103, 119, 58, 58};
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].slot[2], lines[i]);
        EXPECT_EQ(errors[i].text, "B2dInp");
    }
    EXPECT_EQ(errors[0].slot[0], 45);  // the layout number

    // An unusable record refuses bindings.
    B2D_INP* record = B2dInpGetEntry(3);
    record->state = -4;
    EXPECT_EQ(B2dInpSetLabel(3, 0, "a"), -2);
    EXPECT_EQ(CallsOf(Form::Error).back().slot[0], -4);
    EXPECT_EQ(CallsOf(Form::Error).back().slot[2], 62);
    record->state = 0;
}

}  // namespace
