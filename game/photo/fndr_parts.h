// Small pieces of the finder: the on-screen ghost markers, each ghost's
// damage number and the photo shake that jolts the finder camera when a
// photograph is taken. Game thread only.
#pragma once

#include <cstdint>

#include "game/photo/fndr_variable.h"

struct ENE_WRK;

// One ghost slot's marker: it glides in ten steps from where it started to
// its target (the ghost on screen, or the finder centre).
struct PHOTO_ENE_MARK_SLOT {
    int32_t step;  // 0..10
    int16_t tx, ty;
    int16_t sx, sy;
    int16_t cx, cy;
    uint8_t alpha;
    uint8_t on;
    int32_t ref;  // the ghost it tracks
};
struct PHOTO_ENE_MARK {
    PHOTO_ENE_MARK_SLOT slot[16];
};

void EneMarkInit(PHOTO_ENE_MARK* mark);
void EneMarkSlotInit(PHOTO_ENE_MARK* mark, ENE_WRK* ghost);
void EneMarkWork(PHOTO_ENE_MARK* mark);
void EneMarkDraw(float x, float y, PHOTO_ENE_MARK* mark, int alpha, int real);

// A ghost's damage number: a pulse carrying the number.
struct DAMAGE_DISP {
    CPulseVariable<0> pulse;
    int32_t damage;
};
void DamageDispInit(DAMAGE_DISP* disp);
void DamageDispReq(DAMAGE_DISP* disp, int damage, int delay);
void DamageDispWork(DAMAGE_DISP* disp);
void DamageDispDraw(DAMAGE_DISP* disp, int alpha, float x, float y);
int DamageDispIsOn(const DAMAGE_DISP* disp);

// The photo shake: a request starts the vertical jolt (40 frames) and the
// field-of-view kick (10 frames) unless one runs; the work moves the game
// camera and applies it.
void PhotoShakeReset();
void PhotoShakeReq();
void PhotoShakeWork();
// Whether the jolt or the kick still runs.
int PhotoShakeIsRun();
