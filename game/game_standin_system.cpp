#include "game/game_standin_system.h"

#include "game/game_standin_log.h"

