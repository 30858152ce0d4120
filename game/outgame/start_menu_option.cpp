#include "game/outgame/start_menu_option.h"

#include <iterator>

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/bp_obj.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/menu_util.h"
#include "game/2d/message.h"
#include "game/common/window_msg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/phase12.h"
#include "game/outgame/start_menu.h"
#include "game/outgame/finder.h"
#include "game/outgame/option_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

int32_t start_menu_option_bought = 0;
B2d_ScrollBar1* start_menu_option_bar = nullptr;

namespace start_menu_shop {

constexpr int kShopFile = 4724;  // + the language index
constexpr int kShopCsr = 109;
constexpr int kRows = 6;
constexpr int kRowStep = 34;
constexpr int kMsgGroup = 107;
constexpr int kNameGroup = 27;
constexpr int kWindowItem = 1067;
constexpr int kCursorItem = 1046;
constexpr int kPhaseTop = 80;
constexpr int kPhaseShop = 109;
constexpr int kPhaseSave = 110;
constexpr int kPhaseSaveGame = 69;
// The fade layer's patterns: the list, a question, a refusal.
constexpr int kFadeList = 9, kFadeAsk = 0, kFadeRefuse = 2;
constexpr uint32_t kChosen = 0x9BD6F1;  // (241, 214, 155)
constexpr uint32_t kOther = 0x3A2C2A;   // (42, 44, 58)
// The preview picture of each preview kind.
constexpr int kPreviewItem[] = {1006, 1029, 1034, 1033, 1035, 1036};

int shop_shown_desc = -1;   // the description the window shows
int shop_asked_slot = -1;  // the slot of the purchase question

int Handle() { return BpCtlGetHandleByFileNo(kShopFile + GetSysWrk()->GetLanguage()); }

int Next(int phase) {
    GetGPhaseCtrl()->SetNext(int16_t(phase), 0);
    return 1;
}

void Se(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

// Names and descriptions of the extras skip the two numbers after slot 25.
int NameMsg(int slot) { return 2 * (slot + (slot > 25 ? 1 : 0)); }

int CurSlot() { return MenuCsrGetPos(kShopCsr); }
int TopRow() {
    const int top = MenuCsrGetTopY(kShopCsr);
    return top < 0 ? 0 : top;
}

void ShowDescription(int slot) {
    if (slot == shop_shown_desc || !start_menu_sel_win) return;
    shop_shown_desc = slot;
    start_menu_sel_win->StartMsg(kNameGroup, NameMsg(slot) + 1, 0);
}

// A question or message of the shop in phase 12, linked below the list; the
// list comes back with its own fade-layer pattern.
void Ask(int number, int kind, int yes, int no, void (*callback)(int)) {
    PHASE12_PARAM p{int16_t(kMsgGroup), int16_t(number), kind, int16_t(yes), int16_t(no), int16_t(kPhaseShop),
                    callback, nullptr};
    Phase12ParamSet(&p);
    GetGPhaseCtrl()->SetNext(12, 1);
}

void BackToList(int) { CmnFadeLayerSwitchItem(kFadeList); }

void OnBuyAnswer(int answer) {
    if (answer == 1 && FinderSlotBuy(shop_asked_slot)) start_menu_option_bought = 1;
    CmnFadeLayerSwitchItem(kFadeList);
}

void Refuse(int number) {
    Se(SND_SE_REFUSE);
    CmnFadeLayerSwitchItem(kFadeRefuse);
    Ask(number, 2, kPhaseShop, kPhaseShop, BackToList);
}

void Decide(int slot) {
    switch (GetFinderSlotWrk()->Get(slot)) {
        case FINDER_SLOT_LOCKED:
            Refuse(1);
            return;
        case FINDER_SLOT_BOUGHT:
            Refuse(2);
            return;
        default:
            break;
    }
    if (!FinderSlotCanPay(slot)) {
        Refuse(3);
        return;
    }
    Se(SND_SE_DECIDE);
    CmnFadeLayerSwitchItem(kFadeAsk);
    shop_asked_slot = slot;
    Ask(4, 0, kPhaseShop, kPhaseShop, OnBuyAnswer);
}

// The cursor sprite, the preview of the extra under the cursor and the scroll
// bar, after the frame's input.
void Place() {
    const int handle = Handle();
    const int slot = CurSlot();
    ShowDescription(slot);
    if (handle < 0) return;
    const int row = MenuCsrGetPosY(kShopCsr);
    B2dSprSetPos(B2dCtlFindItem(handle, kCursorItem), 0, kRowStep * (row < 0 ? 0 : row));
    const int kind = slot >= 0 && slot < FINDER_SLOT_NUM ? start_menu_bonus[slot].kind : -1;
    for (int k = 0; k < int(std::size(kPreviewItem)); ++k) {
        B2D_ITEM* item = B2dCtlFindItem(handle, kPreviewItem[k]);
        B2dSprSetDisp(item, k == kind);
        if (k == kind) B2dSprSetPos(item, 8, 0);
    }
    if (start_menu_option_bar) start_menu_option_bar->Draw(row < 0 ? 0 : row, TopRow());
}

// ---- Hooks ------------------------------------------------------------------

// Calls draw(row, slot, chosen) for the visible rows.
template <class F>
void ForRows(F draw) {
    const int top = TopRow(), cur = CurSlot();
    for (int r = 0; r < kRows && top + r < FINDER_SLOT_NUM; ++r) draw(r, top + r, top + r == cur);
}

int PointsHook(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    B2dHookPrintNumber(IngameWrkGetPoint(), 7, 1, quad[0][0], quad[0][1], kChosen, HookArgAlpha(args), 0);
    SetDefaultGsDrawState();
    return 0;
}

int NameHook(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    int32_t pos[2] = {quad[0][0], quad[0][1]};
    const int align = LayoutItemAddPos(pos, HookArgName(args), kShopFile + GetSysWrk()->GetLanguage(), quad);
    ForRows([&](int r, int slot, bool chosen) {
        SetCurColorPacked(chosen ? kChosen : kOther);
        const int32_t at[2] = {pos[0], pos[1] + kRowStep * r};
        PrintMsgPos(kNameGroup, NameMsg(slot), at, 45, HookArgAlpha(args), HookTextPriority(), align);
    });
    SetDefaultGsDrawState();
    return 0;
}

int PriceHook(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    ForRows([&](int r, int slot, bool chosen) {
        B2dHookPrintNumber(start_menu_bonus[slot].price, 6, 1, quad[0][0], quad[0][1] + kRowStep * r,
                           chosen ? kChosen : kOther, HookArgAlpha(args), 0);
    });
    SetDefaultGsDrawState();
    return 0;
}

// The row sprites: {chosen row, other rows} for locked slots, bought slots
// and every row.
int RowHook(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const B2D_ITEM* item = B2dGetDrawItem();
    if (!item) return 0;
    const int id = item->id;
    const bool for_chosen = id == 1009 || id == 1011 || id == 1025;
    const int need = id == 1009 || id == 1010 ? FINDER_SLOT_LOCKED : id == 1011 || id == 1012 ? FINDER_SLOT_BOUGHT : -1;
    ForRows([&](int r, int slot, bool chosen) {
        if (chosen != for_chosen) return;
        if (need >= 0 && GetFinderSlotWrk()->Get(slot) != need) return;
        B2D_HOOK_ARGS moved = *args;
        moved.slot[6] += kRowStep * r;
        B2dDrawItemDefault(&moved);
    });
    SetDefaultGsDrawState();
    return 0;
}

const B2D_HOOK_REC shop_hooks[] = {
    {PointsHook, 0, 1048, nullptr}, {NameHook, 0, 1049, nullptr}, {PriceHook, 0, 1055, nullptr},
    {RowHook, 0, 1009, nullptr},    {RowHook, 0, 1010, nullptr},  {RowHook, 0, 1011, nullptr},
    {RowHook, 0, 1012, nullptr},    {RowHook, 0, 1025, nullptr},  {RowHook, 0, 1026, nullptr},
    {nullptr, 0, -1, nullptr},
};

bool LabelEnded(int handle) { return handle < 0 || BpCtlIsLoadEnd(bp_ctl[handle].file_no); }

}  // namespace start_menu_shop

void StartMenuOptionSetHooks() {
    using namespace start_menu_shop;
    const int handle = Handle();
    if (handle >= 0) B2dSetHookList(handle, shop_hooks);
}

// ---------------------------------------------------------------------------
// Phase 81: the shop

int init_StartMenu_Option() {
    using namespace start_menu_shop;
    FinderSlotOpenByCount();
    FinderSlotOpenByMission();
    start_menu_option_bought = 0;
    shop_shown_desc = -1;
    if (start_menu_sel_win) start_menu_sel_win->SetItem(Handle(), kWindowItem);
    ShowDescription(CurSlot());
    return 1;
}

int one_StartMenu_Option() {
    using namespace start_menu_shop;
    return Next(kPhaseShop);
}

int end_StartMenu_Option() {
    using namespace start_menu_shop;
    delete start_menu_option_bar;
    start_menu_option_bar = nullptr;
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 109: the list

int init_StartMenu_OptionMain() {
    using namespace start_menu_shop;
    const int handle = Handle();
    if (handle >= 0) BpPlayLabel(handle, "in");
    if (!start_menu_option_bar) {
        start_menu_option_bar = new B2d_ScrollBar1(kShopFile + GetSysWrk()->GetLanguage(), "slider", "R_tumami");
        start_menu_option_bar->SetRange(FINDER_SLOT_NUM, kRows);
    }
    CmnFadeLayerShowItem(kFadeList, handle, kWindowItem);
    Place();
    return 1;
}

int one_StartMenu_OptionMain() {
    using namespace start_menu_shop;
    const int handle = Handle();
    if (handle >= 0) MenuMouseCsrBar(&menu_csr_wrk[kShopCsr], handle, kCursorItem, 0.0f, float(kRowStep));
    MenuCsrUpdate(kShopCsr, 0);
    MenuCsrIsMovedSe(kShopCsr, int(SND_SE_CURSOR));
    if (CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), -1, 0)) {
        Decide(CurSlot());
        return 1;
    }
    if (CheckPadTrgPlaySe(int(pad_key[1] & 0xFFFF), int(SND_SE_CANCEL), 0)) {
        if (!start_menu_option_bought) return Next(kPhaseTop);
        CmnFadeLayerSwitchItem(kFadeAsk);
        Ask(0, 0, kPhaseSave, kPhaseTop, BackToList);
        // Asked with no window to show it, the question reads cancel, back
        // to the list, where leaving asks the same unseen question again:
        // the shop could never be left. It is taken as no instead, leaving
        // without saving: the way out that needs no further window (yes
        // opens the save screens, which need windows too and come back here
        // when no save was made). The purchase stays in the running game.
        Phase12SetUnseenAnswer(2);
        return 1;
    }
    if (CheckPadRptPlaySe(int(pad_key[16] & 0xFFFF), int(SND_SE_PAGE), 0)) {
        MenuCsrPagePrevY(kShopCsr);
    } else if (CheckPadRptPlaySe(int(pad_key[17] & 0xFFFF), int(SND_SE_PAGE), 0)) {
        MenuCsrPageNextY(kShopCsr);
    }
    Place();
    return 0;
}

int end_StartMenu_OptionMain() {
    using namespace start_menu_shop;
    GPHASE_NODE* node = GPhaseLeaf();
    const int handle = Handle();
    if (node->step == 0) {
        if (handle >= 0) BpPlayLabel(handle, "out");
        node->step = 1;
        return 0;
    }
    if (!LabelEnded(handle)) return 0;
    CmnFadeLayerTermItem();
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 110: the save after a purchase

int init_StartMenu_OptionSave() { return 1; }

int one_StartMenu_OptionSave() {
    using namespace start_menu_shop;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        node->step = 1;
        GetGPhaseCtrl()->SetNext(kPhaseSaveGame, 1);
        return 1;
    }
    // Back from the save.
    GetGPhaseTree()->Reset();
    return Next(title_start_flg.start_menu ? kPhaseTop : kPhaseShop);
}

int end_StartMenu_OptionSave() { return 1; }
