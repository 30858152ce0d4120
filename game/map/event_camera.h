// The event camera: story code takes the view with a fixed shot set piece by
// piece, or with a camera path; the room camera runs it in place of the
// room's own shot while the event camera flag is set. Game thread only.
#pragma once

#include <cstdint>

struct VCI_CAMERA_HEADER;

struct EVENT_CAMERA_CTRL {
    float pos[4];
    float tgt[4];
    float pos_ofs[4];
    float tgt_ofs[4];
    int32_t pos_obj_kind, pos_obj_id;
    int32_t tgt_obj_kind, tgt_obj_id;
    float fov;
    float roll;
    float margin;
    const VCI_CAMERA_HEADER* path;  // none: a fixed shot
    int32_t world;                  // 1: world coordinates, 0: room-relative
};
extern EVENT_CAMERA_CTRL event_camera_ctrl;
extern uint8_t event_camera_chg_flg;

constexpr float kEventCameraFov = 0.7683707f;

void EventCameraReq();
void EventCameraInitCtrlReq();
void EventCameraCut();
void EventCameraSetPosition(const float* v);
void EventCameraSetTarget(const float* v);
void EventCameraSetPositionObjId(int kind, int id);
void EventCameraSetTargetObjId(int kind, int id);
void EventCameraSetPositionOffset(const float* v);
void EventCameraSetTargetOffset(const float* v);
void EventCameraSetMargin(float margin);
void EventCameraSetFov(float radians);
void EventCameraSetRoll(float radians);
void EventCameraSetWorldFlg(int on);
void EventCameraSetChgFlg(int v);
int EventCameraGetChgFlg();
int EventCameraMain();
