/*
 * Lists the documents by tab, moves a cursor through them and opens the chosen one in a child
 * phase. Phase 61 loads the layout and builds the lists, Browse picks the tab and row, and a
 * decide plays the "next" animation before phase 84 or 85 is requested. The children work on the
 * same lists, cursors and tab as the page and call DocMenuUpdate to keep it running, so they need
 * init_StoryMenu_Photo to have finished and end_StoryMenu_Photo not to have released anything yet.
 * doc_menu_step stays at 3 while a child is open, which makes the page play "back" on its return.
 */
#include "game/menu/story_menu_doc.h"

#include "game/2d/B2dBase.h"
#include "game/2d/B2dGridSpr.h"
#include "game/2d/B2dHit.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/bp_obj.h"
#include "game/2d/font.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/menu_util.h"
#include "game/2d/message.h"
#include "game/2d/msg_view.h"
#include "game/common/cap_ctl.h"
#include "game/menu/doc_flag.h"
#include "game/menu/menu_page_util.h"
#include "game/ingame/ingame.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_menu_mouse.h"

// ---- The lists ----------------------------------------------------------------------

DOC_LIST::DOC_LIST(int k, int a) : kind(int16_t(k)), all(a) {}

DOC_LIST::~DOC_LIST() { Free(); }

// Resets the count along with the pointer: Get then answers -1 for any index, and Fill can count
// up from 0 while it stores.
void DOC_LIST::Free() {
    if (rows != nullptr) heapCtrlFree(GetSystemHeapWrkP(), rows);
    rows = nullptr;
    count = 0;
}

// Counts first and stores second with the same test, so the block fits exactly: with rows 2, 5 and
// 9 matching, n is 3, 6 bytes are taken and rows becomes {2, 5, 9}. With `write` 0 the list is
// left as it was. No match or a failed allocation leaves an empty list and returns 0.
int DOC_LIST::Fill(int write) {
    auto listed = [this](int row) {
        return msg_pic_key_dat[row].kind == kind && (all || DocFlagGet(row) != DOC_NONE);
    };
    int n = 0;
    for (int row = 0; row < DOC_NUM; ++row)
        if (listed(row)) ++n;
    if (!write) return n;
    Free();
    if (n == 0) return 0;
    rows = static_cast<int16_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), n * int(sizeof(int16_t))));
    if (rows == nullptr) return 0;
    for (int row = 0; row < DOC_NUM; ++row)
        if (listed(row)) rows[count++] = int16_t(row);
    return count;
}

// ---- Page state ---------------------------------------------------------------------

