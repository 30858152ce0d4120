// The menu background: three fog layers and the snow set, both fading out
// toward the rim of a disc above the screen centre, seen through a camera of
// their own while they draw.
#include <cmath>
#include <cstring>

#include "game/common/single_link_list.h"
#include "game/common/utility.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_host.h"
#include "game/effect/effect_map_part.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "vantor/renderer/gs_registers.h"
#include "vantor/vantor_renderer.h"

// Keeps the camera found at the start, for EffMenuBgEnd to put back, and the scroll position of
// each fog layer.
EFF_MENU_BG eff_menu_bg;

namespace {

constexpr int MbkFogLayers = 3;
constexpr int MbkFogAlpha[MbkFogLayers] = {75, 115, 123};
constexpr float MbkFogScale[MbkFogLayers] = {3, 3, 2};
// Scroll per draw as a fraction of the image: at 0.0008 the first layer needs 1250 draws to pass
// one full width.
constexpr float MbkFogDu[MbkFogLayers] = {0.0008f, -0.0021f, 0.0017f};
constexpr float MbkFogDv[MbkFogLayers] = {-0.0092f, -0.0122f, -0.0072f};
constexpr float MbkDiscR2 = 247009.0f;  // 497 squared, centred 249 above the centre
constexpr uint64_t MbkFogTex1 = 0x161;

// The fog image: the 256 x 256 picture of the effect sprites.
const SPRT_DAT& MbFogSprite() { return effdat[62]; }

void MbFogRegs() {
    SetGsRegCached(0x42, GS_REG_ALPHA_1, 1);
    SetGsRegCached(MbkFogTex1, GS_REG_TEX1_1, 1);
    SetGsRegCached(0, GS_REG_CLAMP_1, 1);
    SetGsRegCached(0x3000B, GS_REG_TEST_1, 1);
    SetGsRegCached(0x10A000118ull, GS_REG_ZBUF_1, 1);
}

// The alpha at a point relative to the screen centre.
int MbDiscAlpha(int alpha, float x, float y) {
    // For an alpha of 75, the disc's centre keeps all 75. The screen centre lies 249 of 497 pixels
    // out and loses 37, which leaves 38.
    const float d2 = x * x + (y + 249.0f) * (y + 249.0f);
    if (!(d2 < MbkDiscR2)) return 0;
    return alpha - static_cast<int>(static_cast<float>(alpha) * std::sqrt(d2 / MbkDiscR2));
}

// One correction is enough because a layer moves far less than 1 per draw.
void MbWrap01(float* v) {
    if (*v > 1.0f) *v -= 1.0f;
    else if (*v < 0.0f) *v += 1.0f;
}

// One 256-pixel tile at (x, y) from the centre, in 4 x 4 squares.
void EffFogTileDraw(float x, float y, int layer, int alpha) {
    if (alpha == 0) return;
    const SPRT_DAT& spr = MbFogSprite();
    sceGsTex0 tex0;
    static_assert(sizeof tex0 == sizeof spr.tex0);
    std::memcpy(&tex0, &spr.tex0, sizeof tex0);
    const float su = 256.0f * eff_menu_bg.fog_uv[layer][0], sv = 256.0f * eff_menu_bg.fog_uv[layer][1];
    // Texels per 64-pixel square. At scale 3 that is 192, so a tile's four squares cover 768
    // texels, exactly three images, and neighbouring tiles join without a seam. A scale that is
    // not whole would break this.
    const float step = 64.0f * MbkFogScale[layer];
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j) {
            // Each square has one alpha, taken at its lower right corner, so the rim fades in
            // steps of 64 pixels.
            const int a = MbDiscAlpha(alpha, x + 64.0f * static_cast<float>(j + 1), y + 64.0f * static_cast<float>(k + 1));
            if (a <= 0) continue;
            const float x0 = x + 64.0f * j + 320.0f, y0 = y + 64.0f * k + 224.0f;
            const float corners[8] = {x0, y0, x0 + 64, y0, x0, y0 + 64, x0 + 64, y0 + 64};
            const float u0 = j * step + su, u1 = (j + 1) * step + su;
            const float v0 = k * step + sv, v1 = (k + 1) * step + sv;
            const float texels[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
            Vantor_RendererSetGs2dDepth(0);
            Vantor_RendererDrawTexturedQuadClamp(&tex0, &MbkFogTex1, corners, texels, 0, 120, 120, 160,
                                                 static_cast<uint8_t>(a));
        }
}

void EffMenuBgFogDraw(float fade) {
    float left = 0.0f, top = 0.0f, right = 640.0f, bottom = 448.0f;
    Vantor_RendererGetViewBounds(&left, &top, &right, &bottom);
    MbFogRegs();
    const float x_end = std::ceil(right), y_end = std::ceil(bottom);
    for (int i = 0; i < MbkFogLayers; ++i) {
        eff_menu_bg.fog_uv[i][0] += MbkFogDu[i];
        eff_menu_bg.fog_uv[i][1] += MbkFogDv[i];
        MbWrap01(&eff_menu_bg.fog_uv[i][0]);
        MbWrap01(&eff_menu_bg.fog_uv[i][1]);
        // The scroll has already advanced, so the fog keeps moving while it is invisible or not
        // drawn.
        const int alpha = static_cast<int>(fade * static_cast<float>(MbkFogAlpha[i]));
        if (alpha == 0 || EffHostDrawFrameRedirected()) continue;
        // Tiles start on a multiple of 256 at or before the view's edge. A left bound of -100
        // starts at -256, so views wider than 640 are covered too.
        for (float ty = std::floor(top / 256.0f) * 256.0f; ty < y_end; ty += 256.0f)
            for (float tx = std::floor(left / 256.0f) * 256.0f; tx < x_end; tx += 256.0f)
                EffFogTileDraw(tx - 320.0f, ty - 224.0f, i, alpha);
    }
}

}  // namespace

