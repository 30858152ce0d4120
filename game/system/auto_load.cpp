// Phase 14: the automatic load of the system data from memory card 1, with
// its yes/no window over a dimming backdrop (the fade layer).
#include "game/2d/font.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_wdw.h"
#include "game/common/cap_ctl.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/gphase_boot.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_path.h"
#include "game/system/mc_save.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_menu_mouse.h"

#include <cstring>

// state is the outer progress (0 and 1 are start-up calls, 2 runs the steps, 3 is finished) and
// step is the position in the card work. auto_load_step further down is separate and belongs to
// the phase.
AUTO_LOAD_CTRL auto_load_ctrl;
uint8_t auto_load_step = 0;
int32_t auto_load_scr_anim = -1;
uint8_t auto_load_scr_alpha = 0;

namespace {

constexpr int kMsgGroup = 131;
constexpr int kFadeLabelMessage = 10;

void* auto_load_data_buff = nullptr;
char s_path[64];

// Step and message are set together because the window reads msg every frame.
void To(int step, int msg) {
    auto_load_ctrl.step = uint8_t(step);
    auto_load_ctrl.msg = msg;
}

// No room to repair the directory in place: a plain message, or the
// question whether to go on without the card.
void RoomTest() {
    // The two outcomes enter parallel chains, 5-6-7 and 8-9-10, which differ in the final question
    // (35 or 36) and in when the backdrop dims.
    if (MemoryCardCheckEmptyBroken(0)) To(5, 25);
    else To(8, 55);
}

void StartWatcher() { MemoryCardCheckEveryFrameInit(0, 0); }

// Steps 5 and 8: a message without a question, then its waiting step.
void ShowMessage() {
    StartWatcher();
    AUTO_LOAD_CTRL& c = auto_load_ctrl;
    if (c.msg == 53) {
        c.msg = 54;
        c.countdown = 0;
    } else if (c.msg == 0 || c.msg == 54 || c.msg == 56) {
        c.countdown = 0;
    } else {
        // The countdown covers the same time at 25 and 30 frames a second. It only holds back
        // result -20 in WaitMessage; it does not delay the decide press.
        c.countdown = GetPALMode() ? 75 : 90;
    }
    c.step = uint8_t(c.step == 5 ? 6 : 9);
}

// Steps 6 and 9: waits for the decide press, watching the card.
void WaitMessage() {
    AUTO_LOAD_CTRL& c = auto_load_ctrl;
    if (AutoLoadScrIsOpen()) {
        Vantor_MenuMouseConfirm();
        // A press returns before the card is polled, so a card result in the same frame cannot
        // replace the question. The choice starts at 1 each time.
        if (CheckPadTrgPlaySe(int(pad_key[0]), int(SND_SE_DECIDE), 0)) {
            To(c.step == 6 ? 7 : 10, c.step == 6 ? 35 : 36);
            c.choice = 1;
            return;
        }
    }
    if (c.countdown > 0) --c.countdown;
    const int r = MemoryCardCheckEveryFrameMain();
    switch (r) {
        // Goes back to step 0, which repeats the whole card check.
        case -1:
            To(0, 0);
            break;
        case 1:
            StartWatcher();
            break;
        // This and -20 go to step 6 even from step 9, so the next decide press then leads to step
        // 7 instead of 10.
        case -2:
            To(6, 54);
            StartWatcher();
            break;
        case -20:
            // Keeps the present message up until its countdown has run out.
            if (c.countdown != 0) break;
            To(6, 56);
            StartWatcher();
            break;
        default:
            // Any other negative result restarts the watcher too.
            if (r < 0) StartWatcher();
            break;
    }
}

// Does nothing when no buffer is held, so it can run after a load and again at the end of the
// phase.
void ReleaseBuffer() {
    if (auto_load_data_buff != nullptr) LiberateDataMemoryArea(&auto_load_data_buff);
    auto_load_data_buff = nullptr;
}

}  // namespace

// Drops the buffer pointer without freeing it, so it must not run while a load buffer is held. The
// zeroed control starts at state 0, step 0.
void AutoLoadInit() {
    auto_load_data_buff = nullptr;
    std::memset(&auto_load_ctrl, 0, sizeof auto_load_ctrl);
    auto_load_ctrl.choice = 1;
    MemoryCardExeInit();
    MemoryCardSetAccessPort(0);
}

