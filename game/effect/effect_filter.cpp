// The blur with its fan and its run, the focus, the contrast filters and
// the negative.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_scr.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gs_reg.h"
#include "vantor/renderer/gs_registers.h"
#include "vantor/vantor_renderer.h"

namespace {

// Draws full-screen filters, several of them from copies of the frame. The Set functions draw from
// the values of an effect record, while RunBlur and RunFocus advance timed runs kept in eff_blur
// and eff_focus. The blur's picture takes a fixed path: RunBlur captures the drawn frame at
// kBlurBlock, EffectOthBufCopy saves it to kBlurCopy, and the drawing restores it from there
// before use. EffBlurFanInit has to run before the first fan blur, which reads its point table.
constexpr float kPiF = 3.14159265f;
constexpr uint32_t kBlurCopy = 0x117b000;
constexpr int kBlurBlock = 14560;
constexpr uint64_t kBlurTex0 = 0x20000002241178e0ull;            // 320 x 224 at block 14560
constexpr uint64_t kNegaCaptureTex0 = 0x2000000264116bc0ull;      // 320 x 448 at block 11200

// The blur fan: the centre and 29 edge points (x, y, alpha factor, u and
// v in 1/16 texel); point 29 closes the loop at (0, 0).
float blur_fan[30][5];
float blur_fan_xy[30][2];
uint8_t blur_fan_a[30];

// The ramp of a run in its state, with the frame count of the state.
float RunSine(const EFF_SCR_RUN& r) {
    return EffScrSineRamp(r.state, static_cast<float>(r.count), static_cast<float>(r.in), static_cast<float>(r.out));
}

// The first state from `from` on whose length is above 0; 3 for none.
int NextRunState(const EFF_SCR_RUN& r, int from) {
    // Phases of length 0 are skipped: lengths 0, 10 and 5 start in state 1, and three zeros give
    // 3, the idle state.
    const int lengths[3] = {r.in, r.hold, r.out};
    for (int s = from; s < 3; ++s)
        if (lengths[s] > 0) return s;
    return 3;
}

// Replaces a run still in progress; with no length above 0 it ends that run at once.
void RunStart(EFF_SCR_RUN& r, int in, int hold, int out) {
    r.in = in, r.hold = hold, r.out = out;
    r.count = 0;
    r.state = NextRunState(r, 0);
}

// Counts a frame of the state (from 1) and gives its ramp; the state moves
// on once its length has run out.
float RunStep(EFF_SCR_RUN& r) {
    r.count += 1;
    // Taken before the state moves on, so a phase of 10 frames uses counts 1 to 10. The callers
    // test for state 3 first, as it has no length of its own.
    const float sine = RunSine(r);
    const int length = r.state == 0 ? r.in : r.state == 1 ? r.hold : r.out;
    if (r.count >= length) {
        r.count = 0;
        r.state = NextRunState(r, r.state + 1);
    }
    return sine;
}

void RestoreBlurCopy() { LocalCopyBtoLAdrs(1, kBlurCopy, kBlurBlock); }

// Scales and turns the point table about the screen centre and draws it as 28 triangles. The
// random factor, about 0.49 to 1, is rolled anew for the points on each call, so the blur's
// strength flickers around the edge.
void BlurFan(float scale, float angle_deg, uint8_t alpha) {
    const float a = angle_deg * kPiF / 180.0f, c = std::cos(a), sn = std::sin(a);
    for (int i = 0; i < 29; ++i) {
        const float x = (blur_fan[i][0] - 320.0f) * scale, y = (blur_fan[i][1] - 224.0f) * scale;
        // 12.4 fixed point in GS window coordinates.
        blur_fan_xy[i][0] = std::trunc((x * c - y * sn + 2048.5f) * 16.0f) / 16.0f;
        blur_fan_xy[i][1] = std::trunc((x * sn + y * c + 2048.5f) * 16.0f) / 16.0f;
        blur_fan_a[i] = static_cast<uint8_t>(static_cast<int>((GetRandValF(1.0f) * 0.51f + 0.49f) * alpha * blur_fan[i][2]));
    }
    // Point 29 repeats point 1 with its random alpha; a roll of its own would leave a seam where
    // the loop closes.
    blur_fan_xy[29][0] = blur_fan_xy[1][0], blur_fan_xy[29][1] = blur_fan_xy[1][1];
    blur_fan_a[29] = blur_fan_a[1];
    RestoreBlurCopy();
    const GS_REG_SET regs[5] = {{0x44, GS_REG_ALPHA_1},
                                {0x161, GS_REG_TEX1_1},
                                {0, GS_REG_CLAMP_1},
                                {0x30003, GS_REG_TEST_1},
                                {0x10a000118ull, GS_REG_ZBUF_1}};
    SetGsRegsCached(regs, 5, 1);
    float pos[84 * 2], uv[84 * 2];
    uint8_t colour[84 * 4];
    int k = 0;
    for (int n = 1; n <= 28; ++n)
        for (int p : {0, n, n + 1}) {
            // Back from GS window to screen coordinates: 1728 is 2048 - 320 and 1824 is 2048 -
            // 224, so the fan's centre lands at 320.5, 224.5.
            pos[2 * k] = blur_fan_xy[p][0] - 1728.0f;
            pos[2 * k + 1] = blur_fan_xy[p][1] - 1824.0f;
            const int src = p == 29 ? 1 : p;
            uv[2 * k] = blur_fan[src][3] / 16.0f;
            uv[2 * k + 1] = blur_fan[src][4] / 16.0f;
            colour[4 * k] = colour[4 * k + 1] = colour[4 * k + 2] = 128;
            colour[4 * k + 3] = blur_fan_a[p];
            ++k;
        }
    sceGsTex0 t;
    std::memcpy(&t, &kBlurTex0, sizeof t);
    Vantor_RendererDrawTexturedTriangles2D(&t, pos, uv, colour, nullptr, k, 0, 0, 0);
}

// A flat quad over the screen at priority 160 with the blend `alpha_reg`;
// colours are 0..255 as the GS takes them for flat drawing.
void ScreenQuad(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, uint64_t alpha_reg) {
    SQAR_DAT d{};
    d.w = 640, d.h = 448;
    d.pri = 160;
    d.r = r, d.g = g, d.b = b, d.alpha = alpha;
    DISP_SQAR q;
    CopySqrDToSqr(&q, &d);
    q.alpha_reg = alpha_reg;
    DispSqrD(&q);
}

}  // namespace

