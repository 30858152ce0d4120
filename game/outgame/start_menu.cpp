// The start menu's frame: loads, cursors, the description window and the
// backdrop, built at its start and released at its end; its pages run as
// its children.
#include "game/outgame/start_menu.h"

#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/2d/menu_csr.h"
#include "game/common/cap_ctl.h"
#include "game/common/window_msg.h"
#include "game/file/fileload.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/outgame/mission_shelt.h"
#include "game/outgame/option_util.h"
#include "game/outgame/outgame_bg.h"
#include "game/outgame/mission_list.h"
#include "game/outgame/start_menu_gallery.h"
#include "game/outgame/start_menu_option.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

#include <initializer_list>

CWindowMsg* start_menu_sel_win = nullptr;
int32_t start_menu_costume_sel[8] = {};
int32_t start_menu_loaded = 0;

namespace {

constexpr int kSmAfterMission = 11;
constexpr int kSmTopPhase = 80;
constexpr int kSmBackdrop = 2634;
// Rows of the top page, the difficulties, the variants, the points shop
// (33 rows, 6 in view) and the gallery.
constexpr int kSmTopRows = 7;
constexpr int kSmDifficultyRows = 4;
constexpr int kSmVariantCells = 5;
constexpr int kSmShopRows = FINDER_SLOT_NUM;
constexpr int kSmShopView = 6;
constexpr int kSmGalleryRows = 6;

// -1 while not loaded, as for the pages below.
int start_menu_frame = -1;  // layout 4723
// The layouts loaded after the frame, in release order.
int start_menu_pages[5] = {-1, -1, -1, -1, -1};

int SmLanguage() { return GetSysWrk()->GetLanguage(); }

// The files of start_menu_pages, in their order, and which take the
// language index.
constexpr int kSmPageBase[5] = {START_MENU_FILE_TOP, START_MENU_FILE_MISSION_BG, START_MENU_FILE_SHOP,
                                START_MENU_FILE_GALLERY, START_MENU_FILE_MISSION};
constexpr bool kSmPageByLanguage[5] = {true, false, true, true, true};

// For language 1, index 2 gives 4724 + 1 = 4725, while index 1 stays 4734 in every language.
int SmPageFile(int i) { return kSmPageBase[i] + (kSmPageByLanguage[i] ? SmLanguage() : 0); }

// Each cursor made here has its release in SmReleaseCursors; a new one must be added to both.
void SmBuildCursors() {
    MenuCsrInitWithFilter(START_MENU_CSR_TOP, StartMenuTopCsrFilter, 1, kSmTopRows, 0);
    // The continue entry, unless the save was made right at a clear.
    if (!GetFinderStateWrk()->clear_save) MenuCsrSetPos(START_MENU_CSR_TOP, 1);
    MenuCsrInitWithFilter(START_MENU_CSR_DIFFICULTY, StartMenuDiffCsrFilter, 1, kSmDifficultyRows, 0);
    MenuCsrInitTbl(START_MENU_CSR_COSTUME, 0, 0);
    MenuCsrInitWithFilter(START_MENU_CSR_VARIANT, StartMenuCostumeSelCsrFilter, kSmVariantCells, 1, 0);
    MenuCsrInit(START_MENU_CSR_SHOP, 1, kSmShopRows, 0);
    MenuCsrSetViewY(START_MENU_CSR_SHOP, kSmShopView, 0);
    MenuCsrInit(START_MENU_CSR_GALLERY, 1, kSmGalleryRows, 0);
    MissionCsrInit();
}

void SmReleaseCursors() {
    for (int csr : {START_MENU_CSR_TOP, START_MENU_CSR_DIFFICULTY, START_MENU_CSR_COSTUME, START_MENU_CSR_VARIANT,
                    START_MENU_CSR_SHOP, START_MENU_CSR_GALLERY})
        MenuCsrRelease(csr);
    MissionCsrRelease();
}

bool SmReady(int handle) { return !BpCtlIsLoading(handle); }

// Resets the caller's handle to -1, so a second call on the same handle releases nothing.
void SmReleaseLayout(int& handle) {
    if (handle >= 0) BpCtlRelease(handle);
    handle = -1;
}

// The carried state of a finished mission goes back over the loaded game,
// and the store is no longer needed.
void SmRestoreAfterMission() {
    CExtraMissionShelt* shelt = GetExtraMissionShelt();
    if (!shelt) return;
    // The store is loaded before its contents are put back, and deleted only after that.
    shelt->Load();
    CExtraMissionShelt::CarryRestore();
    delete shelt;
}

}  // namespace

// Does nothing while the window does not exist, which is the case before step 2 of the init and
// after the end.
void StartMenuSelWinSet(int layout, int item, int group, int number) {
    if (!start_menu_sel_win) return;
    if (layout >= 0) start_menu_sel_win->SetItem(layout, item);
    start_menu_sel_win->StartMsg(group, number, 0);
}

void StartMenuTopSetCsr(int entry) { MenuCsrSetPos(START_MENU_CSR_TOP, entry); }

// The search uses the base number without the language: 4724 finds the shop's handle even when the
// file loaded was 4725.
int StartMenuHandle(int file) {
    if (file == START_MENU_FILE_FRAME) return start_menu_frame;
    for (int i = 0; i < 5; ++i)
        if (kSmPageBase[i] == file) return start_menu_pages[i];
    return -1;
}

