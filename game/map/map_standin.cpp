#include "game/map/map_standin.h"

#include "game/game_standin_log.h"

#define MAP_STANDIN(name) \
    void name() { StandinLog(#name); }

MAP_STANDIN(MapFogReset)
MAP_STANDIN(FootSeInit)
MAP_STANDIN(CameraMainInit)
MAP_STANDIN(CamRailDataLoad)
MAP_STANDIN(CamRailWrkClear)
MAP_STANDIN(CamRailDataFree)
MAP_STANDIN(MapLightRegClear)
MAP_STANDIN(MapLBuffInit)

void MapFogProc(int, int) { StandinLog("MapFogProc"); }
int CameraMain() { return StandinQuery("CameraMain", 0); }

namespace MapStandin {
MAP_CAM_DAT* cam_data = nullptr;
}

MAP_CAM_DAT* MapCamGetCurData() { return MapStandin::cam_data; }
int Vantor_OverShoulderActive() { return StandinQuery("Vantor_OverShoulderActive", 0); }
