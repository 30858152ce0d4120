// What the boot chain, the fade layer and the message window call of the 2D
// units that are not built yet: the layout-animation windows with their
// message and yes/no texts, and the language texture pack load. Each keeps the
// name and signature of the real call, does the least its callers need and is
// weak, so that tests can replace it and the unit that owns it takes its place.
#pragma once

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/lerp_f.h"

// Layout-animation windows: 8 slots; types 5 message window, 10 yes/no
// window, 12 controller message. States: 0 free, 1 loading, 2 open,
// 3 closing, 4 closed. Stand-in: no slot is ever free (-1).
int LayoutAnimStart(int type, int arg);
void LayoutAnimMain();
int LayoutAnimGetState(int slot);
int LayoutAnimIsStateChanged(int slot);
int LayoutAnimIsDataReady(int slot);
void LayoutAnimReset(int slot);
void LayoutAnimResetAll();
void LayoutAnimSetFlag(int slot, int bits);
void LayoutAnimClearFlag(int slot, int bits);
void LayoutAnimSetAlpha(int slot, int alpha);
int LayoutAnimGetAlpha(int slot);
void LayoutAnimSetAlphaItem(int slot, B2D_ITEM* item);
void LayoutAnimSetAlphaItemById(int slot, int layout, int id);
void LayoutAnimSetAlphaItemByName(int slot, int layout, const char* name);

// The layout message window's text and answer.
void LayoutMsgSet(int group, int number);
void LayoutMsgSetType(int type);  // 1 with a choice, 2 message only
void LayoutMsgSetArg(int arg);
void LayoutMsgSetFlags(int bits);
void LayoutMsgSetKeepOpen(int keep);
int LayoutMsgGetResult();  // not 0 once answered
void Anim2dMsgSet(int group, int number);
void Anim2dMsgSetType(int type);
void Anim2dMsgSetMode(int type, int cursor);
int Anim2dMsgGetCsr();  // 0 first, 1 second, 3 a third answer

// The yes/no window's text; choice 2 shows the message without a choice.
void YesNoSetMsg(int group, int number);
void YesNoSetSel(int choice);
void YesNoReqClose(int close);

// The d-pad stack and every layout-animation slot.
void Anim2dInit();

// Load of the current language's texture pack.
void LangTexLoadReq();
