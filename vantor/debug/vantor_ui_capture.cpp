// The overlay's binding capture: arming, the events it takes while armed and
// the step that stores what it took.
#include <SDL3/SDL.h>

#include "vantor/debug/vantor_ui_state.h"

namespace VantorUi {

// Turns the next key press, pad button or large axis move into a binding, and separately tracks a
// two-button chord. Arming records the target cell and suppresses game input; CaptureEvent then
// waits for a usable event, and ApplyCapture stores it and disarms. The three globals are the
// whole capture state: kind 0 means idle, 1 a button slot, and 2, 3 and 4 a stick's analog,
// low-key and high-key source. The slot matters to kind 1 alone.
int g_capture_kind = 0;
int g_capture_index = 0;
int g_capture_slot = 0;

namespace {

// SDL axes run from -32768 to 32767, so a capture needs about half the travel, while the binding
// it stores carries a threshold of about a quarter. The higher bar keeps a resting or lightly
// touched stick from being captured.
constexpr int kAxisTakes = 16000;
constexpr int kAxisThreshold = 8000;

}  // namespace

void ArmCapture(int kind, int index, int slot) {
    g_capture_kind = kind;
    g_capture_index = index;
    g_capture_slot = slot;
    Vantor_InputSetSuppressed(1);
}

void CancelCapture() {
    g_capture_kind = 0;
    Vantor_InputSetSuppressed(0);
}

// Reads the current binding, replaces one source and writes the whole binding back, so its other
// sources survive. CancelCapture has to come last because the branches read g_capture_kind.
void ApplyCapture(const Vantor_InputSource& source) {
    if (g_capture_kind == 1) {
        Vantor_InputButtonBinding binding;
        if (Vantor_InputGetButtonBinding(g_capture_index, &binding) && g_capture_slot >= 0 &&
            g_capture_slot < VANTOR_INPUT_SLOTS) {
            binding.sources[g_capture_slot] = source;
            Vantor_InputSetButtonBinding(g_capture_index, &binding);
        }
    } else if (g_capture_kind >= 2 && g_capture_kind <= 4) {
        Vantor_InputStickBinding binding;
        if (Vantor_InputGetStickBinding(g_capture_index, &binding)) {
            Vantor_InputSource& target = g_capture_kind == 2   ? binding.analog
                                         : g_capture_kind == 3 ? binding.key_low
                                                               : binding.key_high;
            target = source;
            Vantor_InputSetStickBinding(g_capture_index, &binding);
        }
    }
    MarkSettingsDirty();
    CancelCapture();
}

bool CaptureEvent(const SDL_Event& event) {
    if (g_capture_kind == 0) return false;
    switch (event.type) {
        case SDL_EVENT_KEY_DOWN:
            // A key still held from before the capture was armed sends repeats, which must not
            // bind it.
            if (event.key.repeat) return false;
            if (event.key.scancode == SDL_SCANCODE_ESCAPE) {
                CancelCapture();
            } else if (event.key.scancode == SDL_SCANCODE_BACKSPACE) {
                ApplyCapture(Vantor_InputSource{VANTOR_INPUT_NONE, 0, 0, 0});
            } else {
                ApplyCapture(Vantor_InputSource{VANTOR_INPUT_KEY, static_cast<int>(event.key.scancode), 0, 0});
            }
            return true;
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
            ApplyCapture(Vantor_InputSource{VANTOR_INPUT_BUTTON, event.gbutton.button, 0, 0});
            return true;
        case SDL_EVENT_GAMEPAD_AXIS_MOTION:
            // A value of -20000 passes and is stored with direction -1; 12000 is ignored and the
            // capture stays armed.
            if (event.gaxis.value < kAxisTakes && event.gaxis.value > -kAxisTakes) return false;
            ApplyCapture(Vantor_InputSource{VANTOR_INPUT_AXIS, event.gaxis.axis, event.gaxis.value < 0 ? -1 : 1,
                                            kAxisThreshold});
            return true;
        default:
            return false;
    }
}

// Pressing l and r together opens the window menu, and holding either one keeps it open. For
// example, with l held, the first press of r sets window_menu and the latch; releasing r keeps
// window_menu; pressing r again also sets next_window; releasing both clears the latch.
ChordKeys StepChord(ChordState& state, bool any_pad, bool l, bool r) {
    ChordKeys keys;
    if (!any_pad) {
        state = ChordState{};
        return keys;
    }
    // Taken before the latch is updated, so the press that opens the menu does not also move to
    // the next window.
    const bool latched = state.latched;
    if (!r) {
        if (!l) {
            state.latched = false;
        } else {
            keys.window_menu = latched;
        }
    } else if (state.previous_rb) {
        if (l) {
            keys.window_menu = true;
            state.latched = true;
        } else {
            keys.window_menu = latched;
        }
    } else if (!l) {
        keys.window_menu = latched;
        keys.next_window = latched;
    } else {
        keys.window_menu = true;
        keys.next_window = latched;
        state.latched = true;
    }
    state.previous_rb = r;
    return keys;
}

}  // namespace VantorUi
