/*
 * Carries the game from the parent phase through the start and the loading screen into normal
 * play, each phase handing over by requesting the next. The start phase chooses between the card
 * load, the start menu and going straight on; only the last sets up the play data and requests the
 * loading phase. Loading leads to normal play, or to the mission start when a mission has no event
 * script. The step counters are shared by a phase's functions and set to 0 by its init, and the
 * loading object lives from the loading phase's init to its end, so its per-frame function must
 * run between the two.
 */
#include "game/ingame/story_main.h"

#include <memory>

#include "game/2d/ccm_loading.h"
#include "game/ingame/BgSe.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/pause.h"
#include "game/outgame/finder.h"
#include "game/outgame/title_menu.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/system/gphase.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

namespace {

enum : int16_t {
    kPhaseStart = 29,
    kPhaseNowLoading = 30,
    kPhaseMissionStart = 31,
    kPhaseNormal = 32,
    kPhaseStartMenu = 55,
    kPhaseLoadGameMc = 68,
};

uint8_t story_start_step;
uint8_t story_loading_step;
std::unique_ptr<CcmLoading> story_loading;

// Returns 1 so that a phase function can name its successor and report itself done in a single
// return statement.
int Request(int16_t phase, int16_t link) {
    GetGPhaseCtrl()->SetNext(phase, link);
    return 1;
}

}  // namespace

int init_Story_Main() { return IngameMainInit(); }
void pre_Story_Main() { IngamePre(); }
int one_Story_Main() { return Request(kPhaseStart, 0); }
void after_Story_Main() { IngameAfter(); }
int end_Story_Main() { return IngameEnd(); }

int init_Story_Start() {
    story_start_step = 0;
    return IngameInit();
}

int one_Story_Start() {
    switch (story_start_step) {
    case 0:
        // The step moves on before the test, so if this function runs again without a new init, it
        // goes to the next check instead of making the same request twice.
        story_start_step = 1;
        if (title_start_flg.restore != 0) return Request(kPhaseLoadGameMc, 1);
        return 0;
    case 1:
        story_start_step = 2;
        if (FinderStateHasAny()) return Request(kPhaseStartMenu, 0);
        return 0;
    default:
        if (IngameIsMission()) IngameStartNewGame();
        else IngameLoadRestore();
        return Request(kPhaseNowLoading, 0);
    }
}

int end_Story_Start() { return IngameStartEnd(); }

// Any value other than 0 and 1 reaches the default branch of one_Story_Start, past both the
// restore and the start menu checks. The step is kept in eight bits, so 256 would act as 0.
void StoryStartSetStep(int step) { story_start_step = uint8_t(step); }

int init_Story_NowLoading() {
    story_loading_step = 0;
    // The language number is added to the base file number, so the files must follow one another
    // in language order: language 2 takes the base file plus 2.
    const int language = GetSysWrk()->GetLanguage();
    if (IngameIsMission()) story_loading = std::make_unique<CcmLoadingMission>(CCM_LOADING_FILE_MISSION + language);
    else story_loading = std::make_unique<CcmLoadingNormal>(CCM_LOADING_FILE_NORMAL + language);
    return 1;
}

int one_Story_NowLoading() {
    // Runs in every step, also after End has been called, since step 1 waits for this state to
    // become done.
    const int state = story_loading->Main();
    switch (story_loading_step) {
    case 0:
        if (IngameNowLoadingMain() == 1) {
            story_loading->End();
            story_loading_step = 1;
        }
        return 0;
    case 1:
        if (state == CCM_LOADING_STATE_DONE) story_loading_step = 2;
        return 0;
    default:
        if (IngameIsMission()) {
            AreaChange(1, 1);
            // The mission's script asks for its start screen, which gives
            // these locks back and starts the mission's timers. Without a
            // script (its file absent or refused) nothing would: play would
            // stay locked, the pause too, and the mission could not be left.
            if (!EvDataIsValid()) {
                Vantor_LogPrintf("mission: no event script: its start screen is asked for without it\n");
                return Request(kPhaseMissionStart, 0);
            }
            return Request(kPhaseNormal, 0);
        }
        Request(kPhaseNormal, 0);
        // FINDER_BANK_WRK::MoviePlay refuses to play while this is 2, so the value set here lets
        // the wake-up and sleep movies through.
        title_start_flg.start_mode = 1;
        TitleMovieFlagClear();
        PlayTimeSetStop(0);
        IngameSetOutgame(0);
        return 1;
    }
}

int end_Story_NowLoading() {
    story_loading.reset();
    EventMacroLoad_StreamInit();
    GetLayoutSeWrk()->SetArea(MapAreaNoGet());
    return 1;
}

int init_Story_Normal() {
    PlyrClear234();
    return 1;
}

int one_Story_Normal() {
    // The result is held back until IngameDrawSub has run, so the frame that ends the phase is
    // drawn as well.
    const int change = PauseOpenOnRequest(IngameMain(0));
    IngameDrawSub(0);
    return change;
}

int end_Story_Normal() { return 1; }

void StoryMainNop() {}