void AutoLoadMcDefStartConf() {
    AUTO_LOAD_CTRL& c = auto_load_ctrl;
    if (!AutoLoadScrIsOpen()) return;
    if (CheckPadRptPlaySe(PAD_LEFT | PAD_RIGHT, int(SND_SE_CURSOR), 0)) {
        // With two choices left and right do the same: 1 becomes 0 and 0 becomes 1. The return
        // keeps a move and a decide press from both counting in one frame.
        c.choice ^= 1;
        return;
    }
    if (CheckPadTrgPlaySe(int(pad_key[0]), int(SND_SE_DECIDE), 0)) {
        // Choice 0 finishes without loading, and AutoLoadMain returns 1 in this same call. Choice
        // 1, like cancel, starts the card check again.
        if (c.choice == 0) {
            c.state = 3;
            return;
        }
        To(0, 0);
        return;
    }
    if (CheckPadTrgPlaySe(int(pad_key[1]), int(SND_SE_CANCEL), 0)) To(0, 0);
}

void AutoLoadMcEnd() { ReleaseBuffer(); }

// Advances by at most one step group per call and returns 1 once state is 3. States 0 and 1 use up
// a call each, so the card is first touched on the third call.
int AutoLoadMain() {
    AUTO_LOAD_CTRL& c = auto_load_ctrl;
    switch (c.state) {
        case 0: c.state = 1; return 0;
        case 1: c.state = 2; return 0;
        case 3: return 1;
        default: break;
    }
    switch (c.step) {
        case 0:
            MemoryCardMakeSearchDirPath(s_path, 0);
            MemoryCardCheckInit(0, 0, s_path);
            c.step = 1;
            break;
        case 1: {
            const int r = MemoryCardCheckMain();
            if (r == 0) break;
            if (r == 1) {
                // A nonzero result is the one that goes on to loading, whatever the function's
                // name suggests; zero leads to the room test. Result -1 goes on to loading as
                // well.
                if (MemoryCardCheckDirBroken(0)) To(2, 53);
                else RoomTest();
            } else if (r == -1) {
                To(2, 53);
            } else if (r == -2) {
                To(5, 53);
            } else if (r == -4) {
                if (MemoryCardCheckEmpty(0)) To(5, 53);
                else To(8, 55);
            } else if (r == -6) {
                RoomTest();
            } else if (r == -20) {
                To(5, 56);
            } else {
                To(5, 2);
            }
            break;
        }
        case 2: {
            MemoryCardSetFilePath(s_path, 0, 0);
            const int size = GetMemoryCardDataSize(0, 0);
            // This buffer must stay until MemoryCardFileLoadMain reports something other than 0;
            // step 3 then releases it on every outcome.
            auto_load_data_buff = GetDataMemoryArea(size);
            MemoryCardFileLoadInit(0, 0, s_path, auto_load_data_buff, size);
            To(3, 29);
            break;
        }
        case 3: {
            const int r = MemoryCardFileLoadMain();
            if (r == 0) break;
            const int size = GetMemoryCardDataSize(0, 0);
            if (r == 1) {
                // Here too nonzero means going on. A nonzero answer from the next check shows
                // message 51 and leaves the data unused; otherwise the data is unpacked, which has
                // to happen before ReleaseBuffer below.
                if (auto_load_data_buff != nullptr && MemoryCardCheckFileBroken(auto_load_data_buff, size)) {
                    if (MemoryCardCheckNewFileLoad(auto_load_data_buff, size)) {
                        To(5, 51);
                    } else {
                        DevelopMemoryCardLoadData(auto_load_data_buff, 0, 0, size);
                        c.state = 3;
                    }
                } else {
                    RoomTest();
                }
            } else if (r == -3) {
                RoomTest();
            } else if (r == -2) {
                To(5, 53);
            } else {
                To(5, 15);
            }
            ReleaseBuffer();
            break;
        }
        case 5:
        case 8:
            // ShowMessage has already moved the step to 6 or 9 when WaitMessage runs, so the first
            // press and the first countdown tick belong to this same call: 90 is 89 afterwards.
            ShowMessage();
            WaitMessage();
            break;
        case 6:
        case 9:
            WaitMessage();
            break;
        case 7:
        case 10:
            AutoLoadMcDefStartConf();
            break;
        default:
            break;
    }
    return c.state == 3 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The window

void AutoLoadScrInit() {
    auto_load_scr_anim = -1;
    auto_load_scr_alpha = 0;
    AutoLoadScrMsgUpdate();
}

// Runs every frame. An animation in state 4 is reset and started anew, and a failed start is
// simply tried again on the next call.
void AutoLoadScrMsgUpdate() {
    if (auto_load_scr_anim >= 0 && LayoutAnimGetState(auto_load_scr_anim) == 4) {
        LayoutAnimReset(auto_load_scr_anim);
        auto_load_scr_anim = -1;
    }
    if (auto_load_scr_anim < 0) {
        auto_load_scr_anim = LayoutAnimStart(10, 0);
        if (auto_load_scr_anim < 0) return;
    }
    YesNoSetMsg(kMsgGroup, auto_load_ctrl.msg);
    const int step = auto_load_ctrl.step;
    // Only the question steps pass on the player's choice; the other steps pass 2.
    YesNoSetSel(step == 7 || step == 10 ? auto_load_ctrl.choice : 2);
}

bool AutoLoadScrMsgIsOpen() {
    return auto_load_scr_anim >= 0 && LayoutAnimGetState(auto_load_scr_anim) == 2;
}

// Has a side effect: the call that finds both loaded also shows the fade layer. one_AutoLoad_Main
// stops asking after the first true.
bool AutoLoadScrIsReady() {
    const bool layout = !LayoutAnimIsLoading(auto_load_scr_anim);
    if (!layout || !CmnFadeLayerIsReady()) return false;
    GetCmnFadeLayer()->Show(kFadeLabelMessage);
    return true;
}

// Constant, so the input checks that ask this are never held back by the window.
bool AutoLoadScrIsOpen() { return true; }

void AutoLoadScrMain() {
    AutoLoadScrMsgUpdate();
    const int step = auto_load_ctrl.step;
    const bool dim = step == 9 || (step == 6 && auto_load_ctrl.msg != 56);
    int a = auto_load_scr_alpha;
    // Rises in four frames (0, 32, 64, 96, 128) and falls in eight steps of 16. Comparing before
    // adding or subtracting keeps the value within 0 to 128.
    if (dim) a = a >= 96 ? 128 : a + 32;
    else a = a <= 16 ? 0 : a - 16;
    auto_load_scr_alpha = uint8_t(a);
    GetCmnFadeLayer()->base_alpha = a;
}

void AutoLoadScrClose() {
    GetCmnFadeLayer()->Hide(30);
    YesNoReqClose(1);
}

// Answers true whatever the alpha is, so the caller does not wait for the backdrop.
bool AutoLoadScrIsClosed() {
    auto_load_scr_alpha = auto_load_scr_alpha <= 16 ? 0 : uint8_t(auto_load_scr_alpha - 16);
    return true;
}

void AutoLoadScrEnd() {
    if (auto_load_scr_anim >= 0) LayoutAnimReset(auto_load_scr_anim);
    auto_load_scr_anim = -1;
}

// ---------------------------------------------------------------------------
// Phase 14

int init_AutoLoad_Main() {
    AutoLoadInit();
    auto_load_step = 0;
    return 1;
}

int one_AutoLoad_Main() {
    LayoutAnimMain();
    BpCtlMain();
    FontTexSendVram();
    capCtl* fade = GetCmnFadeLayer();
    switch (auto_load_step) {
        case 0:
            AutoLoadScrInit();
            auto_load_step = 1;
            // Asked in the same call as the start, so step 1 is skipped when everything is already
            // loaded.
            if (AutoLoadScrIsReady()) auto_load_step = 2;
            break;
        case 1:
            if (AutoLoadScrIsReady()) auto_load_step = 2;
            break;
        case 2:
            auto_load_step = 3;
            break;
        case 3:
            // The window is updated before the card work, so a message chosen by AutoLoadMain
            // appears on the next frame.
            AutoLoadScrMain();
            if (AutoLoadMain() == 1) {
                AutoLoadScrClose();
                auto_load_step = 4;
            }
            break;
        default:
            // Step 4, one frame after the close request: the animation is reset, phase 4 is set
            // next, and the fade layer gets no further update here.
            AutoLoadScrIsClosed();
            AutoLoadScrEnd();
            GetGPhaseCtrl()->SetNext(4, 0);
            return 1;
    }
    fade->Update();
    return 0;
}

// Gives back a load buffer still held if the phase ends in the middle of a load.
int end_AutoLoad_Main() {
    AutoLoadMcEnd();
    MemoryCardEnd();
    return 1;
}
