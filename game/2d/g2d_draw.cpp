/*
 * Draws flat sprites, quads and lines twice over: once through the host renderer and once as a GS
 * packet in the console chain. A record is filled by a Copy function, may then be changed by its
 * owner, and goes to a Disp function, which brings the corners into coordinates centred on (320,
 * 224), scales and rotates them, sets the GS state through SetGsRegsCached and gives the same
 * corners to both halves. Packets share the buffer of GetPacketBufMgr: StartDmaDirectTrans yields
 * the write position, and the packet joins the chain when EndDmaDirectTrans is given the address
 * just past its last byte. PK2DKick then flushes the chain.
 */
#include "game/2d/g2d_draw.h"

#include <cstring>
#include <utility>

#include "game/2d/fade.h"
#include "game/common/utility.h"
#include "game/effect/effect_host.h"
#include "game/graph3d/g3dDma.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/packet_buf_mgr.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kCentreX = 320.0f;
constexpr float kCentreY = 224.0f;

constexpr uint64_t kPrimSprite = 0x154;  // textured strip, blended, texel coordinates
constexpr uint64_t kPrimQuad = 0x4C;     // Gouraud strip, blended
constexpr uint64_t kPrimLine = 0x41;     // line, blended
constexpr uint64_t kTexa = 0x8000008000;
constexpr uint64_t kAlphaOver = 0x8000000044;
// Bit 32 is the depth write mask. The Zmsk functions clear just that bit to let a quad write
// depth.
constexpr uint64_t kZbufMasked = 0x10A000118;
constexpr uint64_t kTestAlways = 0x30003;
constexpr uint64_t kTextured = 0x10;

constexpr int kRegPrim = 0x00;
constexpr int kRegRgbaq = 0x01;
constexpr int kRegUv = 0x03;
constexpr int kRegXyz2 = 0x05;
constexpr int kRegTexclut = 0x1C;

// Keeps the low 20 bits of the priority, so larger values wrap: 0 gives 0xFFFFF, 5 gives 0xFFFFA,
// and 0x100000 gives 0xFFFFF again.
uint32_t DepthOf(uint32_t pri) { return 0xFFFFF - (pri & 0xFFFFF); }

// Corners of a record in centred coordinates, scaled and rotated.
struct Corners {
    float x[4], y[4];
};

// Works on corners already centred on (320, 224), while the centres arrive in frame pixels and are
// shifted here to match. Scaling comes first and rotation second; swapping them would skew a
// record that has unequal scales. The rotation centre is not moved by the scaling. With scale_cx
// 320 and scale_x 2, a corner at -100 goes to -200.
void Transform(Corners& c, float scale_x, float scale_y, float scale_cx, float scale_cy, float rot, float rot_cx,
               float rot_cy) {
    if (scale_x != 1.0f) {
        const float s = scale_cx - kCentreX;
        for (float& x : c.x) x = (x - s) * scale_x + s;
    }
    if (scale_y != 1.0f) {
        const float s = scale_cy - kCentreY;
        for (float& y : c.y) y = (y - s) * scale_y + s;
    }
    if (rot != 0.0f) {
        const float a = rot * kPi / 180.0f;
        const float sn = Vu0Sinf(a), cs = Vu0Cosf(a);
        const float cx = rot_cx - kCentreX, cy = rot_cy - kCentreY;
        // With y pointing down, this form turns clockwise for a positive angle: at 90 degrees a
        // corner 10 pixels right of the centre ends up 10 pixels below it. Both offsets are taken
        // before either coordinate is overwritten.
        for (int i = 0; i < 4; ++i) {
            const float dx = c.x[i] - cx, dy = c.y[i] - cy;
            c.x[i] = cx + (cs * dx - sn * dy);
            c.y[i] = cy + (sn * dx + cs * dy);
        }
    }
}

