/*
 * Feeds hand-made mouse events to the menu-mouse service and lets it turn them into pad input.
 * Open must succeed before ReadAt, because the events carry the window's id. After each ReadAt,
 * HeldButton tells which pad input came out.
 */
#include "support/menu_pointer.h"

#include "vantor/vantor_menu_mouse.h"

namespace TestMenuPointer {

// Tries the inputs 0 to 15 in order, so the lowest one wins when several are held.
int HeldButton() {
    for (int b = 0; b < 16; ++b)
        if (Vantor_MenuMouseHeld(b)) return b;
    return -1;
}

bool Pointer::Open() {
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        // The text belongs to SDL and is not copied, so it should be read before further SDL
        // calls.
        error = SDL_GetError();
        return false;
    }
    window_ = SDL_CreateWindow("menu mouse", 640, 448, SDL_WINDOW_HIDDEN);
    if (!window_) error = SDL_GetError();
    return window_ != nullptr;
}

Pointer::~Pointer() {
    if (window_) SDL_DestroyWindow(window_);
}

void Pointer::ReadAt(float x, float y, bool click) {
    Vantor_MenuMouseBegin(0, nullptr);
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_MOTION;
    e.motion.windowID = SDL_GetWindowID(window_);
    e.motion.x = x;
    e.motion.y = y;
    // A fixed travel of one, so a repeated read at the same point still counts as movement.
    e.motion.xrel = 1.0f;
    Vantor_MenuMouseEvent(&e, true, true);
    // Press and release both come before the poll, so the service must report the click from a
    // single read.
    if (click) {
        SDL_Event b{};
        b.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
        b.button.windowID = e.motion.windowID;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.x = x;
        b.button.y = y;
        Vantor_MenuMouseEvent(&b, true, true);
        b.type = SDL_EVENT_MOUSE_BUTTON_UP;
        Vantor_MenuMouseEvent(&b, true, true);
    }
    Vantor_MenuMousePoll();
}

}  // namespace TestMenuPointer
