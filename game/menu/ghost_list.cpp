/*
 * Runs the ghost list and its bonus page as two phases that share one layout, each split into
 * per-frame init, one and end functions that return 1 when done. The list phase loads the layout
 * and installs the draw hooks, which then read the cursor, the soul list and the picture state
 * each time they are called. The bonus phase loads no layout of its own, so the list's layout must
 * still be loaded when it runs. The name hook also steps the picture's fade, and the title,
 * description and ornament hooks take their entry and alpha from that picture.
 */
#include "game/menu/ghost_list.h"

#include "game/2d/B2dBase.h"
#include "game/2d/B2dHit.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/bp_obj.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/menu_util.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/common/num_print.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/soul_list.h"
#include "game/menu/menu_page_util.h"
#include "game/menu/story_menu.h"
#include "game/outgame/option_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_menu_mouse.h"

#include <initializer_list>

// 1 while the detail panel is in. PanelFollow compares it with the cursor entry so that the in and
// out animations start only on a change.
int32_t ghost_list_in = 0;
// Created in init and deleted in the list's end function; the hooks test it for null because they
// can only use it between the two.
MENU_PIC* ghost_list_pic = nullptr;
B2d_ScrollBar3* ghost_list_bar = nullptr;

namespace ghost_list {
namespace {

constexpr int kLayout = 4600;  // + the language index
constexpr int kPhaseList = 63;
constexpr int kPhaseBonus = 88;
// Value of SoulListGetNewBonus when nothing is left to announce; 0 to 3 are the real bonuses.
constexpr int kNoBonus = 4;
constexpr int kNameGroup = 84;
constexpr int kOtherGroup = 96;
constexpr int kUnknownName = 4;
constexpr int kBonusStream = 4023;
// Packed 0xBBGGRR: the cursor row, an entry not collected, a collected
// entry past 193, the other collected entries.
constexpr uint32_t kColourCursor = MENU_ROW_COLOUR_CSR;
constexpr uint32_t kColourMissing = 0xC1AEA4;
constexpr uint32_t kColourLate = 0x043037;
constexpr uint32_t kColourHave = MENU_ROW_COLOUR;

// Layout handle, -1 when none is loaded. The bonus phase uses it too.
int ghost_list_layout = -1;
// Starts at -1, which is neither a picture file nor the -2 for no picture, so the first draw after
// init always makes a request.
int ghost_list_asked = -1;  // the picture last asked for
int ghost_list_bonus_bgm = -1;  // the bonus music's preload, -1 none

int Layout() { return ghost_list_layout; }
int File() { return kLayout + GetSysWrk()->GetLanguage(); }
// Half a second at 50 or 60 frames a second.
int FadeFrames() { return GetPALMode() ? 25 : 30; }
int CurEntry() { return MenuCsrGetPos(GHOST_LIST_CSR); }
// An entry shows its picture and text only when it is both collected and read; a collected but
// unread one gets the new mark instead.
bool Shown(int entry) { return SoulListIsHave(entry) && SoulListIsRead(entry); }

// The cursor bars follow the cursor's row in the view.
void PlaceBars() {
    // Without loaded data there are no items to look up, so the call does nothing.
    if (BpCtlIsDataReady(Layout()) != 1) return;
    for (int id : {1037, 1038}) {
        B2dSprFreezePart(Layout(), id, B2D_PART_X, 0);
        B2dSprFreezePart(Layout(), id, B2D_PART_Y, 0);
        // The offset counts from the top of the view, not of the list: view row 3 gives 3 * 32 =
        // 96.
        B2dSprSetPos(B2dCtlFindItem(Layout(), id), 0, GHOST_LIST_ROW_STEP * MenuCsrGetPosY(GHOST_LIST_CSR));
    }
}

void PanelIn() {
    BpPlayLabel(Layout(), "G_list_IN");
    ghost_list_in = 1;
}

// The panel follows the cursor entry: shown for a read entry.
void PanelFollow() {
    // Moving between two read entries leaves the panel as it is; only its contents change, through
    // the picture's cross-fade.
    if (Shown(CurEntry())) {
        if (!ghost_list_in) PanelIn();
    } else if (ghost_list_in) {
        BpPlayLabel(Layout(), "G_list_OUT");
        ghost_list_in = 0;
    }
    PlaceBars();
}

// Hides every item of the bonus page first, then shows the set for the pending bonus. The sets
// overlap, so hiding first is what clears the items of an earlier bonus; a value outside 0 to 3
// leaves all of them hidden.
void BonusDisp() {
    static const int kAll[] = {1091, 1092, 1090, 1089, 1086, 1093, 1094};
    for (int id : kAll) B2dSprSetDisp(B2dCtlFindItem(Layout(), id), 0);
    static const std::initializer_list<int> kShown[4] = {
        {1091, 1090, 1092}, {1091, 1089, 1092}, {1091, 1086, 1092}, {1093, 1094}};
    const int bonus = SoulListGetNewBonus();
    if (bonus < 0 || bonus > 3) return;
    for (int id : kShown[bonus]) B2dSprSetDisp(B2dCtlFindItem(Layout(), id), 1);
}

uint32_t RowColour(int entry) {
    // The cursor test comes first, so the cursor row has its colour even when the entry is not
    // collected.
    if (entry == CurEntry()) return kColourCursor;
    if (!SoulListIsHave(entry)) return kColourMissing;
    // Entries count from 0 but are printed from 1, so the late colour begins at entry 194, shown
    // as number 195.
    return entry > 193 ? kColourLate : kColourHave;
}

// The visible entries: top + r for the nine rows.
template <typename F>
void ForRows(F f) {
    // A negative top is taken as 0, and the loop also stops at the end of the list, so a list of 5
    // entries gives rows 0 to 4 and no reads past it.
    const int top = MenuCsrGetTopY(GHOST_LIST_CSR) < 0 ? 0 : MenuCsrGetTopY(GHOST_LIST_CSR);
    for (int r = 0; r < GHOST_LIST_ROWS && top + r < SoulListGetNum(); ++r) f(r, top + r);
}

// The current and incoming pictures with their alphas.
template <typename F>
void ForPictures(F f) {
    MENU_PIC* pic = ghost_list_pic;
    if (pic == nullptr) return;
    // The current picture has the fade value and the other one the rest of the full alpha. With a
    // fade of 32 and a full alpha of 128, f gets 0.25 for the current entry and 0.75 for the
    // other, each times the picture's scale.
    const int fade = pic->GetFade();
    const int full = pic->alpha_to;
    for (int which = 0; which < 2; ++which) {
        const Menu_DrawTex* tex = pic->slot[which == 0 ? pic->cur : pic->cur ^ 1];
        if (tex == nullptr) continue;
        const int n = tex->file;
        // A file one below the first picture would turn into entry -1, so it is skipped like a
        // negative number.
        if (n < 0 || n == GHOST_LIST_PIC - 1) continue;
        const int alpha = which == 0 ? fade : full - fade;
        // The entry comes from the file in the slot, not from the cursor, so the text stays with
        // the picture it belongs to until that has faded out.
        f(n - GHOST_LIST_PIC, float(alpha) / 128.0f * pic->scale);
    }
}

}  // namespace
}  // namespace ghost_list