// The order top left, top right, bottom left, bottom right is that of a triangle strip, and
// SpriteTexels assigns texels in the same order. A 640x448 rectangle at (0, 0) spans -320..320 and
// -224..224.
Corners RectCorners(float x, float y, float w, float h) {
    const float x0 = x - kCentreX, y0 = y - kCentreY;
    return {{x0, x0 + w, x0, x0 + w}, {y0, y0, y0 + h, y0 + h}};
}

// GS window coordinates of a centred position, 1/16 pixel.
uint64_t Xyz(float x, float y, uint32_t z) {
    // The centre of the screen lies at 2048 in GS window space, so a centred x of -320 becomes
    // 1728 * 16 = 27648. The cast goes through a signed integer because converting a negative
    // float straight to an unsigned type is undefined. The mask keeps 16 bits, so positions
    // outside -2048..2048 wrap.
    const auto wx = static_cast<uint64_t>(static_cast<int32_t>((x + 2048.0f) * 16.0f)) & 0xFFFF;
    const auto wy = static_cast<uint64_t>(static_cast<int32_t>((y + 2048.0f) * 16.0f)) & 0xFFFF;
    return wx | wy << 16 | uint64_t{z} << 32;
}

uint64_t Rgbaq(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    constexpr uint64_t kQ1 = 0x3F800000;  // Q = 1.0
    return uint64_t{r} | uint64_t{g} << 8 | uint64_t{b} << 16 | uint64_t{a} << 24 | kQ1 << 32;
}

// Register writes gathered for one A+D packet.
class AdPacket {
public:
    void Add(uint64_t value, int reg) { writes_[count_++] = {value, static_cast<uint64_t>(reg)}; }
    // The packet is sent when the object leaves its scope. Register state that the drawing depends
    // on has to be sent before then, and copying the object would send its writes twice.
    ~AdPacket() { G2dAdPacket(writes_, count_); }

private:
    // A 4-bit sprite fills this array exactly: two TEX0 writes, TEXCLUT, PRIM and three writes for
    // each of four corners make 16. Add does not check the count, so one more write in
    // SpritePacket needs a larger array.
    GS_REG_SET writes_[16];
    int count_ = 0;
};

void SpritePacket(const Corners& c, const uint32_t us[4], const uint32_t vs[4], uint64_t tex0, uint8_t clut_row,
                  uint64_t prim, uint32_t z, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    AdPacket packet;
    // The pixel format occupies bits 20 to 25 of TEX0. The mask replaces it alone and leaves the
    // address, size and colour table fields as they were.
    constexpr uint64_t kPsmMask = uint64_t{0x3F} << 20;
    if (((tex0 >> 20) & 0x3F) == SCE_GS_PSMT4) {
        // A 4-bit texture goes out as 8-bit, then with its colour table.
        packet.Add((tex0 & ~kPsmMask) | uint64_t{SCE_GS_PSMT8} << 20, GS_REG_TEX0_1);
    }
    packet.Add(tex0, GS_REG_TEX0_1);
    // The colour table row goes in from bit 12, and the low bits give a table buffer width of 4
    // units of 64 pixels. Row 3 gives 0x3004.
    packet.Add(uint64_t{clut_row} * 4096 + 4, kRegTexclut);
    packet.Add(prim, kRegPrim);
    for (int i = 0; i < 4; ++i) {
        // Colour and texel coordinates must come before the position, because the write to XYZ2 is
        // what submits the vertex with the values then in force.
        packet.Add(Rgbaq(r, g, b, a), kRegRgbaq);
        packet.Add((us[i] & 0x3FFF) | uint64_t{vs[i] & 0x3FFF} << 16, kRegUv);
        packet.Add(Xyz(c.x[i], c.y[i], z), kRegXyz2);
    }
}

