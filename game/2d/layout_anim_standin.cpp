// Stand-ins for the windows whose modules are not built yet: the layout
// message window, the message view and the pause menu. Each keeps the name
// and signature of the real call, does nothing and is weak.
#include "game/2d/layout_msg.h"
#include "game/2d/msg_view.h"
#include "game/2d/pause_menu.h"

#define WEAK __attribute__((weak))

WEAK void LayoutMsgSet(int, int) {}
WEAK void LayoutMsgSetType(int) {}
WEAK void LayoutMsgSetArg(int) {}
WEAK void LayoutMsgSetFlags(int) {}
WEAK void LayoutMsgSetKeepOpen(int) {}
WEAK int LayoutMsgGetResult() { return 0; }
WEAK void Anim2dMsgSet(int, int) {}
WEAK void Anim2dMsgSetType(int) {}
WEAK void Anim2dMsgSetMode(int, int) {}
WEAK int Anim2dMsgGetCsr() { return 0; }
WEAK int LayoutMsgOnLoadReq(int) { return 0; }
WEAK int LayoutMsgOnOpen(int) { return 0; }
WEAK int LayoutMsgOnOpenB(int) { return 0; }
WEAK int LayoutMsgOnUpdate(int) { return 0; }
WEAK int LayoutMsgOnUpdateB(int) { return 0; }
WEAK int LayoutMsgOnClose(int) { return 1; }
WEAK int LayoutMsgOnCloseB(int) { return 1; }

WEAK int MsgViewOnOpen(int) { return 0; }
WEAK int MsgViewOnOpenB(int) { return 0; }
WEAK int MsgViewOnUpdate(int) { return 0; }
WEAK int MsgViewOnClose(int) { return 1; }

WEAK int PauseMenuOnOpen(int) { return 0; }
WEAK int PauseMenuOnUpdate(int) { return 0; }
WEAK int PauseMenuOnClose(int) { return 1; }
