// Torch fires (effect type 24): a ring of 200 flame particles rising from a
// point the caller moves, with a glow at the root that grows with the live
// flame, bursting now and then into a wider flame and a shower of sparks
// (type 25). A big pulsing flare billboard (type 26) has a controller of its
// own. The particles are drawn as camera-facing squares by
// draw_distortion_particles2. Game thread only.
#pragma once

#include <cstdint>

struct EFFECT_CONT;

// One flame or spark particle; position relative to its effect's origin in
// units of the effect's scale.
struct PARTICLE {
    float pos[4];
    float rgb[3];   // 0-255
    float alpha;    // not drawn unless above 0
    float vel[4];
    float accel[4];  // sparks only
    int32_t spare;   // cleared at spawn
    int32_t life;    // frames left; 0 dead
    int32_t life_total;
    float size;  // half side before projection
};

constexpr int TORCH_PARTICLES = 200;
constexpr int SPARK_PARTICLES = 50;
constexpr int TORCH_TYPES = 9;

struct TORCH_CTRL {
    PARTICLE part[TORCH_PARTICLES];
    float pos[4];
    float wind[4];
    int32_t part_no;
    int32_t burst_cnt;
    int32_t burst_wait;  // -1 never
    int32_t gust_cnt;
    int32_t gust_wait;
    float alpha_rate;
    int16_t live_num;
    int16_t life;
    int16_t type;
    int16_t se_flag;
};

struct SPARK_CTRL {
    PARTICLE part[SPARK_PARTICLES];
    int32_t part_no;
    int16_t live_num;
    int16_t type;
    float damping;
    float scale;
    float alpha_rate;
};

struct TORCH2_BIG_FREA_CTRL {
    float pos[4];
    int16_t cnt;
    int16_t half;
    int16_t on;
};
extern TORCH2_BIG_FREA_CTRL Torch2BigFreaCtrl;

// The parameter tables, one row per torch type (fields in their stored
// order; see the data file).
struct TORCH2_PARAMETER {
    int32_t v[29];
};
struct TORCH2_BURST_PARAMETER {
    int32_t v[9];
};
struct TORCH2_SPARK_PARAMETER {
    int32_t v[20];
};
extern const TORCH2_PARAMETER TorchType[TORCH_TYPES];
extern const TORCH2_BURST_PARAMETER TorchBurstType[TORCH_TYPES];
extern const TORCH2_SPARK_PARAMETER TorchSparkType[TORCH_TYPES];
// The row of a torch type; row 0 above 8.
const TORCH2_PARAMETER* EffOthTorch2ParameterPtrGet(int type);
const TORCH2_BURST_PARAMETER* EffOthTorch2BurstParameterPtrGet(int type);
const TORCH2_SPARK_PARAMETER* EffOthTorch2SparkParameterPtrGet(int type);

// Draws the particles with alpha above 0 as camera-facing squares of
// size x size_scale / depth, inset 1 % into the texture; returns how many
// have alpha above 0, drawn or outside the view.
int draw_distortion_particles2(const float (*screen)[4], const float (*clip)[4], int count, const PARTICLE* particles,
                               float size_scale, uint64_t tex0, uint64_t blend);

// A torch at a point the caller keeps and moves; the slot or none.
EFFECT_CONT* EffectSetTorch2(const float* pos, int type);
EFFECT_CONT* EffectSetTorch2NoSE(const float* pos, int type);
// Frees the torch's work and its slot.
void EffectResetTorch2(EFFECT_CONT* slot);
// Scales every particle's alpha (from the next spawn and step).
void EffectTorch2SetAlphaRate(EFFECT_CONT* slot, float rate);
// Arms a torch record as its first frame does.
void TorchPartInit(TORCH_CTRL* ctrl, int life, const float* pos, int type, int se_flag);
// One frame of a torch: follow, burst, spawn, draw, animate.
void ContTorch2(TORCH_CTRL* ctrl, const float* pos, uint32_t depth, const TORCH2_PARAMETER* prm,
                const TORCH2_BURST_PARAMETER* burst);
void SetTorch2(EFFECT_CONT* slot);
void SetSpark(EFFECT_CONT* slot);
void SetTorch2BigFrea(EFFECT_CONT* slot);

void EffectTorch2BigFreaInit();
void EffectTorch2BigFreaReq(const float* pos);
void EffectTorch2BigFreaCut();
// Requests this frame's big flare (alpha 18 to 35 and back over 110 frames).
void EffectTorch2BigFreaMain();
