// The mouse in play: while the game is in normal play or the camera view and
// no menu or overlay needs the pointer, the mouse looks around (the pointer is
// captured in relative mode while the game asks for look movement) and five
// mouse actions work the Spirit Glass. The actions reach the game as console
// pad buttons through its own key configuration. Game thread only; the
// relative-mode switch runs on the main thread.
#pragma once

#include <SDL3/SDL_events.h>

extern "C" {

// Mouse sources: 0 none, 1 left, 2 right, 3 middle, 4 x1, 5 x2, 6 wheel up,
// 7 wheel down. Laid out exactly as the settings record's [mouse] block.
typedef struct Vantor_GameMouseSettings {
    int look;            // 0 or 1
    float sensitivity;   // 0.25..4
    int camera_button;   // 0 hold, 1 toggle
    int raise_camera;    // sources of the five actions
    int shutter;
    int lens_shot;
    int film_previous;
    int film_next;
} Vantor_GameMouseSettings;

enum {
    VANTOR_MOUSE_ACTION_RAISE = 0,
    VANTOR_MOUSE_ACTION_SHUTTER = 1,
    VANTOR_MOUSE_ACTION_LENS = 2,
    VANTOR_MOUSE_ACTION_FILM_PREVIOUS = 3,
    VANTOR_MOUSE_ACTION_FILM_NEXT = 4,
};

void Vantor_GameMouseDefaults(Vantor_GameMouseSettings* settings);
void Vantor_GameMouseGetSettings(Vantor_GameMouseSettings* settings);
void Vantor_GameMouseSetSettings(const Vantor_GameMouseSettings* settings);
const char* Vantor_GameMouseSourceName(int index);
const char* Vantor_GameMouseSourceLabel(int index);
int Vantor_GameMouseSourceFromName(const char* text);
const char* Vantor_GameMouseActionLabel(int index);

// Every host event; pointer_free is Vantor_InputMenuPointerFree().
void Vantor_GameMouseEvent(const SDL_Event* event, bool pointer_free);
// Once per input update.
void Vantor_GameMousePoll(void);
// The game wants look movement; repeat every frame to keep the capture.
void Vantor_GameMouseRequestLook(void);
// This frame's look values (radians); 1 when captured and either is not 0.
int Vantor_GameMouseLook(float* x, float* y);
int Vantor_GameMouseAvailable(void);
int Vantor_GameMousePressed(int action);
int Vantor_GameMouseHeld(int action);
int Vantor_GameMouseReleased(int action);

}  // extern "C"
