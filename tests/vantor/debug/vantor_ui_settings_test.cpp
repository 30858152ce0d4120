// The overlay's settings autosave: the settings file is written once the
// live settings have stayed unchanged for 500 ms after a change, and a
// change reported by a menu counts as one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/gamedata.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_haptics.h"

namespace VantorUiSettingsCases {

uint64_t g_now = 0;
uint64_t FakeTicks() { return g_now; }

class SettingsAutosave : public ::testing::Test {
protected:
    // The settings file lies in the process's user folder, which is fixed
    // once first asked for: each case starts without it and leaves none.
    void SetUp() override {
        ASSERT_NE(Vantor_ConfigPath(), nullptr);
        std::filesystem::remove(Vantor_ConfigPath());
        VantorUiTest::SetTicks(FakeTicks);
        VantorUiTest::ResetAutosave();
        Vantor_HapticsDefaults(&defaults);
        Vantor_HapticsSetSettings(&defaults);
    }
    void TearDown() override {
        Vantor_HapticsSetSettings(&defaults);
        VantorUiTest::SetTicks(nullptr);
        VantorUiTest::ResetAutosave();
        std::filesystem::remove(Vantor_ConfigPath());
    }
    static void FrameAt(uint64_t ms) {
        g_now = ms;
        VantorUi::PersistSettingsIfChanged();
    }
    static bool Written() { return std::filesystem::exists(Vantor_ConfigPath()); }

    Vantor_HapticsSettings defaults;
};

TEST_F(SettingsAutosave, WritesHalfASecondAfterTheLastChange) {
    FrameAt(1000);
    FrameAt(1016);
    EXPECT_FALSE(Written());
    Vantor_HapticsSettings s = defaults;
    s.strength = 0.25f;
    Vantor_HapticsSetSettings(&s);
    FrameAt(1100);  // the change is seen
    s.strength = 0.5f;
    Vantor_HapticsSetSettings(&s);
    FrameAt(1300);  // a second change restarts the wait
    FrameAt(1799);
    EXPECT_FALSE(Written());
    FrameAt(1800);
    ASSERT_TRUE(Written());
    EXPECT_NE(TestData::ReadText(Vantor_ConfigPath()).find("strength = 0.500"), std::string::npos);
    std::filesystem::remove(Vantor_ConfigPath());
    FrameAt(5000);
    EXPECT_FALSE(Written()) << "nothing changed since";
}

TEST_F(SettingsAutosave, AReportedChangeIsWrittenToo) {
    FrameAt(1000);
    g_now = 2000;
    VantorUi::NoteSettingsChanged();
    FrameAt(2499);
    EXPECT_FALSE(Written());
    FrameAt(2500);
    EXPECT_TRUE(Written());
}

TEST_F(SettingsAutosave, ChangesApartAreWrittenOnceAfterTheLast) {
    FrameAt(1000);
    Vantor_HapticsSettings s = defaults;
    for (int i = 0; i < 3; ++i) {
        s.strength = 0.1f * static_cast<float>(i + 1);
        Vantor_HapticsSetSettings(&s);
        FrameAt(1100 + 300 * i);  // 1100, 1400, 1700
        FrameAt(1100 + 300 * i + 299);
        EXPECT_FALSE(Written());
    }
    FrameAt(2199);
    EXPECT_FALSE(Written());
    FrameAt(2200);
    EXPECT_TRUE(Written());
}

TEST_F(SettingsAutosave, AChangeAtTickZeroCounts) {
    g_now = 0;
    VantorUi::NoteSettingsChanged();
    FrameAt(100);
    EXPECT_FALSE(Written());
    FrameAt(501);
    EXPECT_TRUE(Written());
}

TEST_F(SettingsAutosave, SeesAnEditOfTheTitleBlock) {
    FrameAt(1000);  // takes its first copy of the title block
    const float dim = vantor_config.title.dim;
    vantor_config.title.dim = dim > 0.5f ? 0.25f : 0.75f;
    FrameAt(1100);
    FrameAt(1599);
    EXPECT_FALSE(Written());
    FrameAt(1600);
    EXPECT_TRUE(Written());
    vantor_config.title.dim = dim;
}

TEST_F(SettingsAutosave, IgnoresFieldsOutsideTheComparedBlocks) {
    FrameAt(1000);
    const int fps_only = vantor_config.profiler_fps_only;
    vantor_config.profiler_fps_only = !fps_only;  // saved at once by its own item
    FrameAt(1100);
    FrameAt(5000);
    EXPECT_FALSE(Written());
    vantor_config.profiler_fps_only = fps_only;
}

TEST_F(SettingsAutosave, AnAppliedCaptureMarksTheSettingsDirty) {
    Vantor_InputResetBindings();
    FrameAt(1000);
    g_now = 1200;
    VantorUi::ArmCapture(1, 4, 3);
    VantorUi::ApplyCapture(Vantor_InputSource{VANTOR_INPUT_KEY, SDL_SCANCODE_T, 0, 0});
    FrameAt(1699);
    EXPECT_FALSE(Written());
    FrameAt(1700);
    EXPECT_TRUE(Written());
    Vantor_InputResetBindings();
}

}  // namespace VantorUiSettingsCases
