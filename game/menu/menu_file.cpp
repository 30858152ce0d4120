// The file menu (phases 62, 86 and 87).
#include "game/menu/menu_file.h"

#include <algorithm>

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dGridSpr.h"
#include "game/2d/B2dHit.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_bg.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/menu_util.h"
#include "game/2d/message.h"
#include "game/2d/msg_view.h"
#include "game/common/cap_ctl.h"
#include "game/effect/effect_flip_panel.h"
#include "game/ingame/ingame.h"
#include "game/menu/memo.h"
#include "game/outgame/finder.h"
#include "game/outgame/option_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_menu_mouse.h"

// The page view and the first-visit phase load no layout of their own: they work on the layout,
// lists and cursors that the list phase sets up here.
MENU_FILE_WRK menu_file = {};

namespace menu_file_ns {
namespace {

constexpr int kLayout = 4584;  // + the language index
constexpr int kCategoryTex = 2023;
constexpr int kTitleTex = 1973;  // + 10 x the language index + j
constexpr int kTitleTexNum = 7;
constexpr int kNoteTex = 2033;
constexpr int kCategoryPic = 2028;
constexpr int kBank = 7113;
constexpr uint32_t kSeFile = 0x1BC90000;
constexpr int kTopPhase = 57;
constexpr int kListPhase = 62;
constexpr int kDetailPhase = 86;
constexpr int kFirstPhase = 87;
constexpr int kFadeItem = 1002;

// The three grid sprites exist only from the moment the layout has loaded until the end of the
// list phase, so their users test for null.
B2D_GRID_SPR* grid_tab_csr = nullptr;
B2D_GRID_SPR* grid_tab_frame = nullptr;
B2D_GRID_SPR* grid_row_csr = nullptr;
MENU_PIC* category_pic = nullptr;
MENU_PIC* detail_pic = nullptr;
EFF_FLIP_PANEL* detail_panel = nullptr;
Menu_DrawTex category_tex;
// Each sheet holds eight titles of 256 x 32, one below the other.
Menu_DrawTex title_tex[kTitleTexNum];
Menu_DrawTex note_tex;
// The explanation window of the first visit, -1 while there is none.
int first_win = -1;

int Lang() { return GetSysWrk()->GetLanguage(); }
int Layout() { return menu_file.layout; }
uint32_t Key(int action) { return pad_key[action] & 0xFFFF; }
// Callers pass -1 as the sound when the sound depends on what the press leads to, and play it
// themselves afterwards.
bool Trg(uint32_t mask, int sound) { return CheckPadTrgPlaySe(int(mask & 0xFFFF), sound, 0) != 0; }
bool Rpt(uint32_t mask, int sound) { return CheckPadRptPlaySe(int(mask & 0xFFFF), sound, 0) != 0; }
void Se(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

// Without tabs this still gives 0, so a caller has to check tab_num or the list pointer before it
// uses the result as a tab.
int CurTab() { return menu_file.tab_num > 0 ? MenuCsrObjGetPos(&menu_file.tab_csr) : 0; }
MENU_CSR_WRK* RowCsr() { return &menu_file.row_csr[std::clamp(CurTab(), 0, MENU_FILE_TABS - 1)]; }
const MEMO_LIST* CurList() {
    const int tab = CurTab();
    return tab >= 0 && tab < menu_file.tab_num ? menu_file.list[tab] : nullptr;
}
int CurCount() {
    const MEMO_LIST* l = CurList();
    return l ? l->count : 0;
}

// The longest part stands for the whole layout. A layout with no such part counts as stopped, so
// the phases that wait on this do not hang.
bool LayoutStopped() {
    const B2D_PART* longest = B2dCtlGetLongestPart(Layout());
    return longest == nullptr || !B2dPartIsPlaying(longest);
}

// Title picture of a memo: its stage's title + 1 once found, else 0.
int TitlePic(int memo) {
    if (MemoGetStatus(memo) == 0) return 0;
    const MEMO_PAGE* page = MemoGetPage(memo, MemoGetStage(memo));
    // Picture 0 is kept for memos not yet found, which is why titles move up by one: title 12
    // becomes picture 13.
    return page ? page->title + 1 : 0;
}

// Picks the sheet and the line in it from the picture number: picture 13 is on sheet 1 at v = 5 x
// 32 = 160. The clamp only keeps the sheet index inside the array; a number of 56 or more draws
// from the last sheet.
void DrawTitle(int pic, int x, int y, uint8_t r, uint8_t g, uint8_t b, int alpha) {
    if (pic < 0) return;
    Menu_DrawTex& tex = title_tex[std::min(pic / 8, kTitleTexNum - 1)];
    tex.u = 0;
    tex.v = (pic % 8) * 32;
    tex.w = 256;
    tex.h = 32;
    tex.Draw(x, y, 0, 0, r, g, b, uint8_t(alpha), 0);
}

// Pages the rows in fixed blocks of 9: row 13 becomes view row 4 with top row 9. The top has to
// stay a multiple of 9, because the upkeep puts the cursor sprite at row % 9 while the hooks draw
// from the cursor's top row.
void PlaceRow(MENU_CSR_WRK* csr, int row) {
    MenuCsrObjSetPos(csr, row, -1, row % MENU_FILE_ROWS, -1, row - row % MENU_FILE_ROWS);
}

bool TexturesReady() {
    if (!category_tex.IsReady() || !note_tex.IsReady()) return false;
    for (Menu_DrawTex& t : title_tex)
        if (!t.IsReady()) return false;
    return true;
}

// Reads the item being drawn at this moment, so it has a meaning only inside a draw hook. With no
// such item alpha is 0, on which most of the hooks leave without drawing.
void ItemPos(int* x, int* y, int* alpha) {
    const B2D_ITEM* item = B2dGetDrawItem();
    *x = item ? B2dSprGetPartData(item, B2D_PART_X) : 0;
    *y = item ? B2dSprGetPartData(item, B2D_PART_Y) : 0;
    *alpha = item ? B2dSprGetPartData(item, B2D_PART_ALPHA) : 0;
}

}  // namespace
}  // namespace menu_file_ns

using namespace menu_file_ns;

// --- Queries -------------------------------------------------------------------

int MenuFileGetTab() { return CurTab(); }

int MenuFileGetRow() { return MenuCsrObjGetPos(RowCsr()); }

// Wraps at both ends: in a list of 12, row -1 becomes 11 and row 12 becomes 0. An empty list is
// treated as one row, which leaves the cursor on 0.
void MenuFileSetRow(int row) {
    const int count = std::max(CurCount(), 1);
    if (row < 0) row = count - 1;
    if (row >= count) row = 0;
    PlaceRow(RowCsr(), row);
}

// Gives -1 for a tab or row outside the lists, so hooks and input code can ask without checking
// first.
int MenuFileListGetMemo(int tab, int row) {
    if (tab < 0 || tab >= menu_file.tab_num || menu_file.list[tab] == nullptr) return -1;
    const MEMO_LIST* l = menu_file.list[tab];
    return row >= 0 && row < l->count ? l->memos[row] : -1;
}

int MenuFileGetMemo() { return MenuFileListGetMemo(CurTab(), MenuFileGetRow()); }

// A memo's stages are consecutive pages: a memo whose first page is 40 shows page 42 at stage 2.
int MenuFileGetMemoPage() {
    const int memo = MenuFileGetMemo();
    return memo < 0 ? -1 : memo_dat[memo].page + MemoGetStage(memo);
}

// Gives 0 when no memo is chosen; the page cursor and the page counter raise that to 1.
int MenuFileGetPageNum() {
    const int memo = MenuFileGetMemo();
    return memo < 0 ? 0 : MemoGetPageBreakNum(memo, MemoGetStage(memo));
}

// Looks outward from the current row, round the ends of the list, for the nearest memo that has
// been found, and moves the cursor there. When no other memo qualifies, the cursor stays and the
// same row is returned, which the page view takes as no change.
int MenuFileStepMemo(int direction) {
    const int count = CurCount();
    int row = MenuFileGetRow();
    if (count <= 1) return row;
    for (int i = 1; i < count; ++i) {
        // The count is added because % keeps the sign in C++: in a list of 5, one step back from
        // row 0 gives -1, then 4. One step on from row 4 gives 0.
        const int r = ((direction > 0 ? row + i : row - i) % count + count) % count;
        if (MemoGetStatus(MenuFileListGetMemo(CurTab(), r)) != 0) {
            PlaceRow(RowCsr(), r);
            row = r;
            break;
        }
    }
    return row;
}

// --- Lists ---------------------------------------------------------------------

void MenuFileListFree() {
    // Goes through all the slots rather than tab_num of them; deleting an empty slot does nothing,
    // so this may run at any time, also twice.
    for (int i = 0; i < MENU_FILE_TABS; ++i) {
        delete menu_file.list[i];
        menu_file.list[i] = nullptr;
        menu_file.tab_cat[i] = -1;
    }
    menu_file.tab_num = 0;
}

// Called by the list phase after it has cleared the focus, since a request may set the focus again
// at the end.
void MenuFileListBuild() {
    MenuFileListFree();
    const bool cleared = GetFinderStateWrk()->GetClearTotal() >= 1;
    // Before a clear, empty categories are left out and the tabs close up, so a tab number is not
    // a category number. If only categories 0 and 2 have memos, tab 1 has tab_cat 2. Each kept
    // category takes one slot, so MEMO_CATEGORY_NUM must not exceed MENU_FILE_TABS.
    for (int cat = 0; cat < MEMO_CATEGORY_NUM; ++cat) {
        MEMO_LIST* l = new MEMO_LIST(cat, cleared ? 1 : 0);
        if (!cleared && l->count < 1) {
            delete l;
            continue;
        }
        menu_file.list[menu_file.tab_num] = l;
        menu_file.tab_cat[menu_file.tab_num] = int16_t(cat);
        ++menu_file.tab_num;
    }
    // A cursor gets at least one row even when there is nothing to show, so that its position is a
    // plain 0.
    MenuCsrObjInit(&menu_file.tab_csr, 1, std::max(menu_file.tab_num, 1), 0);
    MenuCsrObjSetViewY(&menu_file.tab_csr, MENU_FILE_TAB_ROWS, 0);
    // Slots without a list get a cursor too: with no tabs at all the row queries still use cursor
    // 0, and the end of the phase releases all of them.
    for (int i = 0; i < MENU_FILE_TABS; ++i) {
        const int rows = menu_file.list[i] ? std::max<int>(menu_file.list[i]->count, 1) : 1;
        MenuCsrObjInit(&menu_file.row_csr[i], 1, rows, 0);
        MenuCsrObjSetViewY(&menu_file.row_csr[i], MENU_FILE_ROWS, 0);
    }
    // The rest applies only when the menu was opened for a certain memo. The first tab whose list
    // holds it wins; if none does, the cursors stay at the top.
    if (!MemoMenuReqIsSet()) return;
    const int memo = MemoMenuReqGetMemo();
    for (int tab = 0; tab < menu_file.tab_num; ++tab) {
        const int row = menu_file.list[tab]->IndexOf(memo);
        if (row < 0) continue;
        MenuCsrObjSetPos(&menu_file.tab_csr, tab, -1, tab % MENU_FILE_TAB_ROWS, -1, tab - tab % MENU_FILE_TAB_ROWS);
        PlaceRow(&menu_file.row_csr[tab], row);
        break;
    }
    if (MemoMenuReqIsRowSelect()) menu_file.focus = 1;
}

void MenuFileListMain(int windows) {
    const int handle = Layout();
    // The label plays once per change of focus. Input code only has to set focus, and the layout
    // follows at the next upkeep.
    if (menu_file.focus != menu_file.focus_prev) {
        BpPlayLabel(handle, menu_file.focus == 0 ? "koumoku_back" : "koumoku_next");
        menu_file.focus_prev = menu_file.focus;
    }
    const int tab = CurTab();
    const int row = MenuFileGetRow();
    if (grid_tab_csr) {
        grid_tab_csr->SetPos(0, tab % MENU_FILE_TAB_ROWS);
        grid_tab_csr->SetDisp(menu_file.focus == 0);
    }
    if (grid_tab_frame) {
        grid_tab_frame->SetPos(0, tab % MENU_FILE_TAB_ROWS);
        grid_tab_frame->SetDisp(1);
    }
    if (grid_row_csr) {
        grid_row_csr->SetPos(0, row % MENU_FILE_ROWS);
        grid_row_csr->SetDisp(menu_file.focus == 1);
    }
    if (BpCtlIsDataReady(handle) == 1) {
        const int count = CurCount();
        // The up arrow shows from the second page on, the down arrow while a later page exists:
        // with 20 memos and the cursor on row 9, page 1 of 0 to 2, both show. With no memos (0 -
        // 1) / 9 is 0, so neither does.
        MenuScrollArrowDisp(handle, 1000, 1021, 1008, 1003, row >= MENU_FILE_ROWS,
                            row / MENU_FILE_ROWS < (count - 1) / MENU_FILE_ROWS);
        static const char* const kNewMarks[MENU_FILE_TABS] = {"R fsn1", "R fsn2", "R fsn3", "R fsn4"};
        // The marks go by tab slot, not by category; a slot without a list has its mark hidden.
        for (int i = 0; i < MENU_FILE_TABS; ++i)
            B2dCtlSetItemDispByName(handle, kNewMarks[i], menu_file.list[i] && menu_file.list[i]->HasNew());
    }
    GetCmnFadeLayer()->Update();
    // The list and first-visit phases pass 1 here, the page view passes 0.
    if (windows) LayoutAnimMain();
    BpCtlMain();
}

// --- Hooks ---------------------------------------------------------------------

int MenuFileTabHook(const B2D_HOOK_ARGS*) {
    int x, y, alpha;
    ItemPos(&x, &y, &alpha);
    if (alpha == 0) return 0;
    const int top = MenuCsrObjGetTopY(&menu_file.tab_csr);
    // Stops at the last tab when there are fewer tabs than places for them.
    for (int i = 0; i < MENU_FILE_TAB_ROWS && top + i < menu_file.tab_num; ++i) {
        const int tab = top + i;
        const bool open = menu_file.list[tab] && menu_file.list[tab]->HasOpen();
        // A category with an opened memo has its name in the left half of the texture, 25 lines
        // per category, so category 2 is at v = 50. The others share the one cell at u = 128. The
        // line goes by tab_cat because the tabs may have closed up.
        category_tex.u = open ? 0 : 128;
        category_tex.v = open ? 25 * menu_file.tab_cat[tab] : 0;
        category_tex.w = 128;
        category_tex.h = 25;
        const bool cur = tab == CurTab();
        category_tex.Draw(x, y + MENU_FILE_ROW_STEP * i, 0, 0, cur ? 85 : 32, cur ? 4 : 23, cur ? 8 : 17,
                          uint8_t(alpha), 0);
    }
    SetDefaultGsDrawState();
    return 0;
}

int MenuFileListHook(const B2D_HOOK_ARGS*) {
    int x, y, alpha;
    ItemPos(&x, &y, &alpha);
    if (alpha == 0) return 0;
    const int top = MenuCsrObjGetTopY(RowCsr());
    const int cur = MenuFileGetRow();
    // Draws from the cursor's top row and stops at the end of the list, so the last page may be
    // shorter than 9. A memo not yet found still takes its row, with picture 0.
    for (int i = 0; i < MENU_FILE_ROWS && top + i < CurCount(); ++i) {
        const int memo = MenuFileListGetMemo(CurTab(), top + i);
        const bool on = top + i == cur;
        DrawTitle(TitlePic(memo), x, y + MENU_FILE_ROW_STEP * i, on ? 65 : 48, on ? 3 : 28, on ? 6 : 14, alpha);
    }
    SetDefaultGsDrawState();
    return 0;
}

int MenuFileCsrTitleHook(const B2D_HOOK_ARGS*) {
    int x, y, alpha;
    ItemPos(&x, &y, &alpha);
    const int memo = MenuFileGetMemo();
    if (alpha == 0 || memo < 0) return 0;
    // The same colour that the list gives to rows without the cursor.
    DrawTitle(TitlePic(memo), x, y, 48, 28, 14, alpha);
    SetDefaultGsDrawState();
    return 0;
}

int MenuFileNewHook(const B2D_HOOK_ARGS*) {
    int x, y, alpha;
    ItemPos(&x, &y, &alpha);
    if (alpha == 0) return 0;
    const int tab = CurTab();
    const int top = MenuCsrObjGetTopY(RowCsr());
    for (int i = 0; i < MENU_FILE_ROWS && top + i < CurCount(); ++i) {
        // Only status 1 gets a mark; status 0 is a memo not yet found.
        if (MemoGetStatus(MenuFileListGetMemo(tab, top + i)) != 1) continue;
        note_tex.u = 0;
        // Varies the mark between four cells of 28 lines so that neighbouring rows differ: tab 1,
        // row 2 gives (3 + 0 + 2) % 4 = 1, so v = 28. It goes by the row on screen, not by the
        // memo, so a mark's look changes when the list is paged.
        note_tex.v = ((tab * 3 + (tab / 4) * 2 + i) % 4) * 28;
        note_tex.w = 96;
        note_tex.h = 28;
        note_tex.Draw(x, y + MENU_FILE_ROW_STEP * i, 0, 0, 128, 128, 128, uint8_t(alpha), 0);
    }
    SetDefaultGsDrawState();
    return 0;
}

int MenuFileCategoryHook(const B2D_HOOK_ARGS*) {
    int x, y, alpha;
    ItemPos(&x, &y, &alpha);
    // Without tabs tab_cat[0] is -1, which would ask for the picture before the first category's.
    if (alpha == 0 || category_pic == nullptr || menu_file.tab_num == 0) return 0;
    category_pic->request = kCategoryPic + menu_file.tab_cat[CurTab()];
    // Stepped once although it is drawn twice below, so the picture advances once per frame.
    category_pic->Step();
    // An item alpha of 128 is full, so 128 gives 1.0 and 64 gives 0.5.
    category_pic->scale = float(alpha) / 128.0f;
    // The same picture is drawn twice: first turned by -90 and moved by (252, 211), then upright
    // at the item's own place. The rotation has to be set back to 0 in between.
    category_pic->rot = -90;
    category_pic->x = x + 252;
    category_pic->y = y + 211;
    category_pic->Draw();
    category_pic->rot = 0;
    category_pic->x = x;
    category_pic->y = y;
    category_pic->Draw();
    SetDefaultGsDrawState();
    return 0;
}

int MenuFileTextHook(const B2D_HOOK_ARGS*) {
    const B2D_ITEM* item = B2dGetDrawItem();
    const int memo = MenuFileGetMemo();
    if (item == nullptr || memo < 0) return 0;
    const MEMO_PAGE* page = MemoGetPage(memo, MemoGetStage(memo));
    if (page == nullptr) return 0;
    // The item's colour is packed with red in the lowest byte: 0x0E1C30 is red 48, green 28, blue
    // 14.
    const uint32_t rgb = uint32_t(B2dSprGetPartData(item, B2D_PART_RGB));
    SetCurColorRGB(uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16));
    // The page has to be chosen before the print call, which is given only the text number. The
    // cursor counts pages from 0.
    MsgSetPage(MenuCsrGetPos(MENU_FILE_PAGE_CSR));
    MsgPrintPageZ(MEMO_TEXT_GROUP, page->text, B2dSprGetPartData(item, B2D_PART_X),
                  B2dSprGetPartData(item, B2D_PART_Y), 45, B2dSprGetPartData(item, B2D_PART_ALPHA), 0, 0, 3);
    SetDefaultGsDrawState();
    return 0;
}

