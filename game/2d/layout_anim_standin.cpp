#include "game/2d/layout_anim_standin.h"

#include "game/common/cap_ctl.h"

#define WEAK __attribute__((weak))

WEAK int LayoutAnimStart(int, int) { return -1; }
WEAK void LayoutAnimMain() {}
WEAK int LayoutAnimGetState(int) { return 0; }
WEAK int LayoutAnimIsStateChanged(int) { return 0; }
WEAK int LayoutAnimIsDataReady(int) { return 0; }
WEAK void LayoutAnimReset(int) {}
WEAK void LayoutAnimResetAll() {}
WEAK void LayoutAnimSetFlag(int, int) {}
WEAK void LayoutAnimClearFlag(int, int) {}
WEAK void LayoutAnimSetAlpha(int, int) {}
WEAK int LayoutAnimGetAlpha(int) { return 0; }
WEAK void LayoutAnimSetAlphaItem(int, B2D_ITEM*) {}
WEAK void LayoutAnimSetAlphaItemById(int, int, int) {}
WEAK void LayoutAnimSetAlphaItemByName(int, int, const char*) {}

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

WEAK void YesNoSetMsg(int, int) {}
WEAK void YesNoSetSel(int) {}
WEAK void YesNoReqClose(int) {}

WEAK void Anim2dInit() {}

WEAK void LangTexLoadReq() {}
