// The markup reader and writer. Documents are read strictly: a tag left
// open, a closing tag that does not match, an unterminated comment, tag or
// attribute, or a missing <rml>/<body> makes the whole document fail.
#include <algorithm>
#include <set>

#include "internal.h"

namespace Rml::Detail {
namespace {

// Bounds the recursion of Reader::Nodes, and so that of Build over the finished tree. The top
// level is depth 0, so 100 elements may enclose each other and the 101st fails; void and
// self-closed ones never recurse and are exempt.
constexpr int kMaxDepth = 100;

// One parsed item, held before any Element exists, so that a syntax error late in the text
// surfaces before the real tree is touched. A text node uses only the text field; a style element
// keeps its raw contents there instead of in children.
struct Node {
    bool is_text = false;
    String tag;
    Vector<std::pair<String, String>> attributes;
    String text;
    Vector<Node> children;
};

// Reader::Nodes expects no contents or closing tag after these, so a written </br> is compared
// with the enclosing element and fails. Expects a lower-case name.
bool IsVoidTag(const String& tag) { return tag == "br" || tag == "img" || tag == "link"; }

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

String Lower(String s) {
    // The cast matters: std::tolower is undefined for negative values, which bytes above 0x7F have
    // where char is signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Replaces lt, gt, amp, quot and numeric references, and leaves everything else as written:
// "&foo;" keeps its ampersand and the scan resumes at the next character. Output is not rescanned,
// so "&amp;lt;" yields the text "&lt;".
String DecodeEntities(const String& s) {
    String out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const size_t semi = s.find(';', i + 1);
        // Keeps a bare ampersand from pairing with a semicolon far away. The longest accepted
        // reference, "&#x" with eight digits, has its semicolon at distance 11 and still passes.
        if (semi == String::npos || semi - i > 12) {
            out += s[i];
            continue;
        }
        const String name = s.substr(i + 1, semi - i - 1);
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "quot") out += '"';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const String digits = name.substr(hex ? 2 : 1);
            // std::stoul throws on empty or overflowing input; one to eight checked digits rule
            // out both, since FFFFFFFF still fits 32 bits.
            if (digits.empty() || digits.size() > 8 ||
                !std::all_of(digits.begin(), digits.end(),
                             [hex](char c) { return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                                                        : std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
                out += s[i];
                continue;
            }
            const unsigned long code = std::stoul(digits, nullptr, hex ? 16 : 10);
            // Zero, surrogates and values past the Unicode range become U+FFFD, so "&#0;" leaves a
            // visible replacement instead of a null byte in the string.
            const bool valid = code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
            AppendUtf8(out, valid ? char32_t(code) : char32_t(0xFFFD));
        } else {
            out += s[i];
            continue;
        }
        // Lands on the semicolon; the loop's increment then steps past it.
        i = semi;
    }
    return out;
}

// A recursive-descent reader with a single forward cursor. It keeps references to the source and
// the error string, so both must outlive it. Once a method returns false the whole read is
// abandoned.
class Reader {
public:
    Reader(const String& s, String& error) : s_(s), error_(error) {}

