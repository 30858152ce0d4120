// The pause phase.
#include "game/ingame/pause.h"

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/pause_menu.h"
#include "game/common/cap_ctl.h"
#include "game/common/lock_tbl.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/album.h"
#include "game/outgame/option_scr.h"
#include "game/outgame/outgame_bg.h"
#include "game/outgame/mission_shelt.h"
#include "game/player/player.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "vantor/vantor_rml_options.h"
#include "vantor/vantor_rml_pause.h"

namespace {

constexpr int16_t kPhasePause = 44;
constexpr int kPauseLock = 16;
constexpr int kPauseWindowType = 4;
constexpr int kPauseFadeLabel = 15;
constexpr int kPauseFadeItem = 1003;
constexpr int kPausePhaseTitle = 5;
constexpr int kPausePhaseOption = 7;
constexpr int kPausePhaseMission = 11;
constexpr int kMissionMode = 2;

enum PauseChoice { kContinue = 0, kOptions = 1, kQuit = 2 };
enum PauseOptBg { kOptBgNone = 0, kOptBgLoading = 1, kOptBgShown = 2, kOptBgStopping = 3 };

int pause_rml = 0;
int pause_anim = -1;
int pause_ret_phase = -1;
int pause_from_option = 0;
int pause_opt_bg = kOptBgNone;
int pause_sel = kContinue;
int pause_music_stopped = 0;

// Opens the port's pause menu, or the game's own window when the menu host
// is off. A port menu opened already with play's request stays as it is.
void PauseOpen(int item) {
    pause_rml = Vantor_RmlPauseIsOpen() || Vantor_RmlPauseOpen(unsigned(item)) != 0 ? 1 : 0;
    if (pause_rml != 0) return;
    PauseMenuSetSel(item);
    pause_anim = LayoutAnimStart(kPauseWindowType, 0);
}

void PauseClose() {
    Vantor_RmlPauseClose();
    GetCmnFadeLayer()->Term();
    if (pause_anim >= 0) LayoutAnimReset(pause_anim);
    pause_anim = -1;
}

// One step of the options background's life while the port's options
// document is open: start, load, show, stop once the document closes, and
// release; false while it does not run.
bool PauseOptionBgStep() {
    switch (pause_opt_bg) {
        case kOptBgNone:
            if (Vantor_RmlOptionsIsOpen() == 0) return false;
            OptionBgStart();
            pause_opt_bg = kOptBgLoading;
            return true;
        case kOptBgLoading:
            if (OptionBgLoadWait() != 0) pause_opt_bg = kOptBgShown;
            return true;
        case kOptBgShown:
            OptionBgIsReady();
            if (Vantor_RmlOptionsIsOpen() == 0) {
                OptionBgStop();
                pause_opt_bg = kOptBgStopping;
            }
            return true;
        default:
            if (OptionBgIsStopped() != 0) {
                OutgameBgRelease();
                pause_opt_bg = kOptBgNone;
            }
            return true;
    }
}

// The options background; true while it holds the pause back. No options
// phase runs under the port's menu, so the pause draws the background and
// steps the layouts it loads and plays: without that its layout never
// leaves loading, and the pause would wait on it for ever.
bool PauseOptionBg() {
    if (!PauseOptionBgStep()) return false;
    OutgameBgDraw();
    BpCtlMain();
    return true;
}

void PauseStopMusic() {
    if (pause_music_stopped != 0) return;
    pause_music_stopped = 1;
    SndBgmStopAll();
}

// The port's menu; true once it has a choice.
bool PauseRmlChoice() {
    if (PauseOptionBg()) return false;
    const int result = Vantor_RmlPauseConsumeResult();
    if (result < 0) return false;
    Vantor_RmlPauseClose();
    pause_sel = result;
    if (pause_sel == kQuit) PauseStopMusic();
    return true;
}

// The game's own window; true once it has closed. A window that could not
// open (no slot, no layout) reads as closed with the cancel answer: play
// goes on.
bool PauseWindowChoice() {
    capCtl* fade = GetCmnFadeLayer();
    const LAYOUT_ANIM* anim = LayoutAnimGetSlot(pause_anim);
    if (CmnFadeLayerIsReady() && LayoutAnimGetState(pause_anim) == 2) {
        fade->Show(kPauseFadeLabel);
        if (anim) fade->SetItem(anim->handle, kPauseFadeItem);
    }
    fade->Update();
    LayoutAnimMain();
    BpCtlMain();
    const int state = LayoutAnimGetState(pause_anim);
    if (state == 3 && PauseMenuGetSel(pause_anim) == kQuit) PauseStopMusic();
    if (state != 4) return false;
    pause_sel = PauseMenuGetSel(pause_anim);
    pause_anim = -1;
    return true;
}

}  // namespace

int IsPauseEnable() { return !IsLockTblOn(kPauseLock) && LayoutAnimIsAnyActive() == 0 ? 1 : 0; }

int PauseCaptureLevel(int shown_alpha) { return 128 - int(0.4f * float(shown_alpha)); }

int PauseOpenOnRequest(int change) {
    if (change != 0 && GetGPhaseCtrl()->request == kPhasePause && !Vantor_RmlPauseIsOpen()) Vantor_RmlPauseOpen(0);
    return change;
}

int PauseTakeUnder(int change) {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    if (change == 0 || ctrl->request != kPhasePause) return 0;
    ctrl->link = 1;
    return PauseOpenOnRequest(change);
}

int init_Story_Pause() {
    pause_anim = -1;
    pause_from_option = 0;
    pause_opt_bg = kOptBgNone;
    pause_music_stopped = 0;
    PauseOpen(0);
    pause_sel = kContinue;
    pause_ret_phase = GetGPhaseCtrl()->current;
    ScreenCaptureSave(2, 1);
    return 1;
}

int one_Story_Pause() {
    if (pause_from_option != 0) {
        PauseOpen(kOptions);
        GetGPhaseTree()->Reset();
        pause_from_option = 0;
    }
    capCtl* fade = GetCmnFadeLayer();
    const int level = PauseCaptureLevel(fade->alpha);
    ScreenCaptureDisp(level, level, level, 128);
    if (!(pause_rml != 0 ? PauseRmlChoice() : PauseWindowChoice())) return 0;
    fade->SetItemHandle(nullptr);
    switch (pause_sel) {
        case kOptions:
            GPhaseCtrlRequest(kPausePhaseOption, 1);
            pause_from_option = 1;
            pause_music_stopped = 0;
            PauseClose();
            break;
        case kQuit:
            SndAllBufStop();
            if (title_start_flg.start_mode == kMissionMode) {
                CExtraMissionShelt::CarryStore();
                GPhaseCtrlRequest(kPausePhaseMission, 0);
                AlbumSetIngame(1, 0);
            } else {
                GPhaseCtrlRequest(kPausePhaseTitle, 0);
            }
            break;
        default:
            GPhaseCtrlRequest(int16_t(pause_ret_phase), 0);
            break;
    }
    return 1;
}

int end_Story_Pause() {
    PauseClose();
    PlyrSetB260Mode2();
    // Taken under a screen, the pause was linked there: it goes back to its
    // own place in the tree, so that the next pause asked for in play is
    // not built under that screen again.
    GPHASE_TREE* tree = GetGPhaseTree();
    if (tree->def != nullptr) tree->Link(kPhasePause, tree->def[kPhasePause].parent);
    return 1;
}
