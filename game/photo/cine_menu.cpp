// The film menu (phase 47).
#include "game/photo/cine_menu.h"

#include <algorithm>

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/bp_obj.h"
#include "game/2d/g2d_draw.h"
#include "game/2d/message.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/common/cap_ctl.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ingame.h"
#include "game/ingame/item.h"
#include "game/ingame/pause.h"
#include "game/photo/cine_film.h"
#include "game/player/player.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"

CINE_MENU_WRK cine_menu = {nullptr, 0, 0, -1, 0, 0, -1};

namespace {

constexpr int kCinePhase = 47;
constexpr int kCineLayout = 4606;
constexpr int kCineItemCsr = 1051;
constexpr int kCineItemRows = 1057;
constexpr int kCineRowStep = 35;
constexpr int kCineHelpGroup = 85;
constexpr int kCineNameGroup = 86;
constexpr int kCineMenuGroup = 93;
constexpr uint32_t kCineSeMove = 0x1A9B0000;
constexpr uint32_t kCineSeCancel = 0x1A9B0001;
constexpr uint32_t kCineSeDecide = 0x1A9B0003;
constexpr uint32_t kCineSePage = 0x1A9B0005;
// Raised in init_Story_CineMenu and lowered in end_Story_CineMenu; both walk this same table, so
// the counts stay balanced.
const int kCineLocks[3] = {3, 9, 23};

const BP_OBJ_SCROLL_DEF cine_scroll_def = {1068, 1071, 1072, 1073, 1065};
const BP_OBJ_SCROLL_ARROWS cine_scroll_arrows = {1064, 1076, 1066, 1077};
const B2D_ITEM_HOOK cine_rows_hook = {CineMenuDrawRows};

BP_OBJ* cine_obj = nullptr;

// Cut to 16 bits to fit the pressed word that Close and CineMenuReq change.
uint32_t Key(int action) { return pad_key[action] & 0xFFFF; }
bool Trg(int action, uint32_t se) { return CheckPadTrgPlaySe(int(Key(action)), int(se), 0) != 0; }

// The film-table row under the cursor, -1 none.
int CsrRow() {
    // With an empty list the cursor was never set up, so it must not be asked.
    if (cine_menu.list_num <= 0) return -1;
    return CineFilmGetListNo(MenuCsrGetPos(CINE_MENU_CSR));
}

// Also -1 for row -1 and for rows without an item, so callers need to test only the result.
int ItemName(int row) {
    const int item = CineFilmTblGetItem(row);
    return item >= 0 && item < ITEM_NUM ? item_dat[item].name : -1;
}

// Cancel closes the menu: the window takes the press as a confirmation.
void Close() {
    // The window is run at once, while the changed buttons are in place.
    pad_wrk[0].pressed = uint16_t((pad_wrk[0].pressed & ~Key(1)) | Key(0));
    LayoutAnimMain();
    cine_menu.state = CINE_MENU_CANCELLED;
}

// The help and question window, kept open while the menu is up: closed with
// its layout released, the stick setting it switched on restored and its
// keep-open cleared for the next message.
void CloseWindow() {
    // win becomes -1, so the second call from end_Story_CineMenu closes nothing twice.
    if (cine_menu.win != -1) LayoutAnimCloseNow(cine_menu.win);
    cine_menu.win = -1;
}

bool Held(int item) {
    const int16_t* n = ItemGetCnt(item);
    return n != nullptr && *n > 0;
}

}  // namespace

void CineMenuReq() {
    GPhaseCtrlRequest(kCinePhase, 0);
    // The press is taken out so that nothing later in this frame acts on it again.
    pad_wrk[0].pressed = uint16_t(pad_wrk[0].pressed & ~Key(3));
}

int CineMenuGetState() { return cine_menu.open; }

void CineMenuStateClear() { cine_menu.open = 0; }

int CineFilmGetHaveNum() {
    int n = 0;
    // Item 67 is left out: no row of the film table carries it.
    for (int item = 60; item <= 68; ++item)
        if (item != 67 && Held(item)) ++n;
    return n;
}

// --- The list --------------------------------------------------------------------

