// Candle and blue fires (effect type 20): a standing flame of two
// camera-facing quads over a glow, stepped each frame through a steady
// flicker, flare-ups on request and a gutter when the character passes
// close. The flame and glow drawers and the flicker tables also serve the
// lanterns, torches and the candle puzzle. Game thread only.
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// Fire states.
enum : uint32_t {
    FIRE_NEW = 0,
    FIRE_FLARE_RISE = 1,
    FIRE_FLARE_HIGH = 2,
    FIRE_FLARE_FALL = 3,
    FIRE_STEADY = 4,
    FIRE_GUTTER = 5,
    FIRE_GUTTER_BLUE = 6,
    FIRE_RECOVER = 7,
};

constexpr int CANDLE_SCALE_ROWS = 150;
constexpr int CANDLE_SCALE2_ROWS = 75;

extern const float CandlePolyDat[4][4];
extern const float CandleFlameST[4][2];
extern const float CandleFreaST[4][2];

// Requests a candle (grey-white) or a blue fire at a position the caller
// keeps: flame width and height factors, glow size and the glow's shift
// towards the camera. The slot, or none.
EFFECT_CONT* EffCandleFireReq(float width, float height, float glow_size, float glow_offset, const float* pos);
EFFECT_CONT* EffBlueFireReq(float width, float height, float glow_size, float glow_offset, const float* pos);
// A candle with its own colours.
EFFECT_CONT* CallFire2(const float* pos, int r1, int g1, int b1, float size, int r2, int g2, int b2,
                       float glow_size);

// The per-frame step (type 20 only; a one-frame request ends here).
void SetFire(EFFECT_CONT* slot);
// The step without the checks.
void SubCandleFlameStep(EFFECT_CONT* slot);
// Draws a type-20 slot while effects draw.
void EffCandleFireDraw(void* slot);
// A fire in its steady state gutters when the point comes within
// dx^2 + (dy + 20)^2 + dz^2 <= 800 of its foot.
void EffCandleFireNearCheck(EFFECT_CONT* slot, const float* point);
// Starts a flare-up from any state.
void EffOthCandleFlameFlareUpReq(void* slot);

// The additive drawing state of fires, torches and glows: ALPHA 0x48,
// bilinear, repeat, alpha above 0 and depth greater or equal, no depth
// writes.
void EffFireGsState();

// Width and height factors of a row of the steady table (table 0) or the
// recovery table (else); the row is clamped into the table.
float CandleFlameScaleWGet(int table, int index);
float CandleFlameScaleHGet(int table, int index);

// A candle glow square facing the camera, all of it or nothing.
void EffCandleFreaDraw(float size, float offset, const float* pos, int depth, int r, int g, int b, int alpha);
// A blue-fire glow cut into 7 x 7 cells, each drawn while all its corners
// are on screen.
void EffBlueFireFreaDraw(float size, float offset, const float* pos, int depth, int r, int g, int b, int alpha);
// One upright flame quad turned to the camera's yaw, flickering by row
// `index` of the steady table.
void EffCandleFlameOneDraw(float size, const float* pos, int r, int g, int b, int alpha, int index);