    // Reads nodes up to the closing tag of `open` (or the end when open is empty).
    bool Nodes(Vector<Node>& out, const String& open, int depth) {
        while (pos_ < s_.size()) {
            if (s_[pos_] != '<') {
                // Without a further '<' find returns npos, which min turns into the end of the
                // input. A comment inside text splits it into two text nodes.
                const size_t end = std::min(s_.find('<', pos_), s_.size());
                Node text;
                text.is_text = true;
                text.text = DecodeEntities(s_.substr(pos_, end - pos_));
                Advance(end);
                out.push_back(std::move(text));
                continue;
            }
            if (s_.compare(pos_, 4, "<!--") == 0) {
                const size_t end = s_.find("-->", pos_ + 4);
                if (end == String::npos) return Fail("unterminated comment");
                Advance(end + 3);
                continue;
            }
            if (s_.compare(pos_, 2, "<!") == 0 || s_.compare(pos_, 2, "<?") == 0) {
                const size_t end = s_.find('>', pos_);
                if (end == String::npos) return Fail("unterminated declaration");
                Advance(end + 1);
                continue;
            }
            if (s_.compare(pos_, 2, "</") == 0) {
                Advance(pos_ + 2);
                const String name = Lower(Name());
                SkipSpace();
                if (pos_ >= s_.size() || s_[pos_] != '>') return Fail("unterminated closing tag");
                Advance(pos_ + 1);
                // Only the innermost open element may be closed here; <div><p></div> fails because
                // open is "p" when </div> arrives.
                if (name != open) return Fail("closing tag </" + name + "> does not match " + (open.empty() ? "anything" : "<" + open + ">"));
                return true;
            }
            Advance(pos_ + 1);
            Node element;
            element.tag = Lower(Name());
            if (element.tag.empty()) return Fail("'<' does not start a tag");
            bool closed = false;
            if (!Attributes(element, closed)) return false;
            // Style contents bypass the node loop and entity decoding, so '<' and '&' in a sheet
            // reach the style parser untouched.
            if (element.tag == "style") {
                if (!closed) {
                    const size_t end = FindStyleEnd();
                    if (end == String::npos) return Fail("<style> is not closed");
                    element.text = s_.substr(pos_, end - pos_);
                    // Seven is the length of "</style"; after it only white space may precede '>',
                    // so "</stylex>" is an error.
                    Advance(end + 7);
                    SkipSpace();
                    if (pos_ >= s_.size() || s_[pos_] != '>') return Fail("unterminated closing tag");
                    Advance(pos_ + 1);
                }
            } else if (!closed && !IsVoidTag(element.tag)) {
                if (depth >= kMaxDepth) return Fail("elements nested too deeply");
                // The nested call consumes the child's closing tag as well, leaving the cursor
                // just behind it for the next sibling.
                if (!Nodes(element.children, element.tag, depth + 1)) return false;
            }
            out.push_back(std::move(element));
        }
        if (!open.empty()) return Fail("<" + open + "> is not closed");
        return true;
    }

private:
    // Keeps the first message if one is already set, so callers should pass an empty string. The
    // line is the cursor's: for an unterminated comment, where that comment begins. Returning
    // false lets callers write return Fail(...).
    bool Fail(const String& what) {
        if (error_.empty()) error_ = what + " (line " + std::to_string(line_) + ")";
        return false;
    }

    // Every cursor move goes through here so that the line count stays right. The target must not
    // lie before pos_, as the newlines in between are counted; a target past the end is clamped.
    void Advance(size_t to) {
        to = std::min(to, s_.size());
        line_ += int(std::count(s_.begin() + long(pos_), s_.begin() + long(to), '\n'));
        pos_ = to;
    }

    // Where the current style element's "</style" starts, in any case; npos
    // when it has none. Only the element's own text is examined.
    size_t FindStyleEnd() const {
        static constexpr char kEnd[] = "</style";
        size_t at = pos_;
        for (; (at = s_.find('<', at)) != String::npos; ++at) {
            // The '<' at index 0 has already matched, so comparison starts at 1; k reaching 7
            // means the whole of "</style" was found. On a mismatch the search resumes one
            // character later.
            size_t k = 1;
            while (k < 7 && at + k < s_.size() && std::tolower(static_cast<unsigned char>(s_[at + k])) == kEnd[k]) ++k;
            if (k == 7) break;
        }
        // Counts the bytes examined, including the seven of the end tag: for "a{}</style>" that is
        // 3 + 7 = 10.
        g_work.style_scan_bytes += (at == String::npos ? s_.size() : at + 7) - pos_;
        return at;
    }

    void SkipSpace() {
        size_t p = pos_;
        while (p < s_.size() && IsSpace(s_[p])) ++p;
        Advance(p);
    }

    String Name() {
        const size_t start = pos_;
        size_t p = pos_;
        while (p < s_.size() && IsNameChar(s_[p])) ++p;
        Advance(p);
        return s_.substr(start, p - start);
    }

