// The start menu's top page, the difficulty choice that starts a new game,
// and the costume page with its variant choice.
#include "game/outgame/start_menu.h"

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/common/window_msg.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/phase12.h"
#include "game/ingame/story_main.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/outgame/option_util.h"
#include "game/player/cat_ctrl.h"
#include "game/player/player.h"
#include "game/player/plyr_costume.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

namespace {

constexpr int kSmPhaseStoryStart = 29;
constexpr int kSmPhaseQuestion = 12;
constexpr int kSmPhaseTitleMenu = 17;
constexpr int kSmPhaseTop = 80;
constexpr int kSmPhaseGallery = 82;
constexpr int kSmPhaseMission = 83;
constexpr int kSmPhaseDifficulty = 107;
constexpr int kSmPhaseCostume = 108;
constexpr int kSmPhaseShop = 109;
constexpr int kSmPhaseVariant = 118;

// Where each top entry leads (entry 6 asks first).
constexpr int kSmTopNext[7] = {kSmPhaseDifficulty, kSmPhaseStoryStart, kSmPhaseMission, kSmPhaseCostume,
                               kSmPhaseShop,       kSmPhaseGallery,    kSmPhaseQuestion};
// This entry is singled out because StartMenuTopCsrFilter blocks it and one_StartMenu_Top greys it
// while clear_save is set.
constexpr int kSmEntryContinue = 1;
constexpr int kSmEntryTitle = 6;
constexpr int kSmTitleQuestion = 8;  // of group 106
constexpr int kSmTopMusic = 4013;

constexpr int kSmWindowItem = 1035;
constexpr int kSmTopCursor = 1077;
constexpr int kSmTopRowStep = 36;
constexpr int kSmContinueItem = 1127;
constexpr int kSmPartColour = 17;

constexpr int kSmDiffCursor = 1073;
constexpr int kSmDiffRowStep = 32;
constexpr int kSmDiffNames = 1036;
constexpr int kSmDiffMsg = 10;  // + the difficulty
// Shown with Nightmare open: all four; with Hard open: the first two.
constexpr int kSmDiffDecor[4] = {1075, 1038, 1076, 1039};

constexpr int kSmCostumeCursor = 1071;
constexpr int kSmCostumeFrame = 1070;
constexpr int kSmCostumeNames = 1041;
constexpr int kSmColumnStep = 252;
constexpr int kSmRowStep = 34;
// Costume and accessory messages alternate in blocks of five: character 0 has 15-19 and 20-24,
// character 1 has 25-29 and 30-34. Costume 2 of character 1 is therefore message 27, and accessory
// 1 of the cat is 20 + 30 + 1 = 51.
constexpr int kSmCostumeMsg = 15;    // + 10 x character + costume
constexpr int kSmAccessoryMsg = 20;  // + 10 x character (3 the cat) + accessory
// Variant 0 plus the longest run in kSmVariantSlots, which is four. A longer run would need more
// cells here, or the filter would drop its last variants.
constexpr int kSmVariantCellNum = 5;

struct SmRgb {
    uint8_t r, g, b;
};
constexpr SmRgb kSmDiffOn = {218, 228, 190}, kSmDiffOff = {141, 151, 128};
constexpr SmRgb kSmListOn = {241, 214, 155}, kSmListOff = {42, 44, 58};

// The extras slots of each variant entry's bought variants 1, 2, ...:
// costumes of characters 0-2, then accessories of characters 0-2 and the
// cat; entry 3 has none.
struct SmSlotRun {
    int first, count;
};
constexpr SmSlotRun kSmVariantSlots[8] = {{0, 4}, {4, 4}, {8, 2}, {0, 0}, {10, 4}, {14, 4}, {18, 4}, {22, 2}};

// The costume entry the variant choice works on.
int start_menu_costume_entry = 0;

int SmTopHandle() { return StartMenuHandle(START_MENU_FILE_TOP); }
int SmTopFile() { return START_MENU_FILE_TOP + GetSysWrk()->GetLanguage(); }
// A layout that is not loaded counts as ended, so the phases waiting on this go on instead of
// hanging.
bool SmLabelEnded() { return SmTopHandle() < 0 || BpCtlIsLoadEnd(SmTopFile()); }
void SmLabel(const char* label) {
    if (SmTopHandle() >= 0) BpPlayLabel(SmTopHandle(), label);
}

int SmNext(int phase) {
    GetGPhaseCtrl()->SetNext(int16_t(phase), 0);
    return 1;
}
bool SmPressed(uint32_t mask, uint32_t sound) { return CheckPadTrgPlaySe(int(mask & 0xFFFF), int(sound), 0) != 0; }

B2D_ITEM* SmItem(int id) { return SmTopHandle() >= 0 ? B2dCtlFindItem(SmTopHandle(), id) : nullptr; }
void SmPlace(int id, int x, int y) {
    if (B2D_ITEM* item = SmItem(id)) B2dSprSetPos(item, x, y);
}
void SmShow(int id, bool on) {
    if (B2D_ITEM* item = SmItem(id)) B2dSprSetDisp(item, on ? 1 : 0);
}

// The descriptions are messages 1 to 7 for entries 0 to 6, directly before the title question at
// 8. Without the window nothing is shown.
void SmDescribe(int entry) {
    if (start_menu_sel_win) start_menu_sel_win->StartMsg(START_MENU_MSG_GROUP, entry + 1, 0);
}

// Message `number` of the start menu's group at the hooked item, moved by
// (dx, dy), aligned by the item's name.
void SmPrintAtItem(const B2D_HOOK_ARGS* args, int number, int dx, int dy, SmRgb colour) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return;
    int32_t pos[2] = {0, 0};
    const int align = LayoutItemAddPos(pos, HookArgName(args), SmTopFile(), quad);
    pos[0] += dx;
    pos[1] += dy;
    SetCurColorRGB(colour.r, colour.g, colour.b);
    PrintMsgPos(START_MENU_MSG_GROUP, number, pos, 45, HookArgAlpha(args), HookTextPriority(), align);
}

