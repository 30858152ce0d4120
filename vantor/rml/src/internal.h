// Layer-internal types shared by the parser, the cascade, the layout engine,
// the renderer and the context: declared values, computed values, style
// sheets and the per-element and per-context state.
#pragma once

#include <array>
#include <optional>

#include "RmlUi/Core.h"

namespace Rml::Detail {

// ---- Declared values ------------------------------------------------------

enum class Prop : uint8_t {
    Display, Position, Top, Right, Bottom, Left, Width, Height, MinWidth, MaxWidth, MinHeight, MaxHeight,
    MarginTop, MarginRight, MarginBottom, MarginLeft,
    PaddingTop, PaddingRight, PaddingBottom, PaddingLeft,
    BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth,
    BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor,
    BackgroundColor, Color, Opacity, FontFamily, FontSize, FontWeight, FontStyle, TextAlign, LineHeight,
    WhiteSpace, OverflowX, OverflowY, ZIndex, Visibility, Decorator, FlexDirection, JustifyContent,
    AlignItems, FlexGrow, RowGap, ColumnGap, Transform,
    Count
};
constexpr size_t kPropCount = size_t(Prop::Count);

enum class Unit : uint8_t { Number, Px, Dp, Percent, Em, Rem, Auto, None, Keyword, Colour, String };

struct TransformOp {
    enum Kind : uint8_t { Translate, Scale, Rotate } kind;
    float a = 0, b = 0;        // lengths, scale factors or the angle in radians
    Unit ua = Unit::Px, ub = Unit::Px;
    bool operator==(const TransformOp&) const = default;
};

struct Value {
    Unit unit = Unit::Number;
    float number = 0;
    int keyword = 0;
    Colourb colour;
    String text;  // font family, resolved image path
    Vector<TransformOp> transform;
    bool operator==(const Value&) const = default;
};

struct Declaration {
    Prop prop;
    Value value;
    bool important = false;
};
using Declarations = Vector<Declaration>;

// Parses one "name: value" pair, expanding shorthands. base_path resolves
// image paths. Logs and returns false for unknown names or invalid values.
bool ParseDeclaration(const String& name, const String& value, const String& base_path, Declarations& out,
                      bool quiet = false);
// Parses a whole declaration block ("a: b; c: d").
void ParseDeclarationBlock(const String& block, const String& base_path, Declarations& out);

// ---- Keywords ---------------------------------------------------------------

enum class Display : uint8_t { None, Block, Inline, InlineBlock, Flex };
enum class Position : uint8_t { Static, Relative, Absolute, Fixed };
enum class TextAlign : uint8_t { Left, Right, Center, Justify };
enum class WhiteSpace : uint8_t { Normal, Pre, Nowrap, PreWrap, PreLine };
enum class Overflow : uint8_t { Visible, Hidden, Auto, Scroll };
enum class Visibility : uint8_t { Visible, Hidden };
enum class FlexDirection : uint8_t { Row, RowReverse, Column, ColumnReverse };
enum class Justify : uint8_t { FlexStart, FlexEnd, Center, SpaceBetween, SpaceAround, SpaceEvenly };
enum class Align : uint8_t { FlexStart, FlexEnd, Center, Stretch, Baseline };

// ---- Computed values --------------------------------------------------------

// A length after em, rem and dp are resolved: pixels, a percentage or a keyword.
struct Length {
    enum Kind : uint8_t { Px, Percent, Auto, None } kind = Px;
    float value = 0;
    bool operator==(const Length&) const = default;
    bool IsAuto() const { return kind == Auto; }
    // Percentages resolve against base; a negative base (indefinite) makes them auto.
    std::optional<float> Resolve(float base) const {
        if (kind == Px) return value;
        if (kind == Percent && base >= 0) return value * base / 100.f;
        return std::nullopt;
    }
};

struct ComputedValues {
    Display display = Display::Inline;
    Position position = Position::Static;
    Length top{Length::Auto}, right{Length::Auto}, bottom{Length::Auto}, left{Length::Auto};
    Length width{Length::Auto}, height{Length::Auto};
    Length min_width, min_height, max_width{Length::None}, max_height{Length::None};
    Length margin[4], padding[4];  // top, right, bottom, left
    float border_width[4] = {};
    Colourb border_color[4];
    bool border_color_set[4] = {};
    Colourb background_color{0, 0, 0, 0};
    Colourb color{255, 255, 255, 255};
    float opacity = 1.f;
    String font_family;
    float font_size = 12.f;
    int font_weight = 400;
    Style::FontStyle font_style = Style::FontStyle::Normal;
    TextAlign text_align = TextAlign::Left;
    float line_height = 14.4f;
    float line_height_number = 1.2f;  // >= 0 when line-height was given as a number
    WhiteSpace white_space = WhiteSpace::Normal;
    Overflow overflow_x = Overflow::Visible, overflow_y = Overflow::Visible;
    bool z_index_auto = true;
    int z_index = 0;
    Visibility visibility = Visibility::Visible;
    String decorator_image;
    FlexDirection flex_direction = FlexDirection::Row;
    Justify justify_content = Justify::FlexStart;
    Align align_items = Align::Stretch;
    float flex_grow = 0.f;
    float row_gap = 0.f, column_gap = 0.f;
    Vector<TransformOp> transform;
    bool operator==(const ComputedValues&) const = default;
};

// ---- Style sheets -----------------------------------------------------------

struct Compound {
    String tag;  // empty: any
    String id;
    StringList classes;
    StringList pseudo;
};

struct Selector {
    Vector<Compound> parts;      // left to right
    Vector<char> combinators;    // between parts: ' ' descendant, '>' child
    int specificity = 0;
};

struct Rule {
    Selector selector;
    std::shared_ptr<const Declarations> declarations;
    int order = 0;
};

struct StyleSheet {
    Vector<Rule> rules;
};

// Parses a style sheet; source_path resolves relative image paths.
std::shared_ptr<StyleSheet> ParseStyleSheet(const String& text, const String& source_path, int order_base);
// Parses a selector list; false when any selector is unsupported.
bool ParseSelectorList(const String& text, Vector<Selector>& out);
bool SelectorMatches(const Selector& selector, const Element* element);
// The properties a name sets (several for shorthands); empty when unknown.
Vector<Prop> PropertiesOfName(const String& name);

// ---- Work counts ------------------------------------------------------------

// Running totals of the work that selector matching and markup reading do, so
// that tests can check both stay in proportion to their input. The layer runs
// on one thread, like everything else in it.
struct WorkCounts {
    uint64_t selector_steps = 0;    // compound selectors tested against an element
    uint64_t style_scan_bytes = 0;  // markup bytes examined to find the ends of <style> elements
};
inline WorkCounts g_work;

// ---- Per-element state ------------------------------------------------------

struct ListenerEntry {
    EventId id;
    EventListener* listener;
    bool capture;
};

struct TextRun {
    Vector2f baseline;  // start of the run's baseline, relative to the element
    String text;
    float width = 0;
    bool operator==(const TextRun&) const = default;
};

struct DocumentData {
    Vector<std::shared_ptr<StyleSheet>> sheets;
    String title;
    String source_url;
    bool modal = false;
    bool shown = false;
};

class FontHandle;

struct ElementData {
    Element* self = nullptr;
    String tag;
    String id;
    StringList classes;
    StringList pseudo;
    Vector<std::pair<String, Variant>> attributes;
    Declarations inline_style;
    Element* parent = nullptr;
    Vector<ElementPtr> children;
    Context* context = nullptr;
    Vector<ListenerEntry> listeners;
    bool is_text = false;
    String text;
    std::unique_ptr<DocumentData> document;

