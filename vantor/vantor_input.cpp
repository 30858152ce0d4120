/*
 * Turns keys, gamepad controls and the mouse into button and stick readings through binding tables
 * that can change while the game runs. Vantor_InputUpdate begins each read: it pumps events, moves
 * the noted presses on, settles which gamepad is open and advances the key-driven sticks. The
 * held, pressure and stick calls then combine the live state of the bound sources with those noted
 * presses. While the rebind capture or the menu suppresses input, the readings rest, and a button
 * still down when that ends stays masked until it is let go. The state is shared at file level
 * without a lock.
 */
#include "vantor/vantor_input.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vantor/vantor_game_mouse.h"
#include "vantor/vantor_gyro.h"
#include "vantor/vantor_haptics.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_host_input.h"
#include "vantor/vantor_input_internal.h"
#include "vantor/vantor_input_taps.h"
#include "vantor/vantor_menu_mouse.h"
#include "vantor/vantor_path.h"

namespace {

// How far an axis must go to count as pressed, out of 32767. Binding text leaves this value out,
// so changing it also changes what a stored "axis+:" text without a number means.
constexpr int kAxisThreshold = 8000;

// Logical button index to its value in the big-endian console button word.
constexpr unsigned s_button_bits[VANTOR_INPUT_BUTTONS] = {
    0x1000, 0x4000, 0x8000, 0x2000, 0x0010, 0x0040, 0x0080, 0x0020,
    0x0004, 0x0001, 0x0008, 0x0002, 0x0800, 0x0100, 0x0200, 0x0400,
};

// Threshold 0 suits keys and buttons: they read as 0 or 32767, so being down at all passes the
// "greater than" test in SourceActive.
Vantor_InputSource Key(SDL_Scancode code) { return {VANTOR_INPUT_KEY, code, 0, 0}; }
Vantor_InputSource Button(SDL_GamepadButton code) { return {VANTOR_INPUT_BUTTON, code, 0, 0}; }
Vantor_InputSource Axis(SDL_GamepadAxis code) { return {VANTOR_INPUT_AXIS, code, 1, kAxisThreshold}; }

// In the order of s_button_bits: entry 0, the up key, goes with word bit 0x1000. The two tables
// must be reordered together.
const Vantor_InputButtonBinding s_default_buttons[VANTOR_INPUT_BUTTONS] = {
    {{Key(SDL_SCANCODE_UP), Button(SDL_GAMEPAD_BUTTON_DPAD_UP)}},
    {{Key(SDL_SCANCODE_DOWN), Button(SDL_GAMEPAD_BUTTON_DPAD_DOWN)}},
    {{Key(SDL_SCANCODE_LEFT), Button(SDL_GAMEPAD_BUTTON_DPAD_LEFT)}},
    {{Key(SDL_SCANCODE_RIGHT), Button(SDL_GAMEPAD_BUTTON_DPAD_RIGHT)}},
    {{Key(SDL_SCANCODE_E), Button(SDL_GAMEPAD_BUTTON_NORTH)}},
    {{Key(SDL_SCANCODE_SPACE), Button(SDL_GAMEPAD_BUTTON_SOUTH)}},
    {{Key(SDL_SCANCODE_Q), Button(SDL_GAMEPAD_BUTTON_WEST)}},
    {{Key(SDL_SCANCODE_C), Button(SDL_GAMEPAD_BUTTON_EAST)}},
    {{Key(SDL_SCANCODE_R), Button(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER)}},
    {{Key(SDL_SCANCODE_Z), Axis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER)}},
    {{Key(SDL_SCANCODE_F), Button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER)}},
    {{Key(SDL_SCANCODE_X), Axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER)}},
    {{Key(SDL_SCANCODE_ESCAPE), Button(SDL_GAMEPAD_BUTTON_START)}},
    {{Key(SDL_SCANCODE_TAB), Button(SDL_GAMEPAD_BUTTON_BACK)}},
    {{Key(SDL_SCANCODE_LSHIFT), Button(SDL_GAMEPAD_BUTTON_LEFT_STICK)}},
    {{Key(SDL_SCANCODE_V), Button(SDL_GAMEPAD_BUTTON_RIGHT_STICK)}},
};

