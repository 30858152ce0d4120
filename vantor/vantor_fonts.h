// HD font packs: high-resolution replacements for the game's ten glyph
// banks, found by a fingerprint of the user's font files (which files, and
// how they are read, is handed in at start-up). A pack is the folder "resources/fonts/<fingerprint>/" holding
// "hd_texture_font_<bank>.png" per bank; each picture must be the bank's
// atlas enlarged 1, 2, 3 or 4 times in both directions. Anything missing or
// unfit leaves the game's own atlas in use. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VantorFonts {

// A decoded replacement picture: width x height pixels of R, G, B, A bytes,
// rows from the top, packed.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The game's font files, handed in at start-up: how many there are and how
// file `index` (0 to count - 1) is read as the game would load it (false
// when it cannot be read, is empty or is too large). Without them there is
// no fingerprint.
struct FontFiles {
    int count = 0;
    bool (*read)(int index, std::vector<uint8_t>& out) = nullptr;
};
void SetFontFiles(const FontFiles& files);

// Computes the fingerprint of the installed font files and logs it; called
// once the file table is installed. Only the first call does any work.
void Prepare();

// The fingerprint of a font set: 64 lower-case hexadecimal digits of a
// SHA-256 over the tag "vantor-font-packs-v1:nl3", a 0 byte and the sorted
// digests of the files with their trailing 0 bytes dropped. Empty for no
// files, or when a file is nothing but 0 bytes.
std::string Fingerprint(const std::vector<std::vector<uint8_t>>& files);

// Fills `image` with the replacement picture of font bank 0..9 whose game
// atlas is width x height texels; false, with `image` untouched, when there
// is none.
bool LoadOverride(int32_t bank, int32_t width, int32_t height, Image& image);

// The font set in use: always 0.
int CurrentSet();

}  // namespace VantorFonts
