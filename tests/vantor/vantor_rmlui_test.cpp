// The menu host without a GPU device: start and switch-off, the context's
// geometry, the translation of window events into document input, held
// navigation, the game pad's suppression, and the rules of the drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/gamedata.h"
#include "support/menu_host.h"
#include "support/virtual_pad.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_rmlui.h"
#include "vantor/vantor_rmlui_internal.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace VantorRmluiCases {

namespace {

using namespace TestMenuHost;
using VantorRml::Detail::g_rml;

// The time the host sees in the fixture's tests, in milliseconds. It moves only when a test sets
// it, so repeats never depend on how fast the machine runs.
uint64_t g_now = 1000;
uint64_t FakeTicks() { return g_now; }

// Builds the text the recorder keeps for a key event, such as "keydown 93" or "keyup 93"; the
// number is RmlUi's key identifier, not SDL's key code.
std::string Key(int id, bool down = true) { return std::string(down ? "keydown " : "keyup ") + std::to_string(id); }

// Starts the host without a device for each test and stops it afterwards, so no document or held
// key passes from one test to the next.
class MenuHost : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is replaced before the start, so the host never reads the real time during a
        // test.
        VantorRmlTest::SetTicks(FakeTicks);
        ASSERT_TRUE(Start());
    }
    // This also runs after a test that has called Stop itself, so Stop has to bear a second call.
    void TearDown() override { Stop(); }

    // A visible modal document whose events the recorder keeps.
    Rml::ElementDocument* Document() {
        // The result may be null, so callers assert on it before they send events.
        Rml::ElementDocument* document = ShowModal("<div id=\"x\">menu</div>");
        if (document) recorder.ListenTo(document);
        return document;
    }

    // As a member it outlives TearDown, and so is still there while the host takes down the
    // document it listens to.
    Recorder recorder;
};

// Only the exact text "0" is the switch. "00", "false" and an empty value all go on to the normal
// start, which then fails for lack of a device.
TEST(MenuHostStart, VantorRmluiZeroAloneSwitchesTheHostOff) {
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"0", "Vantor RmlUi: off (VANTOR_RMLUI=0); the game's own menus run"},
        {"00", "Vantor RmlUi: renderer resources unavailable; menus disabled"},
        {"false", "Vantor RmlUi: renderer resources unavailable; menus disabled"},
        {"", "Vantor RmlUi: renderer resources unavailable; menus disabled"},
    };
    for (const Case& c : cases) {
        TestData::LogCapture log;
        setenv("VANTOR_RMLUI", c.value, 1);
        // No device here: past the switch the start fails for want of one.
        EXPECT_FALSE(VantorRml::Init(nullptr, nullptr, SDL_GPU_TEXTUREFORMAT_INVALID, nullptr, nullptr)) << c.value;
        // Init returns false on both paths, so the log line is what tells the switch from the
        // failed start.
        EXPECT_TRUE(log.Contains(c.expected)) << c.value << "\n" << log.All();
        EXPECT_EQ(VantorRml::GetContext(), nullptr);
        EXPECT_EQ(VantorRml::GetWindow(), nullptr);
    }
    // The environment belongs to the whole process; left set, the variable would reach the tests
    // that follow.
    unsetenv("VANTOR_RMLUI");
    VantorRml::Frame();  // off: nothing happens
    const SDL_Event key = KeyEvent(SDLK_RETURN, true);
    VantorRml::ProcessEvent(&key);
    EXPECT_FALSE(VantorRml::PrepareDrawData(nullptr));
    VantorRml::Shutdown();
}

TEST_F(MenuHost, StartsWithTheFontsAndIgnoresASecondStart) {
    Rml::Context* context = VantorRml::GetContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetName(), "vantor");
    // A second start reports success and keeps the running context, so pointers obtained earlier
    // stay valid.
    EXPECT_TRUE(VantorRmlTest::StartWithoutDevice(nullptr));
    EXPECT_EQ(VantorRml::GetContext(), context);
    // The document's text is laid out in the port's own face.
    Rml::ElementDocument* document = ShowModal("<span id=\"t\">Options</span>");
    ASSERT_NE(document, nullptr);
    // The width is a loose lower bound: it proves that glyphs were measured without tying the test
    // to the font's exact metrics.
    EXPECT_GT(document->GetElementById("t")->GetOffsetWidth(), 20.0f);
}

