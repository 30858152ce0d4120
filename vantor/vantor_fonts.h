// Replacement high-resolution font pictures for the game's glyph banks.
#pragma once

#include <cstdint>
#include <vector>

namespace VantorFonts {

// A decoded replacement picture: width x height pixels of R, G, B, A bytes,
// rows from the top, packed.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Prepares the font packs for the installed game data; called once the file
// table is installed. Only the first call does any work.
void Prepare();

// Fills `image` with the replacement picture of font bank 0..9 whose game
// atlas is width x height texels; false, with `image` untouched, when there
// is none.
bool LoadOverride(int32_t bank, int32_t width, int32_t height, Image& image);

}  // namespace VantorFonts
