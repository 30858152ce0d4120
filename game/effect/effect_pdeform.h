// Parts deform: world effect type 22, a 17 x 17 grid laid over a point in
// the world that samples the picture behind it and draws it displaced, with
// a soft round alpha mask, so that the scene behind the point ripples,
// twists, sways or pinches. Ten works of vertex state for the persistent and
// timed deforms, five shared works for the one-frame kinds 20-29. Game
// thread only.
#pragma once

#include <cstdint>

struct EFFECT_CONT;

constexpr int PDEFORM_GRID = 17;
constexpr int PDEFORM_VERTS = PDEFORM_GRID * PDEFORM_GRID;
constexpr int PDEFORM_WORKS = 10;
constexpr int PDEFORM_SHARED = 5;

// One grid vertex of a work. `dist` holds the twist weight for motions 4
// and 5 of the first builder.
struct EFFINFO2 {
    float ph, spd, amp, dx, dy, prev_x, prev_y, dist;
};

struct PDEFORM_WORK {
    EFFINFO2 v[PDEFORM_VERTS];
    uint16_t in_use;
    uint16_t seen;
    float g_ph;
};

extern PDEFORM_WORK efi[PDEFORM_WORKS];
extern PDEFORM_WORK pefi_once[PDEFORM_SHARED];
extern int init_pdef2;
// The shared phase of one-frame requests per motion, and the frame count of
// its last advance.
extern float pdeform1_passcnt[10];
extern uint32_t pdeform1_passflg[10];

extern const uint8_t pdeform_alpha1[PDEFORM_VERTS];
extern const uint8_t pdeform_alpha2[PDEFORM_VERTS];

// The request wrappers; each answers its slot or none.
EFFECT_CONT* CallPartsDeform3(int kind, float half_w, float half_h, float* point, int in, int keep, int out,
                              int strength);
EFFECT_CONT* CallPartsDeform3_2(int kind, float half_w, float half_h, float* point, float* strength);
EFFECT_CONT* CallPartsDeform6(int kind, float half, float* point, int in, int keep, int out, int strength,
                              const float* speed, const float* amp, int r, int g, int b);
// A persistent deform around `point` whose strength, speed and amplitude are
// read through the pointers every frame (the ghosts' outline).
EFFECT_CONT* CallPartsDeform5_2(float half_w, float half_h, int kind, float* point, float* strength,
                                const float* speed, const float* amp);

// The world-pass handler of one type-22 slot.
void SetPartsDeform(EFFECT_CONT* slot);
// 1 for a type 22 (or 31) slot of kind 10-19, which the photo pass skips.
int EffectObjPartsDeformBlurCheck(EFFECT_CONT* slot);

// Clears the works' in-use flags and has the shared works prepared again.
void PartsDeformInit();
// Frees every work in use that no slot used this frame; clears the marks.
void PartsDeformSweep();

// The object effects' per-frame sweep (their start, which also prepares the
// deform works, is with the map-model effects).
void EffectObjInitEF();

// A refraction shard of the particle bursts: a small camera-facing diamond
// of half extents w, h at `pos` that shows the half-size frame copy shifted
// by up to two texels in a random direction, its centre at `alpha` and its
// rim clear.
void EffRefractShardDraw(const float* pos, float w, float h, int r, int g, int b, int alpha);
