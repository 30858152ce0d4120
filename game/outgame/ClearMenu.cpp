// The clear menu.
#include "game/outgame/ClearMenu.h"

#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/ingame.h"
#include "game/outgame/album.h"
#include "game/outgame/outgame_bg.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/stream_auto.h"
#include "game/system/gphase.h"

// The last column holds 69, 8 and 5, the same numbers as kCmSavePhase, kCmAlbumPhase and
// kCmTitlePhase, against which the menu's result is compared. A new destination needs its row here
// and its branch in kCmOut.
const SEL_MENU_ROW clear_menu_list[4] = {
    {1051, 105, 0, 4, 69},
    {1008, 108, 1, 4, 8},
    {1009, 108, 2, 5, 5},
    {-1, -1, -1, 0, 0},
};

namespace {

constexpr int kCmBackdrop = 2634;
constexpr int kCmAlbumPhase = 8;
constexpr int kCmSavePhase = 69;
constexpr int kCmTitlePhase = 5;

enum ClearMenuStep {
    kCmBuild = 0,
    kCmLoad = 1,
    kCmIn = 2,
    kCmSelect = 3,
    kCmConfirm = 4,
    kCmOut = 5,
    kCmSaveBack = 6,
    kCmAlbumBack = 7,
};

int clear_menu_step = kCmBuild;
// The phase that was current at init, requested in kCmOut when the menu's result is none of the
// three known phases.
int clear_menu_ret = -1;

}  // namespace

// Called again until it returns 1. The leaf's step remembers how far the backdrop has come: 0
// starts it, 1 waits for its load, and later values wait until it is ready to draw.
int init_Story_ClearMenu() {
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            FadeInReq(0, 0, 0, 0);
            OutgameBgStart(OUTGAME_BG_MOVIE, kCmBackdrop, -1);
            node->step = 1;
            return 0;
        case 1:
            if (OutgameBgIsLoaded() && OutgameBgLoadWait()) node->step = 2;
            return 0;
        default:
            if (!OutgameBgIsReady()) return 0;
            clear_menu_step = kCmBuild;
            clear_menu_ret = GetGPhaseCtrl()->current;
            SelMenuSetList(clear_menu_list);
            return 1;
    }
}

void pre_Story_ClearMenu() { OutgameBgDraw(); }

int one_Story_ClearMenu() {
    LayoutAnimMain();
    // The save or the album was linked below and has come back: the step kept its value meanwhile.
    // The tree is reset and the switch below builds the menu anew in this same call, since kCmOut
    // released the old one.
    if (clear_menu_step == kCmSaveBack || clear_menu_step == kCmAlbumBack) {
        GetGPhaseTree()->Reset();
        clear_menu_step = kCmBuild;
    }
    switch (clear_menu_step) {
        case kCmBuild:
            SelMenuInit();
            clear_menu_step = kCmLoad;
            break;
        case kCmLoad:
            // When the opening animation is already over as the load completes, kCmIn is skipped.
            if (SelMenuLoad()) clear_menu_step = SelMenuIsInEnd() ? kCmSelect : kCmIn;
            break;
        case kCmIn:
            if (SelMenuIsInEnd()) clear_menu_step = kCmSelect;
            break;
        case kCmSelect:
            // Going to the title needs a confirmation first; any other result leaves at once.
            if (SelMenuSelect()) clear_menu_step = SelMenuGetResult() == kCmTitlePhase ? kCmConfirm : kCmOut;
            break;
        case kCmConfirm: {
            const int answer = SelMenuConfirm();
            // Below 0 is a refusal and returns to the rows, 0 keeps the question open, above 0
            // accepts.
            if (answer < 0) clear_menu_step = kCmSelect;
            if (answer > 0) {
                StreamAutoAllStop();
                SndBgmStopAll();
                SndAllBufStop();
                // The stream channel held back for the menu's own use goes
                // back to automatic playback: the title's music plays there.
                StreamAutoSetExclusiveMode(0, 0);
                clear_menu_step = kCmOut;
            }
            break;
        }
        case kCmOut: {
            if (!SelMenuIsOut()) break;
            SelMenuRelease();
            const int result = SelMenuGetResult();
            if (result == kCmAlbumPhase) {
                // Takes the snapshot of the camera's photos that AlbumEditInit copies, so it has
                // to precede the album.
                AlbumSetIngame(1, 0);
                GPhaseCtrlRequest(kCmAlbumPhase, 1);
                clear_menu_step = kCmAlbumBack;
            } else if (result == kCmSavePhase) {
                GPhaseCtrlRequest(kCmSavePhase, 1);
                clear_menu_step = kCmSaveBack;
            } else if (result == kCmTitlePhase) {
                GPhaseCtrlRequest(kCmTitlePhase, 0);
            } else {
                GPhaseCtrlRequest(int16_t(clear_menu_ret), 0);
            }
            return 1;
        }
        default:
            break;
    }
    return 0;
}

void after_Story_ClearMenu() {
    GetCmnFadeLayer()->Update();
    BpCtlMain();
    FadeMain();
}

int end_Story_ClearMenu() {
    return OutgameBgStopAndRelease(&GPhaseLeaf()->step);
}

int init_Story_ClearMenu_Main() { return 1; }
int one_Story_ClearMenu_Main() { return 0; }
int end_Story_ClearMenu_Main() { return 1; }

int ClearMenuGetStep() { return clear_menu_step; }
int ClearMenuGetRet() { return clear_menu_ret; }
