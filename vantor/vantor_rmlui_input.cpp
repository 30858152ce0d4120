// Menu input: window events become input of the host's context while a
// visible modal document is shown. Gamepad input becomes keyboard
// navigation (d-pad and left stick hold directions the host repeats itself;
// face, shoulder and menu buttons become keys; the triggers Home and End),
// the last input device decides the look of prompts, and the game's pad is
// held neutral while a modal document is visible.
#include <cmath>

#include "vantor/vantor_input.h"
#include "vantor/vantor_rmlui.h"
#include "vantor/vantor_rmlui_internal.h"

namespace VantorRml::Detail {

namespace {

using Rml::Input::KeyIdentifier;

// Indexed by kUp, kDown, kLeft and kRight, as are the held flags and repeat deadlines; the order
// here must match those constants.
constexpr KeyIdentifier kNavKeys[4] = {Rml::Input::KI_UP, Rml::Input::KI_DOWN, Rml::Input::KI_LEFT,
                                       Rml::Input::KI_RIGHT};
// A direction pressed at 1000 ms first repeats on the first frame at or after 1380 ms, then at
// least 85 ms after each repeat.
constexpr uint64_t kFirstRepeatMs = 380;
constexpr uint64_t kRepeatMs = 85;
constexpr float kPressThreshold = 0.6f;
constexpr float kHoldThreshold = 0.35f;

// Letters, digits and F1 to F12 are consecutive in both libraries, so the offset carries over:
// SDLK_C becomes KI_A + 2. A key not listed becomes KI_UNKNOWN.
KeyIdentifier ToRmlKey(SDL_Keycode key) {
    using namespace Rml::Input;
    if (key >= SDLK_A && key <= SDLK_Z) return KeyIdentifier(KI_A + (key - SDLK_A));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyIdentifier(KI_0 + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyIdentifier(KI_F1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE: return KI_SPACE;
        case SDLK_BACKSPACE: return KI_BACK;
        case SDLK_TAB: return KI_TAB;
        case SDLK_RETURN: return KI_RETURN;
        case SDLK_KP_ENTER: return KI_NUMPADENTER;
        case SDLK_ESCAPE: return KI_ESCAPE;
        case SDLK_DELETE: return KI_DELETE;
        case SDLK_INSERT: return KI_INSERT;
        case SDLK_HOME: return KI_HOME;
        case SDLK_END: return KI_END;
        case SDLK_PAGEUP: return KI_PRIOR;
        case SDLK_PAGEDOWN: return KI_NEXT;
        case SDLK_LEFT: return KI_LEFT;
        case SDLK_UP: return KI_UP;
        case SDLK_RIGHT: return KI_RIGHT;
        case SDLK_DOWN: return KI_DOWN;
        default: return KI_UNKNOWN;
    }
}

int ToRmlModifiers(SDL_Keymod mod) {
    using namespace Rml::Input;
    int out = 0;
    if (mod & SDL_KMOD_CTRL) out |= KM_CTRL;
    if (mod & SDL_KMOD_SHIFT) out |= KM_SHIFT;
    if (mod & SDL_KMOD_ALT) out |= KM_ALT;
    if (mod & SDL_KMOD_GUI) out |= KM_META;
    if (mod & SDL_KMOD_CAPS) out |= KM_CAPSLOCK;
    if (mod & SDL_KMOD_NUM) out |= KM_NUMLOCK;
    return out;
}

// Gamepad buttons other than the d-pad; KI_UNKNOWN for none.
KeyIdentifier PadButtonKey(Uint8 button) {
    using namespace Rml::Input;
    // These keys are what the menus' own key handlers listen for, so a gamepad needs no separate
    // handling there. The d-pad is left out because PadButton routes it through the repeat logic.
    switch (button) {
        case SDL_GAMEPAD_BUTTON_SOUTH: return KI_RETURN;
        case SDL_GAMEPAD_BUTTON_EAST:
        case SDL_GAMEPAD_BUTTON_NORTH:
        case SDL_GAMEPAD_BUTTON_START: return KI_ESCAPE;
        case SDL_GAMEPAD_BUTTON_BACK: return KI_TAB;
        case SDL_GAMEPAD_BUTTON_LEFT_SHOULDER: return KI_PRIOR;
        case SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER: return KI_NEXT;
        default: return KI_UNKNOWN;
    }
}

// The d-pad and the stick are tracked apart, so letting go of one does not end a direction the
// other still holds.
bool Held(int direction) { return g_rml.dpad_held[direction] || g_rml.stick_held[direction]; }

// Sends a key only when the combined state changes. With d-pad up held, pushing the stick up sends
// nothing, and the key goes up only when both are released.
void SetNavHeld(int direction, bool from_dpad, bool held) {
    bool& source = from_dpad ? g_rml.dpad_held[direction] : g_rml.stick_held[direction];
    if (source == held) return;
    const bool was_held = Held(direction);
    source = held;
    if (!was_held && Held(direction)) {
        g_rml.context->ProcessKeyDown(kNavKeys[direction], 0);
        // Only the first source to press sets the deadline, so a second one joining later does not
        // delay the repeats.
        g_rml.repeat_deadline[direction] = Ticks() + kFirstRepeatMs;
    } else if (was_held && !Held(direction)) {
        g_rml.context->ProcessKeyUp(kNavKeys[direction], 0);
    }
}

// Forgets every hold without sending key releases. Clearing keys_taken also means that a key still
// held from an earlier menu cannot repeat into the next one.
void ClearHolds() {
    g_rml.keys_taken.reset();
    for (int d = 0; d < 4; ++d) {
        g_rml.dpad_held[d] = false;
        g_rml.stick_held[d] = false;
    }
    g_rml.stick_x = 0.0f;
    g_rml.stick_y = 0.0f;
}

// This and PointerUsed keep the two flags from being true together; a key press clears both, which
// stands for the keyboard.
void PadInputUsed() {
    g_rml.using_pad = true;
    g_rml.pointer_active = false;
}

void PointerUsed() {
    g_rml.pointer_active = true;
    g_rml.using_pad = false;
}

// SDL reports window units while the context works in pixels from the present rectangle's corner.
// At density 2 with present_x 40, a window x of 100 becomes 200 - 40 = 160.
void MoveMouse(float window_x, float window_y, SDL_Keymod mod) {
    const float density = PixelDensity();
    const int x = static_cast<int>(std::lroundf(window_x * density)) - g_rml.present_x;
    const int y = static_cast<int>(std::lroundf(window_y * density)) - g_rml.present_y;
    g_rml.context->ProcessMouseMove(x, y, ToRmlModifiers(mod));
}

// Turns the stick into at most one held direction, that of the stronger axis. With x at 0.7 and y
// at -0.65 only right is held; equal strengths count as vertical.
void StickMoved() {
    const bool horizontal = std::fabs(g_rml.stick_x) > std::fabs(g_rml.stick_y);
    const float value = horizontal ? g_rml.stick_x : g_rml.stick_y;
    for (int d = 0; d < 4; ++d) {
        // True for left and right when the stick is mainly horizontal, and for up and down when it
        // is not. Directions off the axis are thereby released by the same loop.
        const bool on_axis = horizontal == (d == kLeft || d == kRight);
        const bool negative = d == kUp || d == kLeft;
        const bool candidate = on_axis && (negative ? value < 0.0f : value > 0.0f);
        // The threshold depends on the stick's own hold and not on Held, so a d-pad press does not
        // make the stick easier to trigger.
        const float threshold = g_rml.stick_held[d] ? kHoldThreshold : kPressThreshold;
        SetNavHeld(d, false, candidate && std::fabs(value) > threshold);
    }
}

// Axis events arrive for every small movement, so a key is sent only when the trigger crosses the
// threshold. Holding a trigger does not repeat, as StepHeldNavigation covers directions only.
void TriggerMoved(bool* pressed, float value, KeyIdentifier key) {
    const bool now = value > kPressThreshold;
    if (now == *pressed) return;
    *pressed = now;
    PadInputUsed();
    if (now) {
        g_rml.context->ProcessKeyDown(key, 0);
    } else {
        g_rml.context->ProcessKeyUp(key, 0);
    }
}

void AxisMoved(const SDL_GamepadAxisEvent& axis) {
    // Scales to about -1 to 1. SDL's y axis is positive downwards, which is why negative values
    // mean up in StickMoved.
    const float value = static_cast<float>(axis.value) / 32767.0f;
    switch (axis.axis) {
        case SDL_GAMEPAD_AXIS_LEFTX:
        case SDL_GAMEPAD_AXIS_LEFTY:
            (axis.axis == SDL_GAMEPAD_AXIS_LEFTX ? g_rml.stick_x : g_rml.stick_y) = value;
            // Only a firm push counts as using the gamepad, so drift from a resting stick does not
            // switch the prompts. StickMoved still runs on small values because it has to see the
            // release.
            if (std::fabs(value) > kPressThreshold) PadInputUsed();
            StickMoved();
            break;
        case SDL_GAMEPAD_AXIS_LEFT_TRIGGER:
            TriggerMoved(&g_rml.left_trigger, value, Rml::Input::KI_HOME);
            break;
        case SDL_GAMEPAD_AXIS_RIGHT_TRIGGER:
            TriggerMoved(&g_rml.right_trigger, value, Rml::Input::KI_END);
            break;
        default:
            break;
    }
}

// Any button, even one without a menu key, marks the gamepad as the device in use, on release as
// well as on press.
void PadButton(const SDL_GamepadButtonEvent& button) {
    PadInputUsed();
    switch (button.button) {
        case SDL_GAMEPAD_BUTTON_DPAD_UP: SetNavHeld(kUp, true, button.down); return;
        case SDL_GAMEPAD_BUTTON_DPAD_DOWN: SetNavHeld(kDown, true, button.down); return;
        case SDL_GAMEPAD_BUTTON_DPAD_LEFT: SetNavHeld(kLeft, true, button.down); return;
        case SDL_GAMEPAD_BUTTON_DPAD_RIGHT: SetNavHeld(kRight, true, button.down); return;
        default: break;
    }
    const KeyIdentifier key = PadButtonKey(button.button);
    if (key == Rml::Input::KI_UNKNOWN) return;
    if (button.down) {
        g_rml.context->ProcessKeyDown(key, 0);
    } else {
        g_rml.context->ProcessKeyUp(key, 0);
    }
}

bool IsActivationKey(SDL_Keycode key) {
    return key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE;
}

// Whether a key press reaches the menus: a first press always; a repeat only
// of a key pressed while a menu had the input, and never of the keys that
// choose or leave (held, they would act again and again). A key held from
// before the menu opened, such as the one that opened it, does nothing
// through its repeats: the pause menu would otherwise close itself when its
// key is held a little longer.
bool TakeKeyDown(const SDL_KeyboardEvent& key) {
    // The scan code indexes the keys_taken bitset, so an unknown or out-of-range code must never
    // reach set or test.
    const bool known = key.scancode > SDL_SCANCODE_UNKNOWN && key.scancode < SDL_SCANCODE_COUNT;
    if (!key.repeat) {
        // Remembers that the press happened while a menu had the input; that is what permits its
        // later repeats.
        if (known) g_rml.keys_taken.set(key.scancode);
        return true;
    }
    // Holding an arrow pressed inside the menu keeps moving the selection, while holding Return
    // chooses once.
    return known && g_rml.keys_taken.test(key.scancode) && !IsActivationKey(key.key);
}

void MouseButton(const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_MIDDLE && button.button != SDL_BUTTON_RIGHT) {
        return;
    }
    // The position is sent before the button, so the press lands on the element under the pointer
    // even when no motion event came first.
    PointerUsed();
    const SDL_Keymod mod = SDL_GetModState();
    MoveMouse(button.x, button.y, mod);
    const int modifiers = ToRmlModifiers(mod);
    // The right button acts as Escape, so it goes back wherever that key does, and is not passed
    // on as a mouse button.
    if (button.button == SDL_BUTTON_RIGHT) {
        if (button.down) {
            g_rml.context->ProcessKeyDown(Rml::Input::KI_ESCAPE, modifiers);
        } else {
            g_rml.context->ProcessKeyUp(Rml::Input::KI_ESCAPE, modifiers);
        }
        return;
    }
    // RmlUi numbers the left button 0 and the middle one 2.
    const int index = button.button == SDL_BUTTON_LEFT ? 0 : 2;
    if (button.down) {
        g_rml.context->ProcessMouseButtonDown(index, modifiers);
    } else {
        g_rml.context->ProcessMouseButtonUp(index, modifiers);
    }
}

// Turns one SDL event into context input. ProcessEvent calls it only while a modal document is
// visible, so a press made before that is never recorded as the menu's.
void Translate(const SDL_Event& event) {
    Rml::Context* context = g_rml.context;
    switch (event.type) {
        case SDL_EVENT_WINDOW_MOUSE_LEAVE:
            context->ProcessMouseLeave();
            break;
        case SDL_EVENT_WINDOW_FOCUS_LOST:
            context->ProcessMouseLeave();
            // Releases made while another window has the focus may never arrive here, so the holds
            // are dropped to keep a direction from repeating without end.
            ClearHolds();
            break;
        case SDL_EVENT_KEY_DOWN:
            // Even a repeat that TakeKeyDown then refuses marks the keyboard as the device in use.
            g_rml.using_pad = false;
            g_rml.pointer_active = false;
            if (!TakeKeyDown(event.key)) break;
            context->ProcessKeyDown(ToRmlKey(event.key.key), ToRmlModifiers(event.key.mod));
            break;
        case SDL_EVENT_KEY_UP:
            // Ends the permission to repeat; the next press has to earn it again.
            if (event.key.scancode < SDL_SCANCODE_COUNT) g_rml.keys_taken.reset(event.key.scancode);
            context->ProcessKeyUp(ToRmlKey(event.key.key), ToRmlModifiers(event.key.mod));
            break;
        case SDL_EVENT_TEXT_INPUT:
            if (event.text.text) context->ProcessTextInput(event.text.text);
            break;
        case SDL_EVENT_MOUSE_MOTION:
            // A motion that travels nothing is where the pointer rests as it
            // enters the window (another window opened or closed over it):
            // the menus learn where it is, but it takes no selection.
            if (event.motion.xrel != 0.0f || event.motion.yrel != 0.0f) PointerUsed();
            MoveMouse(event.motion.x, event.motion.y, SDL_GetModState());
            break;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP:
            MouseButton(event.button);
            break;
        case SDL_EVENT_MOUSE_WHEEL:
            // SDL counts scrolling up as positive y while RmlUi scrolls down for positive y, so
            // the sign is turned.
            context->ProcessMouseWheel(Rml::Vector2f(-event.wheel.x, -event.wheel.y), ToRmlModifiers(SDL_GetModState()));
            break;
        case SDL_EVENT_GAMEPAD_AXIS_MOTION:
            AxisMoved(event.gaxis);
            break;
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
        case SDL_EVENT_GAMEPAD_BUTTON_UP:
            PadButton(event.gbutton);
            break;
        default:
            break;
    }
}

// The first connected gamepad that is open.
SDL_Gamepad* FirstOpenGamepad() {
    // Connected gamepads are listed whether open or not, and SDL_GetGamepadFromID gives null for
    // one that is not open, so the loop goes on to the next. The id list is ours to free.
    int count = 0;
    SDL_JoystickID* ids = SDL_GetGamepads(&count);
    SDL_Gamepad* found = nullptr;
    for (int i = 0; ids && i < count && !found; ++i) found = SDL_GetGamepadFromID(ids[i]);
    SDL_free(ids);
    return found;
}

bool IsPlayStation(SDL_GamepadType type) {
    return type == SDL_GAMEPAD_TYPE_PS3 || type == SDL_GAMEPAD_TYPE_PS4 || type == SDL_GAMEPAD_TYPE_PS5;
}

// Null means that SDL knows no printed label, as for shoulder and menu buttons; PadButtonName then
// names the button by its position.
const char* LabelName(SDL_GamepadButtonLabel label) {
    switch (label) {
        case SDL_GAMEPAD_BUTTON_LABEL_A: return "A";
        case SDL_GAMEPAD_BUTTON_LABEL_B: return "B";
        case SDL_GAMEPAD_BUTTON_LABEL_X: return "X";
        case SDL_GAMEPAD_BUTTON_LABEL_Y: return "Y";
        case SDL_GAMEPAD_BUTTON_LABEL_CROSS: return "Cross";
        case SDL_GAMEPAD_BUTTON_LABEL_CIRCLE: return "Circle";
        case SDL_GAMEPAD_BUTTON_LABEL_SQUARE: return "Square";
        case SDL_GAMEPAD_BUTTON_LABEL_TRIANGLE: return "Triangle";
        default: return nullptr;
    }
}

// Used when there is no label. The flag picks the wording only for menu and shoulder buttons; the
// face buttons keep the PlayStation names either way.
const char* PositionName(SDL_GamepadButton button, bool playstation) {
    switch (button) {
        case SDL_GAMEPAD_BUTTON_SOUTH: return "Cross";
        case SDL_GAMEPAD_BUTTON_EAST: return "Circle";
        case SDL_GAMEPAD_BUTTON_WEST: return "Square";
        case SDL_GAMEPAD_BUTTON_NORTH: return "Triangle";
        case SDL_GAMEPAD_BUTTON_BACK: return playstation ? "SELECT" : "View";
        case SDL_GAMEPAD_BUTTON_START: return playstation ? "START" : "Menu";
        case SDL_GAMEPAD_BUTTON_LEFT_SHOULDER: return playstation ? "L1" : "LB";
        case SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER: return playstation ? "R1" : "RB";
        case SDL_GAMEPAD_BUTTON_DPAD_LEFT: return "Left";
        case SDL_GAMEPAD_BUTTON_DPAD_RIGHT: return "Right";
        default: return "?";
    }
}

}  // namespace

// The single test for whether the menus have the input: event translation, held navigation and the
// neutral game pad all depend on it. A visible document that is not modal does not count.
bool HasVisibleModalDocument() {
    if (!g_rml.context) return false;
    for (int i = 0; i < g_rml.context->GetNumDocuments(); ++i) {
        const Rml::ElementDocument* document = g_rml.context->GetDocument(i);
        if (document->IsVisible() && document->IsModal()) return true;
    }
    return false;
}

void StepHeldNavigation() {
    // Dropping the holds here keeps a direction still held when a menu closes from repeating in
    // the next one.
    if (!HasVisibleModalDocument()) {
        ClearHolds();
        return;
    }
    const uint64_t now = Ticks();
    for (int d = 0; d < 4; ++d) {
        // The next deadline counts from now and not from the old deadline, so a long frame gives
        // one repeat and not a burst: due at 1380 but stepped at 1600, it repeats once and next at
        // 1685.
        if (!Held(d) || g_rml.repeat_deadline[d] > now) continue;
        g_rml.context->ProcessKeyDown(kNavKeys[d], 0);
        g_rml.repeat_deadline[d] = now + kRepeatMs;
    }
}

void UpdateMenuSuppression() {
    const bool suppressed = HasVisibleModalDocument();
    // The input layer is told only on a change, and the stored flag lets Shutdown undo a
    // suppression that is still on.
    if (suppressed == g_rml.menu_suppressed) return;
    g_rml.menu_suppressed = suppressed;
    Vantor_InputSetMenuSuppressed(suppressed);
}

}  // namespace VantorRml::Detail

namespace VantorRml {

using namespace Detail;

void ProcessEvent(const SDL_Event* event) {
    if (!event || !g_rml.context) return;
    if (HasVisibleModalDocument()) Translate(*event);
    // Checked after translation because the event itself may have closed or opened a modal
    // document, and also when nothing was translated.
    UpdateMenuSuppression();
}

bool UsingPad() { return g_rml.using_pad; }

bool PointerActive() { return g_rml.pointer_active; }

const char* PadButtonName(SDL_GamepadButton button) {
    SDL_Gamepad* pad = FirstOpenGamepad();
    // The label on the actual gamepad comes first, so the south button reads A on one pad and
    // Cross on another.
    if (pad) {
        if (const char* name = LabelName(SDL_GetGamepadButtonLabel(pad, button))) return name;
    }
    // Without an open gamepad the PlayStation wording is used, which matches PadTriggersName.
    return PositionName(button, !pad || IsPlayStation(SDL_GetGamepadType(pad)));
}

const char* PadTriggersName() {
    SDL_Gamepad* pad = FirstOpenGamepad();
    return pad && !IsPlayStation(SDL_GetGamepadType(pad)) ? "LT / RT" : "L2 / R2";
}

}  // namespace VantorRml