TEST_F(MenuHost, ContextFollowsThePresentRectangle) {
    Rml::Context* context = VantorRml::GetContext();
    VantorRml::Frame();
    EXPECT_EQ(context->GetDimensions(), Rml::Vector2i(1280, 896));
    // Both expected ratios are the height over 448: 896 / 448 = 2 and 1080 / 448 = 2.4107. The
    // width would have given 3 for the second rectangle.
    EXPECT_FLOAT_EQ(context->GetDensityIndependentPixelRatio(), 2.0f);
    SetPresentRect(0, 0, 1920, 1080);
    VantorRml::Frame();
    EXPECT_EQ(context->GetDimensions(), Rml::Vector2i(1920, 1080));
    EXPECT_NEAR(context->GetDensityIndependentPixelRatio(), 2.4107f, 1e-4);
    // Before the renderer presents: the whole window (none here, so one pixel).
    SetPresentRect(50, 60, 0, 0);
    VantorRml::Frame();
    EXPECT_EQ(context->GetDimensions(), Rml::Vector2i(1, 1));
    EXPECT_EQ(g_rml.present_x, 0);
    EXPECT_EQ(g_rml.present_y, 0);
}

// The steps share one document and the host's record of pressed keys, so each step releases what
// it pressed before the next begins, save where a closing menu is to forget it.
TEST_F(MenuHost, KeysReachTheDocumentTranslated) {
    Rml::ElementDocument* document = Document();
    ASSERT_NE(document, nullptr);
    struct Case {
        SDL_Keycode key;
        int rml;
    } cases[] = {
        {SDLK_A, 12},      {SDLK_Z, 37},        {SDLK_0, 2},       {SDLK_9, 11},      {SDLK_F1, 107},
        {SDLK_F12, 118},   {SDLK_SPACE, 1},     {SDLK_BACKSPACE, 69}, {SDLK_TAB, 70},  {SDLK_RETURN, 72},
        {SDLK_KP_ENTER, 61}, {SDLK_ESCAPE, 81}, {SDLK_DELETE, 99}, {SDLK_INSERT, 98}, {SDLK_HOME, 89},
        {SDLK_END, 88},    {SDLK_PAGEUP, 86},   {SDLK_PAGEDOWN, 87}, {SDLK_LEFT, 90}, {SDLK_UP, 91},
        {SDLK_RIGHT, 92},  {SDLK_DOWN, 93},     {SDLK_SEMICOLON, 0}, {SDLK_F13, 0},
    };
    // The last two keys have no translation, yet their events still arrive, with identifier 0. A
    // pad button without a meaning, by contrast, sends nothing.
    for (const Case& c : cases) {
        recorder.events.clear();
        Send(KeyEvent(c.key, true));
        Send(KeyEvent(c.key, false));
        EXPECT_EQ(recorder.events, (std::vector<std::string>{Key(c.rml), Key(c.rml, false)})) << c.key;
    }
    // Keys held down in the menu repeat for navigation but not for the keys
    // that act; a key held from before the menu took the input (the one
    // that opened it) does nothing through its repeats until it is pressed
    // again.
    const SDL_Keycode held[] = {SDLK_RETURN, SDLK_SPACE, SDLK_KP_ENTER, SDLK_ESCAPE, SDLK_DOWN, SDLK_A};
    for (SDL_Keycode key : held) Send(KeyEvent(key, true));
    recorder.events.clear();
    // Of the six repeats only Down (93) and A (12) pass. Return, Space, keypad Enter and Escape
    // act on the menu, and a repeat would act again.
    for (SDL_Keycode key : held) Send(KeyEvent(key, true, true));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{Key(93), Key(12)}));
    // The releases clear the record of pressed keys, which makes the repeats below those of keys
    // the menu has not seen go down.
    for (SDL_Keycode key : held) Send(KeyEvent(key, false));
    recorder.events.clear();
    for (SDL_Keycode key : {SDLK_TAB, SDLK_DOWN, SDLK_A}) Send(KeyEvent(key, true, true));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{})) << "repeats of keys the menu never saw pressed";
    // A real press enters the key in the record again, so the repeat after it counts: two key
    // downs.
    Send(KeyEvent(SDLK_DOWN, true));
    Send(KeyEvent(SDLK_DOWN, true, true));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{Key(93), Key(93)}));
    Send(KeyEvent(SDLK_DOWN, false));
    // A menu that closes forgets the keys it saw pressed: the next one takes
    // no repeats of them.
    Send(KeyEvent(SDLK_DOWN, true));
    document->Hide();
    // The key is still held while the menu is hidden; this frame gives the host the chance to see
    // that no menu is open and to forget it.
    VantorRml::Frame();
    document->Show(Rml::ModalFlag::Modal, Rml::FocusFlag::Document);
    recorder.events.clear();
    Send(KeyEvent(SDLK_DOWN, true, true));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{}));
    Send(KeyEvent(SDLK_DOWN, false));
    // Modifiers arrive as the document layer's flags.
    int seen = -1;
    // Packs the six modifier parameters into one number: ctrl 1, shift 2, alt 4, meta 8, caps lock
    // 16, num lock 32. One comparison then also catches a flag that is set but should not be.
    struct ModifierListener final : Rml::EventListener {
        int* out;
        void ProcessEvent(Rml::Event& e) override {
            *out = e.GetParameter<int>("ctrl_key", 0) | e.GetParameter<int>("shift_key", 0) << 1 |
                   e.GetParameter<int>("alt_key", 0) << 2 | e.GetParameter<int>("meta_key", 0) << 3 |
                   e.GetParameter<int>("caps_lock_key", 0) << 4 | e.GetParameter<int>("num_lock_key", 0) << 5;
        }
    } listener;
    listener.out = &seen;
    document->AddEventListener(Rml::EventId::Keydown, &listener);
    // Right ctrl and left shift are used on purpose: either side of the keyboard has to set the
    // same flag.
    Send(KeyEvent(SDLK_B, true, false, SDL_KMOD_RCTRL | SDL_KMOD_LSHIFT | SDL_KMOD_CAPS));
    EXPECT_EQ(seen, 1 | 2 | 16);
    Send(KeyEvent(SDLK_B, true, false, SDL_KMOD_LALT | SDL_KMOD_RGUI | SDL_KMOD_NUM));
    EXPECT_EQ(seen, 4 | 8 | 32);
    // The listener is a local and the document lives on until TearDown, so it must be detached
    // before it goes out of scope.
    document->RemoveEventListener(Rml::EventId::Keydown, &listener);
}

