// The approach, damage and death cameras: one step machine over a shared
// record, requested by the player code when a ghost grabs or hurts the
// player and when she dies, and stepped by CameraMain while requested.
// Game thread only.
#pragma once

#include <cstdint>

struct ENE_WRK;

struct APPROACH_CAMERA {
    int32_t req;         // 1 from a request until EndPlyrApproachCameraCtrl
    int32_t cross_fade;  // read and cleared by the screen overlap effect
    float timer;         // frames
    int32_t step;
    float lift;          // the aim point is raised by this
    float dead_lift;     // the death camera's height above the aim point
    float near_dist;
    float far_dist;
    float pos[4];
    float pos_step[4];
    float aim[4];
    float tgt[4];
    float tgt_step[4];
    float dmg_base[4];   // the damage camera's starting target
    float ref_pos[4];    // the room camera's position, saved while following
    float dead_rot[4];
    float shot_tgt[4];
    float shot_pos[4];
    ENE_WRK* ene;
    const float* plyr_pnt;
    const float* ene_pnt;
};
extern APPROACH_CAMERA app_camera;

void ReqPlyrApproachCameraCtrl(float lift, float near_dist, const float* aim);
void ReqPlyrDamageCameraCtrl(float lift, float far_dist, float near_dist, const float* aim, ENE_WRK* ghost);
void ReqPlyrDeadCameraCtrl(float lift, float dead_lift, float near_dist, const float* aim, const float* rot);
void EndPlyrApproachCameraCtrl();
// One frame; `continuing` is handed to the room camera it runs.
void PlyrApproachCameraCtrl(int continuing);
void ApproachCameraCrossFadeSW(int on);
int GetApproachCameraCrossFade();
// The length of the dolly and the follow: 29 frames (29 / 1.2 in PAL mode).
float ApproachCameraTime();
