/*
 * Takes the [input] section through both directions: one value cut into sources, a parsed section
 * applied to the live bindings, and those bindings built back into text. The bindings and the
 * preferred gamepad are shared state behind the Vantor_Input calls, so the fixture resets both
 * around each test. Sources are compared by their text form, which keeps failures readable. The
 * last test opens a virtual pad to see how its name and GUID are written into the section's
 * comments.
 */
#include "vantor/vantor_config_internal.h"
#include "vantor/vantor_input.h"

#include "support/gamedata.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TestData::LogCapture;
using VantorConfig::ParseIni;

// Indexes for Vantor_InputGetButtonBinding. They must match the order in which the bindings are
// stored, since ReadingTheSection pairs them with the keys up, cross, circle and l2.
enum { kUp = 0, kCross = 5, kCircle = 7, kL2 = 9 };

class ConfigInput : public testing::Test {
protected:
    void SetUp() override {
        Vantor_InputResetBindings();
        Vantor_InputSetPreferredGamepad(nullptr);
    }
    void TearDown() override { SetUp(); }

    static std::vector<std::string> Texts(const Vantor_InputSource* slots, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            char text[128];
            // A slot without a text form counts as "none", so an expected list can also hold an
            // explicit none between two sources.
            out.push_back(Vantor_InputSourceToString(&slots[i], text, sizeof text) ? text : "none");
        }
        return out;
    }
    static std::vector<std::string> Button(int index) {
        Vantor_InputButtonBinding b;
        Vantor_InputGetButtonBinding(index, &b);
        // Counting stops at the first empty slot, so an unbound button gives an empty list.
        int n = 0;
        while (n < VANTOR_INPUT_SLOTS && b.sources[n].kind != VANTOR_INPUT_NONE) ++n;
        return Texts(b.sources, n);
    }
};

TEST_F(ConfigInput, CuttingALineIntoSources) {
    using List = std::vector<std::string>;
    // A comma is both separator and key name: "key:,, key:A" is the comma key followed by A. A bad
    // item costs only itself, so "garbage, key:A" still yields A, while "garbage key:A" is a
    // single bad item. Kinds are matched by case, and an unknown kind is dropped silently; a known
    // kind with an unknown name is logged.
    struct Case {
        const char* value;
        List sources;
        const char* logged;  // a line the log must hold, or null for none at all
    } cases[] = {
        {"key:Space, pad:a", {"key:Space", "pad:a"}, nullptr},
        {"key:Space,pad:a", {"key:Space", "pad:a"}, nullptr},
        {"key:,", {"key:,"}, nullptr},
        {"key:,, key:A", {"key:,", "key:A"}, nullptr},
        {"key:A,", {"key:A"}, nullptr},
        {"garbage key:A", {}, nullptr},
        {"garbage, key:A", {"key:A"}, nullptr},
        {"key:A, none, axis-:lefty@20000", {"key:A", "none", "axis-:lefty@20000"}, nullptr},
        {"key:A, key:B, key:C, key:D, key:E", {"key:A", "key:B", "key:C", "key:D"},
         "Vantor: [input] k lists more than 4 sources; the rest are ignored"},
        {"KEY:Space", {}, nullptr},
        {"key:Nope, pad:b", {"pad:b"}, "Vantor: [input] k: unrecognised source \"key:Nope\", skipped"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Vantor_InputSource slots[4] = {};
        const int n = VantorConfig::ParseSourceList("k", c.value, slots, 4);
        EXPECT_EQ(Texts(slots, n), c.sources) << c.value;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.value << "\n" << log.All();
        } else {
            EXPECT_EQ(log.All(), "") << c.value;
        }
    }
}

