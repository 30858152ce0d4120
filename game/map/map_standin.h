// Stand-ins for what in-game play calls of the map's fog, footsteps, cameras
// and light buffers until those are built: their start, frame and release.
// Each keeps the name and signature of the real call, logs the call to the
// stand-in log and does the least its callers need; readiness queries answer
// 1 unless a test sets them (StandinQuerySet with the function's name). The
// units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

void MapFogReset();
void MapFogProc(int area, int floor);
void FootSeInit();
void CameraMainInit();
// 1 when the camera took the sound listener itself.
int CameraMain();
void CamRailDataLoad();
void CamRailWrkClear();
void CamRailDataFree();
void MapLightRegClear();
void MapLBuffInit();

// The map camera's current special-camera record: its type (1, 8 or 9 carry
// draw words) and the two draw words (translucency, shadow).
struct MAP_CAM_DAT {
    int32_t type;
    int32_t draw_alpha;
    int32_t draw_shadow;
};
// Null when the map camera has no special-camera data.
MAP_CAM_DAT* MapCamGetCurData();
int Vantor_OverShoulderActive();

namespace MapStandin {
// What MapCamGetCurData answers (null by default).
extern MAP_CAM_DAT* cam_data;
}  // namespace MapStandin
