// Starting a ghost's motions and taking the yaw its model reports.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

// Starts a motion (anime-code script) with its motion script; without
// `force` a running motion 0 or 1 of the same variation is kept. root 255
// means root mode 1. With dat flag 0x2000000 the active, living linked
// ghosts start it too.
void EneAnimeSet(ENE_WRK* wrk, uint8_t anime, uint8_t val_a, uint8_t var, uint8_t start, uint8_t skip,
                 uint8_t force, uint8_t root, uint8_t val_b);
// The yaw callback installed on the ghost's model.
void EneYawTurnFunc(float yaw, void* wrk);
