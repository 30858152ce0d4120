// Flat drawing on the 640x448 screen: textured sprites and flat quads filled
// from descriptors, drawn through the renderer and recorded as console GS
// packets (which nothing executes); and the copies of the screen, kept on
// the host as renderer captures and read-backs under a small table of
// registered screen pages.
//
// Positions are frame pixels, origin top left, y down. Scaling and rotation
// work about centres given in frame pixels; `rot` is in degrees, positive
// turns clockwise on screen. A record's priority `pri` becomes the GS depth
// 0xFFFFF - (pri & 0xFFFFF): priority 0 is the nearest. Colour 128 leaves a
// texture unchanged; alpha runs 0..128. Records belong to the caller and are
// used as they stand. Game thread only.
#pragma once

#include <cstdint>

// ---- Draw records ---------------------------------------------------------------

// Sprite descriptor (as stored in constant tables).
struct SPRT_DAT {
    uint64_t tex0;
    uint16_t u, v;  // top-left texel
    uint16_t w, h;  // texels; also the size on screen
    int32_t x, y;   // top left on screen
    uint32_t pri;
    uint8_t alpha;
    uint8_t flip;    // bit 0 flips vertically, bit 1 horizontally
    uint8_t filter;  // 1 magnifies bilinearly
};

// Sprite draw record.
struct DISP_SPRT {
    uint32_t flip;
    uint32_t u, v, w, h;
    float rot_cx, rot_cy;
    float scale_cx, scale_cy;
    float x, y;
    uint32_t z;
    float scale_x, scale_y;
    float rot;
    uint64_t prim, tex0, tex1, texa, alpha_reg, zbuf, test;
    uint32_t pri;
    uint8_t r, g, b, alpha;
    uint8_t clut_row;  // console packet only
};

