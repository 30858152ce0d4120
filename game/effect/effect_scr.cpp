// Start and per-frame initialisation of the screen filters, the frame
// helpers they share, the overlap cross-fade and the small slot filters
// (focus depth, fade frame, black filter, film noise and shake).
#include "game/effect/effect_scr.h"

#include <cmath>

#include "game/2d/g2d_draw.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_deform.h"
#include "game/effect/effect_dither.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_scrsaver.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/map/map_camera_approach.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

EFF_BLUR eff_blur;
EFF_FOCUS eff_focus;
float overlap_alp;
float overlap_cx, overlap_cy, overlap_cz;
uint16_t overlap_passflg[2];

namespace {

constexpr uint64_t kFrameTex0[2] = {0x2000000268128000ull, 0x2000000268129180ull};
constexpr uint64_t kHalfWidthCapture24 = 0x2000000264116bc0ull;
constexpr uint64_t kFadeFrameTex0 = 0x2007ea859930be9cull;
constexpr uint32_t kCopyBuffer0 = 0x10EF000;

int Parity() { return GetSysWrk()->frame_count & 1; }

// Remembers where the camera stands.
void StoreCamera(const float* cam) { overlap_cx = cam[0], overlap_cy = cam[1], overlap_cz = cam[2]; }

// The picture shown last frame, halved to 320 x 448 in screen-copy buffer
// 0, and drawn unchanged over the screen this frame.
void OverlapStart() {
    // The displayed frame is in the block of the opposite parity to the one EffScrDrawnFrameBlock
    // returns.
    const int displayed = Parity() ? 0 : 4480;
    LocalCopyLtoB(0, 0, displayed);
    if (auto* pixels = reinterpret_cast<uint32_t*>(Vantor_GetHostPointer(kCopyBuffer0)))
        EffImageHalf32(pixels, 640, 448, 0);
    // Full alpha belongs to this first picture; SetOverRap lowers it after the draw, so
    // OverlapFade starts one step down.
    overlap_alp = 128.0f;
    DISP_SPRT2 s;
    EffScrSprite(&s, EffScrDisplayedFrameTex0(), 0.1f, 0.1f, 639.9f, 447.9f);
    // Replaces the 0x161 that EffScrSprite has just written, so it has to come after that call.
    s.tex1 = 0x141;
    EffDispSprD2Direct(&s);
}

// The halved copy faded out over the live picture at the fade alpha.
void OverlapFade() {
    LocalCopyBtoL(2, 0, 11200);
    DISP_SPRT2 s;
    // The copy is 320 texels wide but the sprite stays 640 wide on screen, which undoes the
    // halving from OverlapStart.
    EffScrSprite(&s, kHalfWidthCapture24, 0.1f, 0.1f, 319.9f, 447.9f);
    // The fade alpha goes into the register from bit 32 up, cut to a whole number, and overrides
    // the blend set by EffScrSprite.
    s.alpha_reg = 0x64 | static_cast<uint64_t>(static_cast<uint8_t>(static_cast<int>(overlap_alp))) << 32;
    EffDispSprD2Direct(&s);
}

}  // namespace

void EffScrFreeOneFrame(EFFECT_CONT* s) {
    if (s != nullptr && (s->req_flags & EFF_REQ_ONE_FRAME)) ResetEffects(s);
}

// The ramp rises from 0 to 1 and falls back: count 5 of an in length of 10 gives sin 45 degrees,
// about 0.71, and count 5 of an out length of 10 gives sin 135 degrees, the same. The zero tests
// prevent a division by zero.
float EffScrSineRamp(int phase, float count, float in, float out) {
    constexpr float kQuarter = 3.14159265f / 2;
    switch (phase) {
        case 0: return in != 0.0f ? Vu0Sinf(kQuarter * count / in) : 0.0f;
        case 1: return Vu0Sinf(1.5707961f);
        case 2: return out != 0.0f ? Vu0Sinf(kQuarter + kQuarter * count / out) : 0.0f;
        default: return 0.0f;
    }
}

int EffScrDrawnFrameBlock() { return Parity() ? 4480 : 0; }
uint64_t EffScrCurrentFrameTex0() { return kFrameTex0[Parity()]; }
uint64_t EffScrDisplayedFrameTex0() { return kFrameTex0[Parity() ^ 1]; }

// Callers change single fields afterwards. CopySprDToSpr2 has to come before the direct writes to
// out, and the pivots are the middle of the 640 x 448 screen.
void EffScrSprite(DISP_SPRT2* out, uint64_t tex0, float u0, float v0, float u1, float v1) {
    SPRT_DAT2 d{};
    d.tex0 = tex0;
    d.u_min = u0, d.v_min = v0, d.u_max = u1, d.v_max = v1;
    d.sw = 640.0f, d.sh = 448.0f;
    d.x = -0.5f, d.y = -0.5f;
    d.pri = 160;
    d.alpha = 128;
    CopySprDToSpr2(out, &d);
    out->alpha_reg = 0x44;
    out->tex1 = 0x161;
    out->rot_cx = 320.0f, out->rot_cy = 224.0f;
    out->scale_cx = 320.0f, out->scale_cy = 224.0f;
}

