// The game over and the game-over menu's phase.
#include "game/menu/gameover.h"

#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/common/cap_ctl.h"
#include "game/file/fileload.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/movie.h"
#include "game/menu/gameover_menu.h"
#include "game/outgame/GameClear.h"
#include "game/outgame/album.h"
#include "game/outgame/outgame_bg.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"

namespace {

constexpr int kGoMissionMode = 2;
constexpr int kGoMissionEndPhase = 50;
constexpr int kGoPhase = 10;
constexpr int kGoLoadPhase = 40;
constexpr int kGoAlbumPhase = 8;
constexpr int kGoTitlePhase = 5;
constexpr int kGoMovie = 2633;
constexpr int kGoBackdrop = 2634;
constexpr int kGoWait = 10;

enum LoadStep {
    kGoMenuCreate = 0,
    kGoMenuLoad = 1,
    kGoMenuIn = 2,
    kGoMenuSelect = 3,
    kGoMenuConfirm = 4,
    kGoMenuOut = 5,
    kGoAlbumBack = 7,
};

// These outlive one run of the phase; the step left behind on going to the album tells the next
// run to come back to the menu.
int32_t game_over_wait = 0;
int32_t load_game_step = kGoMenuCreate;
int32_t load_game_bg = 0;

}  // namespace

void GameOverReq() {
    // Mission mode requests its own end phase and returns, so phase 10 is not requested and the
    // album is left alone.
    if (title_start_flg.start_mode == kGoMissionMode) {
        GameClearSetMode(5, 0);
        GPhaseCtrlRequest(kGoMissionEndPhase, 0);
        return;
    }
    GPhaseCtrlRequest(kGoPhase, 0);
    AlbumSetIngame(2, 0);
}

int init_GameOver() {
    GPHASE_NODE* node = GPhaseLeaf();
    // The leaf's step marks the first call, which stops the sound and sets the wait. That call
    // already counts down, from 10 to 9, so the tenth call returns 1.
    if (node->step == 0) {
        SndBgmStopAll();
        SndAllBufStop();
        game_over_wait = kGoWait;
        node->step = 1;
    }
    if (game_over_wait > 0) --game_over_wait;
    return game_over_wait <= 0 ? 1 : 0;
}

int one_GameOver() {
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            // A movie that cannot be had is passed over.
            node->step = StartMovie(kGoMovie, 100, 1) != 0 ? 1 : 2;
            return 0;
        case 1:
            // EndMovie is reached only by a movie that started; a failed start goes from step 0
            // straight to step 2.
            if (MovieDispMain(1, -1) == 0) return 0;
            EndMovie();
            node->step = 2;
            return 0;
        default:
            GPhaseCtrlRequest(kGoLoadPhase, 0);
            return 1;
    }
}

int end_GameOver() { return 1; }

// Sets up the menu phase over several calls, one step at a time: play is reset, its loads run out,
// the backdrop is started, and the fade-in is requested once the backdrop is loaded. It returns 1
// when the backdrop is ready.
int init_Story_LoadGame() {
    GPHASE_NODE* node = GPhaseLeaf();
    switch (node->step) {
        case 0:
            // Must be 0 until OutgameBgStart has run, because pre_Story_LoadGame draws the
            // backdrop whenever this is set.
            load_game_bg = 0;
            IngameInit();
            node->step = 1;
            return 0;
        case 1:
            if (IsLoadEndAll()) node->step = 2;
            return 0;
        case 2:
            OutgameBgStart(OUTGAME_BG_MOVIE, kGoBackdrop, -1);
            load_game_bg = 1;
            node->step = 3;
            return 0;
        case 3:
            if (!OutgameBgIsLoaded() || !OutgameBgLoadWait()) return 0;
            FadeInReq(0, 0, 0, 0);
            node->step = 4;
            return 0;
        default:
            if (!OutgameBgIsReady()) return 0;
            // The last run may have left its final step here, such as kGoMenuOut after the title
            // was chosen, so the menu is set back to its creation.
            load_game_step = kGoMenuCreate;
            return 1;
    }
}

void pre_Story_LoadGame() {
    if (load_game_bg != 0) OutgameBgDraw();
}

// Runs one menu step per call and returns 1 only once the next phase has been requested.
int one_Story_LoadGame() {
    LayoutAnimMain();
    // Done before the switch, so the menu is created again in this same call.
    if (load_game_step == kGoAlbumBack) {
        // Back from the album: the link is undone and the menu comes again.
        GetGPhaseTree()->Reset();
        load_game_step = kGoMenuCreate;
    }
    switch (load_game_step) {
        case kGoMenuCreate:
            GameOverMenuCreate();
            load_game_step = kGoMenuLoad;
            break;
        case kGoMenuLoad:
            if (GameOverMenuIsLoaded()) load_game_step = kGoMenuIn;
            break;
        case kGoMenuIn:
            if (GameOverMenuIsInEnd()) load_game_step = kGoMenuSelect;
            break;
        case kGoMenuSelect:
            // The album row holds phase 8 and leaves at once; the title row holds phase 5 and goes
            // through the question first.
            if (GameOverMenuSelect())
                load_game_step = GameOverMenuGetPhase() == kGoTitlePhase ? kGoMenuConfirm : kGoMenuOut;
            break;
        case kGoMenuConfirm: {
            // An answer of 0 means the question is still open, and the step stays.
            const int answer = GameOverMenuConfirm();
            if (answer > 0) load_game_step = kGoMenuOut;
            if (answer < 0) load_game_step = kGoMenuSelect;
            break;
        }
        case kGoMenuOut: {
            // The out animation must end before the menu is released. The chosen phase is kept by
            // the release, so it can still be read below.
            if (!GameOverMenuOutWait()) break;
            GameOverMenuRelease();
            if (GameOverMenuGetPhase() == kGoAlbumPhase) {
                // The request is taken when the handler says so: the album
                // then runs linked below this phase.
                GPhaseCtrlRequest(kGoAlbumPhase, 1);
                load_game_step = kGoAlbumBack;
                return 1;
            }
            GPhaseCtrlRequest(kGoTitlePhase, 0);
            return 1;
        }
        default:
            break;
    }
    return 0;
}

void after_Story_LoadGame() {
    GetCmnFadeLayer()->Update();
    BpCtlMain();
    FadeMain();
}

int end_Story_LoadGame() {
    // While the release is unfinished the shown flag stays 1 and IngameStartEnd is not called; its
    // answer then decides when the phase ends.
    if (!OutgameBgStopAndRelease(&GPhaseLeaf()->step)) return 0;
    load_game_bg = 0;
    return IngameStartEnd();
}

int GameOverGetLoadStep() { return load_game_step; }
int GameOverIsBgShown() { return load_game_bg; }
