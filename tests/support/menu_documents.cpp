/*
 * Finds elements in the running menu host and plays input at them, so tests can speak of ids and
 * clicks instead of coordinates. Each input helper sends its events through TestMenuHost and then
 * runs one frame, so the effects can be checked as soon as it returns. The pointer helpers aim at
 * the middle of the element's box as last laid out, and so need an element that is not null.
 */
#include "support/menu_documents.h"

#include "support/menu_host.h"
#include "vantor/vantor_rmlui.h"

namespace TestMenuDocuments {

Rml::Element* Get(const std::string& id) {
    Rml::Context* context = VantorRml::GetContext();
    if (!context) return nullptr;
    // Documents share ids ("prompts", "confirm"): shown ones come first.
    for (const bool visible : {true, false}) {
        // Within a pass the search runs from the highest index down, so of two documents sharing
        // an id the later one in the context wins.
        for (int i = context->GetNumDocuments() - 1; i >= 0; --i) {
            Rml::ElementDocument* document = context->GetDocument(i);
            if (document->IsVisible() != visible) continue;
            if (Rml::Element* e = document->GetElementById(id)) return e;
        }
    }
    return nullptr;
}

// Turns "a<b>c</b>" into "ac". A null element gives a readable text, so a failed comparison shows
// that the element was missing. Entities stay as they are written in the markup.
std::string Text(Rml::Element* element) {
    if (!element) return "<none>";
    std::string out;
    bool in_tag = false;
    for (const char c : element->GetInnerRML()) {
        if (c == '<') in_tag = true;
        else if (c == '>') in_tag = false;
        else if (!in_tag) out += c;
    }
    return out;
}

// Looks only at the "hidden" class and the document's visibility; an element hidden by another
// style rule still counts as shown.
bool Shown(Rml::Element* element) {
    if (!element) return false;
    for (Rml::Element* e = element; e; e = e->GetParentNode()) {
        if (e->IsClassSet("hidden")) return false;
    }
    return element->GetOwnerDocument() && element->GetOwnerDocument()->IsVisible();
}

// Press and release both arrive before the frame, so no frame runs with the key held down.
void Press(SDL_Keycode key, SDL_Keymod mod) {
    TestMenuHost::Send(TestMenuHost::KeyEvent(key, true, false, mod));
    TestMenuHost::Send(TestMenuHost::KeyEvent(key, false, false, mod));
    VantorRml::Frame();
}

void PressPad(SDL_GamepadButton button) {
    TestMenuHost::Send(TestMenuHost::PadButtonEvent(button, true));
    TestMenuHost::Send(TestMenuHost::PadButtonEvent(button, false));
    VantorRml::Frame();
}

// Left edge plus half the width: a box at 100 that is 40 wide gives 120.
float CentreX(Rml::Element* element) {
    return element->GetAbsoluteOffset(Rml::BoxArea::Border).x + element->GetBox().GetSize(Rml::BoxArea::Border).x / 2;
}

float CentreY(Rml::Element* element) {
    return element->GetAbsoluteOffset(Rml::BoxArea::Border).y + element->GetBox().GetSize(Rml::BoxArea::Border).y / 2;
}

void Hover(Rml::Element* element) {
    TestMenuHost::Send(TestMenuHost::MouseMotionEvent(CentreX(element), CentreY(element)));
    VantorRml::Frame();
}

void RestOver(Rml::Element* element) {
    TestMenuHost::Send(TestMenuHost::PointerEnterEvent(CentreX(element), CentreY(element)));
    VantorRml::Frame();
}

void Click(Rml::Element* element, Uint8 button) {
    // Taken once up front, since a handler run by the motion could move the element before the
    // button events.
    const float x = CentreX(element), y = CentreY(element);
    // The motion comes first because RmlUi gives a button press to the element under its last
    // known pointer position.
    TestMenuHost::Send(TestMenuHost::MouseMotionEvent(x, y));
    TestMenuHost::Send(TestMenuHost::MouseButtonEvent(button, true, x, y));
    TestMenuHost::Send(TestMenuHost::MouseButtonEvent(button, false, x, y));
    VantorRml::Frame();
}

}  // namespace TestMenuDocuments
