// Font faces loaded through the file interface, sized handles with their
// metrics, and glyph atlases handed to the render interface.
#pragma once

#include <string_view>

#include "internal.h"

namespace Rml::Detail {

struct GlyphMesh {
    Vector<Vertex> vertices;
    Vector<int> indices;
};

class FontHandle {
public:
    virtual ~FontHandle() = default;
    float ascent = 0, descent = 0, line_spacing = 0;
    int size = 0;
    // Width of UTF-8 text: glyph advances plus kerning.
    virtual float Measure(std::string_view text) = 0;
    // Appends glyph quads of text with its baseline starting at origin, one
    // mesh per atlas page.
    virtual void BuildText(std::string_view text, Vector2f origin, ColourbPremultiplied colour,
                           std::map<int, GlyphMesh>& meshes) = 0;
};

bool FontsInitialise();
void FontsShutdown();
bool FontsLoadFace(const String& path, bool fallback, Style::FontWeight weight);
// The face of the family that best matches style and weight at the given
// pixel size; null when the family is unknown.
FontHandle* GetFontHandle(const String& family, Style::FontStyle style, int weight, float size);
// The texture of an atlas page, regenerated when glyphs were added to it.
TextureHandle GetAtlasTexture(int page);

}  // namespace Rml::Detail