// Takes centred corners and texels in 1/16 units, and converts them to frame pixels and whole
// texels for the renderer: a u of 168 becomes 10.5. It may return without drawing, which does not
// stop the callers from building their console packet.
void HostSprite(const float xs[4], const float ys[4], const uint32_t us[4], const uint32_t vs[4], uint64_t tex0,
                uint64_t tex1, uint64_t clamp, int use_clamp, uint64_t prim, uint32_t z, uint8_t r, uint8_t g,
                uint8_t b, uint8_t a) {
    if (EffHostDrawFrameRedirected()) return;
    // The texture test is made only for a textured primitive, since an untextured one does not use
    // the TEX0 value.
    if ((prim & kTextured) && EffHostTexIsWorkFrame(tex0)) return;
    float xy[8], uv[8];
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = xs[i] + kCentreX;
        xy[2 * i + 1] = ys[i] + kCentreY;
        uv[2 * i] = static_cast<float>(us[i]) * (1.0f / 16.0f);
        uv[2 * i + 1] = static_cast<float>(vs[i]) * (1.0f / 16.0f);
    }
    // The quad calls below take no depth argument, so the depth has to be set before them.
    Vantor_RendererSetGs2dDepth(static_cast<int32_t>(z));
    if (prim & kTextured) {
        sceGsTex0 t;
        std::memcpy(&t, &tex0, sizeof t);
        if (use_clamp) {
            Vantor_RendererDrawTexturedQuadClamp(&t, &tex1, xy, uv, static_cast<int32_t>(clamp), r, g, b, a);
        } else {
            Vantor_RendererDrawTexturedQuad(&t, &tex1, xy, uv, r, g, b, a);
        }
        return;
    }
    uint8_t colours[16];
    for (int i = 0; i < 4; ++i) {
        colours[4 * i] = r, colours[4 * i + 1] = g, colours[4 * i + 2] = b, colours[4 * i + 3] = a;
    }
    Vantor_RendererDrawSolidQuad(xy, colours);
}

// Texel coordinates per corner from the edges, exchanged by the flip bits.
void SpriteTexels(uint32_t u0, uint32_t u1, uint32_t v0, uint32_t v1, uint32_t flip, uint32_t us[4], uint32_t vs[4]) {
    // Exchanging the edges mirrors the picture while the corners stay in place. With edges 0 and
    // 384 and flip 2, the left corners read texel edge 384 and the right corners read 0. Flip 3
    // turns the picture by 180 degrees.
    if (flip & 2) std::swap(u0, u1);
    if (flip & 1) std::swap(v0, v1);
    us[0] = us[2] = u0;
    us[1] = us[3] = u1;
    vs[0] = vs[1] = v0;
    vs[2] = vs[3] = v1;
}

// These six registers are not part of the sprite's own packet. Both sprite functions call this
// before SpritePacket, so that the vertices are drawn with the new state.
void SpriteRegisters(uint64_t alpha_reg, uint64_t tex1, uint64_t clamp, uint64_t test, uint64_t zbuf, uint64_t texa) {
    const GS_REG_SET regs[6] = {
        {alpha_reg, GS_REG_ALPHA_1}, {tex1, GS_REG_TEX1_1}, {clamp, GS_REG_CLAMP_1},
        {test, GS_REG_TEST_1},       {zbuf, GS_REG_ZBUF_1}, {texa, GS_REG_TEXA},
    };
    SetGsRegsCached(regs, 6, 1);
}

// Common filling for rectangles and free quads. The depth is worked out here from the priority and
// DispSqrD reads only the depth, so changing `pri` afterwards does not move the quad. The scale
// and rotation centres start at (0, 0), the top left of the screen; a caller that scales or
// rotates about another point must set them.
void FillSqr(DISP_SQAR* quad, const int32_t x[4], const int32_t y[4], uint32_t pri, uint8_t r, uint8_t g, uint8_t b,
             uint8_t alpha) {
    *quad = DISP_SQAR{};
    for (int i = 0; i < 4; ++i) {
        quad->x[i] = x[i];
        quad->y[i] = y[i];
        quad->r[i] = r;
        quad->g[i] = g;
        quad->b[i] = b;
    }
    quad->alpha = alpha;
    quad->z = DepthOf(pri);
    quad->scale_x = quad->scale_y = 1.0f;
    quad->texa = kTexa;
    quad->alpha_reg = kAlphaOver;
    quad->zbuf = kZbufMasked;
    quad->test = kTestAlways;
    quad->pri = pri;
}

}  // namespace

