// A ghost's time step: frame_step = step_rate x step_rate2 x mahi_rate x the
// slow-motion factor; a temporary rate runs for step_time frames.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

enum : uint32_t { ENE_STEP_RATE = 2, ENE_STEP_MAHI = 4 };

// Bit 2 resets the temporary rate, bit 4 ends all paralysis states.
void EneStepReset(ENE_WRK* wrk, uint32_t what);
void EneSetStepReq(ENE_WRK* wrk, int16_t frames, float rate);
// The slow-motion factor of the ghosts.
float EneDmgRate();
