#include "vantor/vantor_rand.h"

#include <SDL3/SDL.h>

// Game thread only, like every caller of the game's random functions.
Uint64 g_rand_state = 1;
// Values handed out before the generator's own (tests script them).
uint32_t g_rand_script[64];
int g_rand_script_len = 0;
int g_rand_script_at = 0;

extern "C" {

uint32_t Vantor_Rand(void) {
    if (g_rand_script_at < g_rand_script_len) return g_rand_script[g_rand_script_at++] & 0x7FFFFFFFu;
    return static_cast<uint32_t>(SDL_rand_bits_r(&g_rand_state)) >> 1;
}

void Vantor_RandScript(const uint32_t* values, int count) {
    g_rand_script_len = 0;
    g_rand_script_at = 0;
    for (int i = 0; values != nullptr && i < count && i < 64; ++i) g_rand_script[g_rand_script_len++] = values[i];
}

void Vantor_SRand(uint64_t seed) { g_rand_state = seed ? seed : SDL_GetPerformanceCounter(); }

}  // extern "C"
