// Phase 41, the save point.
#include "game/ingame/story_save.h"

#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/common/cap_ctl.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/savepoint_menu.h"
#include "game/outgame/album.h"
#include "game/outgame/outgame_bg.h"
#include "game/system/gphase.h"

namespace {

// Runs the save point menu over a captured picture of play. StorySaveGameReq asks for phase 41;
// init captures the screen and waits for the background, one_Story_SaveGame walks the menu from
// creation to leaving, and end releases the background. story_save_from keeps the phase to go back
// to, and story_save_step lasts across a linked phase, which is how the menu knows to build itself
// again afterwards.
constexpr int kSavePhase = 41;
constexpr int kSaveAskPhase = 5;
constexpr int kSaveDreamWorld = 1;

enum SaveStep {
    kSaveMenuCreate = 0,
    kSaveMenuLoad = 1,
    kSaveMenuIn = 2,
    kSaveMenuSelect = 3,
    kSaveMenuConfirm = 4,
    kSaveMenuOut = 5,
    kSaveLinkedBack = 6,
};

int story_save_step = kSaveMenuCreate;
int story_save_from = -1;

}  // namespace

void StorySaveGameReq() {
    GPhaseCtrlRequest(kSavePhase, 0);
    AlbumSetIngame(1, 0);
}

int StorySaveGetFrom() { return story_save_from; }

int init_Story_SaveGame() {
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            // The capture is taken before the background is started, so that it holds the play
            // screen.
            ScreenCaptureSave(2, 1);
            FadeInReq(0, 0, 0, 0);
            if (ingame_wrk.world == kSaveDreamWorld) {
                OutgameBgStart(OUTGAME_BG_LAYOUT, 4612, 1008);
            } else {
                OutgameBgStart(OUTGAME_BG_MENU, 4548, 1019);
            }
            node->step = 1;
            return 0;
        case 1:
            if (OutgameBgIsLoaded() && OutgameBgLoadWait()) node->step = 2;
            return 0;
        default:
            if (!OutgameBgIsReady()) return 0;
            story_save_step = kSaveMenuCreate;
            story_save_from = GetGPhaseCtrl()->current;
            return 1;
    }
}

void pre_Story_SaveGame() {
    ScreenCaptureDisp(128, 128, 128, 128);
    OutgameBgDraw();
}

int one_Story_SaveGame() {
    // The layouts first: the menu's yes/no window, which shows the help of
    // the row under the cursor and asks the confirmation.
    LayoutAnimMain();
    // The first call after a linked phase: the tree is reset and the step set to create, which the
    // switch below runs in this same frame.
    if (story_save_step == kSaveLinkedBack) {
        GetGPhaseTree()->Reset();
        story_save_step = kSaveMenuCreate;
    }
    switch (story_save_step) {
        case kSaveMenuCreate:
            SavePointMenuCreate();
            story_save_step = kSaveMenuLoad;
            break;
        case kSaveMenuLoad:
            if (SavePointMenuIsLoaded()) story_save_step = kSaveMenuIn;
            break;
        case kSaveMenuIn:
            if (SavePointMenuIsInEnd()) story_save_step = kSaveMenuSelect;
            break;
        case kSaveMenuSelect:
            if (SavePointMenuSelect()) {
                // Choosing phase 5 needs a confirmation first; other choices go straight out.
                story_save_step = SavePointMenuGetPhase() == kSaveAskPhase ? kSaveMenuConfirm : kSaveMenuOut;
            }
            break;
        case kSaveMenuConfirm: {
            const int answer = SavePointMenuConfirm();
            // Below 0 goes back to the rows, above 0 leaves, and 0 keeps asking on the next frame.
            if (answer < 0) story_save_step = kSaveMenuSelect;
            if (answer > 0) story_save_step = kSaveMenuOut;
            break;
        }
        case kSaveMenuOut: {
            if (!SavePointMenuOutWait()) break;
            SavePointMenuRelease();
            // A negative phase means a return to where 41 was entered from; otherwise the chosen
            // phase is requested with 1 as the second argument and the menu is built again after
            // it. The phase is read after the release, so it has to outlive the menu.
            const int phase = SavePointMenuGetPhase();
            if (phase < 0) {
                GPhaseCtrlRequest(static_cast<int16_t>(story_save_from), 0);
            } else {
                GPhaseCtrlRequest(static_cast<int16_t>(phase), 1);
                story_save_step = kSaveLinkedBack;
            }
            return 1;
        }
        default:
            break;
    }
    return 0;
}

void after_Story_SaveGame() {
    GetCmnFadeLayer()->Update();
    BpCtlMain();
    FadeMain();
}

int end_Story_SaveGame() {
    return OutgameBgStopAndRelease(&GPhaseLeaf()->step);
}
