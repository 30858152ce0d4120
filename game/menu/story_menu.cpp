/*
 * Opens and closes the in-game menu: it builds the rows the player may use, answers questions
 * about rows and cursor, and swaps the game's sound for menu music. Init runs in steps kept in the
 * phase node: capture the screen, wait for the sky movie to stop, build list, cursor, backdrop and
 * music, then wait for the backdrop. The end phase undoes this, also in steps. The list, return
 * phase and music mode are shared variables set on the way in, and the mode tells the way out
 * whether any sound has to be restored.
 */
#include "game/menu/story_menu.h"

#include "game/2d/BpCtl.h"
#include "game/2d/menu_bg.h"
#include "game/2d/menu_csr.h"
#include "game/common/lock_tbl.h"
#include "game/enemy/ene_react.h"
#include "game/enemy/ene_snd.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/map/MapSky.h"
#include "game/menu/memo.h"
#include "game/player/player.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/stream_auto.h"
#include "game/system/sys_wrk.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"

// The null label ends the loops that search this table by id.
const STORY_MENU_ITEM story_menu_item[8] = {
    {"R map", 0, 0},  {"R item", 1, 1}, {"R camera", 2, 2}, {"R photo", 3, 3},
    {"R file", 4, 4}, {"R memo", 5, 5}, {"R list", 6, 6},   {nullptr, -1, 0},
};

MENU_LIST* story_menu_list = nullptr;
int16_t story_menu_ret_phase = 32;
// 2 while the menu's music replaces the game's sound, 0 when the game's sound was left alone.
int16_t story_menu_bgm_mode = 0;

namespace story_menu_phase {
namespace {

constexpr int kPhaseNormal = 32;
constexpr int kPhaseDoorOpen = 34;
constexpr int kPhasePeeping = 45;
constexpr int kPhaseMap = 58;
constexpr int kPhaseMemo = 62;
constexpr int kItemSpiritGlass = 8;
constexpr int kMapLock = 27;
constexpr int kHelpNone = 7;
constexpr int kBgFile = 4548;  // 4549 in the waking world
constexpr int kMenuStream = 4011;
constexpr int kViewRows = 8;

int story_menu_bgm_handle = -1;

bool HasSpiritGlass() {
    const int16_t* count = ItemGetCnt(kItemSpiritGlass);
    return count != nullptr && *count > 0;
}

// Half a second in either video mode: 25 frames at 50 Hz, 30 at 60 Hz.
int FadeFrames() { return GetPALMode() ? 25 : 30; }

void DrawCapture() { ScreenCaptureDisp(128, 128, 128, 128); }

}  // namespace
}  // namespace story_menu_phase

int StoryMenuGetItemNum() { return 7; }

const char* StoryMenuGetItemLabel(int i) { return i >= 0 && i < 7 ? story_menu_item[i].label : nullptr; }

// Searches by id, the value that list rows carry. A row number will not do, because rows move up
// when an entry is left out.
const char* StoryMenuGetItemLabelById(int id) {
    using namespace story_menu_phase;
    for (const STORY_MENU_ITEM* item = story_menu_item; item->label != nullptr; ++item)
        if (item->id == id) return item->label;
    return nullptr;
}

// Ids stay fixed while rows close up. Without item 8 but with memos enabled the rows are ids 0, 1,
// 3, 4 and 5, so row 2 is id 3 and leads to phase 60. The caller owns the list and frees it with
// MenuListDelete.
MENU_LIST* StoryMenuListCreate() {
    using namespace story_menu_phase;
    MENU_LIST* list = MenuListCreate(8);
    const bool glass = HasSpiritGlass();
    MenuListAdd(list, 0, 58);
    MenuListAdd(list, 1, 59);
    if (glass) MenuListAdd(list, 2, 64);
    MenuListAdd(list, 3, 60);
    MenuListAdd(list, 4, 61);
    if (MemoMenuIsEnable(0)) MenuListAdd(list, 5, 62);
    if (glass) MenuListAdd(list, 6, 63);
    return list;
}

int StoryMenuGetRowId(int row) { return MenuListGetId(story_menu_list, row); }
int StoryMenuGetRowPhase(int row) { return MenuListGetPhase(story_menu_list, row); }
int StoryMenuGetRowNum() { return MenuListGetNum(story_menu_list); }

// Adds the first visible row to the position inside the view: position 1 with top row 2 is row 3.
int StoryMenuGetCsrRow() { return MenuCsrGetPosY(STORY_MENU_CSR) + MenuCsrGetTopY(STORY_MENU_CSR); }

void StoryMenuCsrUpdate() { MenuCsrUpdate(STORY_MENU_CSR, 0); }

int StoryMenuCsrMovedSe() { return MenuCsrIsMovedSe(STORY_MENU_CSR, int(SND_SE_CURSOR)); }

int StoryMenuGetRetPhase() { return story_menu_ret_phase; }

int StoryMenuGetHelpMsg(int row) {
    using namespace story_menu_phase;
    if (row < 0 || row >= StoryMenuGetRowNum()) return kHelpNone;
    // Row 0 is the map in every list, as it is added first and without a condition. While its lock
    // is on, the row shows the empty help instead of its own.
    if (row == 0 && IsLockTblOn(kMapLock)) return kHelpNone;
    const int id = StoryMenuGetRowId(row);
    for (const STORY_MENU_ITEM* item = story_menu_item; item->label != nullptr; ++item)
        if (item->id == id) return item->help;
    return kHelpNone;
}

