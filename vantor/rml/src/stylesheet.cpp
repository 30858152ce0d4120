// Style sheet reading: rules, selectors and property values. Unknown
// properties and values are dropped with one log line each.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "internal.h"

namespace Rml::Detail {
namespace {

String Trim(const String& s) {
    // Text of nothing but white space gives an empty string.
    const size_t a = s.find_first_not_of(" \t\r\n\f");
    if (a == String::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n\f");
    return s.substr(a, b - a + 1);
}

String Lower(String s) {
    // The cast matters: passing a negative char to tolower is undefined behaviour.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Splits at separators that lie outside parentheses and quotes.
StringList Split(const String& s, char separator) {
    // With ' ' any white space separates, and runs of it yield no empty pieces. Other separators
    // keep empty pieces: "a,,b" gives three, and empty text gives one. Quotes and parentheses stay
    // in the pieces.
    StringList out;
    String cur;
    int depth = 0;
    char quote = 0;
    for (char c : s) {
        // Inside quotes only the same quote character has meaning, so parentheses there do not
        // change the depth.
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // A stray ')' must not push the depth below 0, or later separators would no longer
            // split.
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && (separator == ' ' ? std::isspace(static_cast<unsigned char>(c)) != 0 : c == separator)) {
            if (separator != ' ' || !cur.empty()) out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (separator != ' ' || !cur.empty()) out.push_back(cur);
    return out;
}

String Unquote(String s) {
    s = Trim(s);
    // Removes one matching pair only. The size check keeps a lone quote character from being taken
    // as both ends.
    if (s.size() >= 2 && (s[0] == '"' || s[0] == '\'') && s.back() == s[0]) return s.substr(1, s.size() - 2);
    return s;
}

// Splits a number from its unit: "12px" gives 12 and "px". For "2em" strtod stops before the "e",
// as no exponent digits follow, so the unit survives. On failure the outputs are untouched.
bool ParseNumber(const String& s, float& value, String& unit) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod also reads "inf" and "nan", which are refused here. The limit of 1e7 lets later
    // conversions to int fit.
    if (end == s.c_str() || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    value = float(v);
    unit = Lower(String(end));
    return true;
}

// Bits to be combined, saying what ParseLength accepts beyond non-negative px, dp, em and rem.
enum LengthFlags { kAllowAuto = 1, kAllowNone = 2, kAllowPercent = 4, kAllowNegative = 8, kAllowNumber = 16 };

// Returns false for anything the flags do not allow. The number may already be written by then, so
// callers must drop the value on failure.
bool ParseLength(const String& text, int flags, Value& out) {
    const String s = Lower(Trim(text));
    if (s == "auto" && (flags & kAllowAuto)) { out.unit = Unit::Auto; return true; }
    if (s == "none" && (flags & kAllowNone)) { out.unit = Unit::None; return true; }
    float v = 0;
    String unit;
    if (!ParseNumber(s, v, unit)) return false;
    if (v < 0 && !(flags & kAllowNegative)) return false;
    out.number = v;
    // A bare number needs kAllowNumber, except 0, which counts as 0px. The flag is tested first,
    // so that "0" for opacity or z-index comes back as Unit::Number, which those properties insist
    // on.
    if (unit == "px") out.unit = Unit::Px;
    else if (unit == "dp") out.unit = Unit::Dp;
    else if (unit == "em") out.unit = Unit::Em;
    else if (unit == "rem") out.unit = Unit::Rem;
    else if (unit == "%" && (flags & kAllowPercent)) out.unit = Unit::Percent;
    else if (unit.empty() && (flags & kAllowNumber)) out.unit = Unit::Number;
    else if (unit.empty() && v == 0) out.unit = Unit::Px;
    else return false;
    return true;
}

struct NamedColour {
    const char* name;
    Colourb colour;
};
// Names are in lower case, because ParseColour lowers its text before comparing.
constexpr NamedColour kColours[] = {
    {"black", {0, 0, 0}},         {"white", {255, 255, 255}},   {"red", {255, 0, 0}},
    {"green", {0, 128, 0}},       {"blue", {0, 0, 255}},        {"yellow", {255, 255, 0}},
    {"cyan", {0, 255, 255}},      {"aqua", {0, 255, 255}},      {"magenta", {255, 0, 255}},
    {"fuchsia", {255, 0, 255}},   {"gray", {128, 128, 128}},    {"grey", {128, 128, 128}},
    {"silver", {192, 192, 192}},  {"maroon", {128, 0, 0}},      {"olive", {128, 128, 0}},
    {"lime", {0, 255, 0}},        {"navy", {0, 0, 128}},        {"purple", {128, 0, 128}},
    {"teal", {0, 128, 128}},      {"orange", {255, 165, 0}},    {"transparent", {0, 0, 0, 0}},
};

// Returns 0 to 15, or -1 for anything that is not a hex digit.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Colours as style sheets write them; the components of rgb() and rgba()
// (alpha included) run 0 to 255, or 0% to 100%.
bool ParseColour(const String& text, Colourb& out) {
    const String s = Lower(Trim(text));
    if (s.empty()) return false;
    if (s[0] == '#') {
        const String h = s.substr(1);
        int v[8];
        // Stops at eight digits to stay inside the array; longer texts then fail both length
        // checks below.
        for (size_t i = 0; i < h.size() && i < 8; ++i)
            if ((v[i] = Hex(h[i])) < 0) return false;
        // Short forms double each digit, which is the same as times 17: "#f80" gives 255, 136, 0.
        // Without a fourth digit alpha is 255.
        if (h.size() == 3 || h.size() == 4) {
            out = {byte(v[0] * 17), byte(v[1] * 17), byte(v[2] * 17), byte(h.size() == 4 ? v[3] * 17 : 255)};
            return true;
        }
        // Two digits per component: "80" gives 8 * 16 + 0 = 128.
        if (h.size() == 6 || h.size() == 8) {
            out = {byte(v[0] * 16 + v[1]), byte(v[2] * 16 + v[3]), byte(v[4] * 16 + v[5]),
                   byte(h.size() == 8 ? v[6] * 16 + v[7] : 255)};
            return true;
        }
        return false;
    }
    const size_t open = s.find('(');
    if (open != String::npos) {
        const String fn = Trim(s.substr(0, open));
        if ((fn != "rgb" && fn != "rgba") || s.back() != ')') return false;
        // The length leaves out both parentheses. For "rgb(1,2,3)" open is 3 and the size 10, so
        // five characters from index 4 remain: "1,2,3".
        StringList parts = Split(s.substr(open + 1, s.size() - open - 2), ',');
        if (parts.size() != (fn == "rgb" ? 3u : 4u)) return false;
        // Alpha starts at 255 because rgb() fills only the first three places.
        byte c[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < parts.size(); ++i) {
            float v = 0;
            String unit;
            if (!ParseNumber(Trim(parts[i]), v, unit)) return false;
            // Percentages are scaled to 255 first, then clamped and rounded with the rest: 50%
            // gives 127.5, stored as 128.
            if (unit == "%") v = v * 255.f / 100.f;
            else if (!unit.empty()) return false;
            c[i] = byte(std::lround(std::clamp(v, 0.f, 255.f)));
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    for (const auto& n : kColours)
        if (s == n.name) {
            out = n.colour;
            return true;
        }
    return false;
}

// Stores the position of the matching name, ignoring case. ComputeStyle casts this index straight
// to an enum, so reordering or inserting names in a caller's list changes what they mean. On
// failure the value is untouched.
bool ParseKeyword(const String& text, std::initializer_list<const char*> names, Value& out) {
    const String s = Lower(Trim(text));
    int i = 0;
    for (const char* n : names) {
        if (s == n) {
            out.unit = Unit::Keyword;
            out.keyword = i;
            return true;
        }
        ++i;
    }
    return false;
}

// Gives radians: "90deg" becomes about 1.5708. A number without a unit is accepted only when it is
// 0.
bool ParseAngle(const String& text, float& radians) {
    float v = 0;
    String unit;
    if (!ParseNumber(Lower(Trim(text)), v, unit)) return false;
    if (unit == "deg") radians = v * 3.14159265358979f / 180.f;
    else if (unit == "rad") radians = v;
    else if (unit.empty() && v == 0) radians = 0;
    else return false;
    return true;
}

// Reads a list of functions into out.transform in written order. On failure the list may be half
// filled, so the caller must discard the value.
bool ParseTransform(const String& text, Value& out) {
    out.unit = Unit::Keyword;
    out.transform.clear();
    // "none" succeeds with an empty list, which can override a transform from a weaker rule.
    if (Lower(Trim(text)) == "none") return true;
    // Spaces inside parentheses do not split, so "translate(1px, 2px) rotate(90deg)" gives two
    // pieces. Pieces are never empty here, which makes back() valid below.
    for (const String& fn_text : Split(text, ' ')) {
        const size_t open = fn_text.find('(');
        if (open == String::npos || fn_text.back() != ')') return false;
        const String fn = Lower(Trim(fn_text.substr(0, open)));
        const StringList args = Split(fn_text.substr(open + 1, fn_text.size() - open - 2), ',');
        TransformOp op{};
        Value a, b;
        const int len = kAllowNegative | kAllowPercent;
        // Translations fill a and b and share the code at the end of the loop. An axis that was
        // not given gets px as its unit and keeps the default number of Value.
        if (fn == "translate" && (args.size() == 1 || args.size() == 2)) {
            op.kind = TransformOp::Translate;
            if (!ParseLength(args[0], len, a)) return false;
            if (args.size() == 2 && !ParseLength(args[1], len, b)) return false;
            if (args.size() == 1) b.unit = Unit::Px;
        } else if (fn == "translatex" && args.size() == 1) {
            op.kind = TransformOp::Translate;
            if (!ParseLength(args[0], len, a)) return false;
            b.unit = Unit::Px;
        } else if (fn == "translatey" && args.size() == 1) {
            op.kind = TransformOp::Translate;
            a.unit = Unit::Px;
            if (!ParseLength(args[0], len, b)) return false;
        } else if ((fn == "scale" && (args.size() == 1 || args.size() == 2)) || ((fn == "scalex" || fn == "scaley") && args.size() == 1)) {
            op.kind = TransformOp::Scale;
            String unit;
            float x = 1, y = 1;
            // Scale factors must be plain numbers; "2px" or "50%" fails the whole transform.
            if (!ParseNumber(Trim(args[0]), x, unit) || !unit.empty()) return false;
            if (args.size() == 2 && (!ParseNumber(Trim(args[1]), y, unit) || !unit.empty())) return false;
            // One argument to scale() serves both axes, while scalex and scaley leave the other at
            // 1: "scaley(3)" gives x = 1 and y = 3.
            if (fn == "scale" && args.size() == 1) y = x;
            if (fn == "scalex") y = 1;
            if (fn == "scaley") { y = x; x = 1; }
            op.a = x;
            op.b = y;
            out.transform.push_back(op);
            // Skips the shared ending, which would overwrite op.a and op.b from the unused a and
            // b.
            continue;
        } else if (fn == "rotate" && args.size() == 1) {
            op.kind = TransformOp::Rotate;
            // The angle goes straight into op.a in radians, and op.b plays no part.
            if (!ParseAngle(args[0], op.a)) return false;
            out.transform.push_back(op);
            continue;
        } else {
            return false;
        }
        // Units are kept with the numbers, because em, rem and dp can only be resolved per
        // element, in ComputeStyle.
        op.a = a.number;
        op.ua = a.unit;
        op.b = b.number;
        op.ub = b.unit;
        out.transform.push_back(op);
    }
    return true;
}

// Accepts "none" or image(...) with an optionally quoted source. Only the first argument is used;
// any further ones are ignored.
bool ParseImageDecorator(const String& text, const String& base_path, Value& out) {
    const String s = Trim(text);
    if (Lower(s) == "none") {
        // Unit::None makes ComputeStyle clear the image, so "none" can cancel a decorator from a
        // weaker rule.
        out.unit = Unit::None;
        return true;
    }
    const size_t open = s.find('(');
    if (open == String::npos || s.back() != ')' || Lower(Trim(s.substr(0, open))) != "image") return false;
    const StringList args = Split(s.substr(open + 1, s.size() - open - 2), ' ');
    if (args.empty()) return false;
    const String source = Unquote(args[0]);
    if (source.empty()) return false;
    out.unit = Unit::String;
    // The source is joined with base_path here, while the path of the sheet it was written in is
    // still at hand.
    GetSystemInterface()->JoinPath(out.text, base_path, source);
    return true;
}

// Importance starts as false; ParseDeclaration sets it for all of its entries once the value has
// proved valid.
void Add(Declarations& out, Prop p, const Value& v) { out.push_back({p, v, false}); }

// Expands 1 to 4 values onto top, right, bottom, left.
bool FourSides(const StringList& parts, Prop first, int flags, Declarations& out) {
    // All values are parsed before the first is added, so a bad one leaves `out` unchanged.
    if (parts.empty() || parts.size() > 4) return false;
    Value v[4];
    for (size_t i = 0; i < parts.size(); ++i)
        if (!ParseLength(parts[i], flags, v[i])) return false;
    // The row is the number of values, the column the side. "1px 2px 3px" uses {0, 1, 2, 1}: top
    // 1px, right 2px, bottom 3px, left 2px. Row 0 is filler, as an empty list has been refused.
    static constexpr int kMap[5][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    for (int side = 0; side < 4; ++side) Add(out, Prop(int(first) + side), v[kMap[parts.size()][side]]);
    return true;
}

// "1px solid #fff" and the like: a width, a colour and an ignored style.
bool ParseBorderSide(const String& text, float& width_value, Value& width, Value& colour, bool& has_colour) {
    has_colour = false;
    // With no width given the border is 0px wide, so "solid red" sets a colour but draws no edge.
    width.unit = Unit::Px;
    width.number = 0;
    width_value = 0;
    bool none = false;
    // The parts may come in any order. Each is tried as a style, then a length, then a colour, and
    // one that fits none of them fails the whole value.
    for (const String& part : Split(text, ' ')) {
        const String p = Lower(part);
        if (p == "none" || p == "hidden") none = true;
        else if (p == "solid" || p == "dashed" || p == "dotted" || p == "double") continue;
        else if (ParseLength(part, 0, width)) width_value = width.number;
        else if (ParseColour(part, colour.colour)) { colour.unit = Unit::Colour; has_colour = true; }
        else return false;
    }
    // Done after the loop, so that "none" beats a width on either side of it: "none 2px" and "2px
    // none" come out the same.
    if (none) {
        width = Value();
        width.unit = Unit::Px;
    }
    return true;
}

}  // namespace

// Parses one declaration and appends its longhand properties to `out`. On false, `out` is as it
// was before. `quiet` turns off the log lines, for callers that only test whether a value fits.
bool ParseDeclaration(const String& raw_name, const String& raw_value, const String& base_path, Declarations& out,
                      bool quiet) {
    const String name = Lower(Trim(raw_name));
    String value = Trim(raw_value);
    bool important = false;
    // The last '!' counts, and only if "important" follows, with space allowed between. For "red
    // !important" the value left is "red".
    if (const size_t bang = value.rfind('!'); bang != String::npos && Lower(Trim(value.substr(bang + 1))) == "important") {
        important = true;
        value = Trim(value.substr(0, bang));
    }
    // Entries from this index on belong to this declaration; the end of the function uses it to
    // undo them or to mark them important.
    const size_t first = out.size();
    Value v;
    bool ok = true;
    bool known = true;
    const StringList parts = Split(value, ' ');
    const int len = kAllowPercent;
    struct Simple {
        const char* name;
        Prop prop;
        int flags;
    };
    // Properties that take a single length, with what each accepts beyond plain units. Offsets and
    // margins may be negative; sizes, padding, border widths and gaps may not. Names must be in
    // lower case to match.
    static constexpr Simple kLengths[] = {
        {"top", Prop::Top, kAllowAuto | kAllowPercent | kAllowNegative},
        {"right", Prop::Right, kAllowAuto | kAllowPercent | kAllowNegative},
        {"bottom", Prop::Bottom, kAllowAuto | kAllowPercent | kAllowNegative},
        {"left", Prop::Left, kAllowAuto | kAllowPercent | kAllowNegative},
        {"width", Prop::Width, kAllowAuto | kAllowPercent},
        {"height", Prop::Height, kAllowAuto | kAllowPercent},
        {"min-width", Prop::MinWidth, kAllowPercent},
        {"min-height", Prop::MinHeight, kAllowPercent},
        {"max-width", Prop::MaxWidth, kAllowPercent | kAllowNone},
        {"max-height", Prop::MaxHeight, kAllowPercent | kAllowNone},
        {"margin-top", Prop::MarginTop, kAllowAuto | kAllowPercent | kAllowNegative},
        {"margin-right", Prop::MarginRight, kAllowAuto | kAllowPercent | kAllowNegative},
        {"margin-bottom", Prop::MarginBottom, kAllowAuto | kAllowPercent | kAllowNegative},
        {"margin-left", Prop::MarginLeft, kAllowAuto | kAllowPercent | kAllowNegative},
        {"padding-top", Prop::PaddingTop, kAllowPercent},
        {"padding-right", Prop::PaddingRight, kAllowPercent},
        {"padding-bottom", Prop::PaddingBottom, kAllowPercent},
        {"padding-left", Prop::PaddingLeft, kAllowPercent},
        {"border-top-width", Prop::BorderTopWidth, 0},
        {"border-right-width", Prop::BorderRightWidth, 0},
        {"border-bottom-width", Prop::BorderBottomWidth, 0},
        {"border-left-width", Prop::BorderLeftWidth, 0},
        {"font-size", Prop::FontSize, kAllowPercent},
        {"row-gap", Prop::RowGap, 0},
        {"column-gap", Prop::ColumnGap, 0},
    };
    static constexpr std::pair<const char*, Prop> kColourProps[] = {
        {"color", Prop::Color},
        {"background-color", Prop::BackgroundColor},
        {"border-top-color", Prop::BorderTopColor},
        {"border-right-color", Prop::BorderRightColor},
        {"border-bottom-color", Prop::BorderBottomColor},
        {"border-left-color", Prop::BorderLeftColor},
    };
    const Simple* simple = nullptr;
    for (const Simple& s : kLengths)
        if (name == s.name) simple = &s;
    // Prop::Count stands for "not a colour property".
    Prop colour_prop = Prop::Count;
    for (const auto& [n, p] : kColourProps)
        if (name == n) colour_prop = p;

    if (simple) {
        ok = ParseLength(value, simple->flags, v);
        if (ok) Add(out, simple->prop, v);
    } else if (colour_prop != Prop::Count) {
        ok = ParseColour(value, v.colour);
        v.unit = Unit::Colour;
        if (ok) Add(out, colour_prop, v);
    } else if (name == "display") {
        ok = ParseKeyword(value, {"none", "block", "inline", "inline-block", "flex"}, v);
        if (ok) Add(out, Prop::Display, v);
    } else if (name == "position") {
        ok = ParseKeyword(value, {"static", "relative", "absolute", "fixed"}, v);
        if (ok) Add(out, Prop::Position, v);
    } else if (name == "margin") {
        ok = FourSides(parts, Prop::MarginTop, kAllowAuto | kAllowPercent | kAllowNegative, out);
    } else if (name == "padding") {
        ok = FourSides(parts, Prop::PaddingTop, len, out);
    } else if (name == "border-width") {
        ok = FourSides(parts, Prop::BorderTopWidth, 0, out);
    } else if (name == "border-color") {
        Value c[4];
        // The limit of four must be checked before the loop, which writes into c[4] and runs only
        // while ok holds.
        ok = !parts.empty() && parts.size() <= 4;
        for (size_t i = 0; ok && i < parts.size(); ++i) {
            ok = ParseColour(parts[i], c[i].colour);
            c[i].unit = Unit::Colour;
        }
        // Same mapping as in FourSides: "red blue" makes top and bottom red, right and left blue.
        static constexpr int kMap[5][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
        if (ok)
            for (int side = 0; side < 4; ++side)
                Add(out, Prop(int(Prop::BorderTopColor) + side), c[kMap[parts.size()][side]]);
    } else if (name == "border" || name == "border-top" || name == "border-right" || name == "border-bottom" ||
               name == "border-left") {
        float w = 0;
        Value width, colour;
        bool has_colour = false;
        ok = ParseBorderSide(value, w, width, colour, has_colour);
        if (ok) {
            // The half-open range of sides to set: 0 to 4 for "border", 1 to 2 for "border-right".
            int from = 0, to = 4;
            if (name != "border") {
                static const char* const kSides[] = {"border-top", "border-right", "border-bottom", "border-left"};
                for (int i = 0; i < 4; ++i)
                    if (name == kSides[i]) from = i, to = i + 1;
            }
            for (int side = from; side < to; ++side) {
                Add(out, Prop(int(Prop::BorderTopWidth) + side), width);
                // Without a colour in the value none is declared, so a border colour from another
                // declaration still holds, or else the text colour set by ComputeStyle.
                if (has_colour) Add(out, Prop(int(Prop::BorderTopColor) + side), colour);
            }
        }
    } else if (name == "border-radius" || name == "border-top-left-radius" || name == "border-top-right-radius" ||
               name == "border-bottom-right-radius" || name == "border-bottom-left-radius") {
        // Accepted for the documents' sake; corners are drawn square.
        ok = !parts.empty() && parts.size() <= 4 &&
             std::all_of(parts.begin(), parts.end(), [](const String& p) { Value t; return ParseLength(p, kAllowPercent, t); });
    } else if (name == "opacity") {
        // The unit check is needed because ParseLength also accepts lengths such as "5px". Numbers
        // above 1 are not an error but become 1.
        ok = ParseLength(value, kAllowNumber, v) && v.unit == Unit::Number;
        v.number = std::clamp(v.number, 0.f, 1.f);
        if (ok) Add(out, Prop::Opacity, v);
    } else if (name == "font-family") {
        const StringList families = Split(value, ',');
        v.unit = Unit::String;
        // Only the first family of the list is kept, without its quotes; commas inside quotes do
        // not split it.
        v.text = families.empty() ? String() : Unquote(families[0]);
        ok = !v.text.empty();
        if (ok) Add(out, Prop::FontFamily, v);
    } else if (name == "font-weight") {
        const String s = Lower(value);
        v.unit = Unit::Number;
        // The names stand for 400 and 700. Other weights must be plain numbers from 1 to 1000.
        if (s == "normal") v.number = 400;
        else if (s == "bold") v.number = 700;
        else ok = ParseLength(value, kAllowNumber, v) && v.unit == Unit::Number && v.number >= 1 && v.number <= 1000;
        if (ok) Add(out, Prop::FontWeight, v);
    } else if (name == "font-style") {
        ok = ParseKeyword(value, {"normal", "italic"}, v);
        if (ok) Add(out, Prop::FontStyle, v);
    } else if (name == "text-align") {
        ok = ParseKeyword(value, {"left", "right", "center", "justify"}, v);
        if (ok) Add(out, Prop::TextAlign, v);
    } else if (name == "line-height") {
        if (Lower(value) == "normal") {
            // "normal" is stored as the factor 1.2, so it is inherited as a factor and follows
            // each element's font size.
            v.unit = Unit::Number;
            v.number = 1.2f;
        } else {
            ok = ParseLength(value, kAllowPercent | kAllowNumber, v);
        }
        if (ok) Add(out, Prop::LineHeight, v);
    } else if (name == "white-space") {
        ok = ParseKeyword(value, {"normal", "pre", "nowrap", "pre-wrap", "pre-line"}, v);
        if (ok) Add(out, Prop::WhiteSpace, v);
    } else if (name == "overflow" || name == "overflow-x" || name == "overflow-y") {
        Value x, y;
        // Only the shorthand takes two values, x then y: "hidden auto" hides in x and is automatic
        // in y. A single value serves both axes.
        ok = !parts.empty() && parts.size() <= (name == "overflow" ? 2u : 1u) &&
             ParseKeyword(parts[0], {"visible", "hidden", "auto", "scroll"}, x);
        y = x;
        if (ok && parts.size() == 2) ok = ParseKeyword(parts[1], {"visible", "hidden", "auto", "scroll"}, y);
        // The single-axis names add just their own property and leave the other axis to other
        // declarations.
        if (ok && name != "overflow-y") Add(out, Prop::OverflowX, x);
        if (ok && name != "overflow-x") Add(out, Prop::OverflowY, name == "overflow-y" ? x : y);
    } else if (name == "z-index") {
        if (Lower(value) == "auto") {
            v.unit = Unit::Auto;
        } else {
            // Whole numbers only, negative ones included; "1.5" is refused instead of rounded.
            ok = ParseLength(value, kAllowNumber | kAllowNegative, v) && v.unit == Unit::Number &&
                 v.number == std::floor(v.number);
        }
        if (ok) Add(out, Prop::ZIndex, v);
    } else if (name == "visibility") {
        ok = ParseKeyword(value, {"visible", "hidden"}, v);
        if (ok) Add(out, Prop::Visibility, v);
    } else if (name == "decorator") {
        ok = ParseImageDecorator(value, base_path, v);
        if (ok) Add(out, Prop::Decorator, v);
    } else if (name == "flex-direction") {
        ok = ParseKeyword(value, {"row", "row-reverse", "column", "column-reverse"}, v);
        if (ok) Add(out, Prop::FlexDirection, v);
    } else if (name == "justify-content") {
        ok = ParseKeyword(value, {"flex-start", "flex-end", "center", "space-between", "space-around", "space-evenly"}, v);
        if (ok) Add(out, Prop::JustifyContent, v);
    } else if (name == "align-items") {
        ok = ParseKeyword(value, {"flex-start", "flex-end", "center", "stretch", "baseline"}, v);
        // "start" and "end" are aliases for the first two names of the list above, so the indices
        // 0 and 1 must follow any reordering there.
        if (!ok && (Lower(value) == "start" || Lower(value) == "end")) {
            ok = true;
            v.unit = Unit::Keyword;
            v.keyword = Lower(value) == "start" ? 0 : 1;
        }
        if (ok) Add(out, Prop::AlignItems, v);
    } else if (name == "flex-grow") {
        ok = ParseLength(value, kAllowNumber, v) && v.unit == Unit::Number;
        if (ok) Add(out, Prop::FlexGrow, v);
    } else if (name == "gap") {
        Value r, c;
        // Row gap first, then column gap; one value sets both. Percentages are refused, so
        // ComputeStyle can take the resolved value as pixels.
        ok = !parts.empty() && parts.size() <= 2 && ParseLength(parts[0], 0, r);
        c = r;
        if (ok && parts.size() == 2) ok = ParseLength(parts[1], 0, c);
        if (ok) {
            Add(out, Prop::RowGap, r);
            Add(out, Prop::ColumnGap, c);
        }
    } else if (name == "transform") {
        ok = ParseTransform(value, v);
        if (ok) Add(out, Prop::Transform, v);
    } else {
        known = false;
    }
    // An unknown name and a bad value both return false but are logged differently. Nothing has
    // been added to `out` at this point.
    if (!known) {
        if (!quiet) Log::Message(Log::LT_WARNING, "Unknown property '%s' ignored.", name.c_str());
        return false;
    }
    if (!ok) {
        // Takes back whatever this call appended, so a shorthand applies as a whole or not at all.
        out.resize(first);
        if (!quiet) Log::Message(Log::LT_WARNING, "Invalid value '%s' of property '%s' ignored.", value.c_str(), name.c_str());
        return false;
    }
    // Importance covers each longhand of a shorthand: "margin: 0 !important" marks all four sides.
    for (size_t i = first; i < out.size(); ++i) out[i].important = important;
    return true;
}

void ParseDeclarationBlock(const String& block, const String& base_path, Declarations& out) {
    // A ';' inside quotes or parentheses does not end a declaration.
    for (const String& decl : Split(block, ';')) {
        // Skips the empty piece left by a closing ';' or by an empty block, so that it is not
        // logged.
        if (Trim(decl).empty()) continue;
        // Only the first colon separates, so a value may contain further ones.
        const size_t colon = decl.find(':');
        if (colon == String::npos) {
            Log::Message(Log::LT_WARNING, "Declaration '%s' has no value; ignored.", Trim(decl).c_str());
            continue;
        }
        // The result is not needed: a bad declaration has been logged and left out, and the ones
        // after it still apply.
        ParseDeclaration(decl.substr(0, colon), decl.substr(colon + 1), base_path, out);
    }
}

// ---- Selectors ----------------------------------------------------------------

namespace {

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// Reads one compound such as "div.a:hover" from `pos` and leaves `pos` at the first character that
// cannot belong to it. Returns false if nothing was read or a part is not supported.
bool ParseCompound(const String& s, size_t& pos, Compound& out) {
    const size_t start = pos;
    auto ident = [&]() {
        const size_t a = pos;
        while (pos < s.size() && IsIdentChar(s[pos])) ++pos;
        return s.substr(a, pos - a);
    };
    // '*' leaves the tag empty, which CompoundMatches takes as any tag and which adds nothing to
    // the specificity.
    if (pos < s.size() && s[pos] == '*') ++pos;
    else if (pos < s.size() && IsIdentChar(s[pos])) out.tag = Lower(ident());
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == '.' || c == '#' || c == ':') {
            ++pos;
            // A double colon, as in "::before", is refused.
            if (c == ':' && pos < s.size() && s[pos] == ':') return false;
            const String name = ident();
            if (name.empty()) return false;
            // Classes and ids keep their case, unlike tags and pseudo-classes, which are lowered.
            if (c == '.') out.classes.push_back(name);
            else if (c == '#') out.id = name;
            else {
                // Any other pseudo-class makes the selector fail, and ParseSelectorList then
                // rejects the whole list.
                static const char* const kPseudo[] = {"hover", "focus", "active", "checked", "disabled"};
                const String p = Lower(name);
                if (std::none_of(std::begin(kPseudo), std::end(kPseudo), [&](const char* k) { return p == k; }))
                    return false;
                out.pseudo.push_back(p);
            }
        } else {
            break;
        }
    }
    return pos > start;
}

// Fills parts from left to right, with combinators[i] standing between parts[i] and parts[i + 1].
// `out` must be fresh, because parts and specificity are added to it.
bool ParseSelector(const String& text, Selector& out) {
    const String s = Trim(text);
    size_t pos = 0;
    while (pos < s.size()) {
        Compound c;
        if (!ParseCompound(s, pos, c)) return false;
        out.parts.push_back(std::move(c));
        // p looks ahead over white space while pos stays put; if they are still equal afterwards,
        // no space separated the compounds.
        size_t p = pos;
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
        if (p >= s.size()) break;
        // White space alone means "descendant of", and a '>' after it replaces that.
        char comb = ' ';
        if (s[p] == '>') {
            comb = '>';
            ++p;
            while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
        } else if (p == pos) {
            return false;  // an unsupported character or combinator
        }
        out.combinators.push_back(comb);
        pos = p;
    }
    // Catches a trailing combinator: "div >" has one part and one combinator, where a complete
    // selector has one combinator fewer than parts.
    if (out.parts.empty() || out.combinators.size() + 1 != out.parts.size()) return false;
    // An id weighs 10000, each class or pseudo-class 100 and a tag 1. "#a.b p" gives 10000 + 100 +
    // 1 = 10101.
    for (const Compound& c : out.parts)
        out.specificity += (c.id.empty() ? 0 : 10000) + 100 * int(c.classes.size() + c.pseudo.size()) + (c.tag.empty() ? 0 : 1);
    return true;
}

// Tests one compound against one element, without looking at its ancestors. All listed classes and
// pseudo-classes must be present, in any order; empty fields demand nothing.
bool CompoundMatches(const Compound& c, const Element* e) {
    // Counts each test, rejected ones included, as a measure of matching work.
    ++g_work.selector_steps;
    const ElementData& d = e->Data();
    // Comes before the other tests because an empty compound from '*' would otherwise match text
    // nodes too.
    if (d.is_text) return false;
    if (!c.tag.empty() && c.tag != d.tag) return false;
    if (!c.id.empty() && c.id != d.id) return false;
    for (const String& cl : c.classes)
        if (std::find(d.classes.begin(), d.classes.end(), cl) == d.classes.end()) return false;
    for (const String& p : c.pseudo)
        if (std::find(d.pseudo.begin(), d.pseudo.end(), p) == d.pseudo.end()) return false;
    return true;
}

// Ancestors of an element, nearest first, up to the context's root.
void Ancestors(const Element* e, Vector<const Element*>& out) {
    out.clear();
    // "#root" itself is left out, so no selector can match through it.
    for (const Element* p = e->GetParentNode(); p && p->Data().tag != "#root"; p = p->GetParentNode()) out.push_back(p);
}

}  // namespace

bool ParseSelectorList(const String& text, Vector<Selector>& out) {
    // One unsupported selector fails the whole list, as does an empty piece after a trailing
    // comma. `out` may then hold the selectors before it.
    for (const String& part : Split(text, ',')) {
        Selector s;
        if (!ParseSelector(part, s)) return false;
        out.push_back(std::move(s));
    }
    return !out.empty();
}

// The rightmost compound must match the element and each compound to its
// left an ancestor, the parent for '>' and any higher one for ' '. Going
// leftwards one compound at a time, `fits` marks the ancestors at which the
// compounds so far can end; each compound is tested at most once against
// each ancestor, so the work is bounded by compounds x depth.
bool SelectorMatches(const Selector& selector, const Element* element) {
    const size_t n = selector.parts.size();
    // The rightmost compound is tested first, so most of the cost of building the ancestor list is
    // avoided for elements that fail it.
    if (n == 0 || !CompoundMatches(selector.parts[n - 1], element)) return false;
    if (n == 1) return true;
    static Vector<const Element*> chain;  // scratch, kept between calls (one thread)
    static Vector<char> fits, next;
    Ancestors(element, chain);
    const size_t depth = chain.size();
    // Position 0 is the element itself, i the i-th ancestor.
    fits.assign(depth + 1, 0);
    // The rightmost compound has just matched the element, so position 0 is the only starting
    // point.
    fits[0] = 1;
    // Counts down from n - 2 to 0; testing before decrementing keeps the unsigned index from
    // wrapping. combinators[part] links this compound to the one on its right.
    for (size_t part = n - 1; part-- > 0;) {
        const bool child = selector.combinators[part] == '>';
        next.assign(depth + 1, 0);
        bool any = false, below = false;  // below: some position nearer the element fits
        for (size_t i = 1; i <= depth; ++i) {
            // Updated before the test, so it covers positions 0 to i - 1 and never i itself: a
            // compound cannot match at the same element as the one to its right.
            below = below || fits[i - 1];
            // For "a > b c" with ancestors x, b, a: "b" fits at position 2 through `below`, then
            // "a" needs fits[2] and matches at 3. Positions ruled out by the combinator skip the
            // compound test.
            if ((child ? fits[i - 1] : below) && CompoundMatches(selector.parts[part], chain[i - 1])) {
                next[i] = 1;
                any = true;
            }
        }
        // No position is left from which compounds further left could go on.
        if (!any) return false;
        // Swapping keeps the memory of both buffers for the next round.
        fits.swap(next);
    }
    return true;
}

// Turns text into rules, skipping and logging what it cannot use. Each selector takes one order
// number, starting at order_base, so for later sheets to win ties their base must lie beyond the
// numbers already used.
std::shared_ptr<StyleSheet> ParseStyleSheet(const String& raw, const String& source_path, int order_base) {
    auto sheet = std::make_shared<StyleSheet>();
    // Comments go first; they may sit anywhere.
    String text;
    for (size_t i = 0; i < raw.size();) {
        if (raw.compare(i, 2, "/*") == 0) {
            const size_t end = raw.find("*/", i + 2);
            i = end == String::npos ? raw.size() : end + 2;
            text += ' ';
        } else {
            text += raw[i++];
        }
    }
    int order = order_base;
    size_t pos = 0;
    while (pos < text.size()) {
        // '{' opens a rule. A ';' or '}' found first ends something that is not a rule, such as a
        // statement without a block, which is skipped below.
        const size_t brace = text.find_first_of("{};", pos);
        if (brace == String::npos) {
            if (!Trim(text.substr(pos)).empty())
                Log::Message(Log::LT_WARNING, "Style sheet %s ends inside a rule.", source_path.c_str());
            break;
        }
        const String prelude = Trim(text.substr(pos, brace - pos));
        if (text[brace] != '{') {
            if (!prelude.empty())
                Log::Message(Log::LT_WARNING, "Ignoring '%s' in style sheet %s.", prelude.c_str(), source_path.c_str());
            pos = brace + 1;
            continue;
        }
        // Find the matching close brace (at-rules may nest blocks).
        int depth = 1;
        // The loop leaves `end` one past the matching '}'. For "{a}" with brace 0, end is 3 and
        // the body below is one character from index 1.
        size_t end = brace + 1;
        for (; end < text.size() && depth > 0; ++end) {
            if (text[end] == '{') ++depth;
            else if (text[end] == '}') --depth;
        }
        // A block that is never closed is dropped with all the text after it; rules read before it
        // are kept.
        if (depth > 0) {
            Log::Message(Log::LT_WARNING, "Style sheet %s ends inside a rule.", source_path.c_str());
            break;
        }
        const String body = text.substr(brace + 1, end - brace - 2);
        pos = end;
        // An at-rule is skipped with its whole block, so rules nested in it are not applied
        // either.
        if (!prelude.empty() && prelude[0] == '@') {
            Log::Message(Log::LT_WARNING, "Unsupported rule '%s' in %s ignored.", prelude.c_str(), source_path.c_str());
            continue;
        }
        Vector<Selector> selectors;
        if (!ParseSelectorList(prelude, selectors)) {
            Log::Message(Log::LT_WARNING, "Unsupported selector '%s' in %s; rule ignored.", prelude.c_str(), source_path.c_str());
            continue;
        }
        // The rules of a list such as "h1, h2" share one set of declarations, while each keeps its
        // own specificity and order. Cascade candidates point into this set, so it must not be
        // changed after parsing.
        auto decls = std::make_shared<Declarations>();
        ParseDeclarationBlock(body, source_path, *decls);
        for (Selector& s : selectors) sheet->rules.push_back({std::move(s), decls, order++});
    }
    return sheet;
}

}  // namespace Rml::Detail

namespace Rml::Detail {

// Finds the properties a name stands for by running ParseDeclaration on sample values until one is
// accepted: "margin" takes "0" and gives its four sides. An empty result means that no sample
// fitted, or that the name is accepted without effect, as with border-radius.
Vector<Prop> PropertiesOfName(const String& name) {
    // Each supported property must accept at least one of these samples, so a new property with
    // other syntax needs a sample added here.
    static const char* const kProbes[] = {"0",      "auto",       "none",      "black",   "block", "static",
                                          "normal", "left",       "visible",   "row",     "flex-start",
                                          "x",      "image(x)",   "translate(0)"};
    for (const char* probe : kProbes) {
        Declarations d;
        // Quiet, since refused samples are expected here and must not fill the log.
        if (ParseDeclaration(name, probe, "", d, true)) {
            Vector<Prop> props;
            for (const Declaration& decl : d) props.push_back(decl.prop);
            return props;
        }
    }
    return {};
}

}  // namespace Rml::Detail
