// The default layout draw hooks: textured and flat rectangles and quads
// drawn for the layout engine, each written as its console GS packet (which
// nothing executes) and drawn on the host through the renderer; the default
// GS state for layout drawing and the blend chosen by an item's flags. Game
// thread only, inside a layout pass or a hook.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

// TEX1_1, CLAMP_1, TEST_1 and ZBUF_1 for layout drawing.
void BpSetDrawGsRegs();
// The ALPHA_1 value for item flags: 0x10 additive, else 0x20 subtractive,
// else normal blending. Set writes it.
uint64_t BpGetBlendAlpha(uint32_t flags);
void BpSetBlendAlpha(uint32_t flags);

// Engine hooks; all return 0. Sprites and quads draw with the last layout
// texture selected (BpTexGetHostTex0).
int B2dDrawSpriteDirect(const B2D_HOOK_ARGS* args);
int B2dDrawRectDirect(const B2D_HOOK_ARGS* args);
int B2dDrawQuadDirect(const B2D_HOOK_ARGS* args);
int B2dDrawQuadFlatDirect(const B2D_HOOK_ARGS* args);
int B2dDrawNull0(const B2D_HOOK_ARGS* args);  // hook items: nothing
int B2dDrawNull1(const B2D_HOOK_ARGS* args);  // groups: nothing
int BpErrPrintNull(const B2D_HOOK_ARGS* args);
int BpTexLoadNull(const B2D_HOOK_ARGS* args);
// The pad direction 0-7 clockwise from up, for a newly pressed D-pad; 0 for
// none, and when the record's first word is 0 or less.
int BpPadGetDir8(const B2D_HOOK_ARGS* args);

// One sprite item of a layout drawn outside the layout pass at (x, y), with
// alpha 0.0-1.0, rotation in degrees about (x + centre_x, y + centre_y),
// which is also the scaling centre. Nothing for no item or alpha 0.0.
void B2dDrawSpriteByItem(int handle, const B2D_ITEM* item, int x, int y, float alpha, float rot, float scale_x,
                         float scale_y, float centre_x, float centre_y);
// The same for the item with that name; the colour is ignored.
void B2dDrawSpriteByName(int handle, const char* name, int x, int y, int red, int green, int blue, float alpha,
                         float rot, float scale_x, float scale_y, float centre_x, float centre_y);

// One textured GS sprite packet: colour, then the top-left texel and corner,
// then the bottom-right ones, at GS depth z (frame pixels, whole texels).
void BpPacketSprite(uint32_t rgba, int u0, int v0, int x0, int y0, int u1, int v1, int x1, int y1, int z);
