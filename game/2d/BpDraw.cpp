/*
 * Turns the layout engine's draw records into shapes on screen. A hook unpacks the argument slots,
 * sets the blend register, appends the GS packet, then gives the renderer a depth and the same
 * shape as floats. Textured shapes use the TEX0 last recorded by the texture code and the cached
 * TEX1 and CLAMP registers, so the texture selection and BpSetDrawGsRegs have to come before the
 * draw. Colours travel as one word, red in the lowest byte and alpha in the highest. A sprite item
 * can also be drawn on its own, through the sprite code instead of a hook.
 */
#include "game/2d/BpDraw.h"

#include "game/2d/BpTex.h"
#include "game/2d/g2d_draw.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/pad_wrk.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_renderer.h"

#include <cstring>
#include <utility>

namespace {

enum : int { kPrim = 0x00, kRgbaq = 0x01, kUv = 0x03, kXyz2 = 0x05 };
// PRIM values: the shape sits in the low three bits and the others are switches. A textured,
// blended sprite with UV coordinates is 6 + 0x10 + 0x40 + 0x100 = 0x156.
enum : uint64_t {
    kPrimSprite = 6,
    kPrimStrip = 4,
    kPrimTextured = 0x10,
    kPrimBlend = 0x40,
    kPrimUv = 0x100,
};

// The upper half is Q, set to 1.0 (0x3F800000 as float bits).
uint64_t Rgbaq(uint32_t rgba) { return rgba | uint64_t{0x3F800000} << 32; }
// Coordinates come from layout files: the offset and scale are taken wide so
// that any value wraps into its field instead of overflowing.
uint64_t Uv(int u, int v) { return (uint64_t(int64_t{u} * 16) & 0x3FFF) | (uint64_t(int64_t{v} * 16) & 0x3FFF) << 16; }
// Positions are fixed point with four fraction bits, moved by the drawing offset: frame (0, 0)
// becomes 1728 * 16 = 27648 and 1824 * 16 = 29184. A negative z keeps its bit pattern in the upper
// half.
uint64_t Xyz(int x, int y, int z) {
    return (uint64_t((int64_t{x} + 1728) * 16) & 0xFFFF) | (uint64_t((int64_t{y} + 1824) * 16) & 0xFFFF) << 16 |
           uint64_t(uint32_t(z)) << 32;
}

// Alpha is masked, not clamped: 128 stays 128, but 256 becomes 0.
uint32_t Pack(uint32_t rgb, int alpha) { return (rgb & 0xFFFFFF) | uint32_t(alpha & 0xFF) << 24; }
// A null colour pointer gives black at the requested alpha.
uint32_t PackBytes(const uint8_t* c, int alpha) {
    return c ? Pack(c[0] | c[1] << 8 | c[2] << 16, alpha) : Pack(0, alpha);
}

int Slot(const B2D_HOOK_ARGS* a, int i) { return static_cast<int>(a->slot[i]); }

sceGsTex0 HostTex0() {
    const uint64_t v = BpTexGetHostTex0();
    sceGsTex0 t;
    std::memcpy(&t, &v, 8);
    return t;
}

// Filter and clamp come from the register cache at the time of the call, so a register change made
// after the draw has no effect on it.
void DrawTextured(const float pos[8], const float tex[8], uint32_t rgba) {
    const sceGsTex0 tex0 = HostTex0();
    Vantor_RendererDrawTexturedQuadClamp(&tex0, GetGsRegCached(GS_REG_TEX1_1), pos, tex,
                                         static_cast<int32_t>(*GetGsRegCached(GS_REG_CLAMP_1)), rgba & 0xFF,
                                         rgba >> 8 & 0xFF, rgba >> 16 & 0xFF, rgba >> 24 & 0xFF);
}

void DrawSolid(const float pos[8], uint32_t rgba) {
    uint8_t colours[16];
    for (int i = 0; i < 4; ++i) std::memcpy(colours + 4 * i, &rgba, 4);
    Vantor_RendererDrawSolidQuad(pos, colours);
}

// Host corners in the order p1, p2, p0, p3 (bottom-left, bottom-right,
// top-left, top-right).
void HostQuadOrder(const int32_t (*p)[2], float out[8]) {
    // The strides differ: p holds integer pairs, out holds x and y in turn. Entry 0 of out is
    // therefore p[1], the bottom-left corner.
    static constexpr int kOrder[4] = {1, 2, 0, 3};
    for (int i = 0; i < 4; ++i) {
        out[2 * i] = static_cast<float>(p[kOrder[i]][0]);
        out[2 * i + 1] = static_cast<float>(p[kOrder[i]][1]);
    }
}

}  // namespace

