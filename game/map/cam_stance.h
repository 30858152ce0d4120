// The stance camera: while the player stands in the stance it orbits a base
// point at her head on a horizontal circle, moved along the circle and
// tilted by the D-pad (or the left stick standing in for it), and pulled in
// where a wall stands between the base and its place on the circle.
// Game thread only.
#pragma once

#include <cstdint>

struct CAM_STANCE {
    float height;     // camera height relative to the feet (y points down)
    float radius;
    float turn_step;  // part of a turn per frame
    float turn;       // place on the orbit, 0..1 of a turn
    float pitch;      // -0.58..0
    float pitch_step;
    float last_dist;  // base-to-camera distance of the previous frame
    float fade_dist;  // a change this large switches the cross-fade on
    int32_t fade_frames;
    float base[4];
};
extern CAM_STANCE cam_stance;
extern float cam_stance_tgt[4];

// At the stance's start: the camera behind the player, the base at her
// joint 15.
void CamStanceInit(float facing);
// One frame: sets and applies the camera.
void CamStanceMain();
float* CamStanceGetTarget();
void CamStanceSetBase(const float* p);
// out = centre + (cos(2 pi part) r, 0, sin(2 pi part) r), w = 1.
void CamCirclePos(float* out, const float* centre, float radius, float part);
