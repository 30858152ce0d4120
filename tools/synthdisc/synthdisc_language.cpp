// The language choice's texture pack (file 31, for the first language): the
// five flags, the languages' names and the glow behind the chosen one, three
// indexed pictures placed where the screen's sprites look for them in GS
// memory. Only the first language's pack is written: the screen reads the
// pack of the language in use, which is the first until one is chosen.
#include "tools/synthdisc/synthdisc.h"

#include "tools/gamedata/tim2_writer.h"
#include "tools/synthdisc/canvas.h"

#include <string>

namespace SynthDisc {

namespace {

// Palette entries; only the first eight indices are used, which read the
// same whether or not a 256-colour table is kept in the GS's swizzled order.
constexpr uint32_t kClear = 0;
const std::vector<uint32_t> kFlagColours = {kClear,           Rgb(240, 240, 240), Rgb(200, 32, 40),
                                            Rgb(24, 48, 140), Rgb(16, 16, 16),    Rgb(240, 196, 40),
                                            Rgb(24, 140, 64), Rgb(120, 120, 120)};
const std::vector<uint32_t> kNameColours = {kClear, Rgb(236, 226, 200)};
// The glow: a warm colour in four steps of cover, faintest outside.
constexpr uint32_t Glow(uint8_t alpha) { return uint32_t(alpha) << 24 | 96u << 16 | 180u << 8 | 240u; }
const std::vector<uint32_t> kGlowColours = {kClear, Glow(0x10), Glow(0x20), Glow(0x38), Glow(0x50)};

// The indices of a canvas drawn in palette colours, one byte a texel, or two
// texels a byte (the even one in the low nibble) with `four_bits`.
Bytes Indexed(const Canvas& c, const std::vector<uint32_t>& palette, bool four_bits) {
    const size_t n = size_t(c.width()) * size_t(c.height());
    Bytes out(four_bits ? (n + 1) / 2 : n, 0);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            uint8_t index = 0;
            for (size_t i = 0; i < palette.size(); ++i)
                if (palette[i] == c.At(x, y)) index = uint8_t(i);
            const size_t at = size_t(y) * size_t(c.width()) + size_t(x);
            if (four_bits) out[at / 2] |= uint8_t(index << ((at & 1) * 4));
            else out[at] = index;
        }
    return out;
}

// A 256 x 256 indexed picture at GS block `tbp` (buffer width 256 pixels)
// with its colour table at block `cbp`.
Bytes Picture(const Canvas& c, const std::vector<uint32_t>& palette, bool four_bits, int tbp, int cbp) {
    TestTim2::Tim2Spec s;
    s.psm = four_bits ? SCE_GS_PSMT4 : SCE_GS_PSMT8;
    s.width = c.width(), s.height = c.height();
    s.tbp = tbp, s.tbw = 4, s.cbp = cbp;
    s.colours = four_bits ? 16 : 256;
    s.texels = Indexed(c, palette, four_bits);
    for (uint32_t colour : palette)
        for (int byte = 0; byte < 4; ++byte) s.colour_table.push_back(uint8_t(colour >> (8 * byte)));
    return TestTim2::MakeTim2(s);
}

// Flags of 94 x 64 at the screen's places in the picture, each framed in
// grey: three stripes across, three down, or a cross.
Bytes Flags() {
    Canvas c(256, 256);
    const int at[5][2] = {{1, 1}, {97, 1}, {1, 67}, {97, 67}, {1, 133}};
    const auto frame = [&](int i) { c.Rect(at[i][0], at[i][1], 94, 64, kFlagColours[7]); };
    const auto across = [&](int i, uint32_t a, uint32_t b, uint32_t d) {
        frame(i);
        const int x = at[i][0] + 2, y = at[i][1] + 2;
        c.Rect(x, y, 90, 20, a), c.Rect(x, y + 20, 90, 20, b), c.Rect(x, y + 40, 90, 20, d);
    };
    const auto down = [&](int i, uint32_t a, uint32_t b, uint32_t d) {
        frame(i);
        const int x = at[i][0] + 2, y = at[i][1] + 2;
        c.Rect(x, y, 30, 60, a), c.Rect(x + 30, y, 30, 60, b), c.Rect(x + 60, y, 30, 60, d);
    };
    frame(0);
    c.Rect(at[0][0] + 2, at[0][1] + 2, 90, 60, kFlagColours[3]);
    c.Rect(at[0][0] + 2, at[0][1] + 26, 90, 12, kFlagColours[1]), c.Rect(at[0][0] + 41, at[0][1] + 2, 12, 60, kFlagColours[1]);
    c.Rect(at[0][0] + 2, at[0][1] + 29, 90, 6, kFlagColours[2]), c.Rect(at[0][0] + 44, at[0][1] + 2, 6, 60, kFlagColours[2]);
    down(1, kFlagColours[3], kFlagColours[1], kFlagColours[2]);
    across(2, kFlagColours[4], kFlagColours[2], kFlagColours[5]);
    across(3, kFlagColours[2], kFlagColours[5], kFlagColours[2]);
    down(4, kFlagColours[6], kFlagColours[1], kFlagColours[2]);
    return Picture(c, kFlagColours, false, 11200, 11840);
}

// The names in the screen's boxes; the second is cut in two boxes side by
// side, its first part flush with the cut.
Bytes Names() {
    Canvas c(256, 256);
    constexpr int kScale = 3;
    const auto word = [&](int x, int y, const std::string& text) { c.Text(x, y + 10, text, kScale, kNameColours[1]); };
    word(6, 1, "ENGLISH");
    word(157 + 98 - Canvas::TextWidth("FRANC", kScale), 1, "FRANC");
    word(1 + kScale, 44, "AIS");
    word(64, 44, "DEUTSCH");
    word(6, 87, "ESPANOL");
    word(6, 130, "ITALIANO");
    return Picture(c, kNameColours, true, 11456, 11844);
}

// Glows behind a name, in the screen's boxes; the second is cut in two, its
// halves open toward the cut.
Bytes Flares() {
    Canvas c(256, 256);
    const auto glow = [&](int x, int y, int w, int h, bool left, bool right) {
        for (int step = 1; step <= 4; ++step) {
            const int in = (step - 1) * 5;
            const int x0 = left ? x + in : x, x1 = right ? x + w - in : x + w;
            c.Rect(x0, y + in, x1 - x0, h - 2 * in, kGlowColours[size_t(step)]);
        }
    };
    glow(1, 1, 168, 60, true, true);
    glow(171, 1, 84, 60, true, false);
    glow(1, 63, 84, 60, false, true);
    glow(87, 63, 168, 60, true, true);
    glow(1, 125, 168, 60, true, true);
    glow(1, 187, 168, 60, true, true);
    return Picture(c, kGlowColours, false, 11584, 11845);
}

}  // namespace

void AddLanguageScreen(TestData::DataSet& set) {
    set.Add(kLangSelTextures, TestTim2::MakePack({Flags(), Names(), Flares()}, true)).name = "lang_sel_0.pk4";
}

}  // namespace SynthDisc
