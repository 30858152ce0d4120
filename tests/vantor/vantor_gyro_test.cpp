// Gyro aiming on a virtual pad's sensor.
#include "vantor/vantor_gyro.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "support/child.h"
#include "support/virtual_pad.h"
#include "vantor/vantor_input.h"

namespace {

// Radians in one degree: samples go in as radians per second, while the status reports rates and
// bias in degrees per second.
constexpr float kDeg = 0.017453292f;

class Gyro : public testing::Test {
protected:
    void SetUp() override {
        id_ = TestPad::Attach({}, &pad_state_);
        ASSERT_NE(id_, 0u) << SDL_GetError();
        pad_ = SDL_OpenGamepad(id_);
        ASSERT_NE(pad_, nullptr);
        Vantor_GyroSetGamepad(pad_);
    }
    // Runs even when an assertion in SetUp failed, hence the check of pad_. The gyro code lets go
    // of the pad before it is closed, and the device is detached last.
    void TearDown() override {
        Vantor_GyroSetGamepad(nullptr);
        if (pad_) SDL_CloseGamepad(pad_);
        TestPad::Detach(id_);
    }
    // Hands the event straight to the gyro code, past SDL's queue. `ns` is the sensor's own time,
    // from which the step between samples is taken, so tests choose the gaps without waiting.
    void Sample(Uint64 ns, float x, float y, float z) {
        SDL_Event e{};
        e.type = SDL_EVENT_GAMEPAD_SENSOR_UPDATE;
        e.gsensor.which = id_;
        e.gsensor.sensor = SDL_SENSOR_GYRO;
        e.gsensor.data[0] = x;
        e.gsensor.data[1] = y;
        e.gsensor.data[2] = z;
        e.gsensor.sensor_timestamp = ns;
        Vantor_GyroEvent(&e);
    }
    Vantor_GyroStatus Status() {
        Vantor_GyroStatus s;
        Vantor_GyroGetStatus(&s);
        return s;
    }
    SDL_JoystickID id_ = 0;
    SDL_Gamepad* pad_ = nullptr;
    TestPad::Rumble pad_state_;
};

// Turning look off stops the sensor, and bad settings are corrected when stored: a NaN sensitivity
// becomes 0.1 and turn 7 becomes 0.
TEST_F(Gyro, SensorFollowsTheLookSetting) {
    Vantor_GyroStatus s = Status();
    EXPECT_TRUE(s.gamepad_present && s.gyro_present && s.gyro_active);
    EXPECT_FLOAT_EQ(s.rate_hz, 200.0f);
    EXPECT_TRUE(pad_state_.sensors_enabled);
    Vantor_GyroSettings set;
    Vantor_GyroDefaults(&set);
    set.look = 0;
    set.sensitivity = NAN;
    set.turn = 7;
    Vantor_GyroSetSettings(&set);
    EXPECT_FALSE(Status().gyro_active);
    Vantor_GyroGetSettings(&set);
    EXPECT_FLOAT_EQ(set.sensitivity, 0.1f);
    EXPECT_EQ(set.turn, 0);
    EXPECT_FALSE(Vantor_GyroSettingsAreDefault());

    // The real event path: a virtual sample arrives as a gamepad sensor event.
    set.look = 1;
    Vantor_GyroSetSettings(&set);
    // Empties the queue first, so that a sensor event found below can only come from the sample
    // sent next.
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    TestPad::Gyro(id_, 1000000, 0.0f, 1.0f, 0.0f);
    SDL_Event e;
    bool seen = false;
    while (SDL_PollEvent(&e)) {
        if (e.type != SDL_EVENT_GAMEPAD_SENSOR_UPDATE) continue;
        Vantor_GyroEvent(&e);
        seen = true;
    }
    ASSERT_TRUE(seen);
    // 1 rad/s is 1 / 0.017453292 = 57.295776 degrees per second, and a positive y reading gives a
    // negative yaw.
    EXPECT_NEAR(Status().yaw_rate, -57.295776f, 0.01f);
}

// Calibration completes after about 300 still samples, 300 * 5 ms = 1.5 s; the checks sit on
// either side of that sample. The bias is then the drift in degrees, for x 0.02 / kDeg = 1.146,
// and it is taken off the rate, so yaw reads about 0 although y still delivers -0.03.
TEST_F(Gyro, LearnsTheDriftWhileStill) {
    const float drift[3] = {0.02f, -0.03f, 0.01f};
    Uint64 ns = 1000000000;
    for (int i = 1; i <= 400; ++i) {  // 2 s at 200 Hz
        ns += 5000000;
        Sample(ns, drift[0], drift[1], drift[2]);
        if (i == 299) {
            EXPECT_LT(Status().calibration, 1.0f);
        }
        if (i == 301) {
            EXPECT_FLOAT_EQ(Status().calibration, 1.0f);
        }
    }
    const Vantor_GyroStatus s = Status();
    EXPECT_NEAR(s.bias_x, drift[0] / kDeg, 0.05f);
    EXPECT_NEAR(s.bias_y, drift[1] / kDeg, 0.05f);
    EXPECT_NEAR(s.bias_z, drift[2] / kDeg, 0.05f);
    EXPECT_NEAR(s.yaw_rate, 0.0f, 0.05f);

    Vantor_GyroRecalibrate();
    EXPECT_EQ(Status().calibration, 0.0f);
    EXPECT_EQ(Status().bias_x, 0.0f);
}

// Samples add up between polls, and Look gives the sum for the frame just polled. A request made
// before a poll keeps the aim on for the frame after it, which is why the last poll needs no new
// request in front of it.
TEST_F(Gyro, AimArrivesAFrameLateAndUsesTheRateAcrossGaps) {
    TEST_CASE_APART();
    Vantor_GyroPoll();
    Vantor_GyroRequestAim();
    float yaw = 1, pitch = 1;
    EXPECT_EQ(Vantor_GyroLook(&yaw, &pitch), 0);  // first frame of asking
    Sample(1000000000, 0.0f, -1.0f, 0.0f);        // no previous time: 1 / 200 s
    Sample(1080000000, 0.0f, -1.0f, 0.0f);        // 80 ms gap: 1 / 200 s again
    Vantor_GyroPoll();
    Vantor_GyroRequestAim();
    ASSERT_EQ(Vantor_GyroLook(&yaw, &pitch), 1);
    // Two samples of 1 rad/s, 0.005 s each, times 1.5 make 0.015. Had the 80 ms gap counted in
    // full, that sample alone would give 0.12.
    EXPECT_NEAR(yaw, 2 * 0.005f * 1.5f, 1e-5f);
    EXPECT_EQ(pitch, 0.0f);
    Sample(1085000000, 0.5f, 0.0f, 0.0f);  // 5 ms
    Vantor_GyroPoll();
    Vantor_GyroLook(&yaw, &pitch);
    EXPECT_NEAR(pitch, 0.5f * 0.005f * 1.5f, 1e-5f);

    // Suppressed input gives nothing.
    Vantor_InputSetMenuSuppressed(1);
    EXPECT_EQ(Vantor_GyroLook(&yaw, &pitch), 0);
    Vantor_InputSetMenuSuppressed(0);
}

TEST_F(Gyro, SoftDeadZoneAndRoll) {
    Vantor_GyroRequestAim();  // no calibration while aiming
    Vantor_GyroPoll();
    Vantor_GyroRequestAim();
    Sample(1000000000, 0.0f, -1.0f * kDeg, 0.0f);
    // Near the dead zone the rate is reduced and not cut: 1 degree per second comes out as 0.5.
    // The fast turns below pass at their full 57.3.
    EXPECT_NEAR(Status().yaw_rate, 0.5f, 1e-3f);

    Vantor_GyroSettings set;
    Vantor_GyroDefaults(&set);
    set.turn = 1;
    Vantor_GyroSetSettings(&set);
    Sample(1005000000, 0.0f, 1.0f, 0.0f);  // pointing sideways: nothing
    EXPECT_NEAR(Status().yaw_rate, 0.0f, 1e-3f);
    Sample(1010000000, 0.0f, 0.0f, -1.0f);  // tipping: turns
    // With turn set to 1 the yaw rate comes from z instead of y, again with its sign turned.
    EXPECT_NEAR(Status().yaw_rate, 57.295776f, 0.01f);

    SDL_Event lost{};
    lost.type = SDL_EVENT_WINDOW_FOCUS_LOST;
    Vantor_GyroEvent(&lost);
    // Losing focus clears the rate at once, without waiting for another sample.
    EXPECT_EQ(Status().yaw_rate, 0.0f);
}

}  // namespace