namespace doc_menu {
namespace {

// Set once the page has asked for another phase this frame: its main step
// is then done.
bool page_left = false;

// The current frame still runs to its end: one_StoryMenu_Photo calls DocMenuUpdate once more
// before it returns 1.
void Leave(int phase) {
    GPhaseCtrlRequest(int16_t(phase), 0);
    page_left = true;
}

constexpr int kLayout = 4844;  // + the language index
constexpr int kMapLayout = 4850;
constexpr int kAlphaItem = 1072;
constexpr int kPicItem = 1077;
constexpr int kMapTab = 3;
constexpr int kPhasePage = 61;
constexpr int kPhaseDetail = 84;
constexpr int kPhaseMap = 85;
constexpr int kStepNone = 4;
const char* const kTabOn[DOC_MENU_TABS] = {"tab_siryou_on", "tab_kosyo_on", "tab_tegami_on", "tab_map_on"};
const char* const kTabOff[DOC_MENU_TABS] = {"tab_siryou_off", "tab_kosyo_off", "tab_tegami_off", "tab_map_off"};
const char* const kMouseOn[DOC_MENU_TABS] = {"R siryou_on", "R kosyo_on", "R tegami_on", "R map_on"};
const char* const kMouseOff[DOC_MENU_TABS] = {"R siryou_off", "R kosyo_off", "R tegami_off", "R map_off"};
// The menu mouse's button numbers of LEFT and RIGHT.
constexpr int kMouseLeft = 2;
constexpr int kMouseRight = 3;

// Indexed by tab; the tab number is also the document kind its list is built with.
DOC_LIST* doc_list[DOC_MENU_TABS] = {};
MENU_CSR_WRK doc_csr[DOC_MENU_TABS];
int doc_menu_tab = 0;
// 0 waits for the "in" or "back" animation, 1 browses, 2 waits for "next", 3 is the first step
// after a child phase, 4 (kStepNone) reports that there are no documents, 5 waits for that message
// to close.
int doc_menu_step = 0;
int doc_layout = -1;
MENU_PIC* doc_pic = nullptr;
// The picture number last requested. -1 means nothing asked yet; it differs from the -2 that
// DocPicHook asks for when no document is under the cursor.
int doc_pic_asked = -1;
B2d_ScrollBar3* doc_bar = nullptr;
B2D_GRID_SPR* doc_csl = nullptr;
int doc_wdw_anim = -1;
MENU_PAGE_MSG doc_msg_anim;

// The message view and the map view.
int doc_view_anim = -1;
// The picture files of the open document, on the system heap. Owned here and freed when another
// document is set or the message view ends.
int32_t* doc_view_pics = nullptr;
int doc_view_doc = -1;
int doc_map_layout = -1;
MENU_PIC* doc_map_pic = nullptr;
int doc_map_asked = -1;

int File() { return kLayout + GetSysWrk()->GetLanguage(); }
int Count(int tab) { return tab >= 0 && tab < DOC_MENU_TABS && doc_list[tab] ? doc_list[tab]->count : 0; }

// An empty tab still gets a grid of one row. Its cursor then stands at 0, which DOC_LIST::Get
// turns into -1 because the count is 0.
void CsrInit(int tab) {
    MenuCsrObjInit(&doc_csr[tab], 1, Count(tab) > 0 ? Count(tab) : 1, 0);
    MenuCsrObjSetViewY(&doc_csr[tab], DOC_MENU_ROWS, 0);
}

int CurDoc(int tab) { return doc_list[tab] != nullptr ? doc_list[tab]->Get(DocCsrGetIndex(tab)) : -1; }

// The messages of a document follow each other: msg is the name printed in the list, msg + 1 this
// help line, and msg + 2 the one Browse checks for pages.
void Help(int doc) {
    if (doc >= 0)
        MenuWdwSetMsg(DocGetMsgType(doc, 0), msg_pic_key_dat[doc].msg + 1);
    else
        MenuWdwSetMsg(-1, -1);
}

// The next tab with entries from the current one in steps of `dir`; the
// current one when none has.
int FindTab(int dir) {
    for (int i = 1; i < DOC_MENU_TABS; ++i) {
        // Adding DOC_MENU_TABS keeps the left operand of % positive. From tab 0 going left, i = 1
        // gives (0 - 1 + 4) % 4 = 3, then 2, then 1.
        const int tab = (doc_menu_tab + dir * i + DOC_MENU_TABS) % DOC_MENU_TABS;
        if (Count(tab) > 0) return tab;
    }
    return doc_menu_tab;
}

void Mouse() {
    for (int tab = 0; tab < DOC_MENU_TABS; ++tab) {
        Vantor_MenuBox box;
        // The box comes from the tab's "on" item or, failing that, from its "off" item.
        if (Vantor_MenuMouseNameBox(doc_layout, kMouseOn[tab], &box) ||
            Vantor_MenuMouseNameBox(doc_layout, kMouseOff[tab], &box))
            MenuMouseTab(doc_menu_tab, tab, &box, 2, 3);
    }
    if (doc_csl != nullptr) MenuMouseCsrGrid(&doc_csr[doc_menu_tab], doc_csl, doc_layout);
}

// Handles at most one action a frame, in the order cursor, page, tab, decide, cancel. Each handled
// press returns, so a frame that moved the cursor cannot also change the tab or open a document.
void Browse() {
    // Runs before the cursor is updated, so a move made below reaches the help line on the next
    // call.
    DocMenuWdwUpdate();
    Mouse();
    MENU_CSR_WRK* csr = &doc_csr[doc_menu_tab];
    MenuCsrObjUpdate(csr, 0);
    if (MenuCsrObjIsMovedSe(csr, int(SND_SE_CURSOR))) return;
    // Paging is offered only when the list is longer than the seven visible rows; otherwise
    // actions 16 and 17 are not read here.
    if (Count(doc_menu_tab) > DOC_MENU_ROWS) {
        if (MenuTrg(pad_key[16], int(SND_SE_PAGE))) {
            MenuCsrObjPagePrevY(csr);
            return;
        }
        if (MenuTrg(pad_key[17], int(SND_SE_PAGE))) {
            MenuCsrObjPageNextY(csr);
            return;
        }
    }
    // The sound is left out of the test because it depends on the result: FindTab gives back the
    // current tab when no other has entries, and that is a refusal. If both directions are
    // pressed, left wins.
    const bool left = MenuTrg(pad_key[14] | PAD_LEFT, -1);
    if (left || MenuTrg(pad_key[15] | PAD_RIGHT, -1)) {
        const int tab = FindTab(left ? -1 : 1);
        MenuSe(tab != doc_menu_tab ? SND_SE_PAGE : SND_SE_REFUSE);
        doc_menu_tab = tab;
        return;
    }
    if (MenuTrg(pad_key[0], -1)) {
        const int doc = CurDoc(doc_menu_tab);
        if (doc < 0) return;
        // Outside the map tab a document whose msg + 2 has no page breaks is refused. Maps skip
        // the check, as their view shows a picture instead of message pages.
        if (doc_menu_tab != kMapTab && MsgGetPageBreakNum(DocGetMsgType(doc, 0), msg_pic_key_dat[doc].msg + 2) == 0) {
            MenuSe(SND_SE_REFUSE);
            return;
        }
        MenuSe(SND_SE_DECIDE);
        BpPlayLabel(doc_layout, "next");
        // The child phase is not requested here: step 2 first waits for the "next" animation to
        // stop.
        doc_menu_step = 2;
        return;
    }
    if (MenuTrg(pad_key[1], int(SND_SE_CANCEL))) Leave(MenuGetTopPhase());
}

// Ties the help window's alpha to the "wasi" item of the page layout. The map view ties it to its
// own layout meanwhile, so this has to be called again before that layout is released.
void BindWindowAlpha() {
    if (doc_wdw_anim >= 0) LayoutAnimSetAlphaItemByName(doc_wdw_anim, doc_layout, "wasi");
}

}  // namespace
}  // namespace doc_menu

