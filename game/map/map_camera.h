// The camera chosen and driven every in-game frame: CameraMain picks the
// camera by the player's state and reports its kind, the room camera places
// the shots of the room's camera zones, and the small requests of story code
// and ghosts (pinned target, shake, viewfinder cross-fade). Game thread only.
#pragma once

#include <cstdint>

struct MDAT_CAM_SP;
struct REG_DAT_ST;
struct REG_DAT_VEC;

// Camera kinds reported each frame.
enum MapCameraKind {
    MAP_CAM_KIND_NONE = 0,
    MAP_CAM_KIND_ROOM = 1,
    MAP_CAM_KIND_EVENT = 2,
    MAP_CAM_KIND_PINNED = 3,
    MAP_CAM_KIND_CRAWL = 4,
    MAP_CAM_KIND_PEEP = 5,
    MAP_CAM_KIND_FINDER = 6,
    MAP_CAM_KIND_STANCE = 7,
    MAP_CAM_KIND_APPROACH = 8,
    MAP_CAM_KIND_TATTOO = 9,
    MAP_CAM_KIND_LADDER = 10,
};

struct MAP_CAMERA_CTRL {
    int32_t event_flg;    // an event camera drives the room camera
    int32_t special_flg;  // a special zone (kind 9) drives the room camera
    int32_t room_at_change;
    float* fin_target;    // pinned target, or none
    void* cur_data;       // the zone copy in force, or the special section
    int32_t cur_type;     // -1 none, 1 zone, 8 alternate zone, 9 special zone
    int32_t alt_armed;
    int32_t normal_ran;   // the room camera placed a zone shot this frame
};
extern MAP_CAMERA_CTRL map_camera_ctrl;
extern uint16_t fior_tm;
extern uint16_t ori_fior_tm;

struct QUAKE_CAMERA_CTRL {
    float pos_amp;
    float tgt_amp;
    int32_t count;
    int32_t length;
    uint16_t req;
    uint16_t repeat;
};
extern QUAKE_CAMERA_CTRL QuakeCameraCtrl;

// Camera control.
int CameraMain();
void CameraMainInit();
int MapCamGetCurType();
// The camera data in force seen as a zone record: for kind 9 the special
// section's first 56 bytes (the section is longer). Null when none.
MDAT_CAM_SP* MapCamGetCurData();
void MapCamSetEventCameraFlg(int on);
int MapCamGetEventCameraFlg();
void MapCamSetFinCamera(float* pos, float* target);
void MapCamCutFinCamera();
void ReqFinderInOverRap(uint16_t frames);
// A camera shake of `frames` frames, then `repeats` more after pauses; with
// the vibration option on its odd frames rumble the large motor (20000
// frames at level 160), taken back when a run ends or the shake stops.
void QuakeCameraReq(float amplitude, uint32_t frames, uint32_t repeats);
void QuakeCameraStop();
int QuakeCameraGetReq();
void MapCamGetObjPosition(float* out, int unused);

// The world offset P of the room buffer holding the player's room.
void MapCamGetRoomOffset(float* out);

// Room camera. `continuing`: the room camera ran on the previous frame.
void MapCamNormalCameraCtrl(int continuing);
// Camera position / target = the player's room offset + v, w = 1.
void MapCamGra3dcamSetPositionAddOffset(const float* v, int unused);
void MapCamGra3dcamSetTargetAddOffset(const float* v, int unused);
// Slack following: the vector lags `wanted` by at most `margin`.
void MapCamGra3dcamSetPositionMargin(float margin, const float* wanted, const float* current);
void MapCamGra3dcamSetTargetMargin(float margin, const float* wanted, const float* current);

// Special camera zones: a 156-byte section of four corner cameras blended by
// the player's place in the zone's rectangle.
constexpr uint32_t kMapCamSpSectionSize = 156;
void MapCamSpCameraParallel(const REG_DAT_ST* section, const REG_DAT_VEC* rect, const float* pl, int follow);
void MapCamSpCameraDiagonal(const REG_DAT_ST* section, const REG_DAT_VEC* rect, const float* pl, int follow);
void MapCamSpCameraApply(const REG_DAT_ST* section, const float* weights, float scale, const float* pl, int follow);
// The weights alone (corner 0-3); the scale is 1 for parallel, 0.5 for diagonal.
void MapCamSpWeightsParallel(float* weights, const REG_DAT_VEC* rect, const float* pl);
void MapCamSpWeightsDiagonal(float* weights, const REG_DAT_VEC* rect, const float* pl);