int MenuFilePicHook(const B2D_HOOK_ARGS*) {
    int x, y, alpha;
    ItemPos(&x, &y, &alpha);
    const int memo = MenuFileGetMemo();
    const MEMO_PAGE* page = memo >= 0 ? MemoGetPage(memo, MemoGetStage(memo)) : nullptr;
    if (detail_pic == nullptr) return 0;
    // Only picture numbers 1872 to 1971 are passed on; a page with another number, or no page at
    // all, requests -2 instead.
    detail_pic->request = page && page->pic >= 1872 && page->pic <= 1971 ? page->pic : -2;
    // Unlike the category picture, this one is stepped at alpha 0 too, so a request is taken up
    // while the item is still invisible. It is drawn at the position that the page view's init
    // stored, not at the item's present one.
    detail_pic->Step();
    detail_pic->scale = float(alpha) / 128.0f;
    detail_pic->Draw();
    SetDefaultGsDrawState();
    return 0;
}

int MenuFilePanelHook(const B2D_HOOK_ARGS*) {
    const B2D_ITEM* item = B2dGetDrawItem();
    if (item == nullptr || detail_panel == nullptr) return 0;
    // The panel moves on by one step per draw of its item.
    EffFlipPanelStep(detail_panel);
    const int x = B2dSprGetPartData(item, B2D_PART_X), y = B2dSprGetPartData(item, B2D_PART_Y);
    // The panel takes corners, not a size: an item at x 100 with width 200 gives 100 and 300.
    const int rect[4] = {x, y, x + B2dSprGetPartData(item, B2D_PART_W), y + B2dSprGetPartData(item, B2D_PART_H)};
    const uint32_t rgb = uint32_t(B2dSprGetPartData(item, B2D_PART_RGB));
    const int colour[4] = {int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF),
                           B2dSprGetPartData(item, B2D_PART_ALPHA)};
    // Draws with the layout item's own texture, so what the panel shows is chosen by the layout.
    EffFlipPanelDraw(detail_panel, uint64_t(B2dSprGetPartData(item, B2D_PART_TEX)), rect, colour);
    return 0;
}

