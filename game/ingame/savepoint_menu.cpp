// The save point menu.
#include "game/ingame/savepoint_menu.h"

#include <cstring>

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/bp_obj.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/menu_util.h"
#include "game/common/cap_ctl.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

// The first column repeats the item numbers of savepoint_menu_hooks in the same order, so a row is
// added or moved in both. The count of 3 in SavePointMenuCreate leaves out the closing row of -1.
const SAVEPOINT_MENU_ROW savepoint_menu_row[4] = {
    {1051, 0, 4, 69},
    {1008, 1, 5, 8},
    {1009, 3, 7, -1},
    {-1, -1, -1, -1},
};

namespace {

// The language number is added to this, so each language has its own layout file, in consecutive
// order.
constexpr int kSpFileBase = 4613;
constexpr int kSpMsgGroup = 105;
constexpr int kSpAskGroup = 102;
constexpr int kSpAskMsg = 3;
constexpr int kSpYesNoType = 6;
constexpr int kSpYesNoFlag = 4;
constexpr int kSpFadeItem = 1004;
constexpr int kSpCsrItem = 1006;
constexpr int kSpCsrStep = 30;
constexpr int kSpPhaseNormal = 32;
constexpr uint32_t kSpColourCursor = 0x97CDD380u;
constexpr uint32_t kSpColourRow = 0x47797480u;
constexpr int kSpYesNoStopped = 0;

BP_OBJ* savepoint_menu_obj = nullptr;
int savepoint_menu_anim = -1;
int savepoint_menu_phase = -1;
int savepoint_menu_row_num = 0;
// Outlives the menu object, so the cursor can return to the same row when the menu is built again;
// -1 means no row is kept.
int16_t savepoint_menu_row_keep = -1;
// The answer under the cursor of the question: 1 is no, 0 is yes.
uint8_t savepoint_menu_no = 1;
// 0 until the first SavePointMenuConfirm call of a question, which then puts the answer back to
// no.
int savepoint_menu_ask = 0;

const B2D_HOOK_REC savepoint_menu_hooks[] = {
    {SavePointMenuDrawRow, 0, 1051, nullptr},
    {SavePointMenuDrawRow, 0, 1008, nullptr},
    {SavePointMenuDrawRow, 0, 1009, nullptr},
    {nullptr, 0, 0, nullptr},
};

// Falls back to row 0 when the cursor position is outside the menu, so the result can always index
// savepoint_menu_row.
int Row() {
    const int pos = MenuCsrGetPos(SAVEPOINT_MENU_CSR);
    return pos >= 0 && pos < savepoint_menu_row_num ? pos : 0;
}

void CsrSpriteFollow() {
    if (savepoint_menu_obj != nullptr) savepoint_menu_obj->SetCsrPos(kSpCsrItem, 0, Row());
}

// The yes/no layout restarts when it was stopped; its question follows the
// cursor row.
void YesNoKeep() {
    if (savepoint_menu_anim < 0 || LayoutAnimGetState(savepoint_menu_anim) == kSpYesNoStopped) {
        // Started with alpha 0, so a restarted layout does not appear at once.
        savepoint_menu_anim = LayoutAnimStart(kSpYesNoType, 0);
        LayoutAnimSetAlpha(savepoint_menu_anim, 0);
        LayoutAnimSetFlag(savepoint_menu_anim, kSpYesNoFlag);
    }
    YesNoSetMsg(kSpMsgGroup, savepoint_menu_row[Row()].confirm);
}

// Only records the choice; the caller reads the phase through SavePointMenuGetPhase.
void Choose(int row) {
    savepoint_menu_phase = savepoint_menu_row[row].phase;
    savepoint_menu_row_keep = static_cast<int16_t>(row);
    Vantor_LogPrintf("save point: row %d chosen\n", row);
}

}  // namespace

void SavePointMenuCreate() {
    savepoint_menu_phase = -1;
    delete savepoint_menu_obj;
    savepoint_menu_obj = new BP_OBJ(kSpFileBase + GetSysWrk()->GetLanguage());
    // Coming from normal play (not back from the save or the album) the
    // cursor starts on the first row.
    if (GetGPhaseCtrl()->current == kSpPhaseNormal) savepoint_menu_row_keep = -1;
    savepoint_menu_row_num = 3;
    MenuCsrInit(SAVEPOINT_MENU_CSR, 1, savepoint_menu_row_num, 0);
    // Has to follow MenuCsrInit, which sets the cursor up afresh.
    if (savepoint_menu_row_keep >= 0) MenuCsrSetPos(SAVEPOINT_MENU_CSR, savepoint_menu_row_keep);
    savepoint_menu_ask = 0;
    // Forces YesNoKeep to start a new layout instead of asking for the state of an old slot.
    savepoint_menu_anim = -1;
    YesNoKeep();
    YesNoSetSel(2);
}

// Polled until it returns 1. The call that finds both layouts loaded also starts the opening
// animation and adds the cursor and hooks, so it should not be repeated after that.
int SavePointMenuIsLoaded() {
    if (savepoint_menu_obj == nullptr || savepoint_menu_obj->Load() != 1) return 0;
    // Without a free window slot the menu goes on without its window.
    if (LayoutAnimIsLoading(savepoint_menu_anim)) return 0;
    const int handle = savepoint_menu_obj->GetHandle();
    savepoint_menu_obj->In("in");
    LayoutAnimSetAlphaItemById(savepoint_menu_anim, handle, kSpFadeItem);
    capCtl* fade = GetCmnFadeLayer();
    fade->SetItem(handle, kSpFadeItem);
    fade->Show(0);
    savepoint_menu_obj->AddCsr(kSpCsrItem, 0, kSpCsrStep, 0);
    savepoint_menu_obj->SetCsrPos(kSpCsrItem, 0, savepoint_menu_row_keep >= 0 ? savepoint_menu_row_keep : 0);
    B2dSetHookList(handle, savepoint_menu_hooks);
    Vantor_LogPrintf("save point: menu up on row %d\n", Row());
    return 1;
}

