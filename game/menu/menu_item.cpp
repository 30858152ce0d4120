/*
 * Runs the item page of the story menu: two tabs of held items, a question before one is used, and
 * a notice when it cannot be. Init builds a filtered list and a cursor per tab, loads the layout
 * and hangs the draw hooks on it. The main phase is a small state machine on item_menu_step,
 * followed each frame by ItemMenuUpdate, which carries the state over to the layout. The hooks
 * read the same lists and cursors while the layout draws, so end frees them only after the closing
 * animation has stopped.
 */
#include "game/menu/menu_item.h"

#include "game/2d/B2dBase.h"
#include "game/2d/B2dGridSpr.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/bp_obj.h"
#include "game/2d/hud_layout.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/menu_util.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/menu/menu_page_util.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_dmg.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_menu_mouse.h"

// ---- The filtered list ------------------------------------------------------------

ITEM_MENU_LIST::ITEM_MENU_LIST(int type_mask, int world_mask, int use_mask)
    : type(int16_t(type_mask)), world(int16_t(world_mask)), use(int16_t(use_mask)) {}

ITEM_MENU_LIST::~ITEM_MENU_LIST() { Free(); }

// The array comes from the system heap and has to go back there, not to delete. Pointer and count
// are cleared together, so a second call does nothing.
void ITEM_MENU_LIST::Free() {
    if (items != nullptr) heapCtrlFree(GetSystemHeapWrkP(), items);
    items = nullptr;
    count = 0;
}

namespace item_menu {
namespace {

// Set once the page has asked for another phase this frame: its main step
// is then done.
bool page_left = false;

// Only asks for the change and notes it; the frame still runs to its end, and the main phase then
// returns 1.
void Leave(int phase) {
    GPhaseCtrlRequest(int16_t(phase), 0);
    page_left = true;
}

// An item needs a held count above 0 and at least one bit in common with each mask. A mask of -1
// lets everything pass. The mask 0x30 takes an item of kind 0x10 and leaves out one of kind 0x01.
bool Matches(const ITEM_MENU_LIST& list, int item) {
    const int16_t* held = ItemGetCnt(item);
    if (held == nullptr || *held <= 0) return false;
    const ITEM_DAT& dat = item_dat[item];
    if (list.type != -1 && (list.type & dat.kind) == 0) return false;
    if (list.world != -1 && (list.world & dat.world) == 0) return false;
    if (list.use != -1 && (list.use & dat.menu) == 0) return false;
    return true;
}

}  // namespace
}  // namespace item_menu

// Counts first, so that the array can be made to fit exactly: 5 matches take 10 bytes. With write
// 0 it only counts and leaves the list as it is. The second pass applies the same test, so it
// fills just the places that were counted. With no match or no memory the list ends up empty, with
// count 0.
int ITEM_MENU_LIST::Fill(int write) {
    int n = 0;
    for (int item = 0; item < ITEM_NUM; ++item)
        if (item_menu::Matches(*this, item)) ++n;
    if (!write) return n;
    Free();
    if (n == 0) return 0;
    items = static_cast<int16_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), n * int(sizeof(int16_t))));
    if (items == nullptr) return 0;
    for (int item = 0; item < ITEM_NUM; ++item)
        if (item_menu::Matches(*this, item)) items[count++] = int16_t(item);
    return count;
}

// ---- Page state -----------------------------------------------------------------

