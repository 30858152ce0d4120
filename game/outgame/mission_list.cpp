// The mission page: list, sub-menu, save page and the start of a mission.
#include "game/outgame/mission_list.h"

#include <initializer_list>

#include "game/2d/BpCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/message.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/phase12.h"
#include "game/ingame/story_main.h"
#include "game/outgame/mission.h"
#include "game/outgame/mission_scr_internal.h"
#include "game/outgame/mission_shelt.h"
#include "game/outgame/start_menu.h"
#include "game/outgame/option_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

// Set when the page is entered from a mission and not from the top page. It makes cancel in the
// list ask about saving first.
int start_menu_mission_back = 0;
// Set while the player is leaving through the save question. The save page reads it to choose the
// game save over the album, and again afterwards to choose where to go.
int start_menu_mission_quit = 0;

namespace {

enum : int16_t {
    kMlPhaseSave = 12,
    kMlPhaseAlbum = 8,
    kMlPhaseStoryStart = 29,
    kMlPhaseGameSave = 69,
    kMlPhaseTop = 80,
    kMlPhaseMission = 83,
    kMlPhaseList = 114,
    kMlPhaseSavePage = 115,
    kMlPhaseSub = 119,
};

constexpr int kMlListFile = 4729;
constexpr int kMlMusic = 4019;
constexpr int kMlDescItem = 1049;
constexpr int kMlRowCursor = 1058;
constexpr int kMlSubBoxItems[] = {1093, 1112};
constexpr int kMlSubCursor = 1111;
constexpr int kMlSubHidden[] = {1108, 1109};
constexpr int kMlSubLowered = 150;
constexpr int kMlSubStep = 30;
constexpr int kMlFadeList = 19;
constexpr int kMlFadePlain = 0;
constexpr int kMlChrIcons[] = {1038, 1039, 1040};
constexpr int kMlGroupTitles[MISSION_GROUP_NUM] = {1013, 1014, 1015, 1016, 1017, 1062, 1063, 1094, 1095, 1096};
constexpr int kMlGroupTabs[MISSION_GROUP_NUM] = {1008, 1009, 1010, 1011, 1012, 1048, 1050, 1051, 1052, 1053};
constexpr int kMlGroupNames[MISSION_GROUP_NUM] = {1030, 1031, 1032, 1097, 1098, 1099, 1100, 1101, 1102, 1103};
constexpr int kMlGroupMarks[MISSION_GROUP_NUM] = {1033, 1034, 1035, 1041, 1042, 1043, 1044, 1045, 1046, 1047};
constexpr uint8_t kMlGroupOn[3] = {255, 200, 160};
constexpr uint8_t kMlGroupOff[3] = {128, 128, 128};
constexpr uint8_t kMlSubOn[3] = {219, 228, 190};
constexpr uint8_t kMlSubOff[3] = {141, 151, 128};
constexpr int kMlRankNameFirst = 15;
constexpr int kMlSaveQuestion = 2;

// Set up by phase 83's init and released by its end; the sub-menu and the save page in between
// both rely on its position.
MENU_CSR_WRK mission_sub_csr;
int mission_desc_shown = -1;  // the description in the window, -1 none

int MlGroup() { return MissionCsrGetGroup(); }
int MlRow() { return MissionCsrGetNo(); }

B2D_ITEM* MlItem(int id) { return B2dCtlFindItem(MissionListHandle(), id); }

void MlShow(int id, bool on) {
    if (B2D_ITEM* it = MlItem(id)) B2dSprSetDisp(it, on ? 1 : 0);
}

void MlTint(int id, const uint8_t rgb[3]) {
    if (B2D_ITEM* it = MlItem(id)) B2dSprSetRgb(it, rgb[0], rgb[1], rgb[2]);
}

// An item held at (x, y) against the label's animation.
void MlPlace(int id, int x, int y) {
    const int handle = MissionListHandle();
    B2dSprFreezePart(handle, id, B2D_PART_X, 0);
    B2dSprFreezePart(handle, id, B2D_PART_Y, 0);
    if (B2D_ITEM* it = MlItem(id)) B2dSprSetPos(it, x, y);
}

void MlDescribe() {
    const int number = MissionGetMsgNo(2, MlGroup(), MlRow());
    // Called every frame, so the window is set only when the message changes. Group 0, row 3 gives
    // message 2 + 6 * 3 = 20.
    if (number == mission_desc_shown) return;
    mission_desc_shown = number;
    StartMenuSelWinSet(MissionListHandle(), kMlDescItem, MISSION_SCR_NAMES, number);
}

bool MlPressed(uint32_t mask, uint32_t sound) { return CheckPadTrgPlaySe(int(mask & 0xFFFF), int(sound), 0) != 0; }

void MlColour(const uint8_t rgb[3]) { SetCurColorRGB(rgb[0], rgb[1], rgb[2]); }

// Draws the hooked sprite once for every row of the current group that
// `want` accepts, on the selected row or on the others.
int MlDrawRows(const B2D_HOOK_ARGS* args, bool (*want)(const MISSION_RECORD&), bool on_selected) {
    if (!HookIsSprite()) return 0;
    const int group = MlGroup();
    for (int row = 0; row < MissionGetNum(group); ++row) {
        const MISSION_RECORD* rec = MissionGetRecord(group, row);
        // Each hook of an on and off pair runs through all rows, and this test leaves the selected
        // row to one and the others to its partner, so no row is drawn by both.
        if (rec == nullptr || !want(*rec) || (row == MlRow()) != on_selected) continue;
        // Every row starts from the hook's own arguments and gets its full offset, so row 2 lies
        // two steps below the first.
        B2D_HOOK_ARGS a = *args;
        a.slot[6] += MISSION_SCR_ROW_STEP * row;
        B2dDrawItemDefault(&a);
    }
    return 1;
}

bool MlBestRank(const MISSION_RECORD& r) { return r.rank == MISSION_RANK_BEST; }
// The upper limit keeps out rank 7 as well as the best rank, so a mission without a result gets no
// result mark.
bool MlLowerRank(const MISSION_RECORD& r) { return r.rank >= 0 && r.rank < MISSION_RANK_BEST; }
// Goes by the value and not the rank; a freshly initialised record {7, -1} matches this test and
// neither of the other two.
bool MlNoValue(const MISSION_RECORD& r) { return r.value == -1; }

int MlBestOn(const B2D_HOOK_ARGS* a) { return MlDrawRows(a, MlBestRank, true); }
int MlBestOff(const B2D_HOOK_ARGS* a) { return MlDrawRows(a, MlBestRank, false); }
int MlResultOn(const B2D_HOOK_ARGS* a) { return MlDrawRows(a, MlLowerRank, true); }
int MlResultOff(const B2D_HOOK_ARGS* a) { return MlDrawRows(a, MlLowerRank, false); }
int MlNoneOn(const B2D_HOOK_ARGS* a) { return MlDrawRows(a, MlNoValue, true); }
int MlNoneOff(const B2D_HOOK_ARGS* a) { return MlDrawRows(a, MlNoValue, false); }

// Calls `draw` for every row of the current group with the row's text
// position, in the row's colour.
template <typename F>
int MlTextRows(const B2D_HOOK_ARGS* args, F draw) {
    int32_t pos[2];
    int align = 0;
    if (!MissionScrHookPos(args, MissionListFile(), pos, &align)) return 0;
    const int group = MlGroup();
    for (int row = 0; row < MissionGetNum(group); ++row) {
        // The colour has to be set before each draw, since the text calls print in the current
        // colour; the draw state is put back once after the last row.
        MlColour(row == MlRow() ? MISSION_SCR_ROW_ON : MISSION_SCR_ROW_OFF);
        const int32_t at[2] = {pos[0], pos[1] + MISSION_SCR_ROW_STEP * row};
        draw(group, row, at, HookArgAlpha(args), align);
    }
    SetDefaultGsDrawState();
    return 1;
}

template <int Kind>
int MlNames(const B2D_HOOK_ARGS* args) {
    return MlTextRows(args, [](int group, int row, const int32_t at[2], int alpha, int align) {
        // Each mission owns six consecutive messages, with Kind as the offset: for the fifth
        // mission overall (ordinal 4), kind 0 is message 24 and kind 1 is 25.
        MissionScrPrint(MISSION_SCR_NAMES, MissionGetMsgNo(Kind, group, row), at, alpha, align);
    });
}

// Ranks outside 0..5 (7 no result, or a damaged save) show no name.
int MlRankNames(const B2D_HOOK_ARGS* args) {
    return MlTextRows(args, [](int group, int row, const int32_t at[2], int alpha, int align) {
        const int rank = MissionGetState(group, row);
        if (rank >= 0 && rank <= MISSION_RANK_BEST) MissionScrPrint(MISSION_SCR_TEXT, kMlRankNameFirst + rank, at, alpha, align);
    });
}

int MlBestValues(const B2D_HOOK_ARGS* args) {
    return MlTextRows(args, [](int group, int row, const int32_t at[2], int alpha, int) {
        const MISSION_RECORD* rec = MissionGetRecord(group, row);
        const FINDER_BANK_ENTRY* def = MissionGetDef(group, row);
        // A record without a value prints nothing here; the MlNoValue sprites mark that row
        // instead.
        if (rec && def && rec->value != -1) MissionValueDisp(rec->value, def->type, at[0], at[1], alpha);
    });
}

int MlSubLabels(const B2D_HOOK_ARGS* args) {
    int32_t pos[2];
    int align = 0;
    if (!MissionScrHookPos(args, MissionListFile(), pos, &align)) return 0;
    for (int entry = 0; entry < 2; ++entry) {
        MlColour(entry == MissionListSubEntry() ? kMlSubOn : kMlSubOff);
        const int32_t at[2] = {pos[0], pos[1] + kMlSubStep * entry};
        // The entry number is also the message number, so entries 0 and 1 print messages 0 and 1,
        // 30 pixels apart.
        MissionScrPrint(MISSION_SCR_TEXT, entry, at, HookArgAlpha(args), align);
    }
    SetDefaultGsDrawState();
    return 1;
}

const B2D_HOOK_REC mission_list_hooks[] = {
    {MlBestOn, 0, 1022, nullptr},
    {MlBestOff, 0, 1023, nullptr},
    {MlResultOn, 0, 1024, nullptr},
    {MlResultOff, 0, 1025, nullptr},
    {MlNoneOn, 0, 1143, nullptr},
    {MlNoneOff, 0, 1144, nullptr},
    {MlNames<1>, 0, 1064, nullptr},
    {MlNames<0>, 0, 1069, nullptr},
    {MlRankNames, 0, 1074, nullptr},
    {MlBestValues, 0, 1079, nullptr},
    {MlSubLabels, 0, 1090, nullptr},
    {nullptr, 0, 0, nullptr},
};

void MlPlaceSubMenu() {
    // The box stands 150 lower for the first two rows than for the rest. The cursor follows it: on
    // row 1 with entry 1 chosen it is placed at 150 + 30 = 180.
    const int box = MlRow() <= 1 ? kMlSubLowered : 0;
    for (int id : kMlSubBoxItems) MlPlace(id, 0, box);
    MlPlace(kMlSubCursor, 0, box + kMlSubStep * MissionListSubEntry());
    for (int id : kMlSubHidden) MlShow(id, false);
}

// The answer to the leave-with-save question: cancel keeps the list.
void MlOnLeaveAnswer(int answer) {
    // Answer 1 goes on to the save page, which still needs the quit flag, so it is kept. The other
    // answers drop it, and cancel (3) also restores the list's fade pattern, which MlAskLeave had
    // switched to the plain one.
    if (answer == 1) return;
    start_menu_mission_quit = 0;
    if (answer == 3) CmnFadeLayerSwitchItem(kMlFadeList);
}

void MlAskLeave() {
    start_menu_mission_quit = 1;
    CmnFadeLayerSwitchItem(kMlFadePlain);
    // The three phases follow the order of the answers: yes to the save page, no to the top page,
    // cancel back to the list.
    const PHASE12_PARAM p{MISSION_SCR_TEXT, kMlSaveQuestion, 0, kMlPhaseSavePage, kMlPhaseTop, kMlPhaseList, MlOnLeaveAnswer,
                          nullptr};
    Phase12ParamSet(&p);
    // Asked with no window to show it, the question reads cancel, back to
    // the list, where cancel asks the same unseen question again: the page
    // could never be left. It is taken as no instead, leaving without
    // saving: the way out that needs no further window (yes opens the save
    // screens, which need windows too and come back here when no save was
    // made). The mission's results stay in the running game.
    Phase12SetUnseenAnswer(2);
    GetGPhaseCtrl()->SetNext(kMlPhaseSave, 1);
}

// The chosen mission armed, the loaded game kept, play starts.
void MlStartMission() {
    FinderModeWrkStart(nullptr, MlGroup(), MlRow());
    CExtraMissionShelt* shelt = GetExtraMissionShelt();
    if (shelt == nullptr) shelt = new CExtraMissionShelt();
    shelt->Save();
    GetGPhaseCtrl()->SetNext(kMlPhaseStoryStart, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared by the mission screens

bool MissionScrHookPos(const B2D_HOOK_ARGS* args, int file, int32_t pos[2], int* align) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    // On failure neither pos nor align is written, so callers must return before using them.
    if (quad == nullptr) return false;
    pos[0] = pos[1] = 0;
    *align = LayoutItemAddPos(pos, HookArgName(args), file, quad);
    return true;
}

void MissionScrPrint(int group, int number, const int32_t pos[2], int alpha, int align) {
    PrintMsgPos(group, number, pos, MSG_COLOUR_CURRENT, alpha, 0, align);
}

void MissionScrNumber(int value, int digits, const int32_t pos[2], int alpha) {
    // Negative values print as 0, so a -1 that stands for none never shows as a number.
    PrintNumber_N(value < 0 ? 0 : value, digits, pos[0], pos[1], MSG_COLOUR_CURRENT, alpha, 0, 1, 1);
}

int MissionScrSecond() { return MissionFps(); }

// ---------------------------------------------------------------------------
// The list

int MissionListFile() { return kMlListFile + GetSysWrk()->GetLanguage(); }
int MissionListHandle() { return BpCtlGetHandleByFileNo(MissionListFile()); }
int MissionListBackHandle() { return BpCtlGetHandleByFileNo(MISSION_LIST_BACK_FILE); }

void MissionListSetHooks() {
    const int handle = MissionListHandle();
    // Until the layout has a handle there is nothing to hook, and the call does nothing.
    if (handle >= 0) B2dSetHookList(handle, mission_list_hooks);
}

int MissionListSubEntry() { return MenuCsrWorkGetPos(&mission_sub_csr); }

void MissionListRefresh() {
    if (MissionListHandle() < 0) return;
    const int group = MlGroup();
    const FINDER_BANK_ENTRY* def = MissionGetDef(group, MlRow());
    // Only the icon matching the definition's chr is lit; without a definition, or with a chr
    // above 2, all three are off.
    for (int c = 0; c < 3; ++c) MlShow(kMlChrIcons[c], def != nullptr && def->chr == c);
    MlPlace(kMlRowCursor, 0, MISSION_SCR_ROW_STEP * MlRow());
    for (int g = 0; g < MISSION_GROUP_NUM; ++g) {
        MlShow(kMlGroupTitles[g], g == group);
        // Asks MissionGroupIsOpen and not the group's own flag, which speaks for the group after
        // it. Closed groups lose their tab, name and mark; the titles depend only on which group
        // is shown.
        const bool open = MissionGroupIsOpen(g) != 0;
        for (int id : {kMlGroupTabs[g], kMlGroupNames[g], kMlGroupMarks[g]}) MlShow(id, open);
        MlTint(kMlGroupNames[g], g == group ? kMlGroupOn : kMlGroupOff);
        MlTint(kMlGroupMarks[g], g == group ? kMlGroupOn : kMlGroupOff);
    }
}

// Phase 83: from the top page, or back from a mission with its reward.
int init_StartMenu_Mission() {
    start_menu_mission_back = 0;
    start_menu_mission_quit = 0;
    // Forgetting the last message makes MlDescribe fill the window again, even when the cursor is
    // back on the same mission.
    mission_desc_shown = -1;
    MenuCsrWorkInitNoFilter(&mission_sub_csr, 1, 2, 0);
    // During init, current still names the phase being left, so anything but the top page here is
    // a return from play.
    if (GetGPhaseCtrl()->current != kMlPhaseTop) {
        const FINDER_MODE_WRK* run = GetFinderModeWrk();
        const FINDER_BANK_ENTRY* def = run->GetDef();
        // The amount is cast to unsigned, so the test for a positive reward also stops a negative
        // one from becoming a huge sum.
        if (run->success && def != nullptr && def->reward > 0) IngameWrkAddPoint(uint32_t(def->reward));
        StoryStartSetStep(2);
        // The cursor goes to the mission just played before MlDescribe runs, so the first
        // description matches the selected row.
        MissionCsrSetFromModeWrk();
        start_menu_mission_back = 1;
    }
    MlDescribe();
    return 1;
}

int one_StartMenu_Mission() {
    GetGPhaseCtrl()->SetNext(kMlPhaseList, 0);
    return 1;
}

int end_StartMenu_Mission() {
    MenuCsrWorkRelease(&mission_sub_csr);
    StartMenuTopSetCsr(2);
    return 1;
}

// Phase 114: the list.
int init_StartMenu_MissionMain() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        const GPHASE_CTRL* ctrl = GetGPhaseCtrl();
        SndBgmPlay(kMlMusic, 100, 4096, MissionScrSecond(), nullptr, 1, 0);
        BpPlayLabel(MissionListHandle(), "in");
        BpPlayLabel(MissionListBackHandle(), "in");
        const bool first = ctrl->current == kMlPhaseMission;
        // On the way from the save page to the sub-menu, target is 119 and the list is only passed
        // through. The list's fade pattern is then left out, because the sub-menu works with the
        // plain one.
        const bool back_to_list = ctrl->current == kMlPhaseSavePage && ctrl->target == kMlPhaseList;
        CmnFadeLayerShowItem(first || back_to_list ? kMlFadeList : kMlFadePlain, MissionListHandle(), kMlDescItem);
        node->step = 1;
        return 0;
    }
    return BpCtlIsLoadEnd(MissionListFile()) ? 1 : 0;
}