// The names keep their own rows: a closed difficulty leaves its row empty, and the later ones do
// not move up. Difficulty 3 is message 13, at 3 x 32 = 96 below the item.
int SmDifficultyNames(const B2D_HOOK_ARGS* args) {
    const int chosen = MenuCsrGetPos(START_MENU_CSR_DIFFICULTY);
    for (int d = 0; d < 4; ++d)
        if (TitleMenuIsItemOpen(d))
            SmPrintAtItem(args, kSmDiffMsg + d, 0, kSmDiffRowStep * d, d == chosen ? kSmDiffOn : kSmDiffOff);
    SetDefaultGsDrawState();
    return 0;
}

// One hooked item carries all seven names. The fourth row of the left column stays empty because
// entry 3 has no costume, while the right column's fourth row is the cat, entry 7, at (252, 102)
// from the item.
int SmCostumeNames(const B2D_HOOK_ARGS* args) {
    const int chosen = MenuCsrGetPos(START_MENU_CSR_COSTUME);
    for (int n = 0; n < 3; ++n)
        SmPrintAtItem(args, kSmCostumeMsg + 10 * n + start_menu_costume_sel[n], 0, kSmRowStep * n,
                    n == chosen ? kSmListOn : kSmListOff);
    for (int n = 0; n < 4; ++n)
        SmPrintAtItem(args, kSmAccessoryMsg + 10 * n + start_menu_costume_sel[4 + n], kSmColumnStep, kSmRowStep * n,
                    4 + n == chosen ? kSmListOn : kSmListOff);
    SetDefaultGsDrawState();
    return 0;
}

const B2D_HOOK_REC start_menu_setup_hooks[] = {
    {SmDifficultyNames, 0, kSmDiffNames, nullptr},
    {SmCostumeNames, 0, kSmCostumeNames, nullptr},
    {nullptr, 0, 0, nullptr},
};

// The costume grid's column and row of an entry: 0-3 left, 4-7 right.
int SmEntryColumn(int entry) { return entry / 4; }
// Entry 6 gives column 1 and row 2, so the cursor and the frame stand at (252, 68).
int SmEntryRow(int entry) { return entry % 4; }

// start_menu_costume_sel is indexed by grid entry: costumes of characters 0-2, an unused 0 at
// entry 3, accessories of characters 0-2 at 4-6 and the cat's at 7. SmWriteCostumes must keep the
// same layout.
void SmReadCostumes() {
    for (int c = 0; c < 3; ++c) {
        start_menu_costume_sel[c] = PlyrGetCostume(c);
        start_menu_costume_sel[4 + c] = PlyrGetAcs(c);
    }
    start_menu_costume_sel[3] = 0;
    start_menu_costume_sel[7] = CatGetAcsNum(0);
}