namespace item_menu {
namespace {

constexpr int kLayout = 4579;  // + the language index
constexpr int kAlphaItem = 1027;
constexpr int kPicItem = 1049;
constexpr int kHelpGroup = 85;
constexpr int kNameGroup = 86;
constexpr int kAskGroup = 97;
constexpr int kTabMouseWidth = 138;
// Kind bits of the two tabs; they share none, so an item with a single kind bit appears in one tab
// only.
constexpr int kTabA = 0x0F;
constexpr int kTabB = 0x30;
constexpr int kUseFilter = 0x0F;
// The steps of the page: 2 browses, 3 opens the question and 4 waits for the answer, 5 opens a
// refusal and 6 waits for it to close, 7 opens the notice that there are no items and 8 waits for
// that.
constexpr int kStepBrowse = 2;
constexpr int kStepNone = 7;
constexpr int kStepNoneWait = 8;
const char* const kTabLabel[2] = {"tabA", "tabB"};
const char* const kTabIn[2] = {"tabA_in", "tabB_in"};
const char* const kTabOut[2] = {"tabA_out", "tabB_out"};

ITEM_MENU_LIST* item_menu_list[2] = {nullptr, nullptr};
MENU_CSR_WRK item_menu_csr[2];
int item_menu_tab = 0;
// The tab the layout shows at present. ItemMenuUpdate plays a tab's label when the two differ.
int item_menu_tab_old = 0;
int item_menu_step = 0;
int item_menu_layout = -1;
int item_menu_wdw = -1;
MENU_PAGE_MSG item_menu_msg_anim;
int item_menu_item = -1;  // the item asked about
HUD_LAYOUT* item_menu_hud = nullptr;
// An item's picture comes in two parts with consecutive numbers, shown side by side.
MENU_PIC* item_menu_pic[2] = {nullptr, nullptr};
// Picture number last passed on; -1 is neither a picture nor the -2 for no picture, so the first
// draw makes a request.
int item_menu_pic_asked = -1;
B2d_ScrollBar3* item_menu_bar = nullptr;
B2D_GRID_SPR* item_menu_csl = nullptr;

int File() { return kLayout + GetSysWrk()->GetLanguage(); }
int Count(int tab) { return item_menu_list[tab] != nullptr ? item_menu_list[tab]->count : 0; }
MENU_CSR_WRK* Csr(int tab) { return &item_menu_csr[tab]; }
int CsrIndex(int tab) { return MenuCsrObjGetPos(Csr(tab)); }
// Gives -1 while the tab has no list, which callers catch with their range check.
int CsrItem() {
    return item_menu_list[item_menu_tab] != nullptr ? item_menu_list[item_menu_tab]->Get(CsrIndex(item_menu_tab))
                                                    : -1;
}

// An empty tab still gets one row, so its cursor has a valid position 0.
void CsrInit(int tab) {
    const int rows = Count(tab) > 0 ? Count(tab) : 1;
    MenuCsrObjInit(Csr(tab), 1, rows, 0);
    MenuCsrObjSetViewY(Csr(tab), ITEM_MENU_ROWS, 0);
}

void SetHelp() {
    const int item = CsrItem();
    if (item >= 0 && item < ITEM_NUM)
        MenuWdwSetMsg(kHelpGroup, item_dat[item].name);
    else
        MenuWdwSetMsg(-1, -1);
}

// After an item was used up: the tab's list again, the cursor kept on its
// view row, one row up when it was on the last.
void Rebuild(int tab) {
    // Position and view row have to be read before the cursor is released.
    const int index = CsrIndex(tab);
    int view_row = MenuCsrObjGetViewPosY(Csr(tab));
    MenuCsrObjRelease(Csr(tab));
    item_menu_list[tab]->Build();
    CsrInit(tab);
    const int count = Count(tab);
    if (count == 0) return;
    int pos = index;
    // Keeps the page still when the last item goes: with 8 items, position 7 and view row 5, the
    // top is 2. After one is gone, position 6 and view row 4 give top 2 again.
    if (pos >= count) {
        pos = count - 1;
        if (view_row > 0) --view_row;
    }
    // A view row below the position would make the top row negative.
    if (view_row > pos) view_row = pos;
    MenuCsrObjSetPos(Csr(tab), pos, -1, view_row, -1, pos - view_row);
}

// When the tab has run empty, goes over to the other one, or to the notice if that is empty as
// well. The xor turns 0 into 1 and 1 into 0.
void ToBrowse() {
    item_menu_step = kStepBrowse;
    if (Count(item_menu_tab) > 0) return;
    if (Count(item_menu_tab ^ 1) > 0)
        item_menu_tab ^= 1;
    else
        item_menu_step = kStepNone;
}

void Mouse() {
    Vantor_MenuBox box;
    // Both tab names lie in one box, which is split 138 pixels from its left: a box 300 wide gives
    // the first tab 138 and the second the remaining 162. Nothing is passed on for the second tab
    // if no width is left.
    if (Vantor_MenuMouseNameBox(item_menu_layout, kTabLabel[item_menu_tab], &box)) {
        Vantor_MenuBox a = box, b = box;
        a.width = float(kTabMouseWidth);
        b.x += float(kTabMouseWidth);
        b.width -= float(kTabMouseWidth);
        MenuMouseTab(item_menu_tab, 0, &a, 2, 2);
        if (b.width > 0.0f) MenuMouseTab(item_menu_tab, 1, &b, 2, 2);
    }
    if (item_menu_csl != nullptr) MenuMouseCsrGrid(Csr(item_menu_tab), item_menu_csl, item_menu_layout);
}

void Browse() {
    item_menu_step = kStepBrowse;
    // Set before the input is handled, so after a move the help text follows one frame later.
    SetHelp();
    Mouse();
    MENU_CSR_WRK* csr = Csr(item_menu_tab);
    MenuCsrObjUpdate(csr, 0);
    // A frame that moved the cursor takes no button, so a press cannot act on a row only just
    // reached.
    if (MenuCsrObjIsMovedSe(csr, int(SND_SE_CURSOR))) return;
    if (Count(item_menu_tab) > ITEM_MENU_ROWS) {
        if (MenuTrg(pad_key[16], int(SND_SE_PAGE))) {
            MenuCsrObjPagePrevY(csr);
            return;
        }
        if (MenuTrg(pad_key[17], int(SND_SE_PAGE))) {
            MenuCsrObjPageNextY(csr);
            return;
        }
    }
    // With two tabs, left and right do the same: both go to the other tab. It is refused when that
    // tab is empty, so browsing does not end up on an empty list.
    if (MenuTrg(pad_key[14] | PAD_LEFT, -1) || MenuTrg(pad_key[15] | PAD_RIGHT, -1)) {
        if (Count(item_menu_tab ^ 1) == 0) {
            MenuSe(SND_SE_REFUSE);
        } else {
            MenuSe(SND_SE_PAGE);
            item_menu_tab ^= 1;
        }
        return;
    }
    if (MenuTrg(pad_key[0], -1)) {
        const int item = CsrItem();
        // The range is checked before the count is read, so an empty tab does not reach ItemGetCnt
        // with -1.
        if (item < 0 || item >= ITEM_NUM || *ItemGetCnt(item) < 1) return;
        item_menu_item = item;
        // Any reason against use leads to the refusal, 0 to the question. The item is kept because
        // the question is answered frames later.
        item_menu_step = ItemMenuUseCheck(item_menu_tab, CsrIndex(item_menu_tab)) != 0 ? 5 : 3;
        return;
    }
    if (MenuTrg(pad_key[1], int(SND_SE_CANCEL))) Leave(MenuGetTopPhase());
}

}  // namespace
}  // namespace item_menu

