// The ghost hit effect and the entries of the ghost damage effect module.
#include "game/effect/effect_ene.h"

#include <cstring>

#include "game/effect/effect.h"
#include "game/effect/effect_ene_large_hit.h"
#include "game/effect/effect_ene_particle.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_ene_idle.h"
#include "game/effect/ingame_effect.h"
#include "game/outgame/option.h"
#include "game/system/haptic_cue.h"
#include "game/system/pad_wrk.h"

// clang-format off
const LARGE_HIT_BLUR_PARAMETER LargeHitBlurParameter[LARGE_HIT_BLUR_PARAMETER_NUM] = {
    // delay in keep out | blur val0 | blur alpha | blur val1 | on | cont val0 | cont val1 | on | shake | vib
    {0, 2, 12, 9,   1000, 1080, 0, 64,   1800, 1800, 0,  0, 80, 0, 80,    0,  0, 0,  0, 0},
    {5, 0, 24, 0,   1000, 1207, 0, 15,   1800, 1800, 1,  0, 11, 0, 16,    1,  1, 4,  1, 3},
    {0, 0, 12, 0,   1000, 1283, 0, 0,    1800, 1800, 1,  30, 48, 27, 37,  1,  1, 11, 1, 10},
    {0, 27, 27, 78, 1000, 1080, 0, 64,   1800, 1800, 0,  0, 80, 0, 80,    0,  0, 0,  0, 0},
    {6, 20, 20, 20, 1000, 1080, 0, 64,   1800, 1820, 0,  0, 80, 0, 80,    0,  1, 7,  1, 7},
    {6, 20, 20, 20, 1000, 1080, 0, 64,   1800, 1820, 0,  0, 80, 0, 80,    0,  1, 7,  1, 7},
    {6, 20, 20, 20, 1000, 1080, 0, 64,   1800, 1820, 0,  0, 80, 0, 80,    0,  1, 7,  1, 7},
    {0, 20, 20, 20, 1030, 1683, 35, 21,  1800, 1800, 0,  42, 80, 74, 140, 0,  1, 7,  1, 7},
    {0, 20, 20, 20, 1030, 1683, 35, 21,  1800, 1800, 1,  42, 80, 74, 140, 1,  1, 7,  1, 7},
    {0, 20, 20, 20, 1030, 1683, 35, 21,  1800, 1800, 1,  42, 80, 74, 140, 1,  1, 7,  1, 7},
    {0, 2, 8, 8,    1000, 1392, 75, 129, 1800, 1820, 1,  0, 80, 0, 80,    1,  0, 0,  1, 5},
    {7, 20, 20, 20, 1000, 1080, 0, 64,   1800, 1820, 0,  0, 80, 0, 80,    0,  0, 0,  0, 0},
    {0, 20, 20, 20, 1030, 1683, 95, 93,  1571, 2073, 1,  42, 80, 74, 140, 1,  1, 7,  1, 7},
    {0, 20, 20, 20, 1030, 1683, 95, 93,  1571, 2073, 1,  42, 80, 74, 140, 1,  1, 7,  1, 7},
    {0, 20, 20, 20, 1030, 1683, 95, 93,  1571, 2073, 1,  42, 80, 74, 140, 1,  1, 7,  1, 7},
    {0, 20, 20, 20, 1030, 1683, 35, 21,  1800, 1800, 1,  42, 80, 74, 140, 1,  1, 7,  1, 7},
    {0, 20, 20, 20, 1030, 1683, 35, 21,  1800, 1800, 1,  42, 80, 74, 140, 1,  1, 7,  1, 7},
    {0, 20, 20, 20, 1030, 1683, 35, 21,  1800, 1800, 1,  42, 80, 74, 140, 1,  1, 7,  1, 7},
    {7, 5, 23, 23,  1000, 1194, 60, 127, 1800, 1800, 1,  49, 80, 63, 80,  1,  0, 0,  0, 0},
    {0, 2, 48, 27,  910, 1405, 16, 92,   1783, 1808, 1,  32, 64, 45, 158, 1,  0, 0,  0, 0},
    {6, 20, 20, 20, 1000, 1080, 0, 64,   1800, 1820, 0,  0, 80, 0, 80,    0,  1, 7,  1, 7},
    {6, 20, 20, 20, 1000, 1080, 0, 64,   1800, 1820, 0,  0, 80, 0, 80,    0,  1, 7,  1, 7},
    {6, 20, 20, 20, 1000, 1080, 0, 64,   1800, 1820, 0,  0, 80, 0, 80,    0,  1, 7,  1, 7},
    {6, 20, 20, 20, 1000, 1080, 0, 64,   1800, 1820, 0,  0, 80, 0, 80,    0,  1, 7,  1, 7},
    {6, 20, 20, 20, 1000, 1080, 0, 64,   1800, 1820, 0,  0, 80, 0, 80,    0,  1, 7,  1, 7},
    {6, 20, 20, 20, 1000, 1080, 0, 64,   1800, 1820, 0,  0, 80, 0, 80,    0,  1, 7,  1, 7},
};
// clang-format on

