// Phase 68, the card load.
#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/story_mc_fade.h"
#include "game/ingame/story_save_mc.h"
#include "game/outgame/outgame_bg.h"
#include "game/outgame/save_load_scr.h"
#include "game/system/gphase.h"
#include "game/system/mc_game.h"

namespace {

constexpr int kLoadMcMusic = 4015;
constexpr int kLoadMcFadeFrames = 10;
constexpr int kLoadMcBgFile = 2634;
constexpr int kLoadPhaseStart = 29;
constexpr int kLoadPhaseTitleMenu = 17;

enum LoadStep {
    kLoadInit = 0,
    kLoadBgWait = 1,
    kLoadScrWait = 2,
    kLoadBgShow = 3,
    kLoadFadeIn = 4,
    kLoadIn = 5,
    kLoadRun = 6,
    kLoadOut = 7,
    kLoadEnd = 8,
};

int load_mc_step = kLoadInit;
int load_mc_bg = 0;
int load_mc_fade = 0;
// The phase that was current when the load was entered; it decides the background and is also
// where the phase may return at the end.
int load_mc_from = -1;

void ScreenIn() {
    OutgameBgEnable();
    SaveLoadScrIn();
    load_mc_step = kLoadIn;
}

}  // namespace

int init_Story_LoadGame_Mc() {
    GPHASE_NODE* node = GPhaseLeaf();
    // Step 0 repeats until IngameLoadWait succeeds. The choices below are then fixed once, and
    // step 1 hands the node to StoryMcFadeOutStep, whose own steps start at 1.
    if (node->step == 0) {
        if (!IngameLoadWait()) return 0;
        load_mc_from = GetGPhaseCtrl()->current;
        load_mc_bg = load_mc_from == kLoadPhaseStart ? 1 : 0;
        // The two flags are never both 1. Coming from phase 29 gives background 1 and fade 0; from
        // another phase, such as 32, background is 0 and fade is 1 only if a background object is
        // in use.
        load_mc_fade = load_mc_bg == 0 && OutgameBgObjIsUsed() ? 1 : 0;
        load_mc_step = kLoadInit;
        node->step = 1;
    }
    return StoryMcFadeOutStep(load_mc_fade, node);
}

int one_Story_LoadGame_Mc() {
    // The layouts first: the slot screen's message window, which the card
    // machine waits on before it takes a key.
    LayoutAnimMain();
    if (load_mc_bg != 0) {
        GetCmnFadeLayer()->Update();
        BpCtlMain();
    }
    switch (load_mc_step) {
        case kLoadInit:
            McLoadGameInit();
            if (load_mc_bg != 0) {
                OutgameBgStart(OUTGAME_BG_MOVIE, kLoadMcBgFile, -1);
                load_mc_step = kLoadBgWait;
            } else {
                SaveLoadScrCreate();
                load_mc_step = kLoadScrWait;
            }
            break;
        case kLoadBgWait:
            // With a background of its own, the phase creates the slot screen only after the
            // background has loaded; without one, the screen is created straight from the init
            // step.
            if (!OutgameBgIsLoaded()) break;
            SaveLoadScrCreate();
            load_mc_step = kLoadScrWait;
            break;
        case kLoadScrWait:
            if (!SaveLoadScrIsLoaded()) break;
            OutgameBgmPlay(kLoadMcMusic);
            if (load_mc_bg != 0) {
                load_mc_step = kLoadBgShow;
            } else if (load_mc_fade != 0) {
                // Lifts the black that StoryMcFadeOutStep left during init. The screen comes in
                // only when this fade has ended.
                FadeInReq(0, 0, 0, kLoadMcFadeFrames);
                load_mc_step = kLoadFadeIn;
            } else {
                ScreenIn();
            }
            break;
        case kLoadBgShow:
            if (!OutgameBgIsReady()) break;
            OutgameBgObjShow();
            ScreenIn();
            break;
        case kLoadFadeIn:
            if (GetFadeState() == 0) break;
            ScreenIn();
            break;
        case kLoadIn:
            if (SaveLoadScrIsInEnd() && (load_mc_bg == 0 || OutgameBgIsReady())) load_mc_step = kLoadRun;
            break;
        case kLoadRun:
            SaveLoadScrMain();
            if (McLoadGameMain() == 0) break;
            OutgameBgDisable();
            OutgameBgmStop();
            if (load_mc_bg != 0) OutgameBgStop();
            // This fade-out must be requested here, because the first step of StoryMcFadeInStep,
            // run from the end function, only waits for it and requests none itself.
            if (load_mc_fade != 0) FadeOutReq(0, 0, 0, kLoadMcFadeFrames);
            load_mc_step = kLoadOut;
            break;
        case kLoadOut:
            if (!SaveLoadScrOutWait()) break;
            // Both the screen and the background must have finished before either is released, so
            // a slow one holds this step for further frames.
            if (load_mc_bg != 0 && !OutgameBgIsStopped()) break;
            SaveLoadScrRelease();
            if (load_mc_bg != 0) OutgameBgRelease();
            load_mc_step = kLoadEnd;
            break;
        default:
            McLoadGameEnd();
            // Entered from phase 29 without a restore, the load goes on to phase 17; with a
            // restore it goes back to 29. Entered from any other phase, it returns to that phase.
            if (load_mc_bg == 0 || title_start_flg.restore != 0) {
                GPhaseCtrlRequest(static_cast<int16_t>(load_mc_from), 0);
            } else {
                GPhaseCtrlRequest(kLoadPhaseTitleMenu, 0);
            }
            return 1;
    }
    return 0;
}

int end_Story_LoadGame_Mc() {
    GPHASE_NODE* node = GPhaseLeaf();
    // The end function is called again until the fade is done; the step keeps IngameLoadEnd to a
    // single call and gives StoryMcFadeInStep its starting value of 1.
    if (node->step == 0) {
        IngameLoadEnd();
        node->step = 1;
    }
    return StoryMcFadeInStep(load_mc_fade, node);
}