    // Reads the rest of a tag up to and including its '>'. Sets closed only for the "/>" form and
    // leaves it alone otherwise, so the caller must initialise it.
    bool Attributes(Node& element, bool& closed) {
        for (;;) {
            SkipSpace();
            if (pos_ >= s_.size()) return Fail("unterminated tag <" + element.tag + ">");
            if (s_[pos_] == '>') {
                Advance(pos_ + 1);
                return true;
            }
            if (s_[pos_] == '/') {
                if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != '>') return Fail("stray '/' in <" + element.tag + ">");
                Advance(pos_ + 2);
                closed = true;
                return true;
            }
            const String name = Lower(Name());
            if (name.empty()) return Fail("bad attribute in <" + element.tag + ">");
            SkipSpace();
            // Stays empty for an attribute without '=', which is therefore stored like one written
            // as name="".
            String value;
            if (pos_ < s_.size() && s_[pos_] == '=') {
                Advance(pos_ + 1);
                SkipSpace();
                if (pos_ >= s_.size()) return Fail("unterminated tag <" + element.tag + ">");
                const char quote = s_[pos_];
                if (quote == '"' || quote == '\'') {
                    const size_t end = s_.find(quote, pos_ + 1);
                    if (end == String::npos) return Fail("unterminated attribute value in <" + element.tag + ">");
                    value = DecodeEntities(s_.substr(pos_ + 1, end - pos_ - 1));
                    Advance(end + 1);
                } else {
                    // An unquoted value ends at white space, '>' or '/'. So a=b/> gives "b" and
                    // closes the element, while a=b/c stops at the slash and fails as a stray one;
                    // paths need quotes.
                    const size_t start = pos_;
                    size_t p = pos_;
                    while (p < s_.size() && !IsSpace(s_[p]) && s_[p] != '>' && s_[p] != '/') ++p;
                    value = DecodeEntities(s_.substr(start, p - start));
                    Advance(p);
                }
            }
            // A repeated attribute keeps its first position but takes the last value. Names are
            // already lower case, so ID and id count as the same.
            auto it = std::find_if(element.attributes.begin(), element.attributes.end(),
                                   [&](const auto& a) { return a.first == name; });
            if (it != element.attributes.end())
                it->second = value;
            else
                element.attributes.emplace_back(name, value);
        }
    }

    const String& s_;
    String& error_;
    size_t pos_ = 0;
    int line_ = 1;
};

bool IsBlank(const String& s) { return std::all_of(s.begin(), s.end(), IsSpace); }

// Turns a node and its descendants into elements below parent. The reported set is shared across
// the whole recursion so that each unknown tag is logged once per parse.
void Build(const Node& node, Element* parent, std::set<String>& reported) {
    if (node.is_text) {
        // Text made only of white space separates nothing the layout needs.
        if (IsBlank(node.text)) return;
        auto text = std::make_unique<ElementText>();
        text->SetText(node.text);
        parent->AppendChild(std::move(text));
        return;
    }
    static const std::set<String> kKnown = {"div", "span", "p", "br", "img", "button"};
    // insert().second is true only for a tag not yet in the set; the element is created either
    // way.
    if (!kKnown.count(node.tag) && reported.insert(node.tag).second)
        Log::Message(Log::LT_WARNING, "Unknown tag <%s> treated as a plain element.", node.tag.c_str());
    ElementPtr element = CreateElement(node.tag);
    for (const auto& [name, value] : node.attributes) element->SetAttribute(name, value);
    // Ownership moves to the parent here; the returned pointer is what the children are attached
    // to.
    Element* e = parent->AppendChild(std::move(element));
    for (const Node& child : node.children) Build(child, e, reported);
}

// Covers exactly the four characters DecodeEntities knows by name, so escaped text decodes back to
// itself. Quotes are escaped in text too, as one routine serves text and attribute values.
void Escape(const String& s, String& out) {
    for (char c : s) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

}  // namespace

// Appends one to four bytes by the size of c, without checking that c is a valid code point;
// DecodeEntities filters before calling. U+20AC becomes E2 82 AC: 0xE0|2, 0x80|0x02, 0x80|0x2C.
void AppendUtf8(String& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Needs pos < s.size(), since the first byte is read unchecked. It consumes at least that byte,
// even on an error, so a loop over a broken string still ends.
char32_t NextUtf8(const String& s, size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; c = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; c = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; c = b0 & 0x07; }
    else return 0xFFFD;
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed. For E2 82 41 the result is U+FFFD with pos at 41, so
        // the 'A' is decoded by the next call.
        if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3F);
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    return c;
}

