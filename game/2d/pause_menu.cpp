/*
 * Runs the pause window as a small state machine kept in `pause_menu`. PauseMenuOnOpen records
 * where the three choices lie and selects PauseMenuStepSelect; PauseMenuOnUpdate then calls
 * whatever `step` holds, and a step returns 1 once the window is done. Choosing the third row, or
 * missing the controller, switches `step` to a function that waits on the window in `sub` and may
 * hand control back. The draw hooks read the same `sel` and positions, so PauseMenuOnOpen has to
 * run before them.
 */
#include "game/2d/pause_menu.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_msg.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/system/gphase_boot.h"
#include "game/system/pad_wrk.h"
#include "game/sound/snd_ctrl.h"

PAUSE_MENU pause_menu = {0, {}, {}, 3, -1, PauseMenuStepSelect};

namespace {

constexpr int kFadeLabel = 15;
constexpr int kConfirmType = 5;
constexpr int kMissionMode = 2;

struct PauseChoice {
    int32_t id, group, number;
};
// Choices 0-2; under mission mode the third says {102, 4} and asks {102, 5}.
constexpr PauseChoice pause_menu_choice[3] = {{1051, 102, 0}, {1008, 102, 1}, {1009, 102, 2}};

// The list is handed over without a length, so the null row must stay last.
const B2D_HOOK_REC pause_menu_hooks[] = {
    {PauseMenuDrawCursor, 0, 1006, nullptr},
    {PauseMenuDrawChoice, 0, 1009, nullptr},
    {PauseMenuDrawChoice, 0, 1008, nullptr},
    {PauseMenuDrawChoice, 0, 1051, nullptr},
    {nullptr, 0, 0, nullptr},
};

bool Mission() { return title_start_flg.start_mode == kMissionMode; }

// An offset from the first choice: with y of 100, 130 and 160, CursorY gives 60 for row 2. `sel`
// is used as an index directly and must be 0 to 2.
int CursorX() { return pause_menu.x[pause_menu.sel] - pause_menu.x[0]; }
int CursorY() { return pause_menu.y[pause_menu.sel] - pause_menu.y[0]; }

int Sel() { return pause_menu.sel >= 0 && pause_menu.sel < 3 ? pause_menu.sel : 0; }

}  // namespace

int PauseMenuGetSel() { return pause_menu.sel; }
// A pause window that could not open reads as cancelled: continue.
int PauseMenuGetSel(int slot) { return LayoutAnimIsUnseen(slot) ? 0 : pause_menu.sel; }
void PauseMenuSetSel(int sel) { pause_menu.sel = sel; }

int PauseMenuOnOpen(int handle) {
    B2dSetHookList(handle, pause_menu_hooks);
    B2dSprFreezePart(handle, 1006, B2D_PART_X, 0);
    B2dSprFreezePart(handle, 1006, B2D_PART_Y, 0);
    pause_menu.step = PauseMenuStepSelect;
    pause_menu.count = 3;
    pause_menu.sub = -1;
    for (int i = 0; i < 3; ++i) {
        const B2D_ITEM* item = B2dCtlFindItem(handle, pause_menu_choice[i].id);
        pause_menu.x[i] = B2dSprGetPartData(item, B2D_PART_X);
        pause_menu.y[i] = B2dSprGetPartData(item, B2D_PART_Y);
    }
    // Put in range before CursorX and CursorY index with it, since PauseMenuSetSel stores any
    // value.
    pause_menu.sel = Sel();
    B2D_ITEM* cursor = B2dCtlFindItem(handle, 1006);
    B2dSprSetPos(cursor, CursorX(), CursorY());
    capCtl* layer = GetCmnFadeLayer();
    layer->SetItemHandle(cursor);
    layer->Show(kFadeLabel);
    return 0;
}

int PauseMenuOnUpdate(int handle) { return pause_menu.step ? pause_menu.step(handle) : 0; }

