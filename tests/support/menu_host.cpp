/*
 * Stands in for the window and the player so that menus can run without a GPU. Start sets the
 * present rectangle, hooks it into the host and starts it; ShowModal then needs that running
 * context. The event builders only fill in SDL events, and nothing reaches the host until Send.
 * The rectangle and the last pointer position are shared by the whole program, so there is one
 * host at a time.
 */
#include "support/menu_host.h"

#include "vantor/vantor_rmlui.h"
#include "vantor/vantor_rmlui_internal.h"

namespace TestMenuHost {

namespace {

// PresentRect reads this at each call, so SetPresentRect takes effect without hooking the callback
// in again.
int g_rect[4] = {0, 0, 1280, 896};
// Where the last pointer event left the pointer.
float g_pointer_x = -1.0f, g_pointer_y = -1.0f;

void PresentRect(int* x, int* y, int* width, int* height) {
    *x = g_rect[0];
    *y = g_rect[1];
    *width = g_rect[2];
    *height = g_rect[3];
}

// Travel is the distance from the last position: the first move after Start, to (40, 100), travels
// 41, 101 because the pointer began at (-1, -1). The position is stored even without travel, so a
// move after an entry is measured from the place of entry.
SDL_Event PointerAt(float x, float y, bool travels) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_EVENT_MOUSE_MOTION;
    e.motion.x = x;
    e.motion.y = y;
    if (travels) {
        e.motion.xrel = x - g_pointer_x;
        e.motion.yrel = y - g_pointer_y;
    }
    g_pointer_x = x;
    g_pointer_y = y;
    return e;
}

}  // namespace

bool Start(int x, int y, int width, int height) {
    // A new host has not seen the pointer: it comes from outside the window.
    g_pointer_x = g_pointer_y = -1.0f;
    // Set before the host starts, so it never sees the rectangle of an earlier test.
    SetPresentRect(x, y, width, height);
    VantorRmlTest::SetPresentRect(PresentRect);
    return VantorRmlTest::StartWithoutDevice(nullptr);
}

void Stop() { VantorRml::Shutdown(); }

void SetPresentRect(int x, int y, int width, int height) {
    g_rect[0] = x;
    g_rect[1] = y;
    g_rect[2] = width;
    g_rect[3] = height;
}

// Returns null when the host is not running or the markup cannot be loaded. The context owns the
// document, so the caller does not free it.
Rml::ElementDocument* ShowModal(const std::string& body, const std::string& style) {
    Rml::Context* context = VantorRml::GetContext();
    if (!context) return nullptr;
    // The caller's style follows the default body rule, so a body rule of its own overrides it.
    Rml::ElementDocument* document = context->LoadDocumentFromMemory(
        "<rml><head><style>body { width: 100%; height: 100%; font-family: \"Crimson Text\"; } " + style +
        "</style></head><body>" + body + "</body></rml>");
    if (!document) return nullptr;
    document->Show(Rml::ModalFlag::Modal, Rml::FocusFlag::Document);
    // The frame lays the document out; before it, boxes and offsets are not ready to be read or
    // clicked.
    VantorRml::Frame();
    return document;
}

// The element keeps a bare pointer to the recorder, so the recorder must outlive the element or be
// removed from it first.
void Recorder::ListenTo(Rml::Element* element) {
    for (Rml::EventId id : {Rml::EventId::Keydown, Rml::EventId::Keyup, Rml::EventId::Mousemove,
                            Rml::EventId::Mousedown, Rml::EventId::Mouseup, Rml::EventId::Mousescroll,
                            Rml::EventId::Textinput}) {
        element->AddEventListener(id, this);
    }
}

// Each event becomes its type name followed by the values that matter for it. A missing parameter
// shows up as a value that stands out instead of being dropped.
void Recorder::ProcessEvent(Rml::Event& event) {
    std::string line = event.GetType();
    switch (event.GetId()) {
        case Rml::EventId::Keydown:
        case Rml::EventId::Keyup:
            // This is RmlUi's own key number, not the SDL keycode that was sent.
            line += " " + std::to_string(event.GetParameter<int>("key_identifier", -1));
            break;
        case Rml::EventId::Mousemove:
            line += " " + std::to_string(event.GetParameter<int>("mouse_x", -1)) + "," +
                    std::to_string(event.GetParameter<int>("mouse_y", -1));
            break;
        case Rml::EventId::Mousedown:
        case Rml::EventId::Mouseup:
            line += " " + std::to_string(event.GetParameter<int>("button", -1));
            break;
        case Rml::EventId::Mousescroll:
            // The fallback is 99 because -1 is an ordinary wheel step. The cast cuts fractions
            // off, so 0.5 is written as 0.
            line += " " + std::to_string(static_cast<int>(event.GetParameter<float>("wheel_delta_x", 99))) + "," +
                    std::to_string(static_cast<int>(event.GetParameter<float>("wheel_delta_y", 99)));
            break;
        case Rml::EventId::Textinput:
            line += " " + event.GetParameter<std::string>("text", "");
            break;
        default:
            break;
    }
    events.push_back(line);
}

SDL_Event KeyEvent(SDL_Keycode key, bool down, bool repeat, SDL_Keymod mod) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    e.key.key = key;
    // Looked up through the current keyboard layout, so it agrees with the keycode. The modifier
    // that SDL may suggest for it is not wanted.
    e.key.scancode = SDL_GetScancodeFromKey(key, nullptr);
    e.key.down = down;
    e.key.repeat = repeat;
    e.key.mod = mod;
    return e;
}

SDL_Event PadButtonEvent(SDL_GamepadButton button, bool down) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_EVENT_GAMEPAD_BUTTON_DOWN : SDL_EVENT_GAMEPAD_BUTTON_UP;
    e.gbutton.button = static_cast<Uint8>(button);
    e.gbutton.down = down;
    return e;
}

// The value is SDL's raw axis reading, from -32768 to 32767 on a stick.
SDL_Event PadAxisEvent(SDL_GamepadAxis axis, Sint16 value) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
    e.gaxis.axis = static_cast<Uint8>(axis);
    e.gaxis.value = value;
    return e;
}

SDL_Event MouseMotionEvent(float x, float y) { return PointerAt(x, y, true); }

SDL_Event PointerEnterEvent(float x, float y) { return PointerAt(x, y, false); }

// Does not store the position, so the next motion still measures its travel from the last motion
// or entry event.
SDL_Event MouseButtonEvent(Uint8 button, bool down, float x, float y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    e.button.button = button;
    e.button.down = down;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Here x and y are amounts scrolled, not a place; the wheel acts wherever the pointer was left.
SDL_Event MouseWheelEvent(float x, float y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_EVENT_MOUSE_WHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    return e;
}

// Goes straight to the host and past SDL's event queue, so events are handled in the order of the
// calls.
void Send(const SDL_Event& event) { VantorRml::ProcessEvent(&event); }

}  // namespace TestMenuHost
