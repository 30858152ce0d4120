/*
 * Shows the first page of the story menu: a list of rows with a cursor, the play time and the
 * points. init_StoryMenu_Top requests the layout, HUD and window and waits until they are loaded;
 * one_StoryMenu_Top moves the cursor, sets the help text and turns a press into a phase request;
 * end_StoryMenu_Top plays the closing animation and frees what was loaded. The three share the
 * handles in story_top, where -1 or null means not held. The numbers are drawn by hooks attached
 * to the layout.
 */
#include "game/menu/story_menu.h"

#include "game/2d/B2dBase.h"
#include "game/2d/B2dHit.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/hud_layout.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_msg.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/menu_bg.h"
#include "game/2d/menu_mouse.h"
#include "game/common/cap_ctl.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

#include <cstdio>
#include <initializer_list>

namespace story_top {
namespace {

constexpr int kLayout = 4550;  // + the language index
constexpr int kWindowType = 8;
constexpr int kWindowHidden = 2 | 4;
constexpr int kAlphaItem = 1023;
constexpr int kMapLock = 27;
constexpr int kPhaseMenu = 37;
constexpr int kMaxRows = 7;
constexpr int kStartMask = 0x800;

HUD_LAYOUT* story_top_hud = nullptr;
int story_top_wdw = -1;
int story_top_layout = -1;
const char* story_top_row_label[kMaxRows] = {};
int story_top_row_shown = -1;  // the cursor row last logged

// The list is handed over without a count, so the record with a null function and -1 marks its end
// and must stay last.
const B2D_HOOK_REC story_top_hooks[] = {
    {StoryMenuTopHourHook, 0, 1001, nullptr},
    {StoryMenuTopMinHook, 0, 1008, nullptr},
    {StoryMenuTopSecHook, 0, 1009, nullptr},
    {StoryMenuTopPointHook, 0, 1019, nullptr},
    {nullptr, 0, -1, nullptr},
};

// Capped because the label and place arrays hold seven entries: a list of nine is treated as
// seven.
int Rows() {
    const int rows = StoryMenuGetRowNum();
    return rows < kMaxRows ? rows : kMaxRows;
}

// "menu<rows><suffix>" of the current list.
const char* RowLabel(const char* suffix) {
    // The buffer is shared by all calls, so use the result before the next one. Six rows and "-in"
    // give "menu6-in".
    static char label[32];
    std::snprintf(label, sizeof label, "menu%d%s", StoryMenuGetRowNum() < kMaxRows ? StoryMenuGetRowNum() : kMaxRows,
                  suffix);
    return label;
}

void StepShared() {
    LayoutAnimMain();
    BpCtlMain();
    GetCmnFadeLayer()->Update();
}

// Puts each row's page label at the place of the i-th label of the table.
void PlaceRowLabels() {
    const int handle = story_top_layout;
    // All places are read before any label is moved, or a moved label would pass on its new
    // position. The labels are hidden first and only those in the list are shown again: if row 1
    // holds the item of label 3, label 3 goes where label 1 stood.
    int places[kMaxRows][2] = {};
    for (int i = 0; i < kMaxRows; ++i) {
        const char* name = StoryMenuGetItemLabel(i);
        B2dCtlSetItemDispByName(handle, name, 0);
        B2dSprFreezePartByName(handle, name, B2D_PART_X, 0);
        B2dSprFreezePartByName(handle, name, B2D_PART_Y, 0);
        B2D_PLACE(handle).GetXYByName(name, places[i]);
    }
    for (int row = 0; row < Rows(); ++row) {
        const char* name = StoryMenuGetItemLabelById(StoryMenuGetRowId(row));
        story_top_row_label[row] = name;
        // The null entry stays in the table and makes the mouse and cursor code in
        // one_StoryMenu_Top pass over this row.
        if (name == nullptr) continue;
        B2dCtlSetItemDispByName(handle, name, 1);
        B2D_PLACE(handle).SetXYByName(name, places[row][0], places[row][1]);
    }
}

int DrawNumber(const B2D_HOOK_ARGS* args, int value, int digits) {
    if (!HookIsSprite()) return 0;
    const int alpha = int(args->slot[9]);
    B2dNumDrawFont(value, BpGetDrawHandle(), "R NUM_0", int(args->slot[5]), int(args->slot[6]), alpha, digits);
    return 0;
}

}  // namespace
}  // namespace story_top

int StoryMenuTopHourHook(const B2D_HOOK_ARGS* args) {
    const int hour = ingame_wrk.play_time.hour;
    // Hour 7 asks for one digit and hour 12 for two; minutes and seconds always ask for two.
    return story_top::DrawNumber(args, hour, hour < 10 ? 1 : 2);
}
int StoryMenuTopMinHook(const B2D_HOOK_ARGS* args) {
    return story_top::DrawNumber(args, ingame_wrk.play_time.minute, 2);
}
int StoryMenuTopSecHook(const B2D_HOOK_ARGS* args) {
    return story_top::DrawNumber(args, ingame_wrk.play_time.second, 2);
}
int StoryMenuTopPointHook(const B2D_HOOK_ARGS* args) {
    return story_top::DrawNumber(args, int(IngameWrkGetPoint()), 0);
}

