// The screen noise filter (effect type 2): a 128 x 128 texture of random
// noise drawn three times over the visible view, each layer shifted and
// pulsing on its own phase, scrolled with the camera so that the grain
// seems to stick to the scene.
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// The pattern and grey levels the texture was last asked for, and whether
// it must be rebuilt before it is drawn.
struct EFF_DITHER {
    uint8_t a, b, dirty;
};
extern EFF_DITHER eff_dither;
extern uint8_t dither_pat[128 * 128];
extern uint32_t dither_pal[256];

// The first variant (kinds 0-7) and the second (kinds above 7): scroll in
// texels, pulse phase in degrees, whether the player was in the camera
// finder last frame, and the camera's interest point of the last frame.
extern float dither3_cx, dither3_cy, dither3_cnf;
extern int dither3_fl;
extern float dither3_old_cam[4];
extern float dither4_cx, dither4_cy, dither4_cnf;
extern int dither4_fl;
extern float dither4_old_cam[4];

// The type-2 handler: the strength from the slot (a linear ramp for timed
// requests), then a frame of the variant of its kind unless the effect
// work's dither switch is off.
void SetDither3(EFFECT_CONT* slot);
void SubDither3(int kind, uint8_t a, uint8_t b, float strength, float step);
void SubDither4(uint8_t a, uint8_t b, float strength, float step);
// Asks for the noise texture of levels a and b (nothing for 256 or more).
// A change of levels marks the texture dirty; the next request with the
// same levels rebuilds and uploads it.
void DitherPatternUpdate(unsigned a, unsigned b);
// Stores the levels and builds the texture at once (the start of effects).
void DitherPatternInit(unsigned a, unsigned b);