// Entry 3 is not written back, since it belongs to no character.
void SmWriteCostumes() {
    for (int c = 0; c < 3; ++c) {
        PlyrSetCostume(c, start_menu_costume_sel[c]);
        PlyrSetAcs(c, start_menu_costume_sel[4 + c]);
    }
    CatSetAcsNum(0, start_menu_costume_sel[7]);
}

// A new game on difficulty d from the loaded save's extras.
void SmStartNewGame(int d) {
    // The top page set this to 1 when it opened; a new game has to clear it again before the story
    // start phase runs.
    title_start_flg.restore = 0;
    IngameNewGameReset();
    MapAreaDataLoad();
    FurnSaveLoad();
    EventDataLoad(0);
    // The difficulty and the hit points that depend on it are set after the reset and the loads,
    // so none of those calls can replace them.
    IngameWrkSetDifficulty(d);
    PlayTimeReset();
    // Clearing this also lifts the block on the continue entry the next time the top page's cursor
    // filter is applied.
    GetFinderStateWrk()->clear_save = 0;
    PlyrSetHpByDifficulty(d);
}

}  // namespace

void StartMenuSetupSetHooks() {
    if (SmTopHandle() >= 0) B2dSetHookList(SmTopHandle(), start_menu_setup_hooks);
}

void StartMenuTopCsrFilter(uint16_t* grid, int columns, int rows) {
    // 0xFFFF marks a cell the cursor cannot take. The size test keeps the write inside the grid
    // when it has fewer than two cells.
    if (GetFinderStateWrk()->clear_save && columns * rows > kSmEntryContinue) grid[kSmEntryContinue] = 0xFFFF;
}

void StartMenuDiffCsrFilter(uint16_t* grid, int columns, int rows) {
    // Cells that stay open keep the value the grid came with; only the closed ones are
    // overwritten.
    for (int i = 0; i < columns * rows; ++i)
        if (!TitleMenuIsItemOpen(i)) grid[i] = 0xFFFF;
}

void StartMenuCostumeSelCsrFilter(uint16_t* grid, int columns, int rows) {
    const int cells = columns * rows;
    // Every cell starts blocked and the usable variants are then packed to the front, so unused
    // cells at the end stay blocked.
    for (int i = 0; i < cells; ++i) grid[i] = 0xFFFF;
    if (cells <= 0) return;
    int used = 0;
    // Variant 0 needs no purchase, so there is a cell to stand on even for entry 3, whose run is
    // empty.
    grid[used++] = 0;
    const SmSlotRun run = kSmVariantSlots[start_menu_costume_entry & 7];
    // A cell holds the variant number and not its own index. With slots 0 and 2 bought for entry
    // 0, the grid becomes 0, 1, 3 and two blocked cells. Variant k belongs to slot first + k - 1,
    // so variant 3 of entry 5 is slot 16.
    for (int k = 1; k <= run.count && used < cells; ++k)
        if (GetFinderSlotWrk()->Get(run.first + k - 1) == FINDER_SLOT_BOUGHT) grid[used++] = uint16_t(k);
}

// ---------------------------------------------------------------------------
// Phase 80: the top page

int init_StartMenu_Top() {
    // The first call does the whole setup and returns 0; the calls after it only wait for the "in"
    // label to end, and input starts after that.
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        FinderSlotOpenByCount();
        FinderSlotOpenByMission();
        SndSeReset();
        // Back from the points shop the music still plays.
        if (!SndBgmIsFileSet(kSmTopMusic)) SndBgmPlay(kSmTopMusic, 100, 4096, MissionFps(), nullptr, 1, 0);
        // The choices are read again on each opening of the page, so the costume page starts from
        // what the characters and the cat wear now.
        SmReadCostumes();
        SmLabel("in");
        if (start_menu_sel_win && SmTopHandle() >= 0) {
            start_menu_sel_win->SetItem(SmTopHandle(), kSmWindowItem);
            start_menu_sel_win->SetAlphaItemById(SmTopHandle(), kSmWindowItem);
        }
        SmDescribe(MenuCsrGetPos(START_MENU_CSR_TOP));
        CmnFadeLayerShowItem(0, SmTopHandle(), kSmWindowItem);
        StoryStartSetStep(2);
        title_start_flg.restore = 1;
        node->step = 1;
        return 0;
    }
    return SmLabelEnded();
}

