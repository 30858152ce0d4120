// The event camera's record, its setters and its frame.
#include "game/map/event_camera.h"

#include <cstring>

#include "game/graph3d/gra3d.h"
#include "game/map/camVci.h"
#include "game/map/map_camera.h"

// Keeps one shot record that the setters fill piece by piece and EventCameraMain turns into the
// frame's view. EventCameraReq wipes the record before it raises the flag in the room camera's
// control, so the setters must come after it. A cut lowers that flag, and the call comes back here
// to wipe the record again. Setting a plain point also drops the path, because EventCameraMain
// looks at the path first.
EVENT_CAMERA_CTRL event_camera_ctrl;
uint8_t event_camera_chg_flg;

void EventCameraInitCtrlReq() {
    EVENT_CAMERA_CTRL& e = event_camera_ctrl;
    // The clear must come first: an object kind and id of 0 count as set, so both pairs need their
    // -1 afterwards. The position goes 5000 back on z while the target stays at zero, which gives
    // an unset shot a direction to look in.
    std::memset(&e, 0, sizeof e);
    e.pos[2] = -5000.0f;
    e.pos_obj_kind = e.pos_obj_id = -1;
    e.tgt_obj_kind = e.tgt_obj_id = -1;
    e.fov = kEventCameraFov;
    e.path = nullptr;
}

void EventCameraReq() {
    EventCameraInitCtrlReq();
    event_camera_chg_flg = 0;
    MapCamSetEventCameraFlg(1);
}

void EventCameraCut() { MapCamSetEventCameraFlg(0); }

void EventCameraSetPosition(const float* v) {
    std::memcpy(event_camera_ctrl.pos, v, sizeof event_camera_ctrl.pos);
    event_camera_ctrl.path = nullptr;
    event_camera_ctrl.pos_obj_kind = event_camera_ctrl.pos_obj_id = -1;
}

void EventCameraSetTarget(const float* v) {
    std::memcpy(event_camera_ctrl.tgt, v, sizeof event_camera_ctrl.tgt);
    event_camera_ctrl.path = nullptr;
    event_camera_ctrl.tgt_obj_kind = event_camera_ctrl.tgt_obj_id = -1;
}

void EventCameraSetPositionObjId(int kind, int id) {
    event_camera_ctrl.pos_obj_kind = kind;
    event_camera_ctrl.pos_obj_id = id;
}

void EventCameraSetTargetObjId(int kind, int id) {
    event_camera_ctrl.tgt_obj_kind = kind;
    event_camera_ctrl.tgt_obj_id = id;
}

void EventCameraSetPositionOffset(const float* v) {
    std::memcpy(event_camera_ctrl.pos_ofs, v, sizeof event_camera_ctrl.pos_ofs);
}
void EventCameraSetTargetOffset(const float* v) {
    std::memcpy(event_camera_ctrl.tgt_ofs, v, sizeof event_camera_ctrl.tgt_ofs);
}
void EventCameraSetMargin(float margin) { event_camera_ctrl.margin = margin; }
void EventCameraSetFov(float radians) { event_camera_ctrl.fov = radians; }
void EventCameraSetRoll(float radians) { event_camera_ctrl.roll = radians; }
void EventCameraSetWorldFlg(int on) { event_camera_ctrl.world = on != 0 ? 1 : 0; }

void EventCameraSetChgFlg(int v) {
    // A 1 counts only while the event camera flag is up. Other values are stored at any time, cut
    // to eight bits.
    if (v == 1 && !MapCamGetEventCameraFlg()) return;
    event_camera_chg_flg = static_cast<uint8_t>(v);
}

int EventCameraGetChgFlg() { return event_camera_chg_flg; }

int EventCameraMain() {
    EVENT_CAMERA_CTRL& e = event_camera_ctrl;
    if (e.path != nullptr) {
        EventCameraVCIPlay();
    } else {
        // With both kind and id set, the stored point is passed over and the position in gra3d
        // stays as it is.
        if (e.pos_obj_kind == -1 || e.pos_obj_id == -1) {
            if (e.world == 1) gra3dcamSetPosition(e.pos);
            else MapCamGra3dcamSetPositionAddOffset(e.pos, 0);
        }
        if (e.tgt_obj_kind == -1 || e.tgt_obj_id == -1) {
            if (e.world == 1) gra3dcamSetTarget(e.tgt, 1);
            else MapCamGra3dcamSetTargetAddOffset(e.tgt, 0);
        }
        gra3dcamSetFov(e.fov);
        gra3dcamSetRoll(e.roll);
    }
    gra3dApplyCamera(nullptr, 0, 1);
    return 0;
}