// Overwrites the whole record, so changes such as rotation, tint or colour table row must be made
// after this call. As with quads, a later change of `pri` needs a new `z` as well.
void CopySprDToSpr(DISP_SPRT* sprite, const SPRT_DAT* data) {
    *sprite = DISP_SPRT{};
    sprite->flip = data->flip;
    sprite->u = data->u;
    sprite->v = data->v;
    sprite->w = data->w;
    sprite->h = data->h;
    sprite->x = static_cast<float>(data->x);
    sprite->y = static_cast<float>(data->y);
    sprite->z = DepthOf(data->pri);
    sprite->scale_x = sprite->scale_y = 1.0f;
    sprite->prim = kPrimSprite;
    sprite->tex0 = data->tex0;
    // The filter flag lands in bit 5, the magnification filter: 0 gives 0x141 and 1 gives 0x161,
    // the value that the sub-texel records use.
    sprite->tex1 = uint64_t{data->filter} << 5 | 0x141;
    sprite->texa = kTexa;
    sprite->alpha_reg = kAlphaOver;
    sprite->zbuf = kZbufMasked;
    sprite->test = kTestAlways;
    sprite->pri = data->pri;
    sprite->r = sprite->g = sprite->b = 0x80;
    sprite->alpha = data->alpha;
}

void CopySprDToSpr2(DISP_SPRT2* sprite, const SPRT_DAT2* data) {
    *sprite = DISP_SPRT2{};
    // Edges are cut to 1/16 texel, not rounded: 10.53 * 16 = 168.48 becomes 168. The 16-bit field
    // holds edges below 4096, and SpritePacket keeps 14 bits of it, so in the console packet an
    // edge of 1024 or more wraps.
    sprite->u_min = static_cast<uint16_t>(static_cast<int32_t>(data->u_min * 16.0f));
    sprite->v_min = static_cast<uint16_t>(static_cast<int32_t>(data->v_min * 16.0f));
    sprite->u_max = static_cast<uint16_t>(static_cast<int32_t>(data->u_max * 16.0f));
    sprite->v_max = static_cast<uint16_t>(static_cast<int32_t>(data->v_max * 16.0f));
    sprite->sw = data->sw;
    sprite->sh = data->sh;
    sprite->x = data->x;
    sprite->y = data->y;
    sprite->z = DepthOf(data->pri);
    sprite->scale_x = sprite->scale_y = 1.0f;
    sprite->prim = kPrimSprite;
    sprite->tex0 = data->tex0;
    sprite->tex1 = 0x161;
    sprite->texa = kTexa;
    sprite->alpha_reg = kAlphaOver;
    sprite->zbuf = kZbufMasked;
    sprite->test = kTestAlways;
    // Clamps in both directions. Here the mode is part of the record, so a caller can change it
    // before DispSprD2 passes it to the registers and to the renderer.
    sprite->clamp = 5;
    sprite->pri = data->pri;
    sprite->r = sprite->g = sprite->b = 0x80;
    sprite->alpha = data->alpha;
}

void CopySqrDToSqr(DISP_SQAR* quad, const SQAR_DAT* data) {
    // The right and bottom edges are exclusive: x 10 with w 20 gives edges at 10 and 30.
    const int32_t x[4] = {data->x, data->x + data->w, data->x, data->x + data->w};
    const int32_t y[4] = {data->y, data->y, data->y + data->h, data->y + data->h};
    FillSqr(quad, x, y, data->pri, data->r, data->g, data->b, data->alpha);
}

