// Drawing a ghost from its character draw entry, and the depth tests of the
// ghosts' view points once per drawn frame.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

void EnemyDrawOne(ENE_WRK* wrk, uint32_t draw_flags);
// The motion step of the draw: speed, matrix and look-at.
void EnemyMotionWorkOne(ENE_WRK* wrk);
void EneBlinkCapture();