// Stands for a display with two pixels to each window unit, whatever window it is asked about.
float DensityTwo(SDL_Window*) { return 2.0f; }

TEST_F(MenuHost, MouseIsPlacedInTheContextAndRightClickIsEscape) {
    // The rectangle starts at x = 160 in pixels, while the mouse events below carry window units.
    SetPresentRect(160, 0, 960, 672);
    ASSERT_NE(Document(), nullptr);
    VantorRmlTest::SetPixelDensity(DensityTwo);
    Send(MouseMotionEvent(100.4f, 50.6f));
    // The position is scaled, moved and then rounded: 100.4 * 2 - 160 = 40.8 gives 41, and 50.6 *
    // 2 = 101.2 gives 101.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"mousemove 41,101"}));
    EXPECT_TRUE(VantorRml::PointerActive());
    EXPECT_FALSE(VantorRml::UsingPad());

    recorder.events.clear();
    // Each button event first moves the pointer to its own position, then the right button becomes
    // Escape down and up, so it leaves a menu as the key does.
    Send(MouseButtonEvent(SDL_BUTTON_RIGHT, true, 100.4f, 50.6f));
    Send(MouseButtonEvent(SDL_BUTTON_RIGHT, false, 100.4f, 50.6f));
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"mousemove 41,101", Key(81), "mousemove 41,101", Key(81, false)}));
    recorder.events.clear();
    // The document numbers its buttons otherwise than SDL: left is 0 and middle is 2. The position
    // is 110 * 2 - 160 = 60.
    Send(MouseButtonEvent(SDL_BUTTON_MIDDLE, true, 110.0f, 50.0f));
    Send(MouseButtonEvent(SDL_BUTTON_LEFT, false, 110.0f, 50.0f));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"mousemove 60,100", "mousedown 2", "mousemove 60,100",
                                                         "mouseup 0"}));
    recorder.events.clear();
    // An ignored button does not even move the pointer: no mousemove to its position appears
    // below.
    Send(MouseButtonEvent(SDL_BUTTON_X1, true, 300.0f, 50.0f));  // no such button for menus
    // The vertical sign is turned round: SDL counts a wheel turned up as positive, the document
    // counts scrolling down as positive.
    Send(MouseWheelEvent(0.0f, 1.0f));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"mousescroll 0,-1"}));
    // Puts the usual density back, so the doubled one does not reach the tests that follow.
    VantorRmlTest::SetPixelDensity(nullptr);
}

