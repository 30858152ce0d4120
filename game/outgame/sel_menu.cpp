// The selection menu.
#include "game/outgame/sel_menu.h"

#include <cstring>

#include "game/2d/B2dCtl.h"
#include "game/2d/bp_obj.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/menu_util.h"
#include "game/common/cap_ctl.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

namespace {

constexpr int kSelFileBase = 4667;
constexpr int kSelAskGroup = 102;
constexpr int kSelAskMsg = 3;
constexpr int kSelYesNoType = 6;
constexpr int kSelYesNoFlag = 4;
constexpr int kSelNoChoice = 2;
constexpr int kSelFadeItem = 1000;
constexpr int kSelCsrItem = 1006;
constexpr int kSelCsrStep = 30;
constexpr uint32_t kSelColourCursor = 0x00CDD380u;
constexpr uint32_t kSelColourRow = 0x00797480u;

const SEL_MENU_ROW* sel_menu_rows = nullptr;
int sel_menu_row_num = 0;
BP_OBJ* sel_menu_obj = nullptr;
int sel_menu_anim = -1;
int sel_menu_ask = 0;
// The answer under the cursor of the question: 1 is no, 0 is yes. It only takes these two values
// because SelMenuConfirm flips it with an exclusive or.
uint8_t sel_menu_no = 1;
int sel_menu_result = -1;
// One entry more than the row limit, so that a full table of 8 rows still has room for the null
// entry that ends the list.
B2D_HOOK_REC sel_menu_hooks[SEL_MENU_ROW_MAX + 1] = {};

// A cursor position outside the counted rows falls back to row 0. With no rows it still returns 0,
// so code that indexes the table must check the row count first.
int SelRow() {
    const int pos = MenuCsrGetPos(SEL_MENU_CSR);
    return pos >= 0 && pos < sel_menu_row_num ? pos : 0;
}

void SelCsrFollow() {
    if (sel_menu_obj != nullptr) sel_menu_obj->SetCsrPos(kSelCsrItem, 0, SelRow());
}

void SelTake(int row) { sel_menu_result = sel_menu_rows[row].result; }

}  // namespace

// Keeps the pointer, not a copy, so the table must outlive the menu. The rows are counted in
// SelMenuInit, so the list has to be set before that call.
void SelMenuSetList(const SEL_MENU_ROW* rows) { sel_menu_rows = rows; }

void SelMenuInit() {
    sel_menu_result = -1;
    delete sel_menu_obj;
    sel_menu_obj = new BP_OBJ(kSelFileBase + GetSysWrk()->GetLanguage());
    sel_menu_row_num = 0;
    // Counting stops at the -1 item or at 8 rows, whichever comes first. A null table gives 0
    // rows.
    while (sel_menu_rows != nullptr && sel_menu_row_num < SEL_MENU_ROW_MAX && sel_menu_rows[sel_menu_row_num].item != -1)
        ++sel_menu_row_num;
    // The cursor gets at least one row, even for an empty table.
    MenuCsrInit(SEL_MENU_CSR, 1, sel_menu_row_num > 0 ? sel_menu_row_num : 1, 0);
    pad_wrk[0].stick_as_dpad = 1;
    sel_menu_anim = -1;
    sel_menu_ask = 0;
    SelMenuSetYesNo(0);
}

// SelMenuSelect and SelMenuConfirm call this every frame, which is what makes the retry for a
// window slot work. A slot whose state has fallen to 0 is also started again here.
void SelMenuSetYesNo(int question) {
    if (sel_menu_anim < 0 || LayoutAnimGetState(sel_menu_anim) == 0) {
        sel_menu_anim = LayoutAnimStart(kSelYesNoType, 0);
        // No free slot: the window is tried again next frame.
        if (sel_menu_anim < 0) return;
        LayoutAnimSetAlpha(sel_menu_anim, 0);
        LayoutAnimSetFlag(sel_menu_anim, kSelYesNoFlag);
    }
    if (question != 0) {
        // The answer is set to no on the first frame of a question only. Later frames keep what
        // the player has chosen since.
        if (sel_menu_ask == 0) {
            sel_menu_ask = 1;
            sel_menu_no = 1;
        }
        YesNoSetMsg(kSelAskGroup, kSelAskMsg);
        YesNoSetSel(sel_menu_no);
    } else {
        sel_menu_ask = 0;
        if (sel_menu_row_num > 0) YesNoSetMsg(sel_menu_rows[SelRow()].group, sel_menu_rows[SelRow()].help);
        YesNoSetSel(kSelNoChoice);
    }
}