void pre_StartMenu_MissionMain() { MissionListRefresh(); }

int one_StartMenu_MissionMain() {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    MenuMouseCsrBar(MissionCsrGetWork(), MissionListHandle(), kMlRowCursor, 0.0f, float(MISSION_SCR_ROW_STEP));
    MissionCsrUpdate();
    MlDescribe();
    // Text and layout are brought up to date before any of the exits below, so a frame that leaves
    // the list shows the row it acts on.
    MissionListRefresh();
    // A frame that moves the cursor does nothing else, so a decide pressed together with a
    // direction can't start a mission on a row the player has only just reached.
    if (MissionCsrIsMovedSe()) return 0;
    if (CheckPadTrgPlaySe(PAD_SQUARE, -1, 0)) {
        ctrl->SetNext(kMlPhaseSub, 0);
        return 1;
    }
    if (MlPressed(pad_key[0], SND_SE_DECIDE)) {
        MlStartMission();
        return 1;
    }
    if (MlPressed(pad_key[1], SND_SE_CANCEL)) {
        // Coming from the top page there is no fresh result to save, so cancel leaves at once;
        // after a mission it goes through the save question.
        if (start_menu_mission_back) MlAskLeave();
        else ctrl->SetNext(kMlPhaseTop, 0);
        return 1;
    }
    if (MissionCsrGroupMove()) {
        // The updates above ran with the old group, so both are repeated to keep this frame from
        // showing the new group with the old texts and marks.
        MlDescribe();
        MissionListRefresh();
    }
    return 0;
}

