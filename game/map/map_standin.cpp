#include "game/map/map_standin.h"

#include "game/game_standin_log.h"

#define MAP_STANDIN(name) \
    void name() { StandinLog(#name); }

MAP_STANDIN(map_bgmInit)
MAP_STANDIN(map_bgmMain)
MAP_STANDIN(CamRailDataLoad)
MAP_STANDIN(CamRailWrkClear)
MAP_STANDIN(CamRailDataFree)
MAP_STANDIN(MapSnapInit)
MAP_STANDIN(MapSnapEnd)
MAP_STANDIN(MapSnapStateUpdate)
MAP_STANDIN(MarkEventFlagClear)

void map_bgmRelease(int) { StandinLog("map_bgmRelease"); }
void map_bgmFadeIn(int) { StandinLog("map_bgmFadeIn"); }
int MapSnapIsLoaded() { return StandinQuery("MapSnapIsLoaded", 1); }
void MapSnapUpdate(const float*) { StandinLog("MapSnapUpdate"); }

int Vantor_OverShoulderActive() { return StandinQuery("Vantor_OverShoulderActive", 0); }