int PauseMenuStepSelect(int handle) {
    // Tested ahead of the buttons, so no input counts on a frame without a controller.
    if (!pad_wrk[0].connected || !PadIsPressMode(0)) {
        pause_menu.sub = PadErrMsgOpen();
        pause_menu.step = PauseMenuStepPadErr;
        return 0;
    }
    if (CheckPadTrgPlaySe(static_cast<int>(pad_key[0]), static_cast<int>(SND_SE_DECIDE), 0)) {
        // Rows 0 and 1 finish at once; row 2 has to pass through the question first.
        if (pause_menu.sel != 2) {
            BpPlayLabel(handle, "out");
            return 1;
        }
        pause_menu.step = PauseMenuStepConfirm;
        pause_menu.sub = LayoutAnimStart(kConfirmType, 0);
        Anim2dMsgSet(102, Mission() ? 5 : 3);
        Anim2dMsgSetType(1);
        return 0;
    }
    if (CheckPadRptPlaySe(PAD_UP, static_cast<int>(SND_SE_CURSOR), 0)) {
        // Wraps: up from row 0 gives 2, and down from row 2 gives 0.
        pause_menu.sel = pause_menu.sel <= 0 ? 2 : pause_menu.sel - 1;
    } else if (CheckPadRptPlaySe(PAD_DOWN, static_cast<int>(SND_SE_CURSOR), 0)) {
        pause_menu.sel = pause_menu.sel >= 2 ? 0 : pause_menu.sel + 1;
    }
    if (CheckPadTrgPlaySe(static_cast<int>(pad_key[25] | pad_key[1]), static_cast<int>(SND_SE_CANCEL), 0)) {
        // Cancelling means continue, so row 0 also replaces a cursor move made earlier in this
        // frame.
        pause_menu.sel = 0;
        BpPlayLabel(handle, "out");
        return 1;
    }
    return 0;
}

int PauseMenuStepConfirm(int handle) {
    const int sub = pause_menu.sub;
    if (!LayoutAnimIsStateChanged(sub)) return 0;
    const int state = LayoutAnimGetState(sub);
    const int csr = Anim2dMsgGetCsr(sub);
    // Answer 0 starts the pause window's "out" at state 3 already; the step reports the end only
    // at state 4.
    if (state == 3 && csr == 0) BpPlayLabel(handle, "out");
    if (state != 4) return 0;
    if (csr == 0) return 1;
    // Back to the choices; `sel` is untouched, so the cursor is still on row 2.
    if (csr == 1 || csr == 3) {
        pause_menu.step = PauseMenuStepSelect;
        pause_menu.sub = -1;
    }
    return 0;
}

int PauseMenuStepPadErr(int) {
    if (PadErrMsgIsClosed(pause_menu.sub)) {
        pause_menu.step = PauseMenuStepSelect;
        // The release needs the handle, so `sub` is cleared only afterwards.
        PadErrMsgRelease(pause_menu.sub);
        pause_menu.sub = -1;
        GetCmnFadeLayer()->Show(kFadeLabel);
    }
    return 0;
}

int PauseMenuOnClose(int) {
    capCtl* layer = GetCmnFadeLayer();
    // Detached first, so that the shared layer does not keep an item of the closing layout.
    layer->SetItemHandle(nullptr);
    layer->Term();
    return 1;
}

int PauseMenuDrawCursor(const B2D_HOOK_ARGS* args) { return B2dDrawItemMovedTo(args, CursorX(), CursorY()); }

int PauseMenuDrawChoice(const B2D_HOOK_ARGS* args) {
    const B2D_ITEM* item = B2dGetDrawItem();
    const int id = item ? item->id : -1;
    for (int row = 0; row < 3; ++row) {
        if (pause_menu_choice[row].id != id) continue;
        // In mission mode row 2 prints text 4 in place of 2, matching question 5 in
        // PauseMenuStepSelect.
        const int number = row == 2 && Mission() ? 4 : pause_menu_choice[row].number;
        HookPrintAligned(args, row == pause_menu.sel ? HOOK_TEXT_CHOICE_ON : HOOK_TEXT_CHOICE_OFF,
                         pause_menu_choice[row].group, number, HookTextPriority());
    }
    return 0;
}
