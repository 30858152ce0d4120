// The game's menus and the menu mouse. Not in place yet: the mouse never
// picks an entry.
#pragma once

#include "vantor/vantor_menu_mouse.h"

struct CSR_ITEM;
struct CSR_VIEW;
struct CSR_GRID;

// Mouse test of a row of count entries whose boxes are the current entry's
// box moved by (step_x, step_y) per entry; entries may_pick refuses are
// skipped. The entry clicked or hovered, else current.
int MenuMouseStepList(int current, const Vantor_MenuBox* box, float step_x, float step_y, int count,
                      int (*may_pick)(int));

// Hooks of the pad layer and the menu cursors: the buttons the game polls,
// cursor claims and their results, and the per-frame poll.
void MenuMouseAskedPad(int mask);
void MenuMouseCsrClaim(CSR_ITEM* item);
void MenuMouseCsrApply(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y);
void MenuMouseGridClaim(CSR_GRID* grid);
int MenuMouseGridApply(CSR_GRID* grid, int* axis_out);
void MenuMousePoll();
