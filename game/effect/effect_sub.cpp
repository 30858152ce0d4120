// Effect drawing helpers.
#include "game/effect/effect_sub.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/effect/effect_data.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_host.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libvu0.h"
#include "vantor/renderer/gs_registers.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_renderer.h"

namespace {

// Texture size of a TEX0 value: 2^TW by 2^TH, 0 for exponents above 10.
float TexSize(uint64_t tex0, int shift) {
    // TW and TH are four-bit exponents at bits 26 and 30 of TEX0; TH runs to bit 33, so the shift
    // needs the full 64-bit value. An exponent of 8 gives 256 texels. Callers divide by the size,
    // so they draw nothing when it is 0.
    const int e = static_cast<int>((tex0 >> shift) & 0xF);
    return e > 10 ? 0.0f : static_cast<float>(1 << e);
}
float TexWidth(uint64_t tex0) { return TexSize(tex0, 26); }
float TexHeight(uint64_t tex0) { return TexSize(tex0, 30); }

// The table entry of an even index in the current colour mode; none outside.
const SPRT_DAT* Entry(int index, int mono) {
    // The monochrome version of a sprite is the entry after its colour one. The range is tested
    // after that step, so index EFFDAT_NUM - 1 is found in colour but gives none in monochrome.
    const int i = index + (mono ? 1 : 0);
    return i >= 0 && i < EFFDAT_NUM ? &effdat[i] : nullptr;
}

bool Drawable(const float (*world)[4], int count) { return EffWorldPointsDrawable(world, count) != 0; }

// Texture coordinates from 1 % to 99 % of the sprite, as fractions of its
// texture (top left, top right, bottom left, bottom right).
bool SpriteUvs(const SPRT_DAT* s, float (*uvs)[2]) {
    const float tw = TexWidth(s->tex0), th = TexHeight(s->tex0);
    if (tw == 0.0f || th == 0.0f) return false;
    // The sprite's size in texels becomes a fraction of the texture: 64 texels in a 256-texel
    // texture run from 0.0025 to 0.2475, a little inside both edges.
    const float u0 = 0.01f * s->w / tw, u1 = 0.99f * s->w / tw;
    const float v0 = 0.01f * s->h / th, v1 = 0.99f * s->h / th;
    const float out[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    std::copy(&out[0][0], &out[0][0] + 8, &uvs[0][0]);
    return true;
}

// The local corners under the matrix, tested and drawn.
void DrawUnder(const float (*matrix)[4], const float (*local)[4], const float (*uvs)[2], int r, int g, int b,
               int alpha, uint64_t tex0) {
    float world[4][4];
    for (int i = 0; i < 4; ++i) {
        const float p[4] = {local[i][0], local[i][1], local[i][2], 1.0f};
        sceVu0ApplyMatrix(world[i], matrix, p);
    }
    if (!Drawable(world, 4)) return;
    Vantor_Graph3dDrawEffectQuad(world, 4, uvs, r, g, b, alpha, tex0, 0.0f);
}

// Takes half extents, unlike Set3DPosTexureSub, which halves a full width and height: hw 10 spans
// 20 units. It sets no GS registers and leaves the cached state as it is.
void SpriteUnder(const float (*matrix)[4], float hw, float hh, const SPRT_DAT* sprite, int r, int g, int b,
                 int alpha) {
    if (sprite == nullptr || EffHostDrawFrameRedirected()) return;
    const float local[4][4] = {{-hw, -hh, 0, 1}, {hw, -hh, 0, 1}, {-hw, hh, 0, 1}, {hw, hh, 0, 1}};
    float uvs[4][2];
    if (!SpriteUvs(sprite, uvs)) return;
    DrawUnder(matrix, local, uvs, r, g, b, alpha, sprite->tex0);
}

// A rotation about x, then about y, then the position.
void Placed(Vu0Matrix m, float about_x, float about_y, const float* position) {
    // The rotations must come before the translation: libvu0 applies a rotation on top of the
    // matrix so far, so a position set earlier would itself swing around the world's origin.
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixX(m, m, about_x);
    sceVu0RotMatrixY(m, m, about_y);
    const float at[4] = {position[0], position[1], position[2], 1.0f};
    sceVu0TransMatrix(m, m, at);
}

// Greyed as the screen quads grey: the mean of the three.
void ScreenGrey(int* r, int* g, int* b) {
    if (!eff_wrk.monochrome) return;
    *r = *g = *b = (*r + *g + *b) / 3;
}

// A screen quad: left, top, right, bottom in GS sixteenths.
void ScreenQuad(const SPRT_DAT* s, const int* edge, int depth, int r, int g, int b, int alpha) {
    // Sixteenths become pixels from the screen's top left: an edge of 32768 is 2048 in GS
    // coordinates and gives x 320 or y 224, the middle of a 640 by 448 screen.
    const float x0 = edge[0] / 16.0f - 1728.0f, y0 = edge[1] / 16.0f - 1824.0f;
    const float x1 = edge[2] / 16.0f - 1728.0f, y1 = edge[3] / 16.0f - 1824.0f;
    const float corners[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    // Half a texel in from both ends, so sampling starts and stops on texel centres: a width of 64
    // gives 0.5 to 63.5. These are texels, not the fractions SpriteUvs makes.
    const float u0 = 0.5f, v0 = 0.5f, u1 = s->w - 0.5f, v1 = s->h - 0.5f;
    const float texels[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
    sceGsTex0 tex0;
    static_assert(sizeof tex0 == sizeof s->tex0);
    std::memcpy(&tex0, &s->tex0, sizeof tex0);
    // Filtering comes from the cached TEX1_1: SetEffSQITex has just set it, while SetEffSQTex
    // draws with whatever was set before.
    const uint64_t tex1 = *GetGsRegCached(GS_REG_TEX1_1);
    Vantor_RendererSetGs2dDepth(std::clamp(depth, 0, 0xFFFF));
    Vantor_RendererDrawTexturedQuad(&tex0, &tex1, corners, texels, uint8_t(r), uint8_t(g), uint8_t(b),
                                    uint8_t(alpha));
}

constexpr int kSavedRegs[5] = {GS_REG_ALPHA_1, GS_REG_TEX1_1, GS_REG_CLAMP_1, GS_REG_TEST_1, GS_REG_ZBUF_1};
// Holds one saved set, in the order of kSavedRegs. A second save before the restore overwrites the
// first, so save and restore pairs cannot nest.
uint64_t g_saved_regs[5];

}  // namespace

int EffWorldPointsDrawable(const float (*world)[4], int count) {
    const GRA3DCAMERA* cam = gra3dGetCamera();
    if (cam == nullptr) return 0;
    for (int i = 0; i < count; ++i) {
        const float p[4] = {world[i][0], world[i][1], world[i][2], 1.0f};
        int v[4];
        sceVu0RotTransPers(v, cam->worldScreen, p, 0);
        // In pixels the x and y window runs from 1024 to 3072, wider than the screen, so a quad
        // partly off the screen still passes. One point outside fails the whole set; nothing is
        // clipped here.
        if (v[0] < 0x4000 || v[0] > 0xC000 || v[1] < 0x4000 || v[1] > 0xC000 || v[2] < 1 || v[2] > 0xFFFFFF)
            return 0;
    }
    return 1;
}

void Set3DPosTexureSub(float w, float h, const float (*matrix)[4], const uint64_t* regs, const SPRT_DAT* sprite,
                       int r, int g, int b, int alpha, int grey) {
    if (sprite == nullptr || matrix == nullptr || EffHostDrawFrameRedirected()) return;
    const float hw = w / 2, hh = h / 2;
    const float local[4][4] = {{-hw, -hh, 0, 1}, {hw, -hh, 0, 1}, {-hw, hh, 0, 1}, {hw, hh, 0, 1}};
    float world[4][4];
    for (int i = 0; i < 4; ++i) sceVu0ApplyMatrix(world[i], matrix, local[i]);
    if (!Drawable(world, 4)) return;
    float uvs[4][2];
    if (!SpriteUvs(sprite, uvs)) return;
    if (grey) r = g = b = std::min(255, r + g + b / 3);
    // The tests above come first, so a rejected quad leaves the cached registers as they were.
    // Once written, the values stay in force after the draw; without regs the cached state is left
    // alone.
    if (regs != nullptr) {
        SetGsRegCached(regs[EFF_REG_ALPHA], GS_REG_ALPHA_1, 1);
        SetGsRegCached(regs[EFF_REG_TEX1], GS_REG_TEX1_1, 1);
        SetGsRegCached(regs[EFF_REG_CLAMP], GS_REG_CLAMP_1, 1);
        SetGsRegCached(regs[EFF_REG_TEST], GS_REG_TEST_1, 1);
        SetGsRegCached(regs[EFF_REG_ZBUF], GS_REG_ZBUF_1, 1);
    }
    Vantor_Graph3dDrawEffectQuad(world, 4, uvs, r, g, b, alpha, sprite->tex0, 0.0f);
}

void EffRotXYTransMatrix(float (*out)[4], float about_x, float about_y, const float* position) {
    Placed(out, about_x, about_y, position);
}

void Set3DPosTexure(float w, float h, const float (*matrix)[4], const uint64_t* regs, int index, int r, int g, int b,
                    int alpha) {
    Set3DPosTexure2(w, h, matrix, regs, index, r, g, b, alpha, static_cast<int>(eff_wrk.monochrome));
}

void Set3DPosTexure2(float w, float h, const float (*matrix)[4], const uint64_t* regs, int index, int r, int g,
                     int b, int alpha, int mono) {
    Set3DPosTexureSub(w, h, matrix, regs, Entry(index, mono), r, g, b, alpha, mono);
}

void Set3DPosTexureSpr(float w, float h, const float (*matrix)[4], const uint64_t* regs, const SPRT_DAT* sprite,
                       int r, int g, int b, int alpha) {
    Set3DPosTexureSub(w, h, matrix, regs, sprite, r, g, b, alpha, static_cast<int>(eff_wrk.monochrome));
}

void EffCamYawSprite(float roll, float w, float h, const SPRT_DAT* sprite, const float* position, int r, int g,
                     int b, int alpha) {
    const float* eye = gra3dcamGetPosition();
    const float* target = gra3dcamGetTarget();
    float yaw = 0.0f;
    // Yaw follows the camera's horizontal line of sight, not the line to the sprite, so sprites
    // drawn under one camera turn alike. A camera looking straight up or down has no horizontal
    // direction, and yaw stays 0.
    if (eye != nullptr && target != nullptr && (target[0] != eye[0] || target[2] != eye[2]))
        yaw = g3dAtan2f(target[0] - eye[0], target[2] - eye[2]);
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    // Roll comes first, while the quad still lies in its own x-y plane; after the yaw it would
    // turn about the world's z axis instead.
    sceVu0RotMatrixZ(m, m, roll);
    sceVu0RotMatrixY(m, m, yaw);
    const float at[4] = {position[0], position[1], position[2], 1.0f};
    sceVu0TransMatrix(m, m, at);
    SpriteUnder(m, w, h, sprite, r, g, b, alpha);
}

void Eff3DFaceSprite(float, float w, float h, const SPRT_DAT* sprite, const float* position, int r, int g, int b,
                     int alpha) {
    const float* eye = gra3dcamGetPosition();
    float pitch = 0.0f, yaw = 0.0f;
    if (eye != nullptr) {
        // The direction runs from the sprite to the eye, so unlike in EffCamYawSprite the angles
        // depend on the sprite's position. Without an eye both stay 0 and the quad keeps to the
        // x-y plane.
        const float d[3] = {eye[0] - position[0], eye[1] - position[1], eye[2] - position[2]};
        Vector2Rot(d, &pitch, &yaw);
    }
    Vu0Matrix m;
    Placed(m, pitch, yaw, position);
    SpriteUnder(m, w, h, sprite, r, g, b, alpha);
}

void EffMatSprite(const SPRT_DAT* sprite, const float (*corners)[4], const float (*matrix)[4], int r, int g, int b,
                  int alpha) {
    if (sprite == nullptr || corners == nullptr || matrix == nullptr || EffHostDrawFrameRedirected()) return;
    float uvs[4][2];
    if (!SpriteUvs(sprite, uvs)) return;
    DrawUnder(matrix, corners, uvs, r, g, b, alpha, sprite->tex0);
}

void EffMatTexQuad(uint64_t tex0, const float (*matrix)[4], const float (*corners)[4], const int* rect,
                   const int* colour) {
    if (matrix == nullptr || corners == nullptr || rect == nullptr || colour == nullptr) return;
    if (EffHostDrawFrameRedirected()) return;
    const float tw = TexWidth(tex0), th = TexHeight(tex0);
    if (tw == 0.0f || th == 0.0f) return;
    float uvs[4][2];
    for (int i = 0; i < 4; ++i) {
        // Odd corners take the right edge, corners 2 and 3 the bottom one. A rect with u 64 and
        // width 32 in a 256-texel texture runs from 0.25 to 0.375, with no inset.
        uvs[i][0] = static_cast<float>((i & 1) ? rect[0] + rect[2] : rect[0]) / tw;
        uvs[i][1] = static_cast<float>(i >= 2 ? rect[1] + rect[3] : rect[1]) / th;
    }
    DrawUnder(matrix, corners, uvs, colour[0], colour[1], colour[2], colour[3], tex0);
}

void SetEffSQTex(int index, const float* position, int, float half_w, float half_h, int r, int g, int b,
                 int alpha) {
    const SPRT_DAT* s = Entry(index, static_cast<int>(eff_wrk.monochrome));
    if (s == nullptr || position == nullptr || EffHostDrawFrameRedirected()) return;
    const float edges[4] = {position[0] - half_w, position[1] - half_h, position[0] + half_w, position[1] + half_h};
    int edge[4];
    for (int i = 0; i < 4; ++i) {
        const float v = edges[i] * 16.0f;
        // The limits are 1024 to 3072 in pixels. The negated test also turns away a NaN, which a
        // plain out-of-range test would let through to the cast.
        if (!(v >= 0x4000 && v <= 0xC000)) return;
        edge[i] = static_cast<int>(v);
    }
    const float z = position[2] * 16.0f;
    // Tested in sixteenths, yet passed on in whole units: a depth of 15 gives 240 and is dropped,
    // 16 gives 256 and is drawn at depth 16.
    if (!(z >= 255.0f && z <= float(0xFFFFFFF))) return;
    ScreenGrey(&r, &g, &b);
    ScreenQuad(s, edge, static_cast<int>(position[2]), r, g, b, alpha);
}

void SetEffSQITex(int index, const int* position, int flags, int half_w, int half_h, int r, int g, int b,
                  int alpha) {
    const SPRT_DAT* s = Entry(index, static_cast<int>(eff_wrk.monochrome));
    if (s == nullptr || position == nullptr || EffHostDrawFrameRedirected()) return;
    ScreenGrey(&r, &g, &b);
    // In GS terms 0x44 mixes source and destination by source alpha, and 0x48 adds the source
    // times its alpha. Flag 4 raises the field at bit 6 by one: 0x44 becomes 0x84 and 0x48 becomes
    // 0x88.
    const uint64_t blend = ((flags & 2) ? 0x48 : 0x44) + ((flags & 4) ? 0x40 : 0);
    SetGsRegCached(blend, GS_REG_ALPHA_1, 1);
    SetGsRegCached(0x161, GS_REG_TEX1_1, 1);
    SetGsRegCached(0, GS_REG_CLAMP_1, 1);
    SetGsRegCached(0x5000D, GS_REG_TEST_1, 1);
    SetGsRegCached((flags & 1) ? 0x10A000118 : 0xA000118, GS_REG_ZBUF_1, 1);
    // The position is in sixteenths but the half sizes are in pixels, hence the factor: 32768 with
    // a half width of 10 gives edges 32608 and 32928.
    const int edge[4] = {position[0] - 16 * half_w, position[1] - 16 * half_h, position[0] + 16 * half_w,
                         position[1] + 16 * half_h};
    ScreenQuad(s, edge, position[2], r, g, b, alpha);
}

void EffDispSprD2Direct(const DISP_SPRT2* s) {
    if (s == nullptr) return;
    float left = s->x - 320.0f, right = left + s->sw;
    float top = s->y - 224.0f, bottom = top + s->sh;
    if (s->scale_x != 1.0f) {
        const float c = s->scale_cx - 320.0f;
        // The centre has the same shifted origin as the edges: x 300, width 40, centre 320 and
        // scale 2 turn -20 and 20 into -40 and 40.
        left = c + (left - c) * s->scale_x;
        right = c + (right - c) * s->scale_x;
    }
    if (s->scale_y != 1.0f) {
        const float c = s->scale_cy - 224.0f;
        top = c + (top - c) * s->scale_y;
        bottom = c + (bottom - c) * s->scale_y;
    }
    float xs[4] = {left, right, left, right}, ys[4] = {top, top, bottom, bottom};
    // Rotation follows scaling, so a stretched sprite turns as a rigid rectangle; with unequal
    // scales the other order would skew it. The angle is in degrees.
    if (s->rot != 0.0f) {
        const float a = s->rot * 3.14159265f / 180.0f, c = std::cos(a), sn = std::sin(a);
        const float cx = s->rot_cx - 320.0f, cy = s->rot_cy - 224.0f;
        for (int i = 0; i < 4; ++i) {
            const float dx = xs[i] - cx, dy = ys[i] - cy;
            xs[i] = cx + dx * c - dy * sn;
            ys[i] = cy + dx * sn + dy * c;
        }
    }
    uint32_t us[4] = {s->u_min, s->u_max, s->u_min, s->u_max};
    uint32_t vs[4] = {s->v_min, s->v_min, s->v_max, s->v_max};
    if (s->flip & 2)
        for (uint32_t& u : us) u = (u == s->u_min) ? s->u_max : s->u_min;
    if (s->flip & 1)
        for (uint32_t& v : vs) v = (v == s->v_min) ? s->v_max : s->v_min;
    SetGsRegCached(s->alpha_reg, GS_REG_ALPHA_1, 1);
    SetGsRegCached(s->tex1, GS_REG_TEX1_1, 1);
    SetGsRegCached(s->clamp, GS_REG_CLAMP_1, 1);
    SetGsRegCached(s->test, GS_REG_TEST_1, 1);
    SetGsRegCached(s->zbuf, GS_REG_ZBUF_1, 1);
    SetGsRegCached(s->texa, GS_REG_TEXA, 1);
    Vantor_G2dHostSprite(xs, ys, us, vs, s->tex0, s->tex1, s->clamp, 1, s->prim, s->z, s->r, s->g, s->b, s->alpha);
}

void EffDispSprCentreScale(float scale_x, float scale_y, int, const SPRT_DAT* sprite, int alpha_ref, float x,
                           float y, const int* colour, uint32_t depth, uint64_t alpha_mode) {
    if (sprite == nullptr || colour == nullptr) return;
    DISP_SPRT d;
    CopySprDToSpr(&d, sprite);
    d.x = x;
    d.y = y;
    d.scale_x = scale_x;
    d.scale_y = scale_y;
    d.scale_cx = x + sprite->w / 2.0f;
    d.scale_cy = y + sprite->h / 2.0f;
    // The reference goes into the alpha-test field that starts at bit 4: 128 adds 0x800 and gives
    // 0x3080D. It must stay within 0 to 255, or it spills into the bits above.
    d.test = 16 * static_cast<uint64_t>(alpha_ref) + 0x3000D;
    d.tex1 = 0x161;
    d.r = uint8_t(colour[0]), d.g = uint8_t(colour[1]), d.b = uint8_t(colour[2]), d.alpha = uint8_t(colour[3]);
    d.pri = depth;
    // Inverts the depth within 20 bits, so a smaller depth gets a larger z, which is nearer on the
    // GS: 0 gives 0xFFFFF and 1 gives 0xFFFFE.
    d.z = ~depth & 0xFFFFF;
    d.alpha_reg = alpha_mode;
    DispSprD(&d);
}

void EffSgdSetMaterialAlpha(SGDFILEHEADER* model, int alpha) {
    // Clamped before the cast, which would otherwise wrap: 300 becomes 255, not 44.
    if (model != nullptr) gra3dSetSGDMaterialAlpha(model, static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
}

void EffGsRegsSave() {
    for (int i = 0; i < 5; ++i) g_saved_regs[i] = *GetGsRegCached(kSavedRegs[i]);
}

void EffGsRegsRestore() {
    // Needs an earlier EffGsRegsSave: until one has run the array is zero, and zeros would be
    // written to all five registers.
    for (int i = 0; i < 5; ++i) SetGsRegCached(g_saved_regs[i], kSavedRegs[i], 1);
}

int EffModelIsOutOfView(SGDFILEHEADER* model) {
    if (model == nullptr) return 1;
    float box[8][4];
    sgdGetBoundingBox(model, box);
    return CheckModelBoundingBox(box) ? 0 : 1;
}

namespace {

uint32_t Mean(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Bytes are summed one at a time because two can reach 510, which would carry into the
        // next channel. 0xFF and 0x00 give 0x7F.
        const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        out |= (sum / 2) << shift;
    }
    return out;
}

}  // namespace

void EffImageHalf32(uint32_t* pixels, int width, int rows, int average) {
    const int half = width / 2;
    for (int row = 0; row < rows; ++row) {
        const uint32_t* in = pixels + static_cast<long>(row) * width;
        uint32_t* out = pixels + static_cast<long>(row) * half;
        // Working upwards is what allows one buffer: the write position never passes the pixels
        // still to be read. With width 8, row 1 reads from pixel 8 and writes from pixel 4. An odd
        // width would drop the last pixel of a row.
        for (int i = 0; i < half; ++i) out[i] = average ? Mean(in[2 * i], in[2 * i + 1]) : in[2 * i + 1];
    }
}