int end_StartMenu_MissionMain() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        BpPlayLabel(MissionListHandle(), "out");
        BpPlayLabel(MissionListBackHandle(), "out");
        SndBgmStop(MissionScrSecond(), 0);
        node->step = 1;
        return 0;
    }
    // The fade layer lets go of its item only after the out animation, while the page is no longer
    // being shown.
    if (!BpCtlIsLoadEnd(MissionListFile())) return 0;
    CmnFadeLayerTermItem();
    return 1;
}

// Phase 119: the sub-menu.
int init_StartMenu_MissionSel() {
    // Arriving from the save page needs no switch, because the list's init has already chosen the
    // plain pattern for that route.
    if (GetGPhaseCtrl()->current == kMlPhaseList) CmnFadeLayerSwitchItem(kMlFadePlain);
    BpPlayLabel(MissionListHandle(), "menu_in");
    MlPlaceSubMenu();
    return 1;
}

int one_StartMenu_MissionSel() {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    MenuMouseCsrBar(&mission_sub_csr, MissionListHandle(), kMlSubCursor, 0.0f, float(kMlSubStep));
    MenuCsrWorkUpdate(&mission_sub_csr, 0);
    MenuCsrWorkIsMovedSe(&mission_sub_csr, int(SND_SE_CURSOR));
    // Placed again after the cursor update, so the cursor bar follows this frame's entry.
    MlPlaceSubMenu();
    if (MlPressed(pad_key[0], SND_SE_DECIDE)) {
        // Both entries lead to the save page, which reads the sub-menu position itself to tell the
        // game save (0) from the album (1).
        ctrl->SetNext(kMlPhaseSavePage, 0);
        return 1;
    }
    if (MlPressed(pad_key[1], SND_SE_CANCEL)) {
        ctrl->SetNext(kMlPhaseList, 0);
        return 1;
    }
    return 0;
}