int MenuFilePageNumHook(const B2D_HOOK_ARGS*) {
    int x, y, alpha;
    ItemPos(&x, &y, &alpha);
    // Shows at least one page, to match the page cursor, which also has at least one.
    const int pages = std::max(MenuFileGetPageNum(), 1);
    const int page = MenuCsrGetPos(MENU_FILE_PAGE_CSR) + 1;
    B2dHookPrintNumber(page, 1, 1, x, y, 0x808080, alpha, 0);
    const uint8_t* sep = GetMsgDataAddr(130, 6);
    // The separator's width depends on the language's text, so it is measured and the total is put
    // behind it: with a width of 10 the total starts at x + 26.
    const int w = sep ? MsgGetLineWidth(sep, nullptr) : 0;
    B2dHookPrintMsg(130, 6, 0, x + 16, y, 0x808080, alpha, 0);
    B2dHookPrintNumber(pages, 1, 1, x + 16 + w, y, 0x808080, alpha, 0);
    SetDefaultGsDrawState();
    return 0;
}

// --- Phase 62 ------------------------------------------------------------------

int init_StoryMenu_File() {
    // Runs over many frames: step 0 asks for the loads, step 1 waits for them and sets up what
    // needs the layout, and the last step keeps the page running until its opening animation has
    // stopped.
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0: {
            // Cancel returns to this phase, and the end of the phase decides by it whether the
            // background stops.
            menu_file.came_from = GetGPhaseCtrl()->current;
            menu_file.focus = 0;
            menu_file.focus_prev = 0;
            menu_file.started = 0;
            MenuFileListBuild();
            category_tex.Load(kCategoryTex + Lang());
            for (int j = 0; j < kTitleTexNum; ++j) title_tex[j].Load(kTitleTex + 10 * Lang() + j);
            note_tex.Load(kNoteTex + Lang());
            menu_file.layout = BpCtlLoadReq(kLayout + Lang(), nullptr);
            SndSeBankLoad(kBank);
            node->step = 1;
            return 0;
        }
        case 1: {
            // The full upkeep does not run before the layout is there, so the layout system is
            // stepped here for the load to go on.
            BpCtlMain();
            // The bank was asked for once above (its one release is at the
            // end); a refused bank is not waited for.
            if (BpCtlIsLoading(Layout()) || !TexturesReady() || !SndSeBankIsLoaded(kBank)) return 0;
            // A request for a certain row opens the page with the rows already in focus, which has
            // an animation of its own.
            BpPlayLabel(Layout(), MemoMenuReqIsRowSelect() ? "koumoku_in" : "in");
            // Without this the first upkeep would see a change of focus and play the tab-to-row
            // label over the opening animation.
            menu_file.focus_prev = menu_file.focus;
            CmnFadeLayerShowItem(1, Layout(), kFadeItem);
            const int file = kLayout + Lang();
            grid_tab_csr = new B2D_GRID_SPR(file, 1019, 0, MENU_FILE_ROW_STEP);
            grid_tab_frame = new B2D_GRID_SPR(file, 1020, 0, MENU_FILE_ROW_STEP);
            grid_row_csr = new B2D_GRID_SPR(file, 1018, 0, MENU_FILE_ROW_STEP);
            // Ties each hook to a layout item by its number; the entry without a function closes
            // the list.
            static const B2D_HOOK_REC kHooks[] = {
                {MenuFileTabHook, 0, 1028, nullptr},      {MenuFileListHook, 0, 1029, nullptr},
                {MenuFileCsrTitleHook, 0, 1059, nullptr}, {MenuFileNewHook, 0, 1030, nullptr},
                {MenuFileCategoryHook, 0, 1024, nullptr}, {MenuFileTextHook, 0, 1057, nullptr},
                {MenuFilePicHook, 0, 1058, nullptr},      {MenuFilePanelHook, 0, 1009, nullptr},
                {MenuFilePageNumHook, 0, 1061, nullptr},  {nullptr, 0, -1, nullptr},
            };
            B2dSetHookList(Layout(), kHooks);
            B2dSprSetDisp(B2dCtlFindItem(Layout(), 1039), 0);
            delete category_pic;
            category_pic = new MENU_PIC(0);
            node->step = 2;
            return 0;
        }
        default:
            MenuFileListMain(1);
            return LayoutStopped() ? 1 : 0;
    }
}