// ---------------------------------------------------------------------------
// Phase 55

int init_StartMenu_Main() {
    // Called each frame until it returns 1. Each step waits for what the one before it requested,
    // and a return of 0 keeps the phase in its init.
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            if (!IsLoadEndAll()) return 0;
            // Set this early so that pre_StartMenu_Main already draws the backdrop, runs the fade
            // and drives the layouts while the later steps wait.
            start_menu_loaded = 1;
            // Here the current phase is still the one being left, so the restore runs only when
            // the menu is entered from phase 11.
            if (GetGPhaseCtrl()->current == kSmAfterMission) SmRestoreAfterMission();
            title_start_flg.start_mode = 1;
            SmBuildCursors();
            pad_wrk[0].stick_as_dpad = 1;
            OutgameBgStart(OUTGAME_BG_MOVIE, kSmBackdrop, -1);
            FadeInReq(0, 0, 0, 0);
            FinderSlotOpenByCount();
            FinderSlotOpenByMission();
            node->step = 1;
            return 0;
        case 1:
            if (!OutgameBgIsLoaded()) return 0;
            start_menu_frame = BpCtlLoadReq(START_MENU_FILE_FRAME, nullptr);
            node->step = 2;
            return 0;
        case 2:
            // The pages are requested only once both the frame layout and the backdrop have
            // finished loading.
            if (!SmReady(start_menu_frame) || !OutgameBgLoadWait()) return 0;
            for (int i = 0; i < 4; ++i) start_menu_pages[i] = BpCtlLoadReq(SmPageFile(i), nullptr);
            // A window left over from an earlier start is deleted first, so there is one at a
            // time.
            delete start_menu_sel_win;
            start_menu_sel_win = new CWindowMsg;
            start_menu_sel_win->Open();
            start_menu_pages[4] = BpCtlLoadReq(SmPageFile(4), nullptr);
            node->step = 3;
            return 0;
        case 3:
            // All five pages must be in before the hooks are bound. The gallery's setter, for one,
            // looks its layout up by file number and binds nothing when it gets a negative handle.
            for (int handle : start_menu_pages)
                if (!SmReady(handle)) return 0;
            if (!start_menu_sel_win->IsReady()) return 0;
            // The window starts invisible.
            start_menu_sel_win->SetAlpha(0);
            start_menu_sel_win->SetFlags(1, 1, 0);
            StartMenuSetupSetHooks();
            MissionListSetHooks();
            StartMenuOptionSetHooks();
            StartMenuGallerySetHooks();
            node->step = 4;
            return 0;
        default:
            // Reached at step 4 and repeated each frame until the backdrop reports ready. The
            // frame's "in" label is played once, on the frame that returns 1.
            OutgameBgEnable();
            if (!OutgameBgIsReady()) return 0;
            BpPlayLabel(start_menu_frame, "in");
            return 1;
    }
}

void pre_StartMenu_Main() {
    // Guards the whole frame: nothing is updated before step 0 of the init has passed or after the
    // end has released everything.
    if (!start_menu_loaded) return;
    // The backdrop goes first, and the fade runs last, after the window and the layouts.
    OutgameBgDraw();
    if (CmnFadeLayerIsReady()) GetCmnFadeLayer()->Update();
    if (start_menu_sel_win) start_menu_sel_win->Main();
    LayoutAnimMain();
    BpCtlMain();
    FadeMain();
}

int one_StartMenu_Main() {
    // The frame has no work of its own here: it hands straight over to the top page.
    GetGPhaseCtrl()->SetNext(kSmTopPhase, 0);
    return 1;
}

int end_StartMenu_Main() {
    GPHASE_NODE* node = GPhaseLeaf();
    // The "out" label and the backdrop's stop are started once; later calls only wait for them to
    // finish.
    if (node->step == 0) {
        if (start_menu_frame >= 0) BpPlayLabel(start_menu_frame, "out");
        OutgameBgStop();
        OutgameBgDisable();
        node->step = 1;
    }
    // A frame that was never loaded counts as ended, which also keeps -1 from being used as an
    // index into bp_ctl.
    const bool out_ended = start_menu_frame < 0 || BpCtlIsLoadEnd(bp_ctl[start_menu_frame].file_no);
    if (!out_ended || !OutgameBgIsStopped()) return 0;
    // Nothing is released before both the label and the backdrop have ended, since
    // pre_StartMenu_Main goes on using them until then.
    SmReleaseCursors();
    SmReleaseLayout(start_menu_frame);
    for (int& handle : start_menu_pages) SmReleaseLayout(handle);
    OutgameBgRelease();
    CmnFadeLayerTermItem();
    if (start_menu_sel_win) {
        start_menu_sel_win->Close();
        delete start_menu_sel_win;
        start_menu_sel_win = nullptr;
    }
    // After the window, which puts back the setting it found when it opened.
    pad_wrk[0].stick_as_dpad = 0;
    SndBgmStop(MissionFps(), 0);
    // From here on pre_StartMenu_Main returns at once, so it no longer touches what was released
    // above.
    start_menu_loaded = 0;
    return 1;
}
