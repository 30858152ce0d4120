// The glyph banks of the game text: ten pages of 24x24 glyphs, 21 a row and
// 10 rows, held as 4-bit textures in GS memory, with an advance width for
// each glyph; and the two font packs (PK4 packs of TIM2 pictures) that put
// those pages into GS memory. Game thread only.
#pragma once

#include <cstdint>

inline constexpr int FONT_BANKS = 10;
inline constexpr int FONT_GLYPHS = 210;  // valid glyph indexes 0..209
inline constexpr int FONT_GLYPH_SIZE = 24;
inline constexpr int FONT_GLYPHS_PER_ROW = 21;

// Game files of the two font packs and where they are loaded.
inline constexpr int FONT_FILE_MAIN = 2758;
inline constexpr int FONT_FILE_EX = 2759;
inline constexpr uint32_t FONT_ADDR_MAIN = 0x104D000;
inline constexpr uint32_t FONT_ADDR_EX = 0x10BE000;

// The GS TEX0 value that names each bank's page.
extern const uint64_t font_bank_tex0[FONT_BANKS];

// 1 for a bank 0..9 and a glyph 0..209.
bool FontIsGlyph(int bank, int glyph);
// The advance width in pixels of a glyph; 0 for one that does not exist.
int GetFontSize(int bank, int glyph);

// Requests font file 2758 to 0x104D000 and 2759 to 0x10BE000. A file larger
// than the space before the next fixed buffer is not requested.
void FontTexLoadReq();
// Uploads every picture of the main (or the extra) pack to GS memory, each
// where its own header says; nothing for a pack that was not requested or
// whose entries do not lie inside it. The pack is taken to be as long as
// the file requested (its whole buffer before a request): a pack whose entry
// count does not fit in that is damaged, sends nothing and is logged once.
void FontTexSendVram();
void FontExTexSendVram();