// ---- Queries ------------------------------------------------------------------------

int DocMenuGetTab() { return doc_menu::doc_menu_tab; }
int DocMenuGetStep() { return doc_menu::doc_menu_step; }
int DocMenuGetNum(int tab) { return doc_menu::Count(tab); }

// A tab out of range gives -1, which DOC_LIST::Get also answers with -1.
int DocCsrGetIndex(int tab) {
    if (tab < 0 || tab >= DOC_MENU_TABS) return -1;
    return MenuCsrObjGetPos(&doc_menu::doc_csr[tab]);
}

// With 10 entries, 7 rows and top 0, index 8 gives top 8 - 7 + 1 = 2 and view row 6. Index -1
// becomes 9 with top 3, and index 10 becomes 0 with top 0. An empty tab returns 0 and leaves its
// cursor alone.
int DocCsrSetIndex(int tab, int index) {
    using namespace doc_menu;
    const int count = Count(tab);
    if (count <= 0) return 0;
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    const int view = count < DOC_MENU_ROWS ? count : DOC_MENU_ROWS;
    int top = MenuCsrObjGetTopY(&doc_csr[tab]);
    if (top < 0) top = 0;
    if (index < top) top = index;
    if (index >= top + view) top = index - view + 1;
    // Keeps the last rows of the view filled: with 10 entries, top 5 and index 6, the top is
    // pulled back to 3 and the cursor sits on view row 3.
    if (top > count - view) top = count - view;
    MenuCsrObjSetPos(&doc_csr[tab], index, -1, index - top, -1, top);
    return index;
}

int DocMenuGetCurDoc() { return doc_menu::CurDoc(doc_menu::doc_menu_tab); }

int DocListGetPic(int tab, int index) {
    const int doc = tab >= 0 && tab < DOC_MENU_TABS && doc_menu::doc_list[tab] ? doc_menu::doc_list[tab]->Get(index) : -1;
    return doc < 0 ? 0 : msg_pic_key_dat[doc].file;
}

int DocListGetPicNum(int tab, int index) {
    const int doc = tab >= 0 && tab < DOC_MENU_TABS && doc_menu::doc_list[tab] ? doc_menu::doc_list[tab]->Get(index) : -1;
    return doc < 0 ? 0 : msg_pic_key_dat[doc].file_num;
}

