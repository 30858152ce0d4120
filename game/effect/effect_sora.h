// The sky texture layer: a slowly scrolling textured plane high above the
// scene, in perspective with the game camera, drawn behind everything in
// the areas that have one. Its pack (file 3) is requested into effect memory
// at the effect start, ready on the first draw after its load has arrived
// and freed at the release.
#pragma once

#include <cstdint>

#include "ps2/libvu0.h"

// The layer's fixed parameters.
struct SORA_DAT {
    float height;     // the plane's height
    float repeat;     // texture repeats across the plane
    int32_t period;   // frames of one scroll period
    uint8_t rgb[3];
    uint8_t alpha;
};
extern const SORA_DAT sora_dat;

constexpr int SORA_GRID = 23;
constexpr uint64_t SORA_TEX0 = 0x20058005dd30abc0ull;
constexpr uint64_t SORA_TEX0_1 = 0x20058085dd30abc0ull;

extern void* sora_pk;
extern int sora_load_id;  // -1 none
extern int sora_ready;
extern int sora_scroll;   // 0 .. period - 1
extern int sora_grid[SORA_GRID][SORA_GRID][4];
extern Vu0Matrix sora_view_screen;
extern uint64_t sora_tex0;
extern const SORA_DAT* sora_cur;  // none while nothing is drawn

// Clears the ready mark and, when effect memory holds the file, requests it.
void EffSoraLoadReq();
void EffSoraRelease();
// 0 without a pack or while its load runs, else marks it ready: 1.
int EffSoraIsLoadEnd();

// Uploads texture 1 for n == 1, else texture 0, and names it.
void EffSoraTexSend(unsigned n);
// Once per frame before the rooms: marks the pack ready, or draws the layer
// unless the dream world is played or neither resident room lists its area
// in the effect object buffer table.
void EffSoraDraw();
// One frame of the layer with a camera pitch (rot[0]) and yaw (rot[1]): the
// scroll advances even when a pitch below -0.3 hides it.
void EffSoraDrawSub(const SORA_DAT* prm, const float* rot);
// 1 when the effect object buffer table lists the area.
int EffObjBufTblIsSet(int area);