TEST_F(MenuHost, NothingReachesAHiddenMenuAndTheGamePadIsFreedThen) {
    Rml::ElementDocument* document = Document();
    ASSERT_NE(document, nullptr);
    Send(KeyEvent(SDLK_DOWN, true));
    EXPECT_EQ(Vantor_InputIsSuppressed(), 1);
    EXPECT_TRUE(VantorRml::WantsInput());
    document->Hide();
    recorder.events.clear();
    // The test calls no Frame after Hide: events have to be refused, and the pad freed, without
    // waiting for the next one.
    Send(KeyEvent(SDLK_UP, true));
    Send(PadButtonEvent(SDL_GAMEPAD_BUTTON_SOUTH, true));
    Send(MouseMotionEvent(10.0f, 10.0f));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(Vantor_InputIsSuppressed(), 0);
    // The mouse has just moved, but a motion that no menu received does not make the pointer
    // active.
    EXPECT_FALSE(VantorRml::PointerActive());

    // Showing it holds the pad neutral from the same frame; the host's end
    // lets it go.
    document->Show(Rml::ModalFlag::Modal, Rml::FocusFlag::Document);
    VantorRml::Frame();
    EXPECT_EQ(Vantor_InputIsSuppressed(), 1);
    // The document is still visible here, so it is the stop itself that must free the pad;
    // otherwise the game would stay without input.
    Stop();
    EXPECT_EQ(Vantor_InputIsSuppressed(), 0);
}

// East, north and start all become Escape, the shoulders become Page Up and Page Down, and back
// becomes Tab. Buttons with no use in menus give no event at all.
TEST_F(MenuHost, GamepadButtonsBecomeKeys) {
    ASSERT_NE(Document(), nullptr);
    struct Case {
        SDL_GamepadButton button;
        int rml;  // 0: nothing
    } cases[] = {
        {SDL_GAMEPAD_BUTTON_SOUTH, 72},         {SDL_GAMEPAD_BUTTON_EAST, 81},
        {SDL_GAMEPAD_BUTTON_WEST, 0},           {SDL_GAMEPAD_BUTTON_NORTH, 81},
        {SDL_GAMEPAD_BUTTON_BACK, 70},          {SDL_GAMEPAD_BUTTON_GUIDE, 0},
        {SDL_GAMEPAD_BUTTON_START, 81},         {SDL_GAMEPAD_BUTTON_LEFT_STICK, 0},
        {SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, 86}, {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, 87},
        {SDL_GAMEPAD_BUTTON_MISC1, 0},          {SDL_GAMEPAD_BUTTON_TOUCHPAD, 0},
    };
    for (const Case& c : cases) {
        recorder.events.clear();
        Send(PadButtonEvent(c.button, true));
        Send(PadButtonEvent(c.button, false));
        const std::vector<std::string> expected =
            c.rml ? std::vector<std::string>{Key(c.rml), Key(c.rml, false)} : std::vector<std::string>{};
        EXPECT_EQ(recorder.events, expected) << c.button;
        // Checked for the ignored buttons too: pressing one still tells the host that the player
        // is holding a pad.
        EXPECT_TRUE(VantorRml::UsingPad());
    }
    // A key takes the host out of pad mode without making the pointer active, so the keyboard is a
    // third state beside pad and mouse.
    Send(KeyEvent(SDLK_A, true));
    EXPECT_FALSE(VantorRml::UsingPad());
    EXPECT_FALSE(VantorRml::PointerActive());
}

