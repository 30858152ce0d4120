// The damage camera's shots: authored camera places around the player and
// the ghost, by the kind of the ghost's hold, cut between in a shuffled
// order while the hold lasts. Game thread only.
#pragma once

#include <cstdint>

struct APPROACH_CAMERA;

// One row of the shot table: where the camera stands and looks, each as an
// offset in the frame of a base point.
struct DMG_CAM_SHOT_DAT {
    int32_t kind;  // the hold kind the row serves
    uint16_t pos_follow;
    uint8_t pos_base;
    float pos_ofs[4];
    uint16_t tgt_follow;
    uint8_t tgt_base;
    float tgt_ofs[4];
};
constexpr int kDmgCamShotRows = 87;
constexpr int kDmgCamShotMax = 16;
extern const DMG_CAM_SHOT_DAT dmg_cam_shot_dat[kDmgCamShotRows];

struct DMG_CAM_SHOT {
    float pos[4];
    float tgt[4];
    const DMG_CAM_SHOT_DAT* dat;
};
extern DMG_CAM_SHOT dmg_cam_shot[kDmgCamShotMax];
extern int dmg_cam_shot_num;
extern int dmg_cam_order[kDmgCamShotMax];
extern int dmg_cam_cur;
extern float dmg_cam_time;

// Collects and shuffles the kind's shots and takes the first one not
// blocked by a wall (else the approach camera's own place).
void DmgCamShotInit(signed char kind, APPROACH_CAMERA* ac);
// 1 while a shot runs, 0 without shots or an active ghost; cuts to the next
// shot when the shot time runs out.
int DmgCamShotMain(APPROACH_CAMERA* ac);
// Cuts to the next shot not blocked by a wall: 1 found, 0 none.
int DmgCamShotNext(APPROACH_CAMERA* ac);
