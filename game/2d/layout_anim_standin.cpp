// Stand-ins for the pause menu window, whose module is not built yet. Each
// keeps the name and signature of the real call, does nothing and is weak.
#include "game/2d/pause_menu.h"

#define WEAK __attribute__((weak))

WEAK int PauseMenuOnOpen(int) { return 0; }
WEAK int PauseMenuOnUpdate(int) { return 0; }
WEAK int PauseMenuOnClose(int) { return 1; }
