// Flat drawing on the 640x448 screen and copies of the screen: the pieces the
// 3D library's screen capture uses so far. Game thread only.
#pragma once

#include <cstdint>

// Sub-texel sprite descriptor.
struct SPRT_DAT2 {
    uint64_t tex0;
    float u_min, v_min, u_max, v_max;  // texel edges: left, top, right, bottom
    float sw, sh;                      // size on screen
    float x, y;                        // top left on screen
    uint32_t pri;                      // depth priority, 0 nearest
    uint8_t alpha;                     // 0..128
};

// Sub-texel sprite draw record.
struct DISP_SPRT2 {
    uint32_t flip;
    uint16_t u_min, v_min, u_max, v_max;  // 1/16 texel
    float sw, sh;
    float rot_cx, rot_cy, scale_cx, scale_cy;
    float x, y;
    uint32_t z;
    float scale_x, scale_y, rot;
    uint64_t prim, tex0, tex1, texa, alpha_reg, zbuf, test, clamp;
    uint32_t pri;
    uint8_t r, g, b, alpha;
    uint8_t clut_row;
};

// Fills a draw record from a descriptor with the default scale, colour and
// GS state.
void CopySprDToSpr2(DISP_SPRT2* sprite, const SPRT_DAT2* data);
// Draws a sub-texel sprite.
void DispSprD2(DISP_SPRT2* sprite);

// Screen copies. Layouts: 0 640x448, 1 320x224, 2 320x448, 3 640x224. The
// two screen-copy buffers lie at console addresses 0x10EF000 (which 0) and
// 0x117B000 (which not 0). GS blocks 0 and 4480 are the screen.
int LocalCopyLtoB(int layout, int which, int tbp);
int LocalCopyBtoL(int layout, int which, int tbp);
int LocalCopyLtoL(int row, int src, int dst);

// What the drawing above has been asked so far, until the 2D drawing module
// draws for itself.
struct G2dDrawCalls {
    int copy_ltob = 0, copy_btol = 0, copy_ltol = 0, sprites = 0;
    int last_ltob[3] = {}, last_btol[3] = {}, last_ltol[3] = {};
    DISP_SPRT2 last_sprite = {};
};
G2dDrawCalls& G2dDrawGetCalls();
