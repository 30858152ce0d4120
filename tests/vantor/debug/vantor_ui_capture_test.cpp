// The overlay's binding capture and its pad window chord, without a window:
// which events an armed capture takes and where the taken source lands, and
// the chord's key states frame by frame.
#include <gtest/gtest.h>

#include "vantor/debug/vantor_debug.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_input.h"

namespace VantorUiCaptureCases {

// Zeroing the event first means a field left unset, such as the key modifiers, reads as 0.
// `repeat` stands for the key-down events a held key goes on sending, which a capture has to let
// pass.
SDL_Event KeyDown(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_EVENT_KEY_DOWN;
    e.key.scancode = code;
    e.key.repeat = repeat;
    return e;
}

SDL_Event PadButton(int button) {
    SDL_Event e{};
    e.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    e.gbutton.button = static_cast<Uint8>(button);
    return e;
}

// The value is narrowed to Sint16, as SDL stores it, so callers must stay within -32768..32767;
// 32767 is a fully pulled trigger.
SDL_Event PadAxis(int axis, int value) {
    SDL_Event e{};
    e.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
    e.gaxis.axis = static_cast<Uint8>(axis);
    e.gaxis.value = static_cast<Sint16>(value);
    return e;
}

// Direction and threshold count only when the source is an axis. The trailing zeros in the
// expected key and button literals below are therefore placeholders and are not compared.
bool Same(const Vantor_InputSource& a, const Vantor_InputSource& b) {
    return a.kind == b.kind && a.code == b.code && (a.kind != VANTOR_INPUT_AXIS || a.direction == b.direction) &&
           (a.kind != VANTOR_INPUT_AXIS || a.threshold == b.threshold);
}

// Bindings and the armed capture are global state shared by the tests in this program, so each
// test starts from the default bindings and leaves neither a capture nor a changed binding behind.
class Capture : public ::testing::Test {
protected:
    void SetUp() override { Vantor_InputResetBindings(); }
    void TearDown() override {
        // A test that ends early can leave a capture armed. Cancelling it here keeps
        // IdleTakesNothing, which relies on no capture waiting, independent of the order in which
        // tests run.
        VantorUi::CancelCapture();
        Vantor_InputResetBindings();
    }
    static Vantor_InputSource ButtonSlot(int button, int slot) {
        Vantor_InputButtonBinding b;
        EXPECT_TRUE(Vantor_InputGetButtonBinding(button, &b));
        return b.sources[slot];
    }
    static Vantor_InputStickBinding Stick(int axis) {
        Vantor_InputStickBinding s;
        EXPECT_TRUE(Vantor_InputGetStickBinding(axis, &s));
        return s;
    }
};

TEST_F(Capture, ArmingSuppressesThePadUntilTheCaptureEnds) {
    // The arguments are the kind of cell, its index and the slot: kind 1 is a button binding, so
    // this waits for a source for slot 0 of button 5. The kind is kept in g_capture_kind, where 0
    // means nothing is armed.
    VantorUi::ArmCapture(1, 5, 0);
    EXPECT_TRUE(Vantor_InputIsSuppressed());
    EXPECT_TRUE(VantorUi::CaptureEvent(KeyDown(SDL_SCANCODE_F1)));
    EXPECT_EQ(VantorUi::g_capture_kind, 0);
    EXPECT_FALSE(Vantor_InputIsSuppressed());
    EXPECT_TRUE(Same(ButtonSlot(5, 0), {VANTOR_INPUT_KEY, SDL_SCANCODE_F1, 0, 0})) << "F1 became the binding";
}

TEST_F(Capture, EscapeCancelsAndBackspaceClears) {
    // The slot must hold something to begin with. Against an empty slot, Escape leaving it alone
    // and Backspace emptying it would look the same.
    const Vantor_InputSource before = ButtonSlot(5, 0);
    ASSERT_NE(before.kind, VANTOR_INPUT_NONE);
    VantorUi::ArmCapture(1, 5, 0);
    EXPECT_TRUE(VantorUi::CaptureEvent(KeyDown(SDL_SCANCODE_ESCAPE)));
    EXPECT_EQ(VantorUi::g_capture_kind, 0);
    EXPECT_FALSE(Vantor_InputIsSuppressed());
    EXPECT_TRUE(Same(ButtonSlot(5, 0), before));

    VantorUi::ArmCapture(1, 5, 0);
    EXPECT_TRUE(VantorUi::CaptureEvent(KeyDown(SDL_SCANCODE_BACKSPACE)));
    EXPECT_EQ(ButtonSlot(5, 0).kind, VANTOR_INPUT_NONE);
}

TEST_F(Capture, RepeatsAndSmallAxisMotionPassThrough) {
    VantorUi::ArmCapture(1, 7, 2);
    // False means the event was not taken and stays available to others. The capture must survive
    // it, or a key held since before arming would bind itself.
    EXPECT_FALSE(VantorUi::CaptureEvent(KeyDown(SDL_SCANCODE_A, true)));
    // 15999 is one short of what counts as a deliberate push, in either direction; -16000 below is
    // the first value taken. This keeps a drifting stick from becoming the binding.
    EXPECT_FALSE(VantorUi::CaptureEvent(PadAxis(SDL_GAMEPAD_AXIS_LEFTX, 15999)));
    EXPECT_FALSE(VantorUi::CaptureEvent(PadAxis(SDL_GAMEPAD_AXIS_LEFTX, -15999)));
    SDL_Event motion{};
    motion.type = SDL_EVENT_MOUSE_MOTION;
    EXPECT_FALSE(VantorUi::CaptureEvent(motion));
    EXPECT_EQ(VantorUi::g_capture_kind, 1) << "still waiting";

    EXPECT_TRUE(VantorUi::CaptureEvent(PadAxis(SDL_GAMEPAD_AXIS_LEFTX, -16000)));
    // The stored threshold is a fixed 8000, not the -16000 that triggered the capture: binding
    // takes a firm push, while later use needs about half of it. The sign of the motion becomes
    // the direction, here -1.
    EXPECT_TRUE(Same(ButtonSlot(7, 2), {VANTOR_INPUT_AXIS, SDL_GAMEPAD_AXIS_LEFTX, -1, 8000}));

    VantorUi::ArmCapture(1, 7, 3);
    EXPECT_TRUE(VantorUi::CaptureEvent(PadAxis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767)));
    EXPECT_TRUE(Same(ButtonSlot(7, 3), {VANTOR_INPUT_AXIS, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 1, 8000}));
}

