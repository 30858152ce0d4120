// The screen noise filter.
#include "game/effect/effect_dither.h"

#include <cmath>

#include "game/2d/g2d_draw.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_scr.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "ps2/libgraph.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/vantor_renderer.h"

// Covers the view with three layers of random noise that scroll with the camera's interest point
// and pulse in turn. SetDither3 works out the strength from the slot and runs SubDither4 for kinds
// above 7, SubDither3 otherwise. Both first let FinderReset renew the reference point if needed,
// then use Follow for the scroll and PatternStep for the texture, and finally draw through Layer.
// The two variants share the texture and its levels in eff_dither but keep separate scroll, pulse
// and reference points. DitherPatternInit builds the texture without waiting for a second request.
EFF_DITHER eff_dither;
uint8_t dither_pat[128 * 128];
uint32_t dither_pal[256];
float dither3_cx, dither3_cy, dither3_cnf;
int dither3_fl = 1;
float dither3_old_cam[4];
float dither4_cx, dither4_cy = -9908638.0f, dither4_cnf;
int dither4_fl = 1;
float dither4_old_cam[4];

namespace {

constexpr uint64_t kNoiseTex0 = 0x2007f785ddb0a200ull;
constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kDither4Floor = -9908638.0f;

void Rebuild() {
    // Level a scales the random palette indices and level b the random greys. Palette entry i
    // holds its grey three times and i itself as alpha: grey 0x20 in entry 16 gives 0x10202020.
    for (uint8_t& p : dither_pat) p = static_cast<uint8_t>(static_cast<int>(GetRandValF(1.0f) * eff_dither.a));
    for (int i = 0; i < 256; ++i) {
        const uint32_t g = static_cast<uint32_t>(static_cast<int>(GetRandValF(1.0f) * eff_dither.b)) & 0xff;
        dither_pal[i] = g * 0x010101u | static_cast<uint32_t>(i) << 24;
    }
    sceGsLoadImage image;
    sceGsSetDefLoadImage(&image, 8704, 2, SCE_GS_PSMT8H, 0, 0, 128, 128);
    Vantor_GsUpload(&image, dither_pat);
    sceGsSetDefLoadImage(&image, 16316, 1, SCE_GS_PSMCT32, 0, 0, 16, 16);
    Vantor_GsUpload(&image, dither_pal);
}

// The inner step: true while the texture is dirty (nothing may be drawn).
bool PatternStep(unsigned a, unsigned b) {
    // A change of levels costs one frame without noise. Going from (40, 60) to (50, 60), the first
    // call only marks the texture dirty and returns true; the second finds the levels equal,
    // rebuilds and returns false. Levels that change on every call are never built.
    if (a != eff_dither.a || b != eff_dither.b) {
        eff_dither.dirty = 1;
    } else if (eff_dither.dirty) {
        eff_dither.dirty = 0;
        Rebuild();
    }
    eff_dither.a = static_cast<uint8_t>(a);
    eff_dither.b = static_cast<uint8_t>(b);
    return eff_dither.dirty != 0;
}

// Holds references to one variant's globals, so a Variant passed by value still writes the real
// state.
struct Variant {
    float& cx;
    float& cy;
    float& cnf;
    int& fl;
    float* old_cam;
};
Variant First() { return {dither3_cx, dither3_cy, dither3_cnf, dither3_fl, dither3_old_cam}; }
Variant Second() { return {dither4_cx, dither4_cy, dither4_cnf, dither4_fl, dither4_old_cam}; }

const float* Interest() {
    static const float kNone[4] = {0, 0, 0, 1};
    const float* t = gra3dcamGetTarget();
    return t ? t : kNone;
}

void Keep(float* old_cam, const float* now) {
    for (int i = 0; i < 4; ++i) old_cam[i] = now[i];
}

// The reference point is taken afresh when the player enters the camera
// finder, on leaving it, and on a camera change.
void FinderReset(Variant v) {
    // Must run before Follow: a reference point just taken equals the current one, so the scroll
    // does not jump. The flags start at 1, which makes a first call outside the finder take the
    // reference too, rather than measure from zeros.
    const PLYR_WRK* p = PlyrGetCurWrk();
    const bool finder = p != nullptr && (p->flags & (PLYR_FLG_FINDER_START | PLYR_FLG_FINDER)) != 0;
    if (finder) {
        if (!v.fl) Keep(v.old_cam, Interest());
        v.fl = 1;
    } else {
        if (v.fl || CamChangeCheck()) Keep(v.old_cam, Interest());
        v.fl = 0;
    }
}

// The projected movement of the interest point since the last frame:
// a fifth horizontally, a tenth vertically; `limit` takes coordinates
// beyond 2048 as 0.
void Follow(Variant v, bool limit, float* dx, float* dy) {
    const float* now = Interest();
    float xn, yn, xo, yo;
    WorldToScreenPos(now, &xn, &yn);
    WorldToScreenPos(v.old_cam, &xo, &yo);
    if (limit) {
        // Written as a negated range test so that NaN, which fails both comparisons, also becomes
        // 0.
        for (float* c : {&xn, &yn, &xo, &yo})
            if (!(*c >= -2048.0f && *c <= 2048.0f)) *c = 0.0f;
    }
    *dx = (xn - xo) * 0.2f;
    *dy = (yn - yo) * 0.1f;
    if (std::isnan(*dx) || std::isnan(*dy)) *dx = *dy = 0.0f;
    Keep(v.old_cam, now);
}

float WrapFull(float c) {
    // fmod keeps the sign of its input, hence the addition: 300 gives 44, and -5 gives 123.
    c = std::fmod(c, 128.0f);
    if (c < 0.0f) c += 128.0f;
    return c;
}

// Moves by one repeat at most, so 130 gives 2 but 300 only 172. Layer wraps the origin fully
// before drawing.
float WrapOnce(float c) {
    if (c < 0.0f) return c + 128.0f;
    if (c > 128.0f) return c - 128.0f;
    return c;
}

struct Blend {
    uint64_t alpha_reg;
    uint8_t r, g, b;
};

Blend KindBlend(int kind) {
    switch (kind) {
        case 2: return {0x48, 128, 128, 128};
        case 3: return {0x41, 128, 128, 128};
        case 4: return {0x41, 128, 0, 128};
        case 5: return {0x41, 128, 128, 0};
        case 6: return {0x49, 128, 128, 128};
        case 7: return {0x42, 128, 128, 128};
        default: return {0x44, 128, 128, 128};
    }
}

// One noise layer over the visible view with its texture origin at (ox,
// oy); the texture repeats every 128 texels, so the origin is taken within
// one repeat.
void Layer(const Blend& blend, float ox, float oy, uint8_t alpha, float x, float y, float w, float h) {
    float ex = 1.0f, ey = 1.0f;
    Vantor_RendererGetViewExtend(&ex, &ey);
    ox = WrapFull(ox), oy = WrapFull(oy);
    SPRT_DAT2 d{};
    d.tex0 = kNoiseTex0;
    d.u_min = ox, d.v_min = oy;
    d.u_max = ox + 640.0f * ex, d.v_max = oy + 512.0f * ey;
    d.sw = w, d.sh = h;
    d.x = x, d.y = y;
    d.alpha = alpha;
    DISP_SPRT2 s;
    CopySprDToSpr2(&s, &d);
    s.z = 0xfff00;
    s.tex1 = 0x141;
    s.clamp = 0;
    s.zbuf = 0x10a000118ull;
    s.alpha_reg = blend.alpha_reg;
    s.r = blend.r, s.g = blend.g, s.b = blend.b;
    EffDispSprD2Direct(&s);
}

void ViewBounds(float* x0, float* y0, float* x1, float* y1) {
    *x0 = 0.0f, *y0 = 0.0f, *x1 = 640.0f, *y1 = 448.0f;
    Vantor_RendererGetViewBounds(x0, y0, x1, y1);
}

// A layer's alpha: only its low 8 bits remain.
uint8_t LayerAlpha(float cnf, int k, float strength) {
    // The three layers are 120 degrees apart, so their sum stays near 3 * strength. With strength
    // 30 and cnf 90, layer 0 gets 60 and the others about 15. A strength of 130 would peak at 260,
    // kept as 4.
    return static_cast<uint8_t>(static_cast<int>((Vu0Sinf((cnf + 120.0f * k) * kDeg) + 1.0f) * strength) & 0xff);
}

void AdvancePulse(float* cnf, float step) {
    if (eff_wrk.photo_seq == 0) *cnf += step;
}

}  // namespace