TEST_F(MenuHost, HeldDirectionsRepeatAfter380ThenEvery85Milliseconds) {
    ASSERT_NE(Document(), nullptr);
    recorder.events.clear();
    // The press is stamped with this time, so the first repeat is due at 1000 + 380 = 1380.
    g_now = 1000;
    Send(PadButtonEvent(SDL_GAMEPAD_BUTTON_DPAD_DOWN, true));
    EXPECT_EQ(recorder.events.size(), 1u);
    // The second repeat is due at 1380 + 85 = 1465 but the frame comes at 1470, and the next wait
    // counts from there: 1470 + 85 = 1555. On a fixed beat it would have come at 1550, and the
    // frame at 1554 shows it does not. A late frame therefore never brings a burst of repeats.
    const struct {
        uint64_t at;
        size_t key_downs;
    } frames[] = {{1379, 1}, {1380, 2}, {1400, 2}, {1464, 2}, {1470, 3}, {1554, 3}, {1555, 4}};
    for (const auto& f : frames) {
        g_now = f.at;
        VantorRml::Frame();
        // The events are not cleared between frames, so the count includes the first press.
        EXPECT_EQ(recorder.events.size(), f.key_downs) << "at " << f.at;
    }
    for (const std::string& e : recorder.events) EXPECT_EQ(e, Key(93));

    // The stick joins in: nothing more at the d-pad's release; the key up
    // comes when the stick lets go.
    recorder.events.clear();
    // Two sources now hold Down. The key goes down with the first of them and comes up with the
    // last, so changing from one to the other is not seen by the document.
    Send(PadAxisEvent(SDL_GAMEPAD_AXIS_LEFTY, 30000));
    Send(PadButtonEvent(SDL_GAMEPAD_BUTTON_DPAD_DOWN, false));
    EXPECT_TRUE(recorder.events.empty());
    Send(PadAxisEvent(SDL_GAMEPAD_AXIS_LEFTY, 0));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{Key(93, false)}));

    // Losing the focus drops a hold silently; the next press is fresh.
    recorder.events.clear();
    Send(PadButtonEvent(SDL_GAMEPAD_BUTTON_DPAD_LEFT, true));
    SDL_Event focus;
    SDL_zero(focus);
    focus.type = SDL_EVENT_WINDOW_FOCUS_LOST;
    Send(focus);
    // More than the 380 milliseconds pass, so a hold that had survived the loss of focus would
    // repeat in this frame.
    g_now += 1000;
    VantorRml::Frame();
    Send(PadButtonEvent(SDL_GAMEPAD_BUTTON_DPAD_LEFT, false));
    Send(PadButtonEvent(SDL_GAMEPAD_BUTTON_DPAD_LEFT, true));
    // Only the two presses are recorded: no repeat, and no key up for the release, since the hold
    // was already gone.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{Key(90), Key(90)}));
}

// Turns a fraction from -1 to 1 into SDL's axis value, rounded: 0.7 gives 22937. Scaling by 32767
// keeps both ends within 16 bits.
Sint16 Axis(float value) { return static_cast<Sint16>(std::lround(value * 32767.0f)); }

// One axis event and the key events it must give.
struct AxisStep {
    SDL_GamepadAxis axis;
    Sint16 value;
    std::vector<std::string> events;
};

// The array is taken by reference so that its length is deduced and a table can grow without a
// count to keep in step.
template <size_t N>
void ExpectAxisSteps(Recorder& recorder, const AxisStep (&steps)[N]) {
    for (const AxisStep& s : steps) {
        // Only the recorder is emptied; the host's stick and trigger state carries over to the
        // next step.
        recorder.events.clear();
        Send(PadAxisEvent(s.axis, s.value));
        EXPECT_EQ(recorder.events, s.events) << s.axis << " " << s.value;
    }
}

TEST_F(MenuHost, TheStickHoldsWithHysteresisOnItsStrongerAxis) {
    ASSERT_NE(Document(), nullptr);
    // A direction is taken above 0.6 and kept until it falls to 0.35 or below, so a stick resting
    // near one limit does not flicker. When X is 0.5 and Y drops to -0.45, X is the stronger: Up
    // is let go at once, but Right is not pressed because 0.5 is under 0.6.
    const AxisStep steps[] = {
        {SDL_GAMEPAD_AXIS_LEFTX, Axis(0.2f), {}},
        {SDL_GAMEPAD_AXIS_LEFTY, Axis(-0.7f), {Key(91)}},          // up held
        {SDL_GAMEPAD_AXIS_LEFTY, Axis(-0.4f), {}},                 // still above 0.35
        {SDL_GAMEPAD_AXIS_LEFTY, Axis(-0.3f), {Key(91, false)}},   // released
        {SDL_GAMEPAD_AXIS_LEFTY, Axis(-0.7f), {Key(91)}},
        {SDL_GAMEPAD_AXIS_LEFTX, Axis(0.5f), {}},                  // still vertical
        {SDL_GAMEPAD_AXIS_LEFTY, Axis(-0.45f), {Key(91, false)}},  // horizontal now, 0.5 not above 0.6
        {SDL_GAMEPAD_AXIS_LEFTX, Axis(0.0f), {}},
        {SDL_GAMEPAD_AXIS_LEFTY, Axis(0.7f), {Key(93)}},
        {SDL_GAMEPAD_AXIS_LEFTX, Axis(0.7f), {}},                  // the diagonal counts as vertical
        {SDL_GAMEPAD_AXIS_RIGHTX, Axis(1.0f), {}},                 // the right stick is not for menus
    };
    ExpectAxisSteps(recorder, steps);
    // After the last steps both axes stand at 0.7, and the tie goes to the vertical one, so Down
    // alone is held.
    EXPECT_TRUE(g_rml.stick_held[VantorRml::Detail::kDown]);
    EXPECT_FALSE(g_rml.stick_held[VantorRml::Detail::kRight]);
    EXPECT_TRUE(VantorRml::UsingPad());
}

