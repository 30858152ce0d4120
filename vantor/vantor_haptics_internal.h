// Test seams of the rumble layer.
#pragma once

#include <SDL3/SDL_stdinc.h>

namespace VantorHaptics {

// Reads milliseconds from *now instead of SDL_GetTicks and starts no SDL
// timer; Tick then stands for the timer. Null restores the real clock.
void UseManualClock(const Uint64* now);
// One timer step: mixes and sends; returns the next period (0: stop).
Uint32 Tick(void);

}  // namespace VantorHaptics
