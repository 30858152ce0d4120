/*
 * Runs four small windows built on one pattern. Setters write into a global record, the open
 * callback hooks draw functions to the layout's items and copies positions or texel origins out of
 * it, and the hooks read the record at draw time. The update callback returns 0 to stay open; when
 * a close is due it plays the "out" label and returns 1. Opening clears an earlier close request,
 * so a request belongs after it. The records outlive their windows, so an answer can still be read
 * once a window is gone.
 */
#include "game/2d/layout_wdw.h"

#include "game/2d/B2dBase.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/font.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/message.h"
#include "game/2d/menu_mouse.h"
#include "game/graph3d/gs_reg.h"
#include "game/sound/snd_ctrl.h"

YES_NO yes_no = {0, 0, 0, 0, -1, -1, 0, 2};
MENU_WDW menu_wdw = {-1, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
SLOT_SEL slot_sel = {0, 0, 0, 0, 0, 2, 0};
ITEM_GET item_get = {-1, -1, -1, 0, 0};
MENU_PIC* item_get_pic = nullptr;

namespace {

int PlaySe(uint32_t id) { return SndSePlay(id, 100, 4096, 0, nullptr, 0); }

int Part(int handle, int id, int part) { return B2dSprGetPartData(B2dCtlFindItem(handle, id), part); }

const B2D_HOOK_REC yes_no_hooks[] = {
    {YesNoDrawMsg, 0, 1045, nullptr},     {YesNoDrawYes, 0, 1046, nullptr},
    {YesNoDrawNo, 0, 1047, nullptr},      {YesNoDrawCursor0, 0, 1012, nullptr},
    {YesNoDrawCursor1, 0, 1013, nullptr}, {nullptr, 0, 0, nullptr},
};

// Each word has two items, an on and an off form. With yes chosen, "yes_on" and "no_off" draw;
// with no chosen, "yes_off" and "no_on" do, so one function serves two items.
const B2D_HOOK_REC menu_wdw_hooks[] = {
    {MenuWdwDrawMsg, 0, 1045, nullptr},          {MenuWdwDrawChoiceYes, 0, 0, "yes_on"},
    {MenuWdwDrawChoiceYes, 0, 0, "no_off"},      {MenuWdwDrawChoiceNo, 0, 0, "yes_off"},
    {MenuWdwDrawChoiceNo, 0, 0, "no_on"},        {MenuWdwDrawCursor, 0, 0, "R YES"},
    {MenuWdwDrawCursor, 0, 0, "R NO"},           {nullptr, 0, 0, nullptr},
};

const B2D_HOOK_REC slot_sel_hooks[] = {
    {SlotSelDrawCursor, 0, 1006, nullptr},
    {SlotSelDrawChoice, 0, 1001, nullptr},
    {SlotSelDrawChoice, 0, 1005, nullptr},
    {nullptr, 0, 0, nullptr},
};

const B2D_HOOK_REC item_get_hooks[] = {
    {ItemGetDrawNone, 0, 1045, nullptr},
    {ItemGetDrawMsg, 0, 1036, nullptr},
    {ItemGetDrawPic, 0, 1035, nullptr},
    {nullptr, 0, 0, nullptr},
};

struct SlotSelChoice {
    int32_t id, group, number;
};
// SlotSelDrawChoice indexes this by row number, so the order must match its id test; the last row,
// with id -1, stands for an item that is no choice.
constexpr SlotSelChoice slot_sel_choice[] = {{1001, 89, 9}, {1005, 89, 10}, {-1, 0, 0}};

}  // namespace

// ---- Yes/no ----------------------------------------------------------------

int YesNoGetMenuInput(int slot) {
    switch (LayoutAnimGetState(slot)) {
    case 1: return 0;
    case 2: return PadTrgGetMenuInput();
    default: return 2;
    }
}

void YesNoSetMsg(int group, int number) {
    yes_no.group = group;
    yes_no.number = number;
}

void YesNoSetSel(int sel) { yes_no.sel = sel; }
void YesNoReqClose(int value) { yes_no.close = value; }

// The selection goes back to 2, none, which keeps both answers and both cursors undrawn until the
// caller sets 0 or 1. The cursor origins are read once here, so that either item can later be
// drawn with the other's.
int YesNoOnOpen(int handle) {
    B2dSetHookList(handle, yes_no_hooks);
    yes_no.close = 0;
    yes_no.sel = 2;
    yes_no.u0 = Part(handle, 1012, B2D_PART_U);
    yes_no.v0 = Part(handle, 1012, B2D_PART_V);
    yes_no.u1 = Part(handle, 1013, B2D_PART_U);
    yes_no.v1 = Part(handle, 1013, B2D_PART_V);
    return 0;
}

int YesNoOnUpdate(int handle) {
    if (!yes_no.close) return 0;
    BpPlayLabel(handle, "out");
    return 1;
}

int YesNoOnClose(int) {
    yes_no.close = 0;
    return 1;
}

int YesNoDrawMsg(const B2D_HOOK_ARGS* args) {
    if (yes_no.group < 0 || yes_no.number < 0) return 0;
    HookPrintPage(args, yes_no.group, yes_no.number);
    return 0;
}

int YesNoDrawYes(const B2D_HOOK_ARGS* args) {
    if (yes_no.sel == 2) return 0;
    HookPrintCentred(args, yes_no.sel == 0 ? HookArgColour(args) : HOOK_TEXT_UNSELECTED, 1, 1);
    return 0;
}

int YesNoDrawNo(const B2D_HOOK_ARGS* args) {
    if (yes_no.sel == 2) return 0;
    HookPrintCentred(args, yes_no.sel == 1 ? HookArgColour(args) : HOOK_TEXT_UNSELECTED, 1, 2);
    return 0;
}

int YesNoDrawCursor0(const B2D_HOOK_ARGS* args) {
    if (yes_no.sel == 2) return 0;
    MenuMouseNoteChoice(yes_no.sel);
    HookDrawSwappedCursor(args, yes_no.sel == 0, yes_no.u0, yes_no.v0, yes_no.u1, yes_no.v1);
    return 0;
}

int YesNoDrawCursor1(const B2D_HOOK_ARGS* args) {
    if (yes_no.sel == 2) return 0;
    HookDrawSwappedCursor(args, yes_no.sel == 0, yes_no.u1, yes_no.v1, yes_no.u0, yes_no.v0);
    return 0;
}

// ---- Menu window -----------------------------------------------------------

void MenuWdwSetMsg(int group, int number) {
    menu_wdw.group = group;
    menu_wdw.number = number;
    menu_wdw.input = 0;
}

void MenuWdwSetYesNo(int enabled, int choice) {
    menu_wdw.yes_no = enabled;
    menu_wdw.choice = choice;
    menu_wdw.result = 0;
}

// Lasts for one window: closing clears it, so it has to be set again for the next.
void MenuWdwSetKeepOpen(int flag) { menu_wdw.keep_open = flag; }
int MenuWdwGetResult() { return menu_wdw.result; }
int MenuWdwGetInput() { return menu_wdw.input; }
// A menu window that could not open reads as cancelled.
int MenuWdwGetResult(int slot) { return LayoutAnimIsUnseen(slot) ? 3 : menu_wdw.result; }
int MenuWdwGetInput(int slot) { return LayoutAnimIsUnseen(slot) ? 2 : menu_wdw.input; }

// Notes where the two cursor items rest before MenuWdwOnUpdate starts moving them; later placing
// works from these values. The choice, the yes/no switch and keep-open stay as their setters left
// them.
int MenuWdwOnOpen(int handle) {
    B2dSetHookList(handle, menu_wdw_hooks);
    const B2D_PLACE place(handle);
    int xy[2] = {0, 0};
    place.GetXYByName("R YES", xy);
    menu_wdw.yes_x = xy[0];
    menu_wdw.yes_y = xy[1];
    xy[0] = xy[1] = 0;
    place.GetXYByName("R NO", xy);
    menu_wdw.no_x = xy[0];
    menu_wdw.no_y = xy[1];
    menu_wdw.result = 0;
    menu_wdw.input = 0;
    return 0;
}

int MenuWdwOnUpdate(int handle) {
    const int input = PadTrgGetMenuInput();
    if (input != 0) menu_wdw.input = input;
    if (input == 1 || input == 2) {
        // Confirm on yes gives 1, confirm on no gives 2, and cancel gives 3 whatever the choice.
        // Without the yes/no question the result is not written, and only the input tells what was
        // pressed.
        if (menu_wdw.yes_no) menu_wdw.result = input == 2 ? 3 : (menu_wdw.choice == 1 ? 1 : 2);
        if (menu_wdw.keep_open) return 0;
        BpPlayLabel(handle, "out");
        return 1;
    }
    if ((input == 3 || input == 4) && menu_wdw.yes_no) {
        PlaySe(SND_SE_CURSOR);
        menu_wdw.choice = menu_wdw.choice == 1 ? 0 : 1;
    }
    B2D_PLACE place(handle);
    const bool no = menu_wdw.choice != 1;
    // Choosing no makes the two items trade places. With yes at x 100 and no at x 300, choice 0
    // puts "R YES" at 300 and "R NO" at 100; choice 1 puts both back. Working from the places
    // noted at open keeps repeated updates from drifting.
    place.SetXYByName("R YES", no ? menu_wdw.no_x : menu_wdw.yes_x, no ? menu_wdw.no_y : menu_wdw.yes_y);
    place.SetXYByName("R NO", no ? menu_wdw.yes_x : menu_wdw.no_x, no ? menu_wdw.yes_y : menu_wdw.no_y);
    return 0;
}

// Result and input are left in the record for the caller to read after the window is gone.
int MenuWdwOnClose(int) {
    menu_wdw.keep_open = 0;
    return 1;
}

int MenuWdwDrawMsg(const B2D_HOOK_ARGS* args) {
    if (HookArgAlpha(args) == 0 || menu_wdw.group < 0 || menu_wdw.number < 0) return 0;
    FontExTexSendVram();
    HookPrintPage(args, menu_wdw.group, menu_wdw.number);
    return 0;
}

namespace {

int DrawMenuChoice(const B2D_HOOK_ARGS* args, int choice) {
    if (HookArgAlpha(args) == 0 || menu_wdw.choice != choice || !menu_wdw.yes_no) return 0;
    const char* name = HookArgName(args);
    if (!name) return 0;
    // The first letter of the item name picks the text: "no_on" and "no_off" print message {1, 2},
    // the "yes" names {1, 1}.
    HookPrintCentred(args, HookArgColour(args), 1, name[0] == 'n' ? 2 : 1);
    return 0;
}

}  // namespace

int MenuWdwDrawChoiceYes(const B2D_HOOK_ARGS* args) { return DrawMenuChoice(args, 1); }
int MenuWdwDrawChoiceNo(const B2D_HOOK_ARGS* args) { return DrawMenuChoice(args, 0); }

int MenuWdwDrawCursor(const B2D_HOOK_ARGS* args) {
    if (!menu_wdw.yes_no) return 0;
    // Turns the choice (1 yes, 0 no) into the order the yes/no window reports, 0 for yes and 1 for
    // no.
    MenuMouseNoteChoice(menu_wdw.choice == 1 ? 0 : 1);
    return HookIsSprite() ? B2dDrawSpriteDirect(args) : 0;
}

// ---- Save-slot choice ------------------------------------------------------

void SlotSelSetSel(int sel) { slot_sel.sel = sel; }
int SlotSelIsSel(int index) { return slot_sel.sel == index ? 1 : 0; }
void SlotSelReqClose(int value) { slot_sel.close = value; }

// Resets the selection to the first choice, so SlotSelSetSel only counts after opening. The
// cursor's X and Y are frozen because SlotSelDrawCursor places it.
int SlotSelOnOpen(int handle) {
    B2dSetHookList(handle, slot_sel_hooks);
    B2dSprFreezePart(handle, 1006, B2D_PART_X, 0);
    B2dSprFreezePart(handle, 1006, B2D_PART_Y, 0);
    slot_sel.sel = 0;
    slot_sel.count = 2;
    slot_sel.close = 0;
    slot_sel.x0 = Part(handle, 1001, B2D_PART_X);
    slot_sel.y0 = Part(handle, 1001, B2D_PART_Y);
    slot_sel.x1 = Part(handle, 1005, B2D_PART_X);
    slot_sel.y1 = Part(handle, 1005, B2D_PART_Y);
    return 0;
}

int SlotSelOnUpdate(int handle) {
    if (!slot_sel.close) return 0;
    BpPlayLabel(handle, "out");
    return 1;
}

int SlotSelOnClose(int) {
    slot_sel.close = 0;
    return 1;
}

int SlotSelDrawCursor(const B2D_HOOK_ARGS* args) {
    const int x = slot_sel.sel == 1 ? slot_sel.x1 : slot_sel.x0;
    const int y = slot_sel.sel == 1 ? slot_sel.y1 : slot_sel.y0;
    // The offset is measured from the first choice. With choices at y 80 and 140, selection 0
    // moves the cursor by 0 + 10 and selection 1 by 60 + 10.
    return B2dDrawItemMovedTo(args, x - slot_sel.x0, y - slot_sel.y0 + 10);
}

int SlotSelDrawChoice(const B2D_HOOK_ARGS* args) {
    const B2D_ITEM* item = B2dGetDrawItem();
    const int id = item ? item->id : -1;
    // Anything but the two choice items, or no item at all, lands on the closing row and prints
    // nothing.
    const int index = id == 1001 ? 0 : id == 1005 ? 1 : 2;
    const SlotSelChoice& row = slot_sel_choice[index];
    if (row.id < 0) return 0;
    HookPrintAligned(args, slot_sel.sel == index ? HOOK_TEXT_CHOICE_ON : HOOK_TEXT_CHOICE_OFF, row.group, row.number, HookTextPriority());
    return 0;
}

// ---- Item get --------------------------------------------------------------

void ItemGetSetPic(int number) { item_get.pic = number; }

void ItemGetSetMsg(int group, int number) {
    item_get.group = group;
    item_get.number = number;
}

void ItemGetReqClose(int value) { item_get.close = value; }
void ItemGetSetFlags(int flags) { item_get.flags = flags; }
int ItemGetOnLoadReq(int) { return 0; }

// The picture number and the raise of item 1038 are taken here only, so ItemGetSetPic and the
// no-message flag must be set before opening to have their full effect.
int ItemGetOnOpen(int handle) {
    B2dSetHookList(handle, item_get_hooks);
    // Frees a picture left over when the window is opened again without a close; deleting null
    // does nothing.
    delete item_get_pic;
    item_get_pic = new MENU_PIC(0);
    item_get_pic->w = 256;
    item_get_pic->h = 256;
    item_get_pic->auto_run = 1;
    B2dSprFreezeItem(handle, 1004, 0);
    item_get.close = 0;
    if (item_get.flags & ITEM_GET_NO_MSG) {
        B2dSprFreezePart(handle, 1038, B2D_PART_X, 0);
        B2dSprFreezePart(handle, 1038, B2D_PART_Y, 0);
        B2D_ITEM* raised = B2dCtlFindItem(handle, 1038);
        // Moves the item up from its current place: y 200 becomes 170. Both parts are frozen
        // before the position is written.
        B2dSprSetPos(raised, B2dSprGetPartData(raised, B2D_PART_X), B2dSprGetPartData(raised, B2D_PART_Y) - 30);
    }
    item_get_pic->request = item_get.pic;
    return 0;
}

int ItemGetOnUpdate(int handle) {
    if (item_get_pic) item_get_pic->Step();
    // Set again at each update, so a flag changed while the window is open shows or hides these
    // two items at the next one.
    B2dSprSetDisp(B2dCtlFindItem(handle, 1037), item_get.flags & ITEM_GET_NO_MSG ? 0 : 1);
    B2dSprSetDisp(B2dCtlFindItem(handle, 1004), item_get.flags & ITEM_GET_NO_1004 ? 0 : 1);
    if (!item_get.close) return 0;
    BpPlayLabel(handle, "out");
    return 1;
}

int ItemGetOnClose(int) {
    delete item_get_pic;
    item_get_pic = nullptr;
    return 1;
}

int ItemGetDrawNone(const B2D_HOOK_ARGS*) { return 0; }

int ItemGetDrawMsg(const B2D_HOOK_ARGS* args) {
    if ((item_get.flags & ITEM_GET_NO_MSG) || item_get.group < 0 || item_get.number < 0) return 0;
    HookPrintAligned(args, HookArgColour(args), item_get.group, item_get.number, 0);
    return 0;
}

int ItemGetDrawPic(const B2D_HOOK_ARGS* args) {
    if ((item_get.flags & ITEM_GET_NO_PIC) || !item_get_pic) return 0;
    // Rectangle form: 3 x, 4 y, 7 alpha.
    MenuPicDrawAt(item_get_pic, static_cast<int>(args->slot[3]), static_cast<int>(args->slot[4]),
                  static_cast<float>(args->slot[7]) / 128.0f);
    SetGsRegCached(0x100000141ull, GS_REG_TEX1_1, 1);
    SetDefaultGsDrawState();
    return 0;
}
