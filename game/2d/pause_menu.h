// The game's own pause window (layout-animation window type 4): three
// choices and a cursor; the third asks a yes/no question in a layout
// message window first. While the controller is missing it shows the
// controller message. The caller reads the choice with PauseMenuGetSel
// once the window has closed. One global record; game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

struct PAUSE_MENU {
    int32_t sel;  // 0-2
    int32_t x[3], y[3];  // the choice items at open
    int32_t count;
    int32_t sub;  // the question's window slot or the controller message, -1 none
    int (*step)(int handle);
};
extern PAUSE_MENU pause_menu;

int PauseMenuGetSel();
// The choice of the caller's own window in `slot`: one that could not open
// (no slot, no layout) reads as continue (0).
int PauseMenuGetSel(int slot);
void PauseMenuSetSel(int sel);

int PauseMenuOnOpen(int handle);
int PauseMenuOnUpdate(int handle);
int PauseMenuOnClose(int handle);
int PauseMenuStepSelect(int handle);
int PauseMenuStepConfirm(int handle);
int PauseMenuStepPadErr(int handle);

int PauseMenuDrawCursor(const B2D_HOOK_ARGS* args);
int PauseMenuDrawChoice(const B2D_HOOK_ARGS* args);