void CopySq4DToSqr(DISP_SQAR* quad, const SQR4_DAT* data) {
    FillSqr(quad, data->x, data->y, data->pri, data->r, data->g, data->b, data->alpha);
}

void DispSprD(DISP_SPRT* s) {
    Corners c = RectCorners(s->x, s->y, static_cast<float>(s->w), static_cast<float>(s->h));
    Transform(c, s->scale_x, s->scale_y, s->scale_cx, s->scale_cy, s->rot, s->rot_cx, s->rot_cy);
    uint32_t us[4], vs[4];
    // This record counts in whole texels, so the edges are multiplied by 16: u 24 with w 24 gives
    // 384 and 768. The same w and h set the size on screen, and a different size comes from the
    // scale fields.
    SpriteTexels(s->u * 16, (s->u + s->w) * 16, s->v * 16, (s->v + s->h) * 16, s->flip, us, vs);
    SpriteRegisters(s->alpha_reg, s->tex1, 5, s->test, s->zbuf, s->texa);
    HostSprite(c.x, c.y, us, vs, s->tex0, s->tex1, 0, 0, s->prim, s->z, s->r, s->g, s->b, s->alpha);
    SpritePacket(c, us, vs, s->tex0, s->clut_row, s->prim, s->z, s->r, s->g, s->b, s->alpha);
}

void DispSprD2(DISP_SPRT2* s) {
    // The screen size is separate from the texel edges, so this form can stretch a part of a
    // texture without using the scale fields. The edges are already in 1/16 texel and are passed
    // on as they stand.
    Corners c = RectCorners(s->x, s->y, s->sw, s->sh);
    Transform(c, s->scale_x, s->scale_y, s->scale_cx, s->scale_cy, s->rot, s->rot_cx, s->rot_cy);
    uint32_t us[4], vs[4];
    SpriteTexels(s->u_min, s->u_max, s->v_min, s->v_max, s->flip, us, vs);
    SpriteRegisters(s->alpha_reg, s->tex1, s->clamp, s->test, s->zbuf, s->texa);
    HostSprite(c.x, c.y, us, vs, s->tex0, s->tex1, s->clamp, 1, s->prim, s->z, s->r, s->g, s->b, s->alpha);
    SpritePacket(c, us, vs, s->tex0, s->clut_row, s->prim, s->z, s->r, s->g, s->b, s->alpha);
}

// Shifts the corners to centred coordinates for Transform and Xyz, then back to frame pixels for
// the renderer. It does not pass through HostSprite, so the redirect test made for sprites does
// not apply to quads.
void DispSqrD(DISP_SQAR* q) {
    Corners c;
    for (int i = 0; i < 4; ++i) {
        c.x[i] = static_cast<float>(q->x[i]) - kCentreX;
        c.y[i] = static_cast<float>(q->y[i]) - kCentreY;
    }
    Transform(c, q->scale_x, q->scale_y, q->scale_cx, q->scale_cy, q->rot, q->rot_cx, q->rot_cy);
    const GS_REG_SET regs[4] = {
        {q->alpha_reg, GS_REG_ALPHA_1}, {q->test, GS_REG_TEST_1}, {q->zbuf, GS_REG_ZBUF_1}, {q->texa, GS_REG_TEXA}};
    SetGsRegsCached(regs, 4, 1);

    float xy[8];
    uint8_t colours[16];
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = c.x[i] + kCentreX;
        xy[2 * i + 1] = c.y[i] + kCentreY;
        colours[4 * i] = q->r[i], colours[4 * i + 1] = q->g[i], colours[4 * i + 2] = q->b[i];
        colours[4 * i + 3] = q->alpha;
    }
    Vantor_RendererSetGs2dDepth(static_cast<int32_t>(q->z));
    Vantor_RendererDrawSolidQuad(xy, colours);

    AdPacket packet;
    packet.Add(kPrimQuad, kRegPrim);
    for (int i = 0; i < 4; ++i) {
        packet.Add(Rgbaq(q->r[i], q->g[i], q->b[i], q->alpha), kRegRgbaq);
        packet.Add(Xyz(c.x[i], c.y[i], q->z), kRegXyz2);
    }
}