int DocMenuGetWdwAnim() { return doc_menu::doc_wdw_anim; }

void DocMenuWdwUpdate() { doc_menu::Help(DocMenuGetCurDoc()); }

// The per-frame update shared by the page and its children. It places the highlight and scroll bar
// from the cursor, then advances the fade, the layout animations and the layouts, so a phase that
// calls it must not advance those again in the same frame.
void DocMenuUpdate() {
    using namespace doc_menu;
    const int layout = doc_layout;
    MENU_CSR_WRK* csr = &doc_csr[doc_menu_tab];
    // The highlight follows the view row, not the list index: index 8 with top 2 puts it on row 6.
    if (doc_csl != nullptr) doc_csl->SetPos(0, MenuCsrObjGetViewPosY(csr));
    if (doc_bar != nullptr) {
        doc_bar->SetRange(Count(doc_menu_tab), DOC_MENU_ROWS);
        doc_bar->Draw(MenuCsrObjGetViewPosY(csr), MenuCsrObjGetTopY(csr));
        MenuScrollArrowDisp(layout, 1067, 1016, 1068, 1015, doc_bar->CanScrollUp(), doc_bar->CanScrollDown());
    }
    if (BpCtlIsDataReady(layout) == 1) {
        for (int tab = 0; tab < DOC_MENU_TABS; ++tab) {
            B2dCtlSetItemDispByName(layout, kTabOn[tab], tab == doc_menu_tab);
            B2dCtlSetItemDispByName(layout, kTabOff[tab], tab != doc_menu_tab);
        }
    }
    GetCmnFadeLayer()->Update();
    LayoutAnimMain();
    BpCtlMain();
}

// ---- Phase 61 -----------------------------------------------------------------------

int init_StoryMenu_Photo() {
    using namespace doc_menu;
    // The step in the phase node spreads the start over several frames: step 0 makes the load
    // requests, later calls return 0 until both loads are done and then set up the page.
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0: {
            for (int tab = 0; tab < DOC_MENU_TABS; ++tab) {
                delete doc_list[tab];
                doc_list[tab] = new DOC_LIST(tab);
                doc_list[tab]->Build();
                CsrInit(tab);
            }
            doc_menu_step = 0;
            doc_menu_tab = 0;
            // Opens on the first tab that has entries. If none has, `first` reaches DOC_MENU_TABS,
            // the tab stays 0 and the main step starts with the message about it.
            int first = 0;
            while (first < DOC_MENU_TABS && Count(first) == 0) ++first;
            if (first < DOC_MENU_TABS)
                doc_menu_tab = first;
            else
                doc_menu_step = kStepNone;
            doc_layout = BpCtlLoadReq(File(), nullptr);
            doc_wdw_anim = LayoutAnimStart(8, 0);
            // Flag 2 is set only for the loading time; it is cleared below once the page layout
            // and the window are both loaded.
            if (doc_wdw_anim >= 0) LayoutAnimSetFlag(doc_wdw_anim, 2 | 4);
            MenuWdwSetKeepOpen(1);
            MenuWdwSetYesNo(0, 0);
            doc_msg_anim = MENU_PAGE_MSG();
            doc_pic_asked = -1;
            node->step = 1;
            return 0;
        }
        default: {
            BpCtlMain();
            LayoutAnimMain();
            // Everything below looks up items, labels or positions in the loaded layout, so
            // nothing of it may move above this wait.
            if (BpCtlIsLoading(doc_layout) || LayoutAnimIsLoading(doc_wdw_anim)) return 0;
            const int layout = doc_layout;
            if (doc_wdw_anim >= 0) LayoutAnimClearFlag(doc_wdw_anim, 2);
            BpPlayLabel(layout, "in");
            GetCmnFadeLayer()->SetItem(layout, kAlphaItem);
            GetCmnFadeLayer()->Show(doc_menu_step == kStepNone ? 2 : 1);
            BindWindowAlpha();
            DocMenuWdwUpdate();
            delete doc_pic;
            doc_pic = new MENU_PIC(0);
            int xy[2] = {0, 0};
            // The position of the picture item is read once here and kept in the picture object,
            // from which DocPicHook draws.
            B2D_PLACE(layout).GetXY(kPicItem, xy);
            doc_pic->x = xy[0];
            doc_pic->y = xy[1];
            delete doc_bar;
            doc_bar = new B2d_ScrollBar3(File(), "slider", "R sld_U", "R sld_M", "R sld_B");
            delete doc_csl;
            doc_csl = new B2D_GRID_SPR(File(), "csl", 0, DOC_MENU_ROW_STEP);
            // Static, so the table outlives this call. An entry names its item either by id or,
            // with id -1, by name; the entry with a null hook ends the list.
            static const B2D_HOOK_REC kHooks[] = {
                {DocNameHook, 0, 1085, nullptr},  {DocNewHook, 0, 1095, nullptr},   {DocNewHook, 0, 1117, nullptr},
                {DocTitleHook, 0, -1, "R ttlL"},  {DocTitleHook, 0, -1, "R ttlR"},  {DocPicHook, 0, kPicItem, nullptr},
                {nullptr, 0, -1, nullptr}};
            B2dSetHookList(layout, kHooks);
            return 1;
        }
    }
}

