// The room camera: the fixed and following shots of the room's camera zones
// and the rail zones; an event camera runs in its place while requested.
#include <cmath>
#include <cstring>

#include "game/graph3d/gra3d.h"
#include "game/map/MapLoad.h"
#include "game/map/RegDat.h"
#include "game/map/cam_rail.h"
#include "game/map/event_camera.h"
#include "game/map/map_camera.h"
#include "game/map/map_rectangle.h"
#include "game/player/player.h"

namespace {

// Places the room camera from the zone the player stands in. MapCamNormalCameraCtrl picks the
// source in a fixed order: event camera, armed alternate zone, the zone already in force, special
// zone, ordinary zone. ZoneCamera and SpecialCamera then place the shot and leave its data and
// kind in map_camera_ctrl, which the next frame reads to decide whether the same zone still holds.
// A fresh zone cuts straight to its shot; a continuing one may trail the player by a margin.
constexpr uint64_t kAltZones = 0x20;
constexpr int kZone = 1;
constexpr int kAltZone = 8;
constexpr int kSpecialZone = 9;
constexpr int kFirstRailType = 100;

void RecordRoom() { map_camera_ctrl.room_at_change = GetPlyrAreaNo(); }

void Sum(float* out, const float* a, const float* b) {
    for (int k = 0; k < 3; ++k) out[k] = a[k] + b[k];
    out[3] = 1.0f;
}

// `wanted` reached through the margin rule from `current`; false when the
// margin is below 0 and the vector stays as it is.
bool Follow(float* out, float margin, const float* wanted, const float* current) {
    if (margin < 0.0f) return false;
    const float dx = wanted[0] - current[0], dy = wanted[1] - current[1], dz = wanted[2] - current[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d == 0.0f || d <= margin) {
        std::memcpy(out, current, 4 * sizeof(float));
        return true;
    }
    // Moves just far enough to leave `margin` of the gap: 10 apart with margin 4 gives f = 0.6, a
    // move of 6.
    const float f = (d - margin) / d;
    out[0] = current[0] + dx * f;
    out[1] = current[1] + dy * f;
    out[2] = current[2] + dz * f;
    out[3] = 1.0f;
    return true;
}

// The fixed types: which vectors take the player's position as their base,
// and which follow on a continuing shot.
struct FixedType {
    bool posOnPlayer, tgtOnPlayer, posFollows, tgtFollows;
};
// Indexed by camera type, so the order matters. Types 4 to 7 hold the same flags as 0 to 3; 8 and
// 9 hold those of 1 and 2 and add the height rule in PlaceFixed.
constexpr FixedType kFixed[10] = {
    {false, false, false, false}, {true, false, true, false}, {false, true, false, true},
    {true, true, true, true},     {false, false, false, false}, {true, false, true, false},
    {false, true, false, true},   {true, true, true, true},    {true, false, true, false},
    {false, true, false, true},
};

void PlaceFixed(int type, bool fresh, const float* pl, const float* room) {
    const FixedType& f = kFixed[type];
    const float margin = MrecGetCameraAsobi();
    float camPos[4], camInt[4], pos[4], tgt[4];
    MrecGetCameraPos(camPos);
    MrecGetCameraInterest(camInt);
    Sum(pos, f.posOnPlayer ? pl : room, camPos);
    Sum(tgt, f.tgtOnPlayer ? pl : room, camInt);
    if (!fresh && f.posFollows) {
        float current[4];
        std::memcpy(current, gra3dcamGetPosition(), sizeof current);
        // Type 8 keeps the camera's present height while it follows, and type 9 below does the
        // same for the target. A fresh shot skips this and takes its height from the player and
        // the record.
        if (type == 8) pos[1] = current[1];
        MapCamGra3dcamSetPositionMargin(margin, pos, current);
    } else {
        gra3dcamSetPosition(pos);
    }
    if (!fresh && f.tgtFollows) {
        float current[4];
        std::memcpy(current, gra3dcamGetTarget(), sizeof current);
        if (type == 9) tgt[1] = current[1];
        MapCamGra3dcamSetTargetMargin(margin, tgt, current);
    } else {
        gra3dcamSetTarget(tgt, 1);
    }
    float roll;
    MrecGetCameraRotZ(&roll);
    gra3dcamSetRoll(roll);
    // A projection of 0 or less leaves the field of view already set in force.
    if (MrecGetCameraPrj() > 0.0f) gra3dcamSetFov(MrecGetCameraPrj());
}

void ZoneCamera(int kind, int continuing, int floor, const float* pl) {
    if (map_camera_ctrl.special_flg == 1) RecordRoom();
    map_camera_ctrl.special_flg = 0;
    map_camera_ctrl.normal_ran = 1;
    // A result of 1, or a previous frame without the room camera, makes the shot fresh: it is set
    // at once, since trailing would start from a camera that belongs to another shot.
    bool fresh;
    if (MrecSetCameraInfo(floor, pl, kind) == 1) {
        RecordRoom();
        fresh = true;
    } else {
        fresh = !continuing;
    }
    const int type = MrecGetCameraType();
    if (type >= kFirstRailType) {
        if (fresh) CamRailStart(GetPlyrAreaNo(), type);
        CamRailMain();
    } else {
        CamRailOff();
        // Types below 0 or from 10 to 99 place nothing: the camera stays as it was and is still
        // applied.
        if (type >= 0 && type <= 9) {
            float room[4];
            MapCamGetRoomOffset(room);
            PlaceFixed(type, fresh, pl, room);
        }
    }
    gra3dApplyCamera(nullptr, 0, 1);
    map_camera_ctrl.cur_data = MrecGetCameraInfo();
    map_camera_ctrl.cur_type = kind;
}

void SpecialCamera(int floor, const float* pl) {
    if (map_camera_ctrl.special_flg == 0) RecordRoom();
    map_camera_ctrl.special_flg = 1;
    REG_DAT_VEC* rect = nullptr;
    const auto* preferred = static_cast<const REG_DAT_ST*>(map_camera_ctrl.cur_data);
    REG_DAT_ST* st = MrecGetCameraSpInfo(&rect, preferred, floor, pl);
    // A section too short for its four corner cameras is not used.
    if (st == nullptr || rect == nullptr || st->size < kMapCamSpSectionSize) return;
    RecordRoom();
    int32_t mode;
    std::memcpy(&mode, reinterpret_cast<const uint8_t*>(st) + 8, sizeof mode);
    // Modes 2 and 3 let the target follow the player, the others base it on the room; 0 and 2
    // blend along the sides, the rest along the diagonals.
    if (mode == 2) MapCamSpCameraParallel(st, rect, pl, 1);
    else if (mode == 3) MapCamSpCameraDiagonal(st, rect, pl, 1);
    else if (mode == 0) MapCamSpCameraParallel(st, rect, pl, 0);
    else MapCamSpCameraDiagonal(st, rect, pl, 0);
    map_camera_ctrl.cur_data = st;
    map_camera_ctrl.cur_type = kSpecialZone;
}

}  // namespace