int one_StoryMenu_File() {
    MenuFileListMain(1);
    // The flag is set before the request, so on returning from the explanation the list goes on
    // instead of asking for it again.
    if (memo_flg[1] == 0) {
        memo_flg[1] = 1;
        GPhaseCtrlRequest(kFirstPhase, 0);
        return 1;
    }
    menu_file.started = 1;
    if (menu_file.focus == 0) {
        // The mouse acts on the cursor before its update, so both kinds of input pass through the
        // one check for movement below.
        if (grid_tab_csr) MenuMouseCsrGrid(&menu_file.tab_csr, grid_tab_csr, Layout());
        MenuCsrObjUpdate(&menu_file.tab_csr, 0);
        // A frame in which the cursor moved takes no button, so a press never acts on a tab the
        // player has only just reached.
        if (MenuCsrObjIsMovedSe(&menu_file.tab_csr, int(SND_SE_CURSOR))) return 0;
        // Confirm and both ways of going right do the same here: they enter the rows. With no tabs
        // there is nothing to enter, so the press is refused.
        if (Trg(Key(0) | PAD_RIGHT | Key(15), -1)) {
            if (menu_file.tab_num > 0) {
                menu_file.focus = 1;
                Se(kSeFile);
            } else {
                Se(SND_SE_REFUSE);
            }
        } else if (Trg(Key(1), int(SND_SE_CANCEL))) {
            // With no phase to return to, the page stays open.
            if (menu_file.came_from != -1) {
                GPhaseCtrlRequest(menu_file.came_from, 0);
                return 1;
            }
        }
        return 0;
    }
    MENU_CSR_WRK* csr = RowCsr();
    if (grid_row_csr) MenuMouseCsrGrid(csr, grid_row_csr, Layout());
    MenuCsrObjUpdate(csr, 0);
    if (MenuCsrObjIsMovedSe(csr, int(SND_SE_CURSOR))) return 0;
    // Jumping by pages is offered only when the list is longer than one page; holding the button
    // repeats it.
    if (CurCount() > MENU_FILE_ROWS && Rpt(Key(16), -1)) {
        MenuCsrObjPagePrevY(csr);
        Se(kSeFile);
    } else if (CurCount() > MENU_FILE_ROWS && Rpt(Key(17), -1)) {
        MenuCsrObjPageNextY(csr);
        Se(kSeFile);
    } else if (Trg(Key(0), -1)) {
        // A memo not yet found has a row but no page to show, so it is refused.
        if (MemoGetStatus(MenuFileGetMemo()) != 0) {
            Se(kSeFile);
            GPhaseCtrlRequest(kDetailPhase, 0);
            return 1;
        }
        Se(SND_SE_REFUSE);
    } else if (Trg(Key(1) | PAD_LEFT | Key(14), -1)) {
        // The upkeep has already run this frame, so the label for the change plays in the next
        // one.
        menu_file.focus = 0;
        Se(kSeFile);
    }
    return 0;
}

