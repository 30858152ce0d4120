// What a ghost carries visually: from its data record's effect record, the
// light colour and blink values, a timed dithered screen effect, up to two
// outline deforms whose strength follows the ghost's alpha, and for enemy
// types 31 and 32 two generic map effects. Set up at start, moved and
// weighted each frame, released with the ghost. Game thread only.
#pragma once

#include <cstdint>

struct ENE_WRK;
struct ENE_AURA_DAT;

// Effect records: index, light colour in tenths (r, g, b), alpha row, unused,
// screen-effect row, first and second deform rows.
constexpr int ENE_EFF_DAT_NUM = 7;
extern const uint8_t ene_eff_dat[ENE_EFF_DAT_NUM][9];
// Alpha factor and the two blink values.
constexpr int ENE_ALPHA_DAT_NUM = 13;
extern const uint8_t ene_alpha_dat[ENE_ALPHA_DAT_NUM][3];

// A timed dither: pattern, alpha, second (a real), third, fourth, in, hold
// and out frames.
struct ENE_EFF_PRM {
    uint8_t pattern;
    uint8_t pad;
    uint16_t alpha, second, third, fourth, in, hold, out;
};
static_assert(sizeof(ENE_EFF_PRM) == 16);
constexpr int ENE_EFF_PRM_NUM = 10;
extern const ENE_EFF_PRM ene_eff_prm[ENE_EFF_PRM_NUM];

// An outline deform: its kind, the parameter kept in the ghost and the two
// reals it reads as speed and amplitude.
struct ENE_DEFORM_DAT {
    uint8_t kind;
    uint8_t prm;
    uint8_t pad[2];
    float speed, amp;
};
static_assert(sizeof(ENE_DEFORM_DAT) == 12);
constexpr int ENE_DEFORM_DAT_NUM = 10;
extern const ENE_DEFORM_DAT ene_deform_dat[ENE_DEFORM_DAT_NUM];

void EneEffInit(ENE_WRK* wrk);
void EneEffRelease(ENE_WRK* wrk);
void EneEffPosUpdate(ENE_WRK* wrk);
void EneEffAlphaUpdate(ENE_WRK* wrk);
// The strength of the two map effects of enemy types 31 and 32.
void EneObjEffSetRate(ENE_WRK* wrk, float rate);
// Aura record n, 255 for the record's own; none past the table.
const ENE_AURA_DAT* EneAuraDatGet(ENE_WRK* wrk, uint8_t n);
// `from` moved `dist` units toward the camera.
void EnePointTowardCamera(float* out, const float* from, float dist);
