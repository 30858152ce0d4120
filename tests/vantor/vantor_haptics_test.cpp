// Rumble on a virtual pad with a manual clock.
#include "vantor/vantor_haptics.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/virtual_pad.h"
#include "vantor/vantor_haptics_internal.h"

namespace {

// The haptics code reads its time through a pointer to now_, so a test moves time by changing
// now_, and nothing depends on real waiting.
class Haptics : public testing::Test {
protected:
    // Called by each test and not from SetUp, because the tests differ in whether the pad has
    // trigger rumble. The clock is in place before the pad is handed over.
    void Attach(bool triggers) {
        TestPad::Options o;
        o.trigger_rumble = triggers;
        id_ = TestPad::Attach(o, &rumble_);
        ASSERT_NE(id_, 0u) << SDL_GetError();
        pad_ = SDL_OpenGamepad(id_);
        ASSERT_NE(pad_, nullptr);
        VantorHaptics::UseManualClock(&now_);
        Vantor_HapticsSetGamepad(pad_);
    }
    // The pad is released while the manual clock still works. The clock pointer is cleared at the
    // end, since now_ goes away with the fixture.
    void TearDown() override {
        Vantor_HapticsSetGamepad(nullptr);
        if (pad_) SDL_CloseGamepad(pad_);
        if (id_) TestPad::Detach(id_);
        VantorHaptics::UseManualClock(nullptr);
    }
    Vantor_HapticsStatus Status() {
        Vantor_HapticsStatus s;
        Vantor_HapticsGetStatus(&s);
        return s;
    }
    // Runs the 16 ms timer up to `until`.
    void RunTo(Uint64 until) {
        while (now_ + 16 <= until) {
            now_ += 16;
            VantorHaptics::Tick();
        }
        now_ = until;
        VantorHaptics::Tick();
    }
    Uint64 now_ = 1000;
    TestPad::Rumble rumble_;
    SDL_JoystickID id_ = 0;
    SDL_Gamepad* pad_ = nullptr;
};

TEST_F(Haptics, GameMotorsScaledByStrengthFor120ms) {
    Attach(true);
    Vantor_HapticsSettings s;
    Vantor_HapticsDefaults(&s);
    s.strength = 0.5f;
    Vantor_HapticsSetSettings(&s);
    EXPECT_EQ(Vantor_HapticsMotors(1, 128), 1);
    // The strength of 0.5 halves both motors. 128 of 255 widens to 128 * 257 = 32896 and gives
    // 16448 on the low one; the on/off motor goes from 65535 to 32767.5, rounded to 32768.
    EXPECT_EQ(rumble_.low, 16448);
    EXPECT_EQ(rumble_.high, 32768);
    // The motors were set at 1000, so 1119 is their last millisecond and 1120 the first one at
    // rest.
    RunTo(1119);
    EXPECT_GT(Status().levels[0], 0.0f);
    RunTo(1120);
    EXPECT_EQ(Status().levels[0], 0.0f);
    EXPECT_EQ(rumble_.low, 0);
    EXPECT_EQ(VantorHaptics::Tick(), 0u) << "idle: the timer stops";

    s.strength = 3.0f;
    s.trigger_strength = -1.0f;
    s.triggers = 5;
    Vantor_HapticsSetSettings(&s);
    Vantor_HapticsGetSettings(&s);
    EXPECT_EQ(s.strength, 1.0f);
    EXPECT_EQ(s.trigger_strength, 0.0f);
    EXPECT_EQ(s.triggers, 1);
}

// Raising the cue again every 33 ms keeps it at full level. After the last raise it holds for
// about 100 ms and fades to nothing at 180, so 140 is the middle of the fade. The two trigger
// levels are summed, so the test doesn't depend on which side carries the cue.
TEST_F(Haptics, SustainedCueHoldsThenFades) {
    TEST_CASE_APART();
    Attach(true);
    EXPECT_EQ(Status().trigger_mode, 2);
    for (int i = 0; i < 10; ++i) {
        Vantor_HapticsCue(VANTOR_CUE_HELD, 1.0f);
        RunTo(now_ + 33);
        EXPECT_GT(Status().levels[2] + Status().levels[3], 0.5f) << i;
    }
    // RunTo has already moved the clock 33 ms past the final cue, so that is taken off again.
    const Uint64 last = now_ - 33;  // the last raise
    RunTo(last + 99);
    EXPECT_GT(Status().levels[2] + Status().levels[3], 0.5f);
    RunTo(last + 140);  // halfway through the fade
    const float half = Status().levels[2] + Status().levels[3];
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.5f);
    RunTo(last + 180);
    EXPECT_EQ(Status().levels[2] + Status().levels[3], 0.0f);
    EXPECT_EQ(rumble_.left, 0);
}

