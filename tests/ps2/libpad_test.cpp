// The emulated pad block built from key, gamepad and scripted input.
#include "ps2/libpad.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "support/child.h"
#include "support/virtual_pad.h"
#include "vantor/vantor_input.h"
#include "support/test_keys.h"

namespace {

// Drives the emulated pad through keys, a virtual gamepad and an environment script, and checks
// the bytes scePadRead hands back. Buttons sit in bytes 2 and 3, where a cleared bit means
// pressed, sticks in bytes 4 to 7 and pressures in bytes 8 to 19. The fixture installs the test
// keys and opens the pad before a test, and Read fetches one block. Reads also advance the key
// ramps and the script, so how many are made matters as much as the input set before them. The
// scripted cases run in child processes instead of on the fixture.
class Pad : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the first read, or a script inherited from the environment would add
        // its own presses to the blocks checked here.
        unsetenv("VANTOR_AUTOPAD");
        TestKeys::Install();
        ASSERT_EQ(scePadInit(0), 1);
    }
    void TearDown() override {
        Vantor_InputShutdown();
        TestKeys::Remove();
    }
    // Fills the block with 0xAA beforehand, a value the neutral block does not contain, so a byte
    // scePadRead leaves unwritten fails a comparison. Each call is one pad read and so moves a key
    // ramp by one step.
    std::array<uint8_t, 32> Read() {
        std::array<uint8_t, 32> block;
        block.fill(0xAA);
        EXPECT_EQ(scePadRead(0, 0, block.data()), 1);
        return block;
    }
};

TEST_F(Pad, NeutralBlockAndOtherPorts) {
    const auto block = Read();
    const uint8_t expected_head[8] = {0x00, 0x79, 0xFF, 0xFF, 0x7F, 0x7F, 0x7F, 0x7F};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block[i], expected_head[i]) << i;
    for (int i = 8; i < 20; ++i) EXPECT_EQ(block[i], 0x00) << i;
    for (int i = 20; i < 32; ++i) EXPECT_EQ(block[i], 0xFF) << i;

    // A refused read must leave the caller's buffer alone: port 1 returns 0 and all 32 bytes keep
    // their 0x5A.
    std::array<uint8_t, 32> untouched;
    untouched.fill(0x5A);
    EXPECT_EQ(scePadRead(1, 0, untouched.data()), 0);
    for (uint8_t b : untouched) EXPECT_EQ(b, 0x5A);
    EXPECT_EQ(scePadRead(0, 0, nullptr), 0);
    EXPECT_EQ(scePadGetState(0, 0), 6);
    EXPECT_EQ(scePadGetState(1, 0), 0);
    EXPECT_EQ(scePadInfoMode(0, 0, 1, 0), 7);
    EXPECT_EQ(scePadInfoMode(0, 0, 3, 0), 0);
    EXPECT_EQ(scePadInfoAct(0, 0, -1, 0), 2);
    EXPECT_EQ(scePadInfoAct(0, 0, 1, 0), 1);
    EXPECT_EQ(scePadInfoAct(0, 0, 2, 0), 0);
    EXPECT_EQ(scePadSetActDirect(0, 0, nullptr), 0);
}

// Each expected value is 0xFF with a single bit cleared: CROSS clears bit 6 of byte 3 (0xBF), L2
// clears bit 0 (0xFE).
TEST_F(Pad, BoundKeysPressButtonsWithFullPressure) {
    struct Case {
        SDL_Scancode key;
        int byte;
        uint8_t value;
        int pressure_byte;  // -1 for buttons without pressure
    } cases[] = {
        {SDL_SCANCODE_SPACE, 3, 0xBF, 14},   // CROSS
        {SDL_SCANCODE_UP, 2, 0xEF, 10},      // UP
        {SDL_SCANCODE_ESCAPE, 2, 0xF7, -1},  // START
        {SDL_SCANCODE_Z, 3, 0xFE, 18},       // L2
        {SDL_SCANCODE_V, 2, 0xFB, -1},       // R3
    };
    for (const Case& c : cases) {
        TestKeys::Set(c.key, true);
        const auto block = Read();
        EXPECT_EQ(block[c.byte], c.value) << SDL_GetScancodeName(c.key);
        // Walks the whole pressure range, so a press that also raised a neighbour's pressure would
        // fail, and a button without pressure (-1) must leave every one at 0.
        for (int i = 8; i < 20; ++i) EXPECT_EQ(block[i], i == c.pressure_byte ? 255 : 0) << SDL_GetScancodeName(c.key);
        TestKeys::Set(c.key, false);
    }
}

