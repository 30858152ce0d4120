/*
 * Hands the input layer a fixed array of key states, which Set changes and IsDown reads back.
 */
#include "support/test_keys.h"

#include <cstring>

#include "vantor/vantor_input_internal.h"

namespace TestKeys {

namespace {

bool g_keys[SDL_SCANCODE_COUNT];

const bool* Keys(int* count) {
    *count = SDL_SCANCODE_COUNT;
    return g_keys;
}

}  // namespace

void Install() {
    // Lets go of keys an earlier test held.
    std::memset(g_keys, 0, sizeof g_keys);
    VantorInput::SetKeyStateSource(Keys);
}

void Remove() { VantorInput::SetKeyStateSource(nullptr); }

void Set(SDL_Scancode key, bool down) { g_keys[key] = down; }

bool IsDown(SDL_Scancode key) { return g_keys[key]; }

}  // namespace TestKeys