int one_StoryMenu_Photo() {
    using namespace doc_menu;
    page_left = false;
    switch (doc_menu_step) {
        case 0:
            // Input is not read until the opening or returning animation has stopped.
            if (MenuLayoutStopped(doc_layout)) doc_menu_step = 1;
            break;
        case 2:
            if (!MenuLayoutStopped(doc_layout)) break;
            // Set before leaving, so that the next call of this function, after the child phase,
            // starts with the "back" animation.
            doc_menu_step = 3;
            Leave(doc_menu_tab == kMapTab ? kPhaseMap : kPhaseDetail);
            break;
        case 3:
            BpPlayLabel(doc_layout, "back");
            // The map view moves the window alpha and the fade to settings of its own, so the
            // window, help line and fade layer are set up again here for either child.
            BindWindowAlpha();
            DocMenuWdwUpdate();
            GetCmnFadeLayer()->SetItem(doc_layout, kAlphaItem);
            GetCmnFadeLayer()->Show(1);
            doc_menu_step = 0;
            break;
        case kStepNone:
            GetCmnFadeLayer()->Switch(2, 30);
            MenuSe(SND_SE_REFUSE);
            // The message is opened once; step 5 then waits for it to close and goes to the top
            // page.
            doc_msg_anim.Open(3, 94, 0, 2);
            doc_menu_step = 5;
            break;
        case 5:
            if (!doc_msg_anim.Closed()) break;
            MenuSe(SND_SE_CANCEL);
            Leave(MenuGetTopPhase());
            break;
        default:
            Browse();
            break;
    }
    // Comes after the step, so a cursor or tab change made in this frame is already shown by it.
    DocMenuUpdate();
    return page_left ? 1 : 0;
}

// The first call starts the "out" animation and later calls wait for it. The picture, bar and
// highlight are freed only after it stops, since the picture hook may still draw until then.
int end_StoryMenu_Photo() {
    using namespace doc_menu;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        BpPlayLabel(doc_layout, "out");
        node->step = 1;
        return 0;
    }
    LayoutAnimMain();
    BpCtlMain();
    if (!MenuLayoutStopped(doc_layout)) return 0;
    delete doc_pic;
    doc_pic = nullptr;
    delete doc_bar;
    doc_bar = nullptr;
    delete doc_csl;
    doc_csl = nullptr;
    MenuWdwSetKeepOpen(0);
    if (doc_wdw_anim >= 0) {
        // The window animation and the fade layer both refer to items of the page layout, so they
        // are detached before BpCtlRelease.
        LayoutAnimSetAlphaItem(doc_wdw_anim, nullptr);
        LayoutAnimReset(doc_wdw_anim);
    }
    doc_wdw_anim = -1;
    GetCmnFadeLayer()->SetItemHandle(nullptr);
    if (doc_layout >= 0) BpCtlRelease(doc_layout);
    doc_layout = -1;
    for (int tab = 0; tab < DOC_MENU_TABS; ++tab) {
        MenuCsrObjRelease(&doc_csr[tab]);
        delete doc_list[tab];
        doc_list[tab] = nullptr;
    }
    return 1;
}

