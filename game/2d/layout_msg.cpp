/*
 * Runs the message window with its optional two-way choice. All of it works on the one layout_msg
 * record, so two message windows open together would share text, cursor and answer. A caller sets
 * the text and mode, the open callback binds the draw hooks and picks a single or paged step, and
 * the update callback runs that step until it returns 1 to start closing. With keep_open set the
 * step never closes the window; it stores the answer in result and leaves closing to the caller.
 * The draw hooks read the same record, so a moved cursor shows at the next draw.
 */
#include "game/2d/layout_msg.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/message.h"
#include "game/2d/menu_mouse.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_menu_mouse.h"

// The step starts as the single-page one, so an update before any text is set still has a function
// to run.
LAYOUT_MSG layout_msg = {-1, 0, -1, 0, 2, 0, 0, 0, 0, 0, 0, 0, LayoutMsgStepSingle};

namespace {

// Items 1012 and 1013 must stay the pair passed to LayoutMsgSetCursorItems, since their draw hooks
// exchange the texel origins read there.
const B2D_HOOK_REC layout_msg_hooks[] = {
    {LayoutMsgDrawText, 0, 1045, nullptr},  {LayoutMsgDrawChoice0, 0, 1046, nullptr},
    {LayoutMsgDrawChoice1, 0, 1047, nullptr}, {LayoutMsgDrawCsr0, 0, 1012, nullptr},
    {LayoutMsgDrawCsr1, 0, 1013, nullptr},  {nullptr, 0, 0, nullptr},
};
// The layouts of types 5 and 9 bind the same hooks to the same items.
const B2D_HOOK_REC* const layout_msg_hooks_b = layout_msg_hooks;

// Plays a window sound unless its flag bit is set; no sounds while no
// choice is shown.
void Se(uint32_t id, int32_t flag) {
    if (layout_msg.choice && !(layout_msg.se_flags & flag)) SndSePlay(id, 100, 4096, 0, nullptr, 0);
}

// Whether input is read this frame; sets up the menu mouse.
bool InputStart() {
    // Without a connected pad in press mode the whole step is skipped, so the window stays as it
    // is.
    if (!pad_wrk[0].connected || !PadIsPressMode(0)) return false;
    if (!layout_msg.choice && !Vantor_MenuMouseHasTargets()) Vantor_MenuMouseConfirm();
    else Vantor_MenuMouseBegin(0, nullptr);
    return true;
}

// arg 0 accepts cancel only while a choice is shown, arg 2 refuses it, and other values accept it
// even for a plain message.
bool CancelHonoured() { return (layout_msg.arg == 0 && layout_msg.choice) || (layout_msg.arg != 0 && layout_msg.arg != 2); }

bool Confirmed() { return CheckPadTrgPlaySe(static_cast<int>(pad_key[0]), -1, 0) != 0; }
bool Cancelled() { return CheckPadTrgPlaySe(static_cast<int>(pad_key[1]), -1, 0) != 0; }

// Left or right with a choice shown flips the cursor.
void Flip() {
    if (!layout_msg.choice) return;
    if (!CheckPadTrgPlaySe(PAD_LEFT, -1, 0) && !CheckPadTrgPlaySe(PAD_RIGHT, -1, 0)) return;
    // Any cursor other than 0 goes to 0, so a cursor left at 3 by a cancel in a window kept open
    // returns to the first answer.
    layout_msg.csr = layout_msg.csr == 0 ? 1 : 0;
    Vantor_LogPrintf("layout message: choice %s\n", layout_msg.csr == 0 ? "yes" : "no");
    Se(SND_SE_CURSOR, LAYOUT_MSG_NO_CURSOR_SE);
}

// Must run after group and number are stored, as the page break count of that message decides the
// step. -1 in either means no text and gives the single step.
void PickStep() {
    const bool paged = layout_msg.group != -1 && layout_msg.number != -1 &&
                       MsgGetPageBreakNum(layout_msg.group, layout_msg.number) > 0;
    if (paged) MsgPageReset();
    layout_msg.step = paged ? LayoutMsgStepPaged : LayoutMsgStepSingle;
}

void SetMode(int type, int csr, int type1_csr) {
    layout_msg.result = 0;
    // Setting the mode clears arg, so LayoutMsgSetArg has to be called after it.
    layout_msg.arg = 0;
    if (type == 1) {
        layout_msg.choice = 1;
        // type1_csr wins when it is not negative. LayoutMsgSetMode(1, 0) passes -1 here and starts
        // on 0, while LayoutMsgSetType(1) passes 1 and starts on the second answer. A csr outside
        // 0 and 1 keeps the old cursor.
        if (type1_csr >= 0) layout_msg.csr = type1_csr;
        else if (csr == 0 || csr == 1) layout_msg.csr = csr;
    } else if (type == 2) {
        layout_msg.choice = 0;
        layout_msg.csr = 2;
    }
}

int DrawChoice(const B2D_HOOK_ARGS* args, int index) {
    if (!layout_msg.choice) return 0;
    // The answers are messages 1 and 2 of group 1; the selected one takes the record's own colour.
    HookPrintCentred(args, layout_msg.csr == index ? HookArgColour(args) : HOOK_TEXT_UNSELECTED, 1, 1 + index);
    return 0;
}

}  // namespace