int one_StartMenu_Top() {
    const bool clear_save = GetFinderStateWrk()->clear_save != 0;
    // This is repeated on each run of the page while the flag is set. It only changes the look;
    // the cursor filter is what keeps the entry from being chosen.
    if (clear_save && SmTopHandle() >= 0) {
        B2dSprFreezePart(SmTopHandle(), kSmContinueItem, kSmPartColour, 1);
        if (B2D_ITEM* item = SmItem(kSmContinueItem)) B2dSprSetRgb(item, 64, 64, 64);
    }
    MenuMouseCsrBar(&menu_csr_wrk[START_MENU_CSR_TOP], SmTopHandle(), kSmTopCursor, 0, kSmTopRowStep);
    MenuCsrUpdate(START_MENU_CSR_TOP, 0);
    int entry = MenuCsrGetPos(START_MENU_CSR_TOP);
    SmPlace(kSmTopCursor, 0, kSmTopRowStep * entry);
    // A frame in which the cursor moved takes no press, so a decision falls on an entry whose
    // description has already been requested.
    if (MenuCsrIsMovedSe(START_MENU_CSR_TOP, int(SND_SE_CURSOR))) {
        SmDescribe(entry);
        return 0;
    }
    // Cancel is only looked at when decide was not pressed, so decide wins when both come in one
    // frame and a single sound is requested.
    const bool decide = SmPressed(pad_key[0], SND_SE_DECIDE);
    if (!decide && !SmPressed(pad_key[1], SND_SE_CANCEL)) return 0;
    // Cancel acts as choosing the last entry: the cursor jumps there, to y = 6 x 36 = 216, and the
    // same question follows.
    if (!decide) {
        entry = kSmEntryTitle;
        MenuCsrSetPos(START_MENU_CSR_TOP, entry);
        SmPlace(kSmTopCursor, 0, kSmTopRowStep * entry);
        SmDescribe(entry);
    }
    if (entry == kSmEntryTitle) {
        // Yes to the title menu; no and cancel back here.
        const PHASE12_PARAM ask{int16_t(START_MENU_MSG_GROUP), int16_t(kSmTitleQuestion), 1, int16_t(kSmPhaseTitleMenu),
                                int16_t(kSmPhaseTop), int16_t(kSmPhaseTop), nullptr, nullptr};
        // The question's parameters have to be in place before its phase is requested.
        Phase12ParamSet(&ask);
        GetGPhaseCtrl()->SetNext(kSmPhaseQuestion, 1);
        return 1;
    }
    // Only entries before the title entry get here, as that one has already returned with its
    // question.
    return SmNext(kSmTopNext[entry]);
}

int end_StartMenu_Top() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        SmLabel("out");
        // The target is the phase requested by one_StartMenu_Top, so this must be read while that
        // request still stands. The points shop keeps the music; any other target stops it, and
        // init_StartMenu_Top starts it again on return.
        if (GetGPhaseCtrl()->target != kSmPhaseShop) SndBgmStop(MissionFps(), 0);
        node->step = 1;
        return 0;
    }
    return SmLabelEnded();
}

// ---------------------------------------------------------------------------
// Phase 107: the difficulty of a new game

int init_StartMenu_Difficulty() {
    SmLabel("nanido_menu_in");
    return 1;
}

int one_StartMenu_Difficulty() {
    MenuMouseCsrBar(&menu_csr_wrk[START_MENU_CSR_DIFFICULTY], SmTopHandle(), kSmDiffCursor, 0, kSmDiffRowStep);
    MenuCsrUpdate(START_MENU_CSR_DIFFICULTY, 0);
    MenuCsrIsMovedSe(START_MENU_CSR_DIFFICULTY, int(SND_SE_CURSOR));
    const int d = MenuCsrGetPos(START_MENU_CSR_DIFFICULTY);
    SmPlace(kSmDiffCursor, 0, kSmDiffRowStep * d);
    // Nightmare is tested first because it calls for all four sprites whatever the state of Hard;
    // the result is how many of kSmDiffDecor are shown, counted from its start.
    const int decor = TitleMenuIsItemOpen(3) ? 4 : TitleMenuIsItemOpen(2) ? 2 : 0;
    for (int i = 0; i < 4; ++i) SmShow(kSmDiffDecor[i], i < decor);
    // A negative position means no selectable cell, and then decide is not even polled. The game
    // state is prepared before the story start is requested.
    if (d >= 0 && SmPressed(pad_key[0], SND_SE_DECIDE)) {
        SmStartNewGame(d);
        return SmNext(kSmPhaseStoryStart);
    }
    if (SmPressed(pad_key[1], SND_SE_CANCEL)) return SmNext(kSmPhaseTop);
    return 0;
}