// ---- Phase 84, the message view ----------------------------------------------------------

namespace doc_menu {
namespace {

void FreeViewPics() {
    if (doc_view_pics != nullptr) heapCtrlFree(GetSystemHeapWrkP(), doc_view_pics);
    doc_view_pics = nullptr;
}

// Loads the document under the cursor into the message view: text, attached pictures and read
// mark. The attached files are consecutive, so file 200 with file_num 3 gives {200, 201, 202}. If
// the array cannot be allocated, the text is shown with no pictures.
void PhotoDetailSetDoc() {
    const int doc = DocMenuGetCurDoc();
    // Remembered so the main step can tell whether a cursor step led to a different document.
    doc_view_doc = doc;
    if (doc < 0) return;
    const MSG_PIC_KEY_DAT& dat = msg_pic_key_dat[doc];
    int count = dat.file_num > 0 ? dat.file_num : 0;
    FreeViewPics();
    if (count > 0) {
        doc_view_pics = static_cast<int32_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), count * int(sizeof(int32_t))));
        if (doc_view_pics == nullptr) count = 0;
        for (int i = 0; i < count; ++i) doc_view_pics[i] = dat.file + i;
    }
    MsgViewSetMsg(DocGetMsgType(doc, 0), dat.msg);
    MsgViewSetMode(0);
    MsgViewSetPics(doc_view_pics, count);
    DocFlagSetRead(doc);
}

// Actions 16 and 17 (and the extra buttons) step through the tab's
// documents, wrapping; 1 when the index changed, 0 unchanged, -1 no press.
int StepDoc(uint32_t prev_extra, uint32_t next_extra) {
    const bool prev = MenuTrg(pad_key[16] | prev_extra, -1);
    if (!prev && !MenuTrg(pad_key[17] | next_extra, -1)) return -1;
    const int tab = doc_menu_tab;
    const int old = DocCsrGetIndex(tab);
    // DocCsrSetIndex does the wrapping: with 5 documents, going on from 4 passes 5 and gets 0,
    // going back from 0 passes -1 and gets 4. With a single document the index stays 0 and the
    // result is 0.
    const int now = DocCsrSetIndex(tab, old + (prev ? -1 : 1));
    return now != old ? 1 : 0;
}

}  // namespace
}  // namespace doc_menu

int init_StoryMenu_PhotoDetail() {
    using namespace doc_menu;
    doc_view_anim = LayoutAnimStart(0, 0);
    PhotoDetailSetDoc();
    return 1;
}

int one_StoryMenu_PhotoDetail() {
    using namespace doc_menu;
    DocMenuUpdate();
    // A lone document leaves nothing to step to, so the buttons are not read and no refusal
    // sounds.
    if (Count(doc_menu_tab) > 1) {
        const int stepped = StepDoc(0, 0);
        if (stepped >= 0) {
            if (stepped > 0 && DocMenuGetCurDoc() != doc_view_doc) {
                PhotoDetailSetDoc();
                MsgViewBackToText(doc_view_anim);
                MenuSe(SND_SE_PAGE);
            } else {
                MenuSe(SND_SE_REFUSE);
            }
        }
    }
    // Cancel is not read in this function: the page is requested when the view's animation reaches
    // state 4, or at once if the animation could not be started.
    if (doc_view_anim < 0 || LayoutAnimGetState(doc_view_anim) == 4) {
        GPhaseCtrlRequest(kPhasePage, 0);
        return 1;
    }
    return 0;
}

int end_StoryMenu_PhotoDetail() {
    using namespace doc_menu;
    if (doc_view_anim >= 0) LayoutAnimReset(doc_view_anim);
    doc_view_anim = -1;
    FreeViewPics();
    return 1;
}

// ---- Phase 85, the map view ----------------------------------------------------------------