void BpSetDrawGsRegs() {
    const GS_REG_SET regs[4] = {
        {0x100000141ull, GS_REG_TEX1_1},
        {5, GS_REG_CLAMP_1},
        {0x30003, GS_REG_TEST_1},
        {0x10a000118ull, GS_REG_ZBUF_1},
    };
    SetGsRegsCached(regs, 4, 1);
}

uint64_t BpGetBlendAlpha(uint32_t flags) {
    if (flags & 0x10) return 0x48;
    if (flags & 0x20) return 0x42;
    return 0x44;
}

void BpSetBlendAlpha(uint32_t flags) { SetGsRegCached(BpGetBlendAlpha(flags), GS_REG_ALPHA_1, 1); }

// XYZ2 is the write that submits a vertex, so the colour and each UV must stand before their XYZ2.
// The second XYZ2 completes the sprite.
void BpPacketSprite(uint32_t rgba, int u0, int v0, int x0, int y0, int u1, int v1, int x1, int y1, int z) {
    const GS_REG_SET regs[6] = {
        {kPrimSprite | kPrimTextured | kPrimBlend | kPrimUv, kPrim},
        {Rgbaq(rgba), kRgbaq},
        {Uv(u0, v0), kUv},
        {Xyz(x0, y0, z), kXyz2},
        {Uv(u1, v1), kUv},
        {Xyz(x1, y1, z), kXyz2},
    };
    AppendGsRegPacket(regs, 6);
}

// Slots 1-4 are the texel rectangle, 5-6 the position, 7-8 the scales (1024 is full size), 9
// alpha, 10 colour and 11 the flags. Slot 0 is not read.
int B2dDrawSpriteDirect(const B2D_HOOK_ARGS* a) {
    const int u = Slot(a, 1), v = Slot(a, 2), w = Slot(a, 3), h = Slot(a, 4);
    const int x = Slot(a, 5), y = Slot(a, 6);
    // Scales are taken as 32-bit like the rest of the record, so no record
    // can overflow the product.
    const int dw = static_cast<int>((int64_t{w} * Slot(a, 7) + 512) / 1024);
    // Adding 512 rounds a positive size to the nearest pixel: 33 at scale 512 is 17408 / 1024 =
    // 17.
    const int dh = static_cast<int>((int64_t{h} * Slot(a, 8) + 512) / 1024);
    const uint32_t flags = static_cast<uint32_t>(a->slot[11]);
    const uint32_t rgba = Pack(static_cast<uint32_t>(a->slot[10]), Slot(a, 9));
    int left = u, right = u + w, top = v, bottom = v + h;
    // Mirroring swaps the texture edges and leaves the screen rectangle alone, so the packet and
    // the host quad both follow from these four values.
    if (flags & 0x1000) std::swap(left, right);
    if (flags & 0x2000) std::swap(top, bottom);
    BpSetBlendAlpha(flags);
    BpPacketSprite(rgba, left, top, x, y, right, bottom, x + dw, y + dh, 100);

    float l = static_cast<float>(left), r = static_cast<float>(right);
    // The host quad samples from half a texel inside the left and right edges, which keeps
    // filtering off the neighbouring columns: 0 to 32 becomes 0.5 to 31.5, and mirrored, 31.5 to
    // 0.5. An empty width is left as it is. The packet above keeps whole texels.
    if (left < right) {
        l += 0.5f;
        r -= 0.5f;
    } else if (left > right) {
        l -= 0.5f;
        r += 0.5f;
    }
    const float t = static_cast<float>(top), b = static_cast<float>(bottom);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Corners go top-left, top-right, bottom-left, bottom-right, and tex must use the same order.
    const float pos[8] = {fx, fy, fx + dw, fy, fx, fy + dh, fx + dw, fy + dh};
    const float tex[8] = {l, t, r, t, l, b, r, b};
    Vantor_RendererSetGs2dDepth(100);
    DrawTextured(pos, tex, rgba);
    return 0;
}

