// Stand-ins for what in-game play calls of the ghosts until they are built:
// their start, frame, restore and release, the random ghosts and the blink
// capture. Each keeps the name and signature of the real call, logs the call
// to the stand-in log and does the least its callers need. The units that
// own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/enemy/ene_chr_standin.h"
#include "game/enemy/ene_draw.h"
#include "game/enemy/ene_frame.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_react.h"
#include "game/enemy/ene_slot.h"

void RandGhostWrkClear();
void RandGhostTimeSet(int time);
// Restarts the random ghosts' timer (the candle burning out).
void RandGhostTimeReset();
void RandGhostSetAll();

