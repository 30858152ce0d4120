// Four common windows run by the layout-animation windows: the yes/no
// window (types 6, 10 and 11; the caller drives the selection and the
// close), the menu window (type 8; reads confirm, cancel and left/right
// itself), the save-slot choice (type 7) and the item-get window (type 2,
// with a picture). Each is one global record: one of each on screen at a
// time. Setters may be called before the window opens, except the yes/no
// selection, which opening resets. Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

struct MENU_PIC;

struct YES_NO {
    int32_t u0, v0;  // cursor texel origin of item 1012
    int32_t u1, v1;  // and of item 1013
    int32_t group, number;
    int32_t close;
    int32_t sel;  // 0 yes, 1 no, 2 none
};
extern YES_NO yes_no;

// The menu input (PadTrgGetMenuInput) for a yes/no question its caller
// drives through window `slot`: none while the window loads, the pad's while
// it is open, and cancel (2) for a window that could not open (no slot: it
// reads as closed).
int YesNoGetMenuInput(int slot);
void YesNoSetMsg(int group, int number);
void YesNoSetSel(int sel);
void YesNoReqClose(int value);
int YesNoOnOpen(int handle);
int YesNoOnUpdate(int handle);
int YesNoOnClose(int handle);
int YesNoDrawMsg(const B2D_HOOK_ARGS* args);
int YesNoDrawYes(const B2D_HOOK_ARGS* args);
int YesNoDrawNo(const B2D_HOOK_ARGS* args);
int YesNoDrawCursor0(const B2D_HOOK_ARGS* args);
int YesNoDrawCursor1(const B2D_HOOK_ARGS* args);

struct MENU_WDW {
    int32_t group, number;
    int32_t input;      // last menu input 0-6
    int32_t keep_open;
    int32_t yes_no;     // choices enabled
    int32_t result;     // 0 none, 1 yes, 2 no, 3 cancelled
    int32_t choice;     // 1 yes, 0 no
    int32_t yes_x, yes_y, no_x, no_y;  // "R YES" and "R NO" at open
};
extern MENU_WDW menu_wdw;

void MenuWdwSetMsg(int group, int number);
void MenuWdwSetYesNo(int enabled, int choice);
void MenuWdwSetKeepOpen(int flag);
// The answer and the last input, as the record holds them.
int MenuWdwGetResult();
int MenuWdwGetInput();
// Those of the caller's own window in `slot`: one that could not open (no
// slot, no layout) reads as cancelled (result 3, input 2).
int MenuWdwGetResult(int slot);
int MenuWdwGetInput(int slot);
int MenuWdwOnOpen(int handle);
int MenuWdwOnUpdate(int handle);
int MenuWdwOnClose(int handle);
int MenuWdwDrawMsg(const B2D_HOOK_ARGS* args);
int MenuWdwDrawChoiceYes(const B2D_HOOK_ARGS* args);
int MenuWdwDrawChoiceNo(const B2D_HOOK_ARGS* args);
int MenuWdwDrawCursor(const B2D_HOOK_ARGS* args);

struct SLOT_SEL {
    int32_t sel;  // 0 or 1
    int32_t x0, y0, x1, y1;  // items 1001 and 1005
    int32_t count;
    int32_t close;
};
extern SLOT_SEL slot_sel;

void SlotSelSetSel(int sel);
int SlotSelIsSel(int index);
void SlotSelReqClose(int value);
int SlotSelOnOpen(int handle);
int SlotSelOnUpdate(int handle);
int SlotSelOnClose(int handle);
int SlotSelDrawCursor(const B2D_HOOK_ARGS* args);
int SlotSelDrawChoice(const B2D_HOOK_ARGS* args);

enum : int32_t {
    ITEM_GET_NO_MSG = 1,    // no text; item 1037 hidden, item 1038 raised
    ITEM_GET_NO_1004 = 2,   // item 1004 hidden
    ITEM_GET_NO_PIC = 4,
};

struct ITEM_GET {
    int32_t pic;
    int32_t group, number;
    int32_t close;
    int32_t flags;
};
extern ITEM_GET item_get;
extern MENU_PIC* item_get_pic;

void ItemGetSetPic(int number);
void ItemGetSetMsg(int group, int number);
void ItemGetReqClose(int value);
void ItemGetSetFlags(int flags);
int ItemGetOnLoadReq(int handle);
int ItemGetOnOpen(int handle);
int ItemGetOnUpdate(int handle);
int ItemGetOnClose(int handle);
int ItemGetDrawNone(const B2D_HOOK_ARGS* args);
int ItemGetDrawMsg(const B2D_HOOK_ARGS* args);
int ItemGetDrawPic(const B2D_HOOK_ARGS* args);
