// The game-over menu.
#include "game/menu/gameover_menu.h"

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
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

// The row of -1 ends the table and lies past the two rows in use. The numbers 1051 and 1008 also
// stand in the hook list below.
const GAMEOVER_MENU_ROW gameover_menu_row[3] = {
    {1051, 1, 4, 8},
    {1008, 2, 5, 5},
    {-1, -1, -1, -1},
};

namespace {

constexpr int kGoFileBase = 4618;
constexpr int kGoMsgGroup = 108;
constexpr int kGoAskGroup = 102;
constexpr int kGoAskMsg = 3;
constexpr int kGoYesNoType = 6;
constexpr int kGoYesNoFlag = 4;
constexpr int kGoNoChoice = 2;
constexpr int kGoFadeItem = 1000;
constexpr int kGoCsrItem = 1006;
constexpr int kGoCsrStep = 40;
constexpr int kGoCsrLower = 10;
constexpr int kGoPhaseGameOver = 10;
constexpr uint32_t kGoColourCursor = 0x97CDD380u;
constexpr uint32_t kGoColourRow = 0x47797480u;

BP_OBJ* gameover_menu_obj = nullptr;
// The slot of the yes/no window, -1 while none is held.
int gameover_menu_anim = -1;
int gameover_menu_row_num = 2;
// The row at the last release, -1 for none. It outlives the menu object so that the menu can open
// on it again after the album.
int16_t gameover_menu_row_keep = -1;
int gameover_menu_phase = -1;
int gameover_menu_ask = 0;
// 1 while the question stands on no, 0 on yes.
uint8_t gameover_menu_no = 1;

const B2D_HOOK_REC gameover_menu_hooks[] = {
    {GameOverMenuDrawRow, 0, 1051, nullptr},
    {GameOverMenuDrawRow, 0, 1008, nullptr},
    {nullptr, 0, 0, nullptr},
};

// A cursor position outside the rows reads as row 0, so the result can index the row table
// directly.
int GoRow() {
    const int pos = MenuCsrGetPos(GAMEOVER_MENU_CSR);
    return pos >= 0 && pos < gameover_menu_row_num ? pos : 0;
}

void GoCsrFollow() {
    if (gameover_menu_obj != nullptr) gameover_menu_obj->SetCsrPos(kGoCsrItem, 0, GoRow());
}

// The yes/no window is opened again whenever it has no slot or stopped.
bool GoWindowKeep() {
    if (gameover_menu_anim < 0 || LayoutAnimGetState(gameover_menu_anim) == 0) {
        gameover_menu_anim = LayoutAnimStart(kGoYesNoType, 0);
        // The slot number stays negative, so the next call tries to open the window again.
        if (gameover_menu_anim < 0) return false;
        // A newly opened window has neither setting yet, so both are made here on every reopening
        // and not just once at creation.
        LayoutAnimSetAlpha(gameover_menu_anim, 0);
        LayoutAnimSetFlag(gameover_menu_anim, kGoYesNoFlag);
    }
    return true;
}

void GoShowHelp() {
    YesNoSetMsg(kGoMsgGroup, gameover_menu_row[GoRow()].help);
    YesNoSetSel(kGoNoChoice);
}

}  // namespace

void GameOverMenuCreate() {
    gameover_menu_phase = -1;
    delete gameover_menu_obj;
    // There is one menu file per language: language 2 loads file 4620.
    gameover_menu_obj = new BP_OBJ(kGoFileBase + GetSysWrk()->GetLanguage());
    // A new game over starts on the first row; back from the album the
    // chosen row is kept.
    if (GetGPhaseCtrl()->current == kGoPhaseGameOver) gameover_menu_row_keep = -1;
    gameover_menu_row_num = 2;
    MenuCsrInit(GAMEOVER_MENU_CSR, 1, gameover_menu_row_num, 0);
    // The stick works as the direction pad while the menu is up; GameOverMenuRelease turns this
    // off again.
    pad_wrk[0].stick_as_dpad = 1;
    // The kept row goes on the cursor after its init, so that the init cannot undo it.
    if (gameover_menu_row_keep >= 0) MenuCsrSetPos(GAMEOVER_MENU_CSR, gameover_menu_row_keep);
    gameover_menu_ask = 0;
    gameover_menu_anim = -1;
    if (GoWindowKeep()) GoShowHelp();
}

// Answers 0 until the menu file and the window are loaded. The call that answers 1 also starts the
// in animation and ties the fade layer, the cursor and the row hooks to the menu, so the caller
// must stop asking after it.
int GameOverMenuIsLoaded() {
    if (gameover_menu_obj == nullptr || gameover_menu_obj->Load() != 1) return 0;
    // Without a free window slot the menu goes on without its window.
    GoWindowKeep();
    if (LayoutAnimIsLoading(gameover_menu_anim)) return 0;
    const int handle = gameover_menu_obj->GetHandle();
    gameover_menu_obj->In("in");
    LayoutAnimSetAlphaItemById(gameover_menu_anim, handle, kGoFadeItem);
    capCtl* fade = GetCmnFadeLayer();
    fade->SetItem(handle, kGoFadeItem);
    fade->Show(0);
    gameover_menu_obj->AddCsr(kGoCsrItem, 0, kGoCsrStep, kGoCsrLower);
    GoCsrFollow();
    B2dSetHookList(handle, gameover_menu_hooks);
    return 1;
}

int GameOverMenuIsInEnd() { return gameover_menu_obj != nullptr && gameover_menu_obj->IsInEnd() != 0 ? 1 : 0; }

