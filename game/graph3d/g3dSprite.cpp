/*
 * Builds a GIF packet for one rectangle and appends it to the DMA chain. Create fixes the tags,
 * the colour and the corners, and Draw can then send them repeatedly; texture coordinates and the
 * texture pointer are read at each Draw.
 */
#include "game/graph3d/g3dSprite.h"

#include <cstring>

#include "game/graph3d/g3dDma.h"

namespace {

constexpr uint32_t kVifFlush = 0x11000000;
constexpr uint32_t kVifDirect = 0x50000000;

// GIF tag, PACKED, one loop, end of packet, PRIM given.
uint64_t GifTag(uint64_t prim, uint64_t nreg) { return 1 | 1ull << 15 | 1ull << 46 | prim << 47 | nreg << 60; }

}  // namespace

int CSprite::Create(const G3DSPRITEDATA* d, CTexture* tex) {
    data = *d;
    texture = tex;
    // Quadwords after the VIF codes: GIF tag, colour and two corners, plus two ST entries with a
    // texture.
    const uint32_t n = tex ? 6 : 4;
    const uint32_t vif[4] = {0, 0, kVifFlush, kVifDirect | n};
    std::memcpy(vifCode, vif, sizeof vif);
    qwc = static_cast<int32_t>(n + 1);
    if (tex) {
        gifTag[0] = GifTag(0x16, 5);  // sprite with texture: RGBAQ, ST, XYZ2, ST, XYZ2
        gifTag[1] = 0x42421;
    } else {
        gifTag[0] = GifTag(0x6, 3);  // sprite: RGBAQ, XYZ2, XYZ2
        gifTag[1] = 0x441;
    }
    for (int i = 0; i < 4; ++i) color[i] = (d->color >> (8 * i)) & 0xFF;
    const float p0[4] = {d->x0, d->y0, d->z, 0.0f};
    const float p1[4] = {d->x1, d->y1, d->z, 0.0f};
    g3dCalcGsPrimitiveCoord(&corner[0], p0);
    g3dCalcGsPrimitiveCoord(&corner[1], p1);
    return 1;
}

int CSprite::Draw() {
    g3dSetTexture(0, texture);
    auto* out = static_cast<uint32_t*>(g3dDmaReservePacket(qwc));
    // Without room the sprite is dropped, yet the texture slot has already been set.
    if (!out) return 1;
    uint32_t* p = out;
    auto put = [&p](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        p[0] = a, p[1] = b, p[2] = c, p[3] = d;
        p += 4;
    };
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    put(vifCode[0], vifCode[1], vifCode[2], vifCode[3]);
    std::memcpy(p, gifTag, 16);
    p += 4;
    put(color[0], color[1], color[2], color[3]);
    const float st[2][2] = {{data.s0, data.t0}, {data.s1, data.t1}};
    for (int i = 0; i < 2; ++i) {
        if (texture) put(bits(st[i][0]), bits(st[i][1]), bits(1.0f), 0);
        // The packed vertex form of descriptor 4 holds Z from bit 4 of its word, hence the factor
        // 16.
        put(corner[i].x, corner[i].y, corner[i].z * 16, 0);
    }
    g3dDmaClosePacket(p);
    return 1;
}
