// The layout number font: ten digit sprites (and a separator) of a loaded
// layout drawn as a right-aligned number.
//
// Not in place yet: these stand-ins keep the names and signatures the layout
// accessors call and draw nothing; the number font unit replaces them.
#pragma once

// Takes the items named like digit_name with its last character replaced by
// 0-9 (and the separator item, when named) as the font.
int B2dNumSetFont(int handle, const char* digit_name, const char* separator_name);
// Selects the font's texture.
void B2dNumSetTex();
// Draws |value| with its last digit's bottom-right corner at (x, y), with at
// least min_length glyphs.
int B2dNumDraw(int value, int x, int y, int alpha, int min_length);
