// The ghost aura.
#include "game/effect/effect_ene_aura.h"

#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/common/utility.h"
#include "game/effect/effect_ene_large_hit.h"
#include "game/effect/effect_host.h"
#include "game/effect/effect_scr.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_renderer.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Blends: the ordinary alpha blend, the copy added by its alpha, the copy
// subtracted.
enum AuraBlend { AURA_NORMAL, AURA_ADD, AURA_SUB };
// Each row holds the A, B, C, D and FIX selectors of the GS blend (A - B) * C + D, in the order of
// AuraBlend. The third row takes zero minus the copy, times the copy's alpha, plus the screen,
// which darkens. A grey level of 128 leaves the texture colour unchanged.
constexpr ENE_AURA_LAYER AURA_LAYER(AuraBlend b, float rate, float ax, float ay, float fx, float fy) {
    ENE_AURA_LAYER l{};
    const int32_t blends[3][5] = {{0, 1, 0, 1, 0}, {0, 2, 0, 1, 0}, {2, 0, 0, 1, 0}};
    for (int i = 0; i < 5; ++i) l.blend[i] = blends[b][i];
    for (uint8_t& c : l.col) c = 128;
    l.alpha_rate = rate, l.amp_x = ax, l.amp_y = ay, l.freq_x = fx, l.freq_y = fy;
    return l;
}
// This fills the unused fourth slot of most table rows, whose layer count stops before it. Zero
// amplitude removes the sway, though EneAuraDraw would still add that slot's one-pixel offset.
constexpr ENE_AURA_LAYER AURA_STILL(AuraBlend b) { return AURA_LAYER(b, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f); }

// Alpha test above 0, depth always; and the same passing only pixels whose
// top alpha bit is set.
constexpr uint64_t kTestNoDepth = 0x3000D;
// Bit 14 switches the destination alpha test on and bit 15 makes it pass where the stored top
// alpha bit is 1.
constexpr uint64_t kTestDestAlpha = 0x3000D | 0x4000 | 0x8000;
// This differs from kZbufWrite in bit 32 alone, the depth write mask.
constexpr uint64_t kZbufNoWrite = 0x10A000118ull;
constexpr uint64_t kZbufWrite = 0xA000118ull;

float Sin(float degrees) { return Vu0Sinf(kPi * degrees / 180.0f); }

}  // namespace