    // Style.
    bool style_dirty = true;
    ComputedValues computed;

    // Layout, in context pixels without scrolling.
    bool laid_out = false;
    Box box;
    Element* rel_to = nullptr;  // the ancestor rel_pos is measured from
    Vector2f rel_pos;           // border-box top-left relative to rel_to's border box
    Vector2f abs_pos;           // border-box top-left
    float baseline = -1.f;      // from the border-box top; < 0 when the box has no line boxes
    Vector<Rectanglef> fragments;  // inline boxes, relative to abs_pos
    Vector<TextRun> runs;          // text, relative to abs_pos
    bool absolute_static_x = false, absolute_static_y = false;
    Element* static_parent = nullptr;
    Vector2f static_pos;
    Vector2f scroll;
    Vector2f scroll_extent;  // size of the scrollable overflow of the padding box
    int layout_pass = -1;
    float layout_key[6] = {};
    float max_content = -1.f;
    int max_content_pass = -1;

    // Image source, texture and intrinsic size.
    String image_source;
    TextureHandle image_texture = 0;
    Vector2i image_dimensions;

    // Compiled geometry, rebuilt when what it shows changes.
    struct Geometry {
        CompiledGeometryHandle handle = 0;
        int page = -1;                 // glyph atlas page, -1: none
        TextureHandle texture = 0;     // fixed texture when page < 0
    };
    Vector<Geometry> geometry;
    bool geometry_built = false;
    ComputedValues geometry_style;
    Box geometry_box;
    Vector<Rectanglef> geometry_fragments;
    Vector<TextRun> geometry_runs;
    float geometry_opacity = -1.f;
};

// ---- Context state ----------------------------------------------------------

struct ContextData {
    String name;
    Vector2i dimensions;
    float dp_ratio = 1.f;
    RenderInterface* render = nullptr;
    std::unique_ptr<Element> root;
    Vector<ElementPtr> graveyard;
    Element* focus = nullptr;
    Vector<Element*> hover_chain;  // innermost first
    Element* active = nullptr;
    Vector<Element*> active_chain;
    Vector2i mouse;
    bool mouse_inside = false;
    double last_click_time = -1.0;
    Element* last_click_element = nullptr;
    Vector2i last_click_position;
    bool layout_dirty = true;
    int layout_pass = 0;
    bool dispatching = false;
};

// ---- Functions between the modules -----------------------------------------

// Markup.
bool ParseDocument(const String& rml, const String& source_url, ElementDocument* document, String& error);
bool ParseFragment(const String& rml, Element* parent, String& error);
void WriteInnerRml(const Element* element, String& out);
void AppendUtf8(String& out, char32_t c);
// Decodes one code point, advancing pos; malformed bytes give U+FFFD.
char32_t NextUtf8(const String& s, size_t& pos);

// Tree.
ElementPtr CreateElement(const String& tag);
void SetContextRecursive(Element* element, Context* context);
void MarkStyleDirty(Element* element);
void MarkLayoutDirty(Element* element);
Element* FindDocumentOrRoot(Element* element);
bool IsAncestorOrSelf(const Element* ancestor, const Element* element);

// Cascade.
void ComputeStyle(Element* element, float dp_ratio);

// Layout.
void LayoutDocument(ElementDocument* document, Vector2f viewport, int pass);
Vector2f ScrolledOffset(const Element* element);
bool ClipsContent(const Element* element);

// Rendering and hit testing.
void RenderDocument(ElementDocument* document, RenderInterface* render);
Element* HitTest(Element* element, Vector2f point);
void ReleaseGeometry(Element* element);

// Textures loaded by path, kept until shutdown.
TextureHandle GetTexture(const String& source, Vector2i& dimensions);
void ReleaseTextures();
String JoinPath(const String& base_file, const String& path);
bool LoadFile(const String& path, String& out);

// Events.
bool Dispatch(Element* target, EventId id, const String& type, const Dictionary& parameters);
EventId EventIdFromName(const String& name);
const String& EventNameFromId(EventId id);
void OnElementDetached(Context* context, Element* element);
bool SetFocus(Context* context, Element* element);
void ShowDocument(ElementDocument* document, ModalFlag modal, FocusFlag focus);
void HideDocument(ElementDocument* document);

}  // namespace Rml::Detail
