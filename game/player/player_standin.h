// Stand-ins for what in-game play calls of the cat until those are built: their start, frame, models,
// restore and release. Each keeps the name and
// signature of the real call, logs the call to the stand-in log and does the
// least its callers need; readiness queries answer 1 unless a test sets them
// (StandinQuerySet with the function's name). The units that own them
// replace this file (both together fail the link).
#pragma once

#include <cstdint>

#include "game/graph3d/game_model.h"
#include "game/player/player.h"
#include "game/player/cat_ctrl.h"
#include "game/player/unit_ctl.h"
#include "game/player/plyr_chr_standin.h"

#include "game/player/photo.h"
