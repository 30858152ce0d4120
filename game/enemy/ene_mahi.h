// Paralysis of a ghost: three states, each with a timer in frames, a start
// stamp (the system frame count), flag bit n and a light colour. State 0
// freezes the ghost, state 1 slows it to its rate, state 2 only changes the
// light. Game thread only.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

void EneMahi0Req(ENE_WRK* wrk, float frames);
void EneMahi1Req(ENE_WRK* wrk, int16_t frames, float rate);
void EneMahi2Req(ENE_WRK* wrk, float frames);
// End a state (when its timer runs or its bit is set); with `effect` and a
// visible ghost, end particles at body_pos and the player's sound 9.
void EneMahi0End(ENE_WRK* wrk, int effect);
void EneMahi1End(ENE_WRK* wrk, int effect);
void EneMahi2End(ENE_WRK* wrk, int effect);
void EneMahiEnd(ENE_WRK* wrk, int state, int effect);
// All three states end, without particles, on the ghost and its active
// linked ghosts (nothing for kind 2).
void EneMahiAllEnd(ENE_WRK* wrk);
void SetEneMahiMode(ENE_WRK* wrk, float r, float g, float b);
// The colour of the ghost's effect record (bytes 1-3, tenths).
void EneMahiModeDefault(ENE_WRK* wrk);
