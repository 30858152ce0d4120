// Stand-ins for the windows whose modules are not built yet: the message
// view and the pause menu. Each keeps the name
// and signature of the real call, does nothing and is weak.
#include "game/2d/msg_view.h"
#include "game/2d/pause_menu.h"

#define WEAK __attribute__((weak))

WEAK int MsgViewOnOpen(int) { return 0; }
WEAK int MsgViewOnOpenB(int) { return 0; }
WEAK int MsgViewOnUpdate(int) { return 0; }
WEAK int MsgViewOnClose(int) { return 1; }

WEAK int PauseMenuOnOpen(int) { return 0; }
WEAK int PauseMenuOnUpdate(int) { return 0; }
WEAK int PauseMenuOnClose(int) { return 1; }