int CineFilmListCreate() {
    // Frees an earlier list first, so calling this again does not leak.
    CineFilmListRelease();
    int16_t rows[CINE_FILM_TBL_NUM];
    int n = 0;
    // The row is the item less 60, in rising order: items 60, 63 and 68 give rows 0, 3 and 8. At
    // most eight rows are found.
    if (Held(60)) rows[n++] = 0;
    for (int row = 1; row <= 6; ++row)
        if (Held(60 + row)) rows[n++] = int16_t(row);
    if (Held(68)) rows[n++] = 8;
    if (n == 0) return 0;
    cine_menu.list = static_cast<int16_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), int(sizeof(int16_t)) * CINE_FILM_TBL_NUM));
    // A failed allocation looks like an empty list: list_num is still 0 from the release above,
    // and it is set only once the list is filled.
    if (cine_menu.list == nullptr) return 0;
    std::copy(rows, rows + n, cine_menu.list);
    return cine_menu.list_num = n;
}

void CineFilmListRelease() {
    if (cine_menu.list) heapCtrlFree(GetSystemHeapWrkP(), cine_menu.list);
    cine_menu.list = nullptr;
    cine_menu.list_num = 0;
}

int CineFilmGetNum() { return cine_menu.list_num; }

int CineFilmGetListNo(int i) { return i >= 0 && i < cine_menu.list_num ? cine_menu.list[i] : -1; }

// --- Pieces ----------------------------------------------------------------------

void CineBgAlphaInit() { cine_menu.bg_alpha = 0; }

bool CineBgFadeIn() {
    // Steps of 4 from 0 reach 32 on the eighth call.
    cine_menu.bg_alpha = std::min(cine_menu.bg_alpha + 4, 32);
    return cine_menu.bg_alpha >= 32;
}

bool CineBgFadeOut() {
    cine_menu.bg_alpha = std::max(cine_menu.bg_alpha - 4, 0);
    return cine_menu.bg_alpha == 0;
}

void CineBgDraw() { DispSqrRect(0.0f, 0.0f, 640.0f, 448.0f, 0, 0, 0, 0, uint8_t(cine_menu.bg_alpha)); }

// Without films the line is message 1 of the menu group; with films it is the help message
// numbered by the item's name.
void CineHelpSet() {
    if (cine_menu.list_num <= 0) {
        Anim2dMsgSet(kCineMenuGroup, 1);
        return;
    }
    const int name = ItemName(CsrRow());
    if (name < 0)
        Anim2dMsgSet(-1, -1);
    else
        Anim2dMsgSet(kCineHelpGroup, name);
}

void CineHelpMode(int question) {
    if (question) {
        Anim2dMsgSetType(1);
        Anim2dMsgSet(kCineMenuGroup, 0);
    } else {
        Anim2dMsgSetType(2);
        CineHelpSet();
    }
}

// Reads the pad only in the list and question states; in the others presses are ignored.
int CineMenuCtrl(int cursor) {
    const bool films = cine_menu.list_num > 0;
    if (cine_menu.state == CINE_MENU_LIST) {
        if (!films) {
            // Without films only cancel works, since there is no cursor to move and nothing to
            // choose.
            if (Trg(1, kCineSeCancel)) Close();
            return 0;
        }
        if (cine_obj) MenuMouseCsrObjId(cursor, cine_obj, kCineItemCsr);
        MenuCsrUpdate(cursor, 0);
        // A frame in which the cursor moved takes no other button.
        if (MenuCsrIsMovedSe(cursor, int(kCineSeMove))) return 0;
        // Paging needs more rows than the 7 shown, which happens only when all eight films are
        // held.
        if (cine_menu.list_num > CINE_MENU_ROWS && CheckPadRptPlaySe(int(Key(16)), -1, 0)) {
            MenuCsrPagePrevY(cursor);
            SndSePlayStd(kCineSePage);
        } else if (cine_menu.list_num > CINE_MENU_ROWS && CheckPadRptPlaySe(int(Key(17)), -1, 0)) {
            MenuCsrPageNextY(cursor);
            SndSePlayStd(kCineSePage);
        } else if (Trg(1, kCineSeCancel)) {
            Close();
        } else if (Trg(0, kCineSeDecide)) {
            // CineLayoutMain puts up the question later in this frame and moves to the question
            // state. The answer is read from the next frame on, so this press cannot answer it.
            cine_menu.state = CINE_MENU_ASK;
        }
    } else if (cine_menu.state == CINE_MENU_QUESTION) {
        if (Trg(1, kCineSeCancel)) {
            cine_menu.state = CINE_MENU_BACK;
        } else if (Trg(0, uint32_t(-1))) {
            // Only yes plays the film: a question nobody could see reads
            // its cancel answer.
            if (Anim2dMsgGetCsr(cine_menu.win) != 0) {
                cine_menu.state = CINE_MENU_BACK;
            } else {
                // The row goes through CineFilmSelect first, so a watched row 6 puts in the file
                // of row 7. Passing a file also ends a film that is already running.
                CineFilmPlayReq(GetPlyrAreaNo(), CineFilmTblGetFile(CineFilmSelect(CsrRow())));
                cine_menu.state = CINE_MENU_CHOSEN;
            }
        }
    }
    return cine_menu.state == CINE_MENU_DONE ? 1 : 0;
}