// The last number is the ramp, the count of updates a key takes to push the stick from rest to
// full: 1 jumps there, 6 moves a sixth per update.
const Vantor_InputStickBinding s_default_sticks[VANTOR_INPUT_STICK_AXES] = {
    {Axis(SDL_GAMEPAD_AXIS_LEFTX), Key(SDL_SCANCODE_A), Key(SDL_SCANCODE_D), 1},
    {Axis(SDL_GAMEPAD_AXIS_LEFTY), Key(SDL_SCANCODE_W), Key(SDL_SCANCODE_S), 1},
    {Axis(SDL_GAMEPAD_AXIS_RIGHTX), Key(SDL_SCANCODE_J), Key(SDL_SCANCODE_L), 6},
    {Axis(SDL_GAMEPAD_AXIS_RIGHTY), Key(SDL_SCANCODE_I), Key(SDL_SCANCODE_K), 6},
};

// Filled by EnsureBindings, not at startup, so code that reads either table must have called it
// first.
Vantor_InputButtonBinding s_buttons[VANTOR_INPUT_BUTTONS];
Vantor_InputStickBinding s_sticks[VANTOR_INPUT_STICK_AXES];
bool s_bindings_ready = false;
// How far keys push each stick, from -1 to 1. It moves in Vantor_InputUpdate and goes back to 0 on
// suppression or rebinding.
float s_stick_ramp[VANTOR_INPUT_STICK_AXES];
// Bit n stands for button index n, not for its bit in the console word. A set bit makes a held
// button read as up until it has been seen released.
unsigned s_release_mask = 0;
bool s_rebind_suppressed = false;
bool s_menu_suppressed = false;
// Whether suppression is in force, kept apart from the two requests so that ApplySuppression can
// tell the moment the last of them ends.
bool s_suppressed = false;
bool s_ui_wants_mouse = false;
bool s_ui_wants_keyboard = false;
// A GUID as text is 32 hex digits, plus the terminator. Empty means no preference.
char s_preferred_guid[33] = "";
bool s_devices_dirty = true;
SDL_Gamepad* s_gamepad = nullptr;
// Kept beside the handle because the id is still needed once the handle has been closed.
SDL_JoystickID s_gamepad_id = 0;
bool s_ready = false;
bool s_gamepad_mappings_attempted = false;
VantorInput::KeyStateSource s_key_state = nullptr;

// The defaults are copied once. A binding set before the first Vantor_InputInit therefore survives
// it, as the setters come through here before they write.
void EnsureBindings() {
    if (s_bindings_ready) return;
    std::memcpy(s_buttons, s_default_buttons, sizeof s_buttons);
    std::memcpy(s_sticks, s_default_sticks, sizeof s_sticks);
    s_bindings_ready = true;
}

void LoadGamepadMappings() {
    if (s_gamepad_mappings_attempted) return;
    // Set before the attempt, so a missing or unreadable file is warned about once and not tried
    // again.
    s_gamepad_mappings_attempted = true;
    char path[1024];
    if (!Vantor_PathResolveAsset("resources/gamecontrollerdb.txt", path, sizeof path)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                    "Vantor: resources/gamecontrollerdb.txt was not found; SDL built-in controller mappings will "
                    "be used");
        return;
    }
    if (SDL_AddGamepadMappingsFromFile(path) < 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Vantor: failed to load controller mappings from %s: %s", path,
                    SDL_GetError());
    }
}

// The keys and the open gamepad: on the game's own thread as its events
// have told them (vantor_host_input.h), single-threaded as SDL keeps them.
const bool* KeyStates(int* count) {
    return VantorHost::Threaded() ? VantorHost::KeyStates(count) : SDL_GetKeyboardState(count);
}

bool PadButton(SDL_GamepadButton button) {
    if (!s_gamepad) return false;
    if (VantorHost::Threaded()) return VantorHost::PadButtonDown(SDL_GetGamepadID(s_gamepad), button);
    return SDL_GetGamepadButton(s_gamepad, button);
}

