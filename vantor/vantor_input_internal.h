// Pieces of the input layer reached by the pad answer, the host and tests.
#pragma once

#include <SDL3/SDL_events.h>

namespace VantorInput {

// Where key states come from; the signature of SDL_GetKeyboardState. Null
// restores SDL's own keyboard state.
using KeyStateSource = const bool* (*)(int* count);
void SetKeyStateSource(KeyStateSource source);

// Value of a logical button in the big-endian console button word.
unsigned ButtonWordBit(int index);

// How far an axis value (-32768..32767) drives a source of that axis and
// direction: the value times the direction's sign, limited to 0..32767.
int AxisMagnitude(int value, int direction);

// One key, gamepad button or gamepad axis event as SDL has it once the game
// thread is told of it (taken from the host queue, or pumped by the game
// thread itself when single-threaded): a press in it is kept for the next
// pad read (vantor_input_taps.h).
void NoteEvent(const SDL_Event& event);

}  // namespace VantorInput
