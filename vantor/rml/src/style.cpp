// The cascade: matching rules sorted by importance, specificity and order,
// inline style last, then values resolved against the element's font size,
// the document's font size and the context's dp ratio.
#include <algorithm>
#include <climits>

#include "internal.h"

namespace Rml::Detail {
namespace {

// What every element starts from before the documents' own sheets.
const StyleSheet& BaseSheet() {
    // The sheet is parsed on the first call and shared by all later ones. Its rules have
    // specificity 1 and orders counting up from 0.
    static const std::shared_ptr<StyleSheet> sheet =
        ParseStyleSheet("body, div, p { display: block; } button, img { display: inline-block; }", "", 0);
    return *sheet;
}

// One declaration of a matching rule, or of the inline style, with its sort keys. The pointer is
// borrowed, so sheets and inline style must not change while the candidates are in use.
struct Candidate {
    bool important;
    int specificity;
    int order;
    const Declaration* declaration;
};

// Everything but percent, auto and none becomes pixels: 1.5em at a font size of 20 gives 30.
// Percentages stay as they are, because the size they refer to is not known here.
Length Resolve(const Value& v, float font_size, float rem, float dp) {
    switch (v.unit) {
        case Unit::Px: return {Length::Px, v.number};
        case Unit::Dp: return {Length::Px, v.number * dp};
        case Unit::Em: return {Length::Px, v.number * font_size};
        case Unit::Rem: return {Length::Px, v.number * rem};
        case Unit::Percent: return {Length::Percent, v.number};
        case Unit::Auto: return {Length::Auto, 0};
        case Unit::None: return {Length::None, 0};
        default: return {Length::Px, v.number};
    }
}

void Collect(const StyleSheet& sheet, const Element* e, Vector<Candidate>& out) {
    for (const Rule& rule : sheet.rules) {
        if (!SelectorMatches(rule.selector, e)) continue;
        // All declarations of a rule get the same keys, so their written order survives only
        // through the stable sort in ComputeStyle.
        for (const Declaration& d : *rule.declarations)
            out.push_back({d.important, rule.selector.specificity, rule.order, &d});
    }
}

}  // namespace

// The parent and the owner document must be computed before this element, since their finished
// values are read here.
void ComputeStyle(Element* element, float dp) {
    ElementData& d = element->Data();
    // A direct child of "#root" inherits nothing and starts from the defaults of ComputedValues.
    const Element* parent_element = d.parent && d.parent->Data().tag != "#root" ? d.parent : nullptr;
    const ComputedValues* parent = parent_element ? &parent_element->Data().computed : nullptr;
    ComputedValues cv;
    // Only these properties are inherited; the others restart at their defaults on each element.
    if (parent) {
        cv.color = parent->color;
        cv.font_family = parent->font_family;
        cv.font_size = parent->font_size;
        cv.font_weight = parent->font_weight;
        cv.font_style = parent->font_style;
        cv.text_align = parent->text_align;
        cv.line_height = parent->line_height;
        cv.line_height_number = parent->line_height_number;
        cv.white_space = parent->white_space;
        cv.visibility = parent->visibility;
    }
    // Text nodes take the inherited values as they are, since CompoundMatches rejects them for any
    // selector.
    if (d.is_text) {
        d.computed = cv;
        return;
    }

    Vector<Candidate> candidates;
    Collect(BaseSheet(), element, candidates);
    if (const ElementDocument* doc = element->GetOwnerDocument())
        for (const auto& sheet : doc->Data().document->sheets) Collect(*sheet, element, candidates);
    // INT_MAX puts inline style above any selector, but importance is compared first, so an
    // important sheet rule still beats a normal inline one.
    for (const Declaration& decl : d.inline_style) candidates.push_back({decl.important, INT_MAX, INT_MAX, &decl});
    // Weakest first, strongest last. The sort must be stable: declarations of one block compare
    // equal, and the later one has to win.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.important != b.important) return !a.important;
        if (a.specificity != b.specificity) return a.specificity < b.specificity;
        return a.order < b.order;
    });
    // The last write per property wins; null means nobody declared it.
    std::array<const Value*, kPropCount> win{};
    for (const Candidate& c : candidates) win[size_t(c.declaration->prop)] = &c.declaration->value;
    auto get = [&](Prop p) { return win[size_t(p)]; };

    const float parent_font = parent ? parent->font_size : 12.f;
    const ElementDocument* doc = element->GetOwnerDocument();
    // The document element cannot refer to its own size, which is still being worked out, so its
    // rem is 12.
    const float rem = (doc && doc != element) ? doc->Data().computed.font_size : 12.f;
    // Font size comes before the other lengths, because their em units depend on it. Its own em
    // and percent refer to the parent: 150% of 20 gives 30.
    if (const Value* v = get(Prop::FontSize)) {
        const Length l = Resolve(*v, parent_font, rem, dp);
        cv.font_size = l.kind == Length::Percent ? parent_font * l.value / 100.f : l.value;
        cv.font_size = std::clamp(cv.font_size, 0.f, 10000.f);
    }
    const float fs = cv.font_size;
    // An inherited factor is applied again to this element's font size: 1.2 at 20 gives 24. A
    // negative factor means that a fixed height was inherited.
    if (cv.line_height_number >= 0) cv.line_height = cv.line_height_number * fs;
    if (const Value* v = get(Prop::LineHeight)) {
        if (v->unit == Unit::Number) {
            cv.line_height_number = v->number;
            cv.line_height = v->number * fs;
        } else {
            const Length l = Resolve(*v, fs, rem, dp);
            // Marks the height as fixed, so children inherit the pixels and not a factor.
            cv.line_height_number = -1.f;
            cv.line_height = l.kind == Length::Percent ? fs * l.value / 100.f : l.value;
        }
    }

    auto length = [&](Prop p, Length& out) {
        if (const Value* v = get(p)) out = Resolve(*v, fs, rem, dp);
    };
    auto keyword = [&](Prop p, auto& out) {
        // The keyword is an index into the name list given to ParseKeyword, so each enum must list
        // its values in that same order.
        if (const Value* v = get(p); v && v->unit == Unit::Keyword) out = std::remove_reference_t<decltype(out)>(v->keyword);
    };
    keyword(Prop::Display, cv.display);
    keyword(Prop::Position, cv.position);
    length(Prop::Top, cv.top);
    length(Prop::Right, cv.right);
    length(Prop::Bottom, cv.bottom);
    length(Prop::Left, cv.left);
    length(Prop::Width, cv.width);
    length(Prop::Height, cv.height);
    length(Prop::MinWidth, cv.min_width);
    length(Prop::MinHeight, cv.min_height);
    length(Prop::MaxWidth, cv.max_width);
    length(Prop::MaxHeight, cv.max_height);
    for (int side = 0; side < 4; ++side) {
        // Side arithmetic needs the four Prop values of a group to be consecutive: top, right,
        // bottom, left.
        length(Prop(int(Prop::MarginTop) + side), cv.margin[side]);
        length(Prop(int(Prop::PaddingTop) + side), cv.padding[side]);
        Length w;
        length(Prop(int(Prop::BorderTopWidth) + side), w);
        cv.border_width[side] = w.kind == Length::Px ? w.value : 0.f;
        if (const Value* v = get(Prop(int(Prop::BorderTopColor) + side))) {
            cv.border_color[side] = v->colour;
            cv.border_color_set[side] = true;
        }
    }
    if (const Value* v = get(Prop::BackgroundColor)) cv.background_color = v->colour;
    if (const Value* v = get(Prop::Color)) cv.color = v->colour;
    // Must follow the Color step above: sides without a colour of their own take the element's
    // final text colour.
    for (int side = 0; side < 4; ++side)
        if (!cv.border_color_set[side]) cv.border_color[side] = cv.color;
    if (const Value* v = get(Prop::Opacity)) cv.opacity = v->number;
    if (const Value* v = get(Prop::FontFamily)) cv.font_family = v->text;
    if (const Value* v = get(Prop::FontWeight)) cv.font_weight = int(v->number);
    keyword(Prop::FontStyle, cv.font_style);
    keyword(Prop::TextAlign, cv.text_align);
    keyword(Prop::WhiteSpace, cv.white_space);
    keyword(Prop::OverflowX, cv.overflow_x);
    keyword(Prop::OverflowY, cv.overflow_y);
    if (const Value* v = get(Prop::ZIndex)) {
        cv.z_index_auto = v->unit == Unit::Auto;
        cv.z_index = cv.z_index_auto ? 0 : int(v->number);
    }
    keyword(Prop::Visibility, cv.visibility);
    if (const Value* v = get(Prop::Decorator)) cv.decorator_image = v->unit == Unit::String ? v->text : String();
    keyword(Prop::FlexDirection, cv.flex_direction);
    keyword(Prop::JustifyContent, cv.justify_content);
    keyword(Prop::AlignItems, cv.align_items);
    if (const Value* v = get(Prop::FlexGrow)) cv.flex_grow = v->number;
    Length gap;
    if (const Value* v = get(Prop::RowGap)) cv.row_gap = (gap = Resolve(*v, fs, rem, dp)).value;
    if (const Value* v = get(Prop::ColumnGap)) cv.column_gap = (gap = Resolve(*v, fs, rem, dp)).value;
    if (const Value* v = get(Prop::Transform)) {
        // Works on a copy, since the declaration is shared by all elements the rule matches and
        // their em sizes may differ.
        cv.transform = v->transform;
        for (TransformOp& op : cv.transform) {
            // Scale factors and radians carry no unit to resolve.
            if (op.kind != TransformOp::Translate) continue;
            Value va, vb;
            va.unit = op.ua;
            va.number = op.a;
            vb.unit = op.ub;
            vb.number = op.b;
            const Length a = Resolve(va, fs, rem, dp), b = Resolve(vb, fs, rem, dp);
            op.a = a.value;
            op.ua = a.kind == Length::Percent ? Unit::Percent : Unit::Px;
            op.b = b.value;
            op.ub = b.kind == Length::Percent ? Unit::Percent : Unit::Px;
        }
    }
    d.computed = std::move(cv);
}

}  // namespace Rml::Detail