int end_StoryMenu_File() {
    GPHASE_NODE* node = GPhaseLeaf();
    // The first call only starts the closing animation; nothing is released until it has stopped,
    // since the hooks still draw with these textures and lists.
    if (node->step == 0) {
        BpPlayLabel(Layout(), "out");
        node->step = 1;
        return 0;
    }
    MenuFileListMain(1);
    if (!LayoutStopped()) return 0;
    // The background goes on when the story menu's top page is next or when the request carries a
    // link. The link has to be read here, before the request is cleared below.
    if (menu_file.came_from != kTopPhase && MemoMenuReqGetLink() == 0) MenuBgStop();
    delete grid_tab_csr;
    delete grid_tab_frame;
    delete grid_row_csr;
    grid_tab_csr = grid_tab_frame = grid_row_csr = nullptr;
    delete category_pic;
    category_pic = nullptr;
    category_tex.Release();
    for (Menu_DrawTex& t : title_tex) t.Release();
    note_tex.Release();
    // The fade layer points at an item of this layout and has to let go of it before the layout is
    // released.
    GetCmnFadeLayer()->SetItemHandle(nullptr);
    if (Layout() >= 0) BpCtlRelease(Layout());
    menu_file.layout = -1;
    SndSeBankRelease(kBank, 0);
    // These undo the cursor set-up of the list build, which is made again at the next opening.
    MenuCsrObjRelease(&menu_file.tab_csr);
    for (MENU_CSR_WRK& c : menu_file.row_csr) MenuCsrObjRelease(&c);
    MenuFileListFree();
    // Clears the request, so the next opening does not jump to the same memo again.
    MemoMenuReqInit();
    memo_flg[1] = 1;
    return 1;
}