TEST_F(Pad, KeyRampsSteerTheAimStick) {
    TestKeys::Set(SDL_SCANCODE_J, true);  // right X toward 0, ramp 6
    // Six reads take the stick from centre to the edge, one sixth of full travel each. With (value
    // + 32768) / 257 as the byte, the first step is (-5461 + 32768) / 257 = 106 and the third
    // (-16383 + 32768) / 257 = 63. The seventh read shows that the ramp stops at 0.
    const int expected[] = {106, 85, 63, 42, 21, 0, 0};
    for (int e : expected) EXPECT_EQ(Read()[4], e);
    TestKeys::Set(SDL_SCANCODE_J, false);
    // Release does not snap to centre: one read takes a single step back, from six sixths to five,
    // which is byte 21 again.
    EXPECT_EQ(Read()[4], 21);  // ramps back

    // With a ramp of 1 the full deflection is there on the first read, and opposing keys are back
    // at centre just as quickly.
    TestKeys::Set(SDL_SCANCODE_A, true);  // left X, ramp 1
    EXPECT_EQ(Read()[6], 0);
    TestKeys::Set(SDL_SCANCODE_D, true);  // both: back to centre
    EXPECT_EQ(Read()[6], 127);
}

TEST_F(Pad, MenuSuppressionReadsNeutralAndHoldsKeysUntilReleased) {
    TestKeys::Set(SDL_SCANCODE_SPACE, true);
    TestKeys::Set(SDL_SCANCODE_W, true);
    EXPECT_EQ(Read()[3], 0xBF);
    // Suppression hides input that is still physically held: Space and W stay down, yet the button
    // byte and the left Y byte read neutral.
    Vantor_InputSetMenuSuppressed(1);
    EXPECT_TRUE(Vantor_InputIsSuppressed());
    EXPECT_FALSE(Vantor_InputMenuPointerFree());
    auto block = Read();
    EXPECT_EQ(block[3], 0xFF);
    EXPECT_EQ(block[7], 127);
    // Lifting suppression does not bring held keys back at once. The reads below follow Space
    // while still held, after release and after a new press, and only the new press reaches the
    // game, so a key used in the menu cannot leak into play.
    Vantor_InputSetMenuSuppressed(0);
    block = Read();
    EXPECT_EQ(block[3], 0xFF) << "Space still held from the menu stays released";
    TestKeys::Set(SDL_SCANCODE_SPACE, false);
    EXPECT_EQ(Read()[3], 0xFF);
    TestKeys::Set(SDL_SCANCODE_SPACE, true);
    EXPECT_EQ(Read()[3], 0xBF);

    // The two capture arguments act separately: capturing with the first alone takes the pointer
    // and leaves the menu keys free.
    Vantor_InputSetUiCapture(1, 0);
    EXPECT_FALSE(Vantor_InputMenuPointerFree());
    EXPECT_TRUE(Vantor_InputMenuKeysFree());
}

