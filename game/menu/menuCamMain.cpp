/*
 * Holds the camera menu together: it owns the frame, the pages, the HUD, the window slot and the
 * flash, and moves between pages. The calls go Load, IsReady until it gives 1, Open, then Run and
 * Draw, and at the end Close and IsClosed. A page change is only a request: SetPage stores
 * next_page, and the steps behind Run swap the pages once the new one is ready and both animations
 * are over. The free functions serve the pages, drawing pictures for their hooks and taking a
 * purchase through question, answer and flash.
 */
#include "game/menu/menuCam.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/hud_layout.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_msg.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/menu_mouse.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/menu/menuCamLv.h"
#include "game/photo/photo_lens.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_menu_mouse.h"

#include <cctype>
#include <cstring>

namespace cam_main {
namespace {

CmenuCamMain* menu_cam_main = nullptr;

constexpr int kFadeItem = 1006;
constexpr uint32_t kSndBuy = 0x1A9B0006;
constexpr int kLvUpFrame = 33;
constexpr int kFadeLabel = 6;
constexpr int kWindowType = 8;
constexpr int kWindowHidden = 2 | 4;
// The menu-mouse buttons of the flips: L2 back, R2 forward.
constexpr int kMouseL2 = 9;
constexpr int kMouseR2 = 11;
const Vantor_MenuBox kTabBoxes[MENU_CAM_PAGE_NUM] = {
    {0, 58, 169, 40}, {169, 58, 158, 40}, {327, 58, 157, 40}};

CmenuCamMain* Owner(STEP_SEQ* seq) { return static_cast<CmenuCamMain*>(seq->owner); }

int StepRun(STEP_SEQ* seq) {
    CmenuCamMain* m = Owner(seq);
    // Tested before the page steps, so once a change is requested the old page takes no more
    // input.
    if (m->next_page >= 0) return 1;
    return m->pages[m->cur_page]->Step() != 0 ? 2 : 0;
}

int StepSwitch(STEP_SEQ* seq) {
    CmenuCamMain* m = Owner(seq);
    CmenuCamBase* next = m->pages[m->next_page];
    // While the new page loads, the old one has not begun its exit and Draw still shows it.
    if (next->IsReady() != 1) return 0;
    m->pages[m->cur_page]->Play("out_etc");
    // Hooks need a loaded layout, so SetPage only raises this flag and the work waits until the
    // page is ready.
    if (m->setup_pending) {
        next->SetHooks();
        next->Setup();
        m->setup_pending = 0;
    }
    next->Play("in_etc");
    next->SetAlpha(128);
    next->Enter();
    return 1;
}

int StepSwitchEnd(STEP_SEQ* seq) {
    CmenuCamMain* m = Owner(seq);
    if (!m->pages[m->cur_page]->IsPlayEnd() || !m->pages[m->next_page]->IsPlayEnd()) return 0;
    m->cur_page = m->next_page;
    // Must be cleared before StepRun runs again, which would take a leftover number for another
    // request.
    m->next_page = -1;
    seq->Jump(StepRun);
    return 1;
}

const step_fn kSteps[] = {StepRun, StepSwitch, StepSwitchEnd, nullptr};

// The frame's fade item: the layout's GS state, then a plain sprite.
int DrawFadeItem(const B2D_HOOK_ARGS* args) {
    BpSetDrawGsRegs();
    return HookIsSprite() ? B2dDrawSpriteDirect(args) : 0;
}

const B2D_HOOK_REC kFrameHooks[] = {
    {DrawFadeItem, 0, kFadeItem, nullptr},
    {nullptr, 0, 0, nullptr},
};

}  // namespace
}  // namespace cam_main

// ---- Shared by the pages --------------------------------------------------------

int MenuCamChr() { return PlyrGetCurNo(); }

int MenuCamHasLens() { return MenuCamGetLensWrk()->GetHaveNum(255) > 0 ? 1 : 0; }

int MenuCamFile(int base) { return base + GetSysWrk()->GetLanguage(); }

