#include "tools/synthdisc/synthdisc_pages.h"

#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "tools/gamedata/tim2_writer.h"

#include <algorithm>
#include <string>

namespace SynthDisc {

namespace {

using TestB2d::Writer;

constexpr int kScale1 = 1024;
constexpr uint32_t kTextureColour = 0x80808080u;
// The hidden item every label fades.
constexpr int kTimer = 900;
constexpr int kTextureWidth = 256;
constexpr int kWordScale = 2, kWordPad = 2;

int Log2Up(int v) {
    int n = 0;
    while ((1 << n) < v) ++n;
    return n;
}

struct Cell {
    int u, v, w, h;
};

// Places each textured piece's cell on shelves of a 256-texel-wide texture.
std::vector<Cell> PlaceCells(const std::vector<PagePiece>& pieces, int* height) {
    std::vector<Cell> cells(pieces.size(), Cell{0, 0, 0, 0});
    int x = 0, y = 0, shelf = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PagePiece& p = pieces[i];
        int w = 0, h = 0;
        if (p.kind == PagePiece::kWord) {
            w = Canvas::TextWidth(p.text, kWordScale) + 2 * kWordPad;
            h = 7 * kWordScale + 2 * kWordPad;
        } else if (p.kind == PagePiece::kMark || p.kind == PagePiece::kArrow || p.kind == PagePiece::kFrame) {
            w = p.w, h = p.h;
        } else {
            continue;
        }
        w = std::min(w, kTextureWidth);
        if (x + w > kTextureWidth) x = 0, y += shelf, shelf = 0;
        cells[i] = {x, y, w, h};
        x += w;
        shelf = std::max(shelf, h);
    }
    *height = y + shelf;
    return cells;
}

Bytes Texture(const std::vector<PagePiece>& pieces, const std::vector<Cell>& cells, int height) {
    Canvas c(kTextureWidth, 1 << Log2Up(std::max(height, 8)));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PagePiece& p = pieces[i];
        const Cell& cell = cells[i];
        if (p.kind == PagePiece::kWord) c.Text(cell.u + kWordPad, cell.v + kWordPad, p.text, kWordScale, p.colour);
        else if (p.kind == PagePiece::kMark) c.Rect(cell.u, cell.v, cell.w, cell.h, p.colour);
        else if (p.kind == PagePiece::kFrame) {
            c.Rect(cell.u, cell.v, cell.w, 2, p.colour), c.Rect(cell.u, cell.v + cell.h - 2, cell.w, 2, p.colour);
            c.Rect(cell.u, cell.v, 2, cell.h, p.colour), c.Rect(cell.u + cell.w - 2, cell.v, 2, cell.h, p.colour);
        } else if (p.kind == PagePiece::kArrow) c.Diamond(cell.u + cell.w / 2, cell.v + cell.h / 2, std::min(cell.w, cell.h) / 2 - 1, p.colour);
    }
    return PictureFile(c, 0);
}

}  // namespace

Bytes PageLayout(const std::vector<PagePiece>& pieces, const std::vector<const char*>& labels,
                 const std::vector<const char*>& hiding) {
    int height = 0;
    const std::vector<Cell> cells = PlaceCells(pieces, &height);
    Writer w;
    w.Label("_RegistSprite_").TexLoad("page", 0).Rect(kTimer, 0x00000000u, 4, 4);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PagePiece& p = pieces[i];
        const Cell& cell = cells[i];
        switch (p.kind) {
            case PagePiece::kPanel: w.Rect(p.id, p.colour, p.w, p.h, 0, p.parent); break;
            case PagePiece::kHook: w.HookItem(p.id, p.w, p.h, 0, p.name, p.parent); break;
            case PagePiece::kGroup: w.Group(p.id, p.name, p.parent); break;
            default: w.Sprite(p.id, 0, cell.u, cell.v, cell.w, cell.h, 0, p.name, p.parent); break;
        }
    }
    w.Select(kTimer).KeyXform(0, 0, kScale1, kScale1, 0, 0);
    for (const PagePiece& p : pieces) {
        w.Select(p.id).KeyXform(p.x, p.y, kScale1, kScale1, p.alpha, 0);
        // A group's colour multiplies its pieces' colours: 0x80 keeps them.
        if (p.kind == PagePiece::kGroup) {
            w.KeyRgb(kTextureColour, 0);
            continue;
        }
        if (p.centred) w.Anchor(kScale1 / 2, kScale1 / 2);
        if (p.rot != 0) w.KeyRot(p.rot, 0);
        // Hooks print in the item's colour; textured pieces keep their texels.
        if (p.kind == PagePiece::kHook) w.KeyRgb(p.colour, 0);
        else if (p.kind != PagePiece::kPanel) w.KeyRgb(kTextureColour, 0);
        // Drawn once across and down; the screens measure a piece by its size
        // times these counts.
        w.Repeat(1, 1);
    }
    w.End();
    // A label clears a part's keys only before the first key it adds to that
    // part, so each further piece's fade is a nested label with the replace
    // flag: the label runs on through them until its End.
    const auto fade = [&](const char* label, bool out) {
        w.Label(label, 1).Select(kTimer).KeyAlpha(0, 0).KeyAlpha(0, 4);
        if (!hiding.empty())
            for (const PagePiece& p : pieces) {
                if (p.kind == PagePiece::kGroup) continue;
                w.Label((std::string(label) + "/" + std::to_string(p.id)).c_str(), 1).Select(p.id);
                w.KeyAlpha(out ? p.alpha : 0, 0).KeyAlpha(out ? 0 : p.alpha, 4);
            }
        w.End();
    };
    for (const char* label : labels) fade(label, false);
    for (const char* label : hiding) fade(label, true);
    // The key pool is as large as the largest section: this one makes room
    // for the labels' keys beside those the pieces keep from above (a
    // transform, a colour and a repeat, eight keys a piece, and the timer's;
    // two more a piece for the fades in and out).
    w.Label("_keys_");
    for (size_t i = 0; i < (hiding.empty() ? 10 : 12) * pieces.size() + 32; ++i) w.Nop();
    w.End();
    return TestPhf::Package({{"page.b2d", w.Bytes()}, {"page.tm2", Texture(pieces, cells, height)}});
}