int PadAxis(SDL_GamepadAxis axis) {
    if (!s_gamepad) return 0;
    if (VantorHost::Threaded()) return VantorHost::PadAxis(SDL_GetGamepadID(s_gamepad), axis);
    return SDL_GetGamepadAxis(s_gamepad, axis);
}

// Puts all kinds of source on one scale, 0 to 32767, so that a key, a button and a trigger bound
// to the same button can be compared.
int SourceMagnitude(const Vantor_InputSource& s) {
    switch (s.kind) {
        case VANTOR_INPUT_KEY: {
            // Code 0 is SDL's unknown key. The second test, against count, holds for a key source
            // whose table is shorter than 512 entries.
            if (s.code < 1 || s.code > 511) return 0;
            int count = 0;
            const bool* keys = s_key_state ? s_key_state(&count) : KeyStates(&count);
            return keys && s.code < count && keys[s.code] ? 32767 : 0;
        }
        case VANTOR_INPUT_BUTTON:
            if (!s_gamepad) return 0;
            return PadButton(static_cast<SDL_GamepadButton>(s.code)) ? 32767 : 0;
        case VANTOR_INPUT_AXIS:
            if (!s_gamepad) return 0;
            return VantorInput::AxisMagnitude(PadAxis(static_cast<SDL_GamepadAxis>(s.code)), s.direction);
        default:
            return 0;
    }
}

bool SourceActive(const Vantor_InputSource& s) { return s.kind != VANTOR_INPUT_NONE && SourceMagnitude(s) > s.threshold; }

bool AnySourceActive(int n) {
    for (const Vantor_InputSource& s : s_buttons[n].sources) {
        if (SourceActive(s)) return true;
    }
    return false;
}

// Button n is down for this read: a source is active, or it was pressed
// since the last read began (and let go again, most likely).
bool Pressed(int n) { return AnySourceActive(n) || VantorInputTaps::Shown(n); }

// Runs after either request changes. While one is on, the sticks are kept at rest; when the last
// one ends, buttons still down go into the release mask, so the key that closed a menu does not
// also act in the game.
void ApplySuppression() {
    if (s_rebind_suppressed || s_menu_suppressed) {
        s_suppressed = true;
        for (float& r : s_stick_ramp) r = 0.0f;
        return;
    }
    // Past this point input has just come back. If the menu closes while the capture is still on,
    // the branch above has already returned and no mask is made yet.
    if (!s_suppressed) return;
    s_suppressed = false;
    EnsureBindings();
    s_release_mask = 0;
    // A press taken while the menu or the capture had the input belongs to
    // them, though its key may be up again: it is masked as a held key is.
    for (int n = 0; n < VANTOR_INPUT_BUTTONS; ++n) {
        if (Pressed(n) || VantorInputTaps::Taken(n)) s_release_mask |= 1u << n;
    }
}

// A gamepad's buttons let go and its axes at rest, as the game thread knows
// them: a closed gamepad sends no events, so a button let go meanwhile
// would otherwise read as held when it comes back.
void ReleaseGamepad(SDL_JoystickID id) {
    VantorHost::ReleasePad(id);
    VantorInputTaps::ForgetPad();
}

void CloseGamepad() {
    if (!s_gamepad) return;
    Vantor_HapticsSetGamepad(nullptr);
    SDL_CloseGamepad(s_gamepad);
    s_gamepad = nullptr;
    // The noted state goes by the saved id, so this must come before the id is set to 0.
    ReleaseGamepad(s_gamepad_id);
    s_gamepad_id = 0;
    Vantor_GyroSetGamepad(nullptr);
}

void GuidText(SDL_JoystickID id, char* out, int size) {
    char text[33];
    SDL_GUIDToString(SDL_GetGamepadGUIDForID(id), text, sizeof text);
    SDL_strlcpy(out, text, static_cast<size_t>(size));
}

