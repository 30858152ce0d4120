// Geometry of the effect layer that the rest of the game uses as well:
// distances, projection to the screen, the angles of directions, the
// player's hand-light cone, the on-screen and occlusion judge of points, a
// spot-light rate and 3D debug lines. Angles are radians; positions four
// floats.
#pragma once

#include <cstdint>

// Points to judge: `len` of them, one visibility result each.
struct PP_JUDGE {
    uint8_t len;
    uint8_t visible[15];
    float pos[15][4];
};

float Get2PLength(const float* a, const float* b);  // horizontal (x, z)
float Get2PDist3D(const float* a, const float* b);
float Get2PDist3D2(const float* a, const float* b);
// The point in pixels of the 640 x 448 screen through the camera's
// world-to-screen matrix; no test for points behind the camera.
void WorldToScreenPos(const float* position, float* out_x, float* out_y);

// The pitch and yaw of a direction, each wrapped into -pi..pi; both 0 for
// the null vector.
void Vector2Rot(const float* direction, float* out_pitch, float* out_yaw);
// Vector2Rot of to - from.
void Get2PosRot(const float* from, const float* to, float* out_pitch, float* out_yaw);
// Pitch (flags 1) into out[0] and yaw (flags 2) into out[1], unwrapped; for
// equal points only the asked outputs become 0, else out is cleared first.
void GetTrgtRotType2(const float* from, const float* to, float* out, int flags);
// The same with the pitch of -dy, wrapped; out is always cleared first.
void GetTrgtRotType2Neg(const float* from, const float* to, float* out, int flags);
// The pitch and yaw that turn a point's face towards the camera.
void GetCamFaceRot(float* out, const float* position);
void Get2PosRot2(const float* from, const float* to, float* out_x, float* out_y);
// Whether the camera has just changed: never.
int CamChangeCheck();

// Whether the point lies in the current character's hand-light cone (40
// degree half-angle along the light's +z, shorter than `range`), with the
// spread (1 at the rim) and the depth share.
int EffPlyrLightConeCheck(float range, const float* point, float* out_spread, float* out_depth);
int EffPlyrLightConeIn(float range, const float* point);

// Judges each point (at most 15): on screen and not hidden behind drawn
// geometry (occlusion probes first_id + i).
void CheckPointDepth(PP_JUDGE* judge, int first_id);
// Whether one point is seen: on screen and not behind drawn geometry (the
// renderer's depth of an earlier frame, probe 159; "cannot tell" counts as
// seen, as for the judged points).
int EffPointIsVisible(const float* point);

// One spot light: angles (inner, outer, two unused), position, direction;
// the rate of a point: 1 inside the inner cone, 0 outside the outer one.
void EffSpotLightSet(const float* angles, const float* position, const float* direction);
float EffSpotLightRate(const float* point);

// 3D debug lines: both ends projected and dropped when either lies off the
// guard range; nothing while effect drawing is swallowed.
void EffDrawLine3DSub(const float* a, int r0, int g0, int b0, int alpha0, const float* b, int r1, int g1, int b1,
                      int alpha1);
void EffDrawLine3D(const float* a, int r0, int g0, int b0, int alpha0, const float* b, int r1, int g1, int b1,
                   int alpha1);
void EffDrawLine3DZ(const float* a, int r0, int g0, int b0, int alpha0, const float* b, int r1, int g1, int b1,
                    int alpha1);
void EffDrawBox3D(const float* min, const float* max, int r, int g, int b, int alpha);
void EffDrawArrow3D(const float* from, const float* to, int r, int g, int b, int alpha);
void EffDrawCircleXZ(float radius, const float* centre, int r, int g, int b, int alpha, int spokes, int count);
