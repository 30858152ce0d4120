// The generic particle emitters (effect type 29): up to 128 camera-facing
// particles per emitter slot, born near a point that the emitter follows,
// drifting with a changing wind, growing, spinning and fading, drawn back to
// front. Nine fixed variants give the look. Also the three effect lists the
// lamps (A), the falling parts (B) and the particle bursts (C) keep.
#pragma once

#include <cstdint>

struct EFFECT_CONT;
struct SINGLE_LINK_LIST;

constexpr int KIND1D_PARTS = 128;
constexpr int KIND1D_VARIANTS = 9;
constexpr int KIND1D_PARAMS = 44;

struct KIND1D_PART {
    float pos[4];
    float vel[4];
    int32_t life;  // frames left; 0 free
    int32_t alpha;
    float scale;
    float angle;
    float spin;
    int32_t corner_alpha[4];
    int32_t spare[3];
};

struct KIND1D_WRK {
    KIND1D_PART part[KIND1D_PARTS];
    float* pos;
    float* heading;  // yaw in [1]; may be none
    float* rate_src;  // may be none
    int32_t timer;
    int32_t phase;  // 0-5
    int32_t id;
    int16_t live;
    int16_t variant;
};

// The variants' rows (see the request functions for who uses which).
extern const int32_t kind1d_param[KIND1D_VARIANTS][KIND1D_PARAMS];
// Named columns of a row.
enum : int {
    K1D_RADIUS, K1D_HEIGHT_HI, K1D_HEIGHT_LO, K1D_RATE, K1D_VX_HI, K1D_VX_LO, K1D_VY_HI, K1D_VY_LO, K1D_VZ_HI,
    K1D_VZ_LO, K1D_WIND1, K1D_WIND2 = K1D_WIND1 + 3, K1D_WIND3 = K1D_WIND2 + 3, K1D_HOLD1 = K1D_WIND3 + 3,
    K1D_PEAK = K1D_HOLD1 + 3, K1D_FADE_IN, K1D_FULL, K1D_FADE_OUT, K1D_SCALE0, K1D_SCALE1, K1D_RED, K1D_GREEN,
    K1D_BLUE, K1D_SPIN_HI, K1D_SPIN_LO, K1D_SPIN_PERIOD, K1D_BLEND, K1D_OFFSET = K1D_BLEND + 5,
    K1D_TRAIL_DELAY = K1D_OFFSET + 3, K1D_TRAIL_AGE,
};

// The emitter texture file, held while a ghost or flying part uses it.
constexpr int KIND1D_TEX_FILE = 30;
extern void* kind1d_tex;

EFFECT_CONT* EffKind1DMapReq(const float* pos, int variant);
EFFECT_CONT* EffKind1DIdReq(const float* pos, int id, int variant);
EFFECT_CONT* EffKind1DReq(float* pos, float* rot, float* rate, int n, int load_texture);
EFFECT_CONT* EffKind1DReq3(const float* pos, const float* heading, const float* rate);
EFFECT_CONT* EffKind1DReq4(const float* pos, const float* heading, const float* rate);
EFFECT_CONT* EffKind1DReq5(const float* pos, const float* heading, const float* rate);
void EffKind1DSetRate(float rate, EFFECT_CONT* slot);
void EffKind1DRelease(void* slot);
void EffKind1DCut(EFFECT_CONT* slot, int release_texture);
void EffKind1DCutId(int id);
void EffKind1DTexRelease();
void EffKind1DInitEF();
// The slot handler of the effect pass.
void SetEffKind1D(EFFECT_CONT* slot);
// One frame of an emitter with the slot's rate; the history list of the
// trailing variants (none for the others).
void EffKind1DCtrl(float rate, KIND1D_WRK* ctrl, SINGLE_LINK_LIST* history);

// The lists of lamps, falling-part groups and particle controllers.
extern SINGLE_LINK_LIST EffKind1DListA;
extern SINGLE_LINK_LIST EffKind1DListB;
extern SINGLE_LINK_LIST EffKind1DListC;
void EffKind1DInit();
void EffKind1DReleaseAll();
