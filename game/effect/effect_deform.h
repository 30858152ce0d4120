// The screen deform (effect type 4): the picture drawn so far is captured
// and drawn back over the screen as a grid of textured triangles whose
// corners move each frame by the formula of the deform kind (0-2 a wave,
// 3 nothing, 4-7 rings and shimmer about the centre, 8 a trembling frame).
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// Byte 0 the kind handled last, 1 the kind handled in the previous frame,
// 2 the per-point tables must be rebuilt, 3 a kind was handled this frame.
extern uint8_t eff_deform[4];

// The polar table shared by kinds 4-7: per grid point (25 rows of 33) the
// angle, radius, ring phase, falloff, sine and cosine of the angle.
enum { DEFORM_ANGLE, DEFORM_RADIUS, DEFORM_RING, DEFORM_FALLOFF, DEFORM_SIN, DEFORM_COS };
extern float deform_dw[25][33][6];

// The phases of kinds 0-2 (degrees), 4, 5, 6 and 7 (radians).
extern float deform0_r, deform3_r, deform4_r, deform5_r, deform6_r;

// The type-4 handler: the strength from the slot (timed requests ramp it
// with a quarter sine in and out), one frame of the kind, the slot freed
// after a one-frame request or at the end of a timed one.
void SetDeform(EFFECT_CONT* slot);
// One frame of kind 0-8 at the alpha and strength; alpha 0 or a strength of
// 0 or less draws nothing, the tables and phases move all the same. Kinds
// above 8 do nothing.
void SubDeform(int kind, uint8_t alpha, float strength);
// A ripple over the whole width (no request asks for it): its own grid,
// polar table (built on the first call) and phase (deform_ripple_r, +0.006
// a call), the kind-5 displacement without its random factor; it captures
// nothing and draws what the capture block holds, named 640 wide.
void SetDeformScrRipple(uint8_t alpha, float strength);
extern float deform_ripple_r;
// A timed deform: SetEffects(4, 4, kind, strength, in, hold, out).
void CallDeform2(int in, int hold, int out, int kind, int strength);
// Draws a 25 x 33 grid as 1536 triangles: texture coordinates from `u` and
// `v`, positions (GS window coordinates plus `offset`) from `xy` (x, then
// y), each array read every `stride` floats; colour 128 grey at `alpha`.
void EffDeformHostGrid(uint64_t tex0, const float* u, const float* v, int uv_stride, const float* xy, int xy_stride,
                       float offset, uint8_t alpha);