TEST_F(MenuHost, TriggersAreHomeAndEndAcross0Point6) {
    ASSERT_NE(Document(), nullptr);
    // The limit is 0.6 * 32767 = 19660.2, which falls between the first two values. At 19333,
    // about 0.59, the key is already up, so the triggers do not have the stick's wide gap; a
    // further pull to 32767 sends nothing new.
    const AxisStep steps[] = {
        {SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 19660, {}},  // 0.59998
        {SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 19661, {Key(89)}},
        {SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 32767, {}},
        {SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 19333, {Key(89, false)}},
        {SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 19700, {Key(89)}},
        {SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767, {Key(88)}},
        {SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 0, {Key(88, false)}},
    };
    ExpectAxisSteps(recorder, steps);
}

// No host is started here: the names come from the pads SDL has open, and so can be asked for
// without a menu.
TEST(MenuHostPad, ButtonNamesFollowTheFirstOpenGamepad) {
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_GAMEPAD));
    const SDL_GamepadButton buttons[] = {SDL_GAMEPAD_BUTTON_SOUTH,         SDL_GAMEPAD_BUTTON_EAST,
                                         SDL_GAMEPAD_BUTTON_BACK,          SDL_GAMEPAD_BUTTON_START,
                                         SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, SDL_GAMEPAD_BUTTON_DPAD_LEFT,
                                         SDL_GAMEPAD_BUTTON_DPAD_UP,       SDL_GAMEPAD_BUTTON_GUIDE};
    // Asks for every name afresh at each call, so a change of pad shows at once. The triggers'
    // common name goes last.
    auto names = [&] {
        std::vector<std::string> out;
        for (SDL_GamepadButton b : buttons) out.push_back(VantorRml::PadButtonName(b));
        out.push_back(VantorRml::PadTriggersName());
        return out;
    };
    // With no pad open the PlayStation names are the default. D-pad up and guide have no name and
    // give "?" for each family.
    EXPECT_EQ(names(), (std::vector<std::string>{"Cross", "Circle", "SELECT", "START", "L1", "Left", "?", "?",
                                                 "L2 / R2"}));
    struct Family {
        const char* name;
        Uint16 vendor, product;
        std::vector<std::string> expected;
    } families[] = {
        {"Xbox 360 Controller", 0x045E, 0x028E, {"A", "B", "View", "Menu", "LB", "Left", "?", "?", "LT / RT"}},
        {"PS4 Controller", 0x054C, 0x09CC, {"Cross", "Circle", "SELECT", "START", "L1", "Left", "?", "?", "L2 / R2"}},
    };
    for (const Family& f : families) {
        // The pad lives for one turn of the loop only. Were the first still open, it would remain
        // the first open gamepad and the second family would never be asked for.
        const TestPad::OpenPad pad(f.name, f.vendor, f.product);
        ASSERT_NE(pad.gamepad(), nullptr) << SDL_GetError();
        EXPECT_EQ(names(), f.expected) << f.name;
    }
}

// ---- Drawing ---------------------------------------------------------------

using VantorRml::Detail::DrawRecord;

