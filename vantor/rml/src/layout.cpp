// The layout engine: block flow with sibling margin collapsing, inline
// content broken into line boxes at spaces, inline-blocks, single-line flex
// containers, relative, absolute and fixed positioning, and scroll extents.
// Boxes are content-box sized. Positions are first kept relative to an
// ancestor and turned absolute once every size is known.
#include <algorithm>
#include <cmath>
#include <limits>

#include "font.h"
#include "internal.h"

namespace Rml::Detail {
namespace {

// Stands for an unlimited width while content is being measured. Percentages cannot resolve
// against it, so the functions below turn it into the indefinite base -1 before they call Resolve.
constexpr float kInf = std::numeric_limits<float>::infinity();

// One out-of-flow element waiting for its containing block to get a size. fixed selects the
// viewport instead of the containing block's padding box as the reference area.
struct AbsEntry {
    Element* element;
    bool fixed;
};

// Working data of one LayoutDocument call. It lives on that function's stack and is reached
// through g_state, so the helpers here may only run while that call is active.
struct State {
    int pass = 0;
    Vector2f viewport;
    ElementDocument* document = nullptr;
    // Keyed by containing block. RegisterAbsolute fills the lists while content is laid out, and
    // LayoutAbsolutes reads a list once the key's own box is final.
    std::map<Element*, Vector<AbsEntry>> absolutes;
    int budget = 200000;  // box layouts per pass; hostile nesting cannot run away
};
State* g_state = nullptr;

bool IsBlockLevel(const ComputedValues& cv) { return cv.display == Display::Block || cv.display == Display::Flex; }
bool IsOutOfFlow(const ComputedValues& cv) { return cv.position == Position::Absolute || cv.position == Position::Fixed; }
bool IsPositioned(const ElementData& d) { return d.document || d.computed.position != Position::Static; }

float Edge(const Box& b, BoxArea a, BoxEdge e) { return b.GetEdge(a, e); }
// Margin, border and padding of both sides together, while HInner leaves the margins out. With 5
// of margin, 1 of border and 10 of padding per side, HEdges gives 32 and HInner 22.
float HEdges(const Box& b) { return b.GetSize(BoxArea::Margin).x - b.GetSize(BoxArea::Content).x; }
float VEdges(const Box& b) { return b.GetSize(BoxArea::Margin).y - b.GetSize(BoxArea::Content).y; }
float HInner(const Box& b) { return b.GetSize(BoxArea::Border).x - b.GetSize(BoxArea::Content).x; }
float VInner(const Box& b) { return b.GetSize(BoxArea::Border).y - b.GetSize(BoxArea::Content).y; }

// Joins two touching vertical margins: two positive ones give the larger, two negative ones the
// more negative, and mixed signs are added. So 20 and 10 give 20, -5 and -10 give -10, and 20 and
// -5 give 15.
float Collapse(float a, float b) {
    if (a >= 0 && b >= 0) return std::max(a, b);
    if (a < 0 && b < 0) return std::min(a, b);
    return a + b;
}

// Margins, borders and paddings; percentages resolve against the width of
// the containing block (0 when it is indefinite). Auto margins count as 0.
void SetEdges(ElementData& d, float cbw) {
    // This overwrites all four margins, so centring done by an earlier LayoutBlock call is lost
    // here and has to be worked out again afterwards.
    const ComputedValues& cv = d.computed;
    const float base = cbw >= 0 && cbw < kInf ? cbw : -1.f;
    for (int side = 0; side < 4; ++side) {
        d.box.SetEdge(BoxArea::Margin, BoxEdge(side), cv.margin[side].Resolve(base).value_or(0.f));
        d.box.SetEdge(BoxArea::Border, BoxEdge(side), cv.border_width[side]);
        d.box.SetEdge(BoxArea::Padding, BoxEdge(side), std::max(0.f, cv.padding[side].Resolve(base).value_or(0.f)));
    }
}

// Applies the maximum first and the minimum last, so the minimum wins when they conflict: 50 with
// a maximum of 40 and a minimum of 60 becomes 40, then 60. The result is at least 0.
float Clamp(float v, const Length& min, const Length& max, float base) {
    const float b = base >= 0 && base < kInf ? base : -1.f;
    if (auto m = max.Resolve(b)) v = std::min(v, *m);
    if (auto m = min.Resolve(b)) v = std::max(v, *m);
    return std::max(0.f, v);
}

// Shift of a relatively positioned box from its normal place. Left wins over right and top over
// bottom; a right of 5 moves the box by -5. Callers add it to rel_pos only, so siblings stay where
// they are.
Vector2f RelativeOffset(const ComputedValues& cv, float cbw, float cbh) {
    if (cv.position != Position::Relative) return {};
    const float bw = cbw < kInf ? cbw : -1.f, bh = cbh < kInf ? cbh : -1.f;
    Vector2f o;
    if (auto l = cv.left.Resolve(bw)) o.x = *l;
    else if (auto r = cv.right.Resolve(bw)) o.x = -*r;
    if (auto t = cv.top.Resolve(bh)) o.y = *t;
    else if (auto b = cv.bottom.Resolve(bh)) o.y = -*b;
    return o;
}

struct LineMetrics {
    float above = 0, below = 0;   // half-leading box around the baseline
    float ascent = 0, descent = 0;  // the font's own
};

// Splits the line height around the baseline by sharing the spare space evenly above and below the
// font. Ascent 12, descent 4 and line height 20 leave 4 spare, so above is 14 and below is 6. The
// spare part is negative when the line height is smaller than the font, and above plus below still
// equals the line height.
LineMetrics Metrics(const ComputedValues& cv) {
    LineMetrics m;
    FontHandle* font = GetFontHandle(cv.font_family, cv.font_style, cv.font_weight, cv.font_size);
    if (font) {
        m.ascent = font->ascent;
        m.descent = font->descent;
    } else {
        // Without a font the baseline sits in the middle of the line, so the box keeps its full
        // line height.
        m.ascent = m.descent = cv.line_height / 2;
    }
    m.above = m.ascent + (cv.line_height - (m.ascent + m.descent)) / 2;
    m.below = cv.line_height - m.above;
    return m;
}

// Returns the image's size scaled by the density ratio. The texture is requested again only when
// the joined path differs from the one remembered on the element, so repeated measuring in a pass
// stays cheap.
Vector2f ImageSize(Element* e) {
    ElementData& d = e->Data();
    String src;
    if (Variant* v = e->GetAttribute("src")) src = v->Get<String>();
    if (!src.empty()) {
        const ElementDocument* doc = e->GetOwnerDocument();
        String path;
        GetSystemInterface()->JoinPath(path, doc ? doc->GetSourceURL() : String(), src);
        if (path != d.image_source) {
            d.image_source = path;
            d.image_texture = GetTexture(path, d.image_dimensions);
        }
    } else {
        // Forgetting the path matters as well: if the same source is set again later, it differs
        // from the empty path and the texture is fetched anew.
        d.image_source.clear();
        d.image_texture = 0;
        d.image_dimensions = {};
    }
    const float dp = d.context ? d.context->GetDensityIndependentPixelRatio() : 1.f;
    return {float(d.image_dimensions.x) * dp, float(d.image_dimensions.y) * dp};
}

void LayoutBlock(Element* e, float cbw, float cbh, float avail, bool shrink, float forced_w, float forced_h);
float MaxContent(Element* e);

// Queues an out-of-flow element with its containing block, which is the nearest positioned
// ancestor, or the document for fixed elements and when no ancestor qualifies. static_parent and
// static_pos record where the element would have stood; Place uses them on an axis where neither
// side is set.
void RegisterAbsolute(Element* e, Element* static_parent, Vector2f static_pos) {
    ElementData& d = e->Data();
    d.static_parent = static_parent;
    d.static_pos = static_pos;
    const bool fixed = d.computed.position == Position::Fixed;
    Element* cb = g_state->document;
    if (!fixed)
        for (Element* a = d.parent; a; a = a->Data().parent)
            if (IsPositioned(a->Data())) {
                cb = a;
                break;
            }
    auto& list = g_state->absolutes[cb];
    // The same element can be registered several times in a pass, by measuring and again by the
    // real layout. It is queued once, while the static position above is refreshed by each call.
    if (std::none_of(list.begin(), list.end(), [&](const AbsEntry& a) { return a.element == e; }))
        list.push_back({e, fixed});
}

// ---- Inline formatting ------------------------------------------------------

struct Item {
    enum Kind { Word, Space, Open, Close, Atomic, Break } kind;
    Element* element;  // text node, inline element, atomic box or br
    String text;
    float width = 0;
    bool wrap = true;  // a line may break before this item
    // Set for white space that disappears at the start of a line and, through TrimTrailing, at its
    // end.
    bool collapsible = false;
};

// Points into the item list built by LayoutInline, so that list must not grow or move while lines
// refer to it. x is the offset from the start of the line.
struct Placed {
    const Item* item;
    float x;
};

struct Line {
    Vector<Placed> items;
    float width = 0;
    // False while the line holds nothing but opened or closed edges. Such a line is dropped and
    // takes no height.
    bool content = false;
};

// height is the sum of the line boxes and max_width the widest line. baseline is that of the last
// line, in the container's border box, and stays -1 when there are no lines.
struct InlineResult {
    float height = 0;
    float baseline = -1;
    float max_width = 0;
};

// Turns an inline subtree into a flat list of items in document order. last_space is shared by the
// whole run, so a space ending one element swallows a collapsible space that starts the next. Text
// is split into words and spaces, inline elements become an Open and Close pair around their
// children, and other boxes are laid out at once to learn their width.
void Flatten(Element* e, float avail, Vector<Item>& items, bool& last_space) {
    ElementData& d = e->Data();
    const ComputedValues& cv = d.computed;
    d.laid_out = true;
    if (d.is_text) {
        // Runs are cleared here and filled while lines are placed, so a text node that was
        // measured first does not keep the runs of that measurement.
        d.runs.clear();
        d.fragments.clear();
        d.rel_to = d.parent;
        d.rel_pos = {};
        d.box = Box();
        FontHandle* font = GetFontHandle(cv.font_family, cv.font_style, cv.font_weight, cv.font_size);
        const WhiteSpace ws = cv.white_space;
        const bool collapse = ws == WhiteSpace::Normal || ws == WhiteSpace::Nowrap || ws == WhiteSpace::PreLine;
        const bool newlines = ws == WhiteSpace::Pre || ws == WhiteSpace::PreWrap || ws == WhiteSpace::PreLine;
        const bool wrap = ws == WhiteSpace::Normal || ws == WhiteSpace::PreWrap || ws == WhiteSpace::PreLine;
        const float space = font ? font->Measure(" ") : 0.f;
        String word;
        auto flush = [&]() {
            if (word.empty()) return;
            items.push_back({Item::Word, e, word, font ? font->Measure(word) : 0.f, wrap, false});
            word.clear();
            last_space = false;
        };
        for (char c : d.text) {
            if (c == '\n' && newlines) {
                flush();
                items.push_back({Item::Break, e, "", 0, true, false});
                // The line break now counts as white space already seen, so collapsible spaces at
                // the start of the next line are not added.
                last_space = true;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                flush();
                if (collapse) {
                    // Of several collapsible white space characters in a row only the first gives
                    // an item: "a  b" becomes word, space, word.
                    if (!last_space) items.push_back({Item::Space, e, " ", space, wrap, true});
                    last_space = true;
                } else {
                    items.push_back({Item::Space, e, " ", space, wrap, false});
                    // Preserved white space yields one item per character and does not swallow a
                    // collapsible space that follows it.
                    last_space = false;
                }
            } else {
                word += c;
            }
        }
        flush();
        return;
    }
    if (cv.display == Display::None) {
        d.laid_out = false;
        return;
    }
    // Whether a line may break before an atomic box depends on the white-space mode of its parent,
    // not on the box's own.
    const bool parent_wrap = d.parent && (d.parent->Data().computed.white_space == WhiteSpace::Normal ||
                                          d.parent->Data().computed.white_space == WhiteSpace::PreWrap ||
                                          d.parent->Data().computed.white_space == WhiteSpace::PreLine);
    if (d.tag == "br") {
        d.box = Box();
        items.push_back({Item::Break, e, "", 0, true, false});
        last_space = true;
        return;
    }
    if (cv.display == Display::Inline && d.tag != "img") {
        SetEdges(d, avail);
        d.fragments.clear();
        // The left margin, border and padding take up room on the line at the Open item, and the
        // right ones at the Close item. An element split over several lines therefore pays for
        // each side once.
        const float open = Edge(d.box, BoxArea::Margin, BoxEdge::Left) + Edge(d.box, BoxArea::Border, BoxEdge::Left) +
                           Edge(d.box, BoxArea::Padding, BoxEdge::Left);
        const float close = Edge(d.box, BoxArea::Margin, BoxEdge::Right) +
                            Edge(d.box, BoxArea::Border, BoxEdge::Right) + Edge(d.box, BoxArea::Padding, BoxEdge::Right);
        items.push_back({Item::Open, e, "", open, false, false});
        for (auto& child : d.children) {
            const ComputedValues& ccv = child->Data().computed;
            // An out-of-flow child leaves the line: it adds no item and does not touch last_space,
            // so the text around it joins as if it were absent.
            if (IsOutOfFlow(ccv) && !child->Data().is_text) {
                child->Data().laid_out = true;
                RegisterAbsolute(child.get(), d.parent, {});
                continue;
            }
            Flatten(child.get(), avail, items, last_space);
        }
        items.push_back({Item::Close, e, "", close, false, false});
        return;
    }
    // Inline-blocks, images and blocks met inside inline content are atomic.
    LayoutBlock(e, avail, -1.f, avail, cv.width.IsAuto(), -1.f, -1.f);
    items.push_back({Item::Atomic, e, "", d.box.GetSize(BoxArea::Margin).x, parent_wrap, false});
    last_space = false;
}

// Removes collapsible spaces from the end and moves the width back to where each one began. A word
// 30 wide followed by a space of 5 ends as 30, so alignment does not count the space. It stops at
// the first item of another kind.
void TrimTrailing(Line& line) {
    while (!line.items.empty() && line.items.back().item->kind == Item::Space && line.items.back().item->collapsible) {
        line.width = line.items.back().x;
        line.items.pop_back();
    }
}

// Lays out a run of inline-level children of container into line boxes
// starting at origin (the content-box corner in the container's border box).
InlineResult LayoutInline(Element* container, const Vector<Element*>& run, float avail, Vector2f origin) {
    Vector<Item> items;
    // Starting as true drops white space at the very beginning of the run.
    bool last_space = true;
    // Every item is collected before the first line is built, because the lines below keep
    // pointers into this vector.
    for (Element* e : run) Flatten(e, avail, items, last_space);

    Vector<Line> lines;
    Line line;
    // Closes the current line and starts an empty one. A line without content is thrown away, so a
    // run of white space alone gives no lines and a height of 0.
    auto end_line = [&]() {
        TrimTrailing(line);
        if (line.content) lines.push_back(std::move(line));
        line = Line();
    };
    for (const Item& item : items) {
        switch (item.kind) {
            case Item::Space:
                if (item.collapsible && !line.content) break;
                line.items.push_back({&item, line.width});
                line.width += item.width;
                if (!item.collapsible) line.content = true;
                break;
            case Item::Word:
            case Item::Atomic:
                // A break needs content already on the line. A word wider than the whole line
                // therefore stays where it is and sticks out, instead of leaving an empty line
                // before it. With 80 used of 100, a word of 30 would reach 110 and moves down.
                if (item.wrap && line.content && line.width + item.width > avail) {
                    // Edges opened just before the word move to the next line with it.
                    Vector<Placed> carry;
                    while (!line.items.empty() && line.items.back().item->kind == Item::Open) {
                        // Items come off the back, so inserting at the front keeps nested elements
                        // in their opening order. Taking them off also uncovers the space before
                        // them for TrimTrailing.
                        carry.insert(carry.begin(), line.items.back());
                        line.width = line.items.back().x;
                        line.items.pop_back();
                    }
                    end_line();
                    for (Placed& p : carry) {
                        p.x = line.width;
                        line.items.push_back(p);
                        line.width += p.item->width;
                    }
                }
                line.items.push_back({&item, line.width});
                line.width += item.width;
                line.content = true;
                break;
            case Item::Open:
            case Item::Close:
                line.items.push_back({&item, line.width});
                line.width += item.width;
                break;
            case Item::Break:
                line.items.push_back({&item, line.width});
                // A forced break counts as content, so two breaks in a row leave an empty line as
                // tall as the strut. After a final break the new line has no content and adds no
                // height.
                line.content = true;
                end_line();
                break;
        }
    }
    end_line();

    const ComputedValues& ccv = container->Data().computed;
    const LineMetrics strut = Metrics(ccv);
    InlineResult result;
    float top = 0;
    Vector<std::pair<Element*, float>> open;  // inline elements open across lines, with their start x
    for (const Line& l : lines) {
        // The line is gone through twice: first to find its extent above and below the baseline,
        // then to place the items. No item can be placed before the tallest one is known.
        float above = strut.above, below = strut.below;
        for (const Placed& p : l.items) {
            const Item& it = *p.item;
            if (it.kind == Item::Atomic) {
                const ElementData& ad = it.element->Data();
                const float mt = Edge(ad.box, BoxArea::Margin, BoxEdge::Top);
                const float outer = ad.box.GetSize(BoxArea::Margin).y;
                // A box with a baseline of its own is aligned by it, counted from its top margin
                // edge. Images, boxes without text and clipping boxes have their bottom margin
                // edge on the line's baseline instead.
                const float a = ad.baseline >= 0 && !ClipsContent(it.element) ? mt + ad.baseline : outer;
                above = std::max(above, a);
                below = std::max(below, outer - a);
            } else if (it.kind != Item::Break) {
                const LineMetrics m = Metrics(it.element->Data().computed);
                above = std::max(above, m.above);
                below = std::max(below, m.below);
            }
        }
        float offset = 0;
        // When measuring, avail is infinite and the free space would be too, so alignment is
        // skipped and positions stay finite.
        if (avail < kInf) {
            const float free = avail - l.width;
            if (ccv.text_align == TextAlign::Right) offset = free;
            else if (ccv.text_align == TextAlign::Center) offset = free / 2;
        }
        const float x0 = origin.x + offset;
        const float baseline = origin.y + top + above;
        // Elements opened on an earlier line start again at the left of this one. This must come
        // before the items are placed, as those add elements opened on this line with their own
        // start.
        for (auto& o : open) o.second = x0;
        for (const Placed& p : l.items) {
            const Item& it = *p.item;
            ElementData& ed = it.element->Data();
            const float x = x0 + p.x;
            switch (it.kind) {
                case Item::Word:
                case Item::Space: {
                    // Runs are placed in the container's coordinates, also
                    // for text inside inline elements.
                    ed.rel_to = container;
                    // Pieces that touch on the same baseline are joined, so the words and spaces
                    // of a text node normally end up as one run per line. The small tolerance
                    // absorbs rounding in the summed widths.
                    if (!ed.runs.empty() && ed.runs.back().baseline.y == baseline &&
                        std::fabs(ed.runs.back().baseline.x + ed.runs.back().width - x) < 0.001f) {
                        ed.runs.back().text += it.text;
                        ed.runs.back().width += it.width;
                    } else {
                        ed.runs.push_back({{x, baseline}, it.text, it.width});
                    }
                    break;
                }
                case Item::Atomic: {
                    const float mt = Edge(ed.box, BoxArea::Margin, BoxEdge::Top);
                    const float outer = ed.box.GetSize(BoxArea::Margin).y;
                    // Must stay the same rule as in the first walk over the line, or the box would
                    // be placed outside the height reserved for it.
                    const float a = ed.baseline >= 0 && !ClipsContent(it.element) ? mt + ed.baseline : outer;
                    ed.rel_to = container;
                    // rel_pos is the corner of the border box. With the baseline at 50, an outer
                    // height of 40, a top margin of 5 and no baseline of its own, the top is 50 -
                    // 40 + 5 = 15, and the bottom margin edge lands on 50.
                    ed.rel_pos = Vector2f(x + Edge(ed.box, BoxArea::Margin, BoxEdge::Left), baseline - a + mt) +
                                 RelativeOffset(ed.computed, avail, -1.f);
                    break;
                }
                case Item::Open:
                    // Margins lie outside an inline box, so its fragment starts after the left one
                    // and, at Close, ends before the right one.
                    open.emplace_back(it.element, x + Edge(ed.box, BoxArea::Margin, BoxEdge::Left));
                    break;
                case Item::Close:
                case Item::Break: {
                    if (it.kind == Item::Break && ed.tag == "br") {
                        ed.rel_to = container;
                        ed.rel_pos = {x, origin.y + top};
                        break;
                    }
                    if (it.kind == Item::Break) break;
                    // Searches from the back because the innermost open element closes first.
                    auto o = std::find_if(open.rbegin(), open.rend(), [&](const auto& v) { return v.first == it.element; });
                    if (o == open.rend()) break;
                    const float right = x + it.width - Edge(ed.box, BoxArea::Margin, BoxEdge::Right);
                    const LineMetrics m = Metrics(ed.computed);
                    // The fragment's height comes from the font's ascent and descent plus padding
                    // and border, not from the line height. Padding and border above and below
                    // thus paint outside the line without making it taller.
                    ed.fragments.push_back(Rectanglef::FromCorners(
                        {o->second, baseline - m.ascent - Edge(ed.box, BoxArea::Padding, BoxEdge::Top) -
                                        Edge(ed.box, BoxArea::Border, BoxEdge::Top)},
                        {right, baseline + m.descent + Edge(ed.box, BoxArea::Padding, BoxEdge::Bottom) +
                                    Edge(ed.box, BoxArea::Border, BoxEdge::Bottom)}));
                    // Turns the reverse iterator into the forward iterator of the same entry, as
                    // erase needs.
                    open.erase(std::next(o).base());
                    break;
                }
            }
        }
        // Inline boxes still open continue on the next line.
        for (auto& [el, start] : open) {
            ElementData& ed = el->Data();
            const LineMetrics m = Metrics(ed.computed);
            ed.fragments.push_back(Rectanglef::FromCorners(
                {start, baseline - m.ascent - Edge(ed.box, BoxArea::Padding, BoxEdge::Top) -
                            Edge(ed.box, BoxArea::Border, BoxEdge::Top)},
                {x0 + l.width, baseline + m.descent + Edge(ed.box, BoxArea::Padding, BoxEdge::Bottom) +
                                   Edge(ed.box, BoxArea::Border, BoxEdge::Bottom)}));
        }
        result.baseline = baseline;
        result.max_width = std::max(result.max_width, l.width);
        top += above + below;
    }
    // Inline elements take their first fragment as their box; fragments
    // become relative to it.
    for (const Item& it : items) {
        if (it.kind != Item::Open) continue;
        ElementData& ed = it.element->Data();
        ed.rel_to = container;
        // An inline element whose line was dropped, such as an empty one, has no fragment yet. It
        // gets an empty one at the origin so that front() below is valid.
        if (ed.fragments.empty()) ed.fragments.push_back(Rectanglef::FromPosition({origin.x, origin.y}));
        const Vector2f first = ed.fragments.front().Position();
        ed.rel_pos = first + RelativeOffset(ed.computed, avail, -1.f);
        // With the first fragment at (10, 20), a second one at (0, 40) becomes (-10, 20). The
        // relative offset goes into rel_pos alone, so it moves all fragments together.
        for (Rectanglef& f : ed.fragments) f = Rectanglef::FromPositionSize(f.Position() - first, f.Size());
        const Vector2f size = ed.fragments.front().Size();
        // Border and padding are taken off so that the border box comes out as large as the first
        // fragment.
        ed.box.SetContent({std::max(0.f, size.x - HInner(ed.box)), std::max(0.f, size.y - VInner(ed.box))});
    }
    result.height = top;
    return result;
}

// ---- Block flow -------------------------------------------------------------

float LayoutFlow(Element* e, float w, float definite_h, bool measure, float* max_width) {
    ElementData& d = e->Data();
    const Vector2f origin = d.box.GetPosition(BoxArea::Content);
    float cursor = 0, pending = 0, baseline = -1;
    Vector<Element*> run;
    auto flush = [&]() {
        if (run.empty()) return;
        const InlineResult r = LayoutInline(e, run, measure ? kInf : w, {origin.x, origin.y + cursor + pending});
        // A run that produced nothing, such as the white space between two blocks, leaves cursor
        // and pending alone, so the margins on both sides of it still collapse.
        if (r.height > 0 || r.max_width > 0) {
            cursor += pending + r.height;
            pending = 0;
            if (r.baseline >= 0) baseline = r.baseline;
        }
        if (max_width) *max_width = std::max(*max_width, r.max_width);
        run.clear();
    };
    for (auto& child_ptr : d.children) {
        Element* child = child_ptr.get();
        ElementData& cd = child->Data();
        const ComputedValues& cv = cd.computed;
        if (!cd.is_text && cv.display == Display::None) continue;
        if (!cd.is_text && IsOutOfFlow(cv)) {
            // The run is flushed first so that cursor already covers the inline content before the
            // element, which makes the recorded static position the place below it.
            flush();
            cd.laid_out = true;
            RegisterAbsolute(child, e, {origin.x, origin.y + cursor + pending});
            continue;
        }
        if (cd.is_text || !IsBlockLevel(cv)) {
            run.push_back(child);
            continue;
        }
        flush();
        cd.laid_out = true;
        if (measure) {
            // There is no width to resolve percentages against while measuring, so percentage
            // margins and paddings count as 0 in the child's outer width.
            SetEdges(cd, -1.f);
            const float edges = HEdges(cd.box);
            if (max_width) *max_width = std::max(*max_width, MaxContent(child) + edges);
            continue;
        }
        LayoutBlock(child, w, definite_h, w, false, -1.f, -1.f);
        const float mt = Edge(cd.box, BoxArea::Margin, BoxEdge::Top);
        // After a block with a bottom margin of 20, a child with a top margin of 30 starts at
        // cursor + 30, not 50. For the first child pending is 0, so its own margin is used and
        // stays inside the parent.
        const float y = cursor + Collapse(pending, mt);
        cd.rel_to = e;
        cd.rel_pos = Vector2f(origin.x + Edge(cd.box, BoxArea::Margin, BoxEdge::Left), origin.y + y) +
                     RelativeOffset(cv, w, definite_h);
        // The last child with a baseline decides. y is used rather than rel_pos, so a relative
        // shift does not affect how this box aligns on a line.
        if (cd.baseline >= 0) baseline = origin.y + y + cd.baseline;
        cursor = y + cd.box.GetSize(BoxArea::Border).y;
        pending = Edge(cd.box, BoxArea::Margin, BoxEdge::Bottom);
    }
    flush();
    d.baseline = baseline;
    // The bottom margin left over from the last block counts towards the parent's content height.
    return cursor + pending;
}

// ---- Flex -------------------------------------------------------------------

struct FlexItem {
    Element* element;
    float main = 0;   // content size along the main axis
    float outer_main_edges = 0;
    float cross_outer = 0;
    float content_main = -1;  // the auto height a column item was measured at
};

// Works in steps that depend on each other: measure main sizes, share out free space, lay out the
// items, stretch them once the cross size is known, then position them. Returns the content
// height. definite_h is -1 when the height depends on the content.
float LayoutFlex(Element* e, float w, float definite_h) {
    ElementData& d = e->Data();
    const ComputedValues& cv = d.computed;
    const Vector2f origin = d.box.GetPosition(BoxArea::Content);
    const bool row = cv.flex_direction == FlexDirection::Row || cv.flex_direction == FlexDirection::RowReverse;
    const bool reverse = cv.flex_direction == FlexDirection::RowReverse || cv.flex_direction == FlexDirection::ColumnReverse;
    const float gap = row ? cv.column_gap : cv.row_gap;
    Vector<FlexItem> items;
    for (auto& child_ptr : d.children) {
        Element* child = child_ptr.get();
        ElementData& cd = child->Data();
        if (cd.is_text) {
            // Loose text in a flex container is not laid out; wrap it in an element.
            cd.laid_out = false;
            continue;
        }
        if (cd.computed.display == Display::None) continue;
        cd.laid_out = true;
        if (IsOutOfFlow(cd.computed)) {
            RegisterAbsolute(child, e, origin);
            continue;
        }
        FlexItem item{child};
        // Edges must be set before HEdges and VEdges are read below, since this child may not have
        // been laid out in this pass yet.
        SetEdges(cd, w);
        const ComputedValues& icv = cd.computed;
        if (row) {
            item.outer_main_edges = HEdges(cd.box);
            if (auto v = icv.width.Resolve(w)) item.main = *v;
            else item.main = MaxContent(child);
            item.main = Clamp(item.main, icv.min_width, icv.max_width, w);
        } else {
            item.outer_main_edges = VEdges(cd.box);
            if (auto v = icv.height.Resolve(definite_h)) {
                item.main = *v;
            } else {
                const bool stretch = cv.align_items == Align::Stretch && icv.width.IsAuto();
                // A column item's auto height is only known after a full layout at its final
                // width. A stretched item is forced to the width that makes its margin box fill
                // the container.
                LayoutBlock(child, w, definite_h, w, !stretch, stretch ? std::max(0.f, w - HEdges(cd.box)) : -1.f, -1.f);
                item.main = cd.box.GetSize().y;
                item.content_main = item.main;
            }
            item.main = Clamp(item.main, icv.min_height, icv.max_height, definite_h);
        }
        items.push_back(item);
    }
    const size_t n = items.size();
    float used = n > 1 ? gap * float(n - 1) : 0.f;
    float grow = 0;
    for (const FlexItem& it : items) {
        used += it.main + it.outer_main_edges;
        grow += it.element->Data().computed.flex_grow;
    }
    // A column without a set height is exactly as tall as its items, so free becomes 0 and nothing
    // grows or is justified.
    const float main_avail = row ? w : (definite_h >= 0 ? definite_h : used);
    float free = main_avail - used;
    if (free > 0 && grow > 0) {
        // Free space is shared in proportion to flex_grow. Two items of 50 with a gap of 20 in a
        // width of 300 leave 180; with factors 1 and 2 they become 110 and 170.
        for (FlexItem& it : items) it.main += free * it.element->Data().computed.flex_grow / grow;
        free = 0;
    }
    // Lay every item out at its main size; collect cross sizes.
    float cross_max = 0;
    for (FlexItem& it : items) {
        ElementData& cd = it.element->Data();
        const ComputedValues& icv = cd.computed;
        if (row) {
            LayoutBlock(it.element, w, definite_h, w, false, it.main, -1.f);
            it.cross_outer = cd.box.GetSize(BoxArea::Margin).y;
        } else {
            const bool stretch = cv.align_items == Align::Stretch && icv.width.IsAuto();
            // An item keeping its measured height is not laid out again.
            const float forced = it.main == it.content_main ? -1.f : it.main;
            LayoutBlock(it.element, w, definite_h, w, !stretch, stretch ? std::max(0.f, w - HEdges(cd.box)) : -1.f, forced);
            it.cross_outer = cd.box.GetSize(BoxArea::Margin).x;
        }
        cross_max = std::max(cross_max, it.cross_outer);
    }
    // A row without a set height is as high as its tallest item's margin box.
    const float cross = row ? (definite_h >= 0 ? definite_h : cross_max) : w;
    // A second layout, possible only now that every item's height is known. If the tallest item
    // takes 60 and another has 10 of vertical edges, the latter's content height becomes 50. An
    // item with a height of its own keeps it.
    if (row && cv.align_items == Align::Stretch) {
        for (FlexItem& it : items) {
            ElementData& cd = it.element->Data();
            if (!cd.computed.height.IsAuto()) continue;
            const float h = Clamp(cross - VEdges(cd.box), cd.computed.min_height, cd.computed.max_height, definite_h);
            if (h == cd.box.GetSize().y) continue;
            LayoutBlock(it.element, w, definite_h, w, false, it.main, h);
            it.cross_outer = cd.box.GetSize(BoxArea::Margin).y;
        }
    }
    // With 90 free and three items, space-between puts 45 between them, space-around 30 with 15 at
    // the start, and space-evenly 22.5 everywhere. The three ignore negative free space, while the
    // end and centre cases use it and move the items back past the start.
    float start = 0, between = 0;
    switch (cv.justify_content) {
        case Justify::FlexStart: break;
        case Justify::FlexEnd: start = free; break;
        case Justify::Center: start = free / 2; break;
        case Justify::SpaceBetween: between = n > 1 && free > 0 ? free / float(n - 1) : 0; break;
        case Justify::SpaceAround:
            if (free > 0) between = free / float(n), start = between / 2;
            break;
        case Justify::SpaceEvenly:
            if (free > 0) between = start = free / float(n + 1);
            break;
    }
    float pos = start, baseline = -1;
    for (FlexItem& it : items) {
        ElementData& cd = it.element->Data();
        const Box& b = cd.box;
        const float outer_main = it.main + it.outer_main_edges;
        float m = pos;
        // Reversed directions mirror each position within the main size: in 300, an outer size of
        // 50 at position 0 goes to 250. pos itself keeps counting forward in document order.
        if (reverse) m = main_avail - pos - outer_main;
        float c = 0;
        switch (cv.align_items) {
            case Align::FlexEnd: c = cross - it.cross_outer; break;
            case Align::Center: c = (cross - it.cross_outer) / 2; break;
            default: break;
        }
        Vector2f p = row ? Vector2f(m + Edge(b, BoxArea::Margin, BoxEdge::Left), c + Edge(b, BoxArea::Margin, BoxEdge::Top))
                         : Vector2f(c + Edge(b, BoxArea::Margin, BoxEdge::Left), m + Edge(b, BoxArea::Margin, BoxEdge::Top));
        cd.rel_to = e;
        cd.rel_pos = origin + p + RelativeOffset(cd.computed, w, definite_h);
        // The first item that has a baseline lends it to the container, again without its relative
        // offset.
        if (baseline < 0 && cd.baseline >= 0) baseline = origin.y + p.y + cd.baseline;
        pos += outer_main + gap + between;
    }
    d.baseline = baseline;
    if (row) return cross;
    return definite_h >= 0 ? definite_h : used;
}

// ---- Boxes ------------------------------------------------------------------

float MaxContent(Element* e) {
    ElementData& d = e->Data();
    if (d.max_content_pass == g_state->pass) return d.max_content;
    d.max_content_pass = g_state->pass;
    d.max_content = 0;  // guards against re-entry
    const ComputedValues& cv = d.computed;
    float w = 0;
    // Only a pixel width can be used directly. A percentage has no base here, so such an element
    // is measured by its content.
    if (cv.width.kind == Length::Px) {
        w = cv.width.value;
    } else if (d.tag == "img") {
        const Vector2f size = ImageSize(e);
        w = size.x;
        // A set height scales the width by the image's proportions: 200 by 100 with a height of 50
        // gives 100.
        if (auto h = cv.height.Resolve(-1.f); h && size.y > 0) w = size.x * *h / size.y;
    } else if (cv.display == Display::Flex) {
        const bool row = cv.flex_direction == FlexDirection::Row || cv.flex_direction == FlexDirection::RowReverse;
        int count = 0;
        for (auto& c : d.children) {
            ElementData& cd = c->Data();
            if (cd.is_text || cd.computed.display == Display::None || IsOutOfFlow(cd.computed)) continue;
            SetEdges(cd, -1.f);
            const float outer = MaxContent(c.get()) + HEdges(cd.box);
            // Row items stand side by side and add up, while for a column the widest one decides.
            // Gaps therefore count for rows only.
            w = row ? w + outer : std::max(w, outer);
            ++count;
        }
        if (row && count > 1) w += cv.column_gap * float(count - 1);
    } else {
        // Measuring lays the inline content out unbroken: keep the box, and
        // make the next real layout of this element run in full.
        const Box saved = d.box;
        SetEdges(d, -1.f);
        float max_width = 0;
        LayoutFlow(e, kInf, -1.f, true, &max_width);
        w = max_width;
        d.box = saved;
        d.layout_pass = -1;
    }
    w = Clamp(w, cv.min_width, cv.max_width, -1.f);
    d.max_content = w;
    return w;
}

// Lays out the elements queued for cb, whose own size must be final because offsets and
// percentages resolve against its padding box.
void LayoutAbsolutes(Element* cb) {
    auto it = g_state->absolutes.find(cb);
    if (it == g_state->absolutes.end()) return;
    // Laying out an entry can append to this same list, for example when a fixed element inside it
    // registers with the document. So the size is read again each time and the entry is copied
    // rather than referenced. The map iterator stays valid when other keys are added.
    for (size_t i = 0; i < it->second.size(); ++i) {
        const AbsEntry entry = g_state->absolutes[cb][i];
        Element* e = entry.element;
        ElementData& d = e->Data();
        const ComputedValues& cv = d.computed;
        const Vector2f pad = entry.fixed ? g_state->viewport : cb->Data().box.GetSize(BoxArea::Padding);
        const Vector2f pad_origin = entry.fixed ? Vector2f() : cb->Data().box.GetPosition(BoxArea::Padding);
        SetEdges(d, pad.x);
        const auto l = cv.left.Resolve(pad.x), r = cv.right.Resolve(pad.x);
        const auto t = cv.top.Resolve(pad.y), b = cv.bottom.Resolve(pad.y);
        float forced_w = -1, forced_h = -1;
        // With both sides set and an auto width, the box stretches between them: a padding box of
        // 400 with left 10, right 30 and 20 of edges gives a content width of 340. Height works
        // the same way with top and bottom.
        if (cv.width.IsAuto() && l && r) forced_w = std::max(0.f, pad.x - *l - *r - HEdges(d.box));
        if (cv.height.IsAuto() && t && b) forced_h = std::max(0.f, pad.y - *t - *b - VEdges(d.box));
        const float avail = pad.x - l.value_or(0.f) - r.value_or(0.f);
        LayoutBlock(e, pad.x, pad.y, avail, forced_w < 0 && cv.width.IsAuto(), forced_w, forced_h);
        const Vector2f size = d.box.GetSize(BoxArea::Border);
        const float ml = Edge(d.box, BoxArea::Margin, BoxEdge::Left), mt = Edge(d.box, BoxArea::Margin, BoxEdge::Top);
        Vector2f pos;
        // With neither side set on an axis, the value in pos is a placeholder, and Place replaces
        // it with the recorded static position.
        d.absolute_static_x = !l && !r;
        d.absolute_static_y = !t && !b;
        if (l) pos.x = *l + ml;
        else if (r) pos.x = pad.x - *r - Edge(d.box, BoxArea::Margin, BoxEdge::Right) - size.x;
        if (t) pos.y = *t + mt;
        else if (b) pos.y = pad.y - *b - Edge(d.box, BoxArea::Margin, BoxEdge::Bottom) - size.y;
        // A fixed box has no reference element, so its rel_pos already is its final position.
        d.rel_to = entry.fixed ? nullptr : cb;
        d.rel_pos = pad_origin + pos;
    }
}

// Sizes one box and lays out its content. cbw and cbh are the containing block's size, and avail
// limits shrink-to-fit. forced_w and forced_h are content sizes that replace the computed ones and
// skip the minimum and maximum; negative means not forced. The caller sets rel_to and rel_pos
// afterwards.
void LayoutBlock(Element* e, float cbw, float cbh, float avail, bool shrink, float forced_w, float forced_h) {
    ElementData& d = e->Data();
    const float key[6] = {cbw, cbh, avail, shrink ? 1.f : 0.f, forced_w, forced_h};
    // A repeated call with the same arguments in the same pass keeps the earlier result, which
    // stops nested flex containers from multiplying the work. Any difference in the key runs the
    // layout again in full.
    if (d.layout_pass == g_state->pass && std::equal(key, key + 6, d.layout_key)) return;
    d.layout_pass = g_state->pass;
    std::copy(key, key + 6, d.layout_key);
    // Testing for exactly 0 logs the warning once, although the counter goes on falling below it.
    if (--g_state->budget == 0)
        Log::Message(Log::LT_WARNING, "Document %s is too complex to lay out in full.",
                     g_state->document->GetSourceURL().c_str());
    d.laid_out = true;
    d.fragments.clear();
    const ComputedValues& cv = d.computed;
    SetEdges(d, cbw);
    const float base_w = cbw < kInf ? cbw : -1.f;
    const float base_h = cbh < kInf ? cbh : -1.f;
    const bool image = d.tag == "img";
    const Vector2f intrinsic = image ? ImageSize(e) : Vector2f();

    float w;
    if (forced_w >= 0) {
        w = forced_w;
    } else if (auto v = cv.width.Resolve(base_w)) {
        w = *v;
    } else if (image) {
        w = intrinsic.x;
        if (auto h = cv.height.Resolve(base_h); h && intrinsic.y > 0) w = intrinsic.x * *h / intrinsic.y;
    } else if (shrink || cbw >= kInf) {
        const float room = avail < kInf ? std::max(0.f, avail - HEdges(d.box)) : kInf;
        // Shrink-to-fit: the unbroken content width, but no more than the room left after the
        // edges. Content of 120 in a room of 80 gives 80, and its lines then break within that.
        w = std::min(MaxContent(e), room);
    } else {
        w = std::max(0.f, cbw - HEdges(d.box));
    }
    if (forced_w < 0) w = Clamp(w, cv.min_width, cv.max_width, base_w);
    // Auto margins centre a block of set width in its containing block.
    if (!shrink && forced_w < 0 && !cv.width.IsAuto() && cbw < kInf && cbw >= 0) {
        // The indexes follow BoxEdge as used in SetEdges: 3 is left and 1 is right. A width of 300
        // in 500 without other edges gives 100 on each side. A box wider than its container gets 0
        // and starts at the left edge. An auto right margin alone needs no work.
        const bool al = cv.margin[3].IsAuto(), ar = cv.margin[1].IsAuto();
        const float rest = cbw - w - HEdges(d.box);
        if (al && ar) {
            d.box.SetEdge(BoxArea::Margin, BoxEdge::Left, std::max(0.f, rest / 2));
            d.box.SetEdge(BoxArea::Margin, BoxEdge::Right, std::max(0.f, rest / 2));
        } else if (al) {
            d.box.SetEdge(BoxArea::Margin, BoxEdge::Left, std::max(0.f, rest));
        }
    }
    d.box.SetContent({w, 0});
    // Stays -1 when the height depends on the content. Children then get no base for percentage
    // heights, which avoids a circular dependency.
    float definite_h = forced_h >= 0 ? forced_h : cv.height.Resolve(base_h).value_or(-1.f);
    if (definite_h >= 0 && forced_h < 0) definite_h = Clamp(definite_h, cv.min_height, cv.max_height, base_h);
    float content_h = 0;
    if (image) {
        // The height follows the width actually used, so the image keeps its proportions after
        // clamping: 200 by 100 shown 50 wide is 25 high.
        content_h = intrinsic.x > 0 ? intrinsic.y * w / intrinsic.x : 0;
        d.baseline = -1;
    } else if (g_state->budget <= 0) {
        d.baseline = -1;
    } else if (cv.display == Display::Flex) {
        content_h = LayoutFlex(e, w, definite_h);
    } else {
        content_h = LayoutFlow(e, w, definite_h, false, nullptr);
    }
    float h = definite_h >= 0 ? definite_h : Clamp(content_h, cv.min_height, cv.max_height, base_h);
    d.box.SetContent({w, h});
    // Must come after the final SetContent, since absolutely positioned descendants may depend on
    // this box's height, which can itself come from the content.
    if (IsPositioned(d)) LayoutAbsolutes(e);
}

// Resets the whole tree, including parts that this pass will not reach. Elements hidden by display
// none keep laid_out false, and Place and Extend skip their subtrees because of it.
void ClearLayout(Element* e) {
    ElementData& d = e->Data();
    d.laid_out = false;
    d.absolute_static_x = d.absolute_static_y = false;
    d.scroll_extent = {};
    for (auto& c : d.children) ClearLayout(c.get());
}

// Turns relative positions into absolute ones from the top down. rel_to and static_parent are
// ancestors, so their abs_pos is final by the time a child reads it.
void Place(Element* e) {
    ElementData& d = e->Data();
    if (!d.laid_out) return;
    Vector2f pos = d.rel_pos;
    if (d.rel_to) pos += d.rel_to->Data().abs_pos;
    // Each axis is replaced on its own: an element with only left set keeps its computed x and
    // takes y from its static position. The static position is that of the margin box, so the
    // margin is added.
    if ((d.absolute_static_x || d.absolute_static_y) && d.static_parent) {
        const Vector2f s = d.static_parent->Data().abs_pos + d.static_pos;
        if (d.absolute_static_x) pos.x = s.x + Edge(d.box, BoxArea::Margin, BoxEdge::Left);
        if (d.absolute_static_y) pos.y = s.y + Edge(d.box, BoxArea::Margin, BoxEdge::Top);
    }
    d.abs_pos = pos;
    for (auto& c : d.children) Place(c.get());
}

// Widens the scroll extents of clipping ancestors to hold this box.
void Extend(Element* e) {
    ElementData& d = e->Data();
    if (!d.laid_out) return;
    if (!d.is_text) {
        Vector2f far = d.abs_pos + d.box.GetSize(BoxArea::Border) +
                       Vector2f(Edge(d.box, BoxArea::Margin, BoxEdge::Right), Edge(d.box, BoxArea::Margin, BoxEdge::Bottom));
        for (const Rectanglef& f : d.fragments) far = {std::max(far.x, d.abs_pos.x + f.Right()), std::max(far.y, d.abs_pos.y + f.Bottom())};
        // Only the nearest clipping ancestor is widened. Its own box is then passed on in turn to
        // the next clipping ancestor above it.
        for (Element* a = d.parent; a; a = a->Data().parent) {
            if (!ClipsContent(a)) continue;
            ElementData& ad = a->Data();
            const Vector2f pad = ad.abs_pos + ad.box.GetPosition(BoxArea::Padding);
            // The extent is measured from the ancestor's padding corner, which makes it comparable
            // with the size of its padding box.
            ad.scroll_extent = {std::max(ad.scroll_extent.x, far.x - pad.x), std::max(ad.scroll_extent.y, far.y - pad.y)};
            break;
        }
    } else {
        for (const TextRun& r : d.runs)
            for (Element* a = d.parent; a; a = a->Data().parent) {
                if (!ClipsContent(a)) continue;
                ElementData& ad = a->Data();
                const Vector2f pad = ad.abs_pos + ad.box.GetPosition(BoxArea::Padding);
                // A text node has a zero rel_pos, so its abs_pos is the corner of the container
                // its runs were placed in, and adding the run's end gives an absolute x.
                ad.scroll_extent.x = std::max(ad.scroll_extent.x, d.abs_pos.x + r.baseline.x + r.width - pad.x);
                break;
            }
    }
    for (auto& c : d.children) Extend(c.get());
}

// Passes the current offsets through their setters once more, after Extend has rebuilt the
// extents, because content that shrank may leave an old offset behind.
void ClampScroll(Element* e) {
    if (ClipsContent(e)) {
        e->SetScrollLeft(e->GetScrollLeft());
        e->SetScrollTop(e->GetScrollTop());
    }
    for (auto& c : e->Data().children) ClampScroll(c.get());
}

}  // namespace

// A box clips on both axes as soon as either one is not visible. Besides scrolling, this decides
// how an atomic box is aligned on a line.
bool ClipsContent(const Element* element) {
    const ElementData& d = element->Data();
    return !d.is_text && (d.computed.overflow_x != Overflow::Visible || d.computed.overflow_y != Overflow::Visible);
}

// Position on screen: the scroll of each clipping ancestor is subtracted, but not the element's
// own, which moves only its content.
Vector2f ScrolledOffset(const Element* element) {
    Vector2f pos = element->Data().abs_pos;
    for (const Element* a = element->Data().parent; a; a = a->Data().parent)
        if (ClipsContent(a)) pos -= a->Data().scroll;
    return pos;
}

// Runs the whole pass: size every box, then make positions absolute, then collect scroll extents,
// each step needing the one before. pass must differ from the number of the previous run, because
// cached layouts and content widths from an equal number would be taken as current.
void LayoutDocument(ElementDocument* document, Vector2f viewport, int pass) {
    State state;
    state.pass = pass;
    state.viewport = viewport;
    state.document = document;
    // The earlier state is put back at the end, so a layout started while another is in progress
    // does not leave the outer one with a dangling pointer.
    State* previous = g_state;
    g_state = &state;
    ClearLayout(document);
    ElementData& d = document->Data();
    if (d.computed.display != Display::None) {
        LayoutBlock(document, viewport.x, viewport.y, viewport.x, false, -1.f, -1.f);
        const ComputedValues& cv = d.computed;
        d.rel_to = nullptr;
        // The document has no parent to place it, so its left, top and margins are applied here
        // against the viewport.
        d.rel_pos = {cv.left.Resolve(viewport.x).value_or(0.f) + Edge(d.box, BoxArea::Margin, BoxEdge::Left),
                     cv.top.Resolve(viewport.y).value_or(0.f) + Edge(d.box, BoxArea::Margin, BoxEdge::Top)};
        Place(document);
        Extend(document);
        ClampScroll(document);
    }
    g_state = previous;
}

}  // namespace Rml::Detail
