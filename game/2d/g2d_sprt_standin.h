// Textured sprite records of the flat 2D drawing: the least the layout
// sprite helpers need until the 2D drawing unit brings them (same names,
// fields and signatures). Game thread only.
#pragma once

#include <cstdint>

// Sprite descriptor, as stored in constant tables.
struct SPRT_DAT {
    uint64_t tex0;
    uint16_t u, v, w, h;  // texels; w and h are also the size on screen
    int32_t x, y;         // top left on screen
    uint32_t pri;         // depth priority, 0 nearest
    uint8_t alpha;        // 0..128
    uint8_t flip;         // bit 0 vertical, bit 1 horizontal
    uint8_t filter;       // 1 bilinear magnification
};

// Sprite draw record.
struct DISP_SPRT {
    uint32_t flip;
    uint32_t u, v, w, h;
    float rot_cx, rot_cy, scale_cx, scale_cy;
    float x, y;
    uint32_t z;
    float scale_x, scale_y, rot;
    uint64_t prim, tex0, tex1, texa, alpha_reg, zbuf, test;
    uint32_t pri;
    uint8_t r, g, b, alpha;
    uint8_t clut_row;
};

// Fills a draw record from a descriptor with the default scale, rotation,
// colour and GS state.
void CopySprDToSpr(DISP_SPRT* sprite, const SPRT_DAT* data);
// Draws a sprite. Stand-in: the record is only kept (G2dSprtStandinLast).
void DispSprD(DISP_SPRT* sprite);

// What DispSprD has been given so far, until the 2D drawing unit draws.
struct G2dSprtStandinCalls {
    int count = 0;
    DISP_SPRT last = {};
};
G2dSprtStandinCalls& G2dSprtStandinLast();
