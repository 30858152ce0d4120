// The game's pad layer over the emulated pad.
#include "game/system/pad_wrk.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/player/player.h"
#include "game/system/vib_pulse.h"
#include "support/virtual_pad.h"
#include "vantor/vantor_input.h"
#include "support/test_keys.h"

namespace {

// SetUp spends the six set-up frames, so a case's first own PadFrameUpdate already delivers
// buttons. A failed ASSERT there makes gtest skip the case body.
class PadWrk : public testing::Test {
protected:
    void SetUp() override {
        TestKeys::Install();
        PadInitAll();
        // The setup machine takes a frame per step; buttons come on the sixth.
        for (int i = 0; i < 5; ++i) {
            PadFrameUpdate();
            ASSERT_NE(pad_wrk[0].setup_phase, 99) << i;
        }
        PadFrameUpdate();
        ASSERT_EQ(pad_wrk[0].setup_phase, 99);
        ASSERT_EQ(pad_wrk[0].pad_id, 0x79);
    }
    // A case may bind buttons anew; the next starts from the defaults.
    void TearDown() override {
        Vantor_InputShutdown();
        Vantor_InputResetBindings();
        TestKeys::Remove();
    }
};

TEST_F(PadWrk, RepeatOnTheTenthFrameThenEveryFive) {
    TestKeys::Set(SDL_SCANCODE_SPACE, true);
    std::vector<int> repeats;
    for (int frame = 0; frame < 21; ++frame) {
        PadFrameUpdate();
        EXPECT_TRUE(pad_wrk[0].held & PAD_CROSS);
        EXPECT_EQ((pad_wrk[0].pressed & PAD_CROSS) != 0, frame == 0);
        if (pad_wrk[0].repeat & PAD_CROSS) repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{0, 10, 15, 20}));
    EXPECT_EQ(PadGetCount(6, 0), 21);  // CROSS in game order
    EXPECT_EQ(pad_wrk[0].pressure[6], 255);

    // Another button restarts the count.
    TestKeys::Set(SDL_SCANCODE_Q, true);
    PadFrameUpdate();
    // Space is still down, yet the repeat is SQUARE alone: the fresh press takes it over and CROSS
    // drops out of it.
    EXPECT_EQ(pad_wrk[0].repeat, PAD_SQUARE);
    EXPECT_EQ(pad_wrk[0].repeat_timer, 0);

    // Port 1 never has a pad.
    EXPECT_EQ(pad_wrk[1].connected, 0);
    EXPECT_EQ(pad_wrk[1].held, 0);
    EXPECT_EQ(pad_wrk[1].analog[0], 127);
}

TEST_F(PadWrk, SticksLocksAndDpadMode) {
    PadFrameUpdate();
    // Directions run clockwise from up in eighths of a turn, as 0 for up, 2 for right and 5 for
    // down-left show; 255 means centred.
    EXPECT_EQ(pad_wrk[0].stick_dir[0], 255);
    TestKeys::Set(SDL_SCANCODE_W, true);  // left Y 0, X 127
    PadFrameUpdate();
    EXPECT_EQ(pad_wrk[0].analog[3], 0);
    EXPECT_EQ(pad_wrk[0].stick_dir[0], 0);
    PadFrameUpdate();
    // The count is 0 on the frame a direction appears, so the second frame reads 1; the turn to
    // the right further down sets it back to 0.
    EXPECT_EQ(pad_wrk[0].dir_frames[0], 1);
    EXPECT_EQ(pad_wrk[0].held & PAD_UP, 0);
    pad_wrk[0].stick_as_dpad = 1;
    PadFrameUpdate();
    EXPECT_TRUE(pad_wrk[0].held & PAD_UP);
    pad_wrk[0].stick_as_dpad = 0;
    TestKeys::Set(SDL_SCANCODE_W, false);
    TestKeys::Set(SDL_SCANCODE_D, true);  // X 255, Y 127
    PadFrameUpdate();
    EXPECT_EQ(pad_wrk[0].stick_dir[0], 2);
    EXPECT_EQ(pad_wrk[0].dir_frames[0], 0);
    EXPECT_GT(PadGetStickFloat(0, 0, 0), 1.5f);

    // -1 locks both ports and PadLockReset(0) frees port 0 alone, which is why port 1 still reads
    // as locked at the end. D is still down, so 127 here comes from the lock and not from the
    // stick.
    PadLockSet(-1);
    EXPECT_EQ(PadGetAnalogRaw(2, 0), 127);
    EXPECT_EQ(PadGetStickByte(0, 0, 0), 127);
    TestKeys::Set(SDL_SCANCODE_SPACE, true);
    PadFrameUpdate();
    EXPECT_EQ(CheckPadTrgPlaySe(PAD_CROSS, 1, 0), 0);
    PadLockReset(0);
    // No PadFrameUpdate runs after the reset, yet CROSS and X 255 are there at once: the lock
    // hides input in these query functions while pad_wrk goes on being filled.
    EXPECT_EQ(CheckPadNowPlaySe(PAD_CROSS, -1, 0), 1);
    EXPECT_EQ(PadGetAnalogRaw(2, 0), 255);
    EXPECT_TRUE(IsPadLocked(1));
}