// Both functions take the present capacity and the bytes needed and return the capacity to have; a
// result equal to the present one means that the buffer stays.
TEST(MenuDrawRules, BuffersGrowToWhatAFrameNeeds) {
    using VantorRml::Detail::GeometryBufferSize;
    using VantorRml::Detail::TransferBufferSize;
    EXPECT_EQ(GeometryBufferSize(0, 100), 65536u);
    // Past its minimum of 65,536 a geometry buffer grows to the exact need, with no rounding up.
    EXPECT_EQ(GeometryBufferSize(65536, 1400000), 1400000u);  // 70,000 vertices
    EXPECT_EQ(GeometryBufferSize(1400000, 1200000), 1400000u);  // 60,000 keep it
    EXPECT_EQ(GeometryBufferSize(1400000, 1400001), 1400001u);
    EXPECT_EQ(TransferBufferSize(0, 100), 131072u);
    // A transfer buffer at least doubles when it grows: one byte too many turns 131,072 into
    // 262,144. The 700,000 below is more than the double, so the need itself is taken.
    EXPECT_EQ(TransferBufferSize(131072, 131073), 262144u);
    EXPECT_EQ(TransferBufferSize(131072, 700000), 700000u);
    EXPECT_EQ(TransferBufferSize(700000, 500000), 700000u);
    // Twice 0x90000000 is 0x120000000, which does not fit in 32 bits and would wrap to a size
    // smaller than the need.
    EXPECT_EQ(TransferBufferSize(0x90000000u, 0x90000001u), 0x90000001u);  // doubling would overflow
}

TEST(MenuDrawRules, ScissorIsMovedToThePresentRectangleAndClipped) {
    DrawRecord draw;
    SDL_Rect r{};
    // A draw without a scissor gets the whole target and not just the present rectangle, so the
    // offset 160, 20 does not show.
    ASSERT_TRUE(VantorRml::Detail::DrawScissor(draw, 160, 20, 1280, 720, &r));
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{0, 0, 1280, 720}));
    draw.scissor_enabled = true;
    // The rectangles are left, top, right, bottom in context pixels; the results are x, y, width,
    // height in the target. In the third, left 1100 + 160 = 1260 and right 1500 + 160 = 1660 is
    // cut to 1280, which leaves a width of 20.
    const struct {
        int32_t rect[4];
        bool drawn;
        int expected[4];
    } cases[] = {
        {{10, 20, 110, 70}, true, {170, 40, 100, 50}},
        {{-500, -100, 50, 50}, true, {0, 0, 210, 70}},
        {{1100, 600, 1500, 900}, true, {1260, 620, 20, 100}},
        {{1200, 10, 1300, 20}, false, {}},  // right of the target
        {{10, 10, 10, 50}, false, {}},      // empty
    };
    for (const auto& c : cases) {
        std::copy(std::begin(c.rect), std::end(c.rect), draw.scissor);
        const bool drawn = VantorRml::Detail::DrawScissor(draw, 160, 20, 1280, 720, &r);
        EXPECT_EQ(drawn, c.drawn) << c.rect[0];
        // The rectangle is compared only when there is something to draw; after a false result its
        // contents are not relied on.
        if (drawn && c.drawn) {
            EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
                      (std::vector<int>{c.expected[0], c.expected[1], c.expected[2], c.expected[3]}));
        }
    }
}

TEST(MenuDrawRules, ProjectionPlacesContextPixelsInThePresentRectangle) {
    // The context's origin sits at (160, 40) in a target of 1280 by 720.
    const Rml::Matrix4f p = VantorRml::Detail::Projection(160, 40, 1280, 720);
    DrawRecord draw;
    draw.transform = Rml::Matrix4f::Translate(5.0f, 0.0f);
    draw.translation = {7.0f, 9.0f};
    float u[20];
    VantorRml::Detail::DrawUniforms(p, draw, u);
    // Column-major: clip = M * (x, y, 0, 1).
    auto clip = [&](float x, float y) {
        return std::vector<float>{u[0] * x + u[4] * y + u[12], u[1] * x + u[5] * y + u[13]};
    };
    // The draw's transform adds 5, so -5 lands on context x = 0. That is target pixel 160, and 2 *
    // 160 / 1280 - 1 = -0.75.
    const std::vector<float> origin = clip(-5.0f, 0.0f);  // context (0, 0) after the draw's transform
    EXPECT_FLOAT_EQ(origin[0], 2.0f * 160 / 1280 - 1.0f);
    EXPECT_FLOAT_EQ(origin[1], 1.0f - 2.0f * 40 / 720);
    // 1115 + 5 + 160 = 1280 and 680 + 40 = 720: the target's far corner. Its y is -1 because clip
    // space runs upwards while context pixels run down.
    const std::vector<float> far = clip(1280.0f - 160.0f - 5.0f, 720.0f - 40.0f);
    EXPECT_FLOAT_EQ(far[0], 1.0f);
    EXPECT_FLOAT_EQ(far[1], -1.0f);
    // The translation is filled up with zeros to four floats, so the whole block is 20 floats
    // long.
    EXPECT_EQ((std::vector<float>{u[16], u[17], u[18], u[19]}), (std::vector<float>{7.0f, 9.0f, 0.0f, 0.0f}));
}