int B2dDrawRectDirect(const B2D_HOOK_ARGS* a) {
    const int x = Slot(a, 3), y = Slot(a, 4);
    // Sizes are cut toward zero here, unlike the sprite's rounding: 33 at scale 512 gives 16.
    const int dw = static_cast<int>(int64_t{Slot(a, 1)} * a->slot[5] / 1024);
    const int dh = static_cast<int>(int64_t{Slot(a, 2)} * a->slot[6] / 1024);
    const uint32_t rgba = PackBytes(B2dArgPtr<const uint8_t>(a, 0), Slot(a, 7));
    BpSetBlendAlpha(static_cast<uint32_t>(a->slot[8]));
    const GS_REG_SET regs[4] = {
        {kPrimSprite | kPrimBlend, kPrim},
        {Rgbaq(rgba), kRgbaq},
        {Xyz(x, y, 0), kXyz2},
        {Xyz(x + dw, y + dh, 0), kXyz2},
    };
    AppendGsRegPacket(regs, 4);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float pos[8] = {fx, fy, fx + dw, fy, fx, fy + dh, fx + dw, fy + dh};
    Vantor_RendererSetGs2dDepth(0);
    DrawSolid(pos, rgba);
    return 0;
}

int B2dDrawQuadDirect(const B2D_HOOK_ARGS* a) {
    const auto* p = B2dArgPtr<const int32_t[2]>(a, 1);
    const auto* t = B2dArgPtr<const int32_t[2]>(a, 2);
    // Both arrays must hold four x, y pairs. If either pointer is null, nothing is drawn and the
    // blend register stays unchanged.
    if (!p || !t) return 0;
    const uint32_t flags = static_cast<uint32_t>(a->slot[5]);
    int order[4] = {0, 1, 2, 3};
    // order[i] is the texture corner that goes to screen corner i. 0x1000 gives 3, 2, 1, 0 (left
    // and right exchanged), 0x2000 gives 1, 0, 3, 2 (top and bottom), and both give 2, 3, 0, 1.
    if (flags & 0x1000) order[0] = 3, order[1] = 2, order[2] = 1, order[3] = 0;
    if (flags & 0x2000) std::swap(order[0], order[1]), std::swap(order[2], order[3]);
    int32_t tc[4][2];
    // The reordered corners go into a copy, so the engine's own array keeps its order for later
    // frames.
    for (int i = 0; i < 4; ++i) tc[i][0] = t[order[i]][0], tc[i][1] = t[order[i]][1];
    const uint32_t rgba = Pack(static_cast<uint32_t>(a->slot[4]), Slot(a, 3));
    BpSetBlendAlpha(flags);
    GS_REG_SET regs[10] = {{kPrimStrip | kPrimTextured | kPrimBlend | kPrimUv, kPrim}, {Rgbaq(rgba), kRgbaq}};
    for (int i = 0; i < 4; ++i) {
        regs[2 + 2 * i] = {Uv(tc[i][0], tc[i][1]), kUv};
        regs[3 + 2 * i] = {Xyz(p[i][0], p[i][1], 0), kXyz2};
    }
    AppendGsRegPacket(regs, 10);
    float pos[8], tex[8];
    HostQuadOrder(p, pos);
    HostQuadOrder(tc, tex);
    Vantor_RendererSetGs2dDepth(0);
    DrawTextured(pos, tex, rgba);
    return 0;
}

// Slot 0 points to three colour bytes, 1 to the four corners, 2 is alpha and 3 the blend flags.
int B2dDrawQuadFlatDirect(const B2D_HOOK_ARGS* a) {
    const auto* p = B2dArgPtr<const int32_t[2]>(a, 1);
    if (!p) return 0;
    const uint32_t rgba = PackBytes(B2dArgPtr<const uint8_t>(a, 0), Slot(a, 2));
    BpSetBlendAlpha(static_cast<uint32_t>(a->slot[3]));
    GS_REG_SET regs[6] = {{kPrimStrip | kPrimBlend, kPrim}, {Rgbaq(rgba), kRgbaq}};
    for (int i = 0; i < 4; ++i) regs[2 + i] = {Xyz(p[i][0], p[i][1], 0), kXyz2};
    AppendGsRegPacket(regs, 6);
    float pos[8];
    HostQuadOrder(p, pos);
    Vantor_RendererSetGs2dDepth(0);
    DrawSolid(pos, rgba);
    return 0;
}

