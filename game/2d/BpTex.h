// Layout textures: for each of the 45 layout slots a table that maps the
// layout's texture ids to the TIM2 members of its package, gives each image
// the GS TEX0 value it is drawn with and uploads it when the layout engine
// selects it. Every layout texture shares one GS area: the colour table at
// the base block, the texels 0x82 blocks after it. Errors go to the layout
// error hook with source "BpTex". Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

struct BP_TEX_ENT {
    int32_t id;     // -1 free
    int32_t block;  // GS block of the colour table
    uint64_t tex0;
    void* tim2;     // the member inside the package, or none
};

struct BP_TEX_WORK {
    int32_t handle;
    int32_t base;
    int32_t block;  // for new entries
    int32_t count;
    BP_TEX_ENT entries[1];  // count of them
};

extern BP_TEX_WORK* bp_tex_work[B2D_LAYOUT_NUM];

void BpTexInit();
int BpTexGetWorkSize(int count);
// 0, or -1 for a handle outside 0-44 (reported).
int BpTexSetup(int handle, int base, void* table, int count);
int BpTexRelease(int handle);

// The texture-load hook: {handle, texture id, texture name}. Finds the
// member "<name>.tm2" in the package being set up; a member that is no
// usable TIM2 image inside its entry is taken as missing.
int BpTexLoadFunc(const B2D_HOOK_ARGS* args);
// The texture-select hook: {handle, texture id} -> the id.
int BpTexSetFunc(const B2D_HOOK_ARGS* args);

uint64_t BpTexGetTex0(int handle, int id);  // 0 when not found
void* BpTexGetTim2(int handle, int id);     // none when not found
void* BpTexGetPicture(int handle, int id);  // the first picture header
uint64_t BpTexGetHostTex0();                // the last selected value
// Uploads a colour table at the table's base block and selects the texture;
// nothing for a bad handle, a missing table or an unknown id.
void BpTexSetClut(int handle, int id, void* clut_tim2);
// The colour index of a texel, -1 outside the picture or without one.
int BpTexGetTexel(int handle, int id, int x, int y);