int SavePointMenuDrawRow(const B2D_HOOK_ARGS* args) {
    const char* name = HookArgName(args);
    const int32_t(*quad)[2] = HookArgQuad(args);
    // The length test guarantees that the fifth character, read next, exists.
    if (name == nullptr || quad == nullptr || std::strlen(name) < 5) return 0;
    // The fifth character of the label is the row counted from 1: '1' gives row 0 and '3' row 2.
    // Other characters fall outside the range and are refused.
    const int row = name[4] - '1';
    if (row < 0 || row >= savepoint_menu_row_num) return 0;
    const int align = GetLabelSuffixType(name);
    const uint32_t colour = row == Row() ? kSpColourCursor : kSpColourRow;
    B2dHookPrintMsgLine(kSpMsgGroup, savepoint_menu_row[row].text, align, LabelAlignGetX(align, quad), quad[0][1],
                        colour, HookArgAlpha(args), 0);
    return 1;
}

int SavePointMenuIsInEnd() { return savepoint_menu_obj != nullptr && savepoint_menu_obj->IsInEnd() != 0 ? 1 : 0; }

int SavePointMenuSelect() {
    // The mouse moves the cursor before MenuCsrUpdate, so the move test below covers pad and mouse
    // together.
    if (savepoint_menu_obj != nullptr) MenuMouseCsrObj(&menu_csr_wrk[SAVEPOINT_MENU_CSR], savepoint_menu_obj, kSpCsrItem);
    MenuCsrUpdate(SAVEPOINT_MENU_CSR, 0);
    if (MenuCsrIsMovedSe(SAVEPOINT_MENU_CSR, int(SND_SE_CURSOR)) != 0) CsrSpriteFollow();
    int chosen = 0;
    // Cancel is tested first and wins when both buttons are pressed. It acts as choosing the last
    // row and moves the cursor there, so the kept row agrees.
    if (CheckPadTrgPlaySe(int(pad_key[1] & 0xFFFF), int(SND_SE_CANCEL), 0) != 0) {
        MenuCsrSetPos(SAVEPOINT_MENU_CSR, savepoint_menu_row_num - 1);
        CsrSpriteFollow();
        Choose(savepoint_menu_row_num - 1);
        chosen = 1;
    } else if (CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), int(SND_SE_DECIDE), 0) != 0) {
        Choose(Row());
        chosen = 1;
    }
    // Comes after the input, so the question text already matches the row the cursor moved to.
    YesNoKeep();
    return chosen;
}

// Returns 1 for yes, -1 for no or cancel, and 0 while the question is open.
int SavePointMenuConfirm() {
    YesNoKeep();
    if (savepoint_menu_ask == 0) {
        savepoint_menu_ask = 1;
        savepoint_menu_no = 1;
    }
    // Must follow YesNoKeep, which has just set the row's own text and would otherwise replace
    // this question.
    YesNoSetMsg(kSpAskGroup, kSpAskMsg);
    yes_no.sel = savepoint_menu_no;
    switch (YesNoGetMenuInput(savepoint_menu_anim)) {
        case 3:
        case 4:
            // With two answers either direction is the same flip: 1 becomes 0 and 0 becomes 1.
            savepoint_menu_no ^= 1;
            yes_no.sel = savepoint_menu_no;
            SndSePlay(SND_SE_CURSOR, 100, 4096, 0, nullptr, 0);
            return 0;
        case 1:
            // Makes the next question start on no again, whatever was answered here.
            savepoint_menu_ask = 0;
            return savepoint_menu_no == 0 ? 1 : -1;
        case 2:
            savepoint_menu_no = 1;
            savepoint_menu_ask = 0;
            return -1;
        default:
            return 0;
    }
}

int SavePointMenuGetPhase() { return savepoint_menu_phase; }

// Polled until it returns 1; with no menu object there is nothing to animate and it is finished at
// once.
int SavePointMenuOutWait() { return savepoint_menu_obj == nullptr || savepoint_menu_obj->Out("out") != 0 ? 1 : 0; }

void SavePointMenuRelease() {
    // Read before the cursor is released, while its position still stands.
    savepoint_menu_row_keep = static_cast<int16_t>(Row());
    MenuCsrRelease(SAVEPOINT_MENU_CSR);
    pad_wrk[0].stick_as_dpad = 0;
    if (savepoint_menu_obj != nullptr) savepoint_menu_obj->FreeCsr();
    capCtl* fade = GetCmnFadeLayer();
    // The fade layer was given the menu object's handle in SavePointMenuIsLoaded, so it lets go
    // before the object is released and deleted.
    fade->SetItemHandle(nullptr);
    fade->Term();
    if (savepoint_menu_anim >= 0) LayoutAnimReset(savepoint_menu_anim);
    savepoint_menu_anim = -1;
    if (savepoint_menu_obj != nullptr) savepoint_menu_obj->Release();
    delete savepoint_menu_obj;
    savepoint_menu_obj = nullptr;
}

int SavePointMenuGetRow() { return Row(); }
int SavePointMenuGetKeptRow() { return savepoint_menu_row_keep; }