int init_StoryMenu_PhotoMap() {
    using namespace doc_menu;
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            doc_map_layout = BpCtlLoadReq(kMapLayout, nullptr);
            doc_map_asked = -1;
            node->step = 1;
            return 0;
        case 1: {
            // Keeps the page running during the load; the BpCtlMain call inside it also serves the
            // map layout.
            DocMenuUpdate();
            if (BpCtlIsLoading(doc_map_layout)) return 0;
            const int layout = doc_map_layout;
            delete doc_map_pic;
            doc_map_pic = new MENU_PIC(0);
            // The arrows are shown only if there is another map to step to.
            B2dCtlSetItemDispByName(layout, "arw", Count(doc_menu_tab) > 1);
            static const B2D_HOOK_REC kHooks[] = {{PhotoMapPicHook, 0, -1, "FILE_PHOTO"},
                                                   {PhotoMapNameHook, 0, -1, "photoname_M"},
                                                   {nullptr, 0, -1, nullptr}};
            B2dSetHookList(layout, kHooks);
            BpPlayLabel(layout, "in");
            // While the map is open the help window follows this layout's alpha;
            // end_StoryMenu_PhotoMap gives it back to the page.
            if (doc_wdw_anim >= 0) LayoutAnimSetAlphaItemByName(doc_wdw_anim, layout, "wasi");
            DocMenuWdwUpdate();
            GetCmnFadeLayer()->Switch(8, 30);
            DocFlagSetRead(DocMenuGetCurDoc());
            node->step = 2;
            return 0;
        }
        default:
            DocMenuUpdate();
            return MenuLayoutStopped(doc_map_layout) ? 1 : 0;
    }
}

namespace doc_menu {
namespace {

// The map view's mouse: the wheel steps through the maps, a click on the
// left or right half of the arrows steps back or on, a right click leaves.
void PhotoMapMouse() {
    if (!Vantor_MenuMouseBegin(VANTOR_MENU_WHEEL_LEFT_RIGHT, nullptr)) return;
    Vantor_MenuBox box;
    if (Count(doc_menu_tab) < 2 || !Vantor_MenuMouseNameBox(doc_map_layout, "arw", &box)) return;
    // The arrows are one item, split in the middle: a box at x 100 of width 80 gives LEFT from 100
    // to 140 and RIGHT from 140 to 180.
    const float half = box.width / 2.0f;
    Vantor_MenuMouseButton(kMouseLeft, box.x, box.y, half, box.height);
    Vantor_MenuMouseButton(kMouseRight, box.x + half, box.y, half, box.height);
}

}  // namespace
}  // namespace doc_menu

int one_StoryMenu_PhotoMap() {
    using namespace doc_menu;
    DocMenuUpdate();
    const int doc = DocMenuGetCurDoc();
    if (doc >= 0)
        MenuWdwSetMsg(DocGetMsgType(doc, 0), msg_pic_key_dat[doc].msg + 1);
    else
        MenuWdwSetMsg(0, 0);
    PhotoMapMouse();
    if (MenuTrg(pad_key[1], int(SND_SE_CANCEL))) {
        GPhaseCtrlRequest(kPhasePage, 0);
        return 1;
    }
    if (Count(doc_menu_tab) >= 2) {
        // LEFT and RIGHT are passed as extra buttons, which is how clicks on the arrows step
        // through the maps as well.
        const int stepped = StepDoc(PAD_LEFT, PAD_RIGHT);
        if (stepped >= 0) {
            // Opening marked only the first map as read, so each map stepped to is marked here.
            DocFlagSetRead(DocMenuGetCurDoc());
            MenuSe(stepped > 0 ? SND_SE_PAGE : SND_SE_REFUSE);
        }
    }
    return 0;
}

int end_StoryMenu_PhotoMap() {
    using namespace doc_menu;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        BpPlayLabel(doc_map_layout, "out");
        node->step = 1;
        return 0;
    }
    DocMenuUpdate();
    if (!MenuLayoutStopped(doc_map_layout)) return 0;
    // The window must leave the map layout's "wasi" item before that layout is released two lines
    // below.
    BindWindowAlpha();
    DocMenuWdwUpdate();
    if (doc_map_layout >= 0) BpCtlRelease(doc_map_layout);
    doc_map_layout = -1;
    delete doc_map_pic;
    doc_map_pic = nullptr;
    return 1;
}

// ---- Hooks --------------------------------------------------------------------------

