#include "game/map/map_standin.h"

#include "game/game_standin_log.h"

int Vantor_OverShoulderActive() { return StandinQuery("Vantor_OverShoulderActive", 0); }
