// Stand-ins for what the game's system start and end, the boot chain and the
// fade layer's idle caption call of game units that are not built yet: map
// mark releases, the effect texture pack and the options record. Each keeps the name and signature of the real call
// and does the least its callers need; the calls in-game play makes log to
// the stand-in log. When the unit that owns one is built, its stand-in here
// goes (both together fail the link).
#pragma once

#include <cstdint>

#include "game/player/player.h"
#include "game/outgame/option.h"