TEST(MenuDrawRules, GeneratedImagesArePremultipliedWhenStored) {
    // The first pixel is scaled by 128 / 255, so 200 becomes 100. The second has alpha 0 and must
    // lose its colour, or its white would be added to what lies behind it.
    const uint8_t pixels[8] = {200, 100, 50, 128, 255, 255, 255, 0};
    VantorRml::SetGeneratedImage("gen:swatch", pixels, 2, 1, false);
    ASSERT_TRUE(VantorRml::HasGeneratedImage("gen:swatch"));
    EXPECT_EQ(g_rml.generated_images["gen:swatch"].pixels, (std::vector<uint8_t>{100, 50, 25, 128, 0, 0, 0, 0}));
    // The same name replaces the earlier image, size included. The last argument says that the
    // colours are already premultiplied, so they are stored as given.
    VantorRml::SetGeneratedImage("gen:swatch", pixels, 1, 1, true);
    EXPECT_EQ(g_rml.generated_images["gen:swatch"].pixels, (std::vector<uint8_t>{200, 100, 50, 128}));
    // An image with no width is not stored, so the name stays unknown and no empty picture is left
    // behind.
    VantorRml::SetGeneratedImage("gen:empty", pixels, 0, 1, false);
    EXPECT_FALSE(VantorRml::HasGeneratedImage("gen:empty"));
    EXPECT_FALSE(VantorRml::HasGeneratedImage(nullptr));
    // Shutdown drops the stored images even though no host was started in this test.
    VantorRml::Shutdown();
    EXPECT_FALSE(VantorRml::HasGeneratedImage("gen:swatch"));
}

TEST_F(MenuHost, EachFrameRecordsItsDrawsAfresh) {
    Rml::ElementDocument* document = ShowModal(
        "<div id=\"a\"></div><div id=\"clip\"><div id=\"b\"></div></div>",
        "#a { width: 10px; height: 10px; background-color: #ff0000; }"
        "#clip { position: absolute; left: 100px; top: 50px; width: 40px; height: 40px; overflow: hidden; }"
        "#b { width: 80px; height: 80px; background-color: #00ff00; }");
    ASSERT_NE(document, nullptr);
    // An assertion and not an expectation, because the references below index into the list.
    ASSERT_EQ(g_rml.draws.size(), 2u);
    const DrawRecord& a = g_rml.draws[0];
    const DrawRecord& b = g_rml.draws[1];
    EXPECT_EQ(a.texture, g_rml.white_texture);  // no texture: the white one
    EXPECT_FALSE(a.scissor_enabled);
    // Both boxes share one index and one vertex array. The first takes 6 indices and 4 vertices,
    // so the second starts at index 6 with vertex base 4, and its own indices can still count from
    // 0.
    EXPECT_EQ(a.first_index, 0u);
    EXPECT_EQ(a.index_count, 6u);
    EXPECT_EQ(a.vertex_base, 0);
    EXPECT_TRUE(b.scissor_enabled);
    // The scissor is left, top, right, bottom of the 40 by 40 parent, 100 + 40 and 50 + 40; the
    // child's 80 pixels do not widen it.
    EXPECT_EQ((std::vector<int32_t>(std::begin(b.scissor), std::end(b.scissor))),
              (std::vector<int32_t>{100, 50, 140, 90}));
    EXPECT_EQ(b.first_index, 6u);
    EXPECT_EQ(b.vertex_base, 4);
    EXPECT_EQ(g_rml.frame_vertices.size(), 8u);
    EXPECT_EQ(g_rml.frame_vertices[0].colour, (Rml::ColourbPremultiplied{255, 0, 0, 255}));
    // Without a device nothing is uploaded.
    EXPECT_FALSE(VantorRml::PrepareDrawData(nullptr));

    document->Hide();
    // Nothing is visible now, so the lists must come out empty instead of keeping the last frame's
    // draws on the screen.
    VantorRml::Frame();
    EXPECT_TRUE(g_rml.draws.empty());
    EXPECT_TRUE(g_rml.frame_vertices.empty());
    // The transform starts each frame as the identity, so one set by an element of an earlier
    // frame cannot move later draws.
    EXPECT_TRUE(g_rml.transform == Rml::Matrix4f::Identity());
}

}  // namespace

}  // namespace VantorRmluiCases
