// The large hit: the screen shock of a strong photograph hit. A half-size
// copy of the screen is laid on a plane just in front of the camera and,
// over a few dozen frames, zoomed and turned about its centre while the
// centre is pushed along the view axis, tinted from a centre colour to a rim
// colour whose alphas fade out. Two slots, 50 kinds. Game thread only.
#pragma once

#include <cstdint>

struct ENE_DMG_LARGE_HIT_PARAMETER {
    int32_t col_in[4];   // centre colour RGBA 0-255
    int32_t col_out[4];  // rim colour
    int32_t grid_w, grid_h;
    int32_t size;       // hundredths: the ring is 3.2 x 2.24 times size/100
    int32_t end_scale;  // hundredths
    int32_t frames;
    int32_t push;   // 250ths of a unit
    int32_t dist;   // 250ths of a unit
    int32_t angle;  // 3600 + degrees
    int32_t cap_interval, cap_count;
    int32_t blend[5];  // A, B, C, D, FIX
};
static_assert(sizeof(ENE_DMG_LARGE_HIT_PARAMETER) == 23 * 4);

constexpr int LARGE_HIT_PARAMETER_NUM = 50;
extern const ENE_DMG_LARGE_HIT_PARAMETER LargeHitParameter[LARGE_HIT_PARAMETER_NUM];

struct ENE_DMG_LARGE_HIT {
    float center[4];  // fan centre in plane space (0, 0, depth, 1)
    uint64_t blend;   // GS ALPHA layout
    float size, end_scale, push, dist, angle;
    uint32_t grid_w, grid_h;
    uint32_t cnt, frames;
    uint32_t cap_interval, cap_count;
    uint8_t col_in[4], col_out[4];
    uint32_t alpha_in, alpha_out;
    uint32_t delay;
};

struct ENE_DMG_LARGE_HIT_CTRL {
    ENE_DMG_LARGE_HIT slot[2];
    int32_t active[2];
};
extern ENE_DMG_LARGE_HIT_CTRL EneDmgLargeHitCtrl;

constexpr uint32_t LARGE_HIT_CAPTURE_ADDR = 0x11C1000;
constexpr int LARGE_HIT_CAPTURE_SRC = 0x38E0;  // the blur's half-size screen copy
constexpr int LARGE_HIT_TEX_BLOCK = 11200;
constexpr uint64_t LARGE_HIT_TEX0 = 0x2000000224116BC0ull;
constexpr int LARGE_HIT_FAN_MAX = 256;  // fan vertices drawn at most

// Packs A, B, C, D, FIX into the GS blend register layout.
uint64_t EffPackBlend(const int32_t* blend);

// Takes the first idle slot (none: dropped) for a kind 0-49, starting one
// frame later; 0 when refused (no slot, or a kind outside the table).
int EneDmgLargeHitReq(int kind);
void EneDmgLargeHitInit(ENE_DMG_LARGE_HIT* slot, const ENE_DMG_LARGE_HIT_PARAMETER* record);
// Clears both active flags.
void EneDmgLargeHitStopAll();
// The captures and both slots' step and draw, once per effect frame.
void EneDmgLargeHitMain();
void EneDmgLargeHitEffectDisp(int slot, float scale, float turn);
// A triangle fan of n vertices in plane space (vertex 0 the centre) under
// the matrix, with S, T, Q texture coordinates, centre and rim colours
// (RGBA); at most LARGE_HIT_FAN_MAX vertices.
void EneDmgLargeHitMakePacket(const float (*vertices)[4], int n, const float (*matrix)[4], const uint8_t* col_in,
                              const uint8_t* col_out, const float (*stq)[4], uint64_t tex0);
// Kind n, or none outside the table.
const ENE_DMG_LARGE_HIT_PARAMETER* EffEneDmgLargeHitParameterPtrGet(int n);
