#include "game/game_standin_input.h"

#include "game/ingame/ingame_wrk.h"

PLYR_WRK* PlyrGetCurWrk() { return ingame_wrk.plyr; }