void EffBlurFanInit() {
    auto point = [](int n, float x, float y) {
        const float dx = x - 320.0f, dy = y - 224.0f;
        blur_fan[n][0] = x, blur_fan[n][1] = y;
        // The alpha factor grows with the distance from the centre: 0.09 there, about 0.61 at the
        // middle of the top edge and 1 in a corner, 390.6 pixels out. The blur thus stays weak in
        // the middle of the screen.
        blur_fan[n][2] = std::sqrt(dx * dx + dy * dy) * 0.91f / 390.60977f + 0.09f;
        // The picture has half the screen's size, hence x / 2. The clamp keeps samples off its
        // border: x = 640 gives 320, held to 318.
        blur_fan[n][3] = static_cast<float>(std::clamp(static_cast<int>(x / 2 + 0.5f), 1, 318) * 16);
        blur_fan[n][4] = static_cast<float>(std::clamp(static_cast<int>(y / 2 + 0.5f), 1, 222) * 16);
    };
    blur_fan[0][0] = 320.0f, blur_fan[0][1] = 224.0f, blur_fan[0][2] = 0.09f;
    blur_fan[0][3] = 160.0f * 16, blur_fan[0][4] = 112.0f * 16;
    // The points run clockwise from the top left, 8, 6, 8 and 6 to a side. A side stops short of
    // the corner with which the next one begins.
    for (int n = 1; n <= 8; ++n) point(n, 80.0f * (n - 1), 0.0f);
    for (int n = 9; n <= 14; ++n) point(n, 640.0f, 448.0f * (n - 9) / 6.0f);
    for (int n = 15; n <= 22; ++n) point(n, 640.0f - 80.0f * (n - 15), 448.0f);
    for (int n = 23; n <= 28; ++n) point(n, 0.0f, 448.0f - 448.0f * (n - 23) / 6.0f);
    point(29, 0.0f, 0.0f);
}