int MenuCamFlipTarget(int page, int direction) {
    using namespace cam_main;
    // Without a lens the lens page is skipped, and the other two swap whichever way the player
    // flips.
    if (!MenuCamHasLens() && page != MENU_CAM_PAGE_LENS)
        return page == MENU_CAM_PAGE_STAT ? MENU_CAM_PAGE_BASIC : MENU_CAM_PAGE_STAT;
    // Going back adds MENU_CAM_PAGE_NUM - 1, since % of a negative number is not positive in C++:
    // from page 0 it gives (0 + 2) % 3 = 2.
    return (page + (direction < 0 ? MENU_CAM_PAGE_NUM - 1 : 1)) % MENU_CAM_PAGE_NUM;
}

void MenuWdwSetMsgByTable(const MENU_WDW_MSG_PAIR* table, int group, int key) {
    using namespace cam_main;
    if (table == nullptr) return;
    // A negative key ends the table, so each table needs one. The first match wins; with no match
    // the window keeps its message.
    for (; table->key >= 0; ++table) {
        if (table->key == key) {
            MenuWdwSetMsg(group, table->message);
            return;
        }
    }
}

FILM_WRK* MenuCamGetFilmWrk() { return GetFilmWrk(); }

int MenuCamIsLensMultiSlot() {
    using namespace cam_main;
    LENS_WRK* lens = MenuCamGetLensWrk();
    return lens->HaveFunc(0) && lens->GetFunc(0) ? 1 : 0;
}

// ---- The frame ------------------------------------------------------------------

CmenuCamMain* GetMenuCamMain() { return cam_main::menu_cam_main; }

CmenuCamMain::CmenuCamMain() {
    using namespace cam_main;
    frame = new CmenuCamBase();
    pages[MENU_CAM_PAGE_STAT] = new CmenuCamStat();
    pages[MENU_CAM_PAGE_BASIC] = new CmenuCamBasic();
    pages[MENU_CAM_PAGE_LENS] = new CmenuCamStLens();
    seq = new STEP_SEQ();
    seq->owner = this;
    seq->Add(kSteps);
    shine = new CB2dBase();
    menu_cam_main = this;
}

CmenuCamMain::~CmenuCamMain() {
    using namespace cam_main;
    for (CmenuCamBase*& page : pages) {
        delete page;
        page = nullptr;
    }
    // The fade layer must not keep following an item of a released layout.
    if (frame != nullptr && frame->handle >= 0) GetCmnFadeLayer()->SetItemHandle(nullptr);
    delete frame;
    delete seq;
    delete hud;
    delete shine;
    // Close sets the slot to -1 when it gives it back, so the slot is not reset twice.
    if (wdw_slot >= 0) {
        MenuWdwSetKeepOpen(0);
        LayoutAnimReset(wdw_slot);
        wdw_slot = -1;
    }
    if (menu_cam_main == this) menu_cam_main = nullptr;
}

void CmenuCamMain::Load() {
    using namespace cam_main;
    frame->Load(MenuCamFile(MENU_CAM_FRAME_FILE));
    pages[cur_page]->Load();
    wdw_slot = LayoutAnimStart(kWindowType, 0);
    delete hud;
    hud = new HUD_LAYOUT(HUD_LAYOUT::MODE_ITEM_CAMERA);
    hud->state = HUD_LAYOUT::STATE_WAIT;
    // Stays hidden while the rest loads; Open clears the same bits.
    if (wdw_slot >= 0) LayoutAnimSetFlag(wdw_slot, kWindowHidden);
    MenuWdwSetKeepOpen(1);
    MenuWdwSetYesNo(0, 0);
    shine->LoadLast(MENU_CAM_SHINE_FILE);
}

int CmenuCamMain::IsReady() {
    using namespace cam_main;
    // This test also advances the HUD, so it is not a plain query: two calls in a frame step the
    // HUD twice.
    if (hud != nullptr) hud->Main();
    // Without a free window slot the menu runs without its window.
    const bool window = !LayoutAnimIsLoading(wdw_slot);
    return pages[cur_page]->IsReady() == 1 && frame->IsReady() == 1 && window && hud != nullptr &&
                   hud->IsReady() == 1 && shine->IsReady() == 1
               ? 1
               : 0;
}