// Polled until it returns true. The setup below the two load checks needs the layout's handle and
// runs once, on the frame both checks pass.
bool SelMenuLoad() {
    if (sel_menu_obj == nullptr || sel_menu_obj->Load() != 1) return false;
    // Without a free window slot the menu goes on without its window.
    if (LayoutAnimIsLoading(sel_menu_anim)) return false;
    const int handle = sel_menu_obj->GetHandle();
    sel_menu_obj->In("in");
    LayoutAnimSetAlphaItemById(sel_menu_anim, handle, kSelFadeItem);
    capCtl* fade = GetCmnFadeLayer();
    fade->SetItem(handle, kSelFadeItem);
    fade->Show(0);
    sel_menu_obj->AddCsr(kSelCsrItem, 0, kSelCsrStep, 0);
    SelCsrFollow();
    for (int i = 0; i < sel_menu_row_num; ++i) sel_menu_hooks[i] = {SelMenuDrawRow, 0, sel_menu_rows[i].item, nullptr};
    // The null function ends the list right after the last row in use, so entries left from a
    // longer table are not reached.
    sel_menu_hooks[sel_menu_row_num] = {nullptr, 0, 0, nullptr};
    B2dSetHookList(handle, sel_menu_hooks);
    return true;
}

bool SelMenuIsInEnd() { return sel_menu_obj != nullptr && sel_menu_obj->IsInEnd() != 0; }

// The order decides ties: a cursor move ends the frame before any button is looked at, and back is
// tested before decide. The result is stored before 1 is returned.
int SelMenuSelect() {
    SelMenuSetYesNo(0);
    if (sel_menu_row_num <= 0) return 0;
    if (sel_menu_obj != nullptr) MenuMouseCsrObj(&menu_csr_wrk[SEL_MENU_CSR], sel_menu_obj, kSelCsrItem);
    MenuCsrUpdate(SEL_MENU_CSR, 0);
    if (MenuCsrIsMovedSe(SEL_MENU_CSR, int(SND_SE_CURSOR)) != 0) {
        SelCsrFollow();
        return 0;
    }
    if (CheckPadTrgPlaySe(int(pad_key[1] & 0xFFFF), int(SND_SE_CANCEL), 0) != 0) {
        // With 5 rows, back moves the cursor to row 4 and takes that row's result, just as if the
        // player had decided on it.
        MenuCsrSetPos(SEL_MENU_CSR, sel_menu_row_num - 1);
        SelCsrFollow();
        SelTake(sel_menu_row_num - 1);
        return 1;
    }
    if (CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), int(SND_SE_DECIDE), 0) != 0) {
        SelTake(SelRow());
        return 1;
    }
    return 0;
}

int SelMenuConfirm() {
    SelMenuSetYesNo(1);
    switch (YesNoGetMenuInput(sel_menu_anim)) {
        case 3:
        case 4:
            sel_menu_no ^= 1;
            YesNoSetSel(sel_menu_no);
            SndSePlay(SND_SE_CURSOR, 100, 4096, 0, nullptr, 0);
            return 0;
        case 1:
            SndSePlay(SND_SE_DECIDE, 100, 4096, 0, nullptr, 0);
            // Clearing this makes the next question start on no again.
            sel_menu_ask = 0;
            return sel_menu_no == 0 ? 1 : -1;
        case 2:
            SndSePlay(SND_SE_CANCEL, 100, 4096, 0, nullptr, 0);
            sel_menu_no = 1;
            sel_menu_ask = 0;
            return -1;
        default:
            return 0;
    }
}

int SelMenuGetResult() { return sel_menu_result; }

bool SelMenuIsOut() { return sel_menu_obj == nullptr || sel_menu_obj->Out("out") != 0; }

void SelMenuRelease() {
    MenuCsrRelease(SEL_MENU_CSR);
    pad_wrk[0].stick_as_dpad = 0;
    if (sel_menu_obj != nullptr) sel_menu_obj->FreeCsr();
    capCtl* fade = GetCmnFadeLayer();
    // The fade layer was bound to an item of this layout in SelMenuLoad, so it lets go before the
    // layout is released.
    fade->SetItemHandle(nullptr);
    fade->Term();
    if (sel_menu_anim >= 0) LayoutAnimReset(sel_menu_anim);
    sel_menu_anim = -1;
    if (sel_menu_obj != nullptr) sel_menu_obj->Release();
    delete sel_menu_obj;
    sel_menu_obj = nullptr;
}

int SelMenuDrawRow(const B2D_HOOK_ARGS* args) {
    const char* name = HookArgName(args);
    const int32_t(*quad)[2] = HookArgQuad(args);
    // The row is the fifth character of the item's name, 1 to n.
    if (name == nullptr || quad == nullptr || std::strlen(name) < 5) return 0;
    // A name whose fifth character is '3' gives row 2. Characters below '1' or past the last row
    // are turned away by the next check.
    const int row = name[4] - '1';
    if (row < 0 || row >= sel_menu_row_num) return 0;
    const int align = GetLabelSuffixType(name);
    const uint32_t colour = row == SelRow() ? kSelColourCursor : kSelColourRow;
    B2dHookPrintMsgLine(sel_menu_rows[row].group, sel_menu_rows[row].text, align, LabelAlignGetX(align, quad),
                        quad[0][1], colour, HookArgAlpha(args), 0);
    return 1;
}

int SelMenuGetRow() { return SelRow(); }
int SelMenuGetRowNum() { return sel_menu_row_num; }
