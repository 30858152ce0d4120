// Input as the renderer's event pump sees it: the menu mouse, the game mouse
// and the gyro take every window event, and the overlay's claim on keyboard
// and pointer decides what the game's menus may use.
#pragma once

#include <SDL3/SDL_events.h>

extern "C" {

// 1 while the game's menus may use the keyboard (no port menu or overlay
// has taken it).
int Vantor_InputMenuKeysFree(void);
// 1 while the game's menus may use the mouse pointer.
int Vantor_InputMenuPointerFree(void);
// Mouse motion, buttons, wheel, leaving the window and focus for the game's
// menus; 1 when the event was used for a menu.
int Vantor_MenuMouseEvent(const SDL_Event* event, int pointer_free, int keys_free);
// Mouse and window events for mouse look and the mouse actions.
void Vantor_GameMouseEvent(const SDL_Event* event, int pointer_free);
// Gamepad sensor events for gyro aiming.
void Vantor_GyroEvent(const SDL_Event* event);
// Marks the gamepad choice for renewal (a gamepad was added or removed).
void Vantor_InputRefreshDevices(void);
// Writes the menu-mouse state of the frame as text; 1 on success, 0 when the
// file cannot be opened.
int Vantor_MenuMouseDumpFrame(const char* path);

}  // extern "C"