// Camera cues are off by default, so the first shutter cue leaves no level. Once enabled, it lasts
// 55 ms: still felt at 54, gone one millisecond later.
TEST_F(Haptics, CameraCuesNeedTheSettingAndOnlyMoveTheRightTrigger) {
    Attach(true);
    Vantor_HapticsCue(VANTOR_CUE_SHUTTER, 1.0f);
    EXPECT_EQ(Status().levels[3], 0.0f);
    Vantor_HapticsSettings s;
    Vantor_HapticsDefaults(&s);
    s.camera = 1;
    Vantor_HapticsSetSettings(&s);
    Vantor_HapticsCue(VANTOR_CUE_SHUTTER, 1.0f);
    EXPECT_FLOAT_EQ(Status().levels[3], 0.8f);
    EXPECT_EQ(Status().levels[2], 0.0f);
    EXPECT_EQ(Status().levels[0], 0.0f);
    RunTo(now_ + 54);
    EXPECT_GT(Status().levels[3], 0.0f);
    RunTo(now_ + 1);
    EXPECT_EQ(Status().levels[3], 0.0f);
    EXPECT_STREQ(Vantor_HapticsCueName(9), "Shutter chance");
    EXPECT_STREQ(Vantor_HapticsCueName(10), "");
}

// Cues are dropped before any trigger call reaches the pad, while the ordinary motors still work:
// 255 * 257 = 65535.
TEST_F(Haptics, PadWithoutTriggerRumbleIgnoresCues) {
    Attach(false);
    EXPECT_EQ(Status().trigger_mode, 0);
    Vantor_HapticsCue(VANTOR_CUE_HIT, 1.0f);
    EXPECT_EQ(rumble_.trigger_calls, 0);
    EXPECT_EQ(Status().levels[2], 0.0f);
    Vantor_HapticsMotors(0, 255);
    EXPECT_EQ(rumble_.low, 65535);
    EXPECT_EQ(rumble_.high, 0);
}

// Each motor gets 450 ms, 300 on and 150 off, so motor 3 starts at 3 * 450 = 1350 and is last felt
// at 1649. After 4 * 450 = 1800 ms the timer has nothing left to do.
TEST_F(Haptics, MotorTestStepsThroughEveryMotor) {
    TEST_CASE_APART();
    Attach(true);
    const Uint64 start = now_;
    Vantor_HapticsTest();
    struct Sample {
        Uint64 at;
        int motor;  // -1 none
    } samples[] = {{0, 0}, {299, 0}, {300, -1}, {449, -1}, {450, 1}, {900, 2}, {1350, 3}, {1649, 3}, {1650, -1}};
    // The times must ascend, as RunTo only moves forward.
    for (const Sample& s : samples) {
        RunTo(start + s.at);
        const Vantor_HapticsStatus st = Status();
        for (int m = 0; m < 4; ++m)
            EXPECT_FLOAT_EQ(st.levels[m], m == s.motor ? 0.8f : 0.0f) << "t " << s.at << " motor " << m;
    }
    RunTo(start + 1800);
    EXPECT_EQ(VantorHaptics::Tick(), 0u);
}

TEST_F(Haptics, TriggerLevelsRoundToHundredths) {
    Attach(true);
    Vantor_HapticsPreview(VANTOR_CUE_SCENE);  // 0.5 on both triggers
    Vantor_HapticsSettings s;
    Vantor_HapticsDefaults(&s);
    s.trigger_strength = 0.912f;  // 0.456
    Vantor_HapticsSetSettings(&s);
    Vantor_HapticsPreview(VANTOR_CUE_SCENE);
    EXPECT_FLOAT_EQ(Status().levels[2], 0.46f);
    // 0.5 * 0.912 = 0.456 is rounded to 0.46 before it is scaled, so the pad gets 30146 and not
    // the 29884 that 0.456 would give.
    EXPECT_EQ(rumble_.left, static_cast<int>(0.46f * 65535.0f + 0.5f));
    // The clock has not moved since the second preview, which lasts 1280 ms in all: 1279 is still
    // felt, 1280 is not.
    RunTo(now_ + 1200 + 79);
    EXPECT_GT(Status().levels[2], 0.0f);
    RunTo(now_ + 1);
    EXPECT_EQ(Status().levels[2], 0.0f);
}

}  // namespace