void DitherPatternInit(unsigned a, unsigned b) {
    eff_dither.a = static_cast<uint8_t>(a);
    eff_dither.b = static_cast<uint8_t>(b);
    eff_dither.dirty = 1;
    PatternStep(a, b);
}

void DitherPatternUpdate(unsigned a, unsigned b) {
    // Levels are stored as bytes: 300 would be kept as 44 and look like a change on every call.
    if (a >= 256 || b >= 256) return;
    PatternStep(a, b);
}

void SubDither3(int kind, uint8_t a, uint8_t b, float strength, float step) {
    const Variant v = First();
    FinderReset(v);
    const Blend blend = KindBlend(kind);
    // Leaves before Follow, so the old reference point stays and the next drawn frame scrolls by
    // the movement of both frames. SubDither4 scrolls first and checks afterwards.
    if (PatternStep(a, b)) return;
    float dx, dy;
    Follow(v, true, &dx, &dy);
    if (eff_wrk.photo_seq == 0) {
        dither3_cx = WrapFull(dither3_cx + dx);
        dither3_cy = WrapFull(dither3_cy + dy);
    }
    if (Vantor_RendererGetFilmGrain() != 0) {
        float x0, y0, x1, y1;
        ViewBounds(&x0, &y0, &x1, &y1);
        Vantor_RendererFilmGrainBegin(a, b);
        const float origin[3][2] = {{dither3_cx, dither3_cy}, {dither3_cx + 64, dither3_cy}, {dither3_cx, dither3_cy + 64}};
        for (int k = 0; k < 3; ++k)
            Layer(blend, origin[k][0], origin[k][1], LayerAlpha(dither3_cnf, k, strength), x0 - 0.5f, y0 - 0.5f,
                  x1 - x0, y1 - y0);
        Vantor_RendererFilmGrainEnd();
    }
    AdvancePulse(&dither3_cnf, step);
}

