// What in-game play calls of the ghosts, gathered: their start, frame,
// restore and release, the flying parts and the blink capture.
#pragma once

#include <cstdint>

#include "game/enemy/fly_ctrl.h"
#include "game/enemy/ene_draw.h"
#include "game/enemy/ene_frame.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_react.h"
#include "game/enemy/ene_slot.h"