int SoulListMsgNo(int line, int entry) { return line + 3 * entry; }

// ---- Phase 63 -----------------------------------------------------------------------

int init_StoryMenu_GhostList() {
    using namespace ghost_list;
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            MenuCsrInit(GHOST_LIST_CSR, 1, SoulListGetNum(), 0);
            MenuCsrSetViewY(GHOST_LIST_CSR, GHOST_LIST_ROWS, 0);
            ghost_list_layout = BpCtlLoadReq(File(), nullptr);
            ghost_list_asked = -1;
            node->step = 1;
            return 0;
        case 1: {
            BpCtlMain();
            if (BpCtlIsLoading(Layout())) return 0;
            // Static, so the table outlives this call; the record with a null function and item -1
            // ends it.
            static const B2D_HOOK_REC kHooks[] = {
                {GhostListHaveNumHook, 0, 1083, nullptr}, {GhostListTotalNumHook, 0, 1084, nullptr},
                {GhostListNoHook, 0, 1074, nullptr},      {GhostListNameHook, 0, 1063, nullptr},
                {GhostListTitleHook, 0, 1088, nullptr},   {GhostListDescHook, 0, 1087, nullptr},
                {GhostListBonusMsgHook, 0, 1095, nullptr}, {GhostListTitleRightHook, 0, 1006, nullptr},
                {GhostListTitleLeftHook, 0, 1033, nullptr}, {GhostListNewMarkHook, 0, 1121, nullptr},
                {nullptr, 0, -1, nullptr},
            };
            B2dSetHookList(Layout(), kHooks);
            BpPlayLabel(Layout(), "IN");
            // Deleting null does nothing, so this works on the first entry and also replaces an
            // object that is still there.
            delete ghost_list_bar;
            ghost_list_bar = new B2d_ScrollBar3(File(), 1009, 1018, 1020, 1019);
            ghost_list_bar->SetRange(SoulListGetNum(), GHOST_LIST_ROWS);
            delete ghost_list_pic;
            ghost_list_pic = new MENU_PIC(0);
            CmnFadeLayerShowItem(9, Layout(), 1007);
            ghost_list_in = 0;
            PlaceBars();
            node->step = 2;
            return 0;
        }
        default:
            BpCtlMain();
            PlaceBars();
            if (!MenuLayoutStopped(Layout())) return 0;
            // The panel waits for the layout's own in animation, and comes in only if the first
            // entry has been read.
            if (Shown(0)) PanelIn();
            return 1;
    }
}