// Leaves the game's sound alone when ghost music is playing in a battle, in world 1, or when the
// menu is only passed on the way to the map. Mode 0 then makes StoryMenuBgmOut do nothing.
void StoryMenuBgmIn() {
    using namespace story_menu_phase;
    // All three must hold: a living enemy, a battle and an active enemy stream.
    const bool ghost_music = EneIsAnyAlive() && PlyrIsBattle() && EneStreamIsActive();
    if (ghost_music || ingame_wrk.world == 1 || GetGPhaseCtrl()->target == kPhaseMap) {
        story_menu_bgm_mode = 0;
        return;
    }
    story_menu_bgm_mode = 2;
    SndBufAllPauseLoopSnd();
    StreamAutoSetExclusiveMode(1, FadeFrames());
    StoryMenuBgmPlay();
    EvSoundPause();
}

void StoryMenuBgmPlay() {
    using namespace story_menu_phase;
    story_menu_bgm_handle =
        StreamAutoPlayPitch(kMenuStream, kMenuStream + 1, 0, 0, 1, 100, FadeFrames(), nullptr, 4096);
}

// The handle goes back to -1, so a second call has nothing to fade.
void StoryMenuBgmStop() {
    using namespace story_menu_phase;
    if (story_menu_bgm_handle >= 0) StreamAutoFadeOut(story_menu_bgm_handle, FadeFrames());
    story_menu_bgm_handle = -1;
}

// Acts only if StoryMenuBgmIn replaced the sound, and restores each thing that was paused there.
// Resetting the mode keeps a repeated call from restarting the sounds twice.
void StoryMenuBgmOut() {
    using namespace story_menu_phase;
    if (story_menu_bgm_mode != 2) return;
    StoryMenuBgmStop();
    EvSoundRestart();
    StreamAutoSetExclusiveMode(0, FadeFrames());
    SndBufAllRestartLoopSnd();
    story_menu_bgm_mode = 0;
}

// ---- Phase 37 -----------------------------------------------------------------------

int init_Story_Menu() {
    using namespace story_menu_phase;
    GPHASE_NODE* node = GPhaseLeaf();
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    switch (node->step) {
        case 0:
            // The picture is taken before the menu draws anything; from the next step on it stands
            // in for the game's view.
            ScreenCaptureSave(2, 1);
            menu_bg.darken = 0;
            GetMapSky()->MovieStop();
            node->step = 1;
            return 0;
        case 1: {
            DrawCapture();
            GetMapSky()->MovieProc(0);
            // Stays in this step, still running the movie's processing, until the sky movie is no
            // longer stopping.
            if (GetMapSky()->MovieIsNotStopping() == 0) return 0;
            pad_wrk[0].stick_as_dpad = 1;
            // Frees a list left from an earlier opening before the pointer is overwritten.
            MenuListDelete(story_menu_list);
            story_menu_list = StoryMenuListCreate();
            const int rows = StoryMenuGetRowNum();
            MenuCsrInit(STORY_MENU_CSR, 1, rows > 0 ? rows : 1, 0);
            MenuCsrSetViewY(STORY_MENU_CSR, kViewRows, 0);
            const int from = ctrl->current;
            // Only phases 34 and 45 are returned to as they are; coming from any other phase, the
            // menu goes back to 32.
            story_menu_ret_phase = int16_t(from == kPhaseDoorOpen || from == kPhasePeeping ? from : kPhaseNormal);
            // The backdrop starts hidden when the request goes straight through to the map or memo
            // phase.
            const bool shown = ctrl->target != kPhaseMap && ctrl->target != kPhaseMemo;
            MenuBgStart(ingame_wrk.world == 1 ? kBgFile + 1 : kBgFile, shown ? 1 : 0);
            StoryMenuBgmIn();
            node->step = 2;
            return 0;
        }
        default:
            DrawCapture();
            // The backdrop's layout loads through the layout slots' step.
            BpCtlMain();
            return MenuBgIsReady(-1) ? 1 : 0;
    }
}

void pre_Story_Menu() {
    using namespace story_menu_phase;
    // The capture goes down first because the backdrop is drawn over it.
    DrawCapture();
    MenuBgDraw();
}

int one_Story_Menu() {
    using namespace story_menu_phase;
    GPhaseCtrlRequest(int16_t(MenuGetTopPhase()), 0);
    return 1;
}

void after_Story_Menu() {}

// The game's sound comes back first, then the step repeats until the backdrop reports its release.
// Only after that are the cursor and list freed, the stick setting undone and the sky movie
// restarted.
int end_Story_Menu() {
    using namespace story_menu_phase;
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            StoryMenuBgmOut();
            node->step = 1;
            return 0;
        case 1:
            if (!MenuBgRelease()) return 0;
            node->step = 2;
            return 0;
        default:
            MenuCsrRelease(STORY_MENU_CSR);
            MenuListDelete(story_menu_list);
            // Cleared because init_Story_Menu deletes whatever this pointer holds at the next
            // opening.
            story_menu_list = nullptr;
            PlyrSetB260Mode2();
            pad_wrk[0].stick_as_dpad = 0;
            GetMapSky()->MovieRestart();
            return 1;
    }
}
