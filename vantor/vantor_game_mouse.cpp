/*
 * Turns SDL mouse events into look movement and action states for one input update at a time.
 * Vantor_GameMouseEvent gathers motion, button edges and wheel steps as they arrive;
 * Vantor_GameMousePoll then settles whether the pointer is captured, publishes what was gathered
 * as a snapshot and empties the gathered edges and motion. The queries read that snapshot, so
 * repeated calls between two polls see the same mouse state. States are kept per source, and an
 * action finds its source through the settings at the moment it is asked for.
 */
#include "vantor/vantor_game_mouse.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstddef>

#include "vantor/vantor_config.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_menu_mouse.h"
#include "vantor/debug/vantor_ui.h"

static_assert(sizeof(Vantor_GameMouseSettings) == sizeof(Vantor_ConfigMouse));
// Size and the offset of the last field are compared, so a field added to just one of the two
// structs stops the build. The order of the fields between has to be kept equal by hand.
static_assert(offsetof(Vantor_GameMouseSettings, film_next) == offsetof(Vantor_ConfigMouse, film_next));

namespace {

constexpr int kSources = 8;
constexpr int kWheelUp = 6;
constexpr int kWheelDown = 7;
// Radians per unit of mouse movement at sensitivity 1: 100 units turn the view by 0.35.
constexpr float kLookScale = 0.0035f;

const char* const kSourceNames[kSources] = {"none", "left", "right", "middle", "x1", "x2", "wheel_up", "wheel_down"};
const char* const kSourceLabels[kSources] = {"Nothing",     "Left button",    "Right button", "Middle button",
                                             "Back button", "Forward button", "Wheel up",     "Wheel down"};
const char* const kActionLabels[5] = {"Raise the Spirit Glass", "Shutter", "Lens shot", "Previous film",
                                      "Next film"};

// In field order: look on, sensitivity 1, hold to aim, then right button raises, left is the
// shutter, middle the lens shot, wheel up and down change the film.
const Vantor_GameMouseSettings kDefaults = {1, 1.0f, 0, 2, 1, 3, 6, 7};

Vantor_GameMouseSettings g_set;
bool g_set_init = false;
bool g_focused = true;
SDL_WindowID g_window_id = 0;
bool g_captured = false;
bool g_available = false;
bool g_look_requested = false;
float g_move_x = 0.0f, g_move_y = 0.0f;
float g_look_x = 0.0f, g_look_y = 0.0f;
// Written by the event handler; the poll turns these into the three snapshot arrays below, which
// the action queries read.
int g_down[kSources], g_pending_press[kSources], g_pending_release[kSources];
int g_pressed[kSources], g_released[kSources], g_held[kSources];
int g_wheel_up = 0, g_wheel_down = 0;
float g_wheel_travel = 0.0f;

// Fills in the defaults on first use. Vantor_GameMouseSetSettings also sets the flag, so settings
// applied earlier are not overwritten here.
Vantor_GameMouseSettings& Settings() {
    if (!g_set_init) {
        g_set = kDefaults;
        g_set_init = true;
    }
    return g_set;
}

int ActionSource(int action) {
    const Vantor_GameMouseSettings& s = Settings();
    switch (action) {
        case 0: return s.raise_camera;
        case 1: return s.shutter;
        case 2: return s.lens_shot;
        case 3: return s.film_previous;
        case 4: return s.film_next;
        default: return 0;
    }
}

// Source 0 is skipped, so an action bound to nothing, or an unknown action number, answers 0.
int ActionFlag(int action, const int* flags) {
    const int source = ActionSource(action);
    return source > 0 && source < kSources && flags[source] ? 1 : 0;
}

int SourceOfButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_MIDDLE: return 3;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_X1: return 4;
        case SDL_BUTTON_X2: return 5;
        default: return 0;
    }
}

struct RelativeMode {
    SDL_WindowID window;
    bool on;
};