// Returns 1 when a gamepad is open afterwards. The device list is read when something marked it
// dirty or when no pad is open, so a first pad plugged in later is found without a refresh call.
int SelectGamepad() {
    if (!Vantor_InputInit()) return 0;
    // A pad that was unplugged is closed first; otherwise the next line would take it for a good
    // one and stop here.
    if (s_gamepad && !SDL_GamepadConnected(s_gamepad)) CloseGamepad();
    if (s_gamepad && !s_devices_dirty) return 1;
    s_devices_dirty = false;

    int count = 0;
    SDL_JoystickID* ids = SDL_GetGamepads(&count);
    if (!ids || count <= 0) {
        SDL_free(ids);
        // With an empty or failed list, a pad that is still open and connected stays in use.
        return s_gamepad != nullptr;
    }
    // The first pad listed is used when no preference is set or the preferred one is not
    // connected. Of two pads with the same GUID, the one listed first wins.
    SDL_JoystickID candidate = ids[0];
    if (s_preferred_guid[0]) {
        for (int i = 0; i < count; ++i) {
            char guid[33];
            GuidText(ids[i], guid, sizeof guid);
            if (SDL_strcasecmp(guid, s_preferred_guid) == 0) {
                candidate = ids[i];
                break;
            }
        }
    }
    SDL_free(ids);

    // Reopening the same pad would put its noted buttons at rest while they are still held.
    if (s_gamepad && SDL_GetGamepadID(s_gamepad) == candidate) return 1;
    // The old pad is closed before the new one opens. If opening fails, none is open, and the next
    // call reads the list and tries again.
    CloseGamepad();
    SDL_Gamepad* pad = SDL_OpenGamepad(candidate);
    if (!pad) {
        SDL_Log("Vantor: SDL_OpenGamepad (the chosen gamepad) failed: %s", SDL_GetError());
        return 0;
    }
    s_gamepad = pad;
    s_gamepad_id = SDL_GetGamepadID(pad);
    ReleaseGamepad(s_gamepad_id);
    const char* name = SDL_GetGamepadName(pad);
    SDL_Log("Vantor: using gamepad \"%s\"", name ? name : "");
    Vantor_GyroSetGamepad(pad);
    Vantor_HapticsSetGamepad(pad);
    return 1;
}

// Maps -1..1 to a stick byte: -1 gives (-32767 + 32768) / 257 = 0, 0 gives 32768 / 257 = 127, and
// 1 gives 65535 / 257 = 255.
int KeyByte(float ramp) {
    long k = static_cast<long>(std::trunc(ramp * 32767.0f));
    if (k < -32768) k = -32768;
    if (k > 32767) k = 32767;
    return static_cast<int>((k + 32768) / 257);
}

void CopyText(char* out, int size, const char* text) {
    if (out && size >= 1) SDL_strlcpy(out, text ? text : "", static_cast<size_t>(size));
}

void ClearText(char* out, int size) {
    if (out && size >= 1) out[0] = '\0';
}