// clang-format off
const ENE_AURA_DAT ene_aura_dat[ENE_AURA_DAT_NUM] = {
    {0, 1, 0, 16, {AURA_LAYER(AURA_NORMAL, 1.0f, 0.5f, 0.3f, 0.6f, 0.4f), AURA_LAYER(AURA_NORMAL, 1.0f, 1.5f, 1.0f, 5.9f, 4.5f),
                   AURA_LAYER(AURA_NORMAL, 1.0f, 3.2f, 0.6f, 2.7f, 1.6f), AURA_STILL(AURA_NORMAL)}},
    {1, 3, 0, 16, {AURA_LAYER(AURA_NORMAL, 1.0f, 0.5f, 0.3f, 0.6f, 0.4f), AURA_LAYER(AURA_NORMAL, 0.8f, 1.5f, 1.0f, 5.9f, 4.5f),
                   AURA_LAYER(AURA_NORMAL, 0.6f, 3.2f, 0.6f, 2.7f, 1.6f), AURA_STILL(AURA_NORMAL)}},
    {1, 3, 0, 16, {AURA_LAYER(AURA_ADD, 1.0f, 0.5f, 0.3f, 0.6f, 0.4f), AURA_LAYER(AURA_ADD, 0.8f, 1.5f, 1.0f, 5.9f, 4.5f),
                   AURA_LAYER(AURA_ADD, 0.6f, 3.2f, 0.6f, 2.7f, 1.6f), AURA_STILL(AURA_ADD)}},
    {1, 3, 1, 16, {AURA_LAYER(AURA_ADD, 1.0f, 0.5f, 0.3f, 0.6f, 0.4f), AURA_LAYER(AURA_SUB, 0.75f, 0.1f, 0.1f, 0.9f, 0.5f),
                   AURA_LAYER(AURA_ADD, 0.65f, 3.2f, 0.6f, 2.7f, 1.6f), AURA_STILL(AURA_ADD)}},
    {1, 2, 1, 16, {AURA_LAYER(AURA_ADD, 1.0f, 0.5f, 0.3f, 0.6f, 0.4f), AURA_LAYER(AURA_SUB, 0.6f, 1.5f, 1.0f, 5.9f, 4.5f),
                   AURA_LAYER(AURA_ADD, 1.0f, 3.2f, 0.6f, 2.7f, 1.6f), AURA_STILL(AURA_ADD)}},
    {1, 2, 1, 16, {AURA_LAYER(AURA_ADD, 1.0f, 0.5f, 0.3f, 0.6f, 0.4f), AURA_LAYER(AURA_SUB, 1.0f, 1.5f, 1.0f, 2.0f, 2.2f),
                   AURA_LAYER(AURA_ADD, 1.0f, 3.2f, 0.6f, 2.7f, 1.6f), AURA_STILL(AURA_ADD)}},
    {1, 2, 1, 16, {AURA_LAYER(AURA_ADD, 1.0f, 0.5f, 0.2f, 0.6f, 0.4f), AURA_LAYER(AURA_SUB, 0.7f, 0.3f, 0.2f, 2.5f, 2.5f),
                   AURA_LAYER(AURA_ADD, 0.9f, 0.7f, 0.3f, 2.7f, 1.6f), AURA_LAYER(AURA_SUB, 0.8f, 0.5f, 0.2f, 0.4f, 0.2f)}},
    {1, 4, 1, 16, {AURA_LAYER(AURA_SUB, 1.0f, 0.5f, 0.2f, 0.6f, 0.4f), AURA_LAYER(AURA_ADD, 0.7f, 0.3f, 0.2f, 2.5f, 2.5f),
                   AURA_LAYER(AURA_ADD, 0.9f, 0.7f, 0.3f, 2.7f, 1.6f), AURA_LAYER(AURA_SUB, 0.8f, 0.5f, 0.2f, 0.4f, 0.2f)}},
    {1, 3, 0, 16, {AURA_LAYER(AURA_NORMAL, 1.0f, 0.5f, 0.3f, 0.6f, 0.4f), AURA_LAYER(AURA_NORMAL, 0.8f, 0.5f, 0.3f, 0.6f, 0.4f),
                   AURA_LAYER(AURA_NORMAL, 0.6f, 0.5f, 0.3f, 0.6f, 0.4f), AURA_STILL(AURA_NORMAL)}},
};
// clang-format on

int32_t ene_aura_host = 0;

void EneAuraFrameBegin() {
    const GS_REG_SET clear[] = {{0x44, GS_REG_ALPHA_1}, {kZbufNoWrite, GS_REG_ZBUF_1}, {0x30003, GS_REG_TEST_1}};
    SetGsRegsCached(clear, 3, 1);
    // The host work frame starts cleared to transparent black.
    const GS_REG_SET model[] = {{kZbufWrite, GS_REG_ZBUF_1}, {0x5101B, GS_REG_TEST_1}, {1, GS_REG_FBA_1}};
    // FBA set to 1 forces the top alpha bit on in every pixel the model writes. EneAuraFrameEnd
    // relies on that mark to find the ghost's own pixels in the cleared frame.
    SetGsRegsCached(model, 3, 1);
    // Exactly one of the two brackets is open after this call. The result is kept in
    // ene_aura_host, and EneAuraFrameEnd closes the bracket it names, so nothing may change it in
    // between.
    ene_aura_host = Vantor_EffHostWorkBegin(ENE_AURA_BLOCK, 640, 448, 0);
    if (ene_aura_host == 0) Vantor_EffHostRedirectBegin(ENE_AURA_BLOCK);
}

