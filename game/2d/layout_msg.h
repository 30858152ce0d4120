// The layout message window: one game-text message, page by page when it
// has page breaks, optionally with a two-way choice under it (message {1, 1}
// and {1, 2}); it reads confirm, cancel and left/right itself. Window types
// 3 and 12 (hook list a) and 5 and 9 (hook list b) of the layout-animation
// windows. Operations named LayoutMsg* and Anim2dMsg* are the same. One
// global record; game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

// Sound flags.
enum : int32_t {
    LAYOUT_MSG_NO_CANCEL_SE = 1,
    LAYOUT_MSG_NO_CONFIRM_SE = 2,
    LAYOUT_MSG_NO_CURSOR_SE = 4,
};

// Answers: the result with keep-open, the cursor always.
enum : int32_t {
    LAYOUT_MSG_CANCELLED = 1,
    LAYOUT_MSG_CONFIRMED = 2,
    LAYOUT_MSG_CSR_CANCEL = 3,
};

struct LAYOUT_MSG {
    int32_t group;
    int32_t arg;  // 0 normal, 2 confirm only, other values cancel always
    int32_t number;
    int32_t result;  // with keep-open: 2 confirmed, 1 cancelled
    int32_t csr;     // 0 first choice, 1 second, 2 no choice, 3 cancelled
    int32_t u0, v0, u1, v1;  // cursor texel origins of items a and b
    int32_t keep_open;
    int32_t choice;  // choice shown
    int32_t se_flags;
    int (*step)(int handle);
};
extern LAYOUT_MSG layout_msg;

void LayoutMsgSet(int group, int number);
void Anim2dMsgSet(int group, int number);
// Type 1 shows the choice (the cursor to `csr` when 0 or 1), 2 hides it.
void LayoutMsgSetMode(int type, int csr);
void Anim2dMsgSetMode(int type, int csr);
// The same, with type 1 putting the cursor on the second choice.
void LayoutMsgSetType(int type);
void Anim2dMsgSetType(int type);
// The answer so far, as the record holds it.
int LayoutMsgGetCsr();
int Anim2dMsgGetCsr();
int LayoutMsgGetResult();
// The answer of the caller's own window, in the slot LayoutAnimStart gave
// it: one that could not open (no slot, no layout) reads as cancelled
// (result 1, cursor 3); any other reads the record, whatever became of
// other windows of the record.
int LayoutMsgGetCsr(int slot);
int Anim2dMsgGetCsr(int slot);
int LayoutMsgGetResult(int slot);
void LayoutMsgSetKeepOpen(int flag);
void LayoutMsgSetArg(int value);
void LayoutMsgSetFlags(int flags);
int LayoutMsgGetPageBreakNum();
int Anim2dMsgGetPageBreakNum();
void LayoutMsgSetCursorItems(int handle, int item_a, int item_b);

int LayoutMsgStepSingle(int handle);
int LayoutMsgStepPaged(int handle);
int LayoutMsgInput(int handle);

int LayoutMsgOnLoadReq(int handle);
int LayoutMsgOnOpen(int handle);
int LayoutMsgOnOpenB(int handle);
int LayoutMsgOnUpdate(int handle);
int LayoutMsgOnUpdateB(int handle);
int LayoutMsgOnClose(int handle);
int LayoutMsgOnCloseB(int handle);

int LayoutMsgDrawText(const B2D_HOOK_ARGS* args);
int LayoutMsgDrawChoice0(const B2D_HOOK_ARGS* args);
int LayoutMsgDrawChoice1(const B2D_HOOK_ARGS* args);
int LayoutMsgDrawCsr0(const B2D_HOOK_ARGS* args);
int LayoutMsgDrawCsr1(const B2D_HOOK_ARGS* args);