namespace doc_menu {
namespace {

// Calls f with the view row, the document row and the text colour for each visible entry. With 10
// entries, top 2 and the cursor on 8, f gets view rows 0 to 6 for entries 2 to 8, and view row 6
// has the cursor colour. A list shorter than the view ends the loop early.
template <typename F>
void ForRows(F f) {
    const DOC_LIST* list = doc_list[doc_menu_tab];
    if (list == nullptr) return;
    MENU_CSR_WRK* csr = &doc_csr[doc_menu_tab];
    const int top = MenuCsrObjGetTopY(csr) < 0 ? 0 : MenuCsrObjGetTopY(csr);
    const int cur = DocCsrGetIndex(doc_menu_tab);
    for (int r = 0; r < DOC_MENU_ROWS && top + r < list->count; ++r)
        f(r, list->rows[top + r], top + r == cur ? MENU_ROW_COLOUR_CSR : MENU_ROW_COLOUR);
}

// Asks the picture for `want` once, steps it and draws it at (x, y).
void ShowPic(MENU_PIC* pic, int* asked, int want, int x, int y, int alpha) {
    if (pic == nullptr) return;
    if (want != *asked) {
        pic->request = want;
        *asked = want;
    }
    pic->Step();
    // Hook alpha counts 128 as opaque, so 64 becomes 0.5.
    MenuPicDrawAt(pic, x, y, float(alpha) / 128.0f);
}

}  // namespace
}  // namespace doc_menu

int DocNameHook(const B2D_HOOK_ARGS* args) {
    using namespace doc_menu;
    int x, y;
    if (!MenuHookXY(args, &x, &y)) return 0;
    FontExTexSendVram();
    ForRows([&](int r, int doc, uint32_t colour) {
        // One layout item serves the whole list: the rows are printed below it at 30 pixel steps,
        // view row 3 at y + 90.
        B2dHookPrintMsgLine(DocGetMsgType(doc, 0), msg_pic_key_dat[doc].msg, 0, x, y + DOC_MENU_ROW_STEP * r, colour,
                            MenuHookAlpha(args), MenuHookFlags(args));
    });
    SetDefaultGsDrawState();
    return 0;
}

int DocNewHook(const B2D_HOOK_ARGS* args) {
    using namespace doc_menu;
    if (!HookIsSprite()) return 0;
    ForRows([&](int r, int doc, uint32_t) {
        if (DocFlagGet(doc) != DOC_NEW) return;
        // The arguments are const and each row needs its own offset, so a copy is shifted: view
        // row 2 moves the mark by 60.
        B2D_HOOK_ARGS a = *args;
        a.slot[6] += DOC_MENU_ROW_STEP * r;
        B2dDrawSpriteDirect(&a);
    });
    SetDefaultGsDrawState();
    return 0;
}

int DocTitleHook(const B2D_HOOK_ARGS* args) {
    const int r = B2dDrawSpriteDirectLinear(args);
    SetDefaultGsDrawState();
    return r;
}

int DocPicHook(const B2D_HOOK_ARGS* args) {
    using namespace doc_menu;
    const int doc = DocMenuGetCurDoc();
    if (doc_pic == nullptr) return 0;
    ShowPic(doc_pic, &doc_pic_asked, doc >= 0 ? msg_pic_key_dat[doc].menu_pic : -2, doc_pic->x, doc_pic->y,
            MenuHookAlpha(args));
    SetDefaultGsDrawState();
    return 0;
}

int PhotoMapPicHook(const B2D_HOOK_ARGS* args) {
    using namespace doc_menu;
    int x, y;
    const int doc = DocMenuGetCurDoc();
    if (!MenuHookXY(args, &x, &y)) return 0;
    // The map view uses the picture two after the one in the list: a menu_pic of 500 shows 502
    // here.
    ShowPic(doc_map_pic, &doc_map_asked, doc >= 0 ? msg_pic_key_dat[doc].menu_pic + 2 : -2, x, y,
            MenuHookAlpha(args));
    SetDefaultGsDrawState();
    return 0;
}

int PhotoMapNameHook(const B2D_HOOK_ARGS* args) {
    using namespace doc_menu;
    const int doc = DocMenuGetCurDoc();
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (doc < 0 || quad == nullptr) return 0;
    B2dHookPrintMsgLine(DocGetMsgType(doc, 0), msg_pic_key_dat[doc].msg, 2, (quad[0][0] + quad[1][0]) / 2, quad[0][1],
                        HookArgColour(args), MenuHookAlpha(args), MenuHookFlags(args));
    SetDefaultGsDrawState();
    return 0;
}
