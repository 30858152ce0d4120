// Pictures for the synthetic disc: plain shapes and capital letters of a
// 5x7 pixel font on an RGBA canvas, turned into the pixel forms the game's
// textures use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SynthDisc {

// Colours are 0xAABBGGRR with the console's alpha: 0x80 is opaque.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return 0x80000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | r; }

class Canvas {
public:
    Canvas(int width, int height, uint32_t fill = 0);
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t At(int x, int y) const;

    void Rect(int x, int y, int w, int h, uint32_t colour);
    void Circle(int cx, int cy, int radius, uint32_t colour);
    // A square standing on a corner, `radius` from its centre to a corner.
    void Diamond(int cx, int cy, int radius, uint32_t colour);
    // Capital letters, digits and . , ? ! - ' : / (lower case is drawn as
    // capitals, anything else as a gap); each font pixel is scale x scale.
    void Text(int x, int y, const std::string& text, int scale, uint32_t colour);
    // The width Text takes: 6 font pixels per character, less the last gap.
    static int TextWidth(const std::string& text, int scale);

    // 32-bit texels, red, green, blue and alpha bytes.
    std::vector<uint8_t> Ct32() const;
    // 4-bit texels, the even texel in the low nibble: index 1 where a pixel
    // is set, 0 elsewhere.
    std::vector<uint8_t> Mask4() const;

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
};

// One character of the font: 7 rows of 5 bits, the top row first and the
// leftmost pixel in bit 4; none for a character the font lacks.
const uint8_t* FontGlyph(char c);

}  // namespace SynthDisc