void SubDither4(uint8_t a, uint8_t b, float strength, float step) {
    // From its start value dither4_cy gains 128 a call in WrapOnce, and this takes back 1024,
    // keeping it near the floor. 1024 is eight repeats, so the picture does not shift. At this
    // size a float holds whole numbers only, so the scroll moves in whole texels.
    if (dither4_cy - 1024.0f > kDither4Floor) dither4_cy -= 1024.0f;
    const Variant v = Second();
    FinderReset(v);
    float dx, dy;
    Follow(v, false, &dx, &dy);
    dither4_cx = WrapOnce(dither4_cx + 2.0f * dx);
    dither4_cy = WrapOnce(dither4_cy + 2.0f * dy);
    if (PatternStep(a, b)) return;
    if (Vantor_RendererGetFilmGrain() != 0) {
        float x0, y0, x1, y1;
        ViewBounds(&x0, &y0, &x1, &y1);
        const Blend blend = KindBlend(0);
        Vantor_RendererFilmGrainBegin(a, b);
        const float origin[3][2] = {{dither4_cx, dither4_cy}, {dither4_cx + 64, dither4_cy}, {dither4_cx, dither4_cy + 64}};
        for (int k = 0; k < 3; ++k) {
            const uint8_t alpha = LayerAlpha(dither4_cnf, k, strength);
            if (alpha <= 64) {
                Layer(blend, origin[k][0], origin[k][1], alpha, x0 - 0.5f, y0 - 0.5f, x1 - x0, y1 - y0);
            } else {
                // A strong layer is split into two of half alpha, 15 lines apart, around the usual
                // position: alpha 101 gives two layers of 50.
                const uint8_t half = alpha / 2;
                Layer(blend, origin[k][0], origin[k][1], half, x0 - 0.5f, y0 - 8.0f, x1 - x0, y1 - y0 + 15.0f);
                Layer(blend, origin[k][0], origin[k][1], half, x0 - 0.5f, y0 + 7.0f, x1 - x0, y1 - y0 + 15.0f);
            }
        }
        Vantor_RendererFilmGrainEnd();
    }
    AdvancePulse(&dither4_cnf, step);
}

void SetDither3(EFFECT_CONT* s) {
    if (s == nullptr) return;
    const int kind = s->dat_b[2];
    // Read before the switch because they are still used after ResetEffects(s) in phase 3.
    const uint8_t a = s->dat_b[3], b = s->dat_b[4];
    const float full = s->dat_f[0], step = s->dat_f[1];
    float strength = full;
    if (s->req_flags & EFF_REQ_TIMED) {
        switch (s->phase) {
            // A linear rise: full 40 with in_time 20 gives 10 at count 5. A zero time gives 0
            // instead of a division by zero.
            case 0: strength = s->in_time ? full * s->phase_cnt / s->in_time : 0.0f; break;
            case 1: break;
            case 2: strength = s->out_time ? full * (s->out_time - s->phase_cnt) / s->out_time : 0.0f; break;
            case 3:
                ResetEffects(s);
                strength = 0.0f;
                break;
            default: strength = 0.0f; break;
        }
        if (s->eff_type != 0) EffInKeepOutFlowCtrl(s);
    }
    if (eff_wrk.dither_off == 0) {
        if (kind > 7) SubDither4(a, b, strength, step);
        else SubDither3(kind, a, b, strength, step);
    }
    EffScrFreeOneFrame(s);
}