// ---- Queries ------------------------------------------------------------------------

int ItemMenuUseCheck(int tab, int row) {
    using namespace item_menu;
    // Returns 0 when the item can be used, otherwise the reason: 1 for no valid item or one that
    // cannot be used from the menu, 2 for a film without a ready finder or healing at full health,
    // 3 for the film already loaded. The refusal step turns these into message numbers.
    const int item = tab >= 0 && tab < 2 && item_menu_list[tab] != nullptr ? item_menu_list[tab]->Get(row) : -1;
    // The range test stands first because the later tests index item_dat with the item.
    if (item < 0 || item >= ITEM_NUM || !ItemCanUse(item, 1) || (item_dat[item].menu & (1 | 4)) == 0) return 1;
    const ITEM_DAT& dat = item_dat[item];
    if (dat.kind & ITEM_KIND_FILM) {
        if (!GetPhotoModeWrk()->IsFinderReady()) return 2;
        if (FilmGetType(GetFilmWrk()) == item) return 3;
    }
    if ((dat.kind & ITEM_KIND_HEAL) && PlyrGetHpRate() == 1.0f) return 2;
    return 0;
}

int ItemMenuGetTab() { return item_menu::item_menu_tab; }
int ItemMenuGetStep() { return item_menu::item_menu_step; }
int ItemMenuGetCsrIndex(int tab) { return tab == 0 || tab == 1 ? item_menu::CsrIndex(tab) : -1; }
int ItemMenuGetCsrViewRow(int tab) {
    return tab == 0 || tab == 1 ? MenuCsrObjGetViewPosY(item_menu::Csr(tab)) : -1;
}
const ITEM_MENU_LIST* ItemMenuGetList(int tab) { return tab == 0 || tab == 1 ? item_menu::item_menu_list[tab] : nullptr; }
const MENU_PIC* ItemMenuGetPic(int i) { return i == 0 || i == 1 ? item_menu::item_menu_pic[i] : nullptr; }

