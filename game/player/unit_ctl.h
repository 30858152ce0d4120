// The small geometry and input functions every moving thing shares: yaws
// and pitches between points, sight cones, what the current 3D camera sees,
// and which way a stick or the direction pad is pushed under the control
// options. Yaw 0 looks along +z, +pi/2 along +x. No state of their own.
#pragma once

#include <cstdint>

// A stick angle or eight-way direction of no direction.
constexpr float UNIT_NO_ROT = 10.0f;
constexpr int UNIT_NO_DIR = 255;

// Stick kinds.
enum : uint8_t {
    STICK_FILM_L = 0,
    STICK_FILM_R = 1,
    STICK_WALK = 2,
    STICK_NONE = 3,
    STICK_LOOK = 4,
    STICK_AIM = 5,
    STICK_FINDER_WALK = 6,
};

// Bit 0 the pitch into rot_out[0], bit 1 the yaw into rot_out[1].
void UnitGetTrgtRot(const float* pos, const float* target, float* rot_out, int flags);
float GetTrgtRotY(const float* pos, const float* target);
// 1 when the yaw towards target lies within range of rot.
int RotRngChk(const float* pos, const float* target, float rot, float range);
// 1 when pos lies outside the cone of full angle fov around rot or farther
// than a non-0 dist.
int OutSightChk(const float* pos, const float* viewer, float rot, float fov, float dist);
void GetMidPos(float* out, const float* a, const float* b);
float GetLength2D(float a, float b);
// Kind 0 four, 1 eight, 2 two directions; others: 1 for rot < 0.
int ConvertRot2Dir(float rot, int kind);
void GetRndRingPos(float* out, const float* centre, float outer, float inner);
// 1 when the current 3D camera sees pos.
int IsPosInView(const float* pos);

// The stick bytes of a kind (nothing written for kinds 3 and 7 up).
void GetStickRaw(int kind, uint8_t* x, uint8_t* y);
// The stick's yaw, UNIT_NO_ROT inside the dead zone.
float GetStickRot(int kind);
// The eight-way number 0 up .. 7 up-left, UNIT_NO_DIR inside the dead zone.
int GetStickDir8(int kind);
// A one-shot direction press (film change, menus).
int GetDirTrg(int kind);