// Takes a window ID rather than a pointer, so a window that has gone by the time this runs is
// found as null and skipped.
void SDLCALL SetRelativeMode(void* user) {
    const RelativeMode* r = static_cast<const RelativeMode*>(user);
    SDL_Window* window = SDL_GetWindowFromID(r->window);
    if (window && !SDL_SetWindowRelativeMouseMode(window, r->on))
        SDL_Log("Vantor: SDL_SetWindowRelativeMouseMode (mouse look) failed: %s", SDL_GetError());
}

bool AcceptsInput(bool pointer_free) { return pointer_free && !Vantor_MenuMouseClaimed() && g_focused; }

}  // namespace

extern "C" {

void Vantor_GameMouseDefaults(Vantor_GameMouseSettings* settings) {
    if (settings) *settings = kDefaults;
}

void Vantor_GameMouseGetSettings(Vantor_GameMouseSettings* settings) {
    if (settings) *settings = Settings();
}

void Vantor_GameMouseSetSettings(const Vantor_GameMouseSettings* settings) {
    if (!settings) return;
    Vantor_GameMouseSettings s = *settings;
    // Tested before the clamp because NaN fails both comparisons and would pass through. Infinity
    // also becomes 1, while a finite 10 is clamped to 4.
    if (!std::isfinite(s.sensitivity)) s.sensitivity = 1.0f;
    s.sensitivity = s.sensitivity < 0.25f ? 0.25f : (s.sensitivity > 4.0f ? 4.0f : s.sensitivity);
    int* sources[5] = {&s.raise_camera, &s.shutter, &s.lens_shot, &s.film_previous, &s.film_next};
    for (int* source : sources) {
        if (*source < 0 || *source > 7) *source = 0;
    }
    s.look = s.look != 0;
    s.camera_button = s.camera_button != 0;
    g_set = s;
    g_set_init = true;
}

const char* Vantor_GameMouseSourceName(int index) { return index >= 0 && index < kSources ? kSourceNames[index] : "none"; }

const char* Vantor_GameMouseSourceLabel(int index) {
    return index >= 0 && index < kSources ? kSourceLabels[index] : "Nothing";
}

int Vantor_GameMouseSourceFromName(const char* text) {
    if (!text) return -1;
    for (int i = 0; i < kSources; ++i) {
        if (SDL_strcasecmp(text, kSourceNames[i]) == 0) return i;
    }
    // -1 tells an unknown name apart from "none", which is a valid source with index 0.
    return -1;
}

const char* Vantor_GameMouseActionLabel(int index) { return index >= 0 && index < 5 ? kActionLabels[index] : ""; }

void Vantor_GameMouseEvent(const SDL_Event* event, bool pointer_free) {
    if (!event) return;
    switch (event->type) {
        case SDL_EVENT_WINDOW_FOCUS_GAINED:
            g_focused = true;
            g_window_id = event->window.windowID;
            break;
        case SDL_EVENT_WINDOW_FOCUS_LOST:
            g_focused = false;
            // The button-up may never arrive once focus is gone, so held buttons are let go here.
            // A poll made while still unfocused clears the release again, so the game sees it only
            // if focus returns first.
            for (int s = 0; s < kSources; ++s) {
                if (g_down[s]) {
                    g_down[s] = 0;
                    g_pending_release[s] = 1;
                }
            }
            g_wheel_up = g_wheel_down = 0;
            g_wheel_travel = 0.0f;
            break;
        case SDL_EVENT_MOUSE_MOTION:
            // Mouse events that SDL makes up from touches are ignored, here and in the button and
            // wheel cases.
            if (event->motion.which == SDL_TOUCH_MOUSEID) break;
            g_window_id = event->motion.windowID;
            if (g_captured) {
                g_move_x += event->motion.xrel;
                g_move_y += event->motion.yrel;
            }
            break;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP: {
            if (event->button.which == SDL_TOUCH_MOUSEID) break;
            g_window_id = event->button.windowID;
            const int s = SourceOfButton(event->button.button);
            if (s == 0) break;
            if (event->type == SDL_EVENT_MOUSE_BUTTON_DOWN) {
                if (AcceptsInput(pointer_free)) {
                    g_down[s] = 1;
                    g_pending_press[s] = 1;
                }
            } else if (g_down[s]) {
                // A release counts even when a menu has the pointer, or a button pressed in play
                // would stay held. The g_down test drops releases whose press was not accepted.
                g_down[s] = 0;
                g_pending_release[s] = 1;
            }
            break;
        }
        case SDL_EVENT_MOUSE_WHEEL: {
            if (event->wheel.which == SDL_TOUCH_MOUSEID || !AcceptsInput(pointer_free)) break;
            float y = event->wheel.y;
            if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            // Fractions from fine-grained wheels add up until they make a whole step: travel of
            // 2.5 gives two steps and leaves 0.5 for later.
            g_wheel_travel += y;
            while (g_wheel_travel >= 1.0f) {
                g_wheel_travel -= 1.0f;
                // At most three steps wait in each direction, so a fast spin does not go on acting
                // long after it ends.
                if (g_wheel_up < 3) ++g_wheel_up;
            }
            while (g_wheel_travel <= -1.0f) {
                g_wheel_travel += 1.0f;
                if (g_wheel_down < 3) ++g_wheel_down;
            }
            break;
        }
        default:
            break;
    }
}

void Vantor_GameMousePoll(void) {
    const Vantor_GameMouseSettings& s = Settings();
    g_available = Vantor_InputMenuPointerFree() && !Vantor_MenuMouseClaimed() && g_focused;
    const bool want = g_available && g_look_requested && s.look && !VantorUi::MainMenuBarVisible();
    // The mode is switched only on a change, and not before some event has named a window.
    // Movement gathered under the old mode is dropped so the view does not jump.
    if (want != g_captured && g_window_id != 0) {
        RelativeMode mode{g_window_id, want};
        Vantor_HostRunOnMainThread(SetRelativeMode, &mode);
        g_captured = want;
        g_move_x = g_move_y = 0.0f;
    }
    for (int i = 0; i < kSources; ++i) {
        // A click that starts and ends between two polls still shows as pressed and released, with
        // held 0.
        g_pressed[i] = g_pending_press[i] > 0;
        g_released[i] = g_pending_release[i] > 0;
        g_held[i] = g_down[i];
        g_pending_press[i] = g_pending_release[i] = 0;
    }
    // The wheel has no button state, so its steps replace the press flags set in the loop. One
    // step per direction is spent each poll: three queued steps give presses on three polls in a
    // row, and held and released stay 0.
    g_pressed[kWheelUp] = g_wheel_up > 0;
    g_pressed[kWheelDown] = g_wheel_down > 0;
    if (g_wheel_up > 0) --g_wheel_up;
    if (g_wheel_down > 0) --g_wheel_down;
    // The request lasts for one poll; without a new one before the next poll, the capture ends.
    g_look_requested = false;
    if (!g_available) {
        g_wheel_up = g_wheel_down = 0;
        // Buttons still down remain in g_down, so they read as held again, without a new press,
        // once the mouse is available.
        for (int i = 0; i < kSources; ++i) g_pressed[i] = g_released[i] = g_held[i] = 0;
    }
    if (g_captured) {
        g_look_x = g_move_x * kLookScale * s.sensitivity;
        // SDL counts y downwards, so the sign is turned: moving the mouse up gives a positive
        // value.
        g_look_y = -g_move_y * kLookScale * s.sensitivity;
    } else {
        g_look_x = g_look_y = 0.0f;
    }
    g_move_x = g_move_y = 0.0f;
}

void Vantor_GameMouseRequestLook(void) { g_look_requested = true; }

int Vantor_GameMouseLook(float* x, float* y) {
    if (x) *x = g_look_x;
    if (y) *y = g_look_y;
    return g_captured && (g_look_x != 0.0f || g_look_y != 0.0f);
}

int Vantor_GameMouseAvailable(void) { return g_available; }
int Vantor_GameMousePressed(int action) { return ActionFlag(action, g_pressed); }
int Vantor_GameMouseHeld(int action) { return ActionFlag(action, g_held); }
int Vantor_GameMouseReleased(int action) { return ActionFlag(action, g_released); }

}  // extern "C"