// --- Phase 87: the first visit ---------------------------------------------------

int init_StoryMenu_FileFirst() { return 1; }
int end_StoryMenu_FileFirst() { return 1; }

int one_StoryMenu_FileFirst() {
    MenuFileListMain(1);
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        // Lets the list stand for 30 frames first, or 25 in PAL mode, which is about the same time
        // at the lower frame rate. The window opens on the 30th call.
        if (int(++node->timer) < (GetPALMode() ? 25 : 30)) return 0;
        first_win = LayoutAnimStart(1, 0);
        MsgViewSetMode(2);
        MsgViewSetMsg(99, 0);
        GetCmnFadeLayer()->Switch(14, 30);
        node->step = 1;
        return 0;
    }
    // Closed (4), or already freed by the windows' step.
    const int state = first_win != -1 ? LayoutAnimGetState(first_win) : 4;
    // Waits as long as the window is in any other state.
    if (state != 4 && state != 0) return 0;
    // Reset even after a normal close, and the handle is cleared so that the next visit starts
    // without one.
    if (first_win != -1) LayoutAnimReset(first_win);
    first_win = -1;
    GetCmnFadeLayer()->Switch(1, 30);
    // Ties the fade layer to the list layout's item again before going back to the list.
    GetCmnFadeLayer()->SetItem(Layout(), kFadeItem);
    GPhaseCtrlRequest(kListPhase, 0);
    return 1;
}

