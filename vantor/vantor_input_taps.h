// Presses between two reads of the pad. The game reads its pad once a frame,
// and a key or gamepad button pressed and let go between two reads (a tap
// during a slow frame: a room loading, a hitch) would read as up at both.
// The input layer hands every press it is told of to this record, which
// shows it at the next read, for that one read; a press still held then
// reads as held anyway, so keys held across reads are not changed by it.
//
// A press is a source of a binding going from inactive to active as the
// events tell it: a key going down (an auto-repeat, or a second down without
// an up between, is none), a button of the gamepad in use going down, or an
// axis of that gamepad crossing a source's threshold outward. Game thread
// only.
#pragma once

#include <SDL3/SDL_events.h>

#include "vantor/vantor_input.h"

namespace VantorInputTaps {

// Takes one event with the bindings as they are and the gamepad in use
// (`pad`, 0 for none): each logical button and stick key whose source the
// event presses is marked as pressed since the read began.
void Note(const SDL_Event& event, SDL_JoystickID pad, const Vantor_InputButtonBinding* buttons,
          const Vantor_InputStickBinding* sticks);

// A read begins: it shows the presses taken since the last one began, and
// the presses it showed are gone.
void NextRead();

// Logical button n was pressed for this read.
bool Shown(int n);
// Logical button n was pressed since this read began: the next read shows it.
bool Taken(int n);
// The largest magnitude (0..32767) of the press this read shows of button n.
int ShownMagnitude(int n);
// The key toward 255 (`high`) or toward 0 of stick axis `axis` was pressed
// for this read.
bool StickKeyShown(int axis, bool high);

// The buttons and axes of the gamepad in use start over at rest: another
// gamepad, or none, is in use from now on.
void ForgetPad();
// Nothing pressed, nothing shown, every key up and the gamepad at rest.
void Clear();

}  // namespace VantorInputTaps