int end_StartMenu_MissionSel() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        BpPlayLabel(MissionListHandle(), "menu_out");
        // Only a return to the list brings its fade pattern back; towards the save page the plain
        // one stays.
        if (GetGPhaseCtrl()->target == kMlPhaseList) CmnFadeLayerSwitchItem(kMlFadeList);
        node->step = 1;
        return 0;
    }
    return BpCtlIsLoadEnd(MissionListFile()) ? 1 : 0;
}

// Phase 115: the game save or the album, linked below it.
int init_StartMenu_MissionSave() { return 1; }

int one_StartMenu_MissionSave() {
    GPHASE_NODE* node = GPhaseLeaf();
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    if (node->step == 0) {
        // The step is advanced before going down to the child phase, so the next run of this
        // function is the return from it and takes the path below.
        node->step = 1;
        // The quit flag outranks the sub-menu: its cursor may still stand on the album from
        // earlier, yet a leave with save has to reach the game save.
        if (!start_menu_mission_quit && MissionListSubEntry() == 1) ctrl->SetNext(kMlPhaseAlbum, 1);
        else ctrl->SetNext(kMlPhaseGameSave, 1);
        return 1;
    }
    GetGPhaseTree()->Reset();
    // Without the quit flag the player returns to the sub-menu. When leaving,
    // title_start_flg.start_menu decides between the top page and the list, where cancel asks the
    // question again because start_menu_mission_back is still set.
    if (!start_menu_mission_quit) ctrl->SetNext(kMlPhaseSub, 0);
    else ctrl->SetNext(title_start_flg.start_menu ? kMlPhaseTop : kMlPhaseList, 0);
    return 1;
}

int end_StartMenu_MissionSave() {
    // Cleared only here, since one_StartMenu_MissionSave reads the flag both before and after the
    // child phase. Left set, it would turn a later album choice into a game save.
    start_menu_mission_quit = 0;
    return 1;
}
