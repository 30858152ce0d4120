#include "game/map/map_standin.h"

#include "game/game_standin_log.h"

#define MAP_STANDIN(name) \
    void name() { StandinLog(#name); }

MAP_STANDIN(CamRailDataLoad)
MAP_STANDIN(CamRailWrkClear)
MAP_STANDIN(CamRailDataFree)

int Vantor_OverShoulderActive() { return StandinQuery("Vantor_OverShoulderActive", 0); }
