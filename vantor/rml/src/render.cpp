// Geometry of backgrounds, borders, image decorators, images and text,
// compiled once and redrawn until what it shows changes; the painting order
// with clipping and transforms; hit testing in the reverse order.
#include <algorithm>
#include <cmath>
#include <optional>

#include "font.h"
#include "internal.h"

namespace Rml::Detail {
namespace {

// Mirrors what the render interface was last told, so that Apply can skip redundant calls. The
// defaults assume that scissor and transform are both off when a document starts.
struct RenderState {
    RenderInterface* render = nullptr;
    bool scissor_on = false;
    Rectanglei scissor;
    bool transform_on = false;
    Matrix4f transform;
};

void AddQuad(GlyphMesh& m, Rectanglef r, ColourbPremultiplied c, Rectanglef uv = {}) {
    // Drops empty or inverted rectangles, for instance a background whose borders use up the whole
    // box.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    // Indices are relative to the whole mesh: the second quad has base 4 and adds 4, 5, 6 and 4,
    // 6, 7.
    const int base = int(m.vertices.size());
    m.vertices.push_back({r.p0, c, uv.p0});
    m.vertices.push_back({{r.p1.x, r.p0.y}, c, {uv.p1.x, uv.p0.y}});
    m.vertices.push_back({r.p1, c, uv.p1});
    m.vertices.push_back({{r.p0.x, r.p1.y}, c, {uv.p0.x, uv.p1.y}});
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(base + i);
}

// Stores a mesh under its handle, which ReleaseGeometry later gives back. A page of 0 or more
// names a glyph atlas page; -1 means the texture passed here is used as it is.
void Compile(ElementData& d, GlyphMesh& m, int page, TextureHandle texture) {
    RenderInterface* render = GetRenderInterface();
    if (!render || m.indices.empty()) return;
    const CompiledGeometryHandle h = render->CompileGeometry(m.vertices, m.indices);
    if (h) d.geometry.push_back({h, page, texture});
}

void Build(Element* e, float opacity) {
    ElementData& d = e->Data();
    const ComputedValues& cv = d.computed;
    // Compiled geometry is kept while style, box, fragments, text runs and effective opacity are
    // unchanged. Opacity belongs here because it is baked into the vertex colours.
    if (d.geometry_built && d.geometry_style == cv && d.geometry_box == d.box && d.geometry_fragments == d.fragments &&
        d.geometry_runs == d.runs && d.geometry_opacity == opacity)
        return;
    // Must come before geometry_built is set, since releasing clears that flag.
    ReleaseGeometry(e);
    d.geometry_built = true;
    d.geometry_style = cv;
    d.geometry_box = d.box;
    d.geometry_fragments = d.fragments;
    d.geometry_runs = d.runs;
    d.geometry_opacity = opacity;
    if (d.is_text) {
        FontHandle* font = GetFontHandle(cv.font_family, cv.font_style, cv.font_weight, cv.font_size);
        if (!font) return;
        // Glyphs are grouped by atlas page because each compiled mesh is drawn with a single
        // texture.
        std::map<int, GlyphMesh> meshes;
        const ColourbPremultiplied colour = cv.color.ToPremultiplied(opacity);
        for (const TextRun& run : d.runs) font->BuildText(run.text, run.baseline, colour, meshes);
        for (auto& [page, mesh] : meshes) Compile(d, mesh, page, 0);
        return;
    }
    Vector<Rectanglef> boxes = d.fragments;
    // Without fragments the element is one border box at the local origin; RenderElement adds the
    // position when drawing.
    if (boxes.empty()) boxes.push_back(Rectanglef::FromSize(d.box.GetSize(BoxArea::Border)));
    GlyphMesh mesh;
    const float bt = cv.border_width[0], br = cv.border_width[1], bb = cv.border_width[2], bl = cv.border_width[3];
    for (const Rectanglef& r : boxes) {
        if (cv.background_color.alpha > 0)
            AddQuad(mesh, Rectanglef::FromCorners({r.Left() + bl, r.Top() + bt}, {r.Right() - br, r.Bottom() - bb}),
                    cv.background_color.ToPremultiplied(opacity));
        // Top, right, bottom, left, the same order as border_width and border_color. The top and
        // bottom sides own the corners, so translucent borders do not overlap: in a 100x50 box
        // with 2-pixel borders the left side runs from y 2 to 48.
        const Rectanglef sides[4] = {
            Rectanglef::FromCorners(r.p0, {r.Right(), r.Top() + bt}),
            Rectanglef::FromCorners({r.Right() - br, r.Top() + bt}, {r.Right(), r.Bottom() - bb}),
            Rectanglef::FromCorners({r.Left(), r.Bottom() - bb}, r.p1),
            Rectanglef::FromCorners({r.Left(), r.Top() + bt}, {r.Left() + bl, r.Bottom() - bb}),
        };
        for (int s = 0; s < 4; ++s)
            if (cv.border_width[s] > 0 && cv.border_color[s].alpha > 0)
                AddQuad(mesh, sides[s], cv.border_color[s].ToPremultiplied(opacity));
    }
    // Meshes are drawn in the order they are compiled: background and borders, then the decorator,
    // then the image.
    Compile(d, mesh, -1, 0);
    const Rectanglef full{{0, 0}, {1, 1}};
    if (!cv.decorator_image.empty()) {
        Vector2i dims;
        if (const TextureHandle tex = GetTexture(cv.decorator_image, dims)) {
            GlyphMesh m;
            // White vertices leave the texture's colours alone apart from opacity, and the 0 to 1
            // coordinates stretch the image over the whole padding box.
            AddQuad(m, Rectanglef::FromPositionSize(d.box.GetPosition(BoxArea::Padding), d.box.GetSize(BoxArea::Padding)),
                    Colourb(255, 255, 255).ToPremultiplied(opacity), full);
            Compile(d, m, -1, tex);
        }
    }
    if (d.tag == "img" && d.image_texture) {
        GlyphMesh m;
        AddQuad(m, Rectanglef::FromPositionSize(d.box.GetPosition(BoxArea::Content), d.box.GetSize(BoxArea::Content)),
                Colourb(255, 255, 255).ToPremultiplied(opacity), full);
        Compile(d, m, -1, d.image_texture);
    }
}

// The second number puts positioned elements above static ones at the same level. z-index -1 gives
// (-1,1), static (0,0), positioned auto (0,1) and z-index 2 gives (2,1), painted in that order.
std::pair<int, int> PaintKey(const Element* e) {
    const ComputedValues& cv = e->Data().computed;
    if (e->Data().is_text || cv.position == Position::Static) return {0, 0};
    return {cv.z_index_auto ? 0 : cv.z_index, 1};
}

Vector<Element*> PaintOrder(Element* e) {
    Vector<Element*> children;
    for (auto& c : e->Data().children) children.push_back(c.get());
    // Must be stable so that equal keys keep document order. Only siblings are compared, so a
    // z-index never lifts a child out of its parent.
    std::stable_sort(children.begin(), children.end(),
                     [](const Element* a, const Element* b) { return PaintKey(a) < PaintKey(b); });
    return children;
}

Rectanglei PaddingRect(const Element* e) {
    const Vector2f p = ScrolledOffset(e) + e->Data().box.GetPosition(BoxArea::Padding);
    const Vector2f s = e->Data().box.GetSize(BoxArea::Padding);
    // Rounds both edges rather than the size, so boxes sharing an edge round it alike: left 10.4
    // and width 20.3 give 10 to 31.
    return Rectanglei::FromCorners({int(std::lround(p.x)), int(std::lround(p.y))},
                                   {int(std::lround(p.x + s.x)), int(std::lround(p.y + s.y))});
}

Rectanglei Intersect(const Rectanglei& a, const Rectanglei& b) {
    Rectanglei r{{std::max(a.Left(), b.Left()), std::max(a.Top(), b.Top())},
                 {std::min(a.Right(), b.Right()), std::min(a.Bottom(), b.Bottom())}};
    // Disjoint rectangles collapse to zero size instead of going negative: 0..10 and 20..30 give
    // 20..20, which clips everything away.
    if (r.p1.x < r.p0.x) r.p1.x = r.p0.x;
    if (r.p1.y < r.p0.y) r.p1.y = r.p0.y;
    return r;
}

// Brings the interface to the wanted state with as few calls as possible. An empty optional means
// off. The region is set before scissoring is enabled, so an outdated one is never active.
void Apply(RenderState& rs, const std::optional<Rectanglei>& clip, const std::optional<Matrix4f>& transform) {
    if (clip) {
        if (!rs.scissor_on || !(rs.scissor == *clip)) {
            rs.render->SetScissorRegion(*clip);
            rs.scissor = *clip;
        }
        if (!rs.scissor_on) rs.render->EnableScissorRegion(true);
        rs.scissor_on = true;
    } else if (rs.scissor_on) {
        rs.render->EnableScissorRegion(false);
        rs.scissor_on = false;
    }
    if (transform) {
        if (!rs.transform_on || !(rs.transform == *transform)) {
            rs.render->SetTransform(&*transform);
            rs.transform = *transform;
            rs.transform_on = true;
        }
    } else if (rs.transform_on) {
        rs.render->SetTransform(nullptr);
        rs.transform_on = false;
    }
}

Matrix4f LocalTransform(const Element* e) {
    const ElementData& d = e->Data();
    const Vector2f size = d.box.GetSize(BoxArea::Border);
    // The pivot is the centre of the border box: the last factor moves it to the origin, the
    // operations apply there and the first factor moves it back.
    const Vector2f origin = ScrolledOffset(e) + size / 2.f;
    Matrix4f m = Matrix4f::Translate(origin.x, origin.y);
    for (const TransformOp& op : d.computed.transform) {
        switch (op.kind) {
            // Percentages refer to the element's own border box, so 50% of a 200 wide element
            // shifts it by 100.
            case TransformOp::Translate:
                m = m * Matrix4f::Translate(op.ua == Unit::Percent ? op.a * size.x / 100.f : op.a,
                                            op.ub == Unit::Percent ? op.b * size.y / 100.f : op.b);
                break;
            case TransformOp::Scale: m = m * Matrix4f::Scale(op.a, op.b); break;
            case TransformOp::Rotate: m = m * Matrix4f::RotateZ(op.a); break;
        }
    }
    return m * Matrix4f::Translate(-origin.x, -origin.y);
}

void RenderElement(Element* e, RenderState& rs, float parent_opacity, std::optional<Rectanglei> clip,
                   std::optional<Matrix4f> transform) {
    ElementData& d = e->Data();
    if (!d.laid_out) return;
    const ComputedValues& cv = d.computed;
    if (!d.is_text && cv.display == Display::None) return;
    const float opacity = parent_opacity * (d.is_text ? 1.f : cv.opacity);
    if (!d.is_text && !cv.transform.empty()) {
        const Matrix4f local = LocalTransform(e);
        transform = transform ? *transform * local : local;
    }
    // Hidden elements skip only their own geometry; the children are still visited, as they may be
    // visible themselves.
    if (cv.visibility == Visibility::Visible && opacity > 0) {
        Build(e, opacity);
        if (!d.geometry.empty()) {
            Apply(rs, clip, transform);
            const Vector2f translation = ScrolledOffset(e);
            for (const auto& g : d.geometry) {
                // The atlas texture is looked up at each draw, so the compiled geometry stores
                // just the page number.
                const TextureHandle tex = g.page >= 0 ? GetAtlasTexture(g.page) : g.texture;
                rs.render->RenderGeometry(g.handle, translation, tex);
            }
        }
    }
    // Narrowed only after the element has drawn itself, so its borders, which lie outside the
    // padding box, are not cut off.
    if (ClipsContent(e)) clip = clip ? Intersect(*clip, PaddingRect(e)) : PaddingRect(e);
    for (Element* child : PaintOrder(e)) RenderElement(child, rs, opacity, clip, transform);
}

}  // namespace

// Clearing geometry_built makes the next Build compile again. Without a render interface the
// handles are simply forgotten.
void ReleaseGeometry(Element* element) {
    ElementData& d = element->Data();
    if (RenderInterface* render = GetRenderInterface())
        for (const auto& g : d.geometry) render->ReleaseGeometry(g.handle);
    d.geometry.clear();
    d.geometry_built = false;
}

void RenderDocument(ElementDocument* document, RenderInterface* render) {
    RenderState rs;
    rs.render = render;
    RenderElement(document, rs, 1.f, std::nullopt, std::nullopt);
    // Switches off whatever the last element left on, which the next call's fresh RenderState
    // relies on.
    Apply(rs, std::nullopt, std::nullopt);
}

// Returns the topmost element under the point, or null. Text is never returned itself, so a point
// over it can fall to the parent.
Element* HitTest(Element* e, Vector2f point) {
    ElementData& d = e->Data();
    if (!d.laid_out || d.is_text || d.computed.display == Display::None) return nullptr;
    bool inside_clip = true;
    if (ClipsContent(e)) {
        const Rectanglei r = PaddingRect(e);
        // The right and bottom edges are excluded, so two adjoining areas never both contain a
        // point.
        inside_clip = point.x >= float(r.Left()) && point.x < float(r.Right()) && point.y >= float(r.Top()) &&
                      point.y < float(r.Bottom());
    }
    if (inside_clip) {
        Vector<Element*> children = PaintOrder(e);
        // Children are painted over their parent and later ones over earlier ones, so the search
        // runs backwards and tries the element itself last.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (Element* hit = HitTest(*it, point)) return hit;
    }
    // Also reached when the point is outside the clip, since an element's border lies beyond its
    // padding box yet still belongs to it.
    if (d.computed.visibility == Visibility::Visible && e->IsPointWithinElement(point)) return e;
    return nullptr;
}

}  // namespace Rml::Detail
