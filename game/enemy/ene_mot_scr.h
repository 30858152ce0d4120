// Motion scripts: timed commands attached to a ghost motion (shutter-chance
// windows, undamageable and attack windows, turns, flashes, sounds, look-at)
// and the randomised shutter windows of a large damage reaction. Static
// tables by motion set. Game thread only.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

int EneMotScrAttrGet(ENE_WRK* wrk, uint16_t anime, uint16_t var);

// The look-at mode and angles of a ghost whose model has a look-at
// controller; the controller holds still in mode 0 and follows in 1-4.
void EneMdlCtrlSet(ENE_WRK* wrk, uint8_t mode, float ang_x, float ang_y);

// The look-at mode and angles of a ghost whose model has a look-at
// controller; the controller holds still in mode 0 and follows in 1-4.
void EneMdlCtrlSet(ENE_WRK* wrk, uint8_t mode, float ang_x, float ang_y);