void pre_StoryMenu_GhostList() {}

int one_StoryMenu_GhostList() {
    using namespace ghost_list;
    // A pending bonus goes before any input. The check is made every frame, so bonuses that are
    // pending together are announced one after another.
    if (SoulListGetNewBonus() != kNoBonus) {
        GPhaseCtrlRequest(kPhaseBonus, 0);
        return 1;
    }
    Vantor_MenuBox box;
    // The mouse is handled before the cursor update, so a row it picks goes through the same moved
    // test as one picked with the pad.
    if (Vantor_MenuMouseItemBox(Layout(), 1037, &box))
        MenuMouseCsrFrom(&menu_csr_wrk[GHOST_LIST_CSR], &box, 0.0f, float(GHOST_LIST_ROW_STEP));
    MenuCsrUpdate(GHOST_LIST_CSR, 0);
    // A frame in which the cursor moved ends here, so a button pressed in that same frame does not
    // act on the new entry.
    if (MenuCsrIsMovedSe(GHOST_LIST_CSR, int(SND_SE_CURSOR))) {
        PanelFollow();
        return 0;
    }
    const int entry = CurEntry();
    // No sound is passed here because it depends on the entry: refuse for one not collected,
    // decide otherwise.
    if (MenuTrg(pad_key[0], -1)) {
        if (!SoulListIsHave(entry)) {
            MenuSe(SND_SE_REFUSE);
            return 0;
        }
        MenuSe(SND_SE_DECIDE);
        // Only the first decision on an entry marks it read and brings the panel in; on a read
        // entry the panel is already there, and only the sound plays.
        if (!SoulListIsRead(entry)) {
            SoulListSetRead(entry);
            PanelIn();
            PlaceBars();
        }
        return 0;
    }
    if (MenuTrg(pad_key[1], int(SND_SE_CANCEL))) {
        GPhaseCtrlRequest(int16_t(MenuGetTopPhase()), 0);
        return 1;
    }
    if (MenuTrg(pad_key[16], int(SND_SE_PAGE))) {
        MenuCsrPagePrevY(GHOST_LIST_CSR);
        // The moved test above has already run this frame, so paging has to update the panel
        // itself.
        PanelFollow();
        return 0;
    }
    if (MenuTrg(pad_key[17], int(SND_SE_PAGE))) {
        MenuCsrPageNextY(GHOST_LIST_CSR);
        PanelFollow();
        return 0;
    }
    PlaceBars();
    return 0;
}

