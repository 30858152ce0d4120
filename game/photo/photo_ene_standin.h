// Stand-ins for what the ghosts use of the camera weapon until it is built:
// the ghost markers' record and the camera displays the ghost update
// drives. Each keeps the name and
// signature of the real call and records what it was given in
// PhotoEneStandin for tests; the units that own them replace this file (both
// together fail the link).
#pragma once

#include <cstdint>

#include "game/photo/fndr_parts.h"
#include "game/photo/photo_gauge.h"

struct ENE_WRK;

// The camera's real-camera mode (stand-in value; the mode answers the
// stand-in query "PHOTO_MODE_WRK::GetMode", 0 unless set).
constexpr int PHOTO_MODE_REAL = 3;

// The finder's ghost markers.
PHOTO_ENE_MARK* GetPhotoEneMark();

// The camera displays the ghost update drives: shot-state bits (1 ghost
// photographable, 2 camera reloaded, 5 charge display hidden), the charge
// display's fade, the reload test (stand-in query "PhotoChargerIsReady", 1
// unless set), the filament's two glows and the health gauge.
struct PHOTO_ENE_DISP {
    uint8_t shot_state;
    int charge_fade;  // 1 faded in, -1 faded out, 0 untouched
    float battle_glow;
    float auto_glow;
    float gauge;        // where the gauge is going
    float gauge_now;    // its value when last set at once
    int gauge_now_sets;
};
PHOTO_ENE_DISP* GetPhotoEneDisp();
void PhotoWrk180SetBit1(int on);
void PhotoWrk180SetBit2(int on);
void PhotoWrk180SetBit5(int on);
void PhotoChargeFadeIn();
void PhotoChargeFadeOut();
int PhotoChargerIsReady();
void FilamentSetBattle(float rate);
void FilamentSetAuto(float rate);
void PhotoGage4bcSet(float value);
void PhotoGage4bcSetNow(float value);