int B2dDrawNull0(const B2D_HOOK_ARGS*) { return 0; }
int B2dDrawNull1(const B2D_HOOK_ARGS*) { return 0; }
int BpErrPrintNull(const B2D_HOOK_ARGS*) { return 0; }
int BpTexLoadNull(const B2D_HOOK_ARGS*) { return 0; }

int BpPadGetDir8(const B2D_HOOK_ARGS* a) {
    if (a->slot[0] <= 0) return 0;
    enum : int { kUp = 0x1000, kRight = 0x2000, kDown = 0x4000, kLeft = 0x8000 };
    auto pressed = [](int mask) { return CheckPadTrgPlaySe(mask, -1, 0) != 0; };
    static constexpr struct {
        int a, b, dir;
    } kDirs[] = {
        {kUp, kRight, 1}, {kRight, kDown, 3}, {kUp, kLeft, 7}, {kDown, kLeft, 5},
        {kUp, 0, 0},      {kRight, 0, 2},     {kDown, 0, 4},   {kLeft, 0, 6},
    };
    // The first match wins, so the diagonals must stay ahead of the single directions: up with
    // right returns 1 from the first row, where testing up alone first would return 0. A second
    // button is checked only when the first was pressed.
    for (const auto& d : kDirs)
        if (pressed(d.a) && (d.b == 0 || pressed(d.b))) return d.dir;
    return 0;
}

void B2dDrawSpriteByItem(int handle, const B2D_ITEM* item, int x, int y, float alpha, float rot, float scale_x,
                         float scale_y, float centre_x, float centre_y) {
    if (!item || alpha == 0.0f) return;
    const int tex = item->parts[B2D_PART_TEX].current;
    // A hook record is built by hand so that BpTexSetFunc can be called directly; it reads just
    // the handle and the texture id.
    B2D_HOOK_ARGS select{};
    select.slot[0] = handle;
    select.slot[1] = tex;
    BpTexSetFunc(&select);
    SPRT_DAT d{};
    d.u = static_cast<uint16_t>(item->parts[B2D_PART_U].current);
    d.v = static_cast<uint16_t>(item->parts[B2D_PART_V].current);
    d.w = static_cast<uint16_t>(item->parts[B2D_PART_W].current);
    d.h = static_cast<uint16_t>(item->parts[B2D_PART_H].current);
    d.x = x;
    d.y = y;
    d.pri = 160;
    // 1.0 becomes 128, the GS value for full opacity, and 0.5 becomes 64.
    d.alpha = static_cast<uint8_t>(static_cast<int>(alpha * 128.0f));
    d.filter = 1;
    DISP_SPRT s;
    // The copy must come before the assignments below, which replace its texture, blend, position,
    // rotation and scale with this call's values.
    CopySprDToSpr(&s, &d);
    s.tex0 = BpTexGetTex0(handle, tex);
    // The blend flags are those of the first alpha key; an item with no alpha keys gets normal
    // blending.
    const B2D_KEY* first = item->parts[B2D_PART_ALPHA].keys;
    s.alpha_reg = BpGetBlendAlpha(first ? first->kind : 0);
    s.x = static_cast<float>(x);
    s.y = static_cast<float>(y);
    s.rot_cx = s.scale_cx = static_cast<float>(x) + centre_x;
    s.rot_cy = s.scale_cy = static_cast<float>(y) + centre_y;
    s.scale_x = scale_x;
    s.scale_y = scale_y;
    s.rot = rot;
    DispSprD(&s);
    // BpTexSetFunc changed the selected texture outside the layout pass, so the engine's current
    // texture is reset after the draw.
    B2dResetCurTex();
}

void B2dDrawSpriteByName(int handle, const char* name, int x, int y, int, int, int, float alpha, float rot,
                         float scale_x, float scale_y, float centre_x, float centre_y) {
    if (!name || alpha == 0.0f) return;
    // A null item from the lookup is dropped by the check in B2dDrawSpriteByItem.
    B2dDrawSpriteByItem(handle, B2dCtlFindItemByName(handle, name), x, y, alpha, rot, scale_x, scale_y, centre_x,
                        centre_y);
}