void SubBlur(float scale_x, float scale_y, float angle, float pivot_x, float pivot_y, int kind, uint8_t alpha,
             int source) {
    DISP_SPRT2 s;
    if (source == 0) {
        RestoreBlurCopy();
        EffScrSprite(&s, kBlurTex0, 0.5f, 0.5f, 319.5f, 223.5f);
    } else {
        EffScrSprite(&s, EffScrDisplayedFrameTex0(), 1.0f, 1.0f, 639.5f, 447.5f);
    }
    s.scale_x = scale_x, s.scale_y = scale_y;
    s.scale_cx = pivot_x - 0.5f, s.scale_cy = pivot_y - 0.5f;
    // The angle is given with an offset of 180 degrees, so 180 means no turn.
    s.rot = angle - 180.0f;
    // As a GS texture factor 128 leaves the colour unchanged; 120 darkens it to about 94 percent
    // and 136 brightens it to about 106.
    const uint8_t grey = kind == 2 ? 120 : kind == 3 ? 136 : 128;
    s.r = s.g = s.b = grey;
    s.alpha = alpha;
    EffDispSprD2Direct(&s);
}

void SetBlur(EFFECT_CONT* s) {
    if (s == nullptr) return;
    const int kind = s->dat_b[2];
    const uint8_t alpha = s->dat_b[3];
    if (eff_wrk.blur_off == 0 && alpha != 0) {
        // Scale is stored in thousandths and angle in tenths of a degree: 1050 and 1800 give 1.05
        // and 180, which is no turn. The fan of kind 4 takes no pivot and stays centred on the
        // screen.
        const float scale = static_cast<float>(s->dat_f_u[0]) / 1000.0f;
        const float angle = static_cast<float>(s->dat_f_u[1]) / 10.0f;
        if (kind >= 1 && kind <= 3) SubBlur(scale, scale, angle, s->fval[0], s->fval[1], kind, alpha, 0);
        else if (kind == 4) BlurFan(scale, angle - 180.0f, alpha);
    }
    EffScrFreeOneFrame(s);
}

void CallBlur2(int in, int hold, int out, uint8_t alpha, float scale, float angle, float pivot_x, float pivot_y) {
    RunStart(eff_blur.run, in, hold, out);
    eff_blur.alpha = alpha;
    eff_blur.scale = scale, eff_blur.angle = angle;
    eff_blur.pivot_x = pivot_x, eff_blur.pivot_y = pivot_y;
}

void RunBlur(EFFECT_CONT*) {
    if (eff_blur.run.state != 3) {
        const float sine = RunStep(eff_blur.run);
        SubBlur(eff_blur.scale, eff_blur.scale, eff_blur.angle, eff_blur.pivot_x, eff_blur.pivot_y, 0,
                static_cast<uint8_t>(static_cast<int>(eff_blur.alpha * sine) & 0xff), 0);
    }
    // Has to follow SubBlur, whose restore writes to the same block and would overwrite a new
    // capture. It also runs with no blur active, so EffectOthBufCopy has a current picture to
    // save.
    LocalCopyLtoL(1, EffScrDrawnFrameBlock(), kBlurBlock);
}

void EffectOthBufCopy() { LocalCopyLtoBAdrs(1, kBlurCopy, kBlurBlock); }

void SubFocus(float tex_left, float tex_top, float tex_right, float tex_bottom, float width, float height, float x,
              float y, int strength) {
    if (strength <= 0) return;
    // Four copies are shifted along the diagonals by strength / 40 pixels. The shift keeps growing
    // while alpha levels off from strength 10: 4 gives 0.1 pixel and alpha 16, 40 gives 1 pixel
    // and alpha 40.
    const float o = static_cast<float>(strength) / 40.0f;
    const uint8_t alpha = static_cast<uint8_t>(std::min(4 * strength, 40));
    const float offsets[4][2] = {{-o, -o}, {o, -o}, {-o, o}, {o, o}};
    for (const auto& d : offsets) {
        DISP_SPRT2 s;
        EffScrSprite(&s, EffScrCurrentFrameTex0(), tex_left, tex_top, tex_right, tex_bottom);
        s.sw = width, s.sh = height;
        s.x = x - 0.5f + d[0], s.y = y - 0.5f + d[1];
        s.alpha = alpha;
        EffDispSprD2Direct(&s);
    }
}