// Advances the layout for the list's main phase, since one_StoryMenu_GhostList does not call
// BpCtlMain; the init and end functions call it themselves.
void after_StoryMenu_GhostList() {
    using namespace ghost_list;
    if (ghost_list_bar != nullptr)
        ghost_list_bar->Draw(MenuCsrGetPosY(GHOST_LIST_CSR), MenuCsrGetTopY(GHOST_LIST_CSR));
    if (CmnFadeLayerIsReady()) GetCmnFadeLayer()->Update();
    BpCtlMain();
}

int end_StoryMenu_GhostList() {
    using namespace ghost_list;
    GPHASE_NODE* node = GPhaseLeaf();
    // The first call starts the out animation; later calls keep the layout running until it stops,
    // and only then is anything released.
    if (node->step == 0) {
        BpPlayLabel(Layout(), "OUT");
        node->step = 1;
        return 0;
    }
    BpCtlMain();
    PlaceBars();
    if (!MenuLayoutStopped(Layout())) return 0;
    MenuCsrRelease(GHOST_LIST_CSR);
    if (Layout() >= 0) BpCtlRelease(Layout());
    ghost_list_layout = -1;
    // The fade layer was pointed at item 1007 of the layout just released, so its item is cleared
    // as well.
    GetCmnFadeLayer()->SetItemHandle(nullptr);
    delete ghost_list_bar;
    ghost_list_bar = nullptr;
    delete ghost_list_pic;
    ghost_list_pic = nullptr;
    ghost_list_in = 0;
    return 1;
}

// ---- Phase 88 -----------------------------------------------------------------------

int init_StoryMenu_GhostListBonus() {
    using namespace ghost_list;
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            // The story menu's music is touched only in world 0, here and when the bonus page
            // ends.
            if (ingame_wrk.world == 0) StoryMenuBgmStop();
            ghost_list_bonus_bgm = SndBgmPreload(kBonusStream, 100, 4096, 0, nullptr, 0, 1);
            node->timer = 0;
            node->step = 1;
            return 0;
        case 1:
            BpCtlMain();
            // The timer stops at the fade length, so a slow preload can hold this step for longer
            // without the count running on.
            if (node->timer < uint32_t(FadeFrames())) ++node->timer;
            // Without the bonus music (its files missing, its stream
            // refused) the page goes on silently rather than waiting for it.
            if (node->timer < uint32_t(FadeFrames())) return 0;
            // A negative id means there is no preload to wait for. Otherwise the music starts only
            // once its state has left SND_PRELOADING, and the page comes in on that same frame.
            if (ghost_list_bonus_bgm >= 0) {
                if (SndBgmPreloadState(1) == SND_PRELOADING) return 0;
                SndBgmStartPreloaded(1);
            }
            BpPlayLabel(Layout(), "bonus_IN");
            CmnFadeLayerSwitchItem(10);
            node->step = 2;
            return 0;
        default:
            BpCtlMain();
            BonusDisp();
            return MenuLayoutStopped(Layout()) ? 1 : 0;
    }
}

int one_StoryMenu_GhostListBonus() {
    using namespace ghost_list;
    BonusDisp();
    BpCtlMain();
    Vantor_MenuMouseConfirm();
    if (MenuTrg(pad_key[0], int(SND_SE_DECIDE))) {
        GPhaseCtrlRequest(kPhaseList, 0);
        return 1;
    }
    return 0;
}

