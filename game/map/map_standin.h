// Stand-ins for what in-game play calls of the map, rooms and cameras until
// those are built: start, frame, draw and release of the map modules. Each
// keeps the name and signature of the real call, logs the call to the
// stand-in log and does the least its callers need; readiness queries answer
// 1 unless a test sets them (StandinQuerySet with the function's name). The
// units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

struct MAP_ROOM_DAT;
struct SGDFILEHEADER;
struct SGDCOORDINATE;

void MapFogReset();
void MapFogProc(int area, int floor);
void FootSeInit();
void map_bgmInit();
void map_bgmRelease(int fade);
void map_bgmFadeIn(int frames);
void map_bgmMain();
void CameraMainInit();
// 1 when the camera took the sound listener itself.
int CameraMain();
void CamRailDataLoad();
void CamRailWrkClear();
void CamRailDataFree();
void MapSnapInit();
void MapSnapEnd();
int MapSnapIsLoaded();
void MapSnapStateUpdate();
void MapSnapUpdate(const float* pos);
void MapLightRegReset();
void MapLightRegClear();
void MapLoadIngameInit();
void MarkEventFlagClear();
void MapLBuffInit();
void MapReleaseAll();
void MapStartNoSet(int area);
void MapPlayStartReset();
int MapPlayStartIsReady();
int MapLoadCheckLoadNow();
void MapLoadWaitMain();
void MapFrameUpdate();
void MapPutDrawFlagClear();
int MapDrawAll();
void MapDrawRooms(uint32_t draw_flags);
void MapDrawChars(uint32_t draw_flags);
void MapPutDraw(uint32_t draw_flags);
// The record of the buffer that holds the current room; stand-in: none.
MAP_ROOM_DAT* MapLoadGetCurRoomAddr();
// The room model of a room record with its coordinate record, for the
// mirror pass; stand-in: none.
SGDFILEHEADER* MapRoomGetModel(MAP_ROOM_DAT* room, SGDCOORDINATE** coords);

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
