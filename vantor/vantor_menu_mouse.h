// The mouse in the game's own 2D menus. Not in place yet: the pointer is
// never over a menu.
#pragma once

extern "C" {

// A box in the 640x448 frame.
typedef struct Vantor_MenuBox {
    float x, y, width, height;
} Vantor_MenuBox;

typedef struct Vantor_MenuMouseState {
    float x, y;
    int inside, moved, clicked, left_held, right_clicked, wheel;
} Vantor_MenuMouseState;

// Opens this frame's menu-mouse poll for a menu with the given wheel flags;
// 1 while the pointer is over the picture (state filled when given).
int Vantor_MenuMouseBegin(int flags, Vantor_MenuMouseState* state);

}  // extern "C"