void InitEffectScr() {
    DitherPatternInit(64, 128);
    ScreenFlashReq(0, 0, 0, 0, 0, 0);
    eff_deform[0] = eff_deform[1] = eff_deform[3] = 0;
    eff_deform[2] = 1;
    eff_blur = EFF_BLUR{{3, 0, 0, 0, 0}, 0, 1.0f, 180.0f, 320.0f, 224.0f};
    eff_focus = EFF_FOCUS{{3, 0, 0, 0, 0}, 0};
    overlap_passflg[0] = overlap_passflg[1] = 0;
    overlap_alp = 0.0f;
    EffBlurFanInit();
}

// Has to run once per frame ahead of the slot handlers: it moves the overlap's mark to the
// previous-frame place, and SetOverRap then sets the new one. Without the shift SetOverRap could
// not tell a fresh start from a running fade.
void InitEffectScrEF() {
    overlap_passflg[1] = overlap_passflg[0];
    overlap_passflg[0] = 0;
    if (eff_deform[3] == 0) eff_deform[2] = 1;
    eff_deform[1] = eff_deform[0];
    eff_deform[3] = 0;
}

void EffectScrRelease() {}

void SetForcusDepth(EFFECT_CONT* s) {
    if (s != nullptr) EffScrFreeOneFrame(s);
}

void SetFadeFrame(EFFECT_CONT* s) {
    if (s == nullptr) return;
    SubFadeFrame(s->dat_b[2], 0);
    EffScrFreeOneFrame(s);
}

void SubFadeFrame(uint8_t alpha, unsigned) {
    float x0 = 0.0f, y0 = 0.0f, x1 = 640.0f, y1 = 448.0f;
    Vantor_RendererGetViewBounds(&x0, &y0, &x1, &y1);
    DISP_SPRT2 s;
    EffScrSprite(&s, kFadeFrameTex0, 0.0f, 0.0f, 64.0f, 64.0f);
    // Keeps the half-pixel offset of EffScrSprite while covering the whole view: bounds of -80 to
    // 720 give x -80.5 and width 800.
    s.x = x0 - 0.5f, s.y = y0 - 0.5f;
    s.sw = x1 - x0, s.sh = y1 - y0;
    s.alpha = alpha;
    EffDispSprD2Direct(&s);
}

void SetBlackFilter(EFFECT_CONT* s) {
    if (s == nullptr) return;
    DispSqrRect(0.0f, 0.0f, 640.0f, 448.0f, 0, 0, 0, 0, s->dat_b[2]);
    EffScrFreeOneFrame(s);
}

void EffFilmNoiseShake(EFFECT_CONT* s) {
    if (s == nullptr) return;
    EffFilmNoiseDraw(s->fval[0], s->fval[1], s->dat_b[2], s->dat_b[3]);
    // A jerk in progress counts down inside EffFilmShakeDraw, so with a chance of 0 it is neither
    // started nor advanced here.
    if (s->fval[2] > 0.0f) EffFilmShakeDraw(s->fval[2]);
    EffScrFreeOneFrame(s);
}

void SetOverRap(EFFECT_CONT* s) {
    if (s == nullptr) return;
    overlap_passflg[0] = 1;
    static const float kNowhere[4] = {0, 0, 0, 1};
    const float* cam = gra3dcamGetPosition();
    if (cam == nullptr) cam = kNowhere;
    // One axis moving more than 5.12 is enough. While fading, the stored position is renewed each
    // call, so this measures one frame's movement; once the fade is over it stays put and slow
    // drift adds up.
    const bool moved = std::fabs(cam[0] - overlap_cx) > 5.12f || std::fabs(cam[1] - overlap_cy) > 5.12f ||
                       std::fabs(cam[2] - overlap_cz) > 5.12f;
    const bool cross_fade = GetApproachCameraCrossFade() != 0;
    // The request is switched off even when a fade is still running and it therefore causes no
    // restart.
    if (cross_fade) ApproachCameraCrossFadeSW(0);
    const bool start = overlap_passflg[1] == 0 || moved || (cross_fade && overlap_alp <= 0.0f);
    if (start) {
        StoreCamera(cam);
        OverlapStart();
    } else if (overlap_alp > 0.0f) {
        StoreCamera(cam);
        OverlapFade();
    } else {
        EffScrFreeOneFrame(s);
        return;
    }
    // A length of 0 means 16 frames: 8 is taken off per call, so the full picture is followed by
    // fades at 120, 112 and so on down to 8. The last subtraction reaches 0 and lets a one-frame
    // slot go.
    overlap_alp -= 128.0f / (s->dat_b[2] ? s->dat_b[2] : 16);
    if (overlap_alp <= 0.0f) {
        overlap_alp = 0.0f;
        EffScrFreeOneFrame(s);
    }
}