namespace {

// The picture's TEX0 (in its TIM2 header) with the texture's size as powers
// of two, which the game reads the picture's buffer width from.
Bytes WithSize(Bytes tim2, int width, int height) {
    constexpr size_t kTex0 = 16 + 24;
    uint64_t tex0 = 0;
    for (int i = 0; i < 8; ++i) tex0 |= uint64_t(tim2[kTex0 + size_t(i)]) << (8 * i);
    tex0 |= uint64_t(Log2Up(width)) << 26 | uint64_t(Log2Up(height)) << 30;
    TestTim2::Put(tim2, kTex0, tex0, 8);
    return tim2;
}

}  // namespace

Bytes PictureFile(const Canvas& c, int tbp) {
    TestTim2::Tim2Spec s;
    s.width = c.width(), s.height = c.height();
    s.tbp = tbp, s.tbw = std::max(1, c.width() / 64);
    // Sixteen colours or fewer: 4-bit texels (the even texel in the low
    // nibble) over a colour table placed after the texels; else 32-bit.
    std::vector<uint32_t> colours = {0};
    std::vector<uint8_t> index(size_t(c.width()) * size_t(c.height()), 0);
    for (int y = 0; y < c.height() && colours.size() <= 16; ++y)
        for (int x = 0; x < c.width(); ++x) {
            const uint32_t colour = c.At(x, y);
            auto at = std::find(colours.begin(), colours.end(), colour);
            if (at == colours.end()) at = colours.insert(colours.end(), colour);
            index[size_t(y) * size_t(c.width()) + size_t(x)] = uint8_t(at - colours.begin());
        }
    if (colours.size() > 16) {
        s.cbp = 0;
        s.texels = c.Ct32();
        return WithSize(TestTim2::MakeTim2(s), c.width(), c.height());
    }
    s.psm = SCE_GS_PSMT4;
    s.colours = 16;
    s.cbp = tbp + c.width() * c.height() / 2 / 256;
    s.texels.assign(index.size() / 2, 0);
    for (size_t i = 0; i < index.size(); ++i) s.texels[i / 2] |= uint8_t(index[i] << (i % 2 ? 4 : 0));
    for (size_t i = 0; i < 16; ++i) {
        const uint32_t colour = i < colours.size() ? colours[i] : 0;
        for (int k = 0; k < 4; ++k) s.colour_table.push_back(uint8_t(colour >> (8 * k)));
    }
    return WithSize(TestTim2::MakeTim2(s), c.width(), c.height());
}

Bytes WordsPicture(const char* words, int width, int height, uint32_t colour) {
    constexpr int kMenuPictureBlock = 0x2CC4;
    Canvas c(width, height, Rgb(40, 40, 44));
    c.Rect(4, 4, width - 8, height - 8, colour);
    c.Text(8, height / 2 - 7, words, 2, Rgb(20, 20, 24));
    return PictureFile(c, kMenuPictureBlock);
}

}  // namespace SynthDisc