TEST_F(Capture, IdleTakesNothing) {
    EXPECT_FALSE(VantorUi::CaptureEvent(KeyDown(SDL_SCANCODE_F1)));
    EXPECT_FALSE(VantorUi::CaptureEvent(PadButton(SDL_GAMEPAD_BUTTON_SOUTH)));
}

TEST_F(Capture, StickCellsTakeAnySourceKind) {
    VantorUi::ArmCapture(2, 1, 0);  // analog source of the left stick's Y
    EXPECT_TRUE(VantorUi::CaptureEvent(KeyDown(SDL_SCANCODE_K)));
    EXPECT_TRUE(Same(Stick(1).analog, {VANTOR_INPUT_KEY, SDL_SCANCODE_K, 0, 0}));

    // For stick cells the kind picks the field that is written: 2 is the analog source, 3 is
    // key_low and 4 is key_high. The slot argument is 0 in all three cases.
    VantorUi::ArmCapture(3, 2, 0);  // key toward 0 of the right stick's X
    EXPECT_TRUE(VantorUi::CaptureEvent(PadButton(SDL_GAMEPAD_BUTTON_WEST)));
    EXPECT_TRUE(Same(Stick(2).key_low, {VANTOR_INPUT_BUTTON, SDL_GAMEPAD_BUTTON_WEST, 0, 0}));

    // Backspace clears a stick cell as it does a button slot, and the event still counts as taken.
    VantorUi::ArmCapture(4, 2, 0);
    EXPECT_TRUE(VantorUi::CaptureEvent(KeyDown(SDL_SCANCODE_BACKSPACE)));
    EXPECT_EQ(Stick(2).key_high.kind, VANTOR_INPUT_NONE);
}

TEST_F(Capture, AnUnreadableBindingStillEndsTheCapture) {
    // Whatever becomes of the key for index 16, the event must be consumed and the capture ended.
    // If it stayed armed, the pad would remain suppressed with nothing left to release it.
    VantorUi::ArmCapture(1, 16, 0);
    EXPECT_TRUE(VantorUi::CaptureEvent(KeyDown(SDL_SCANCODE_Q)));
    EXPECT_EQ(VantorUi::g_capture_kind, 0);
    EXPECT_FALSE(Vantor_InputIsSuppressed());
}