void EffMenuBgStart(int owner) {
    static const float kOrigin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    EffMapPartReq(2, kOrigin, owner, -1);
    ++eff_menu_bg.started;
    // The camera must be saved before the first EffMenuBgDraw, which replaces it.
    std::memcpy(eff_menu_bg.cam_pos, gra3dcamGetPosition(), sizeof eff_menu_bg.cam_pos);
    std::memcpy(eff_menu_bg.cam_target, gra3dcamGetTarget(), sizeof eff_menu_bg.cam_target);
    eff_menu_bg.cam_roll = gra3dcamGetRoll();
    eff_menu_bg.cam_fov = gra3dcamGetFov();
    for (auto& uv : eff_menu_bg.fog_uv) uv[0] = GetRandValF(1.0f), uv[1] = GetRandValF(1.0f);
}

// Sets the menu's camera on every call and leaves it in place. It must be applied before the snow,
// which is projected through the current camera, and the fog goes first so that the snow lies over
// it.
void EffMenuBgDraw(float fade) {
    gra3dcamSetPosition(0.0f, -36.0f, 210.0f);
    gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 0);
    gra3dcamSetFov(0.64f);
    gra3dApplyCamera(nullptr, 0, 0);
    EffMenuBgFogDraw(fade);
    // Stops only the snow; the fog above has already scrolled.
    if (!(fade > 0.0f && fade <= 1.0f)) return;
    for (SLL_CELL* c = eff_map_part_list.head; c != nullptr; c = c->next) {
        auto* set = static_cast<EFF_MAP_PART*>(SingleLinkListCellBodyPtr(c));
        if (set->kind == 2) EffMapPartDraw(fade, set);
    }
}

// Restores what EffMenuBgStart saved, so it relies on a start having come first. Only the snow
// sets of this owner are removed.
void EffMenuBgEnd(int owner) {
    EffMapPartCut(2, owner);
    gra3dcamSetPosition(eff_menu_bg.cam_pos);
    gra3dcamSetTarget(eff_menu_bg.cam_target, 0);
    gra3dcamSetRoll(eff_menu_bg.cam_roll);
    gra3dcamSetFov(eff_menu_bg.cam_fov);
    if (eff_menu_bg.started > 0) --eff_menu_bg.started;
}