void LayoutMsgSet(int group, int number) {
    layout_msg.group = group;
    layout_msg.number = number;
    layout_msg.result = 0;
    PickStep();
}

void Anim2dMsgSet(int group, int number) { LayoutMsgSet(group, number); }
void LayoutMsgSetMode(int type, int csr) { SetMode(type, csr, -1); }
void Anim2dMsgSetMode(int type, int csr) { LayoutMsgSetMode(type, csr); }
void LayoutMsgSetType(int type) { SetMode(type, -1, 1); }
void Anim2dMsgSetType(int type) { LayoutMsgSetType(type); }
int LayoutMsgGetCsr() { return layout_msg.csr; }
int Anim2dMsgGetCsr() { return LayoutMsgGetCsr(); }
int LayoutMsgGetResult() { return layout_msg.result; }
// A layout message that could not open reads as cancelled.
int LayoutMsgGetCsr(int slot) { return LayoutAnimIsUnseen(slot) ? LAYOUT_MSG_CSR_CANCEL : layout_msg.csr; }
int Anim2dMsgGetCsr(int slot) { return LayoutMsgGetCsr(slot); }
int LayoutMsgGetResult(int slot) { return LayoutAnimIsUnseen(slot) ? LAYOUT_MSG_CANCELLED : layout_msg.result; }
// Holds for one window only, because LayoutMsgOnClose clears it.
void LayoutMsgSetKeepOpen(int flag) { layout_msg.keep_open = flag; }
void LayoutMsgSetArg(int value) { layout_msg.arg = value; }
void LayoutMsgSetFlags(int flags) { layout_msg.se_flags = flags; }

int LayoutMsgGetPageBreakNum() {
    if (layout_msg.group == -1 || layout_msg.number == -1) return 0;
    return MsgGetPageBreakNum(layout_msg.group, layout_msg.number);
}

int Anim2dMsgGetPageBreakNum() { return LayoutMsgGetPageBreakNum(); }

// Run on opening: the step is picked again for the current text, an old result is dropped, and
// both cursor items' texel origins are stored for the draw hooks to swap.
void LayoutMsgSetCursorItems(int handle, int item_a, int item_b) {
    PickStep();
    layout_msg.result = 0;
    const B2D_ITEM* a = B2dCtlFindItem(handle, item_a);
    const B2D_ITEM* b = B2dCtlFindItem(handle, item_b);
    layout_msg.u0 = B2dSprGetPartData(a, B2D_PART_U);
    layout_msg.v0 = B2dSprGetPartData(a, B2D_PART_V);
    layout_msg.u1 = B2dSprGetPartData(b, B2D_PART_U);
    layout_msg.v1 = B2dSprGetPartData(b, B2D_PART_V);
}

// Confirm is tested first, so it wins over a cancel pressed with it. When the window closes by
// itself, result stays 0 and the answer is in csr: 0 or 1 for a choice, 2 for a plain message, 3
// for cancel.
int LayoutMsgStepSingle(int handle) {
    if (!InputStart()) return 0;
    if (Confirmed()) {
        if (layout_msg.keep_open) {
            Se(SND_SE_DECIDE, LAYOUT_MSG_NO_CONFIRM_SE);
            layout_msg.result = 2;
            return 0;
        }
        BpPlayLabel(handle, "out");
        Se(SND_SE_DECIDE, LAYOUT_MSG_NO_CONFIRM_SE);
        return 1;
    }
    // A cancel that is not honoured falls through to Flip, so left or right still works on that
    // frame.
    if (Cancelled() && CancelHonoured()) {
        Se(SND_SE_CANCEL, LAYOUT_MSG_NO_CANCEL_SE);
        layout_msg.csr = 3;
        if (layout_msg.keep_open) {
            layout_msg.result = 1;
            return 0;
        }
        BpPlayLabel(handle, "out");
        return 1;
    }
    Flip();
    return 0;
}