void CmenuCamMain::Open() {
    using namespace cam_main;
    CmenuCamBase* page = pages[cur_page];
    // Load attaches no hooks, so the first page gets them here; later pages get them in
    // StepSwitch.
    page->SetHooks();
    page->Play("in");
    frame->Play("cm_daisi_in");
    capCtl* fade = GetCmnFadeLayer();
    // From here the common fade layer follows an item of the frame's layout; the destructor breaks
    // the link before the frame is deleted.
    fade->SetItem(frame->handle, kFadeItem);
    fade->Show(kFadeLabel);
    if (hud != nullptr) hud->Play(0);
    if (wdw_slot >= 0) LayoutAnimClearFlag(wdw_slot, kWindowHidden);
    if (frame->handle >= 0) B2dSetHookList(frame->handle, kFrameHooks);
}

int CmenuCamMain::Run() {
    using namespace cam_main;
    // A click on another page's tab presses the flip button once, toward
    // the side that page lies on.
    for (int page = 0; page < MENU_CAM_PAGE_NUM; ++page) {
        if (page == cur_page) continue;
        // Distance forward round the ring: from page 2 to page 0 it is (0 - 2 + 3) % 3 = 1, so
        // forward; from 0 to 2 it is 2, so back.
        const int forward = (page - cur_page + MENU_CAM_PAGE_NUM) % MENU_CAM_PAGE_NUM == 1;
        MenuMouseTab(0, forward ? 1 : -1, &kTabBoxes[page], kMouseL2, kMouseR2);
    }
    const int done = seq->Run();
    if (hud != nullptr) hud->Main();
    return done;
}

void CmenuCamMain::Draw() {
    using namespace cam_main;
    pages[cur_page]->Draw();
    // The next page joins in only after StepSwitch has started its entry; before that it may still
    // be loading.
    if (seq->GetFunc() == StepSwitchEnd && next_page >= 0) pages[next_page]->Draw();
}

void CmenuCamMain::Close() {
    using namespace cam_main;
    pages[cur_page]->Play("out");
    frame->Play("cn_daisi_out");
    if (hud != nullptr) hud->Close();
    if (wdw_slot >= 0) {
        LayoutMsgSetKeepOpen(0);
        // The menu window would otherwise stay held open for the next menu.
        MenuWdwSetKeepOpen(0);
        MenuWdwSetYesNo(0, 0);
        LayoutAnimReset(wdw_slot);
        wdw_slot = -1;
    }
}

int CmenuCamMain::IsClosed() {
    using namespace cam_main;
    // The frame's own exit animation is not waited for, just the page's end and the HUD's state.
    return pages[cur_page]->IsPlayEnd() && (hud == nullptr || hud->state == HUD_LAYOUT::STATE_RUN) ? 1 : 0;
}

void CmenuCamMain::UpdateHud() {
    using namespace cam_main;
    if (hud != nullptr) hud->Main();
}

void CmenuCamMain::SetPage(int page) {
    using namespace cam_main;
    if (page < 0 || page >= MENU_CAM_PAGE_NUM) return;
    next_page = page;
    // A page keeps its handle after the first visit, so coming back neither loads nor sets it up
    // again.
    if (pages[page]->handle < 0) {
        pages[page]->Load();
        setup_pending = 1;
    }
}

CmenuCamBase* CmenuCamMain::GetPage() { return pages[cur_page]; }

// ---- Hook helpers -----------------------------------------------------------------

int MenuCamDrawAt(const B2D_HOOK_ARGS* args, int x, int y, int alpha) {
    using namespace cam_main;
    // Works on a copy, so a hook that draws one picture on several rows starts each time from
    // unchanged arguments. Slots 5, 6 and 9 are x, y and alpha.
    B2D_HOOK_ARGS moved = *args;
    moved.slot[5] = x;
    moved.slot[6] = y;
    moved.slot[9] = alpha;
    return B2dDrawSpriteDirect(&moved);
}

int MenuCamHookAlpha(const B2D_HOOK_ARGS* args) { return static_cast<int>(args->slot[9]); }

const char* MenuCamDrawName() {
    using namespace cam_main;
    const B2D_ITEM* item = B2dGetDrawItem();
    // An empty string stands for no name, so hooks can pass the result to strcmp without a null
    // test.
    return item != nullptr && item->name != nullptr ? item->name : "";
}

