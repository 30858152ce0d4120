// A node of a document: its identity, classes, attributes, inline style,
// children, listeners and laid-out box. Text runs are ElementText children.
#pragma once

#include "Box.h"
#include "Event.h"
#include "Types.h"
#include "Variant.h"

namespace Rml {

namespace Detail {
// Declares the element tree that documents are built from. An element keeps its state in an
// ElementData record behind one pointer, which the layer's own sources reach through Data() while
// applications use the named methods. Parents own their children through ElementPtr, and raw
// Element pointers handed out elsewhere are borrowed. Attributes pass through Variant, so the type
// written and the type read may differ.
struct ElementData;
}

enum class ScrollAlignment { Start, Center, End, Nearest };
enum class ScrollBehavior { Auto, Smooth, Instant };
enum class ScrollParentage { All, Closest };

struct ScrollIntoViewOptions {
    // Not explicit, so a single alignment converts by itself:
    // ScrollIntoView(ScrollAlignment::Center) centres vertically and keeps Nearest, Instant and
    // All for the rest.
    ScrollIntoViewOptions(ScrollAlignment vertical = ScrollAlignment::Start,
                          ScrollAlignment horizontal = ScrollAlignment::Nearest,
                          ScrollBehavior behavior = ScrollBehavior::Instant,
                          ScrollParentage parentage = ScrollParentage::All)
        : vertical(vertical), horizontal(horizontal), behavior(behavior), parentage(parentage) {}
    ScrollAlignment vertical;
    ScrollAlignment horizontal;
    ScrollBehavior behavior;
    ScrollParentage parentage;
};

class Element {
public:
    explicit Element(const String& tag);
    // Virtual because documents and text runs are owned and destroyed through ElementPtr, a
    // pointer to this base class.
    virtual ~Element();
    // Copying is ruled out because the context and other elements refer to an element by its
    // address.
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const String& GetTagName() const;
    const String& GetId() const;
    void SetId(const String& id);

    void SetClass(const String& class_name, bool activate);
    bool IsClassSet(const String& class_name) const;
    void SetClassNames(const String& class_names);
    String GetClassNames() const;
    void SetPseudoClass(const String& pseudo_class, bool activate);
    bool IsPseudoClassSet(const String& pseudo_class) const;

    template <typename T>
    void SetAttribute(const String& name, const T& value) {
        // The value must suit one Variant constructor. An unsigned or long is ambiguous among the
        // numeric ones and does not compile, so cast it to int or float first.
        SetAttributeVariant(name, Variant(value));
    }
    Variant* GetAttribute(const String& name);
    template <typename T>
    T GetAttribute(const String& name, const T& default_value) {
        // T is deduced from the default: 0 reads an int, 0.f a float. Text needs a String default,
        // as a bare literal would deduce an array type. A missing attribute and one that cannot be
        // converted both give the default, so use HasAttribute to tell them apart.
        const Variant* v = GetAttribute(name);
        return v ? v->Get<T>(default_value) : default_value;
    }
    bool HasAttribute(const String& name);
    void RemoveAttribute(const String& name);

    // Inline style, as the style attribute sets it; false when the name or
    // the value is not understood.
    bool SetProperty(const String& name, const String& value);
    void RemoveProperty(const String& name);

    Element* GetParentNode() const;
    ElementDocument* GetOwnerDocument() const;
    Context* GetContext() const;
    int GetNumChildren() const;
    Element* GetChild(int index) const;
    Element* GetFirstChild() const;
    Element* GetLastChild() const;
    Element* GetNextSibling() const;
    Element* GetPreviousSibling() const;
    // Takes ownership; the returned raw pointer is what the caller goes on using, as
    // LoadDocumentFromMemory does.
    Element* AppendChild(ElementPtr element);
    // Gives ownership back, so dropping the result destroys the element at once. UnloadDocument
    // parks it in the context's graveyard instead, and checks it for null first.
    ElementPtr RemoveChild(Element* element);

    // Searches the descendants depth first.
    Element* GetElementById(const String& id);
    Element* QuerySelector(const String& selectors);
    void QuerySelectorAll(Vector<Element*>& elements, const String& selectors);
    void GetElementsByTagName(Vector<Element*>& elements, const String& tag);
    void GetElementsByClassName(Vector<Element*>& elements, const String& class_name);

    // Replaces every child with the parsed markup.
    void SetInnerRML(const String& rml);
    String GetInnerRML() const;
    void GetInnerRML(String& content) const;

    void AddEventListener(const String& event, EventListener* listener, bool in_capture_phase = false);
    void AddEventListener(EventId id, EventListener* listener, bool in_capture_phase = false);
    void RemoveEventListener(const String& event, EventListener* listener, bool in_capture_phase = false);
    void RemoveEventListener(EventId id, EventListener* listener, bool in_capture_phase = false);
    // Returns true when the event was not stopped.
    bool DispatchEvent(const String& type, const Dictionary& parameters);
    bool DispatchEvent(EventId id, const Dictionary& parameters);

    bool Focus();
    void Blur();
    void Click();

    // Laid-out geometry, as of the last Context::Update.
    const Box& GetBox() const;
    Vector2f GetAbsoluteOffset(BoxArea area = BoxArea::Content) const;
    float GetAbsoluteLeft() const;
    float GetAbsoluteTop() const;
    float GetOffsetLeft() const;
    float GetOffsetTop() const;
    float GetOffsetWidth() const;
    float GetOffsetHeight() const;
    float GetClientWidth() const;
    float GetClientHeight() const;
    bool IsPointWithinElement(Vector2f point) const;
    bool IsVisible(bool include_ancestors = false) const;

    float GetScrollLeft() const;
    float GetScrollTop() const;
    void SetScrollLeft(float scroll_left);
    // ProcessMouseWheel reads the offset back after this call and takes an unchanged value to mean
    // the element cannot scroll further.
    void SetScrollTop(float scroll_top);
    float GetScrollWidth() const;
    float GetScrollHeight() const;
    void ScrollIntoView(const ScrollIntoViewOptions& options);
    // A call without arguments lands here, since the options overload has no default argument.
    void ScrollIntoView(bool align_with_top = true);

    // Layer-internal state (style, layout, geometry, tree links).
    Detail::ElementData& Data() const { return *d_; }

private:
    void SetAttributeVariant(const String& name, const Variant& value);
    // ElementData is incomplete here, so the destructor has to be defined where the full type is
    // known.
    std::unique_ptr<Detail::ElementData> d_;
};

// A run of text inside an element.
class ElementText : public Element {
public:
    ElementText();
    ~ElementText() override;
    const String& GetText() const;
    void SetText(const String& text);
};

}  // namespace Rml
