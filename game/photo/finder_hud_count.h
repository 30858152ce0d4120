// The finder HUD's counters, frame and charge gauge: what may be used (the
// camera type), the texture pages, the film and flash counters in and out
// of the finder, the finder frame and the round charge gauge. Positions
// are offsets from the finder offset (x, y). Game thread only.
#pragma once

#include <cstdint>

#include "game/photo/hud_sprt.h"

// 2 the camera may be used, 1 only the flash, else 0.
int HudGetCamType();
// The finder view shows: its alpha is not 0 (also while the view fades
// outside the finder).
int HudIsViewOn();
// Sends the HUD texture pages (the finder's while its view shows, and
// always pages 33 and 34).
void HudTexSend(int mode);

void HudFinderCountDraw(float x, float y, float scale, int film_type, int film_num, int ready, int flash_num,
                        int flash_ready);
void HudFlashCountDraw(float x, float y, float scale, int flash_num, int flash_ready);
// The finder frame: the real-camera frame, else the spirit-camera frame
// with the marks of camera functions 4 and 1.
void HudFinderFrameDraw(float x, float y, float a, int real);

// What the charge shows, filled by the charge's draw.
struct PHOTO_CHARGE_DISP {
    int32_t max;       // steps
    int32_t num;       // filled steps
    int32_t num2;      // steps again (sub charge)
    int32_t shutter;   // shutter state
    int32_t level;     // camera charge level
    float frac;        // of the step being filled
    int32_t percent;   // rounded
    float sub_frac;
    float glow;
    float rise;
    int32_t flags;
    int32_t layout;    // 0 from 0 degrees, 1 from 180 less a gap, 2 from 90
};
// The marks of the round charge gauge around the screen centre, scaled by
// the finder scale, and the charge in percent outside the finder circle's
// lower left; nothing when a is 0 or there are no steps.
void HudChargeGaugeDraw(float x, float y, float a, const PHOTO_CHARGE_DISP* disp);
// The angle (degrees) of step i of a gauge of `steps` steps in a layout.
float HudChargeMarkAngle(int layout, int steps, int i);

// One mark `radius` pixels (times the finder scale) from the finder centre
// at `deg` degrees (0 up, clockwise positive), turned with it.
void HudChargeMarkDraw(int index, float x, float y, float radius, float deg, float a);

// The step pips inside the gauge: filled steps bright, the rest dim.
void HudChargeStepsDraw(float x, float y, float a, const PHOTO_CHARGE_DISP* disp);
// The flash of a full charge (`flash` 0..1), only with the battle gauge up.
void HudChargeFullDraw(float x, float y, float a, float flash, float battle);
// The second character's hold charge: its marks laid out like the charge
// gauge's at the radius of her camera charge level, filled up to the sub
// steps, faded in by the sub rise.
extern const int hud_level_radius[4];
void HudCharge2Draw(float x, float y, float a, const PHOTO_CHARGE_DISP* disp);