// --- Phase 86: the page view ----------------------------------------------------

namespace {
void MenuFilePagerInit() {
    // One entry per page of the chosen memo. It has to be made again whenever the memo changes,
    // because the number of pages differs.
    MenuCsrInit(MENU_FILE_PAGE_CSR, 1, std::max(MenuFileGetPageNum(), 1), 1);
}
}  // namespace

int init_StoryMenu_FileDetail() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        // Tells the page view how it was opened: only from the list may it step to other memos,
        // and cancel returns to this phase.
        menu_file.detail_from = GetGPhaseCtrl()->current;
        MenuFilePagerInit();
        delete detail_pic;
        detail_pic = new MENU_PIC(0);
        // Takes the picture's place from the layout once; if the item is missing, the picture
        // keeps its default position.
        if (const B2D_ITEM* at = B2dCtlFindItem(Layout(), 1058)) {
            detail_pic->x = B2dSprGetPartData(at, B2D_PART_X);
            detail_pic->y = B2dSprGetPartData(at, B2D_PART_Y);
        }
        delete detail_panel;
        detail_panel = new EFF_FLIP_PANEL;
        EffFlipPanelInit(detail_panel);
        detail_panel->reserved = 0;
        detail_panel->ofs = -25.0f;
        detail_panel->scale_w = 1.12f;
        detail_panel->scale_h = 1.28f;
        // A memo counts as read as soon as it is opened, not when its last page has been shown.
        MemoSetRead(MenuFileGetMemo());
        BpPlayLabel(Layout(), "syousai_next");
        // The panel flips in only when the page view was opened from the list.
        if (menu_file.detail_from == kListPhase) EffFlipPanelStart(detail_panel, 1, 5, 24, 30);
        GetCmnFadeLayer()->Switch(5, 30);
        node->step = 1;
        return 0;
    }
    MenuFileListMain(0);
    return LayoutStopped() ? 1 : 0;
}

