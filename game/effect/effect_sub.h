// Effect drawing helpers: textured quads in the world (flat under a matrix,
// turned towards the camera), screen-space sprite quads from the effect
// sprite table, float sprite records drawn directly, and a few utilities.
// Every helper draws nothing while effect drawing is swallowed (redirected
// without a work frame, or muted).
#pragma once

#include <cstdint>

struct DISP_SPRT2;
struct SGDFILEHEADER;
struct SPRT_DAT;

// The world-sprite register array: TEX1_1, ALPHA_1, ZBUF_1, TEST_1,
// CLAMP_1 and a primitive setting the host does not use.
enum { EFF_REG_TEX1, EFF_REG_ALPHA, EFF_REG_ZBUF, EFF_REG_TEST, EFF_REG_CLAMP, EFF_REG_PRIM, EFF_REG_NUM };

// Whether every world point projects inside the drawable GS range (x and y
// 0x4000-0xC000 in sixteenths, depth 1-0xFFFFFF).
int EffWorldPointsDrawable(const float (*world)[4], int count);

// The sprite as a w x h quad centred on the matrix's origin in its x-y
// plane; nothing when a corner projects off the GS range or to depth 0. With
// `grey` the colour becomes min(255, r + g + b / 3). `regs` (may be none)
// sets the drawing state.
void Set3DPosTexureSub(float w, float h, const float (*matrix)[4], const uint64_t* regs, const SPRT_DAT* sprite,
                       int r, int g, int b, int alpha, int grey);
// The same with effect table entry `index` (+1 and greyed in monochrome);
// an index outside the table draws nothing.
void Set3DPosTexure(float w, float h, const float (*matrix)[4], const uint64_t* regs, int index, int r, int g, int b,
                    int alpha);
// The same with the caller's monochrome flag.
void Set3DPosTexure2(float w, float h, const float (*matrix)[4], const uint64_t* regs, int index, int r, int g,
                     int b, int alpha, int mono);
// The same with the caller's sprite record.
void Set3DPosTexureSpr(float w, float h, const float (*matrix)[4], const uint64_t* regs, const SPRT_DAT* sprite,
                       int r, int g, int b, int alpha);

// A quad of half extents w, h rolled about its normal and turned to the
// camera's yaw, at `position`.
void EffCamYawSprite(float roll, float w, float h, const SPRT_DAT* sprite, const float* position, int r, int g,
                     int b, int alpha);
// A matrix turning about x, then about y, then moved to `position`.
void EffRotXYTransMatrix(float (*out)[4], float about_x, float about_y, const float* position);
// A quad of half extents w, h facing the camera at `position`.
void Eff3DFaceSprite(float unused, float w, float h, const SPRT_DAT* sprite, const float* position, int r, int g,
                     int b, int alpha);
// The caller's four corners (top left, top right, bottom left, bottom
// right) under the caller's matrix.
void EffMatSprite(const SPRT_DAT* sprite, const float (*corners)[4], const float (*matrix)[4], int r, int g, int b,
                  int alpha);
// The same with a texture rectangle (u, v, w, h) of the TEX0 texture and a
// colour (r, g, b, alpha).
void EffMatTexQuad(uint64_t tex0, const float (*matrix)[4], const float (*corners)[4], const int* rect,
                   const int* colour);

// Screen quads from the effect table in GS drawing coordinates (the screen's
// top left at 1728, 1824). SetEffSQTex: position x, y, depth in pixels,
// range-tested; SetEffSQITex: in sixteenths, untested, with its own drawing
// state (flags 1 masks depth writes, 2 adds, 4 raises the blend).
void SetEffSQTex(int index, const float* position, int flags, float half_w, float half_h, int r, int g, int b,
                 int alpha);
void SetEffSQITex(int index, const int* position, int flags, int half_w, int half_h, int r, int g, int b, int alpha);

// Draws a float sprite record on the host with its scale, rotation, flips
// and drawing state.
void EffDispSprD2Direct(const DISP_SPRT2* sprite);
// Draws a table sprite at (x, y) scaled about its centre, with an alpha-test
// reference, colour (r, g, b, alpha), depth and alpha mode.
void EffDispSprCentreScale(float scale_x, float scale_y, int spare, const SPRT_DAT* sprite, int alpha_ref, float x,
                           float y, const int* colour, uint32_t depth, uint64_t alpha_mode);

// Halves the width of `rows` rows of `width` (even) 32-bit pixels in place,
// packing the output rows at half the stride: pixel i becomes pixel 2i + 1,
// or with `average` the per-byte mean (rounded down) of pixels 2i and 2i + 1.
void EffImageHalf32(uint32_t* pixels, int width, int rows, int average);
// The alpha (0-255) of every material of the model.
void EffSgdSetMaterialAlpha(SGDFILEHEADER* model, int alpha);
// Save and restore the cached ALPHA_1, TEX1_1, CLAMP_1, TEST_1 and ZBUF_1.
void EffGsRegsSave();
void EffGsRegsRestore();
// True for no model or one whose bounding box is out of view.
int EffModelIsOutOfView(SGDFILEHEADER* model);