// Returns 2 for confirm, 1 for an accepted cancel and 0 otherwise, the same codes StepSingle
// stores in result. Cancel is finished here with sound and label, but confirm is left to the
// caller, since it may only turn a page.
int LayoutMsgInput(int handle) {
    if (Confirmed()) return 2;
    if (Cancelled() && CancelHonoured()) {
        Se(SND_SE_CANCEL, LAYOUT_MSG_NO_CANCEL_SE);
        layout_msg.csr = 3;
        if (!layout_msg.keep_open) BpPlayLabel(handle, "out");
        return 1;
    }
    Flip();
    return 0;
}

int LayoutMsgStepPaged(int handle) {
    // Keys count only while the text waits at a page.
    if (!InputStart() || MsgIsPageWait() != 1) return 0;
    const int input = LayoutMsgInput(handle);
    if (layout_msg.keep_open) {
        // Here confirm turns no page. A frame without input does not overwrite an answer already
        // stored.
        if (input != 0) layout_msg.result = input;
        return 0;
    }
    if (input == 1) return 1;
    if (input != 2) return 0;
    // With a break count of 3, confirm on pages 0 and 1 turns the page, and on page 2 it closes
    // the window.
    if (MsgGetPage() < LayoutMsgGetPageBreakNum() - 1) {
        MsgPageNext();
        return 0;
    }
    BpPlayLabel(handle, "out");
    Se(SND_SE_DECIDE, LAYOUT_MSG_NO_CONFIRM_SE);
    return 1;
}

int LayoutMsgOnLoadReq(int) {
    // Replaces whatever flags were set earlier, so cancel is silent unless LayoutMsgSetFlags is
    // called after this.
    layout_msg.se_flags = LAYOUT_MSG_NO_CANCEL_SE;
    return 0;
}

int LayoutMsgOnOpen(int handle) {
    B2dSetHookList(handle, layout_msg_hooks);
    LayoutMsgSetCursorItems(handle, 1012, 1013);
    return 0;
}

int LayoutMsgOnOpenB(int handle) {
    B2dSetHookList(handle, layout_msg_hooks_b);
    LayoutMsgSetCursorItems(handle, 1012, 1013);
    return 0;
}

int LayoutMsgOnUpdate(int handle) { return layout_msg.step ? layout_msg.step(handle) : 0; }
int LayoutMsgOnUpdateB(int handle) { return LayoutMsgOnUpdate(handle); }

// Returning 1 ends the window on the first close step. Clearing keep_open lets the next message
// close itself on an answer.
int LayoutMsgOnClose(int) {
    layout_msg.keep_open = 0;
    MsgReset();
    return 1;
}

int LayoutMsgOnCloseB(int handle) { return LayoutMsgOnClose(handle); }

int LayoutMsgDrawText(const B2D_HOOK_ARGS* args) {
    // The negative test covers the -1 that marks an unset text, and alpha 0 skips printing an
    // invisible page.
    if (HookArgAlpha(args) == 0 || layout_msg.group < 0 || layout_msg.number < 0) return 0;
    HookPrintPage(args, layout_msg.group, layout_msg.number);
    return 0;
}

int LayoutMsgDrawChoice0(const B2D_HOOK_ARGS* args) { return DrawChoice(args, 0); }
int LayoutMsgDrawChoice1(const B2D_HOOK_ARGS* args) { return DrawChoice(args, 1); }

int LayoutMsgDrawCsr0(const B2D_HOOK_ARGS* args) {
    if (!layout_msg.choice) return 0;
    // Noted from this cursor's hook alone, so the mouse code is told once for the pair.
    MenuMouseNoteChoice(layout_msg.csr);
    HookDrawSwappedCursor(args, layout_msg.csr == 0, layout_msg.u0, layout_msg.v0, layout_msg.u1, layout_msg.v1);
    return 0;
}

int LayoutMsgDrawCsr1(const B2D_HOOK_ARGS* args) {
    if (!layout_msg.choice) return 0;
    // The test is csr == 0 for both cursors, so they swap together: at csr 0 each item keeps its
    // own image, and at csr 1 each shows the other's.
    HookDrawSwappedCursor(args, layout_msg.csr == 0, layout_msg.u1, layout_msg.v1, layout_msg.u0, layout_msg.v0);
    return 0;
}