// Single-threaded, the game thread pumps SDL's events itself and reads
// SDL's keyboard and gamepad state, which changes as SDL queues each event:
// a press is noted then, in step with that state. On its own thread the
// game notes what it takes from the host queue instead (Vantor_HostPollEvent).
// SDL calls this on any thread that queues an event; keys and gamepads are
// queued by the thread that pumps.
bool SDLCALL NotePumpedEvent(void*, SDL_Event* event) {
    switch (event->type) {
        case SDL_EVENT_KEY_DOWN:
        case SDL_EVENT_KEY_UP:
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
        case SDL_EVENT_GAMEPAD_BUTTON_UP:
        case SDL_EVENT_GAMEPAD_AXIS_MOTION:
            if (!VantorHost::Threaded()) VantorInput::NoteEvent(*event);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

namespace VantorInput {

// The source given here replaces the usual key state for bound keys; null brings the usual one
// back.
void SetKeyStateSource(KeyStateSource source) { s_key_state = source; }

unsigned ButtonWordBit(int index) {
    return index >= 0 && index < VANTOR_INPUT_BUTTONS ? s_button_bits[index] : 0;
}

// Keeps the half of the axis that direction points to. For -20000, direction -1 gives 20000 and
// direction 1 gives 0. Negating -32768 gives 32768, which is cut to 32767.
int AxisMagnitude(int value, int direction) {
    const int m = direction < 0 ? -value : value;
    return m < 0 ? 0 : (m > 32767 ? 32767 : m);
}

void NoteEvent(const SDL_Event& event) {
    // The event watch is added before Vantor_InputInit fills the tables, so an event may get here
    // first.
    EnsureBindings();
    VantorInputTaps::Note(event, s_gamepad_id, s_buttons, s_sticks);
}

}  // namespace VantorInput

extern "C" {

// Cheap to repeat, and called by much of the code below. A failed start leaves s_ready false, so
// the next call tries again.
int Vantor_InputInit(void) {
    if (!s_ready) {
        if (!SDL_InitSubSystem(SDL_INIT_GAMEPAD | SDL_INIT_EVENTS)) {
            SDL_Log("Vantor: SDL_InitSubSystem (gamepad input) failed: %s", SDL_GetError());
            return 0;
        }
        LoadGamepadMappings();
        // Added once, under s_ready: a second watch would note every press twice.
        SDL_AddEventWatch(NotePumpedEvent, nullptr);
        s_ready = true;
    }
    EnsureBindings();
    return 1;
}

// Lets go of the gamepad and the noted presses but keeps the bindings and the event watch. A later
// Vantor_InputUpdate opens a gamepad again.
void Vantor_InputShutdown(void) {
    CloseGamepad();
    VantorInputTaps::Clear();
}

// Call once per read, before the held, pressure and stick calls. The pump comes before NextRead,
// so that when single-threaded the presses it brings in are noted before the new read begins.
void Vantor_InputUpdate(void) {
    if (!Vantor_InputInit()) return;
    Vantor_HostPumpEvents();
    VantorInputTaps::NextRead();
    SelectGamepad();
    Vantor_MenuMousePoll();
    Vantor_GameMousePoll();
    Vantor_GyroPoll();
    for (int a = 0; a < VANTOR_INPUT_STICK_AXES; ++a) {
        float target = 0.0f;
        if (!s_suppressed) {
            // A key tapped between two reads still pushes the stick for one. Opposite keys held
            // together cancel out, leaving the target at 0.
            const bool high = SourceActive(s_sticks[a].key_high) || VantorInputTaps::StickKeyShown(a, true);
            const bool low = SourceActive(s_sticks[a].key_low) || VantorInputTaps::StickKeyShown(a, false);
            if (high && !low) target = 1.0f;
            if (low && !high) target = -1.0f;
        }
        // With ramp 6 the step is 1/6: six updates from rest to full, twelve from one end to the
        // other. A ramp below 2 jumps, which also keeps 0 from being a divisor.
        const float step = s_sticks[a].ramp < 2 ? 1.0f : 1.0f / static_cast<float>(s_sticks[a].ramp);
        float& r = s_stick_ramp[a];
        // Within one step the value is set to the target itself. Adding steps could miss 0 by a
        // rounding error, and Vantor_InputStickValue tests for exactly 0.
        if (std::fabs(target - r) <= step) r = target;
        else r += target > r ? step : -step;
    }
}

// Also lets go of the release mask, so reading has an effect. If button 5 is masked, it reads 0
// while held, the first read after release clears bit 5, and the next press reads 1. A masked
// button must be read once while up before it works again.
int Vantor_InputButtonHeld(int index) {
    if (index < 0 || index >= VANTOR_INPUT_BUTTONS) return 0;
    EnsureBindings();
    // The menu mouse is asked before the mask, so its clicks count even for a button whose key is
    // still masked.
    if (!s_suppressed && Vantor_MenuMouseHeld(index)) return 1;
    if (Pressed(index)) return !(s_release_mask & (1u << index)) && !s_suppressed;
    // Released: the mask lets go, unless a press is still to be shown.
    if (!VantorInputTaps::Taken(index)) s_release_mask &= ~(1u << index);
    return 0;
}

// The strongest active source decides, scaled to 0..255. An axis counts from just past its
// threshold, so with the default one the lowest pressure is 8001 * 255 / 32767 = 62; at 20000 it
// is 155.
int Vantor_InputButtonPressure(int index) {
    if (!Vantor_InputButtonHeld(index)) return 0;
    if (Vantor_MenuMouseHeld(index)) return 255;
    int best = 0;
    for (const Vantor_InputSource& s : s_buttons[index].sources) {
        if (!SourceActive(s)) continue;
        const int m = SourceMagnitude(s);
        if (m > best) best = m;
    }
    // Held by a press let go before this read: as far as that press went.
    if (best == 0) best = VantorInputTaps::ShownMagnitude(index);
    return best * 255 / 32767;
}

// Returns 0 to 255 with 127 as rest, which is also the answer for a bad axis and during
// suppression.
int Vantor_InputStickValue(int axis) {
    if (axis < 0 || axis >= VANTOR_INPUT_STICK_AXES || s_suppressed) return 127;
    EnsureBindings();
    const Vantor_InputStickBinding& b = s_sticks[axis];
    int analog = 127;
    // Another kind of source bound here leaves the stick at rest. The source's threshold is not
    // applied, so small movements come through: -32768 gives 0, 0 gives 127 and 32767 gives 255.
    if (b.analog.kind == VANTOR_INPUT_AXIS && s_gamepad) {
        int v = PadAxis(static_cast<SDL_GamepadAxis>(b.analog.code));
        if (b.analog.direction < 0) v = -v;
        if (v > 32767) v = 32767;
        analog = (v + 32768) / 257;
    }
    if (s_stick_ramp[axis] == 0.0f) return analog;
    const int key = KeyByte(s_stick_ramp[axis]);
    // Whichever is further from rest wins, and a tie goes to the gamepad. A key ramp of 0.5 gives
    // 191, 64 from rest; a stick at 40 is 87 from rest, so the result is 40.
    return std::abs(key - 127) > std::abs(analog - 127) ? key : analog;
}

int Vantor_InputRumble(int small_motor, int large_motor) {
    // May open a gamepad, so rumble can work before the first update.
    if (!SelectGamepad() || !s_gamepad) return 0;
    return Vantor_HapticsMotors(small_motor, large_motor);
}

int Vantor_InputGetButtonBinding(int index, Vantor_InputButtonBinding* out) {
    if (index < 0 || index >= VANTOR_INPUT_BUTTONS || !out) return 0;
    EnsureBindings();
    *out = s_buttons[index];
    return 1;
}

int Vantor_InputSetButtonBinding(int index, const Vantor_InputButtonBinding* in) {
    if (index < 0 || index >= VANTOR_INPUT_BUTTONS || !in) return 0;
    EnsureBindings();
    s_buttons[index] = *in;
    return 1;
}

int Vantor_InputGetStickBinding(int axis, Vantor_InputStickBinding* out) {
    if (axis < 0 || axis >= VANTOR_INPUT_STICK_AXES || !out) return 0;
    EnsureBindings();
    *out = s_sticks[axis];
    return 1;
}

int Vantor_InputSetStickBinding(int axis, const Vantor_InputStickBinding* in) {
    if (axis < 0 || axis >= VANTOR_INPUT_STICK_AXES || !in) return 0;
    EnsureBindings();
    s_sticks[axis] = *in;
    // Otherwise the push built up by the old key would carry over to the new binding.
    s_stick_ramp[axis] = 0.0f;
    return 1;
}

void Vantor_InputResetBindings(void) {
    std::memcpy(s_buttons, s_default_buttons, sizeof s_buttons);
    std::memcpy(s_sticks, s_default_sticks, sizeof s_sticks);
    s_bindings_ready = true;
    for (float& r : s_stick_ramp) r = 0.0f;
}

// Compares bytes, so the order counts: the same two sources swapped within a button are no longer
// the default, and neither is a changed threshold.
int Vantor_InputBindingsAreDefault(void) {
    EnsureBindings();
    return std::memcmp(s_buttons, s_default_buttons, sizeof s_buttons) == 0 &&
           std::memcmp(s_sticks, s_default_sticks, sizeof s_sticks) == 0;
}

// The capture and the menu each have their own flag, so one ending does not give input back while
// the other still holds it.
void Vantor_InputSetSuppressed(int flag) {
    if (s_rebind_suppressed == (flag != 0)) return;
    s_rebind_suppressed = flag != 0;
    ApplySuppression();
}

void Vantor_InputSetMenuSuppressed(int flag) {
    if (s_menu_suppressed == (flag != 0)) return;
    s_menu_suppressed = flag != 0;
    ApplySuppression();
}

int Vantor_InputIsSuppressed(void) { return s_suppressed; }

// Affects just the two menu answers below; button and stick readings do not look at it.
void Vantor_InputSetUiCapture(int wants_mouse, int wants_keyboard) {
    s_ui_wants_mouse = wants_mouse != 0;
    s_ui_wants_keyboard = wants_keyboard != 0;
}

bool Vantor_InputMenuPointerFree(void) { return !s_suppressed && !s_ui_wants_mouse; }

bool Vantor_InputMenuKeysFree(void) { return !s_suppressed && !s_ui_wants_keyboard; }

int Vantor_InputGetGamepadCount(void) {
    if (!Vantor_InputInit()) return 0;
    int count = 0;
    SDL_JoystickID* ids = SDL_GetGamepads(&count);
    SDL_free(ids);
    return count > 0 ? count : 0;
}

// The index is a place in the list SDL gives at this call, so it may name another pad once devices
// change. The texts are emptied first, so a failed call leaves no old name behind.
int Vantor_InputGetGamepadInfo(int index, char* name, int name_size, char* guid, int guid_size) {
    ClearText(name, name_size);
    ClearText(guid, guid_size);
    if (!Vantor_InputInit()) return 0;
    int count = 0;
    SDL_JoystickID* ids = SDL_GetGamepads(&count);
    int ok = 0;
    if (ids && index >= 0 && index < count) {
        CopyText(name, name_size, SDL_GetGamepadNameForID(ids[index]));
        if (guid && guid_size >= 1) GuidText(ids[index], guid, guid_size);
        ok = 1;
    }
    SDL_free(ids);
    return ok;
}

// Reports the pad already open and does not look for one, so it returns 0 until an update, a
// rumble or Vantor_InputOpenGamepad has opened it.
int Vantor_InputGetActiveGamepad(char* name, int name_size, char* guid, int guid_size) {
    ClearText(name, name_size);
    ClearText(guid, guid_size);
    if (!s_gamepad) return 0;
    CopyText(name, name_size, SDL_GetGamepadName(s_gamepad));
    if (guid && guid_size >= 1) GuidText(SDL_GetGamepadID(s_gamepad), guid, guid_size);
    return 1;
}

// Takes effect at the next gamepad selection, which the dirty flag makes read the list again. Null
// clears the preference.
void Vantor_InputSetPreferredGamepad(const char* guid) {
    SDL_strlcpy(s_preferred_guid, guid ? guid : "", sizeof s_preferred_guid);
    s_devices_dirty = true;
}

const char* Vantor_InputGetPreferredGamepad(void) { return s_preferred_guid; }

void Vantor_InputRefreshDevices(void) { s_devices_dirty = true; }

int Vantor_InputOpenGamepad(void) { return SelectGamepad(); }

// Writes text such as "key:Space" or "axis+:lefttrigger@12000" for Vantor_InputSourceFromString to
// read. Returns 0 for a source of no kind, leaving the buffer empty.
int Vantor_InputSourceToString(const Vantor_InputSource* source, char* buffer, size_t size) {
    if (buffer && size > 0) buffer[0] = '\0';
    if (!source || !buffer || size == 0) return 0;
    const char* prefix = nullptr;
    const char* name = nullptr;
    switch (source->kind) {
        case VANTOR_INPUT_KEY:
            prefix = "key:";
            if (source->code > 0 && source->code < SDL_SCANCODE_COUNT)
                name = SDL_GetScancodeName(static_cast<SDL_Scancode>(source->code));
            break;
        case VANTOR_INPUT_BUTTON:
            prefix = "pad:";
            if (source->code >= 0 && source->code < SDL_GAMEPAD_BUTTON_COUNT)
                name = SDL_GetGamepadStringForButton(static_cast<SDL_GamepadButton>(source->code));
            break;
        case VANTOR_INPUT_AXIS:
            prefix = source->direction < 0 ? "axis-:" : "axis+:";
            if (source->code >= 0 && source->code < SDL_GAMEPAD_AXIS_COUNT)
                name = SDL_GetGamepadStringForAxis(static_cast<SDL_GamepadAxis>(source->code));
            break;
        default:
            return 0;
    }
    // A code SDL has no name for could not be read back, so it fails with an empty buffer.
    if (!name || !name[0]) return 0;
    int n;
    if (source->kind == VANTOR_INPUT_AXIS && source->threshold != kAxisThreshold)
        n = std::snprintf(buffer, size, "%s%s@%d", prefix, name, source->threshold);
    else
        n = std::snprintf(buffer, size, "%s%s", prefix, name);
    // snprintf returns the length the whole text needs. If that does not fit, the result is 0,
    // though the buffer then holds the cut text.
    return n >= 1 && static_cast<size_t>(n) <= size - 1;
}

// Writes to source just before it returns 1, so a text that cannot be read leaves the old binding
// as it was.
int Vantor_InputSourceFromString(const char* text, Vantor_InputSource* source) {
    if (!text || !source) return 0;
    struct Prefix {
        const char* text;
        int kind;
        int direction;
    };
    static const Prefix prefixes[] = {{"key:", VANTOR_INPUT_KEY, 0},
                                      {"pad:", VANTOR_INPUT_BUTTON, 0},
                                      {"axis+:", VANTOR_INPUT_AXIS, 1},
                                      {"axis-:", VANTOR_INPUT_AXIS, -1}};
    const Prefix* found = nullptr;
    for (const Prefix& p : prefixes) {
        if (std::strncmp(text, p.text, std::strlen(p.text)) == 0) {
            found = &p;
            break;
        }
    }
    if (!found) {
        if (std::strcmp(text, "none") != 0) return 0;
        *source = {VANTOR_INPUT_NONE, 0, 0, 0};
        return 1;
    }
    const char* name_start = text + std::strlen(found->text);
    const char* at = std::strchr(name_start, '@');
    const size_t name_len = at ? static_cast<size_t>(at - name_start) : std::strlen(name_start);
    // At most 127 characters, which leaves room for the terminator in the 128-byte copy. SDL's
    // lookups need a terminated name, and the text may go on with "@".
    if (name_len < 1 || name_len > 127) return 0;
    char name[128];
    std::memcpy(name, name_start, name_len);
    name[name_len] = '\0';

    int threshold = found->kind == VANTOR_INPUT_AXIS ? kAxisThreshold : 0;
    // "axis+:lefttrigger@12000" gives 12000. With no digit right after the "@", as in "@-5", the
    // default stays, so a threshold read here is not negative.
    if (at && at[1] >= '0' && at[1] <= '9') {
        const long t = std::strtol(at + 1, nullptr, 10);
        // Cut to what an int holds. Magnitudes end at 32767, so a source with a threshold of 32767
        // or more does not become active.
        threshold = t > 2147483647L ? 2147483647 : static_cast<int>(t);
    }
    int code;
    switch (found->kind) {
        case VANTOR_INPUT_KEY:
            code = SDL_GetScancodeFromName(name);
            if (code == SDL_SCANCODE_UNKNOWN) return 0;
            break;
        case VANTOR_INPUT_BUTTON:
            code = SDL_GetGamepadButtonFromString(name);
            if (code == SDL_GAMEPAD_BUTTON_INVALID) return 0;
            break;
        default:
            code = SDL_GetGamepadAxisFromString(name);
            if (code == SDL_GAMEPAD_AXIS_INVALID) return 0;
            break;
    }
    *source = {found->kind, code, found->direction, threshold};
    return 1;
}

}  // extern "C"