void DispSqrRectZmsk(float x0, float y0, float x1, float y1, uint32_t pri, uint8_t r, uint8_t g, uint8_t b,
                     uint8_t alpha, int zmsk) {
    DISP_SQAR quad;
    const auto x = static_cast<int32_t>(x0), y = static_cast<int32_t>(y0);
    // The extent is cut after the subtraction, not taken between two cut ends: x0 0.6 and x1 10.4
    // give x 0 and w 9, where the cut ends would be 10 apart.
    const auto w = static_cast<int32_t>(x1 - x0), h = static_cast<int32_t>(y1 - y0);
    const int32_t xs[4] = {x, x + w, x, x + w};
    const int32_t ys[4] = {y, y, y + h, y + h};
    FillSqr(&quad, xs, ys, pri, r, g, b, alpha);
    if (!zmsk) quad.zbuf &= ~(uint64_t{1} << 32);
    DispSqrD(&quad);
}

void DispSqrRect(float x0, float y0, float x1, float y1, uint32_t pri, uint8_t r, uint8_t g, uint8_t b,
                 uint8_t alpha) {
    DispSqrRectZmsk(x0, y0, x1, y1, pri, r, g, b, alpha, 1);
}

void DispSqr4Zmsk(const float x[4], const float y[4], uint32_t pri, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha,
                  int zmsk) {
    int32_t xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        // The cast cuts toward zero, so a corner at -0.5 lands on 0 just as 0.5 does.
        xs[i] = static_cast<int32_t>(x[i]);
        ys[i] = static_cast<int32_t>(y[i]);
    }
    DISP_SQAR quad;
    FillSqr(&quad, xs, ys, pri, r, g, b, alpha);
    if (!zmsk) quad.zbuf &= ~(uint64_t{1} << 32);
    DispSqrD(&quad);
}

void DispSqr4(const float x[4], const float y[4], uint32_t pri, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
    DispSqr4Zmsk(x, y, pri, r, g, b, alpha, 1);
}

void DispZbufView(int zbp) {
    constexpr uint64_t kPsmZ16 = SCE_GS_PSMZ16;
    SPRT_DAT data{};
    // The buffer width of 10 units is 640 pixels, and the size fields 10 and 9 describe a 1024x512
    // texture, the smallest powers of two that hold 640x448. The priority stays 0, which puts the
    // view at the nearest depth.
    data.tex0 = static_cast<uint64_t>(zbp & 0x3FFF) | uint64_t{10} << 14 | kPsmZ16 << 20 | uint64_t{10} << 26 |
                uint64_t{9} << 30;
    data.w = 640;
    data.h = 448;
    data.alpha = 128;
    DISP_SPRT sprite;
    CopySprDToSpr(&sprite, &data);
    DispSprD(&sprite);
}

void SetLine2D(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
    SetLine2DPacket(x0 + kCentreX, y0 + kCentreY, x1 + kCentreX, y1 + kCentreY, r, g, b, alpha);
}

// Takes frame pixels for the renderer and shifts them back to centred positions for the packet. No
// depth, blend or test register is set here, so the console line uses the state left by earlier
// writes.
void SetLine2DPacket(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
    const uint8_t colour[4] = {r, g, b, alpha};
    Vantor_RendererDrawLine2D(x0, y0, x1, y1, colour, colour, 1.0f);
    AdPacket packet;
    packet.Add(kPrimLine, kRegPrim);
    packet.Add(Rgbaq(r, g, b, alpha), kRegRgbaq);
    packet.Add(Xyz(x0 - kCentreX, y0 - kCentreY, 0), kRegXyz2);
    packet.Add(Xyz(x1 - kCentreX, y1 - kCentreY, 0), kRegXyz2);
}

