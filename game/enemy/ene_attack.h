// Ghost attacks on the current player: blows (1, 7, 9), holds (3, 4, 5,
// 10, 11) and a grab from behind (6); other types do nothing.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

// The player animation of a hold or grab by grab variant 0-15.
extern const uint8_t ene_hold_grab_anime[16];

// 0 when the player was on a ladder (hit at once), else 1.
int EneAttackReq(ENE_WRK* wrk, uint16_t type, uint8_t grab);
