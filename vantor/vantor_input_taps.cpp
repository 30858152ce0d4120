#include "vantor/vantor_input_taps.h"

#include <algorithm>
#include <iterator>

#include "vantor/vantor_input_internal.h"

namespace {

constexpr int kFullMagnitude = 32767;

struct PressSet {
    unsigned buttons = 0;     // bit n: logical button n
    unsigned stick_keys = 0;  // bit 2a: stick axis a's key toward 0; bit 2a + 1: toward 255
    int magnitude[VANTOR_INPUT_BUTTONS] = {};
};

PressSet s_taken;  // since the current read began
PressSet s_shown;  // what the current read shows

// The keys and the gamepad in use as the events have told them, so that a
// press is told from an event repeating what was already so.
bool s_tap_keys[SDL_SCANCODE_COUNT] = {};
bool s_tap_buttons[SDL_GAMEPAD_BUTTON_COUNT] = {};
Sint16 s_tap_axes[SDL_GAMEPAD_AXIS_COUNT] = {};

bool FromPad(SDL_JoystickID which, SDL_JoystickID pad) { return pad != 0 && which == pad; }

// What the event does to one source: its magnitude before and after; false
// when the event is not about the source.
bool SourceChange(const Vantor_InputSource& s, const SDL_Event& e, SDL_JoystickID pad, int* before, int* after) {
    switch (e.type) {
        case SDL_EVENT_KEY_DOWN:
            if (s.kind != VANTOR_INPUT_KEY || e.key.repeat || s.code < 1 || s.code > 511 ||
                s.code != static_cast<int>(e.key.scancode))
                return false;
            *before = s_tap_keys[s.code] ? kFullMagnitude : 0;
            *after = kFullMagnitude;
            return true;
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
            if (s.kind != VANTOR_INPUT_BUTTON || !FromPad(e.gbutton.which, pad) || s.code != e.gbutton.button ||
                e.gbutton.button >= SDL_GAMEPAD_BUTTON_COUNT)
                return false;
            *before = s_tap_buttons[s.code] ? kFullMagnitude : 0;
            *after = kFullMagnitude;
            return true;
        case SDL_EVENT_GAMEPAD_AXIS_MOTION:
            if (s.kind != VANTOR_INPUT_AXIS || !FromPad(e.gaxis.which, pad) || s.code != e.gaxis.axis ||
                e.gaxis.axis >= SDL_GAMEPAD_AXIS_COUNT)
                return false;
            *before = VantorInput::AxisMagnitude(s_tap_axes[s.code], s.direction);
            *after = VantorInput::AxisMagnitude(e.gaxis.value, s.direction);
            return true;
        default:
            return false;
    }
}

// True when the event presses the source; `magnitude` then holds how far.
// A source already pressed since the read began that the event moves
// further keeps the larger magnitude (a trigger pulled on after it crossed).
bool Pressing(const Vantor_InputSource& s, const SDL_Event& e, SDL_JoystickID pad, bool pressed_before,
              int* magnitude) {
    int before = 0, after = 0;
    if (s.kind == VANTOR_INPUT_NONE || !SourceChange(s, e, pad, &before, &after) || after <= s.threshold) return false;
    *magnitude = after;
    return before <= s.threshold || pressed_before;
}

// The keys and the gamepad after the event.
void TrackDevices(const SDL_Event& e, SDL_JoystickID pad) {
    switch (e.type) {
        case SDL_EVENT_KEY_DOWN:
        case SDL_EVENT_KEY_UP:
            if (e.key.scancode > SDL_SCANCODE_UNKNOWN && e.key.scancode < SDL_SCANCODE_COUNT)
                s_tap_keys[e.key.scancode] = e.type == SDL_EVENT_KEY_DOWN;
            break;
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
        case SDL_EVENT_GAMEPAD_BUTTON_UP:
            if (FromPad(e.gbutton.which, pad) && e.gbutton.button < SDL_GAMEPAD_BUTTON_COUNT)
                s_tap_buttons[e.gbutton.button] = e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
            break;
        case SDL_EVENT_GAMEPAD_AXIS_MOTION:
            if (FromPad(e.gaxis.which, pad) && e.gaxis.axis < SDL_GAMEPAD_AXIS_COUNT)
                s_tap_axes[e.gaxis.axis] = e.gaxis.value;
            break;
        default:
            break;
    }
}

}  // namespace

namespace VantorInputTaps {

void Note(const SDL_Event& event, SDL_JoystickID pad, const Vantor_InputButtonBinding* buttons,
          const Vantor_InputStickBinding* sticks) {
    for (int n = 0; n < VANTOR_INPUT_BUTTONS; ++n) {
        const unsigned bit = 1u << n;
        for (const Vantor_InputSource& s : buttons[n].sources) {
            int magnitude = 0;
            if (!Pressing(s, event, pad, (s_taken.buttons & bit) != 0, &magnitude)) continue;
            s_taken.buttons |= bit;
            s_taken.magnitude[n] = std::max(s_taken.magnitude[n], magnitude);
        }
    }
    for (int a = 0; a < VANTOR_INPUT_STICK_AXES; ++a) {
        const Vantor_InputSource* keys[2] = {&sticks[a].key_low, &sticks[a].key_high};
        for (int high = 0; high < 2; ++high) {
            const unsigned bit = 1u << (2 * a + high);
            int magnitude = 0;
            if (Pressing(*keys[high], event, pad, (s_taken.stick_keys & bit) != 0, &magnitude))
                s_taken.stick_keys |= bit;
        }
    }
    TrackDevices(event, pad);
}

void NextRead() {
    s_shown = s_taken;
    s_taken = PressSet{};
}

bool Shown(int n) { return n >= 0 && n < VANTOR_INPUT_BUTTONS && (s_shown.buttons >> n & 1u); }

bool Taken(int n) { return n >= 0 && n < VANTOR_INPUT_BUTTONS && (s_taken.buttons >> n & 1u); }

int ShownMagnitude(int n) { return Shown(n) ? s_shown.magnitude[n] : 0; }

bool StickKeyShown(int axis, bool high) {
    return axis >= 0 && axis < VANTOR_INPUT_STICK_AXES && (s_shown.stick_keys >> (2 * axis + (high ? 1 : 0)) & 1u);
}

void ForgetPad() {
    std::fill(std::begin(s_tap_buttons), std::end(s_tap_buttons), false);
    std::fill(std::begin(s_tap_axes), std::end(s_tap_axes), Sint16{0});
}

void Clear() {
    s_taken = PressSet{};
    s_shown = PressSet{};
    std::fill(std::begin(s_tap_keys), std::end(s_tap_keys), false);
    ForgetPad();
}

}  // namespace VantorInputTaps
