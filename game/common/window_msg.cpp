/*
 * Wraps one layout-animation window and its message layer in a small polled state machine. A
 * screen calls Open, waits for IsReady, starts a message, selection or confirmation, and reads the
 * answer from Main. slot holds the window, negative for none, and the item and alpha setters do
 * nothing without it. refused tells a window that failed to open from one that was closed or never
 * opened.
 */
#include "game/common/window_msg.h"

CWindowMsg::~CWindowMsg() {
    // Close also changes the message layer's keep-open setting, so that is left alone when no
    // window is held.
    if (slot >= 0) Close();
}

void CWindowMsg::Drop() {
    LayoutMsgSetKeepOpen(0);
    if (slot >= 0) LayoutAnimReset(slot);
    slot = -1;
}

void CWindowMsg::Open() {
    slot = LayoutAnimStart(5, 0);
    refused = slot < 0 ? 1 : 0;
    if (slot >= 0) LayoutAnimSetFlag(slot, 6);
    LayoutMsgSetKeepOpen(1);
    auto_close = 0;
}

bool CWindowMsg::IsReady() const { return slot >= 0 ? !LayoutAnimIsLoading(slot) : refused != 0; }

bool CWindowMsg::IsOpen() const { return slot >= 0; }

bool CWindowMsg::IsUnseen() const {
    if (slot < 0) return refused != 0;
    return !LayoutAnimIsLoading(slot) && LayoutAnimIsDataReady(slot) != 1;
}

void CWindowMsg::Close() {
    Drop();
    refused = 0;
}

void CWindowMsg::SetAutoClose(int on) {
    LayoutMsgSetKeepOpen(on ? 0 : 1);
    auto_close = on;
}

// A new message has no answer yet: a screen that asks through the same
// window again must not read the answer to its last question.
void CWindowMsg::Start(int group, int number, int wait, int selection) {
    result = 0;
    Anim2dMsgSet(group, number);
    Anim2dMsgSetType(2);
    LayoutMsgSetArg(wait ? 1 : 2);
    if (selection >= 0) Anim2dMsgSetMode(1, selection);
}

void CWindowMsg::StartMsg(int group, int number, int wait) {
    if (slot < 0) {
        Unshown(0);
        return;
    }
    Start(group, number, wait, -1);
    mode = 1;
}

// A message that no window could show is over at once; a question is
// answered with cancel.
void CWindowMsg::Unshown(int answer) {
    // Without a refused Open, a start on a closed window changes nothing.
    if (!refused) return;
    mode = 1;
    result = answer;
}

void CWindowMsg::StartSel(int group, int number, int wait, int kind) {
    if (slot < 0) {
        Unshown(3);
        return;
    }
    Start(group, number, wait, kind == 1 ? 1 : 0);
    mode = 2;
}

void CWindowMsg::StartConfirm(int group, int number, int wait, int kind) {
    if (slot < 0) {
        Unshown(3);
        return;
    }
    Start(group, number, wait, kind == 1 ? 1 : 0);
    mode = 3;
}

// a sets bit 1, b bit 0 and c bit 2, so a and c without b give 6.
void CWindowMsg::SetFlags(int a, int b, int c) { LayoutMsgSetFlags((a ? 2 : 0) | (b ? 1 : 0) | (c ? 4 : 0)); }

void CWindowMsg::SetItem(int layout, int id) {
    if (slot < 0) return;
    LayoutAnimClearFlag(slot, 2);
    if (id < 0) {
        LayoutAnimClearFlag(slot, 4);
        return;
    }
    LayoutAnimSetAlphaItemById(slot, layout, id);
}

void CWindowMsg::SetAlphaItemById(int layout, int id) {
    if (slot >= 0) LayoutAnimSetAlphaItemById(slot, layout, id);
}

void CWindowMsg::SetAlphaItemByName(int layout, const char* name) {
    if (slot >= 0) LayoutAnimSetAlphaItemByName(slot, layout, name);
}

void CWindowMsg::SetAlphaItem(B2D_ITEM* source) {
    if (slot >= 0) LayoutAnimSetAlphaItem(slot, source);
}

void CWindowMsg::SetAlpha(int value) {
    if (slot >= 0) LayoutAnimSetAlpha(slot, value);
}

int CWindowMsg::GetAlpha() const { return slot >= 0 ? LayoutAnimGetAlpha(slot) : 0; }

int CWindowMsg::Main() {
    if (slot < 0) return refused ? result : 0;
    if (auto_close) {
        const int state = LayoutAnimGetState(slot);
        // In these two states the window is given up; later calls then return 0 through the slot
        // test above.
        if (state == 0 || state == 4) {
            mode = 0;
            Drop();
            return 0;
        }
    }
    if ((mode == 2 || mode == 3) && LayoutMsgGetResult(slot)) {
        const int cursor = Anim2dMsgGetCsr(slot);
        // Cursor 0, 1 and 3 become 1, 2 and 3; another position leaves result at 0.
        if (cursor == 0) result = 1;
        else if (cursor == 1) result = 2;
        else if (cursor == 3) result = 3;
        // Just the first choice of a confirmation reaches the callback, and a negative return
        // turns the answer into 4. mode then becomes 1, so the callback does not run again on
        // later frames while result stays readable.
        if (mode == 3 && result == 1 && callback != nullptr) {
            callback_result = callback(this);
            if (callback_result < 0) result = 4;
        }
        mode = 1;
    }
    return result;
}