// Syntax and structure are checked in full before the document is modified, so a false return
// leaves it as it was. Missing style sheets or stray elements are only logged.
bool ParseDocument(const String& rml, const String& source_url, ElementDocument* document, String& error) {
    Vector<Node> top;
    Reader reader(rml, error);
    if (!reader.Nodes(top, "", 0)) return false;
    // root, head and body point into the vectors of top, which must stay unchanged until the
    // function ends.
    const Node* root = nullptr;
    for (const Node& n : top) {
        if (n.is_text && IsBlank(n.text)) continue;
        if (n.is_text || n.tag != "rml" || root) {
            error = "a document holds exactly one <rml> element and nothing else";
            return false;
        }
        root = &n;
    }
    if (!root) {
        error = "no <rml> element";
        return false;
    }
    const Node* head = nullptr;
    const Node* body = nullptr;
    for (const Node& n : root->children) {
        // Text directly inside <rml> is dropped without a message, blank or not. A second <head>
        // or <body> falls through to the warning below.
        if (n.is_text) continue;
        if (n.tag == "head" && !head) head = &n;
        else if (n.tag == "body" && !body) body = &n;
        else Log::Message(Log::LT_WARNING, "Ignoring <%s> outside <head> and <body> in %s.", n.tag.c_str(), source_url.c_str());
    }
    if (!body) {
        error = "no <body> element";
        return false;
    }
    DocumentData& doc = *document->Data().document;
    doc.source_url = source_url;
    // Rules are ordered across the document's sheets as they stand, after
    // the base sheet's.
    int order = 1 << 20;
    if (head) {
        for (const Node& n : head->children) {
            if (n.is_text) continue;
            if (n.tag == "title") {
                String title;
                // Only text directly inside <title> counts; text within nested elements is
                // skipped.
                for (const Node& t : n.children)
                    if (t.is_text) title += t.text;
                doc.title = title;
            } else if (n.tag == "link") {
                String type, href;
                for (const auto& [k, v] : n.attributes) {
                    if (k == "type") type = Lower(v);
                    if (k == "href") href = v;
                }
                // The type was lower-cased but must match in full, so a link without a type, or
                // with parameters after it, is ignored.
                if (type != "text/rcss" && type != "text/css") {
                    Log::Message(Log::LT_WARNING, "Ignoring <link> of type '%s' in %s.", type.c_str(), source_url.c_str());
                    continue;
                }
                String path;
                // The href is resolved against the document's own location, and the joined path is
                // passed on as the sheet's source.
                GetSystemInterface()->JoinPath(path, source_url, href);
                String text;
                if (!LoadFile(path, text)) {
                    Log::Message(Log::LT_ERROR, "Could not read style sheet '%s' of %s.", path.c_str(), source_url.c_str());
                    continue;
                }
                doc.sheets.push_back(ParseStyleSheet(text, path, order));
                // The next sheet starts behind this one's rules: if the first holds 3, the second
                // begins at 1048576 + 3 = 1048579. A sheet that could not be read uses up no
                // numbers.
                order += int(doc.sheets.back()->rules.size());
            } else if (n.tag == "style") {
                doc.sheets.push_back(ParseStyleSheet(n.text, source_url, order));
                order += int(doc.sheets.back()->rules.size());
            } else {
                Log::Message(Log::LT_WARNING, "Ignoring <%s> in the head of %s.", n.tag.c_str(), source_url.c_str());
            }
        }
    }
    // The document element itself stands for <body>: it takes over the attributes and the
    // children, and no separate body element is created.
    for (const auto& [name, value] : body->attributes) document->SetAttribute(name, value);
    std::set<String> reported;
    for (const Node& child : body->children) Build(child, document, reported);
    return true;
}

// Appends to parent without removing existing children. Nothing is attached until the whole text
// has been read, so a syntax error leaves parent unchanged.
bool ParseFragment(const String& rml, Element* parent, String& error) {
    Vector<Node> nodes;
    Reader reader(rml, error);
    if (!reader.Nodes(nodes, "", 0)) return false;
    std::set<String> reported;
    for (const Node& n : nodes) Build(n, parent, reported);
    return true;
}

// Writes the children but not the element's own tag, appending to out. Text and attribute values
// are escaped so that Reader decodes them to the same strings.
void WriteInnerRml(const Element* element, String& out) {
    for (int i = 0; i < element->GetNumChildren(); ++i) {
        const Element* child = element->GetChild(i);
        const ElementData& d = child->Data();
        if (d.is_text) {
            Escape(d.text, out);
            continue;
        }
        out += '<';
        out += d.tag;
        for (const auto& [name, value] : d.attributes) {
            out += ' ';
            out += name;
            out += "=\"";
            Escape(value.Get<String>(), out);
            out += '"';
        }
        // Void tags need the "/>" form because Reader rejects a closing tag for them; other empty
        // elements get an explicit pair.
        if (d.children.empty() && IsVoidTag(d.tag)) {
            out += "/>";
            continue;
        }
        out += '>';
        WriteInnerRml(child, out);
        out += "</";
        out += d.tag;
        out += '>';
    }
}

}  // namespace Rml::Detail
