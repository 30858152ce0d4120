// The keyboard and the gamepads as the game thread has been told of them.
// On its own thread the game must not read SDL's keyboard and gamepad
// state: the main thread changes that state before it queues the event, so
// the game's pad could show a press whose event the port's menus get only
// in the next frame (a pause opened by its key would take that same key's
// event and close again). This state follows the key, button and axis
// events in the order the game thread takes them from the host queue.
// Game thread only.
#pragma once

#include <SDL3/SDL_events.h>

namespace VantorHost {

// Takes one event handed to the game: keys down and up, gamepad buttons
// and axes; a gamepad added or removed starts over at rest.
void NoteInput(const SDL_Event& event);

// The keys as SDL_GetKeyboardState gives them: one entry per scancode,
// `count` of them.
const bool* KeyStates(int* count);

// The pad's buttons up and its axes at rest, as if it had never been named.
void ReleasePad(SDL_JoystickID pad);

// A gamepad's button and axis; up and 0 for a pad no event has named.
bool PadButtonDown(SDL_JoystickID pad, SDL_GamepadButton button);
Sint16 PadAxis(SDL_JoystickID pad, SDL_GamepadAxis axis);

// Every key up and every pad at rest.
void ResetInput();

}  // namespace VantorHost
