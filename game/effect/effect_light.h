// Light effects of the world pass: the lamp glows of the map (records in the
// first generic map-effect list), the shock-wave haze of world type 27 (a
// short expanding refraction of the frozen picture with a bright sprite) and
// the lens flare (discs along the line through the light's screen position,
// a glare and a beam of face sprites along the light's direction), also
// offered as screen type 8. Game thread only.
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// One lamp (a cell of EffKind1DListA).
struct EFF_LAMP {
    float pos[4];
    int32_t state;  // glare state of kind 0: 0 waiting, 1 fading in, 2 fading out
    float spin;     // glare rotation of kind 0
    float cnt;      // frames in the glare state
    int32_t cyc[4];  // kind 1's counters, periods 155, 45, 143 and 75
    int32_t id;
    int32_t kind;  // 1 flickering blue glow, 0 white glare lit by the hand light
};
static_assert(sizeof(EFF_LAMP) == 52);

// One flare disc: sprite, colour, alpha (scaled by the flare strength),
// place along the line through the light and size (x 10).
struct EFF_RENZ {
    int32_t sprite;
    int32_t r, g, b;
    int32_t alpha;
    float t;
    float size;
};
extern const EFF_RENZ efrenz[9];
extern float EffRenzFlareFlicker;

void EffLampReq(const float* pos, int id, int kind);
// Removes every lamp of the id; an id below 0 removes all.
void EffLampCut(int id);
// Draws the first lamp of the id.
void EffLampDraw(int id);

// A haze at joint 19 of the current character.
void EffPlyrHazeReq();
void SetHaze(EFFECT_CONT* slot);
// 1 - count / 10 within 0..10; 0 above, 1 below.
float EffHazeLevel(int count);

// The flare (flare > 0) with `rays` star rays and the beam (beam > 0) of a
// light at `pos` whose direction is (pitch, yaw).
void EffRenzFlareDraw(float flare, float beam, const float* pos, const float* dir, int rays);
// When set, shown every flare request before it is drawn (tools and tests
// watch the flares with it).
extern void (*eff_renz_flare_watch)(float flare, float beam, const float* pos, const float* dir, int rays);
void SetRenzFlare(EFFECT_CONT* slot);
// How far the beam of a light reaches: 12.519 without a room; else 0 when a
// wall stands between the light and the current character, the distance to
// a wall within 12.519 along the beam, or 15.419.
float EffRenzFlareBeamReach(const float* pos, const float* dir);
