// Pieces of the input layer reached by the pad answer and by tests.
#pragma once

namespace VantorInput {

// Where key states come from; the signature of SDL_GetKeyboardState. Null
// restores SDL's own keyboard state.
using KeyStateSource = const bool* (*)(int* count);
void SetKeyStateSource(KeyStateSource source);

// Value of a logical button in the big-endian console button word.
unsigned ButtonWordBit(int index);

}  // namespace VantorInput