void ItemMenuUpdate() {
    using namespace item_menu;
    const int layout = item_menu_layout;
    // While the page shows its no-items state, no tab label may play over it.
    if (item_menu_tab != item_menu_tab_old && item_menu_step != kStepNone && item_menu_step != kStepNoneWait) {
        BpPlayLabel(layout, kTabLabel[item_menu_tab]);
        item_menu_tab_old = item_menu_tab;
    }
    MENU_CSR_WRK* csr = Csr(item_menu_tab);
    if (item_menu_csl != nullptr) item_menu_csl->SetPos(0, MenuCsrObjGetViewPosY(csr));
    if (item_menu_bar != nullptr) {
        // The count is passed in every frame, since it shrinks when an item is used up.
        item_menu_bar->SetRange(Count(item_menu_tab), ITEM_MENU_ROWS);
        item_menu_bar->Draw(MenuCsrObjGetViewPosY(csr), MenuCsrObjGetTopY(csr));
        MenuScrollArrowDisp(layout, 1022, 1006, 1023, 1007, item_menu_bar->CanScrollUp(),
                            item_menu_bar->CanScrollDown());
    }
    GetCmnFadeLayer()->Update();
    LayoutAnimMain();
    if (item_menu_hud != nullptr) item_menu_hud->Main();
    BpCtlMain();
}

// ---- Phase 59 -----------------------------------------------------------------------