TEST_F(ConfigInput, ReadingTheSection) {
    LogCapture log;
    // One line per rule: none unbinds circle, while up has no usable source and l2 is empty, so
    // both keep their defaults.
    VantorConfig::ReadInputSection(ParseIni(
        "[input]\ngamepad = 03000000de280000ff11000001000000\n"
        "cross = key:Return, pad:a\ncircle = none\nup = KEY:Space\nl2 = \n"
        "leftx.keys = key:Left\nleftx.ramp_frames = 0\n"
        "rightx.analog = axis-:lefty, axis+:leftx\nrightx.ramp_frames = 3\n"));
    EXPECT_STREQ(Vantor_InputGetPreferredGamepad(), "03000000de280000ff11000001000000");
    EXPECT_EQ(Button(kCross), (std::vector<std::string>{"key:Return", "pad:a"}));
    EXPECT_TRUE(Button(kCircle).empty());
    EXPECT_EQ(Button(kUp), (std::vector<std::string>{"key:Up", "pad:dpup"}));
    EXPECT_TRUE(log.Contains("Vantor: [input] up had no usable source; keeping the default"));
    EXPECT_EQ(Button(kL2), (std::vector<std::string>{"key:Z", "axis+:lefttrigger"}));
    EXPECT_TRUE(log.Contains("Vantor: [input] rightx.analog lists more than 1 sources; the rest are ignored"));

    Vantor_InputStickBinding leftx, rightx;
    Vantor_InputGetStickBinding(0, &leftx);
    Vantor_InputGetStickBinding(2, &rightx);
    const Vantor_InputSource keys[] = {leftx.key_low, leftx.key_high};
    // A single key replaces only the low side; the high side keeps its default, D.
    EXPECT_EQ(Texts(keys, 2), (std::vector<std::string>{"key:Left", "key:D"}));
    // The file asks for 0 frames, and the ramp is raised to 1.
    EXPECT_EQ(leftx.ramp, 1);
    EXPECT_EQ(Texts(&rightx.analog, 1), (std::vector<std::string>{"axis-:lefty"}));
    EXPECT_EQ(rightx.ramp, 3);

    // "auto" keeps the preference as it is.
    VantorConfig::ReadInputSection(ParseIni("[input]\ngamepad = AUTO\n"));
    EXPECT_STREQ(Vantor_InputGetPreferredGamepad(), "03000000de280000ff11000001000000");

    // What is written reads back to the same bindings.
    const std::string text = VantorConfig::BuildInputSection();
    EXPECT_NE(text.find("\ncircle = none\n"), std::string::npos);
    EXPECT_NE(text.find("\ncross = key:Return, pad:a\n"), std::string::npos);
    EXPECT_NE(text.find("\nrightx.analog = axis-:lefty\n"), std::string::npos);
    EXPECT_NE(text.find("\nleftx.keys = key:Left, key:D\n"), std::string::npos);
    EXPECT_NE(text.find("\ngamepad = 03000000de280000ff11000001000000\n\n"), std::string::npos);
    Vantor_InputButtonBinding buttons[VANTOR_INPUT_BUTTONS];
    Vantor_InputStickBinding sticks[VANTOR_INPUT_STICK_AXES];
    for (int i = 0; i < VANTOR_INPUT_BUTTONS; ++i) Vantor_InputGetButtonBinding(i, &buttons[i]);
    for (int i = 0; i < VANTOR_INPUT_STICK_AXES; ++i) Vantor_InputGetStickBinding(i, &sticks[i]);
    // Back to the defaults first, so that a match below can only come from the text.
    Vantor_InputResetBindings();
    VantorConfig::ReadInputSection(ParseIni(text));
    for (int i = 0; i < VANTOR_INPUT_BUTTONS; ++i) {
        Vantor_InputButtonBinding b;
        Vantor_InputGetButtonBinding(i, &b);
        // Compares whole structs, so unused slots have to come back the same as well.
        EXPECT_EQ(std::memcmp(&b, &buttons[i], sizeof b), 0) << i;
    }
    for (int i = 0; i < VANTOR_INPUT_STICK_AXES; ++i) {
        Vantor_InputStickBinding s;
        Vantor_InputGetStickBinding(i, &s);
        EXPECT_EQ(std::memcmp(&s, &sticks[i], sizeof s), 0) << i;
    }
    EXPECT_EQ(VantorConfig::BuildInputSection(), text);
}

TEST_F(ConfigInput, GamepadsListedInTheComments) {
    std::string text = VantorConfig::BuildInputSection();
    EXPECT_EQ(text.find("; in use now"), std::string::npos);
    EXPECT_NE(text.find("\ngamepad = auto\n\nup = "), std::string::npos);

    TestPad::Options options;
    // The line breaks in this name would start a [window] section if they were written raw; they
    // must come out as spaces.
    options.name = "Odd Pad\n[window]\nwidth = 4000";
    const SDL_JoystickID id = TestPad::Attach(options, nullptr);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(Vantor_InputOpenGamepad());
    // 32 hex digits and the terminator.
    char guid[33];
    Vantor_InputGetActiveGamepad(nullptr, 0, guid, sizeof guid);
    text = VantorConfig::BuildInputSection();
    EXPECT_NE(text.find("\n; in use now: Odd Pad [window] width = 4000\n;   " + std::string(guid) +
                        "  Odd Pad [window] width = 4000\ngamepad = auto\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(VantorConfig::Lookup(ParseIni(text), "window", "width"), nullptr);
    Vantor_InputShutdown();
    TestPad::Detach(id);
}

}  // namespace
