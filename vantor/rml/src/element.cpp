// Elements, text runs and documents: identity, classes, attributes, inline
// style, the tree, queries and laid-out geometry.
#include <algorithm>
#include <functional>

#include "internal.h"

namespace Rml {
namespace Detail {

ElementPtr CreateElement(const String& tag) {
    // Any other tag, "body" included, gives a plain Element; a document has to be constructed as
    // an ElementDocument.
    if (tag == "#text") return std::make_unique<ElementText>();
    return std::make_unique<Element>(tag);
}

void SetContextRecursive(Element* element, Context* context) {
    // Each element stores its own context pointer, so attaching or detaching a subtree must
    // rewrite all of it. Null marks the subtree as detached.
    element->Data().context = context;
    for (auto& child : element->Data().children) SetContextRecursive(child.get(), context);
}

void MarkLayoutDirty(Element* element) {
    // A detached element has no context to flag. AppendChild marks the element again once it has
    // one.
    if (Context* c = element->Data().context) c->Data().layout_dirty = true;
}

void MarkStyleDirty(Element* element) {
    // Only this element is flagged for restyling, while layout is flagged once for the whole
    // context.
    element->Data().style_dirty = true;
    MarkLayoutDirty(element);
}

bool IsAncestorOrSelf(const Element* ancestor, const Element* element) {
    // An element counts as its own ancestor; a null element gives false.
    for (const Element* e = element; e; e = e->Data().parent)
        if (e == ancestor) return true;
    return false;
}

namespace {

// Visits descendants in document order, each parent before its children, and leaves out the root
// itself. A visitor returning true ends the whole walk. Visitors must not add or remove children,
// since the loops iterate over the live lists.
bool Walk(Element* root, const std::function<bool(Element*)>& visit) {
    for (auto& child : root->Data().children)
        if (visit(child.get()) || Walk(child.get(), visit)) return true;
    return false;
}

StringList SplitClasses(const String& s) {
    StringList out;
    String cur;
    for (char c : s) {
        // isspace is only defined for unsigned char values and EOF, so the cast is needed for
        // bytes above 127. Runs of blanks yield no empty names: " a  b " gives "a" and "b".
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Takes ownership of an element already unlinked from the parent. The context comes from the
// parent because RemoveChild has cleared the child's own. With no context, the child is destroyed
// on return.
void Discard(Element* parent, ElementPtr child) {
    Context* context = parent->Data().context;
    if (context) {
        OnElementDetached(context, child.get());
        // Listeners may still be running on the removed elements: keep them
        // until the next update.
        context->Data().graveyard.push_back(std::move(child));
    }
}

}  // namespace
}  // namespace Detail

using namespace Detail;

Element::Element(const String& tag) : d_(std::make_unique<ElementData>()) {
    // The back pointer lets code that holds only the data reach its element.
    d_->self = this;
    d_->tag = tag;
}

Element::~Element() {
    // Listeners are not owned here, so each must stay alive until its OnDetach. That callback must
    // not change this element's listener list, which is being walked, and can no longer rely on
    // the derived part of the element.
    for (const ListenerEntry& l : d_->listeners) l.listener->OnDetach(this);
    d_->listeners.clear();
    ReleaseGeometry(this);
}

const String& Element::GetTagName() const { return d_->tag; }
const String& Element::GetId() const { return d_->id; }
// Goes through the attribute so that the attribute and the id field stay equal.
void Element::SetId(const String& id) { SetAttribute("id", id); }

void Element::SetClass(const String& class_name, bool activate) {
    auto& classes = d_->classes;
    const auto it = std::find(classes.begin(), classes.end(), class_name);
    // Already in the wanted state: returning here avoids a needless restyle and guarantees that
    // the erase below has a valid iterator.
    if (activate == (it != classes.end())) return;
    if (activate) classes.push_back(class_name);
    else classes.erase(it);
    // The class list is the source here and the attribute its copy: adding "c" to "a b" stores "a
    // b c". Writing the attribute entry directly avoids splitting the text into classes again.
    String joined = GetClassNames();
    auto attr = std::find_if(d_->attributes.begin(), d_->attributes.end(), [](const auto& a) { return a.first == "class"; });
    if (attr != d_->attributes.end()) attr->second = Variant(joined);
    else d_->attributes.emplace_back("class", Variant(joined));
    MarkStyleDirty(this);
}

bool Element::IsClassSet(const String& class_name) const {
    return std::find(d_->classes.begin(), d_->classes.end(), class_name) != d_->classes.end();
}

void Element::SetClassNames(const String& class_names) { SetAttribute("class", class_names); }

String Element::GetClassNames() const {
    String out;
    for (const String& c : d_->classes) out += (out.empty() ? "" : " ") + c;
    return out;
}

void Element::SetPseudoClass(const String& pseudo_class, bool activate) {
    auto& list = d_->pseudo;
    const auto it = std::find(list.begin(), list.end(), pseudo_class);
    // Works like SetClass, but pseudo-classes have no attribute to keep in step.
    if (activate == (it != list.end())) return;
    if (activate) list.push_back(pseudo_class);
    else list.erase(it);
    MarkStyleDirty(this);
}

bool Element::IsPseudoClassSet(const String& pseudo_class) const {
    return std::find(d_->pseudo.begin(), d_->pseudo.end(), pseudo_class) != d_->pseudo.end();
}

void Element::SetAttributeVariant(const String& name, const Variant& value) {
    auto it = std::find_if(d_->attributes.begin(), d_->attributes.end(), [&](const auto& a) { return a.first == name; });
    if (it != d_->attributes.end()) it->second = value;
    else d_->attributes.emplace_back(name, value);
    // "id", "class" and "style" are also held in parsed form, which other methods such as
    // GetElementById and IsClassSet read. Each write must refresh that copy.
    const String text = value.Get<String>();
    if (name == "id") {
        d_->id = text;
    } else if (name == "class") {
        d_->classes = SplitClasses(text);
    } else if (name == "style") {
        // The new text replaces the whole inline style, including anything set earlier through
        // SetProperty.
        d_->inline_style.clear();
        // The owner is looked up at the time of the call, so a style set before the element joins
        // a document is parsed with an empty source URL.
        const ElementDocument* doc = GetOwnerDocument();
        ParseDeclarationBlock(text, doc ? doc->GetSourceURL() : String(), d_->inline_style);
    }
    MarkStyleDirty(this);
}

// The pointer leads into the attribute vector and is good only until an attribute is added or
// removed. Writing through it skips the parsed copies and the restyle that SetAttributeVariant
// takes care of.
Variant* Element::GetAttribute(const String& name) {
    for (auto& [n, v] : d_->attributes)
        if (n == name) return &v;
    return nullptr;
}

bool Element::HasAttribute(const String& name) { return GetAttribute(name) != nullptr; }

void Element::RemoveAttribute(const String& name) {
    auto& attrs = d_->attributes;
    const auto it = std::find_if(attrs.begin(), attrs.end(), [&](const auto& a) { return a.first == name; });
    if (it == attrs.end()) return;
    attrs.erase(it);
    // Drops the parsed copy along with the attribute; otherwise the element would still match by
    // its old id, class or style.
    if (name == "id") d_->id.clear();
    if (name == "class") d_->classes.clear();
    if (name == "style") d_->inline_style.clear();
    MarkStyleDirty(this);
}

bool Element::SetProperty(const String& name, const String& value) {
    // Parsing into a temporary means a rejected value returns false with the current style
    // unchanged.
    Declarations parsed;
    const ElementDocument* doc = GetOwnerDocument();
    if (!ParseDeclaration(name, value, doc ? doc->GetSourceURL() : String(), parsed)) return false;
    auto& style = d_->inline_style;
    // One name may yield several declarations. Older entries for the same properties go first, so
    // each property set here ends up with its new value only. The "style" attribute's text is not
    // rewritten.
    for (const Declaration& p : parsed)
        style.erase(std::remove_if(style.begin(), style.end(), [&](const Declaration& s) { return s.prop == p.prop; }),
                    style.end());
    style.insert(style.end(), parsed.begin(), parsed.end());
    MarkStyleDirty(this);
    return true;
}

void Element::RemoveProperty(const String& name) {
    auto& style = d_->inline_style;
    // A name can stand for several properties, and the declarations of each are removed.
    for (Prop p : PropertiesOfName(name))
        style.erase(std::remove_if(style.begin(), style.end(), [&](const Declaration& s) { return s.prop == p; }),
                    style.end());
    MarkStyleDirty(this);
}

Element* Element::GetParentNode() const { return d_->parent; }

ElementDocument* Element::GetOwnerDocument() const {
    // The search starts at the element itself, so a document is its own owner. The cast relies on
    // document data being set only for ElementDocument, whose constructor creates it.
    for (Element* e = const_cast<Element*>(this); e; e = e->d_->parent)
        if (e->d_->document) return static_cast<ElementDocument*>(e);
    return nullptr;
}

Context* Element::GetContext() const { return d_->context; }
int Element::GetNumChildren() const { return int(d_->children.size()); }

Element* Element::GetChild(int index) const {
    // An index out of range gives null, which also covers GetLastChild on an element without
    // children, where the index is -1.
    return index >= 0 && size_t(index) < d_->children.size() ? d_->children[size_t(index)].get() : nullptr;
}

Element* Element::GetFirstChild() const { return GetChild(0); }
Element* Element::GetLastChild() const { return GetChild(GetNumChildren() - 1); }

Element* Element::GetNextSibling() const {
    if (!d_->parent) return nullptr;
    const auto& siblings = d_->parent->d_->children;
    // The element doesn't store its index, so each step scans the parent's list. Writing i + 1 <
    // size rather than i < size - 1 avoids unsigned wrap-around on an empty list.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == this) return siblings[i + 1].get();
    return nullptr;
}

Element* Element::GetPreviousSibling() const {
    if (!d_->parent) return nullptr;
    const auto& siblings = d_->parent->d_->children;
    // Starts at 1 because the first child has no predecessor; for it the scan finds nothing and
    // null is returned.
    for (size_t i = 1; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return siblings[i - 1].get();
    return nullptr;
}

Element* Element::AppendChild(ElementPtr element) {
    if (!element) return nullptr;
    Element* raw = element.get();
    // The parent takes ownership and the returned pointer is borrowed. The context must be set
    // before MarkStyleDirty, which reaches the layout flag through it.
    raw->d_->parent = this;
    d_->children.push_back(std::move(element));
    SetContextRecursive(raw, d_->context);
    MarkStyleDirty(raw);
    return raw;
}

ElementPtr Element::RemoveChild(Element* element) {
    auto& children = d_->children;
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() != element) continue;
        // Ownership is moved out before the erase, which would otherwise destroy the element. Only
        // direct children are searched; for others the result is null.
        ElementPtr out = std::move(*it);
        children.erase(it);
        // Runs while the element still has its parent and context pointers, though it has already
        // left the child list. Both pointers are cleared afterwards.
        if (d_->context) OnElementDetached(d_->context, out.get());
        out->d_->parent = nullptr;
        SetContextRecursive(out.get(), nullptr);
        // Marked on the parent, because the removed element no longer has a context to flag.
        MarkLayoutDirty(this);
        return out;
    }
    return nullptr;
}

Element* Element::GetElementById(const String& id) {
    Element* found = nullptr;
    // Stores the first match in document order and returns true to stop the walk. The element
    // itself is not considered, and text runs are skipped.
    Walk(this, [&](Element* e) { return (e->d_->id == id && !e->d_->is_text) ? (found = e) != nullptr : false; });
    return found;
}

Element* Element::QuerySelector(const String& selectors) {
    Vector<Element*> all;
    QuerySelectorAll(all, selectors);
    // Walk goes in document order, so the front is the first match. The whole subtree is searched
    // even when an early element matches.
    return all.empty() ? nullptr : all.front();
}

void Element::QuerySelectorAll(Vector<Element*>& elements, const String& selectors) {
    Vector<Selector> list;
    // A list that cannot be parsed only logs a warning; the caller's vector stays as it was.
    if (!ParseSelectorList(selectors, list)) {
        Log::Message(Log::LT_WARNING, "Unsupported selector '%s' in a query.", selectors.c_str());
        return;
    }
    Walk(this, [&](Element* e) {
        // An element matching several selectors of the list is added once. Matches are appended to
        // what the vector already holds, and returning false keeps the walk going.
        if (std::any_of(list.begin(), list.end(), [&](const Selector& s) { return SelectorMatches(s, e); }))
            elements.push_back(e);
        return false;
    });
}

void Element::GetElementsByTagName(Vector<Element*>& elements, const String& tag) {
    Walk(this, [&](Element* e) {
        if (e->d_->tag == tag) elements.push_back(e);
        return false;
    });
}

void Element::GetElementsByClassName(Vector<Element*>& elements, const String& class_name) {
    Walk(this, [&](Element* e) {
        if (e->IsClassSet(class_name)) elements.push_back(e);
        return false;
    });
}

void Element::SetInnerRML(const String& rml) {
    // Removing from the back spares the vector from shifting the remaining children. The old
    // content is gone before parsing starts, so a parse error does not bring it back.
    while (!d_->children.empty()) {
        ElementPtr child = RemoveChild(d_->children.back().get());
        Discard(this, std::move(child));
    }
    String error;
    if (!ParseFragment(rml, this, error))
        Log::Message(Log::LT_WARNING, "Could not set inner RML of <%s>: %s", d_->tag.c_str(), error.c_str());
    MarkLayoutDirty(this);
}

String Element::GetInnerRML() const {
    String out;
    GetInnerRML(out);
    return out;
}

void Element::GetInnerRML(String& content) const {
    content.clear();
    WriteInnerRml(this, content);
}

void Element::AddEventListener(const String& event, EventListener* listener, bool in_capture_phase) {
    AddEventListener(EventIdFromName(event), listener, in_capture_phase);
}

void Element::AddEventListener(EventId id, EventListener* listener, bool in_capture_phase) {
    // There is no check for duplicates: adding the same listener twice registers it twice, and
    // each RemoveEventListener call takes away one entry.
    if (!listener || id == EventId::Invalid) return;
    d_->listeners.push_back({id, listener, in_capture_phase});
    listener->OnAttach(this);
}

void Element::RemoveEventListener(const String& event, EventListener* listener, bool in_capture_phase) {
    RemoveEventListener(EventIdFromName(event), listener, in_capture_phase);
}

void Element::RemoveEventListener(EventId id, EventListener* listener, bool in_capture_phase) {
    auto& list = d_->listeners;
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Event, listener and phase must all match; a capture registration is not removed by a
        // bubble-phase call.
        if (it->id == id && it->listener == listener && it->capture == in_capture_phase) {
            // The entry goes before OnDetach runs, so a listener that deletes itself there leaves
            // no pointer behind. The listener is taken from the parameter because the iterator is
            // no longer valid.
            list.erase(it);
            listener->OnDetach(this);
            return;
        }
    }
}

bool Element::DispatchEvent(const String& type, const Dictionary& parameters) {
    return Dispatch(this, EventIdFromName(type), type, parameters);
}

bool Element::DispatchEvent(EventId id, const Dictionary& parameters) {
    return Dispatch(this, id, EventNameFromId(id), parameters);
}

bool Element::Focus() { return d_->context && SetFocus(d_->context, this); }

void Element::Blur() {
    // Acts only when this very element has the focus; focus on a descendant is left alone.
    if (!d_->context || d_->context->GetFocusElement() != this) return;
    // Focus passes to the parent, but not to the context's "#root" element: blurring one of its
    // direct children passes null instead.
    Element* parent = d_->parent && d_->parent->d_->tag != "#root" ? d_->parent : nullptr;
    SetFocus(d_->context, parent);
}

void Element::Click() { DispatchEvent(EventId::Click, Dictionary()); }

const Box& Element::GetBox() const { return d_->box; }

// ScrolledOffset gives the border box's corner, and GetPosition adds the step from there to the
// requested area, negative for the margin.
Vector2f Element::GetAbsoluteOffset(BoxArea area) const { return ScrolledOffset(this) + d_->box.GetPosition(area); }
float Element::GetAbsoluteLeft() const { return ScrolledOffset(this).x; }
float Element::GetAbsoluteTop() const { return ScrolledOffset(this).y; }

namespace {
const Element* OffsetParent(const Element* e) {
    // Finds the nearest ancestor that is a document or has a position other than static. Null
    // means there is none, and the offsets below are then absolute.
    for (const Element* p = e->GetParentNode(); p; p = p->GetParentNode())
        if (p->Data().document || p->Data().computed.position != Detail::Position::Static) return p;
    return nullptr;
}
}  // namespace

float Element::GetOffsetLeft() const {
    const Element* p = OffsetParent(this);
    // Measured from the parent's padding corner, inside its border: with this element at 130 and
    // that corner at 105, the result is 25.
    return p ? GetAbsoluteLeft() - p->GetAbsoluteOffset(BoxArea::Padding).x : GetAbsoluteLeft();
}

float Element::GetOffsetTop() const {
    const Element* p = OffsetParent(this);
    return p ? GetAbsoluteTop() - p->GetAbsoluteOffset(BoxArea::Padding).y : GetAbsoluteTop();
}

// Offset sizes include padding and border, client sizes only padding. Content 100 with padding 5
// and border 1 on each side gives 112 and 110.
float Element::GetOffsetWidth() const { return d_->box.GetSize(BoxArea::Border).x; }
float Element::GetOffsetHeight() const { return d_->box.GetSize(BoxArea::Border).y; }
float Element::GetClientWidth() const { return d_->box.GetSize(BoxArea::Padding).x; }
float Element::GetClientHeight() const { return d_->box.GetSize(BoxArea::Padding).y; }

bool Element::IsPointWithinElement(Vector2f point) const {
    // Before the first layout the box holds no usable geometry, so no point can hit it.
    if (!d_->laid_out) return false;
    const Vector2f origin = ScrolledOffset(this);
    auto inside = [&](const Rectanglef& r) {
        // Left and top edges count as inside, right and bottom do not, so a point on the seam
        // between two touching boxes belongs to only one of them.
        return point.x >= origin.x + r.Left() && point.x < origin.x + r.Right() && point.y >= origin.y + r.Top() &&
               point.y < origin.y + r.Bottom();
    };
    // An element laid out in pieces is hit only on a piece, not in the gaps between them.
    // Fragments are relative to the same origin as the border box.
    if (!d_->fragments.empty()) return std::any_of(d_->fragments.begin(), d_->fragments.end(), inside);
    return inside(Rectanglef::FromSize(d_->box.GetSize(BoxArea::Border)));
}

bool Element::IsVisible(bool include_ancestors) const {
    const ElementData& d = *d_;
    // A document is judged by its shown flag and display alone; include_ancestors makes no
    // difference to it.
    if (d.document) return d.document->shown && d.computed.display != Detail::Display::None;
    if (d.computed.display == Detail::Display::None || d.computed.visibility != Detail::Visibility::Visible) return false;
    if (!include_ancestors) return true;
    for (const Element* e = d.parent; e; e = e->d_->parent) {
        const ElementData& p = *e->d_;
        if (p.document) return p.document->shown && p.computed.display != Detail::Display::None;
        // As in CSS, display none on an ancestor removes the whole subtree, while a hidden
        // ancestor may still have a visible child. That is why visibility is tested on the element
        // itself only.
        if (p.computed.display == Detail::Display::None) return false;
    }
    // Reached when no document is found above, as in a detached tree; the computed styles alone
    // then decide.
    return true;
}

float Element::GetScrollLeft() const { return d_->scroll.x; }
float Element::GetScrollTop() const { return d_->scroll.y; }

void Element::SetScrollLeft(float scroll_left) {
    // The range is the content that does not fit: an extent of 500 in a client width of 200 allows
    // 0 to 300. The floor of 0 keeps the bounds in order when everything fits, as std::clamp
    // requires.
    const float max = std::max(0.f, d_->scroll_extent.x - GetClientWidth());
    d_->scroll.x = std::clamp(scroll_left, 0.f, max);
}

void Element::SetScrollTop(float scroll_top) {
    const float max = std::max(0.f, d_->scroll_extent.y - GetClientHeight());
    d_->scroll.y = std::clamp(scroll_top, 0.f, max);
}

// Content smaller than the box still reports the full client size.
float Element::GetScrollWidth() const { return std::max(d_->scroll_extent.x, GetClientWidth()); }
float Element::GetScrollHeight() const { return std::max(d_->scroll_extent.y, GetClientHeight()); }

void Element::ScrollIntoView(const ScrollIntoViewOptions& options) {
    // Goes from the innermost clipping ancestor outwards, so that nested scroll areas each bring
    // the element into view.
    for (Element* a = d_->parent; a; a = a->d_->parent) {
        if (!ClipsContent(a)) continue;
        const Vector2f pad = a->GetAbsoluteOffset(BoxArea::Padding);
        const Vector2f pad_size = a->d_->box.GetSize(BoxArea::Padding);
        // Read again for each ancestor, because scrolling an inner one has just moved the element.
        const Vector2f pos = GetAbsoluteOffset(BoxArea::Border);
        const Vector2f size = d_->box.GetSize(BoxArea::Border);
        // Returns how much further to scroll on one axis. For a view from 0 to 200 and an element
        // from 250 to 300, Start gives 250, End 100, Center 275 - 100 = 175 and Nearest 100.
        auto delta = [](ScrollAlignment align, float start, float length, float view_start, float view_length) {
            const float end = start + length, view_end = view_start + view_length;
            switch (align) {
                case ScrollAlignment::Start: return start - view_start;
                case ScrollAlignment::End: return end - view_end;
                case ScrollAlignment::Center: return (start + end) / 2 - (view_start + view_end) / 2;
                case ScrollAlignment::Nearest:
                    // An element longer than the view cannot fit, so its start is shown. One that
                    // already lies fully inside gives 0 and does not move.
                    if (start < view_start || length > view_length) return start - view_start;
                    if (end > view_end) return end - view_end;
                    return 0.f;
            }
            return 0.f;
        };
        // The delta is added to the current scroll and may overshoot; the setter clamps it to the
        // valid range.
        a->SetScrollLeft(a->d_->scroll.x + delta(options.horizontal, pos.x, size.x, pad.x, pad_size.x));
        a->SetScrollTop(a->d_->scroll.y + delta(options.vertical, pos.y, size.y, pad.y, pad_size.y));
        // Stops after the first ancestor that clips, even if outer ones still hide the element.
        if (options.parentage == ScrollParentage::Closest) break;
    }
}

void Element::ScrollIntoView(bool align_with_top) {
    ScrollIntoView(ScrollIntoViewOptions(align_with_top ? ScrollAlignment::Start : ScrollAlignment::End));
}

// The flag lets lookups such as GetElementById pass over text runs.
ElementText::ElementText() : Element("#text") { Data().is_text = true; }
ElementText::~ElementText() = default;
const String& ElementText::GetText() const { return Data().text; }

void ElementText::SetText(const String& text) {
    Data().text = text;
    // Only layout is flagged: new text changes the size of the run but not its style.
    MarkLayoutDirty(this);
}

// The presence of document data is what marks an element as a document for GetOwnerDocument,
// IsVisible and OffsetParent. The accessors below use it without a null check.
ElementDocument::ElementDocument() : Element("body") { Data().document = std::make_unique<DocumentData>(); }
ElementDocument::~ElementDocument() = default;
const String& ElementDocument::GetTitle() const { return Data().document->title; }
void ElementDocument::SetTitle(const String& title) { Data().document->title = title; }
const String& ElementDocument::GetSourceURL() const { return Data().document->source_url; }
void ElementDocument::Show(ModalFlag modal_flag, FocusFlag focus_flag) { ShowDocument(this, modal_flag, focus_flag); }
void ElementDocument::Hide() { HideDocument(this); }

void ElementDocument::Close() {
    // A document without a context has nothing to be unloaded from, so the call does nothing.
    if (Context* c = GetContext()) c->UnloadDocument(this);
}

bool ElementDocument::IsModal() const { return Data().document->modal; }

namespace {
void MoveDocument(ElementDocument* doc, bool front) {
    Element* root = doc->GetParentNode();
    if (!root) return;
    auto& list = root->Data().children;
    auto it = std::find_if(list.begin(), list.end(), [&](const ElementPtr& p) { return p.get() == doc; });
    if (it == list.end()) return;
    // The pointer is held in keep while its slot is erased, otherwise the erase would destroy the
    // document. Going around RemoveChild leaves the parent and context in place and skips the
    // detach handling.
    ElementPtr keep = std::move(*it);
    list.erase(it);
    // The end of the root's child list is the front, the beginning is the back.
    if (front) list.push_back(std::move(keep));
    else list.insert(list.begin(), std::move(keep));
}
}  // namespace

void ElementDocument::PullToFront() { MoveDocument(this, true); }
void ElementDocument::PushToBack() { MoveDocument(this, false); }

}  // namespace Rml