TEST_F(Pad, BindingsTablesAndDefaults) {
    EXPECT_TRUE(Vantor_InputBindingsAreDefault());
    Vantor_InputButtonBinding b;
    // Button 5 is CROSS, the same button the Space case reads in byte 3. Valid indices end at 15,
    // so 16 and -1 are both refused.
    ASSERT_TRUE(Vantor_InputGetButtonBinding(5, &b));
    EXPECT_EQ(b.sources[0].kind, VANTOR_INPUT_KEY);
    EXPECT_EQ(b.sources[0].code, SDL_SCANCODE_SPACE);
    EXPECT_EQ(b.sources[1].kind, VANTOR_INPUT_BUTTON);
    EXPECT_EQ(b.sources[2].kind, VANTOR_INPUT_NONE);
    EXPECT_FALSE(Vantor_InputGetButtonBinding(16, &b));
    EXPECT_FALSE(Vantor_InputSetButtonBinding(-1, &b));

    // Zero-initialised, so the slots not filled below hold no source. Setting the binding replaces
    // the whole record, which is why Space stops working as CROSS.
    Vantor_InputButtonBinding cross{};
    ASSERT_TRUE(Vantor_InputSourceFromString("key:Return", &cross.sources[0]));
    ASSERT_TRUE(Vantor_InputSetButtonBinding(5, &cross));
    EXPECT_FALSE(Vantor_InputBindingsAreDefault());
    TestKeys::Set(SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(Read()[3], 0xBF);
    TestKeys::Set(SDL_SCANCODE_RETURN, false);
    TestKeys::Set(SDL_SCANCODE_SPACE, true);
    EXPECT_EQ(Read()[3], 0xFF);

    Vantor_InputResetBindings();
    EXPECT_TRUE(Vantor_InputBindingsAreDefault());
    // Space has been down since before the reset, and the restored binding picks it up without a
    // new press, unlike a key held through menu suppression.
    EXPECT_EQ(Read()[3], 0xBF);
}

// Round trip between binding text and record. The prefix is case-sensitive, a name is required,
// and the number after @ is the threshold. An axis without one gets 8000, and printing leaves that
// default out, so "axis+:lefty@8000" comes back as "axis+:lefty". For keys the number is stored
// but not printed, and the unreadable one in "pad:a@x" becomes 0.
TEST(InputSourceText, ParsesAndPrints) {
    struct Case {
        const char* text;
        bool ok;
        Vantor_InputSource parsed;
        const char* printed;
    } cases[] = {
        {"axis-:lefty@12000", true, {3, SDL_GAMEPAD_AXIS_LEFTY, -1, 12000}, "axis-:lefty@12000"},
        {"axis+:lefty@8000", true, {3, SDL_GAMEPAD_AXIS_LEFTY, 1, 8000}, "axis+:lefty"},
        {"axis+:righttrigger", true, {3, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 1, 8000}, "axis+:righttrigger"},
        {"key:E@5", true, {1, SDL_SCANCODE_E, 0, 5}, "key:E"},
        {"key:Left Shift", true, {1, SDL_SCANCODE_LSHIFT, 0, 0}, "key:Left Shift"},
        {"key:,", true, {1, SDL_SCANCODE_COMMA, 0, 0}, "key:,"},
        {"pad:a@x", true, {2, SDL_GAMEPAD_BUTTON_SOUTH, 0, 0}, "pad:a"},
        {"none", true, {0, 0, 0, 0}, nullptr},
        {"Key:E", false, {}, nullptr},
        {"key:", false, {}, nullptr},
        {"pad:nosuch", false, {}, nullptr},
        {"axis+:", false, {}, nullptr},
        {"NONE", false, {}, nullptr},
        {"", false, {}, nullptr},
        {"key:@5", false, {}, nullptr},
    };
    for (const Case& c : cases) {
        // Nines in every field make any write by a failed parse visible; a caller can therefore
        // keep its old binding when the text is bad.
        const Vantor_InputSource before{9, 9, 9, 9};
        Vantor_InputSource s = before;
        EXPECT_EQ(Vantor_InputSourceFromString(c.text, &s), c.ok ? 1 : 0) << c.text;
        if (!c.ok) {
            EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << c.text << " leaves the record";
            continue;
        }
        EXPECT_EQ(s.kind, c.parsed.kind) << c.text;
        EXPECT_EQ(s.code, c.parsed.code) << c.text;
        EXPECT_EQ(s.direction, c.parsed.direction) << c.text;
        EXPECT_EQ(s.threshold, c.parsed.threshold) << c.text;
        char text[128];
        // A source of kind none has no text form: the call returns 0 and still leaves an empty
        // string in the buffer.
        EXPECT_EQ(Vantor_InputSourceToString(&s, text, sizeof text), c.printed ? 1 : 0) << c.text;
        EXPECT_STREQ(text, c.printed ? c.printed : "") << c.text;
    }
    // A name longer than 127 characters, a null text and a text that does not fit.
    std::string long_name = "key:" + std::string(128, 'A');
    Vantor_InputSource s{};
    EXPECT_EQ(Vantor_InputSourceFromString(long_name.c_str(), &s), 0);
    EXPECT_EQ(Vantor_InputSourceFromString(nullptr, &s), 0);
    const Vantor_InputSource shift{1, SDL_SCANCODE_LSHIFT, 0, 0};
    // "key:Left Shift" needs 15 bytes with its terminator, so 8 are too few and the call reports
    // failure.
    char small[8];
    EXPECT_EQ(Vantor_InputSourceToString(&shift, small, sizeof small), 0);
    // A button code with no name fails in the same way as kind none, with the buffer emptied.
    const Vantor_InputSource unknown{2, 999, 0, 0};
    char text[32];
    EXPECT_EQ(Vantor_InputSourceToString(&unknown, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

// The script is read at a process's first pad read: each case reads it in a
// child started for it.
void ScriptedPressesAndStick() {
    // Entries read as start:NAME*length, split by commas or spaces, and start counts pad reads
    // from 1. Those with an unknown name, a lower-case name or a start that is no number are
    // skipped without disturbing the entries around them.
    setenv("VANTOR_AUTOPAD", "120:CROSS*2, 300:LSUP*30 bad 5:NOPE 7:cross x:UP 10:START", 1);
    ASSERT_EQ(scePadInit(0), 1);
    std::array<uint8_t, 32> block;
    for (int read = 1; read <= 340; ++read) {
        ASSERT_EQ(scePadRead(0, 0, block.data()), 1);
        // 120:CROSS*2 covers reads 120 and 121. In the same way 300:LSUP*30 covers 300 to 329, and
        // START without a length covers 10 to 12.
        const bool cross = read == 120 || read == 121;
        EXPECT_EQ(block[3] == 0xBF, cross) << read;
        EXPECT_EQ(block[14], cross ? 255 : 0) << read;
        EXPECT_EQ(block[7], read >= 300 && read < 330 ? 0 : 127) << read;
        EXPECT_EQ(block[2] == 0xF7, read >= 10 && read < 13) << read;  // START, 3 reads by default
    }
    unsetenv("VANTOR_AUTOPAD");
}

void GarbageIsIgnored() {
    // Mixes empty fields with numbers too large for their type. As a signed 32-bit value
    // 4294967295 would wrap to -1, and with a length of 2147483647 such an entry would cover the
    // very first read. UP and R3 both live in byte 2, so a wrapped start would show there.
    setenv("VANTOR_AUTOPAD", ":::,,**:*9999999999999999999:UP*-5 4294967295:R3*2147483647 ", 1);
    ASSERT_EQ(scePadInit(0), 1);
    std::array<uint8_t, 32> block;
    ASSERT_EQ(scePadRead(0, 0, block.data()), 1);
    EXPECT_EQ(block[2], 0xFF);
    EXPECT_EQ(block[3], 0xFF);
    unsetenv("VANTOR_AUTOPAD");
}

// The checks sit in a void function because ASSERT_ macros leave with a plain return, which a
// function returning a status cannot use. The name string is what links this action to the test
// that starts it.
TEST_CHILD_ACTION("autopad-script", ScriptInChild) {
    ScriptedPressesAndStick();
    return TestChild::ChecksStatus();
}

TEST_CHILD_ACTION("autopad-garbage", GarbageInChild) {
    GarbageIsIgnored();
    return TestChild::ChecksStatus();
}

TEST(AutoPad, ScriptedPressesAndStick) { EXPECT_TRUE(TestChild::Passed("autopad-script")); }

TEST(AutoPad, GarbageIsIgnored) { EXPECT_TRUE(TestChild::Passed("autopad-garbage")); }

// The gamepad half of the bindings, on a virtual pad.
TEST_F(Pad, GamepadButtonsAxesAndChoice) {
    TestPad::Rumble rumble;
    const SDL_JoystickID id = TestPad::Attach({}, &rumble);
    ASSERT_NE(id, 0u) << SDL_GetError();
    // The newly attached pad is picked up by the refresh, so that comes before opening.
    Vantor_InputRefreshDevices();
    ASSERT_EQ(Vantor_InputOpenGamepad(), 1);
    // A GUID prints as 32 hex digits, so its buffer needs 33 bytes with the terminator.
    char name[64], guid[33];
    ASSERT_EQ(Vantor_InputGetActiveGamepad(name, sizeof name, guid, sizeof guid), 1);
    EXPECT_STREQ(name, "Test Pad");
    EXPECT_EQ(Vantor_InputGetGamepadCount(), 1);
    ASSERT_EQ(Vantor_InputGetGamepadInfo(0, name, sizeof name, guid, sizeof guid), 1);
    EXPECT_EQ(std::strlen(guid), 32u);
    EXPECT_EQ(Vantor_InputGetGamepadInfo(1, name, sizeof name, guid, sizeof guid), 0);
    EXPECT_STREQ(name, "");

    TestPad::Button(id, SDL_GAMEPAD_BUTTON_SOUTH, true);
    auto block = Read();
    EXPECT_EQ(block[3], 0xBF);
    EXPECT_EQ(block[14], 255);
    TestPad::Button(id, SDL_GAMEPAD_BUTTON_SOUTH, false);

    // A key and a trigger at half travel on one button: the larger pressure.
    Vantor_InputButtonBinding square{};
    Vantor_InputSourceFromString("key:Left Shift", &square.sources[0]);
    Vantor_InputSourceFromString("axis+:lefttrigger", &square.sources[1]);
    Vantor_InputSetButtonBinding(6, &square);
    TestPad::Trigger(id, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 16384);
    SDL_Gamepad* pad = SDL_GetGamepadFromID(id);
    ASSERT_NE(pad, nullptr);
    // SDL may rescale a trigger value on the way through, so the expected pressure is worked out
    // from what SDL reports. It must exceed 8000, the default axis threshold, or the button would
    // not count as pressed.
    const int travel = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER);
    ASSERT_GT(travel, 8000);
    block = Read();
    // 0x7E clears bit 7 for SQUARE and bit 0 for L2. Only button 6 was rebound, so the trigger
    // still drives L2 as well.
    EXPECT_EQ(block[3], 0x7E);  // SQUARE, and L2 by its default trigger binding
    EXPECT_EQ(block[15], travel * 255 / 32767);
    TestKeys::Set(SDL_SCANCODE_LSHIFT, true);
    EXPECT_EQ(Read()[15], 255);
    TestKeys::Set(SDL_SCANCODE_LSHIFT, false);

    // Keyboard ramp at +1 against the gamepad at -20000 (analog byte 49).
    TestPad::Axis(id, SDL_GAMEPAD_AXIS_LEFTX, -20000);
    EXPECT_EQ(Read()[6], 49);
    // The key's full deflection wins over the stick's partial one, giving (32767 + 32768) / 257 =
    // 255.
    TestKeys::Set(SDL_SCANCODE_D, true);
    EXPECT_EQ(Read()[6], 255);
    // Both W and S: the keys cancel and the axis shows.
    TestPad::Axis(id, SDL_GAMEPAD_AXIS_LEFTY, 20000);
    TestKeys::Set(SDL_SCANCODE_W, true);
    TestKeys::Set(SDL_SCANCODE_S, true);
    EXPECT_EQ(Read()[7], (20000 + 32768) / 257);

    // Rumble through the console motor call.
    const uint8_t motors[6] = {1, 128, 0, 0, 0, 0};
    // The first byte switches the high-frequency motor fully on, while the second scales the low
    // one: 128 * 257 = 32896.
    EXPECT_EQ(scePadSetActDirect(0, 0, motors), 1);
    EXPECT_EQ(rumble.low, 32896);  // 128 / 255 of full
    EXPECT_EQ(rumble.high, 65535);

    // A second pad preferred by GUID takes over; unplugged, the first returns.
    TestPad::Options second;
    second.name = "Second Pad";
    // A different product number gives this pad a GUID of its own; with equal GUIDs the preference
    // could not tell the two apart.
    second.product = 0x5678;
    const SDL_JoystickID id2 = TestPad::Attach(second, nullptr);
    ASSERT_NE(id2, 0u);
    char guid2[33];
    SDL_GUIDToString(SDL_GetGamepadGUIDForID(id2), guid2, sizeof guid2);
    Vantor_InputSetPreferredGamepad(guid2);
    EXPECT_STREQ(Vantor_InputGetPreferredGamepad(), guid2);
    // The active pad is queried only after another read, so the test relies on the switch having
    // happened by then, not at the moment the preference is set.
    Read();
    Vantor_InputGetActiveGamepad(name, sizeof name, nullptr, 0);
    EXPECT_STREQ(name, "Second Pad");
    TestPad::Detach(id2);
    Vantor_InputRefreshDevices();
    // The preference still names the unplugged pad, so this also covers falling back when the
    // preferred GUID is not present.
    Read();
    Vantor_InputGetActiveGamepad(name, sizeof name, nullptr, 0);
    EXPECT_STREQ(name, "Test Pad");
    TestPad::Detach(id);
    // With no pad left, one read is enough to drop the active one, and the motor call then reports
    // 0.
    Read();
    EXPECT_EQ(Vantor_InputGetActiveGamepad(name, sizeof name, nullptr, 0), 0);
    EXPECT_EQ(scePadSetActDirect(0, 0, motors), 0);
}

}  // namespace
