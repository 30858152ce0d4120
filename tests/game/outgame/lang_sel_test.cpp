// The language choice: where its list starts, how it wraps, what a decision
// stores, its fade, the soft reset it holds off, and the way on to the boot.
#include "game/outgame/lang_sel.h"

#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/screen_harness.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPhase = 2;

class LangSel : public TestScreens::Harness {
protected:
    // Enters the screen with a language code and steps to the choice.
    void Open(int code) {
        // The code is set before entering, since the list picks its starting row from it. A failed
        // assert below ends only this helper, and the calling test runs on.
        GetSysWrk()->language = code;
        ASSERT_TRUE(Enter(kPhase));
        // The cap of 60 frames turns a screen that never reaches the choice into a failed assert
        // instead of a hang.
        for (int i = 0; i < 60 && lang_sel_ctrl.step != 5; ++i) Step();
        ASSERT_EQ(lang_sel_ctrl.step, 5);
    }
    void TearDown() override {
        GetSysWrk()->language = 2;
        Harness::TearDown();
    }
};

TEST_F(LangSel, StartsOnTheCurrentLanguageOrTheFirst) {
    // Codes 2 to 6 start on row code - 2, so 6 gives 4; codes outside that range fall back to row
    // 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {7, 0}, {2, 0}, {4, 2}, {6, 4}};
    for (auto [code, index] : cases) {
        GetSysWrk()->language = code;
        init_LangSel_Main();
        EXPECT_EQ(lang_sel_ctrl.index, index) << code;
        end_LangSel_Main();
    }
}

TEST_F(LangSel, FadesInAt32AFrameThenWrapsAndStoresTheChoice) {
    GetSysWrk()->language = 2;
    ASSERT_TRUE(Enter(kPhase));
    for (int i = 0; i < 60 && lang_sel_ctrl.step != 4; ++i) Step();
    ASSERT_EQ(lang_sel_ctrl.step, 4);
    std::vector<int> alphas;
    while (lang_sel_ctrl.step == 4) {
        Step();
        // Read after the step, so the last entry, 128, comes from the frame that has already left
        // step 4.
        alphas.push_back(lang_sel_ctrl.alpha);
    }
    EXPECT_EQ(alphas, (std::vector<int>{32, 64, 128}));

    Step(PAD_UP);
    EXPECT_EQ(lang_sel_ctrl.index, 4);
    Step(PAD_DOWN);
    EXPECT_EQ(lang_sel_ctrl.index, 0);
    Step(PAD_DOWN);
    Step(PAD_DOWN);
    Step(PAD_DOWN);
    EXPECT_EQ(lang_sel_ctrl.index, 3);
    EXPECT_TRUE(Sounded(0x1A9B0000));
    Step(PAD_CROSS);
    // Row 3 is stored as code 3 + 2 = 5.
    EXPECT_EQ(GetSysWrk()->language, 5);
    EXPECT_TRUE(Sounded(0x1A9B0003));
    EXPECT_GE(StepUntil(3), 0);
    EXPECT_TRUE(Changed(2, 3));
}

TEST_F(LangSel, TheSoftResetChordDoesNothingWhileItRuns) {
    Open(3);
    SYS_WRK* sys = GetSysWrk();
    EXPECT_EQ(sys->soft_reset_lock, 1);
    for (int i = 0; i < 90; ++i) {
        // The chord is written straight to the pad and checked by hand, without stepping the
        // screen.
        pad_wrk[0].held = PAD_L1 | PAD_L2 | PAD_R1 | PAD_R2 | PAD_START | PAD_SELECT;
        sys->CheckSoftReset();
    }
    pad_wrk[0].held = 0;
    EXPECT_FALSE(sys->IsSoftResetCountOver());
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(3), 0);
    // The lock is released by the time phase 3 is reached.
    EXPECT_EQ(sys->soft_reset_lock, 0);
}

}  // namespace