int end_StartMenu_Difficulty() {
    SmLabel("nanido_menu_out");
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 108: the costumes and accessories

int init_StartMenu_Costume() {
    SmLabel("costume_in");
    return 1;
}

int one_StartMenu_Costume() {
    // The frame marks the entry whose variant is being chosen; one_StartMenu_CostumeSel shows it,
    // so it is hidden again here once the cursor is back in the grid.
    SmShow(kSmCostumeFrame, false);
    MenuMouseCsrBar(&menu_csr_wrk[START_MENU_CSR_COSTUME], SmTopHandle(), kSmCostumeCursor, kSmColumnStep, kSmRowStep);
    MenuCsrUpdate(START_MENU_CSR_COSTUME, 0);
    MenuCsrIsMovedSe(START_MENU_CSR_COSTUME, int(SND_SE_CURSOR));
    const int entry = MenuCsrGetPos(START_MENU_CSR_COSTUME);
    SmPlace(kSmCostumeCursor, kSmColumnStep * SmEntryColumn(entry), kSmRowStep * SmEntryRow(entry));
    if (entry >= 0 && SmPressed(pad_key[0], SND_SE_DECIDE)) {
        // The variant page builds its cursor from this entry in its init, so it must be stored
        // before that phase begins.
        start_menu_costume_entry = entry;
        return SmNext(kSmPhaseVariant);
    }
    if (SmPressed(pad_key[1], SND_SE_CANCEL)) return SmNext(kSmPhaseTop);
    return 0;
}

int end_StartMenu_Costume() {
    // The costume list stays on show behind the variant choice, so the closing label is played
    // only when the page is really left.
    if (GetGPhaseCtrl()->target != kSmPhaseVariant) SmLabel("costume_out");
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 118: the variant of a costume or accessory

int init_StartMenu_CostumeSel() {
    // The cells depend on the entry: the cursor is made anew.
    MenuCsrRelease(START_MENU_CSR_VARIANT);
    MenuCsrInitWithFilter(START_MENU_CSR_VARIANT, StartMenuCostumeSelCsrFilter, kSmVariantCellNum, 1, 0);
    // The cursor starts on the variant worn now. This has to follow the filtered init, which has
    // just built the cells.
    MenuCsrSetPos(START_MENU_CSR_VARIANT, start_menu_costume_sel[start_menu_costume_entry & 7]);
    return 1;
}

int one_StartMenu_CostumeSel() {
    const int entry = start_menu_costume_entry & 7;
    SmShow(kSmCostumeFrame, true);
    SmPlace(kSmCostumeFrame, kSmColumnStep * SmEntryColumn(entry), kSmRowStep * SmEntryRow(entry));
    MenuCsrUpdate(START_MENU_CSR_VARIANT, 0);
    MenuCsrIsMovedSe(START_MENU_CSR_VARIANT, int(SND_SE_CURSOR));
    const int value = MenuCsrGetPos(START_MENU_CSR_VARIANT);
    // The choice is stored as the cursor moves, so SmCostumeNames draws the new name without
    // waiting for a decision.
    if (value >= 0) start_menu_costume_sel[entry] = value;
    // Decide and cancel do the same: the last variant under the cursor is kept and there is no way
    // back to the earlier one.
    if (SmPressed(pad_key[0], SND_SE_DECIDE) || SmPressed(pad_key[1], SND_SE_CANCEL)) return SmNext(kSmPhaseCostume);
    return 0;
}

int end_StartMenu_CostumeSel() {
    // All entries are written back, not just the edited one; this is where the choice reaches the
    // characters and the cat.
    SmWriteCostumes();
    return 1;
}
