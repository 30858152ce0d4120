// The overlay's settings autosave: the settings file is written once the
// live settings have stayed unchanged for 500 ms after a change, and a
// change reported by a menu counts as one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/gamedata.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_haptics.h"

namespace {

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
        VantorUi::AutosaveSettings();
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

}  // namespace
