// Contexts: documents, update and render, focus and hover, and the input
// calls that turn key, text and mouse input into events.
#include <algorithm>
#include <cmath>

#include "internal.h"

namespace Rml {
namespace Detail {
namespace {

// Keeps a stack of documents under a hidden root element and turns raw input into events on them.
// Update recomputes styles, lays out when something changed and then refreshes hover; Render draws
// what the last Update left. Focus, hover and active state are raw pointers into the tree, so
// OnElementDetached has to drop them whenever an element leaves it. Unloaded documents wait in a
// graveyard until an Update that runs outside event dispatch.
constexpr double kDoubleClickTime = 0.5;
constexpr float kDoubleClickDistance = 3.f;

// Works from the top down, because a restyled parent forces its whole subtree to be restyled. The
// changed flag is raised only when computed values really differ, which spares Update a layout
// after a change without effect.
void UpdateStyles(Element* e, float dp, bool force, bool& changed) {
    ElementData& d = e->Data();
    force = force || d.style_dirty;
    if (force) {
        const ComputedValues old = d.computed;
        ComputeStyle(e, dp);
        d.style_dirty = false;
        if (!(old == d.computed)) changed = true;
    }
    for (auto& c : d.children) UpdateStyles(c.get(), dp, force, changed);
}

void MarkAllDirty(Element* e) {
    e->Data().style_dirty = true;
    for (auto& c : e->Data().children) MarkAllDirty(c.get());
}

// Lists the leaf first and its ancestors after it, leaving out the root. A null leaf gives an
// empty chain, so losing focus or hover needs no special case.
Vector<Element*> Chain(Element* leaf) {
    Vector<Element*> chain;
    for (Element* e = leaf; e && e->Data().tag != "#root"; e = e->Data().parent) chain.push_back(e);
    return chain;
}

bool Contains(const Vector<Element*>& v, const Element* e) { return std::find(v.begin(), v.end(), e) != v.end(); }

Dictionary MouseParameters(const ContextData& d, int modifiers) {
    Dictionary p;
    p["mouse_x"] = d.mouse.x;
    p["mouse_y"] = d.mouse.y;
    p["ctrl_key"] = (modifiers & Input::KM_CTRL) ? 1 : 0;
    p["shift_key"] = (modifiers & Input::KM_SHIFT) ? 1 : 0;
    p["alt_key"] = (modifiers & Input::KM_ALT) ? 1 : 0;
    p["meta_key"] = (modifiers & Input::KM_META) ? 1 : 0;
    return p;
}

Dictionary KeyParameters(Input::KeyIdentifier key, int modifiers) {
    Dictionary p;
    p["key_identifier"] = int(key);
    p["ctrl_key"] = (modifiers & Input::KM_CTRL) ? 1 : 0;
    p["shift_key"] = (modifiers & Input::KM_SHIFT) ? 1 : 0;
    p["alt_key"] = (modifiers & Input::KM_ALT) ? 1 : 0;
    p["meta_key"] = (modifiers & Input::KM_META) ? 1 : 0;
    p["caps_lock_key"] = (modifiers & Input::KM_CAPSLOCK) ? 1 : 0;
    p["num_lock_key"] = (modifiers & Input::KM_NUMLOCK) ? 1 : 0;
    p["scroll_lock_key"] = (modifiers & Input::KM_SCROLLLOCK) ? 1 : 0;
    return p;
}

// A modal document restricts the others only while it is shown and the focus lies inside it.
ElementDocument* ShownModalOwner(const ContextData& d) {
    if (!d.focus) return nullptr;
    ElementDocument* doc = d.focus->GetOwnerDocument();
    return doc && doc->IsModal() && doc->Data().document->shown ? doc : nullptr;
}

// Returns true when the focus ends where asked, even if it was there already. The force flag
// overrides the modal restriction but not the checks on context and visibility.
bool ChangeFocus(Context* context, Element* element, bool force) {
    ContextData& d = context->Data();
    // A text run cannot hold focus, so its parent takes it; the root stands for no focus at all.
    if (element && element->Data().is_text) element = element->Data().parent;
    if (element && element->Data().tag == "#root") element = nullptr;
    if (element == d.focus) return true;
    if (element) {
        if (element->GetContext() != context || !element->IsVisible(true)) return false;
        ElementDocument* modal = ShownModalOwner(d);
        if (!force && modal && element->GetOwnerDocument() != modal) return false;
    }
    // Only the difference between the chains is touched. Moving from one button to another in the
    // same body leaves the body's focus class alone and sends it no event.
    const Vector<Element*> old_chain = Chain(d.focus), new_chain = Chain(element);
    d.focus = element;
    for (Element* e : old_chain)
        if (!Contains(new_chain, e)) e->SetPseudoClass("focus", false);
    for (Element* e : new_chain)
        if (!Contains(old_chain, e)) e->SetPseudoClass("focus", true);
    if (element)
        if (ElementDocument* doc = element->GetOwnerDocument()) doc->PullToFront();
    // Events go out after the pointer, the classes and the document order are settled, so
    // listeners see the finished change.
    for (Element* e : old_chain)
        if (!Contains(new_chain, e)) Dispatch(e, EventId::Blur, "blur", Dictionary());
    for (Element* e : new_chain)
        if (!Contains(old_chain, e)) Dispatch(e, EventId::Focus, "focus", Dictionary());
    return true;
}

void UpdateHover(Context* context, int modifiers) {
    ContextData& d = context->Data();
    Element* leaf = d.mouse_inside ? context->GetElementAtPoint(Vector2f(d.mouse)) : nullptr;
    const Vector<Element*> new_chain = Chain(leaf);
    // An unchanged chain ends here, which keeps repeated mouse moves and updates from sending
    // mouseover again.
    if (new_chain == d.hover_chain) return;
    const Vector<Element*> old_chain = d.hover_chain;
    // Stored before any event is sent, so that a listener asking for the hover element gets the
    // new one.
    d.hover_chain = new_chain;
    const Dictionary p = MouseParameters(d, modifiers);
    for (Element* e : old_chain)
        if (!Contains(new_chain, e)) e->SetPseudoClass("hover", false);
    for (Element* e : new_chain)
        if (!Contains(old_chain, e)) e->SetPseudoClass("hover", true);
    for (Element* e : old_chain)
        if (!Contains(new_chain, e)) Dispatch(e, EventId::Mouseout, "mouseout", p);
    // The stored chain is checked again because a mouseout listener may have removed the element
    // or moved the hover.
    for (Element* e : new_chain)
        if (!Contains(old_chain, e) && Contains(d.hover_chain, e)) Dispatch(e, EventId::Mouseover, "mouseover", p);
}

// Without focus, keys go to the root element, so there is still a target to dispatch to.
Element* KeyTarget(const ContextData& d) { return d.focus ? d.focus : d.root.get(); }

}  // namespace

bool SetFocus(Context* context, Element* element) { return ChangeFocus(context, element, false); }

// Has to run while the element is still linked to its parent, since it reads that link and walks
// the focus chain through it.
void OnElementDetached(Context* context, Element* element) {
    ContextData& d = context->Data();
    auto inside = [&](const Element* e) { return IsAncestorOrSelf(element, e); };
    if (d.focus && inside(d.focus)) {
        Element* parent = element->Data().parent;
        // The class is cleared along the whole old chain and set again from the parent upwards.
        // Focus moves without blur or focus events, and it becomes null when a document itself is
        // detached.
        for (Element* e : Chain(d.focus)) e->SetPseudoClass("focus", false);
        d.focus = nullptr;
        if (parent && parent->Data().tag != "#root") {
            d.focus = parent;
            for (Element* e : Chain(parent)) e->SetPseudoClass("focus", true);
        }
    }
    d.hover_chain.erase(std::remove_if(d.hover_chain.begin(), d.hover_chain.end(), inside), d.hover_chain.end());
    d.active_chain.erase(std::remove_if(d.active_chain.begin(), d.active_chain.end(), inside), d.active_chain.end());
    if (d.active && inside(d.active)) d.active = nullptr;
    if (d.last_click_element && inside(d.last_click_element)) d.last_click_element = nullptr;
}

void ShowDocument(ElementDocument* document, ModalFlag modal, FocusFlag focus) {
    DocumentData& doc = *document->Data().document;
    // ModalFlag::Keep matches neither branch and leaves the earlier setting as it was.
    if (modal == ModalFlag::Modal) doc.modal = true;
    else if (modal == ModalFlag::None) doc.modal = false;
    doc.shown = true;
    MarkStyleDirty(document);
    document->PullToFront();
    if (Context* context = document->GetContext()) {
        Element* target = document;
        if (focus == FocusFlag::Auto) {
            // The first element with an autofocus attribute wins; without one the document itself
            // is the target.
            Vector<Element*> auto_focus;
            document->QuerySelectorAll(auto_focus, "*");
            for (Element* e : auto_focus)
                if (e->HasAttribute("autofocus")) {
                    target = e;
                    break;
                }
        }
        // A modal document shown on top takes the focus from the one below.
        if (focus != FocusFlag::None) ChangeFocus(context, target, doc.modal);
    }
    Dispatch(document, EventId::Show, "show", Dictionary());
}

void HideDocument(ElementDocument* document) {
    DocumentData& doc = *document->Data().document;
    // Hiding twice sends one hide event, which lets UnloadDocument call this without checking.
    if (!doc.shown) return;
    doc.shown = false;
    MarkStyleDirty(document);
    Dispatch(document, EventId::Hide, "hide", Dictionary());
    Context* context = document->GetContext();
    if (!context) return;
    ContextData& d = context->Data();
    if (d.focus && IsAncestorOrSelf(document, d.focus)) {
        // Searches from the last child, the topmost document. If no other document is shown, next
        // stays null and the focus is cleared.
        Element* next = nullptr;
        auto& docs = d.root->Data().children;
        for (auto it = docs.rbegin(); it != docs.rend() && !next; ++it)
            if (it->get() != document && (*it)->Data().document->shown) next = it->get();
        ChangeFocus(context, next, true);
    }
}

}  // namespace Detail

using namespace Detail;

Context::Context(const String& name, RenderInterface* render_interface) : d_(std::make_unique<ContextData>()) {
    d_->name = name;
    d_->render = render_interface;
    // The "#root" tag marks the end of the tree for Chain and for the focus and click code, so no
    // document element may use it.
    d_->root = std::make_unique<Element>("#root");
    d_->root->Data().context = this;
}

Context::~Context() {
    // Focus and chains are emptied before the elements go, so that code run during destruction
    // does not follow them.
    d_->focus = nullptr;
    d_->hover_chain.clear();
    d_->active_chain.clear();
    d_->graveyard.clear();
    d_->root.reset();
}

const String& Context::GetName() const { return d_->name; }

void Context::SetDimensions(Vector2i dimensions) {
    if (dimensions == d_->dimensions) return;
    d_->dimensions = dimensions;
    // Size affects layout only, so styles are not marked here.
    d_->layout_dirty = true;
}

Vector2i Context::GetDimensions() const { return d_->dimensions; }

void Context::SetDensityIndependentPixelRatio(float ratio) {
    // Written as a negation so that NaN is refused along with zero and negative ratios.
    if (!(ratio > 0) || ratio == d_->dp_ratio) return;
    d_->dp_ratio = ratio;
    // The ratio is an input to ComputeStyle, so each element needs its style computed again.
    MarkAllDirty(d_->root.get());
    d_->layout_dirty = true;
}

float Context::GetDensityIndependentPixelRatio() const { return d_->dp_ratio; }

ElementDocument* Context::LoadDocument(const String& document_path) {
    String text;
    if (!LoadFile(document_path, text)) {
        Log::Message(Log::LT_ERROR, "Failed to load document '%s': the file could not be read.", document_path.c_str());
        return nullptr;
    }
    return LoadDocumentFromMemory(text, document_path);
}

ElementDocument* Context::LoadDocumentFromMemory(const String& rml, const String& source_url) {
    // Owned locally until parsing succeeds, so a failed parse destroys the partial document and
    // leaves the context untouched.
    auto document = std::make_unique<ElementDocument>();
    document->Data().document->source_url = source_url;
    String error;
    if (!ParseDocument(rml, source_url, document.get(), error)) {
        Log::Message(Log::LT_ERROR, "Failed to load document '%s': %s", source_url.c_str(), error.c_str());
        return nullptr;
    }
    auto* raw = static_cast<ElementDocument*>(d_->root->AppendChild(std::move(document)));
    MarkAllDirty(raw);
    // Sent after the document has joined the tree, so load listeners can already reach the
    // context.
    Dispatch(raw, EventId::Load, "load", Dictionary());
    return raw;
}

void Context::UnloadDocument(ElementDocument* document) {
    // A document that was already unloaded has no root as parent, so a second call does nothing.
    if (!document || document->GetParentNode() != d_->root.get()) return;
    // Hide and unload events come before removal, while the document still has its context and
    // tree links.
    HideDocument(document);
    Dispatch(document, EventId::Unload, "unload", Dictionary());
    ElementPtr removed = d_->root->RemoveChild(document);
    // Destruction is put off because the call may come from a listener of this very document,
    // whose dispatch is still running.
    if (removed) d_->graveyard.push_back(std::move(removed));
    d_->layout_dirty = true;
}

// Takes index 0 each time, as the list shrinks with each unload.
void Context::UnloadAllDocuments() {
    while (GetNumDocuments() > 0) UnloadDocument(GetDocument(0));
}

int Context::GetNumDocuments() const { return d_->root->GetNumChildren(); }

ElementDocument* Context::GetDocument(int index) const {
    return static_cast<ElementDocument*>(d_->root->GetChild(index));
}

ElementDocument* Context::GetDocument(const String& id) const {
    for (int i = 0; i < GetNumDocuments(); ++i)
        if (GetDocument(i)->GetId() == id) return GetDocument(i);
    return nullptr;
}

bool Context::Update() {
    // During a dispatch an unloaded document may still be in use further up the call stack, so the
    // graveyard waits for a later Update.
    if (!d_->dispatching) d_->graveyard.clear();
    bool changed = false;
    // All documents are styled before any layout, since one changed style lays out the whole set.
    for (int i = 0; i < GetNumDocuments(); ++i) UpdateStyles(GetDocument(i), d_->dp_ratio, false, changed);
    if (changed || d_->layout_dirty) {
        ++d_->layout_pass;
        d_->layout_dirty = false;
        for (int i = 0; i < GetNumDocuments(); ++i)
            LayoutDocument(GetDocument(i), Vector2f(d_->dimensions), d_->layout_pass);
    }
    // Layout can move elements under a mouse that stands still, so hover is worked out again.
    UpdateHover(this, 0);
    return true;
}

bool Context::Render() {
    RenderInterface* render = d_->render;
    if (!render) return false;
    // Starts from a known state, whatever transform or scissor was set before.
    render->SetTransform(nullptr);
    render->EnableScissorRegion(false);
    // Later documents are drawn over earlier ones; GetElementAtPoint searches in the opposite
    // order to match.
    for (int i = 0; i < GetNumDocuments(); ++i) {
        ElementDocument* doc = GetDocument(i);
        if (doc->Data().document->shown) RenderDocument(doc, render);
    }
    return true;
}

Element* Context::GetRootElement() const { return d_->root.get(); }
Element* Context::GetFocusElement() const { return d_->focus; }
Element* Context::GetHoverElement() const { return d_->hover_chain.empty() ? nullptr : d_->hover_chain.front(); }

Element* Context::GetElementAtPoint(Vector2f point) const {
    // While a modal document holds the focus, a point outside it hits nothing, even above another
    // document.
    if (ElementDocument* modal = ShownModalOwner(*d_)) return HitTest(modal, point);
    auto& docs = d_->root->Data().children;
    for (auto it = docs.rbegin(); it != docs.rend(); ++it) {
        auto* doc = static_cast<ElementDocument*>(it->get());
        if (!doc->Data().document->shown) continue;
        if (Element* hit = HitTest(doc, point)) return hit;
    }
    return nullptr;
}

bool Context::IsMouseInteracting() const { return !d_->hover_chain.empty() || d_->active; }

bool Context::ProcessKeyDown(Input::KeyIdentifier key_identifier, int key_modifier_state) {
    return Dispatch(KeyTarget(*d_), EventId::Keydown, "keydown", KeyParameters(key_identifier, key_modifier_state));
}

bool Context::ProcessKeyUp(Input::KeyIdentifier key_identifier, int key_modifier_state) {
    return Dispatch(KeyTarget(*d_), EventId::Keyup, "keyup", KeyParameters(key_identifier, key_modifier_state));
}

bool Context::ProcessTextInput(const String& text) {
    Dictionary p;
    p["text"] = text;
    return Dispatch(KeyTarget(*d_), EventId::Textinput, "textinput", p);
}

bool Context::ProcessMouseMove(int x, int y, int key_modifier_state) {
    d_->mouse = {x, y};
    d_->mouse_inside = true;
    UpdateHover(this, key_modifier_state);
    if (Element* hover = GetHoverElement())
        Dispatch(hover, EventId::Mousemove, "mousemove", MouseParameters(*d_, key_modifier_state));
    // The result depends on whether the mouse is over an element or a press is held, not on what
    // listeners did.
    return !IsMouseInteracting();
}

bool Context::ProcessMouseButtonDown(int button_index, int key_modifier_state) {
    Dictionary p = MouseParameters(*d_, key_modifier_state);
    p["button"] = button_index;
    Element* hover = GetHoverElement();
    if (button_index == 0) {
        if (hover) ChangeFocus(this, hover, false);
        // Clears what an earlier press left when its release never arrived.
        for (Element* e : d_->active_chain) e->SetPseudoClass("active", false);
        d_->active = hover;
        d_->active_chain = d_->hover_chain;
        for (Element* e : d_->active_chain) e->SetPseudoClass("active", true);
    }
    if (hover) Dispatch(hover, EventId::Mousedown, "mousedown", p);
    if (button_index == 0 && hover) {
        const double now = GetSystemInterface()->GetElapsedTime();
        const Vector2i delta = d_->mouse - d_->last_click_position;
        // The allowed distance grows with the pixel ratio: a shift of (4, 4), about 5.7 pixels,
        // passes at ratio 2 (limit 6) but not at ratio 1 (limit 3).
        const bool near = std::hypot(float(delta.x), float(delta.y)) <= kDoubleClickDistance * d_->dp_ratio;
        if (hover == d_->last_click_element && near && now - d_->last_click_time < kDoubleClickTime) {
            Dispatch(hover, EventId::Dblclick, "dblclick", p);
            // Forgetting the element makes a third quick press start a new pair instead of a
            // second double click.
            d_->last_click_element = nullptr;
        } else {
            d_->last_click_element = hover;
            d_->last_click_time = now;
            d_->last_click_position = d_->mouse;
        }
    }
    return !IsMouseInteracting();
}

bool Context::ProcessMouseButtonUp(int button_index, int key_modifier_state) {
    Dictionary p = MouseParameters(*d_, key_modifier_state);
    p["button"] = button_index;
    Element* hover = GetHoverElement();
    if (hover) Dispatch(hover, EventId::Mouseup, "mouseup", p);
    if (button_index == 0) {
        // The click goes to the nearest element both the press and the release were over.
        Element* target = nullptr;
        // Climbs from the release point to the first element that also contains the pressed one.
        // Pressing one button and releasing over its sibling clicks their shared parent.
        if (d_->active && hover)
            for (Element* e = hover; e && !target; e = e->Data().parent)
                if (IsAncestorOrSelf(e, d_->active) && e->Data().tag != "#root") target = e;
        // The press is cleared before the click is sent, so click listeners no longer find the
        // element active.
        for (Element* e : d_->active_chain) e->SetPseudoClass("active", false);
        d_->active_chain.clear();
        d_->active = nullptr;
        if (target) Dispatch(target, EventId::Click, "click", p);
    }
    return !IsMouseInteracting();
}

bool Context::ProcessMouseWheel(Vector2f wheel_delta, int key_modifier_state) {
    Element* hover = GetHoverElement();
    if (!hover) return true;
    Dictionary p = MouseParameters(*d_, key_modifier_state);
    p["wheel_delta_x"] = wheel_delta.x;
    p["wheel_delta_y"] = wheel_delta.y;
    // A listener that stops the event also prevents the scrolling below.
    if (!Dispatch(hover, EventId::Mousescroll, "mousescroll", p)) return false;
    for (Element* e = hover; e; e = e->Data().parent) {
        const ComputedValues& cv = e->Data().computed;
        if (!ClipsContent(e) || (cv.overflow_y != Overflow::Auto && cv.overflow_y != Overflow::Scroll)) continue;
        const float before = e->GetScrollTop();
        // One wheel step moves three line heights, or 60 pixels for a line height of 20. The
        // horizontal delta is reported to listeners but scrolls nothing here.
        e->SetScrollTop(before + wheel_delta.y * 3.f * cv.line_height);
        // An element already at its limit does not move, so the loop goes on to the next
        // scrollable ancestor.
        if (e->GetScrollTop() != before) {
            UpdateHover(this, key_modifier_state);
            return false;
        }
    }
    return true;
}

bool Context::ProcessMouseLeave() {
    // The position is kept, but with this flag off UpdateHover finds no element and sends mouseout
    // along the old chain. A press still held makes the call return false.
    d_->mouse_inside = false;
    UpdateHover(this, 0);
    return !IsMouseInteracting();
}

}  // namespace Rml