void SetCircle2D(float cx, float cy, float radius, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
    for (int i = 0; i < 36; ++i) {
        // Ten degrees are pi / 18. A segment's end is computed by the same expression as the next
        // one's start, so neighbours meet without a gap, and the last segment ends at a full turn.
        const float a0 = static_cast<float>(i) * kPi / 18.0f, a1 = static_cast<float>(i + 1) * kPi / 18.0f;
        SetLine2DPacket(cx + radius * Vu0Cosf(a0), cy + radius * Vu0Sinf(a0), cx + radius * Vu0Cosf(a1),
                        cy + radius * Vu0Sinf(a1), r, g, b, alpha);
    }
}

extern "C" void Vantor_G2dHostSprite(const float xs[4], const float ys[4], const uint32_t us[4],
                                     const uint32_t vs[4], uint64_t tex0, uint64_t tex1, uint64_t clamp,
                                     int use_clamp, uint64_t prim, uint32_t z, uint8_t r, uint8_t g, uint8_t b,
                                     uint8_t a) {
    HostSprite(xs, ys, us, vs, tex0, tex1, clamp, use_clamp, prim, z, r, g, b, a);
}

void InitG2DDraw() { FadeCtrlInit(); }

void* StartDmaDirectTrans() { return g3dDmaOpenPacket(); }

// Accepts the packet by moving the buffer position to `end`, provided that `end` is not before the
// current position and that space for closing the chain remains. The result is `end` in either
// case, so it does not tell the caller whether the packet was kept.
void* EndDmaDirectTrans(void* end) {
    PACKET_BUF_MGR* m = GetPacketBufMgr();
    const auto at = static_cast<uint32_t>(Vantor_GetPs2Address(end));
    const uint32_t start = m->GetPacket();
    // A packet that would leave no room for the chain's end is dropped.
    if (at >= start && uint64_t{at} - start + 32 + G3D_DMA_OPEN_PACKET_BYTES <= m->Room()) m->SetPacket(at, 1, 0);
    return end;
}

// Adds the address and length rather than the pixels, and does nothing when the buffer has no room
// left for another tag and the chain's end.
void SetDmaDirectImageTrans(const void* data, int qwc) {
    PACKET_BUF_MGR* m = GetPacketBufMgr();
    if (32 + G3D_DMA_OPEN_PACKET_BYTES > m->Room()) return;
    m->AddRefTag(static_cast<uint32_t>(Vantor_GetPs2Address(data)), qwc, 1, 0);
}

void PK2DKick() { g3dDmaFlush(); }

// Writes a 16-byte GIF tag and then 16 bytes for each register write, a value followed by its
// register number. Nine writes take 16 + 144 = 160 bytes. The writes are copied, so the caller's
// array may be temporary.
void G2dAdPacket(const GS_REG_SET* writes, int count) {
    auto* out = static_cast<uint64_t*>(StartDmaDirectTrans());
    out[0] = 0x1000000000008000ull | static_cast<uint64_t>(count);  // EOP, NLOOP, one A+D register
    out[1] = 0xE;
    std::memcpy(out + 2, writes, sizeof *writes * count);
    EndDmaDirectTrans(out + 2 + 2 * count);
}

// The order matters: the transfer record sets up the destination and announces image data, and the
// pixels must follow it directly. The quadword count comes from the NLOOP field of the record's
// image tag.
void G2dLoadImagePacket(const sceGsLoadImage* image, const void* pixels) {
    auto* out = static_cast<uint8_t*>(StartDmaDirectTrans());
    std::memcpy(out, image, sizeof *image);
    EndDmaDirectTrans(out + sizeof *image);
    SetDmaDirectImageTrans(pixels, static_cast<int>(image->giftag1.NLOOP));
}