int end_StoryMenu_GhostListBonus() {
    using namespace ghost_list;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        BpPlayLabel(Layout(), "bonus_OUT");
        CmnFadeLayerSwitchItem(9);
        // Stops the bonus music over the same half second, and only if a preload was obtained.
        if (ghost_list_bonus_bgm >= 0) SndBgmStop(FadeFrames(), 1);
        ghost_list_bonus_bgm = -1;
        node->step = 1;
        return 0;
    }
    BpCtlMain();
    if (!MenuLayoutStopped(Layout())) return 0;
    // Done only after the out animation, because the message hook reads the pending bonus afresh
    // and would change its text while the page is still leaving.
    SoulListBonusSet(SoulListGetNewBonus());
    // The second query sees the state after the update above: while another bonus is pending the
    // menu music stays off, since the bonus page is about to return.
    if (SoulListGetNewBonus() == kNoBonus && ingame_wrk.world == 0 && story_menu_bgm_mode == 2) StoryMenuBgmPlay();
    if (Shown(CurEntry())) PanelIn();
    return 1;
}

// ---- Hooks --------------------------------------------------------------------------

int GhostListNoHook(const B2D_HOOK_ARGS* args) {
    using namespace ghost_list;
    int x, y;
    if (!MenuHookXY(args, &x, &y)) return 0;
    ForRows([&](int r, int entry) {
        // The number moves left by 7 for each digit, so a two-digit number starts at x - 14.
        const int digits = NumGetDigits(entry + 1, 1);
        B2dHookPrintNumber(entry + 1, digits, 1, x - 7 * digits, y + GHOST_LIST_ROW_STEP * r, RowColour(entry),
                           MenuHookAlpha(args), MenuHookFlags(args));
    });
    SetDefaultGsDrawState();
    return 0;
}

int GhostListNameHook(const B2D_HOOK_ARGS* args) {
    using namespace ghost_list;
    int x, y;
    if (!MenuHookXY(args, &x, &y)) return 0;
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (quad != nullptr) {
        // The item's label suffix may ask for another alignment within its quad; a negative result
        // keeps the x from the hook.
        const int ax = LabelAlignGetX(GetLabelSuffixType(HookArgName(args)), quad);
        if (ax >= 0) x = ax;
    }
    ForRows([&](int r, int entry) {
        const bool have = SoulListIsHave(entry);
        // An entry not collected gets the same placeholder text on every row, so its name is not
        // given away.
        B2dHookPrintMsgLine(have ? kNameGroup : kOtherGroup, have ? SoulListMsgNo(0, entry) : kUnknownName, 0, x,
                            y + GHOST_LIST_ROW_STEP * r, RowColour(entry), MenuHookAlpha(args), MenuHookFlags(args));
    });
    // The picture of a read entry under the cursor, none otherwise.
    const int want = Shown(CurEntry()) ? GHOST_LIST_PIC + CurEntry() : -2;
    if (ghost_list_pic != nullptr) {
        // The request is written only when the wanted file changes, not on every draw.
        if (want != ghost_list_asked) {
            ghost_list_pic->request = want;
            ghost_list_asked = want;
        }
        // This is the only place where the picture advances, once for each time the hook gets this
        // far.
        ghost_list_pic->Step();
        int xy[2] = {0, 0};
        B2D_PLACE(BpGetDrawHandle()).GetXY(1100, xy);
        MenuPicDrawAt(ghost_list_pic, xy[0] - 4, xy[1] - 5, float(MenuHookAlpha(args)) / 128.0f);
    }
    SetDefaultGsDrawState();
    return 0;
}

int GhostListTitleHook(const B2D_HOOK_ARGS* args) {
    using namespace ghost_list;
    int x, y;
    if (!MenuHookXY(args, &x, &y)) return 0;
    // During a cross-fade both titles are printed on the same spot, each with its picture's alpha
    // scaled back to 128.
    ForPictures([&](int entry, float alpha) {
        B2dHookPrintMsgLine(kNameGroup, SoulListMsgNo(1, entry), 2, x, y, HookArgColour(args), int(alpha * 128.0f),
                            MenuHookFlags(args));
    });
    SetDefaultGsDrawState();
    return 0;
}