ENE_HIT_EFFECT_CTRL EneHitEffectCtrl;
// The pointer is called without a null test in EneHitEffectVibCue, so a replacement must be a real
// function, never null.
void (*ene_hit_cue_fn)(int, float) = Vantor_HapticCue;

namespace {

// The sub-effect of each set, started one frame after the request.
void StartSubEffect(int prm_no, int owner) {
    // Sets that come in threes pass their place within the group as the level: set 8 becomes
    // prm_no - 7 = 1. The case numbers are row numbers of LargeHitBlurParameter, so moving a row
    // means moving its case as well.
    switch (prm_no) {
        case 0: EneDmgLargeHitReq(0); break;
        case 1: EneDmgLargeHitReq(1); break;
        case 2: EneDmgLargeHitReq(2), EneDmgLargeHitReq(3); break;
        case 3: IgEffectSubFuncSlowReq(owner); break;
        case 4: case 5: case 6: IgEffectSubFuncMuraReq(owner, prm_no - 4); break;
        case 7: case 8: case 9: IgEffectSubFuncKokuReq(owner, prm_no - 7); break;
        case 10: IgEffectSubFuncParalyzeReq(owner); break;
        case 11: IgEffectSubFuncViewReq(owner); break;
        case 12: case 13: case 14: IgEffectSubFuncMetsuReq(owner, prm_no - 12); break;
        case 15: case 16: case 17: IgEffectSubFuncRenReq(owner, prm_no - 15); break;
        case 18: IgEffectSubFuncTsuiReq(owner); break;
        case 19: IgEffectSubFuncFuuReq(owner); break;
        case 20: case 21: case 22: IgEffectSubFuncEx1Req(owner, prm_no - 20); break;
        case 23: case 24: case 25: IgEffectSubFuncEx2Req(owner, prm_no - 23); break;
        default: break;
    }
}

float Lerp(int32_t from, int32_t to, float t) { return static_cast<float>(from) + t * static_cast<float>(to - from); }

// The fade value of a running frame d frames after the delay.
float FadeT(const LARGE_HIT_BLUR_PARAMETER& p, int d) {
    // The value d counts from the end of the delay. Set 10 (fade_in 2, keep 8, fade_out 8) gives
    // 0.5 at d = 1, 1.0 from d = 2 to 10, 0.5 again at d = 14 and 0 at d = 18. A fade_in of 0
    // can't reach this division, because d is never negative here.
    if (d < p.fade_in) return static_cast<float>(d) / static_cast<float>(p.fade_in);
    if (d < p.fade_in + p.keep) return 1.0f;
    // Sets 1 and 2 have no fade-out, so this test keeps the division below from running with 0.
    // They drop from full strength to the starting values on their last frame.
    if (p.fade_out == 0) return 0.0f;
    return 1.0f - static_cast<float>(d - p.fade_in - p.keep) / static_cast<float>(p.fade_out);
}

void Interpolate(ENE_HIT_EFFECT_CTRL& c) {
    const LARGE_HIT_BLUR_PARAMETER& p = *c.prm;
    // During the delay all values are held at 0. Draw still sends its requests on these frames,
    // with zero alpha and level.
    if (c.cnt < p.delay) {
        c.blur_val[0] = c.blur_val[1] = c.cont_val[0] = c.cont_val[1] = 0;
        c.blur_alpha = 0;
        return;
    }
    const float t = FadeT(p, c.cnt - p.delay);
    // Values of a part that is switched off stay at the 0 written by the request, and Draw skips
    // that part by the same flag.
    if (p.blur_on) {
        c.blur_val[0] = static_cast<int32_t>(Lerp(p.blur_val0_from, p.blur_val0_to, t));
        c.blur_val[1] = static_cast<int32_t>(Lerp(p.blur_val1_from, p.blur_val1_to, t));
        // The value goes through int32_t first, which drops the fraction before narrowing to a
        // byte. Set 10 halfway through its fade gives 75 + 0.5 * 54 = 102. Alphas in the table
        // must stay within 0-255 or they would wrap here.
        c.blur_alpha = static_cast<uint8_t>(static_cast<int32_t>(Lerp(p.blur_alpha_from, p.blur_alpha_to, t)));
    }
    if (p.cont_on) {
        c.cont_val[0] = static_cast<int32_t>(Lerp(p.cont_val0_from, p.cont_val0_to, t));
        c.cont_val[1] = static_cast<int32_t>(Lerp(p.cont_val1_from, p.cont_val1_to, t));
    }
}

void Draw(const ENE_HIT_EFFECT_CTRL& c) {
    const LARGE_HIT_BLUR_PARAMETER& p = *c.prm;
    if (p.blur_on) {
        float x = 0.0f, y = 0.0f;
        // The world point is fixed at the request, but it is projected again on every drawn frame,
        // so the blur centre follows the camera.
        WorldToScreenPos(c.pos, &x, &y);
        SetEffects(3, EFF_REQ_ONE_FRAME, 1, int(c.blur_alpha), c.blur_val[0], c.blur_val[1], x, y);
    }
    if (p.cont_on) SetEffects(11, EFF_REQ_ONE_FRAME, c.cont_val[0], c.cont_val[1]);
}

}  // namespace