TEST_F(PadWrk, GamepadPressureAndCentredStick) {
    TestPad::Rumble rumble;
    const SDL_JoystickID id = TestPad::Attach({}, &rumble);
    ASSERT_NE(id, 0u) << SDL_GetError();
    Vantor_InputRefreshDevices();
    PadFrameUpdate();  // opens the pad
    // CROSS through a trigger with no threshold, pressed only a little.
    Vantor_InputButtonBinding cross{};
    Vantor_InputSourceFromString("axis+:righttrigger@0", &cross.sources[0]);
    Vantor_InputSetButtonBinding(5, &cross);
    Vantor_InputButtonBinding r2{};
    // The empty binding leaves entry 11 without a source, so the trigger drives CROSS alone.
    Vantor_InputSetButtonBinding(11, &r2);
    // SDL maps the raw trigger range of -32768 to 32767 onto 0 to 32767, so 2000 above the bottom
    // is a travel of about 1000, and 1000 * 255 / 32767 is 7 in whole numbers.
    TestPad::Axis(id, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, -32768 + 2 * 1000);
    PadFrameUpdate();
    char active[64];
    ASSERT_EQ(Vantor_InputGetActiveGamepad(active, sizeof active, nullptr, 0), 1);
    const int travel = SDL_GetGamepadAxis(SDL_GetGamepadFromID(id), SDL_GAMEPAD_AXIS_RIGHT_TRIGGER);
    ASSERT_EQ(travel * 255 / 32767, 7) << travel;
    EXPECT_EQ(pad_wrk[0].held & PAD_CROSS, 0) << "pressure 7 reads as released";
    EXPECT_EQ(pad_wrk[0].pressure[6], 0);
    TestPad::Axis(id, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 0);
    PadFrameUpdate();
    EXPECT_TRUE(pad_wrk[0].held & PAD_CROSS);
    EXPECT_GT(pad_wrk[0].pressure[6], 120);

    struct Case {
        Sint16 x, y;
        uint8_t dir;
    } cases[] = {{5782, -7068, 255}, {0, -32768, 0}, {32767, 0, 2}, {-32768, 32767, 5}};
    for (const Case& c : cases) {
        TestPad::Axis(id, SDL_GAMEPAD_AXIS_LEFTX, c.x);
        TestPad::Axis(id, SDL_GAMEPAD_AXIS_LEFTY, c.y);
        PadFrameUpdate();
        EXPECT_EQ(pad_wrk[0].stick_dir[0], c.dir) << int(pad_wrk[0].analog[2]) << "," << int(pad_wrk[0].analog[3]);
    }
    EXPECT_EQ(pad_wrk[0].analog[2], 0);

    // The small motor for three frames, sent from the next frame on.
    std::vector<int> sent;
    pad_wrk[0].small_motor_frames = 3;
    for (int i = 0; i < 6; ++i) {
        // -1 marks a frame in which no rumble call came, since a real level lies between 0 and
        // 65535.
        rumble.high = -1;
        PadFrameUpdate();
        sent.push_back(rumble.high);
    }
    // SDL passes on changes only: on from the next frame, off three frames later.
    EXPECT_EQ(sent, (std::vector<int>{-1, 65535, -1, -1, 0, -1}));
    TestPad::Detach(id);
}

TEST_F(PadWrk, HeartbeatPulse) {
    const float a[3] = {0, 0, 0}, b[3] = {0, 550, 0};
    VibPulseReqDist(100, 1000, a, b);
    VibPulseMain();  // starts the first beat
    EXPECT_EQ(vib_pulse.interval, 45);
    EXPECT_EQ(vib_pulse.strength, 191);
    EXPECT_EQ(vib_pulse.beat_left, 18);
    int beat_frames = 0;
    while (vib_pulse.beat_left > 0) {
        VibPulseMain();
        ++beat_frames;
        EXPECT_EQ(pad_wrk[0].large_motor_level, 191);
    }
    EXPECT_EQ(beat_frames, 18);
    // From one beat's start to the next takes 64 calls: 18 for the beat, 45 to bring wait down to
    // 0 and one more that starts the new beat.
    for (int i = 0; i < 45; ++i) VibPulseMain();
    EXPECT_EQ(vib_pulse.wait, 0);
    VibPulseMain();
    EXPECT_EQ(vib_pulse.beat_left, 18);

    GetOptionWrk()->vibration = 0;
    // A beat is under way with 18 frames left, so the motor fields are cleared by hand first; a
    // non-zero count afterwards could only come from this call.
    pad_wrk[0].large_motor_level = 0;
    pad_wrk[0].large_motor_frames = 0;
    VibPulseMain();
    EXPECT_EQ(pad_wrk[0].large_motor_frames, 0);
    GetOptionWrk()->vibration = 1;
    VibPulseClear();
    VibPulseMain();
    EXPECT_EQ(vib_pulse.beat_left, 0);
}

TEST(PadKeyCfg, TypesAndSceOrder) {
    EXPECT_EQ(PadKeyGetConfig(0, 5), static_cast<uint32_t>(PAD_L2 | PAD_SQUARE));
    EXPECT_EQ(PadKeyGetConfig(2, 3), PAD_R1);
    EXPECT_EQ(PadKeyGetConfig(1, 19), PAD_CIRCLE);
    EXPECT_EQ(PadKeyGetConfig(3, 0), 0u);
    EXPECT_EQ(PadGetSceButton(0), PAD_RIGHT);
    EXPECT_EQ(PadGetSceButton(15), PAD_SELECT);
    GetOptionWrk()->button_type = 2;
    // pad_key holds the buttons of the chosen type, and PadKeyUpdate fills it from the option, so
    // the check below needs this call after the change.
    PadKeyUpdate();
    EXPECT_EQ(pad_key[12], PAD_TRIANGLE);
    GetOptionWrk()->button_type = 0;
}

}  // namespace