// One frame of the chord: shoulders held, the state before, the keys and the
// latch after.
struct ChordRow {
    // The rows below fill these fields by position, so their order is part of the table. The first
    // line is what goes into a step and the second is what must come out.
    bool r, previous_r, l, latched;
    bool window_menu, next_window, latched_after;
};

class Chord : public ::testing::TestWithParam<ChordRow> {};

// The rows amount to three rules. The latch sets when both shoulders are held and lasts until
// neither is. The window menu key follows the latch as it is after the step. The next-window key
// needs R newly pressed while the latch was already set, so {r, not previous_r, l, not latched}
// opens the menu without stepping.
TEST_P(Chord, FollowsTheTable) {
    const ChordRow& row = GetParam();
    VantorUi::ChordState state;
    state.previous_rb = row.previous_r;
    state.latched = row.latched;
    // StepChord takes L before R, the reverse of the row's order. It also rewrites `state`,
    // storing this frame's R as previous_rb so that the next frame can tell a new press from a
    // held one.
    const VantorUi::ChordKeys keys = VantorUi::StepChord(state, true, row.l, row.r);
    EXPECT_EQ(keys.window_menu, row.window_menu);
    EXPECT_EQ(keys.next_window, row.next_window);
    EXPECT_EQ(state.latched, row.latched_after);
    EXPECT_EQ(state.previous_rb, row.r);
}

// r, prevR, l, latched -> window menu, next window, latched after
INSTANTIATE_TEST_SUITE_P(Rows, Chord,
                         ::testing::Values(ChordRow{false, true, false, true, false, false, false},
                                           ChordRow{false, false, true, true, true, false, true},
                                           ChordRow{false, false, true, false, false, false, false},
                                           ChordRow{true, true, true, false, true, false, true},
                                           ChordRow{true, true, false, true, true, false, true},
                                           ChordRow{true, false, false, true, true, true, true},
                                           ChordRow{true, false, true, true, true, true, true},
                                           ChordRow{true, false, true, false, true, false, true}));

TEST(ChordWithoutPads, ReleasesEverythingAndForgets) {
    VantorUi::ChordState state;
    state.previous_rb = true;
    state.latched = true;
    // Both shoulders are passed as held, yet the false second argument wins. Keeping the latch or
    // previous_rb here would let a pad that comes back resume a chord begun before it went away.
    const VantorUi::ChordKeys keys = VantorUi::StepChord(state, false, true, true);
    EXPECT_FALSE(keys.window_menu);
    EXPECT_FALSE(keys.next_window);
    EXPECT_FALSE(state.latched);
    EXPECT_FALSE(state.previous_rb);
}

TEST(ChordInUse, OpensStepsAndCloses) {
    VantorUi::ChordState state;
    // hold L, press R: the switcher opens
    EXPECT_TRUE(VantorUi::StepChord(state, true, true, false).window_menu == false);
    // This press sets the latch, but the latch was clear when the step began, so the press opens
    // the switcher and does not also move it on by one window.
    VantorUi::ChordKeys k = VantorUi::StepChord(state, true, true, true);
    EXPECT_TRUE(k.window_menu);
    EXPECT_FALSE(k.next_window);
    k = VantorUi::StepChord(state, true, true, true);  // held: no step
    EXPECT_FALSE(k.next_window);
    // L alone holds the latch, so the switcher stays open while R is up. This frame also records R
    // as released, without which the next press would not count as new.
    k = VantorUi::StepChord(state, true, true, false);
    EXPECT_TRUE(k.window_menu);
    k = VantorUi::StepChord(state, true, true, true);  // press again: one step
    EXPECT_TRUE(k.next_window);
    k = VantorUi::StepChord(state, true, false, false);  // both released
    EXPECT_FALSE(k.window_menu);
    EXPECT_FALSE(state.latched);
}

TEST(LightCone, SwitchesWithAnyNonZeroValue) {
    // The setter takes any int but the getter answers 0 or 1, so 7 must read back as 1 and not as
    // 7.
    Vantor_DebugSetLightCone(7);
    EXPECT_EQ(Vantor_DebugLightConeEnabled(), 1);
    Vantor_DebugSetLightCone(0);
    EXPECT_EQ(Vantor_DebugLightConeEnabled(), 0);
}

}  // namespace VantorUiCaptureCases