void MapCamNormalCameraCtrl(int continuing) {
    if (map_camera_ctrl.event_flg) {
        EventCameraMain();
        return;
    }
    const PLYR_WRK* player = PlyrGetCurWrk();
    if (player == nullptr) return;
    const float* pl = player->pos;
    const int floor = player->floor;
    // Alternate zones count only after the player has been outside them with the flag on. If the
    // flag comes on inside one, the usual zones stay in use until she leaves and enters again;
    // turning the flag off disarms them.
    if (player->flags & kAltZones) {
        if (!MrecCheckHitRect(floor, pl, kAltZone)) {
            map_camera_ctrl.alt_armed = 1;
        } else if (map_camera_ctrl.alt_armed) {
            ZoneCamera(kAltZone, continuing, floor, pl);
            return;
        }
    } else {
        map_camera_ctrl.alt_armed = 0;
    }
    // The zone in force is tried first, so where zones overlap the shot does not change until the
    // player leaves it. The -1 test must come before cur_data is used, as no data is in force
    // then.
    const int cur = map_camera_ctrl.cur_type;
    if (cur != -1 &&
        MrecCheckOnSameCamRect(static_cast<const REG_DAT_ST*>(map_camera_ctrl.cur_data), floor, pl, cur)) {
        if (cur == kSpecialZone) SpecialCamera(floor, pl);
        else ZoneCamera(cur, continuing, floor, pl);
        return;
    }
    if (MrecCheckHitRect(floor, pl, kSpecialZone)) SpecialCamera(floor, pl);
    else ZoneCamera(kZone, continuing, floor, pl);
}

void MapCamGetRoomOffset(float* out) { MapLoadGetOffsetVector(out, MapLoadGetBuffID(GetPlyrAreaNo())); }

void MapCamGra3dcamSetPositionAddOffset(const float* v, int) {
    float room[4], out[4];
    MapCamGetRoomOffset(room);
    Sum(out, room, v);
    gra3dcamSetPosition(out);
}

void MapCamGra3dcamSetTargetAddOffset(const float* v, int) {
    float room[4], out[4];
    MapCamGetRoomOffset(room);
    Sum(out, room, v);
    gra3dcamSetTarget(out, 1);
}

void MapCamGra3dcamSetPositionMargin(float margin, const float* wanted, const float* current) {
    float out[4];
    if (Follow(out, margin, wanted, current)) gra3dcamSetPosition(out);
}

void MapCamGra3dcamSetTargetMargin(float margin, const float* wanted, const float* current) {
    float out[4];
    if (Follow(out, margin, wanted, current)) gra3dcamSetTarget(out, 1);
}