// Called by the layout for its rows item. Position and alpha are read from that item on each draw,
// so the names follow the layout's own movement and fading.
int CineMenuDrawRows(const B2D_HOOK_ARGS*) {
    const B2D_ITEM* item = B2dGetDrawItem();
    if (cine_menu.list_num <= 0 || item == nullptr) return 0;
    const int x = B2dSprGetPartData(item, B2D_PART_X);
    const int y = B2dSprGetPartData(item, B2D_PART_Y);
    const int alpha = B2dSprGetPartData(item, B2D_PART_ALPHA);
    const int top = MenuCsrGetTopY(CINE_MENU_CSR);
    const int cur = MenuCsrGetPos(CINE_MENU_CSR);
    for (int i = 0; i < CINE_MENU_ROWS && top + i < cine_menu.list_num; ++i) {
        const int name = ItemName(CineFilmGetListNo(top + i));
        // A row without a name leaves its line empty; the rows below keep their places.
        if (name < 0) continue;
        if (top + i == cur)
            SetCurColorRGB(183, 222, 226);
        else
            SetCurColorRGB(90, 153, 160);
        // Lines are 35 apart: the third one shown is at y + 70.
        MsgPrintAt(kCineNameGroup, name, x, y + kCineRowStep * i, alpha, 0, 0, 0, 0);
    }
    SetDefaultGsDrawState();
    return 0;
}

void CineLayoutMain() {
    CineBgDraw();
    const bool films = cine_menu.list_num > 0;
    // Relies on the order of the states: the cursor and scroll bar are added on the way into
    // CINE_MENU_IN and are drawn up to CINE_MENU_CANCELLED.
    if (cine_obj && films && cine_menu.state >= CINE_MENU_IN && cine_menu.state <= CINE_MENU_CANCELLED) {
        const int top = MenuCsrGetTopY(CINE_MENU_CSR);
        const int cur = MenuCsrGetPos(CINE_MENU_CSR);
        cine_obj->SetCsrPos(kCineItemCsr, 0, MenuCsrGetPosY(CINE_MENU_CSR));
        const BP_OBJ_SCROLL_POS pos = {int16_t(top), int16_t(cur), int16_t(cine_menu.list_num), CINE_MENU_ROWS};
        cine_obj->DrawScrollBar(&pos, &cine_scroll_arrows);
    }
    GetCmnFadeLayer()->Update();
    // At most one state is handled per call. It is the state CineMenuCtrl has just left, so a
    // choice made this frame already shows its effect here.
    switch (cine_menu.state) {
        case CINE_MENU_OPEN_WINDOW:
            cine_menu.win = LayoutAnimStart(5, 0);
            LayoutMsgSetKeepOpen(1);
            // Kept at alpha 0 until the layout is in; its alpha is then tied to the cursor item
            // below.
            if (cine_menu.win != -1) LayoutAnimSetAlpha(cine_menu.win, 0);
            CineHelpMode(0);
            cine_menu.state = CINE_MENU_FADE_IN;
            break;
        case CINE_MENU_FADE_IN: {
            // Load is called again each frame until it reports success.
            const bool loaded = cine_obj && cine_obj->Load();
            const bool window = !LayoutAnimIsLoading(cine_menu.win);
            if (!window || cine_menu.bg_alpha < 32) CineBgFadeIn();
            // Waits for three things in any order: the window, the full background and the layout.
            // The cursor, hook and scroll bar need the layout's handle, so they come after In.
            if (window && cine_menu.bg_alpha >= 32 && loaded) {
                cine_obj->In("in");
                const int handle = cine_obj->GetHandle();
                if (B2D_ITEM* rows = B2dCtlFindItem(handle, kCineItemRows)) B2dCtlSetItemHook(rows, &cine_rows_hook);
                cine_obj->AddCsr(kCineItemCsr, 0, kCineRowStep, 0);
                cine_obj->AddScrollBar(&cine_scroll_def);
                GetCmnFadeLayer()->SetItem(handle, kCineItemCsr);
                GetCmnFadeLayer()->Show(11);
                if (cine_menu.win != -1) LayoutAnimSetAlphaItemById(cine_menu.win, handle, kCineItemCsr);
                cine_menu.state = CINE_MENU_IN;
            }
            break;
        }
        case CINE_MENU_IN:
            if (cine_obj && cine_obj->IsInEnd()) {
                cine_menu.state = CINE_MENU_LIST;
                CineHelpSet();
            }
            break;
        case CINE_MENU_LIST:
            // Set every frame so that the help follows the cursor.
            CineHelpSet();
            break;
        case CINE_MENU_ASK:
            CineHelpMode(1);
            cine_menu.state = CINE_MENU_QUESTION;
            break;
        case CINE_MENU_BACK:
            CineHelpMode(0);
            cine_menu.state = CINE_MENU_LIST;
            break;
        case CINE_MENU_CHOSEN:
        case CINE_MENU_CANCELLED:
            // Out is called each frame until it reports its end; only then does the window close.
            if (cine_obj == nullptr || cine_obj->Out("out")) {
                CloseWindow();
                cine_menu.state = CINE_MENU_FADE_OUT;
            }
            break;
        case CINE_MENU_FADE_OUT:
            cine_menu.bg_alpha -= 4;
            // From 32 this ends on the seventh call: the step that reaches 4 goes straight to 0.
            if (cine_menu.bg_alpha <= 4) {
                cine_menu.bg_alpha = 0;
                cine_menu.state = CINE_MENU_DONE;
            }
            break;
        default:
            break;
    }
}