int GhostListDescHook(const B2D_HOOK_ARGS* args) {
    using namespace ghost_list;
    int x, y;
    if (!MenuHookXY(args, &x, &y)) return 0;
    ForPictures([&](int entry, float alpha) {
        B2dHookPrintMsg(kNameGroup, SoulListMsgNo(2, entry), 0, x, y, HookArgColour(args), int(alpha * 128.0f),
                        MenuHookFlags(args));
    });
    SetDefaultGsDrawState();
    return 0;
}

namespace ghost_list {
namespace {

// The title's ornaments beside a title line of width w.
int DrawOrnament(const B2D_HOOK_ARGS* args, bool right) {
    if (!HookIsSprite()) return 0;
    ForPictures([&](int entry, float alpha) {
        const uint8_t* text = GetMsgDataAddr(kNameGroup, SoulListMsgNo(1, entry));
        const int w = text != nullptr ? MsgGetLineWidth(text, nullptr) : 0;
        // Half the text width plus a margin of 15 sets the distance from the middle. A title 100
        // wide puts the ornaments at 477 + 65 = 542 and 472 - 65 = 407; a missing text counts as
        // width 0.
        const int x = right ? 477 + (w + 30) / 2 : 472 - (w + 30) / 2;
        // Works on a copy, because the same record may be drawn twice, once for each picture, with
        // a different x and alpha.
        B2D_HOOK_ARGS a = *args;
        a.slot[5] = x;
        a.slot[9] = int(alpha * 128.0f);
        B2dDrawSpriteDirect(&a);
    });
    SetDefaultGsDrawState();
    return 0;
}

}  // namespace
}  // namespace ghost_list

int GhostListTitleLeftHook(const B2D_HOOK_ARGS* args) { return ghost_list::DrawOrnament(args, false); }
int GhostListTitleRightHook(const B2D_HOOK_ARGS* args) { return ghost_list::DrawOrnament(args, true); }

int GhostListNewMarkHook(const B2D_HOOK_ARGS* args) {
    using namespace ghost_list;
    if (!HookIsSprite()) return 0;
    ForRows([&](int r, int entry) {
        // The mark is only for entries collected but not yet read; deciding on one removes it.
        if (!SoulListIsHave(entry) || SoulListIsRead(entry)) return;
        B2D_HOOK_ARGS a = *args;
        // The record's y is that of the first row, so row 3 is drawn 96 lower.
        a.slot[6] += GHOST_LIST_ROW_STEP * r;
        B2dDrawSpriteDirect(&a);
    });
    SetDefaultGsDrawState();
    return 0;
}

int GhostListHaveNumHook(const B2D_HOOK_ARGS* args) {
    using namespace ghost_list;
    int x, y;
    if (!MenuHookXY(args, &x, &y)) return 0;
    B2dNumDrawFont(SoulListGetHaveNum(), BpGetDrawHandle(), "R_num_00", x, y, MenuHookAlpha(args), 1);
    return 0;
}

int GhostListTotalNumHook(const B2D_HOOK_ARGS* args) {
    using namespace ghost_list;
    int x, y;
    if (!MenuHookXY(args, &x, &y)) return 0;
    const int total = SoulListGetNum();
    // A total with fewer than three digits is drawn 17 further left.
    B2dNumDrawFont(total, BpGetDrawHandle(), "R_num_00", total < 100 ? x - 17 : x, y, MenuHookAlpha(args), 1);
    return 0;
}

int GhostListBonusMsgHook(const B2D_HOOK_ARGS* args) {
    using namespace ghost_list;
    int x, y;
    const int bonus = SoulListGetNewBonus();
    // The bonus number is also the message number. Value 4 must not get through, because message 4
    // of this group is the placeholder name of the list.
    if (MenuHookAlpha(args) <= 0 || bonus == kNoBonus || !MenuHookXY(args, &x, &y)) return 0;
    B2dHookPrintMsgLine(kOtherGroup, bonus, 0, x, y, HookArgColour(args), MenuHookAlpha(args), MenuHookFlags(args));
    SetDefaultGsDrawState();
    return 0;
}
