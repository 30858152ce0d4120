// A ghost's own gauge, kept in its ghost work: after its hold runs out the
// value drops by its drop step a frame, not below 0. Game thread only.
#pragma once

#include <cstdint>

struct ENE_GAUGE {
    float value;
    float max;    // 100
    float scale;  // 1.0
    float drop;   // per frame
    int32_t hold_time;  // 210 frames, 175 in PAL mode
    int32_t hold;       // frames left before the value drops
};

void EneGaugeInit(ENE_GAUGE* gauge);
void EneGaugeWork(ENE_GAUGE* gauge);
// value / maximum x 100.
float EneGaugeGetRate(const ENE_GAUGE* gauge);

#include "game/common/play_time.h"
#include "game/photo/fndr_variable.h"

// The finder-centre point: shot-state flags (bits 0-5; bit 4 a shutter
// chance is ready), a looping ring phase, three rows of colour channels by
// point state, and the battle gauge.
extern const uint8_t photo180_col_tbl[3][6][4];
struct PHOTO_WRK_180 {
    uint8_t flags;
    CWrkVariable<signed char, 0, 100> loop;
    CFadeVariable<short> col[3][4];
    float gauge;  // 0..1
};
void PhotoWrk180Init(PHOTO_WRK_180* w);
// Set or clear one flag of the camera's own record.
void PhotoWrk180SetBit0(int on);
void PhotoWrk180SetBit1(int on);
void PhotoWrk180SetBit2(int on);
void PhotoWrk180SetBit4(int on);
void PhotoWrk180SetBit5(int on);
// The point state from the flags: 5, 4, 1, 2, 1 or 0.
int PhotoWrk180State(const PHOTO_WRK_180* w);
void PhotoWrk180Main(PHOTO_WRK_180* w);
void PhotoWrk180Draw(float x, float y, PHOTO_WRK_180* w, int alpha, int finder);

// The strong-shutter-chance pulse.
struct PHOTO_WRK_274 {
    int32_t state;  // 0 off, 1 rising, 2 falling, 3 fading out
    int32_t alpha;
    float angle1;   // degrees
    float angle2;
    int32_t count;  // frames of the chance
};
void PhotoWrk274Init(PHOTO_WRK_274* w);
void PhotoWrk274Work(PHOTO_WRK_274* w);
void PhotoWrk274Draw(PHOTO_WRK_274* w, int alpha, float x, float y);

// The HUD's health bar: the bar eases to the target after its hold, the lag
// bar follows after its own; the pulse angle turns while health is low.
struct HUD_HP_WRK {
    int32_t lag_hold;
    int32_t bar_hold;
    float shown;
    float target;  // health / maximum
    float lag;
    float pulse;   // radians
};
void HudHpSet(HUD_HP_WRK* w, float rate);
void HudHpSetNow(HUD_HP_WRK* w, float rate);
void HudHpWork(HUD_HP_WRK* w);
void HudHpDraw(float x, float y, HUD_HP_WRK* w, int alpha);

// The ghost health gauge of camera function 4.
struct PHOTO_WRK_4BC {
    int32_t lag_hold;
    int32_t bar_hold;
    float target;
    float shown;
    float lag;
};
// Set by the ghost update on the camera's own record.
void PhotoGage4bcSet(float rate);
void PhotoGage4bcSetNow(float rate);
void PhotoGage4bcSnap(PHOTO_WRK_4BC* w);
void PhotoGage4bcWork(PHOTO_WRK_4BC* w);
void PhotoGage4bcDraw(PHOTO_WRK_4BC* w, int alpha, float x, float y);