// --- Phase 47 --------------------------------------------------------------------

int init_Story_CineMenu() {
    for (int lock : kCineLocks) LockTblInc(lock);
    cine_menu.state = CINE_MENU_OPEN_WINDOW;
    // Remembered so that one_Story_CineMenu can go back to the phase the menu was opened from.
    cine_menu.ret_phase = GetGPhaseCtrl()->current;
    // end_Story_CineMenu tests list_num for the same condition, so the cursor and the stick
    // setting are undone exactly when they were set here.
    if (CineFilmListCreate() > 0) {
        MenuCsrInit(CINE_MENU_CSR, 1, cine_menu.list_num, 0);
        MenuCsrSetViewY(CINE_MENU_CSR, CINE_MENU_ROWS, 0);
        pad_wrk[0].stick_as_dpad = 1;
    }
    CineBgAlphaInit();
    cine_menu.win = -1;
    delete cine_obj;
    cine_obj = new BP_OBJ(kCineLayout);
    cine_menu.open = 1;
    return 1;
}

int one_Story_CineMenu() {
    // The game's frame runs and is drawn first, under the menu.
    const int change = IngameMain(9);
    IngameDrawSub(0);
    // The in-game frame takes the pause button while the menu shows no
    // window (its first frame, its fade-out): the pause runs under the menu,
    // which goes on where it stood.
    if (PauseTakeUnder(change)) return 1;
    // The state becomes done in CineLayoutMain, so the way back is requested one frame later.
    if (cine_menu.state == CINE_MENU_DONE) {
        GPhaseCtrlRequest(int16_t(cine_menu.ret_phase), 0);
        return 1;
    }
    // Input comes before the layout so that a new state is acted on in the same frame.
    CineMenuCtrl(CINE_MENU_CSR);
    CineLayoutMain();
    return 0;
}

int end_Story_CineMenu() {
    if (cine_menu.list_num > 0) {
        // This sets list_num to 0, so the test above has to come first.
        CineFilmListRelease();
        MenuCsrRelease(CINE_MENU_CSR);
        pad_wrk[0].stick_as_dpad = 0;
    }
    CloseWindow();
    if (cine_obj) {
        // The cursor, the scroll bar and the fade layer's hold on an item are undone while the
        // layout still exists; only then is it released and deleted.
        cine_obj->FreeCsr();
        cine_obj->DelScrollBar();
        GetCmnFadeLayer()->SetItemHandle(nullptr);
        GetCmnFadeLayer()->Term();
        cine_obj->Release();
        delete cine_obj;
        cine_obj = nullptr;
    }
    cine_menu.open = 0;
    for (int lock : kCineLocks) LockTblDec(lock);
    return 1;
}
