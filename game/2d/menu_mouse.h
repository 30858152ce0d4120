// The game's menus and the menu mouse. Not in place yet: the mouse never
// picks an entry.
#pragma once

#include "vantor/vantor_menu_mouse.h"

// Mouse test of a row of count entries whose boxes are the current entry's
// box moved by (step_x, step_y) per entry; entries may_pick refuses are
// skipped. The entry clicked or hovered, else current.
int MenuMouseStepList(int current, const Vantor_MenuBox* box, float step_x, float step_y, int count,
                      int (*may_pick)(int));
