// The ghost damage effect module: its start, release and per-frame entries,
// and the hit effect of a photographed ghost. The hit effect runs one of 26
// parameter sets: every frame of the set it requests a one-frame radial blur
// at the ghost's screen position and a one-frame contrast filter, each
// fading in, holding and fading out; one frame after the request it starts
// the set's large hits or lens-function screen effect, and on fixed frames
// it asks for the camera shake and gives the vibration cue. Game thread only.
#pragma once

#include <cstdint>

struct LARGE_HIT_BLUR_PARAMETER {
    int32_t delay, fade_in, keep, fade_out;
    int32_t blur_val0_from, blur_val0_to;  // blur scale, thousandths
    int32_t blur_alpha_from, blur_alpha_to;
    int32_t blur_val1_from, blur_val1_to;  // blur angle, tenths of a degree
    int32_t blur_on;
    int32_t cont_val0_from, cont_val0_to;  // contrast level
    int32_t cont_val1_from, cont_val1_to;  // contrast alpha
    int32_t cont_on;
    int32_t shake_on, shake_frame;
    int32_t vib_on, vib_frame;
};
static_assert(sizeof(LARGE_HIT_BLUR_PARAMETER) == 80);

constexpr int LARGE_HIT_BLUR_PARAMETER_NUM = 26;
extern const LARGE_HIT_BLUR_PARAMETER LargeHitBlurParameter[LARGE_HIT_BLUR_PARAMETER_NUM];

// The one hit-effect record; a new request replaces a running effect.
struct ENE_HIT_EFFECT_CTRL {
    float pos[4];
    const LARGE_HIT_BLUR_PARAMETER* prm;
    int32_t state;  // 0 idle, 1 starting, 2 running, 3 ending
    int32_t owner;  // the hit ghost's slot
    int32_t prm_no;
    int32_t cnt;
    int32_t cont_val[2];
    int32_t blur_val[2];
    uint8_t blur_alpha;
};
extern ENE_HIT_EFFECT_CTRL EneHitEffectCtrl;

// Starts the hit effect of parameter set prm_no (outside 0-25: set 0) at a
// copy of the world point.
void EneHitEffectReq(int owner, const float* pos, int prm_no);
// One step of the hit effect, with its blur and contrast requests.
void EneHitEffectMain();
// Set n, or none outside the table.
const LARGE_HIT_BLUR_PARAMETER* EffEneDmgLargeHitBlurParameterPtrGet(int n);

// The vibration cue: the first pad's motors while the vibration option is
// on, and rumble cue 4 at full strength. Its haptic call goes through
// ene_hit_cue_fn (Vantor_HapticCue), which tests may replace.
void EneHitEffectVibCue();
extern void (*ene_hit_cue_fn)(int cue, float strength);

// Module start (empties the lists without freeing), the per-frame
// preparation (nothing), the release (frees every burst), the damage step
// (idle flash, damage bursts, large hits) and the end-burst step.
void InitEffectEne();
void InitEffectEneEF();
void EffectEneReleaseAll();
void EneDmgMain();
void EffectEndParticleMain();