void SetFocus(EFFECT_CONT* s) {
    // During a run RunFocus draws instead and adds dat_b[2] as its base; drawing here as well
    // would apply it twice.
    if (s == nullptr || s->dat_b[2] == 0 || eff_focus.run.state != 3) return;
    SubFocus(0.1f, 0.1f, 639.9f, 447.9f, 640.0f, 448.0f, 0.0f, 0.0f, s->dat_b[2]);
    EffScrFreeOneFrame(s);
}

void RunFocus(EFFECT_CONT* s) {
    if (eff_focus.run.state == 3) return;
    const float sine = RunStep(eff_focus.run);
    const int base = s != nullptr ? s->dat_b[2] : 0;
    SubFocus(0.1f, 0.1f, 639.9f, 447.9f, 640.0f, 448.0f, 0.0f, 0.0f,
             static_cast<int>(eff_focus.strength * sine) + base);
}

void SubContrast(int untextured, uint8_t level, uint8_t alpha) {
    if (untextured) {
        // The second quad blends with the result of the first, so the operation is applied twice;
        // SubNega uses the same blend once.
        ScreenQuad(level, level, level, alpha, 0x84);
        ScreenQuad(level, level, level, alpha, 0x84);
        return;
    }
    DISP_SPRT2 s;
    EffScrSprite(&s, EffScrCurrentFrameTex0(), 0.1f, 0.1f, 639.9f, 447.9f);
    s.r = s.g = s.b = level;
    s.alpha = alpha;
    s.alpha_reg = 0x48;
    s.tex1 = 0x141;
    EffDispSprD2Direct(&s);
}

void SetContrast2(EFFECT_CONT* s) {
    if (s == nullptr) return;
    SubContrast(0, s->dat_b[2], s->dat_b[3]);
    EffScrFreeOneFrame(s);
}

void SetContrast3(EFFECT_CONT* s) {
    if (s == nullptr) return;
    SubContrast(1, s->dat_b[2], s->dat_b[3]);
    EffScrFreeOneFrame(s);
}

void SubNega(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, uint8_t mix) {
    // Captured before the quad, so the sprite below can lay the unchanged picture back over the
    // negative. mix sets how much: 0 gives that sprite alpha 128, 32 gives 96, and from 128 on it
    // is 0 and the negative stands alone.
    LocalCopyLtoL(3, EffScrDrawnFrameBlock(), 11200);
    ScreenQuad(r, g, b, alpha, 0x84);
    DISP_SPRT2 s;
    EffScrSprite(&s, kNegaCaptureTex0, 0.1f, 0.1f, 319.9f, 447.9f);
    s.alpha = mix >= 128 ? 0 : static_cast<uint8_t>(128 - mix);
    EffDispSprD2Direct(&s);
}

void SetNega(EFFECT_CONT* s) {
    if (s == nullptr) return;
    // Read before the switch, so whatever ResetEffects does to the record in phase 3 cannot change
    // the level and alpha drawn in this call.
    const uint8_t level = s->dat_b[2], alpha = s->dat_b[3];
    int mix = 0;
    if (s->req_flags & EFF_REQ_TIMED) {
        // mix rises to 128, holds and falls again: count 15 of an in_time of 30 gives 64, and
        // count 10 of an out_time of 30 gives 20 * 128 / 30 = 85.
        switch (s->phase) {
            // A phase with no length counts as run through.
            case 0: mix = s->in_time ? static_cast<int>(s->phase_cnt * 128 / s->in_time) : 128; break;
            case 1: mix = 128; break;
            case 2: mix = s->out_time ? static_cast<int>((s->out_time - s->phase_cnt) * 128 / s->out_time) : 0; break;
            case 3: ResetEffects(s); break;
            default: break;
        }
        if (s->eff_type != 0) EffInKeepOutFlowCtrl(s);
    } else if (s->pnt[0] != nullptr) {
        // Without timing the requester controls the mix through this byte, read again on each
        // call; a null pointer leaves it at 0.
        mix = *static_cast<const uint8_t*>(s->pnt[0]);
    }
    // Clamped before the narrowing, since a value outside 0 to 255 would wrap in a uint8_t.
    SubNega(level, level, level, alpha, static_cast<uint8_t>(std::clamp(mix, 0, 255)));
    if (s->eff_type != 0) EffScrFreeOneFrame(s);
}

void CallNega2(int in, int hold, int out) { SetEffects(10, EFF_REQ_TIMED, 64, 196, in, hold, out); }
