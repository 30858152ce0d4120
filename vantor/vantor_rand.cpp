#include "vantor/vantor_rand.h"

#include <SDL3/SDL.h>

// Game thread only, like every caller of the game's random functions.
Uint64 g_rand_state = 1;

extern "C" {

uint32_t Vantor_Rand(void) { return static_cast<uint32_t>(SDL_rand_bits_r(&g_rand_state)) >> 1; }

void Vantor_SRand(uint64_t seed) { g_rand_state = seed ? seed : SDL_GetPerformanceCounter(); }

}  // extern "C"
