// Map-level queries over the region files, the room collision and the door
// and light-region walls: wall and lantern push-out, line checks against
// line blockers, zone and event searches, the footstep area under the
// player and the room camera zone in force.
#pragma once

#include <cstdint>

struct REG_DAT_ST;
struct REG_DAT_VEC;
struct RCB_OBJ;

// The data of a camera zone section (kinds 1, 8, 9, 20-23), copied whole.
struct MDAT_CAM_SP {
    uint16_t kind, size;
    uint32_t label;
    int32_t type;  // 0-9 fixed cameras, 100 and more rail cameras
    float pos[3];
    float interest[3];
    float prj;
    float rotZ;
    float asobi;  // how far the view may follow before the camera moves
    int32_t draw_alpha;   // the play frame's translucency switch
    int32_t draw_shadow;  // the play frame's shadow switch
};
static_assert(sizeof(MDAT_CAM_SP) == 56);

struct MREC_CAM {
    int set;  // camera set 0-2
    int change, hit;
    REG_DAT_ST* found;
    REG_DAT_ST* current;
    MDAT_CAM_SP info;
};
extern MREC_CAM mrec_cam;

// Pushes a circle out of the room's "hit_" walls of `wallValue` and the
// floor's door walls, up to four times: 0 (out = in) when nothing pushed,
// 1 with the settled position, 1 with the fallback after four pushes; 0 and
// out unwritten when the room is not resident.
int MrecWallPushOut(float r, float* out, const float* in, const float* fallback, int room, int floor, int wallValue);
// The same over a collision file's "tourou_" lanterns of `value`; four
// pushes give 2 and the fallback. Nothing is written for a null file.
int MapHitTourouPushOut(float r, float* out, const float* in, const float* fallback, void* rcb, int value);
// 1 when the segment a-b is blocked: a starts outside every region file, a
// line blocker stops it (pass-flagged ones only stop strict checks), or a
// door wall of the floor crosses it.
int MapHitLineCheck(const float* a, const float* b, int buffer, int floor, int strict);

using MREC_STAT_FUNC = int (*)(REG_DAT_ST* st);
REG_DAT_ST* MrecFindRectStat(int floor, const float* pos, int kind, MREC_STAT_FUNC func);
float (*MrecGetTestRect())[4];
int MrecCheckHitRect(int floor, const float* pos, int kind);
int MrecIsInEvent(const float* pos, int label, int floor);
int MrecIsInEventSub(const float* pos, int slot, int label);

int MrecSetCameraSet(int set);
int MrecSetCameraInfo(int floor, const float* pos, int kind);
int MrecIsCameraChange();
int MrecIsCameraHit();
MDAT_CAM_SP* MrecGetCameraInfo();
int MrecGetCameraType();
float MrecGetCameraPrj();
float MrecGetCameraAsobi();
int MrecGetCameraRotZ(float* out);
int MrecGetCameraPos(float* out);
int MrecGetCameraInterest(float* out);
REG_DAT_ST* MrecGetCameraSpInfo(REG_DAT_VEC** out, const REG_DAT_ST* preferred, int floor, const float* pos);
int MrecCheckOnSameCamRect(const REG_DAT_ST* st, int floor, const float* pos, int kind);

int MrecSetSEInfo(const float* pos, int mhNo);
int MrecGetSeNo();
int MrecInitCameraInfo();
void MrecReset();