int init_StoryMenu_Top() {
    using namespace story_top;
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        story_top_layout = BpCtlLoadReq(kLayout + GetSysWrk()->GetLanguage(), nullptr);
        delete story_top_hud;
        story_top_hud = new HUD_LAYOUT(HUD_LAYOUT::MODE_NORMAL);
        story_top_wdw = LayoutAnimStart(kWindowType, 0);
        if (story_top_wdw >= 0) LayoutAnimSetFlag(story_top_wdw, kWindowHidden);
        MenuWdwSetKeepOpen(1);
        node->step = 1;
        return 0;
    }
    StepShared();
    if (BpCtlIsLoading(story_top_layout) || LayoutAnimIsLoading(story_top_wdw) || story_top_hud->IsReady() != 1) return 0;
    // Coming from phase 37 counts as a fresh opening and plays "-in"; coming from another phase
    // plays "-back".
    const bool opened = GetGPhaseCtrl()->current == kPhaseMenu;
    story_top_hud->Play(opened ? 0 : 2);
    BpPlayLabel(story_top_layout, RowLabel(opened ? "-in" : "-back"));
    if (story_top_wdw >= 0) {
        LayoutAnimClearFlag(story_top_wdw, 2);
        LayoutAnimSetAlphaItemById(story_top_wdw, story_top_layout, kAlphaItem);
    }
    capCtl* fade = GetCmnFadeLayer();
    fade->SetItem(story_top_layout, kAlphaItem);
    fade->Show(0);
    PlaceRowLabels();
    // one_StoryMenu_Top places these two cursor sprites itself, so their x and y are frozen here.
    for (const char* csl : {"R csl_on1", "R csl_on2"}) {
        B2dSprFreezePartByName(story_top_layout, csl, B2D_PART_X, 0);
        B2dSprFreezePartByName(story_top_layout, csl, B2D_PART_Y, 0);
    }
    B2dSetHookList(story_top_layout, story_top_hooks);
    story_top_row_shown = StoryMenuGetCsrRow();
    Vantor_LogPrintf("story menu: top page up on row %d\n", story_top_row_shown);
    return 1;
}

int one_StoryMenu_Top() {
    using namespace story_top;
    for (int row = 0; row < Rows(); ++row)
        if (story_top_row_label[row] != nullptr)
            MenuMouseCsrName(STORY_MENU_CSR, row, story_top_layout, story_top_row_label[row]);
    StoryMenuCsrUpdate();
    const int row = StoryMenuGetCsrRow();
    if (row != story_top_row_shown) {
        story_top_row_shown = row;
        Vantor_LogPrintf("story menu: on row %d\n", row);
    }
    MenuWdwSetMsg(STORY_MENU_HELP_GROUP, StoryMenuGetHelpMsg(row));
    if (row >= 0 && row < Rows() && story_top_row_label[row] != nullptr) {
        int xy[2] = {0, 0};
        B2D_PLACE place(story_top_layout);
        place.GetXYByName(story_top_row_label[row], xy);
        // A label at 120, 90 puts the two cursor parts at 105, 80 and 105, 90.
        place.SetXYByName("R csl_on1", xy[0] - 15, xy[1] - 10);
        place.SetXYByName("R csl_on2", xy[0] - 15, xy[1]);
    }
    story_top_hud->Main();
    StepShared();
    StoryMenuCsrMovedSe();
    // The press is checked with -1 in place of a sound, because the right one is known only below:
    // refuse for row 0 while lock 27 is on, decide for a row with a phase, none for a row whose
    // phase is negative.
    if (CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), -1, 0)) {
        if (row == 0 && IsLockTblOn(kMapLock)) {
            SndSePlay(SND_SE_REFUSE, 100, 4096, 0, nullptr, 0);
            return 0;
        }
        const int phase = StoryMenuGetRowPhase(row);
        if (phase < 0) return 0;
        SndSePlay(SND_SE_DECIDE, 100, 4096, 0, nullptr, 0);
        GPhaseCtrlRequest(int16_t(phase), 0);
        return 1;
    }
    if (CheckPadTrgPlaySe(int(pad_key[1] & 0xFFFF), int(SND_SE_CANCEL), 0) ||
        CheckPadTrgPlaySe(kStartMask, int(SND_SE_CANCEL), 0)) {
        // Only this way out stops the backdrop; a confirmed row leaves it running for the next
        // page.
        MenuBgStop();
        GPhaseCtrlRequest(story_menu_ret_phase, 0);
        return 1;
    }
    return 0;
}

int end_StoryMenu_Top() {
    using namespace story_top;
    GPHASE_NODE* node = GPhaseLeaf();
    // The first call starts the closing animations and later ones wait for them, so node->step has
    // to be 0 on entry.
    if (node->step == 0) {
        if (story_top_layout >= 0) BpPlayLabel(story_top_layout, RowLabel("_cancel"));
        if (story_top_hud != nullptr) story_top_hud->Close();
        node->step = 1;
        return 0;
    }
    StepShared();
    if (story_top_hud != nullptr) story_top_hud->Main();
    const B2D_PART* longest = story_top_layout >= 0 ? B2dCtlGetLongestPart(story_top_layout) : nullptr;
    if ((longest != nullptr && B2dPartIsPlaying(longest)) ||
        (story_top_hud != nullptr && story_top_hud->state != HUD_LAYOUT::STATE_RUN))
        return 0;
    delete story_top_hud;
    story_top_hud = nullptr;
    LayoutMsgSetKeepOpen(0);
    MenuWdwSetKeepOpen(0);
    if (story_top_wdw >= 0) {
        // The window was given the layout as its alpha item in init_StoryMenu_Top, so it lets go
        // before the layout is released.
        LayoutAnimSetAlphaItem(story_top_wdw, nullptr);
        LayoutAnimReset(story_top_wdw);
    }
    story_top_wdw = -1;
    if (story_top_layout >= 0) BpCtlRelease(story_top_layout);
    story_top_layout = -1;
    GetCmnFadeLayer()->SetItemHandle(nullptr);
    return 1;
}