int GameOverMenuDrawRow(const B2D_HOOK_ARGS* args) {
    const char* name = HookArgName(args);
    const int32_t(*quad)[2] = HookArgQuad(args);
    // The row is the fifth character of the item's name, from "1".
    if (name == nullptr || quad == nullptr || std::strlen(name) < 5) return 0;
    // A fifth character of "2" gives row 1; characters that give no row in use draw nothing.
    const int row = name[4] - '1';
    if (row < 0 || row >= gameover_menu_row_num) return 0;
    const int align = GetLabelSuffixType(name);
    const uint32_t colour = row == GoRow() ? kGoColourCursor : kGoColourRow;
    // Row 0 is printed 10 below the top of its item and row 1 20 below; x follows the alignment
    // suffix of the item's name.
    B2dHookPrintMsgLine(kGoMsgGroup, gameover_menu_row[row].text, align, LabelAlignGetX(align, quad),
                        quad[0][1] + 10 + 10 * row, colour, HookArgAlpha(args), 0);
    return 1;
}

int GameOverMenuSelect() {
    // The help is set before the cursor is updated, so after a move the new row's help appears on
    // the next call.
    if (GoWindowKeep()) GoShowHelp();
    if (gameover_menu_obj != nullptr) MenuMouseCsrObj(&menu_csr_wrk[GAMEOVER_MENU_CSR], gameover_menu_obj, kGoCsrItem);
    MenuCsrUpdate(GAMEOVER_MENU_CSR, 0);
    // A move ends the call, so a button pressed together with it is not looked at here.
    if (MenuCsrIsMovedSe(GAMEOVER_MENU_CSR, int(SND_SE_CURSOR)) != 0) {
        GoCsrFollow();
        return 0;
    }
    // Cancel counts as choosing the last row: the cursor jumps to row 1 and phase 5 is taken,
    // which the caller then has confirmed.
    if (CheckPadTrgPlaySe(int(pad_key[1] & 0xFFFF), int(SND_SE_CANCEL), 0) != 0) {
        MenuCsrSetPos(GAMEOVER_MENU_CSR, gameover_menu_row_num - 1);
        GoCsrFollow();
        gameover_menu_phase = gameover_menu_row[gameover_menu_row_num - 1].phase;
        return 1;
    }
    if (CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), int(SND_SE_DECIDE), 0) != 0) {
        gameover_menu_phase = gameover_menu_row[GoRow()].phase;
        return 1;
    }
    return 0;
}

// Returns 1 to go through with the choice, -1 to go back to the rows and 0 while the question is
// open.
int GameOverMenuConfirm() {
    // The question guards the only way out of the game over but the album,
    // which comes back here. Asked with no window slot free it would read its
    // cancel answer for as long as the slots stay taken and hold the player
    // here: the choice then stands without it.
    if (!GoWindowKeep()) {
        gameover_menu_ask = 0;
        return 1;
    }
    // The first call of a question puts it on no, so pressing decide at once goes back. The flag
    // keeps later calls from undoing the player's choice, and is cleared with the answer so that
    // the next question starts on no again.
    if (gameover_menu_ask == 0) {
        gameover_menu_ask = 1;
        gameover_menu_no = 1;
    }
    YesNoSetMsg(kGoAskGroup, kGoAskMsg);
    YesNoSetSel(gameover_menu_no);
    int answer = 0;
    switch (YesNoGetMenuInput(gameover_menu_anim)) {
        case 3:
        case 4:
            // Either direction flips between the two choices: 1 becomes 0, and 0 becomes 1.
            gameover_menu_no ^= 1;
            YesNoSetSel(gameover_menu_no);
            SndSePlay(SND_SE_CURSOR, 100, 4096, 0, nullptr, 0);
            return 0;
        case 1:
            SndSePlay(SND_SE_DECIDE, 100, 4096, 0, nullptr, 0);
            // Decide goes through only on yes; on no it gives -1, the same as cancel.
            answer = gameover_menu_no == 0 ? 1 : -1;
            break;
        case 2:
            SndSePlay(SND_SE_CANCEL, 100, 4096, 0, nullptr, 0);
            gameover_menu_no = 1;
            answer = -1;
            break;
        default:
            return 0;
    }
    gameover_menu_ask = 0;
    return answer;
}

// A missing menu counts as gone, so the caller does not wait for it.
int GameOverMenuOutWait() { return gameover_menu_obj == nullptr || gameover_menu_obj->Out("out") != 0 ? 1 : 0; }

int GameOverMenuGetPhase() { return gameover_menu_phase; }

void GameOverMenuRelease() {
    // Read first, because GoRow asks the cursor that is released on the next line.
    gameover_menu_row_keep = static_cast<int16_t>(GoRow());
    MenuCsrRelease(GAMEOVER_MENU_CSR);
    pad_wrk[0].stick_as_dpad = 0;
    if (gameover_menu_obj != nullptr) gameover_menu_obj->FreeCsr();
    capCtl* fade = GetCmnFadeLayer();
    // The fade layer lets go of the menu's item before the object that gave it the handle is
    // released and deleted below.
    fade->SetItemHandle(nullptr);
    fade->Term();
    if (gameover_menu_anim >= 0) LayoutAnimReset(gameover_menu_anim);
    // With the slot and the object both cleared, a later create starts afresh and a second release
    // skips them.
    gameover_menu_anim = -1;
    if (gameover_menu_obj != nullptr) gameover_menu_obj->Release();
    delete gameover_menu_obj;
    gameover_menu_obj = nullptr;
}

int GameOverMenuGetRow() { return GoRow(); }
