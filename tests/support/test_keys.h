// A keyboard for input tests: the input layer reads these key states in
// place of SDL's.
#pragma once

#include <SDL3/SDL.h>

namespace TestKeys {

// All keys up, and the input layer reading them.
void Install();
// SDL's own keyboard again.
void Remove();
void Set(SDL_Scancode key, bool down);
bool IsDown(SDL_Scancode key);

}  // namespace TestKeys
