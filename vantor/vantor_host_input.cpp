/*
 * Keeps which keys are down and the buttons and axes of up to eight gamepads, written by NoteInput
 * from events and answered from memory by the read calls. A pad gets a slot with its first button
 * or axis event, not when it is added. Id 0 marks a free slot, so the calls turn away pad 0 before
 * they search. Nothing here locks.
 */
#include "vantor/vantor_host_input.h"

#include <algorithm>
#include <array>

namespace {

struct PadState {
    SDL_JoystickID id = 0;
    bool buttons[SDL_GAMEPAD_BUTTON_COUNT] = {};
    Sint16 axes[SDL_GAMEPAD_AXIS_COUNT] = {};
};

bool g_keys[SDL_SCANCODE_COUNT] = {};
// More pads than anyone plugs in at once; a further one takes the place of
// the first.
std::array<PadState, 8> g_pads;

PadState* FindPad(SDL_JoystickID id) {
    for (PadState& pad : g_pads) {
        if (pad.id == id) return &pad;
    }
    return nullptr;
}

// Finds the pad's slot or gives it one: a free slot if there is one, else the first, whose pad
// then reads as at rest until its next event.
PadState& PadFor(SDL_JoystickID id) {
    if (PadState* pad = FindPad(id)) return *pad;
    PadState* free = FindPad(0);
    PadState& pad = free ? *free : g_pads[0];
    // The slot is cleared before it gets the new id, or the last pad's held buttons would pass to
    // this one.
    pad = PadState{};
    pad.id = id;
    return pad;
}

}  // namespace

namespace VantorHost {

void NoteInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_EVENT_KEY_DOWN:
        case SDL_EVENT_KEY_UP:
            // The scancode indexes g_keys, so unknown (0) and values past the table are dropped.
            if (event.key.scancode > SDL_SCANCODE_UNKNOWN && event.key.scancode < SDL_SCANCODE_COUNT) {
                g_keys[event.key.scancode] = event.type == SDL_EVENT_KEY_DOWN;
            }
            break;
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
        case SDL_EVENT_GAMEPAD_BUTTON_UP:
            if (event.gbutton.which != 0 && event.gbutton.button < SDL_GAMEPAD_BUTTON_COUNT) {
                PadFor(event.gbutton.which).buttons[event.gbutton.button] =
                    event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
            }
            break;
        case SDL_EVENT_GAMEPAD_AXIS_MOTION:
            if (event.gaxis.which != 0 && event.gaxis.axis < SDL_GAMEPAD_AXIS_COUNT) {
                PadFor(event.gaxis.which).axes[event.gaxis.axis] = event.gaxis.value;
            }
            break;
        // Both give the slot back; an added pad takes one again with its first button or axis
        // event.
        case SDL_EVENT_GAMEPAD_ADDED:
        case SDL_EVENT_GAMEPAD_REMOVED:
            ReleasePad(event.gdevice.which);
            break;
        default:
            break;
    }
}

void ReleasePad(SDL_JoystickID pad) {
    if (PadState* state = pad != 0 ? FindPad(pad) : nullptr) *state = PadState{};
}

const bool* KeyStates(int* count) {
    if (count) *count = SDL_SCANCODE_COUNT;
    return g_keys;
}

bool PadButtonDown(SDL_JoystickID pad, SDL_GamepadButton button) {
    const PadState* state = pad != 0 ? FindPad(pad) : nullptr;
    return state && button > SDL_GAMEPAD_BUTTON_INVALID && button < SDL_GAMEPAD_BUTTON_COUNT &&
           state->buttons[button];
}

Sint16 PadAxis(SDL_JoystickID pad, SDL_GamepadAxis axis) {
    const PadState* state = pad != 0 ? FindPad(pad) : nullptr;
    return state && axis > SDL_GAMEPAD_AXIS_INVALID && axis < SDL_GAMEPAD_AXIS_COUNT ? state->axes[axis] : 0;
}

void ResetInput() {
    std::fill(std::begin(g_keys), std::end(g_keys), false);
    g_pads.fill(PadState{});
}

}  // namespace VantorHost
