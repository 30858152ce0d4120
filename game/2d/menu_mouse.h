// The game side of the menu mouse: lets the mouse drive the game's pad-made
// menus without changing their logic. Each frame a menu describes where its
// cells, tabs and buttons are on the 640 x 448 frame (usually the drawn box
// of a layout item); a hover becomes a pending cursor move and a click a
// cursor move plus a press of the confirm input (5). The pending move is
// applied by the cursor's own pad control at its next pad read, so the menu
// sees an ordinary move with its sound; a move older than one pad read is
// dropped. Button hints of the common fade layer and the yes/no choice are
// turned into the matching pad presses by the per-frame poll. The pointer,
// its hit tests and the queue of presses belong to the menu-mouse service.
// Game thread only.
#pragma once

#include "vantor/vantor_menu_mouse.h"

struct CSR_ITEM;
struct CSR_VIEW;
struct CSR_GRID;
struct MENU_CSR_WRK;
struct B2D_GRID_SPR;
class BP_OBJ;

// ---- Cells of a cursor ----------------------------------------------------------
// Each returns 1 while the pointer is over the cell, else 0. A cell id the
// cursor's grid does not hold is never a target.
int MenuMouseCsr(int handle, int cell_id, const Vantor_MenuBox* box);  // pooled cursor
int MenuMouseCsrWork(MENU_CSR_WRK* work, int cell_id, const Vantor_MenuBox* box);
// The box is the drawn box of a layout item (nothing when it was not drawn).
int MenuMouseCsrName(int handle, int cell_id, int layout, const char* item_name);
int MenuMouseCsrId(int handle, int cell_id, int layout, int item_id);
int MenuMouseCsrWorkName(MENU_CSR_WRK* work, int cell_id, int layout, const char* item_name);
int MenuMouseCsrWorkId(MENU_CSR_WRK* work, int cell_id, int layout, int item_id);
// Every visible cell (ids with the top bit set excepted), the box being the
// current cell's (From) or the first visible cell's (Origin), the others
// moved by whole column and row steps.
int MenuMouseCsrFrom(MENU_CSR_WRK* work, const Vantor_MenuBox* box, float column_step, float row_step);
int MenuMouseCsrOrigin(MENU_CSR_WRK* work, const Vantor_MenuBox* box, float column_step, float row_step);
// As From with the drawn box of a layout item.
int MenuMouseCsrBar(MENU_CSR_WRK* work, int layout, int item_id, float column_step, float row_step);
// As From with the drawn box and steps of a grid sprite's item.
int MenuMouseCsrGrid(MENU_CSR_WRK* work, const B2D_GRID_SPR* grid, int layout);
int MenuMouseCsrGridId(int handle, const B2D_GRID_SPR* grid, int layout);
// As Grid with the grid sprite a layout object keeps for a cursor id.
int MenuMouseCsrObj(MENU_CSR_WRK* work, const BP_OBJ* obj, int csr_id);
int MenuMouseCsrObjId(int handle, const BP_OBJ* obj, int csr_id);
// count cells first_id + i at box + i * (x_step, y_step); a width above 0
// replaces the box's.
int MenuMouseCsrRows(int handle, int first_id, const Vantor_MenuBox* box, int count, float width, float x_step,
                     float y_step);

// ---- Lists, tabs, buttons and grids ---------------------------------------------
// Rows 0..count-1 at box + (row - current) * (step_x, step_y), rows that
// may_pick refuses skipped: the row clicked (confirm pressed) or hovered,
// else current.
int MenuMouseStepList(int current, const Vantor_MenuBox* box, float step_x, float step_y, int count,
                      int (*may_pick)(int));
// A click in the box presses `next` (target - current) times, or `previous`
// (current - target) times.
void MenuMouseTab(int current, int target, const Vantor_MenuBox* box, int previous, int next);
// The drawn box of the named item cut into count bands from the top; a
// click in band i presses inputs[i] (negative: nothing).
void MenuMouseGuide(int layout, const char* item_name, const int* inputs, int count);
// One position of a grid cursor's axis: a click confirms; a click or hover on
// a position other than the current one becomes the pending grid move.
int MenuMouseGrid(CSR_GRID* grid, int axis, int position, const Vantor_MenuBox* box);
Vantor_MenuBox MenuMouseBoxGrow(Vantor_MenuBox box, float dx, float dy);
Vantor_MenuBox MenuMouseBoxUnion(Vantor_MenuBox a, Vantor_MenuBox b);
// The yes/no choice (0, 1) being drawn this frame by the layout being drawn.
void MenuMouseNoteChoice(int choice);
// A click anywhere presses the input of the first entry of the mask.
void MenuMouseClickMask(int pad_mask);

// ---- Hooks of the pad layer and the cursor controls ----------------------------
// The game polls these buttons: a confirm or cancel button claims the mouse
// for menus, except in normal play and the camera finder.
void MenuMouseAskedPad(int mask);
void MenuMouseCsrClaim(CSR_ITEM* item);
void MenuMouseCsrApply(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y);
void MenuMouseGridClaim(CSR_GRID* grid);
// 1 or -1 (the position grew or not) with the axis, after applying the
// pending grid move; 0 when there is none for this grid.
int MenuMouseGridApply(CSR_GRID* grid, int* axis_out);
// Once per pad read, from the menu-mouse service.
void MenuMousePoll();