int init_StoryMenu_Item() {
    using namespace item_menu;
    // Step 0 builds the lists and asks for the loads, step 1 waits and then sets up what needs the
    // layout, and the last step runs the page until its opening animation has stopped.
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0: {
            const int world = ItemGetWorldKind(ingame_wrk.world);
            for (int tab = 0; tab < 2; ++tab) {
                delete item_menu_list[tab];
                item_menu_list[tab] = new ITEM_MENU_LIST(tab == 0 ? kTabA : kTabB, world, kUseFilter);
                item_menu_list[tab]->Build();
                CsrInit(tab);
            }
            item_menu_step = 0;
            item_menu_tab = item_menu_tab_old = 0;
            // Opens on the second tab when the first is empty. The old tab is set along with it,
            // so no change of tab is seen. With both empty the page starts on the notice.
            if (Count(0) == 0) {
                item_menu_tab = item_menu_tab_old = 1;
                if (Count(1) == 0) item_menu_step = kStepNone;
            }
            item_menu_layout = BpCtlLoadReq(File(), nullptr);
            item_menu_wdw = LayoutAnimStart(8, 0);
            // Flag 2 is taken off again in the next step, once everything has loaded; flag 4
            // stays.
            if (item_menu_wdw >= 0) LayoutAnimSetFlag(item_menu_wdw, 2 | 4);
            // Undone at the end of the phase.
            MenuWdwSetKeepOpen(1);
            delete item_menu_hud;
            item_menu_hud = new HUD_LAYOUT(HUD_LAYOUT::MODE_ITEM_CAMERA);
            item_menu_msg_anim = MENU_PAGE_MSG();
            item_menu_pic_asked = -1;
            node->step = 1;
            return 0;
        }
        case 1: {
            // ItemMenuUpdate does not run during the wait, so the layout and the windows are
            // stepped here for their loading to go on.
            BpCtlMain();
            LayoutAnimMain();
            if (BpCtlIsLoading(item_menu_layout) || LayoutAnimIsLoading(item_menu_wdw) || item_menu_hud->IsReady() != 1)
                return 0;
            const int layout = item_menu_layout;
            item_menu_hud->Play(0);
            if (item_menu_wdw >= 0) {
                LayoutAnimClearFlag(item_menu_wdw, 2);
                LayoutAnimSetAlphaItemById(item_menu_wdw, layout, kAlphaItem);
            }
            GetCmnFadeLayer()->SetItem(layout, kAlphaItem);
            SetHelp();
            const bool none = item_menu_step == kStepNone;
            BpPlayLabel(layout, none ? "in_item0" : kTabIn[item_menu_tab]);
            GetCmnFadeLayer()->Show(none ? 2 : 1);
            int xy[2] = {0, 0};
            // The place comes from the layout, so the pictures follow a layout that differs by
            // language; the second part sits 72 pixels to the right.
            B2D_PLACE(layout).GetXY(kPicItem, xy);
            for (int i = 0; i < 2; ++i) {
                delete item_menu_pic[i];
                item_menu_pic[i] = new MENU_PIC(0);
                item_menu_pic[i]->x = xy[0] + (i == 1 ? 72 : 0);
                item_menu_pic[i]->y = xy[1];
                item_menu_pic[i]->auto_run = 1;  // a new picture fades in over the old
            }
            delete item_menu_bar;
            item_menu_bar = new B2d_ScrollBar3(File(), "slider", "R sld_U", "R sld_M", "R sld_B");
            delete item_menu_csl;
            item_menu_csl = new B2D_GRID_SPR(File(), "csl", 0, ITEM_MENU_ROW_STEP);
            // The last hook is found by its item's name instead of a number, hence its -1. The
            // entry without a function closes the list.
            static const B2D_HOOK_REC kHooks[] = {
                {ItemMenuNameHook, 0, 1030, nullptr}, {ItemMenuCntHook, 0, 1037, nullptr},
                {ItemMenuPicHook, 0, kPicItem, nullptr}, {ItemMenuWasiHook, 0, -1, "R wasi"},
                {nullptr, 0, -1, nullptr}};
            B2dSetHookList(layout, kHooks);
            Vantor_LogPrintf("item page: up on tab %c, %d and %d items\n", item_menu_tab == 0 ? 'A' : 'B', Count(0),
                             Count(1));
            node->step = 2;
            return 0;
        }
        default:
            ItemMenuUpdate();
            return MenuLayoutStopped(item_menu_layout) ? 1 : 0;
    }
}

