// The layout number font: ten digit items (and optionally a separator item)
// of a loaded layout taken as a font, drawing integers right-aligned, one
// sprite per glyph. One font at a time; a hook that draws a number sets the
// font, selects its texture and draws, every time. Game thread only.
#pragma once

#include <cstdint>

struct B2D_NUM_GLYPH {
    int32_t u, v, w, h;
};

struct B2D_NUM_FONT {
    uint32_t flags;  // bit 0: a separator glyph is present
    int32_t handle;
    int32_t tex;     // the digit-0 item's texture id, used for every glyph
    B2D_NUM_GLYPH digit[10];
    B2D_NUM_GLYPH separator;
};

extern B2D_NUM_FONT b2d_num_font;

// Takes the items named like digit_name with its last character replaced by
// 0-9 (the name cut to 250 characters) as the digits, and the separator item
// when named. A missing item leaves its glyph empty (nothing drawn, no
// advance). 0.
int B2dNumSetFont(int handle, const char* digit_name, const char* separator_name);
// Selects the font's texture through the layout texture-select hook.
void B2dNumSetTex();
// Draws |value| with the pen starting at (x, y), moving left, with at least
// min_length glyphs (zeros pad; separators count). 0.
int B2dNumDraw(int value, int x, int y, int alpha, int min_length);
// One glyph with its bottom-right corner at (x, y); returns `packet`.
void* B2dNumPutGlyph(void* packet, const B2D_NUM_GLYPH* glyph, int x, int y, int alpha);