int MenuCamNameNumber(const char* name, const char* prefix, int first, int last) {
    using namespace cam_main;
    if (name == nullptr || prefix == nullptr) return -1;
    const size_t n = std::strlen(prefix);
    if (std::strncmp(name, prefix, n) != 0) return -1;
    const char* digits = name + n;
    // Exactly two digits must follow the prefix: "R_lve_04" gives 4, "R_lve_4" gives -1. The cast
    // is needed because isdigit is undefined for most negative values.
    if (std::strlen(digits) != 2 || !std::isdigit(uint8_t(digits[0])) || !std::isdigit(uint8_t(digits[1]))) return -1;
    const int value = (digits[0] - '0') * 10 + (digits[1] - '0');
    return value >= first && value <= last ? value : -1;
}

// ---- The purchase -------------------------------------------------------------------

int MenuCamBuyAsk(int level, int cost, int buy_msg, int points_msg, int max_msg) {
    // The cap comes first: UpCostGet prices a full stat at 0, which would pass the points test and
    // sell a level that does not exist.
    if (level >= CAM_LV_MAX) {
        MenuWdwSetMsg(MENU_CAM_MSG_GROUP, max_msg);
        return 0;
    }
    // The exact sum is enough: 10000 points pay a cost of 10000.
    if (cost < 0 || IngameWrkGetPoint() < uint32_t(cost)) {
        MenuWdwSetMsg(MENU_CAM_MSG_GROUP, points_msg);
        return 0;
    }
    MenuWdwSetYesNo(1, 0);
    MenuWdwSetMsg(MENU_CAM_MSG_GROUP, buy_msg);
    return 1;
}

int MenuCamBuyAnswer(int x, int y, int cost, int* frame) {
    const CmenuCamMain* menu = GetMenuCamMain();
    const int result = MenuWdwGetResult(menu != nullptr ? menu->wdw_slot : -1);
    if (result == 2 || result == 3) {
        SndSePlay(SND_SE_CANCEL, 100, 4096, 0, nullptr, 0);
        MenuWdwSetYesNo(0, 0);
        return -1;
    }
    if (result != 1) return 0;
    MenuWdwSetYesNo(0, 0);
    CB2dBase* shine = GetMenuCamMain()->shine;
    shine->SetPos(x, y);
    shine->Play("shine");
    // Taken without a further check, so MenuCamBuyAsk must have passed the same cost. The caller
    // must leave its step on a result of 1, or another yes would be charged again.
    IngameWrkSubPoint(uint32_t(cost));
    *frame = 0;
    SndSePlay(cam_main::kSndBuy, 100, 4096, 0, nullptr, 0);
    return 1;
}

int MenuCamNoticeDone() {
    Vantor_MenuMouseConfirm();
    return CheckPadTrgPlaySe(int((pad_key[0] | pad_key[1]) & 0xFFFF), int(SND_SE_CANCEL), 0) != 0 ? 1 : 0;
}

// The points are taken at yes; were the stat raised only on the 34th frame,
// a flash shorter than that would take them for nothing.
int MenuCamLvUpStep(int* frame, int32_t* raised, void (*raise)(int), int arg) {
    if (GetMenuCamMain()->shine->IsPlayEnd()) {
        // Covers a flash that ended early. The flag keeps it to one raise per purchase, whichever
        // of the two places comes first.
        if (!*raised) raise(arg);
        *raised = 1;
        return 1;
    }
    // The counter starts at 0 and is compared before it grows, so 33 is met on the 34th call,
    // while the flash is still playing.
    if ((*frame)++ == cam_main::kLvUpFrame && !*raised) {
        raise(arg);
        *raised = 1;
    }
    return 0;
}

int MenuCamDrawNumber(const B2D_HOOK_ARGS* args, int value, const char* font, int alpha, int digits) {
    if (!HookIsSprite()) return 0;
    // The number stands at the item's own position, unlike the row pictures, which are moved to
    // layout places.
    B2dNumDrawFont(value, BpGetDrawHandle(), font, int(args->slot[5]), int(args->slot[6]), alpha, digits);
    return 0;
}

int MenuCamDrawPoints(const B2D_HOOK_ARGS* args, const char* font) {
    return MenuCamDrawNumber(args, int(IngameWrkGetPoint()), font, MenuCamHookAlpha(args), 1);
}