int one_StoryMenu_FileDetail() {
    MenuFileListMain(0);
    Vantor_MenuMouseConfirm();
    // Page and memo are noted before any input is handled; comparing them at the end catches a
    // change by cursor, button or step alike.
    const int page = MenuCsrGetPos(MENU_FILE_PAGE_CSR);
    MenuCsrUpdate(MENU_FILE_PAGE_CSR, 0);
    const bool from_list = menu_file.detail_from == kListPhase;
    const int memo = MenuFileGetMemo();
    // Opened from anywhere else, the view stays on its one memo.
    if (from_list && Rpt(Key(16), -1)) {
        MenuFileStepMemo(-1);
    } else if (from_list && Rpt(Key(17), -1)) {
        MenuFileStepMemo(1);
    } else if (Trg(Key(0), -1)) {
        const int next = MenuCsrGetPos(MENU_FILE_PAGE_CSR) + 1;
        // Confirm turns the page but does not wrap: with 3 pages, page 1 goes on to 2, and on page
        // 2 the press does nothing.
        if (next < std::max(MenuFileGetPageNum(), 1)) MenuCsrSetPos(MENU_FILE_PAGE_CSR, next);
    } else if (Trg(Key(1), int(SND_SE_CANCEL))) {
        GPhaseCtrlRequest(menu_file.detail_from, 0);
        return 1;
    }
    // A new memo needs a page cursor of its own length, starting again at its first page; the old
    // one is released first. The check for a turned page comes second, so a change of memo sounds
    // once.
    if (MenuFileGetMemo() != memo) {
        Se(kSeFile);
        MenuCsrRelease(MENU_FILE_PAGE_CSR);
        MenuFilePagerInit();
        MemoSetRead(MenuFileGetMemo());
    } else if (MenuCsrGetPos(MENU_FILE_PAGE_CSR) != page) {
        Se(kSeFile);
    }
    return 0;
}

int end_StoryMenu_FileDetail() {
    GPHASE_NODE* node = GPhaseLeaf();
    // As in the list phase, the closing animation plays out before the picture and the panel go.
    if (node->step == 0) {
        BpPlayLabel(Layout(), "syousai_back");
        GetCmnFadeLayer()->Switch(1, 30);
        node->step = 1;
        return 0;
    }
    MenuFileListMain(0);
    if (!LayoutStopped()) return 0;
    delete detail_pic;
    detail_pic = nullptr;
    // The camera is restored through the panel, so this has to come before the delete.
    if (detail_panel) EffFlipPanelCamRestore(detail_panel);
    delete detail_panel;
    detail_panel = nullptr;
    MenuCsrRelease(MENU_FILE_PAGE_CSR);
    MsgReset();
    return 1;
}
