// The language choice of the boot chain (phase 2): five flags with their
// country names in a vertical list; the choice is stored in the system work
// as language code index + 2, then phase 3 loads that language's data.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/g2d_draw.h"

struct LANG_SEL_CTRL {
    int32_t step;   // 0..8
    int32_t index;  // the chosen language, 0..4
    int32_t alpha;  // the screen's fade, 0..128
};
extern LANG_SEL_CTRL lang_sel_ctrl;

// The screen's sprites on the three textures of the pack: 0 the background
// (not drawn here), 1-5 the flags, 6-11 the country names, 12-17 the cursor
// flares.
constexpr int LANG_SL_TEX_NUM = 18;
extern const SPRT_DAT lang_sl_tex[LANG_SL_TEX_NUM];

int init_LangSel_Main();
int one_LangSel_Main();
int end_LangSel_Main();

// Draws the screen at the given alpha (0..128).
void LangSelDispMain(int alpha);