// A null record skips the mix but still restores the registers and closes the bracket, so this
// must follow every EneAuraFrameBegin.
void EneAuraFrameEnd(const ENE_AURA_DAT* record) {
    if (record != nullptr && record->mix && ene_aura_host) {
        DISP_SPRT2 s;
        EffScrSprite(&s, EffScrDisplayedFrameTex0(), 0.5f, 0.5f, 639.5f, 447.5f);
        s.r = s.g = s.b = 128;
        s.alpha = 128;
        // The blend is (source - destination) * FIX / 128 + destination, with mix_alpha as FIX. At
        // the table's 16, an eighth of the previous frame goes in: a ghost pixel of 40 under an
        // old pixel of 200 becomes 60.
        s.alpha_reg = 0x64 | (uint64_t(record->mix_alpha) << 32);
        s.zbuf = kZbufNoWrite;
        s.test = kTestDestAlpha;
        EffDispSprD2Direct(&s);
    }
    // FBA must return to 0 here, or later drawing would go on having its top alpha bit forced on.
    const GS_REG_SET back[] = {{kZbufWrite, GS_REG_ZBUF_1}, {0x5000D, GS_REG_TEST_1}, {0, GS_REG_FBA_1}};
    SetGsRegsCached(back, 3, 1);
    if (ene_aura_host) Vantor_EffHostWorkEnd();
    else Vantor_EffHostRedirectEnd();
}

void EneAuraDraw(const ENE_AURA_DAT* record, uint8_t alpha, float phase) {
    if (record == nullptr) return;
    float xs[ENE_AURA_LAYERS], ys[ENE_AURA_LAYERS];
    // Each copy's sway: the phase shifted by thirds of a turn, and copies
    // 1-3 one pixel off in x or y.
    static const float kShift[ENE_AURA_LAYERS][4] = {
        {0, 0, 0, 0}, {120, 1, 0, 1}, {240, 1, 120, 0}, {0, 0, 240, 1}};
    for (int i = 0; i < ENE_AURA_LAYERS; ++i) {
        const ENE_AURA_LAYER& l = record->layer[i];
        // The shift is added before the multiplication, so it is scaled by the frequency too. For
        // copy 1 of record 1 at phase 0, x is sin(120 * 5.9 = 708 degrees) * 1.5 + 1, about 0.69
        // pixels.
        xs[i] = Sin((phase + kShift[i][0]) * l.freq_x) * l.amp_x + kShift[i][1];
        ys[i] = Sin((phase + kShift[i][2]) * l.freq_y) * l.amp_y + kShift[i][3];
    }
    EneAuraDrawLayers(record, xs, ys, alpha);
}

void EneAuraDrawLayers(const ENE_AURA_DAT* record, const float* x, const float* y, int alpha) {
    if (record == nullptr) return;
    const GS_REG_SET regs[] = {{0x161, GS_REG_TEX1_1}, {kTestNoDepth, GS_REG_TEST_1}, {kZbufNoWrite, GS_REG_ZBUF_1}};
    SetGsRegsCached(regs, 3, 1);
    // The limit protects both the record's layer array and the callers' x and y arrays, which need
    // one entry for each copy drawn.
    const int layers = record->layers < ENE_AURA_LAYERS ? record->layers : ENE_AURA_LAYERS;
    sceGsTex0 tex0;
    std::memcpy(&tex0, &ENE_AURA_TEX0, sizeof tex0);
    const uint64_t tex1 = 0x161;
    // The coordinates run between the centres of the outermost texels, so filtering at the borders
    // does not reach past the 640 by 448 picture.
    const float uv[8] = {0.5f, 0.5f, 639.5f, 0.5f, 0.5f, 447.5f, 639.5f, 447.5f};
    for (int i = 0; i < layers; ++i) {
        const ENE_AURA_LAYER& l = record->layer[i];
        SetGsRegCached(EffPackBlend(l.blend), GS_REG_ALPHA_1, 1);
        // With the drawing merely redirected there is no picture to lay back. The registers are
        // still set, so the register state afterwards is the same on both paths.
        if (!ene_aura_host) continue;
        const float pos[8] = {x[i], y[i], 640.0f + x[i], y[i], x[i], 448.0f + y[i], 640.0f + x[i], 448.0f + y[i]};
        // The fraction is dropped: alpha 128 at rate 0.65 gives 83. The result is then cut to a
        // byte, so alpha times rate must stay at or below 255; no rate in the table exceeds 1.
        const int a = static_cast<int>(static_cast<float>(alpha) * l.alpha_rate);
        Vantor_RendererDrawTexturedQuad(&tex0, &tex1, pos, uv, l.col[0], l.col[0], l.col[0], uint8_t(a));
    }
}
