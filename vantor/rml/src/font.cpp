/*
 * Loads font files through FreeType, picks a face for a family, style and weight, and turns text
 * into textured quads. Loading keeps only the file bytes and a description; a FreeType face is
 * opened for each face and pixel size when first requested, then cached. Measuring or building
 * text rasterises missing glyphs into shared atlas pages and marks those pages dirty. Textures are
 * therefore to be fetched after the meshes are built, when GetAtlasTexture uploads what changed.
 * All state hangs off g_fonts, which exists between FontsInitialise and FontsShutdown.
 */
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Rml::Detail {
namespace {

constexpr int kPageSize = 512;
constexpr int kMaxPixelSize = 512;

struct Face {
    String family;  // lower case
    Style::FontStyle style = Style::FontStyle::Normal;
    int weight = 400;
    bool fallback = false;
    // FreeType reads a memory font in place, so these bytes must outlive each face opened on them.
    // The shared pointer keeps their address fixed when the faces vector grows.
    std::shared_ptr<String> data;
};

struct Page {
    int width = kPageSize, height = kPageSize;
    Vector<byte> rgba;
    // Next free position, and the height of the tallest glyph in the current row. Starting at 1
    // leaves an empty border at the page edge.
    int x = 1, y = 1, row = 0;
    TextureHandle texture = 0;
    bool dirty = true;
};

struct Glyph {
    float advance = 0;
    int left = 0, top = 0, width = 0, height = 0;
    // A page of -1 means there is nothing to draw, as for a space; the advance still counts.
    int page = -1, px = 0, py = 0;
};

class SizedFace;

struct Fonts {
    FT_Library library = nullptr;
    Vector<Face> faces;
    // Held by pointer so that handles given to callers stay valid when the vector grows.
    Vector<std::unique_ptr<SizedFace>> handles;
    Vector<Page> pages;
};
Fonts* g_fonts = nullptr;

String Lower(String s) {
    // The cast matters: tolower is undefined for negative char values, which UTF-8 bytes can be.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

SizedFace* GetSized(int face_index, int size);

// Places a glyph bitmap in an atlas page with room for it.
bool Pack(int w, int h, int& page, int& px, int& py) {
    auto& pages = g_fonts->pages;
    for (size_t i = 0; i < pages.size(); ++i) {
        Page& p = pages[i];
        // The row is full, so start the next one below its tallest glyph. On a 512 page with x =
        // 500, y = 1 and row = 30, a glyph 20 wide moves to x = 1, y = 32.
        if (p.x + w + 1 > p.width) {
            p.x = 1;
            p.y += p.row + 1;
            p.row = 0;
        }
        if (p.x + w + 1 <= p.width && p.y + h + 1 <= p.height) {
            page = int(i);
            px = p.x;
            py = p.y;
            // The extra pixel keeps neighbouring glyphs apart, so sampling at an edge does not
            // pick up the next one.
            p.x += w + 1;
            p.row = std::max(p.row, h);
            return true;
        }
    }
    Page p;
    // An oversized glyph gets a page of its own size plus a border: a width of 600 gives a page
    // 602 wide.
    p.width = std::max(kPageSize, w + 2);
    p.height = std::max(kPageSize, h + 2);
    p.rgba.assign(size_t(p.width) * size_t(p.height) * 4, 0);
    pages.push_back(std::move(p));
    Page& np = pages.back();
    page = int(pages.size() - 1);
    px = 1;
    py = 1;
    np.x = 1 + w + 1;
    np.row = h;
    return true;
}

class SizedFace final : public FontHandle {
public:
    // On failure face_ stays null and the metrics stay zero; GetSized then reports the handle as
    // null.
    SizedFace(int face_index, int px) : face_index_(face_index) {
        size = px;
        const Face& f = g_fonts->faces[size_t(face_index)];
        if (FT_New_Memory_Face(g_fonts->library, reinterpret_cast<const FT_Byte*>(f.data->data()),
                               FT_Long(f.data->size()), 0, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        // Fonts with only fixed bitmap sizes can refuse the requested size; the first available
        // one is used instead.
        if (FT_Set_Pixel_Sizes(face_, 0, FT_UInt(px)) != 0 && face_->num_fixed_sizes > 0)
            FT_Select_Size(face_, 0);
        // FreeType metrics are in 1/64 pixel, so 832 becomes 13. The descender is negative below
        // the baseline and is negated to give a positive depth.
        ascent = float(face_->size->metrics.ascender) / 64.f;
        descent = -float(face_->size->metrics.descender) / 64.f;
        line_spacing = float(face_->size->metrics.height) / 64.f;
    }
    ~SizedFace() override {
        if (face_) FT_Done_Face(face_);
    }
    int FaceIndex() const { return face_index_; }
    bool Valid() const { return face_ != nullptr; }
    bool HasChar(char32_t c) const { return face_ && FT_Get_Char_Index(face_, FT_ULong(c)) != 0; }

    // The glyph of c from this face or, when it lacks it, from the first
    // fallback face that has it.
    std::pair<SizedFace*, const Glyph*> Resolve(char32_t c) {
        if (!HasChar(c)) {
            // Fallbacks are tried in load order at this handle's size, which may open new sized
            // faces. If none has the character, this face's own missing-glyph image is used.
            for (size_t i = 0; i < g_fonts->faces.size(); ++i) {
                if (!g_fonts->faces[i].fallback || int(i) == face_index_) continue;
                SizedFace* fb = GetSized(int(i), size);
                if (fb && fb->HasChar(c)) return {fb, fb->GlyphOf(c)};
            }
        }
        return {this, GlyphOf(c)};
    }

    float Measure(std::string_view text) override {
        float width = 0;
        // Each call overwrites the width, so the last glyph's pen position plus advance remains;
        // empty text gives 0.
        Walk(text, [&](SizedFace*, const Glyph* g, float pen) { width = pen + g->advance; });
        return width;
    }

    void BuildText(std::string_view text, Vector2f origin, ColourbPremultiplied colour,
                   std::map<int, GlyphMesh>& meshes) override {
        // Whole-pixel positions line texels up with screen pixels and keep glyphs sharp.
        const float bx = std::round(origin.x), by = std::round(origin.y);
        Walk(text, [&](SizedFace*, const Glyph* g, float pen) {
            if (g->page < 0 || g->width <= 0 || g->height <= 0) return;
            const Page& p = g_fonts->pages[size_t(g->page)];
            GlyphMesh& m = meshes[g->page];
            const int base = int(m.vertices.size());
            // The bitmap's top is measured upwards from the baseline while y grows downwards:
            // baseline 100, top 9 and height 11 give a quad from 91 to 102.
            const float x0 = bx + std::round(pen) + float(g->left), y0 = by - float(g->top);
            const float x1 = x0 + float(g->width), y1 = y0 + float(g->height);
            const float u0 = float(g->px) / float(p.width), v0 = float(g->py) / float(p.height);
            const float u1 = float(g->px + g->width) / float(p.width), v1 = float(g->py + g->height) / float(p.height);
            m.vertices.push_back({{x0, y0}, colour, {u0, v0}});
            m.vertices.push_back({{x1, y0}, colour, {u1, v0}});
            m.vertices.push_back({{x1, y1}, colour, {u1, v1}});
            m.vertices.push_back({{x0, y1}, colour, {u0, v1}});
            // Two triangles share the 0-2 diagonal. The base offset lets quads accumulate in one
            // mesh; the second glyph uses 4, 5, 6, 4, 6, 7.
            for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(base + i);
        });
    }

private:
    template <typename F>
    void Walk(std::string_view text, F&& f) {
        const String s(text);
        size_t pos = 0;
        float pen = 0;
        SizedFace* prev_face = nullptr;
        FT_UInt prev_index = 0;
        while (pos < s.size()) {
            char32_t c = NextUtf8(s, pos);
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
            auto [owner, glyph] = Resolve(c);
            const FT_UInt index = owner->face_ ? FT_Get_Char_Index(owner->face_, FT_ULong(c)) : 0;
            // Kerning pairs are glyph indices within one face, so none applies across a switch to
            // a fallback, at the start, or next to a missing glyph.
            if (prev_face == owner && owner->face_ && prev_index && index && FT_HAS_KERNING(owner->face_)) {
                FT_Vector k{};
                if (FT_Get_Kerning(owner->face_, prev_index, index, FT_KERNING_DEFAULT, &k) == 0)
                    pen += float(k.x >> 6);
            }
            // The pen passed here includes kerning but not yet this glyph's advance.
            f(owner, glyph, pen);
            pen += glyph->advance;
            prev_face = owner;
            prev_index = index;
        }
    }

    const Glyph* GlyphOf(char32_t c) {
        auto it = glyphs_.find(c);
        // Failed loads are cached too, as empty glyphs, so they are not tried again.
        if (it != glyphs_.end()) return &it->second;
        Glyph g;
        if (face_) {
            const FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(c));
            if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) == 0) {
                g.advance = float(face_->glyph->advance.x >> 6);
                if (c != ' ' && FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                    const FT_Bitmap& bm = face_->glyph->bitmap;
                    // Only 8-bit coverage bitmaps are copied; with other formats the glyph keeps
                    // its advance and draws nothing.
                    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0 &&
                        bm.width < 4096 && bm.rows < 4096) {
                        g.left = face_->glyph->bitmap_left;
                        g.top = face_->glyph->bitmap_top;
                        g.width = int(bm.width);
                        g.height = int(bm.rows);
                        Pack(g.width, g.height, g.page, g.px, g.py);
                        // Taken after Pack, which may add a page and move the vector's storage.
                        Page& p = g_fonts->pages[size_t(g.page)];
                        for (int y = 0; y < g.height; ++y)
                            for (int x = 0; x < g.width; ++x) {
                                // Bitmap rows can be padded, so a row starts at a multiple of the
                                // pitch, not of the width.
                                const byte a = bm.buffer[size_t(y) * size_t(std::abs(bm.pitch)) + size_t(x)];
                                byte* d = &p.rgba[(size_t(g.py + y) * size_t(p.width) + size_t(g.px + x)) * 4];
                                d[0] = d[1] = d[2] = d[3] = a;  // white, premultiplied
                            }
                        p.dirty = true;
                    }
                }
            }
        }
        // Map nodes do not move on rehash, so returned pointers last as long as this SizedFace.
        return &glyphs_.emplace(c, g).first->second;
    }

    int face_index_;
    FT_Face face_ = nullptr;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

SizedFace* GetSized(int face_index, int size) {
    // Handles that failed to open stay in the list, so a bad face and size pair is not reopened on
    // each request.
    for (auto& h : g_fonts->handles)
        if (h->FaceIndex() == face_index && h->size == size) return h->Valid() ? h.get() : nullptr;
    g_fonts->handles.push_back(std::make_unique<SizedFace>(face_index, size));
    return g_fonts->handles.back()->Valid() ? g_fonts->handles.back().get() : nullptr;
}

}  // namespace

bool FontsInitialise() {
    if (g_fonts) return true;
    auto* fonts = new Fonts;
    if (FT_Init_FreeType(&fonts->library) != 0) {
        delete fonts;
        return false;
    }
    g_fonts = fonts;
    return true;
}

void FontsShutdown() {
    if (!g_fonts) return;
    if (RenderInterface* render = GetRenderInterface())
        for (Page& p : g_fonts->pages)
            if (p.texture) render->ReleaseTexture(p.texture);
    // Order matters: the handles close their faces while the library still exists, and the font
    // bytes go last, with g_fonts.
    g_fonts->handles.clear();
    FT_Done_FreeType(g_fonts->library);
    delete g_fonts;
    g_fonts = nullptr;
}

bool FontsLoadFace(const String& path, bool fallback, Style::FontWeight weight) {
    if (!g_fonts) {
        Log::Message(Log::LT_ERROR, "Cannot load font face '%s' before Rml::Initialise.", path.c_str());
        return false;
    }
    auto data = std::make_shared<String>();
    if (!LoadFile(path, *data) || data->empty()) {
        Log::Message(Log::LT_ERROR, "Failed to load font face from '%s': the file could not be read.", path.c_str());
        return false;
    }
    FT_Face face = nullptr;
    // Opened only to check the file and read its description; SizedFace opens its own face on the
    // same bytes later.
    if (FT_New_Memory_Face(g_fonts->library, reinterpret_cast<const FT_Byte*>(data->data()), FT_Long(data->size()), 0,
                           &face) != 0) {
        Log::Message(Log::LT_ERROR, "Failed to load font face from '%s': not a font FreeType can read.", path.c_str());
        return false;
    }
    if (!face->charmap || !face->family_name) {
        Log::Message(Log::LT_ERROR, "Font face '%s' has no Unicode character map or family name.", path.c_str());
        FT_Done_Face(face);
        return false;
    }
    Face f;
    f.family = Lower(face->family_name);
    f.style = (face->style_flags & FT_STYLE_FLAG_ITALIC) ? Style::FontStyle::Italic : Style::FontStyle::Normal;
    // An explicit weight wins, then the font's OS/2 table if its value is within 1 to 1000, then
    // the bold flag.
    if (weight != Style::FontWeight::Auto) {
        f.weight = int(weight);
    } else {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000)
            f.weight = os2->usWeightClass;
        else
            f.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    }
    f.fallback = fallback;
    f.data = std::move(data);
    FT_Done_Face(face);
    // Sized faces refer to entries by index, so faces are only appended.
    g_fonts->faces.push_back(std::move(f));
    return true;
}

