#include "game/ingame/ingame_wrk.h"

INGAME_WRK ingame_wrk;
