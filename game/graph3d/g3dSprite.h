// A screen-space rectangle built as a console GS packet (drawn on the host
// by nothing: the packet only joins the chain). Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/g3dCore.h"

struct G3DSPRITEDATA {
    float x0, y0, x1, y1;  // screen pixels
    uint32_t color;        // RGBA bytes, red lowest
    float z;               // 0..1 as g3dCalcGsPrimitiveCoord takes it
    float s0, t0, s1, t1;  // texture coordinates
    uint32_t reserved[2];
};
static_assert(sizeof(G3DSPRITEDATA) == 48);

class CSprite {
public:
    virtual ~CSprite() {}

    // Prepares the packet for a sprite with or without texture; returns 1.
    int Create(const G3DSPRITEDATA* data, CTexture* texture);
    // Sets the texture slot and appends the packet; returns 1.
    int Draw();

    G3DSPRITEDATA data = {};
    uint32_t vifCode[4] = {};
    uint64_t gifTag[2] = {};
    CTexture* texture = nullptr;
    uint32_t color[4] = {};
    G3DGSXYZ corner[2] = {};
    int32_t qwc = 0;  // packet size in quadwords
};