// Sub-texel sprite descriptor.
struct SPRT_DAT2 {
    uint64_t tex0;
    float u_min, v_min, u_max, v_max;  // texel edges: left, top, right, bottom
    float sw, sh;                      // size on screen
    float x, y;                        // top left on screen
    uint32_t pri;
    uint8_t alpha;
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

// Flat quad descriptors: a rectangle, or four corners in the order top
// left, top right, bottom left, bottom right.
struct SQAR_DAT {
    int32_t w, h, x, y;
    uint32_t pri;
    uint8_t r, g, b, alpha;
};
struct SQR4_DAT {
    int32_t x[4], y[4];
    uint32_t pri;
    uint8_t r, g, b, alpha;
};

// Flat quad draw record, with a colour per corner and one alpha.
struct DISP_SQAR {
    float rot_cx, rot_cy, scale_cx, scale_cy;
    int32_t x[4], y[4];
    uint32_t z;
    float scale_x, scale_y, rot;
    uint64_t texa, alpha_reg, zbuf, test;
    uint32_t pri;
    uint8_t r[4], g[4], b[4];
    uint8_t alpha;
};

// ---- Drawing ----------------------------------------------------------------------

// Fill a draw record from a descriptor: unscaled, unrotated, colour 128,
// source-over blending, tests passing, depth not written.
void CopySprDToSpr(DISP_SPRT* sprite, const SPRT_DAT* data);
void CopySprDToSpr2(DISP_SPRT2* sprite, const SPRT_DAT2* data);
void CopySqrDToSqr(DISP_SQAR* quad, const SQAR_DAT* data);
void CopySq4DToSqr(DISP_SQAR* quad, const SQR4_DAT* data);

// Draw a record. Sprites are not drawn on the host while the effect module
// redirects host drawing or the texture is one of its work frames; their
// console packets are built all the same.
void DispSprD(DISP_SPRT* sprite);
void DispSprD2(DISP_SPRT2* sprite);  // with the record's clamp mode
void DispSqrD(DISP_SQAR* quad);

// A flat rectangle between (x0, y0) and (x1, y1), from the integer parts of
// x0, y0 and of the extents (a negative extent draws the other way).
void DispSqrRect(float x0, float y0, float x1, float y1, uint32_t pri, uint8_t r, uint8_t g, uint8_t b,
                 uint8_t alpha);
// The same, writing depth when `zmsk` is 0.
void DispSqrRectZmsk(float x0, float y0, float x1, float y1, uint32_t pri, uint8_t r, uint8_t g, uint8_t b,
                     uint8_t alpha, int zmsk);

// A flat quad from four corners in frame pixels (top left, top right,
// bottom left, bottom right), in one colour; the Zmsk form writes depth
// when `zmsk` is 0.
void DispSqr4(const float x[4], const float y[4], uint32_t pri, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha);
void DispSqr4Zmsk(const float x[4], const float y[4], uint32_t pri, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha,
                  int zmsk);
// Shows the 640x448 16-bit depth buffer at block `zbp` over the whole
// screen.
void DispZbufView(int zbp);

// One line, in coordinates centred on (320, 224) or in frame pixels, and a
// circle of 36 ten-degree lines about a centre in frame pixels.
void SetLine2D(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha);
void SetLine2DPacket(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha);
void SetCircle2D(float cx, float cy, float radius, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha);

extern "C" {
// The host half of a sprite draw, for the effect module's own records:
// corners in coordinates centred on (320, 224) in the order top left, top
// right, bottom left, bottom right, texel coordinates in 1/16 texel, the GS
// TEX0, TEX1 and CLAMP values (CLAMP only when `use_clamp` is not 0), the
// PRIM value (bit 4 textured), the GS depth and the colour.
void Vantor_G2dHostSprite(const float xs[4], const float ys[4], const uint32_t us[4], const uint32_t vs[4],
                          uint64_t tex0, uint64_t tex1, uint64_t clamp, int use_clamp, uint64_t prim, uint32_t z,
                          uint8_t r, uint8_t g, uint8_t b, uint8_t a);
}

// Start of in-game play: resets the screen fade.
void InitG2DDraw();

// ---- Console packets ----------------------------------------------------------------

// Where the next console packet is written (at most 64 KiB), and its close
// at `end`; returns `end`.
void* StartDmaDirectTrans();
void* EndDmaDirectTrans(void* end);
// Appends a reference to `qwc` quadwords at `data` in console memory as
// image data.
void SetDmaDirectImageTrans(const void* data, int qwc);
// Sends the packet chain.
void PK2DKick();
// The console packet of an image upload: the transfer record, then a
// reference to its image quadwords at `pixels` in console memory.
struct sceGsLoadImage;
void G2dLoadImagePacket(const sceGsLoadImage* image, const void* pixels);
// One packet of GS register writes (A+D), at most 64 KiB.
struct GS_REG_SET;
void G2dAdPacket(const GS_REG_SET* writes, int count);

// ---- Screen pages and screen copies ---------------------------------------------------
// GS blocks 0 and 4480 are the screen; any other block is a page. Layouts
// of a copy: 0 640x448, 1 320x224, 2 320x448, 3 640x224, 32-bit pixels in
// RAM. The two screen-copy buffers lie at console addresses 0x10EF000
// (which 0) and 0x117B000 (which not 0); 0x11C1000 is a third fixed buffer.
// Copies that involve a fixed buffer are kept as renderer captures; copies
// between the screen or a page and other RAM read the last presented
// picture back. Captures need an open renderer frame.

// A page: the rectangle (x, y, w, h) of the screen, scaled to page_w x
// page_h, now held at block `tbp`.
struct G2D_SCREEN_PAGE {
    int32_t tbp;  // -1 free
    int32_t x, y, w, h;
    int32_t page_w, page_h;
    uint32_t seq;  // registration order
};
inline constexpr int G2D_SCREEN_PAGE_MAX = 8;
extern G2D_SCREEN_PAGE g2d_screen_page[G2D_SCREEN_PAGE_MAX];
extern uint32_t g2d_screen_page_seq;

// Registers a page when w, h, page_w and page_h are all above 0: in the
// slot that holds `tbp`, else a free slot, else in place of the oldest.
void G2dRegisterScreenPage(int tbp, int x, int y, int w, int h, int page_w, int page_h);
void G2dForgetScreenPage(int tbp);
// Writes an image into GS memory and forgets the page at `tbp`.
void G2dHostUpload(int tbp, int bw, int psm, int x, int y, int w, int h, const void* pixels);
// Reads the screen (scaled to w x h) or a registered page into `dst`, rows
// w pixels apart; a page smaller than the request leaves the rest cleared.
// The read-back's result, 0 when nothing was read.
int G2dHostPageReadback(int tbp, void* dst, int w, int h);

// Screen or page -> RAM.
int LocalCopyLtoBAdrs(int layout, uint32_t address, int tbp);
int LocalCopyLtoB(int layout, int which, int tbp);
// RAM -> page.
int LocalCopyBtoLAdrs(int layout, uint32_t address, int tbp);
int LocalCopyBtoL(int layout, int which, int tbp);
// Screen or page -> page, scaled by copy row 0..6: 0 640x448 to 640x448,
// 1 640x448 to 320x224, 2 320x224 to 640x448, 3 640x448 to 320x448,
// 4 320x448 to 640x448, 5 640x448 to 640x224, 6 320x224 to 320x224.
int LocalCopyLtoL(int row, int src, int dst);
