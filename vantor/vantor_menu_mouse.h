// The menu mouse: lets the mouse (and Enter and Backspace) work the game's own
// 2D menus, which only understand pad buttons. While drawing, a menu asks
// whether the pointer is over its boxes; clicks, wheel steps and keys become
// short pad presses that the emulated pad reports, one press held for one
// poll and followed by one poll without. To move a menu cursor to the entry
// under the pointer the right number of direction presses is queued, so the
// game's cursor code moves as if the pad had been used. Positions are in the
// game's 2D frame (640 x 448 unless the renderer shows more). Also keeps the
// 2D layout items drawn in the previous frame with their boxes.
// VANTOR_AUTOMOUSE scripts the pointer for unattended runs. Game thread only.
#pragma once

#include <SDL3/SDL_events.h>

extern "C" {

typedef struct Vantor_MenuBox {
    float x, y, width, height;
} Vantor_MenuBox;

// The pointer state of one poll.
typedef struct Vantor_MenuMouseState {
    float x, y;       // frame units
    int inside;       // over the presented picture
    int moved;        // mouse motion since the previous poll
    int clicked;      // a left click is pending
    int left_held;
    int right_click;  // a right click is pending
    int wheel;        // vertical steps of the poll, up positive
} Vantor_MenuMouseState;

// Menu flags, ORed within a poll.
enum {
    VANTOR_MENU_WHEEL_UP_DOWN = 1,     // vertical wheel presses UP / DOWN
    VANTOR_MENU_WHEEL_LEFT_RIGHT = 2,  // both wheels press LEFT / RIGHT
    VANTOR_MENU_WHEEL_SHOULDERS = 4,   // vertical wheel presses L1 / R1
    VANTOR_MENU_NO_BACK = 8,           // right click and Backspace press nothing
};

// Host side.
// The game side's per-frame step, handed in at start-up: run by every poll
// after the frame's targets are cleared, before the next press is taken.
void Vantor_MenuMouseSetGamePoll(void (*poll)(void));
int Vantor_MenuMouseEvent(const SDL_Event* event, bool pointer_free, bool keys_free);
void Vantor_MenuMousePoll(void);
int Vantor_MenuMouseHeld(int button);
int Vantor_MenuMouseClaimed(void);
int Vantor_MenuMouseReadCount(void);
// Writes the frame's state, targets and drawn items as text; 0 when the
// file cannot be opened.
int Vantor_MenuMouseDumpFrame(const char* path);

// Game side. Buttons are the emulated pad's logical buttons 0..15.
int Vantor_MenuMouseBegin(int flags, Vantor_MenuMouseState* state);
int Vantor_MenuMouseIn(float x, float y, float w, float h);
int Vantor_MenuMouseHover(float x, float y, float w, float h);
int Vantor_MenuMouseClick(float x, float y, float w, float h);
int Vantor_MenuMouseClicked(void);
int Vantor_MenuMouseButton(int button, float x, float y, float w, float h);
void Vantor_MenuMousePress(int button);
int Vantor_MenuMouseConfirm(void);
int Vantor_MenuMouseBack(void);
int Vantor_MenuMouseStart(void);
int Vantor_MenuMouseSeekList(int current, int count, int dec, int inc, int click_button, float x0, float y0,
                             float w, float h, float dx, float dy);
int Vantor_MenuMouseSeekBox(int current, int target, const Vantor_MenuBox* box, int dec, int inc,
                            int click_button);
int Vantor_MenuMouseSeekGrid(int column, int row, int columns, int rows, int click_button, float x0, float y0,
                             float w, float h, float dx, float dy);
int Vantor_MenuMouseHasTargets(void);

// The 2D layout drawer notes every item it draws.
void Vantor_MenuMouseNoteItem(int layout, int item, int parent, const char* name, int kind, float x, float y,
                              float w, float h);
int Vantor_MenuMouseItemBox(int layout, int item, Vantor_MenuBox* box);
int Vantor_MenuMouseNameBox(int layout, const char* name, Vantor_MenuBox* box);
int Vantor_MenuMouseDrawnItem(int n, int* layout, int* item, const char** name, Vantor_MenuBox* box, int* kind);

}  // extern "C"

namespace VantorMenuMouse {

// Window pixels to frame units: the pointer (px, py) in window coordinates,
// the window's pixel density, the presented picture's rectangle in pixels and
// the frame coordinates shown at its edges. Returns whether it lies inside.
bool MapPointer(float px, float py, float density, const int rect[4], const float bounds[4], float* x, float* y);

}  // namespace VantorMenuMouse