void EneHitEffectReq(int owner, const float* pos, int prm_no) {
    ENE_HIT_EFFECT_CTRL& c = EneHitEffectCtrl;
    // A null position keeps the point of the previous request. Otherwise four floats are read, so
    // a three-element array is not enough.
    if (pos != nullptr) std::memcpy(c.pos, pos, sizeof c.pos);
    c.owner = owner;
    if (prm_no < 0 || prm_no >= LARGE_HIT_BLUR_PARAMETER_NUM) prm_no = 0;
    c.prm_no = prm_no;
    c.prm = &LargeHitBlurParameter[prm_no];
    // State 1 with cnt 0 is what makes the next EneHitEffectMain call wait a frame. Large hits of
    // a replaced effect keep running until the call after that one stops them.
    c.state = 1;
    c.cnt = 0;
    c.cont_val[0] = c.cont_val[1] = c.blur_val[0] = c.blur_val[1] = 0;
    c.blur_alpha = 0;
}

// The option covers just the pad's motor fields; the haptic cue below is called either way. The
// motor fields are overwritten, not added to, so a second cue restarts the motors' frame counts.
void EneHitEffectVibCue() {
    if (GetOptionWrk()->vibration != 0) {
        pad_wrk[0].small_motor_frames = 30;
        pad_wrk[0].large_motor_frames = 40;
        pad_wrk[0].large_motor_level = 255;
    }
    ene_hit_cue_fn(4, 1.0f);
}

void EneHitEffectMain() {
    ENE_HIT_EFFECT_CTRL& c = EneHitEffectCtrl;
    // InitEffectEne clears the record to zero, which leaves prm null. This gives it a valid set
    // before any state reads it.
    if (c.prm == nullptr) c.prm = &LargeHitBlurParameter[0];
    switch (c.state) {
        case 1:
            // In state 1, cnt serves as a one-frame wait flag. The first call after a request sets
            // it and draws nothing; the second call starts the sub-effect and resets cnt, which
            // then counts the running frames.
            if (c.cnt == 0) {
                c.cnt = 1;
                return;
            }
            // The old large hits must be stopped before the new ones are requested; in the other
            // order this call would also stop the hits just started.
            EneDmgLargeHitStopAll();
            StartSubEffect(c.prm_no, c.owner);
            c.cnt = 0;
            c.state = 2;
            break;
        case 2: {
            const LARGE_HIT_BLUR_PARAMETER& p = *c.prm;
            Interpolate(c);
            c.cnt += 1;
            // The frame at the exact total is still shown, with the fade at 0. Set 10 totals 18,
            // so it runs for cnt 0 to 18, which is 19 frames, and ends when cnt becomes 19.
            if (c.cnt > p.delay + p.fade_in + p.keep + p.fade_out) c.state = 3;
            // This is taken after the increment, so it is one more than the d that Interpolate
            // just used. Set 1 (delay 5) vibrates at e = 3, when cnt has become 8, and shakes one
            // frame later. With no delay e starts at 1, so a trigger frame of 0 would never match.
            const int e = c.cnt - p.delay;
            if (p.shake_on && e == p.shake_frame) IgEffectMuraCamFreqReq();
            if (p.vib_on && e == p.vib_frame) EneHitEffectVibCue();
            break;
        }
        // The ending state takes one call without a draw. The last running frame has already been
        // drawn, because setting state 3 above still falls through to Draw.
        case 3: c.state = c.cnt = 0; return;
        default: return;
    }
    Draw(c);
}

// Unlike EneHitEffectReq, which falls back to set 0, an index outside the table gives null here,
// so callers must test the result.
const LARGE_HIT_BLUR_PARAMETER* EffEneDmgLargeHitBlurParameterPtrGet(int n) {
    if (n < 0 || n >= LARGE_HIT_BLUR_PARAMETER_NUM) return nullptr;
    return &LargeHitBlurParameter[n];
}

void InitEffectEne() {
    EneDmgLargeHitStopAll();
    EneDmgParticleListsInit();
    EneDmgParticleSuctionNum = 0;
    EneDmgIdleInit();
    // Clearing the record also puts state at 0, so a hit effect still running at module start is
    // dropped.
    std::memset(&EneHitEffectCtrl, 0, sizeof EneHitEffectCtrl);
}

void InitEffectEneEF() {}

void EffectEneReleaseAll() {
    EneDmgLargeHitStopAll();
    EneDmgParticleListCutAll(&EneParticleList);
    EneDmgParticleListCutAll(&EffectEndParticleList);
}

// The idle flash goes first because it may request large hits, which the large-hit step at the end
// can then take up in the same call. The hit effect itself is not stepped here; EneHitEffectMain
// needs its own call.
void EneDmgMain() {
    EneDmgEffMain();
    EneDmgParticleListStep(&EneParticleList);
    EneDmgLargeHitMain();
}

void EffectEndParticleMain() { EneDmgParticleListStep(&EffectEndParticleList); }