FontHandle* GetFontHandle(const String& family, Style::FontStyle style, int weight, float size) {
    if (!g_fonts || family.empty()) return nullptr;
    const String want = Lower(family);
    int best = -1;
    // A style mismatch adds 10000 to outweigh the weight difference. Asking for italic 700, an
    // italic 400 face scores 300 and beats a normal 700 face at 10000.
    int best_score = 0;
    for (size_t i = 0; i < g_fonts->faces.size(); ++i) {
        const Face& f = g_fonts->faces[i];
        if (f.family != want) continue;
        // Same style first, then the nearest weight; earlier faces win ties.
        const int score = (f.style == style ? 0 : 10000) + std::abs(f.weight - weight);
        if (best < 0 || score < best_score) {
            best = int(i);
            best_score = score;
        }
    }
    if (best < 0) return nullptr;
    // A size of 15.5 becomes 16, 0.2 becomes 1 and 600 becomes 512.
    const int px = std::clamp(int(std::lround(size)), 1, kMaxPixelSize);
    return GetSized(best, px);
}

TextureHandle GetAtlasTexture(int page) {
    if (!g_fonts || page < 0 || size_t(page) >= g_fonts->pages.size()) return 0;
    Page& p = g_fonts->pages[size_t(page)];
    // A new upload replaces the old texture, so a handle from an earlier call may be stale. Page
    // sizes and glyph positions do not change, so texture coordinates already built stay correct.
    if (p.dirty || !p.texture) {
        RenderInterface* render = GetRenderInterface();
        if (!render) return 0;
        if (p.texture) render->ReleaseTexture(p.texture);
        p.texture = render->GenerateTexture(Span<const byte>(p.rgba.data(), p.rgba.size()), {p.width, p.height});
        p.dirty = false;
    }
    return p.texture;
}

}  // namespace Rml::Detail