int one_StoryMenu_Item() {
    using namespace item_menu;
    // Cleared each frame, so a request from an earlier visit cannot end the phase.
    page_left = false;
    switch (item_menu_step) {
        case 3:
            Vantor_LogPrintf("item page: asks about item %d\n", item_menu_item);
            MenuSe(SND_SE_DECIDE);
            // Message 1 asks about loading a film, message 2 about any other item.
            item_menu_msg_anim.Open(3, kAskGroup, item_dat[item_menu_item].kind & ITEM_KIND_FILM ? 1 : 2, 1);
            item_menu_step = 4;
            break;
        case 4: {
            if (!item_menu_msg_anim.Closed()) break;
            const int tab = item_menu_tab;
            // Usability is asked again at the moment of use, because frames have passed since the
            // item was chosen.
            if (item_menu_msg_anim.Yes() && ItemCanUse(item_menu_item, 1) && ItemUse(item_menu_item, 1) != 0) {
                // The list changes only when the item has run out. Otherwise it stays as it is,
                // and the new count shows by itself, since the hook reads the held number on each
                // draw.
                if (CsrIndex(tab) >= Count(tab) || *ItemGetCnt(item_menu_item) == 0) Rebuild(tab);
            }
            ToBrowse();
            break;
        }
        case 5: {
            // Works out the reason again for the same row, as browsing kept only that there was
            // one: reason 1 gives message 0, 2 gives 3, and 3 gives 4.
            const int reason = ItemMenuUseCheck(item_menu_tab, CsrIndex(item_menu_tab));
            MenuSe(SND_SE_REFUSE);
            item_menu_msg_anim.Open(3, kAskGroup, reason == 1 ? 0 : reason == 2 ? 3 : 4, 2);
            item_menu_step = 6;
            break;
        }
        case 6:
            if (item_menu_msg_anim.Closed()) ToBrowse();
            break;
        case kStepNone:
            GetCmnFadeLayer()->Switch(2, 30);
            MenuSe(SND_SE_REFUSE);
            item_menu_msg_anim.Open(3, kAskGroup, 5, 2);
            item_menu_step = kStepNoneWait;
            break;
        case kStepNoneWait:
            // With no items there is nothing to browse, so closing the notice leaves the page.
            if (!item_menu_msg_anim.Closed()) break;
            MenuSe(SND_SE_CANCEL);
            Leave(MenuGetTopPhase());
            break;
        // Covers step 0 after the opening as well as browsing itself.
        default:
            Browse();
            break;
    }
    // Runs in the frame that leaves the page too, so the layout does not miss a step.
    ItemMenuUpdate();
    return page_left ? 1 : 0;
}

int end_StoryMenu_Item() {
    using namespace item_menu;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        // Closes with the animation that matches how the page was shown; step 8 is the no-items
        // state.
        BpPlayLabel(item_menu_layout, item_menu_step == kStepNoneWait ? "out_item0" : kTabOut[item_menu_tab]);
        if (item_menu_hud != nullptr) item_menu_hud->Close();
        node->step = 1;
        return 0;
    }
    // The closing page steps only these three; cursor, scroll bar and tab label are no longer
    // updated.
    LayoutAnimMain();
    if (item_menu_hud != nullptr) item_menu_hud->Main();
    BpCtlMain();
    // Both the layout and the camera display have to finish before anything is freed.
    if (!MenuLayoutStopped(item_menu_layout) ||
        (item_menu_hud != nullptr && item_menu_hud->state != HUD_LAYOUT::STATE_RUN))
        return 0;
    delete item_menu_hud;
    item_menu_hud = nullptr;
    MenuWdwSetKeepOpen(0);
    if (item_menu_wdw >= 0) {
        // The window and, further down, the fade layer refer to an item of this layout, so both
        // let go of it before it is released.
        LayoutAnimSetAlphaItem(item_menu_wdw, nullptr);
        LayoutAnimReset(item_menu_wdw);
    }
    item_menu_wdw = -1;
    for (MENU_PIC*& pic : item_menu_pic) {
        delete pic;
        pic = nullptr;
    }
    delete item_menu_bar;
    item_menu_bar = nullptr;
    delete item_menu_csl;
    item_menu_csl = nullptr;
    GetCmnFadeLayer()->SetItemHandle(nullptr);
    if (item_menu_layout >= 0) BpCtlRelease(item_menu_layout);
    item_menu_layout = -1;
    // Freed after the layout's release, because the hooks on it read these lists and cursors.
    for (int tab = 0; tab < 2; ++tab) {
        MenuCsrObjRelease(Csr(tab));
        delete item_menu_list[tab];
        item_menu_list[tab] = nullptr;
    }
    return 1;
}

// ---- Hooks --------------------------------------------------------------------------

namespace item_menu {
namespace {

// A picture player takes the next pair once the picture it brings in, if
// any, has loaded: with nothing coming in (the page just opened, or the last
// fade done) it takes one at once.
bool PicTakesRequest(MENU_PIC* pic) { return !pic->slot[pic->cur ^ 1]->IsSet() || pic->IsNextReady(); }

// Calls f for each visible row with the row on screen, the item and the colour, and stops at the
// end of a short list. With top 2 and the cursor on 6, screen row 4 gets the cursor's colour. A
// negative top counts as 0.
template <typename F>
void ForRows(F f) {
    const ITEM_MENU_LIST* list = item_menu_list[item_menu_tab];
    if (list == nullptr) return;
    MENU_CSR_WRK* csr = Csr(item_menu_tab);
    const int top = MenuCsrObjGetTopY(csr) < 0 ? 0 : MenuCsrObjGetTopY(csr);
    const int cur = CsrIndex(item_menu_tab);
    for (int r = 0; r < ITEM_MENU_ROWS && top + r < list->count; ++r)
        f(r, list->items[top + r], top + r == cur ? MENU_ROW_COLOUR_CSR : MENU_ROW_COLOUR);
}

}  // namespace
}  // namespace item_menu

int ItemMenuWasiHook(const B2D_HOOK_ARGS* args) {
    // Draws the item's own sprite with linear filtering, then puts the draw state back for the
    // items after it.
    const int r = B2dDrawSpriteDirectLinear(args);
    SetDefaultGsDrawState();
    return r;
}

int ItemMenuNameHook(const B2D_HOOK_ARGS* args) {
    using namespace item_menu;
    int x, y;
    if (!MenuHookXY(args, &x, &y)) return 0;
    ForRows([&](int r, int item, uint32_t colour) {
        B2dHookPrintMsgLine(kNameGroup, item_dat[item].name, 0, x, y + ITEM_MENU_ROW_STEP * r, colour,
                            MenuHookAlpha(args), MenuHookFlags(args));
    });
    SetDefaultGsDrawState();
    return 0;
}

int ItemMenuCntHook(const B2D_HOOK_ARGS* args) {
    using namespace item_menu;
    int x, y;
    // Only the first tab shows how many of an item are held.
    if (item_menu_tab != 0 || !MenuHookXY(args, &x, &y)) return 0;
    ForRows([&](int r, int item, uint32_t colour) {
        B2dHookPrintNumber(*ItemGetCnt(item), 2, 1, x, y + ITEM_MENU_ROW_STEP * r, colour, MenuHookAlpha(args),
                           MenuHookFlags(args));
    });
    SetDefaultGsDrawState();
    return 0;
}

int ItemMenuPicHook(const B2D_HOOK_ARGS* args) {
    using namespace item_menu;
    if (item_menu_pic[0] == nullptr || item_menu_pic[1] == nullptr) return 0;
    const int item = CsrItem();
    const int want = item >= 0 && item < ITEM_NUM ? item_dat[item].pic : -2;
    // Both parts change together or not at all, so halves of two items are not requested side by
    // side. A request that cannot be taken yet is tried again at the next draw with whatever item
    // the cursor is on then, so quick scrolling skips pictures in between.
    if (want != item_menu_pic_asked && PicTakesRequest(item_menu_pic[0]) && PicTakesRequest(item_menu_pic[1])) {
        item_menu_pic[0]->request = want;
        // Without a picture both parts get -2; adding 1 would turn that into another number.
        item_menu_pic[1]->request = want < 0 ? -2 : want + 1;
        item_menu_pic_asked = want;
    }
    // The item's alpha is full at 128, which gives 1.0.
    const float alpha = float(MenuHookAlpha(args)) / 128.0f;
    for (MENU_PIC* pic : item_menu_pic) {
        pic->Step();
        MenuPicDrawAt(pic, pic->x, pic->y, alpha);
    }
    SetDefaultGsDrawState();
    return 0;
}
