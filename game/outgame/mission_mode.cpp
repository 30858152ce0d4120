// The mission loading screen's texts and the mission start screen.
#include "game/outgame/mission_mode.h"

#include "game/2d/BpCtl.h"
#include "game/2d/ccm_loading.h"
#include "game/2d/fade.h"
#include "game/2d/layout_hook.h"
#include "game/2d/message.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ingame.h"
#include "game/outgame/mission.h"
#include "game/outgame/mission_scr_internal.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/sys_wrk.h"

int mission_load_alpha = 0;

namespace {

// The loading screen: the group's and the number's digit sprites, and the
// item the mission's lines hang from.
constexpr int kMmDigitFirst = 1024;
constexpr int kMmDigitLast = 1033;
constexpr int kMmGroupX = 350, kMmGroupXLast = 342, kMmNumberX = 386, kMmDigitY = 53;
constexpr int kMmLinesItem = 1051;
constexpr int kMmLineStep = 34;
constexpr int kMmTypeNameFirst = 3, kMmChrNameFirst = 22, kMmNoLimit = 40;

// The start screen.
constexpr int kMmStartFile = 4755;
constexpr int kMmStartMusic = 4021;
constexpr int16_t kMmPhaseNormal = 32;
// The module groups the in-game update skips under the start screen.
constexpr unsigned kMmStartSkip = 252;

// The layouts for the languages have consecutive file numbers, so the language index is added to
// the base.
int MmLoadFile() { return CCM_LOADING_FILE_MISSION + GetSysWrk()->GetLanguage(); }

const FINDER_MODE_WRK* MmRun() { return GetFinderModeWrk(); }

// One hook serves all ten digit sprites: item 1024 is digit 0 and item 1033 is digit 9. A sprite
// that matches neither the group nor the number is not drawn here.
int MmLoadDigit(const B2D_HOOK_ARGS* args) {
    const B2D_ITEM* item = B2dGetDrawItem();
    if (item == nullptr || !HookIsSprite()) return 0;
    const int digit = item->id - kMmDigitFirst;
    // The alpha is changed in a copy, so the caller's arguments stay as they were.
    B2D_HOOK_ARGS a = *args;
    a.slot[9] = mission_load_alpha;
    // Two separate tests, because one sprite can serve both places: group 3, number 3 draws item
    // 1027 at x 350 and again at x 386. Digit 9 as the group goes to x 342 instead.
    if (digit == MmRun()->group) B2dDrawItemMovedTo(&a, item->id == kMmDigitLast ? kMmGroupXLast : kMmGroupX, kMmDigitY);
    if (digit == MmRun()->number) B2dDrawItemMovedTo(&a, kMmNumberX, kMmDigitY);
    return 1;
}

// Prints seven rows down from the hooked item, 34 pixels apart, so the last starts 204 below the
// first. Without a mission definition or a text item it returns before touching
// mission_load_alpha.
int MmLoadLines(const B2D_HOOK_ARGS* args) {
    int32_t pos[2];
    int align = 0;
    const FINDER_BANK_ENTRY* def = MmRun()->GetDef();
    if (def == nullptr || !MissionScrHookPos(args, MmLoadFile(), pos, &align)) return 0;
    const int alpha = HookArgAlpha(args);
    const int group = MmRun()->group, number = MmRun()->number;
    // The colour is set once before the rows, since MissionScrPrint uses the current one.
    SetCurColorPacked(HookArgColour(args));
    int32_t at[7][2];
    for (int line = 0; line < 7; ++line) {
        at[line][0] = pos[0];
        at[line][1] = pos[1] + kMmLineStep * line;
    }
    MissionScrPrint(MISSION_SCR_NAMES, MissionGetMsgNo(1, group, number), at[0], alpha, align);
    MissionScrPrint(MISSION_SCR_TEXT, kMmTypeNameFirst + int(def->type), at[1], alpha, align);
    MissionScrPrint(MISSION_SCR_TEXT, kMmChrNameFirst + def->chr, at[2], alpha, align);
    MissionScrPrint(MISSION_SCR_NAMES, MissionGetMsgNo(3, group, number), at[3], alpha, align);
    // A negative limit means the mission has none, and message 40 takes the place of the time. A
    // limit of 0 is still shown as a time.
    if (def->time_limit >= 0) MissionTimeDisp(def->time_limit, at[4][0], at[4][1], alpha);
    else MissionScrPrint(MISSION_SCR_TEXT, kMmNoLimit, at[4], alpha, align);
    MissionScrPrint(MISSION_SCR_NAMES, MissionGetMsgNo(4, group, number), at[5], alpha, align);
    MissionScrPrint(MISSION_SCR_NAMES, MissionGetMsgNo(5, group, number), at[6], alpha, align);
    // Kept for MmLoadDigit, which has no text alpha of its own; until this hook has run, the
    // digits are drawn with the 0 set by MissionLoadSetHooks.
    mission_load_alpha = alpha;
    SetDefaultGsDrawState();
    return 1;
}

// Every digit item needs its own row although the function is the same. The row with a null
// function ends the list.
const B2D_HOOK_REC mission_load_hooks[] = {
    {MmLoadDigit, 0, 1024, nullptr}, {MmLoadDigit, 0, 1025, nullptr}, {MmLoadDigit, 0, 1026, nullptr},
    {MmLoadDigit, 0, 1027, nullptr}, {MmLoadDigit, 0, 1028, nullptr}, {MmLoadDigit, 0, 1029, nullptr},
    {MmLoadDigit, 0, 1030, nullptr}, {MmLoadDigit, 0, 1031, nullptr}, {MmLoadDigit, 0, 1032, nullptr},
    {MmLoadDigit, 0, 1033, nullptr}, {MmLoadLines, 0, kMmLinesItem, nullptr}, {nullptr, 0, 0, nullptr},
};

int MmStartFile() { return kMmStartFile + GetSysWrk()->GetLanguage(); }
int MmStartHandle() { return BpCtlGetHandleByFileNo(MmStartFile()); }

// Play goes on under the start screen, from its first frame: the in-game
// frame also runs its layouts, so the screen's own layout gets ready.
void MmPlayFrame() {
    IngameMain(kMmStartSkip);
    IngameDrawSub(0);
}

int mission_start_music = -1;  // the preload's handle, -1 refused
// Step of one_Story_Mission_St: 0 asks for the fade-in, 1 waits for it, 2 holds the view, 3 starts
// the animation and music, 4 waits for the animation's end.
int mission_start_step = 0;
int mission_start_wait = 0;

}  // namespace

// The alpha is cleared even when the layout has no handle; only the binding is skipped then.
void MissionLoadSetHooks() {
    mission_load_alpha = 0;
    const int handle = BpCtlGetHandleByFileNo(MmLoadFile());
    if (handle >= 0) B2dSetHookList(handle, mission_load_hooks);
}

// Phase 31: the start screen over the first frames of play.
int init_Story_Mission_St() {
    GPHASE_NODE* node = GPhaseLeaf();
    // init is called again until it returns 1, so the step keeps the music and layout requests
    // from being made twice.
    if (node->step == 0) {
        mission_start_music = SndBgmPreload(kMmStartMusic, 100, 4096, 0, nullptr, 0, 1);
        BpCtlLoadReq(MmStartFile(), nullptr);
        mission_start_step = 0;
        mission_start_wait = 0;
        node->step = 1;
    }
    MmPlayFrame();
    // Music that cannot come (its file absent, its stream refused) does not
    // hold the screen.
    if (mission_start_music >= 0 && SndBgmPreloadState(1) == SND_PRELOADING) return 0;
    // The layout does hold the screen: step 3 plays a label on its handle, so play must not begin
    // while it is still loading.
    return BpCtlIsLoading(MmStartHandle()) ? 0 : 1;
}

int one_Story_Mission_St() {
    const int second = MissionScrSecond();
    int done = 0;
    switch (mission_start_step) {
    case 0:
        FadeInReq(0, 0, 0, uint32_t(second));
        mission_start_step = 1;
        break;
    case 1:
        if (GetFadeState() == 1) mission_start_step = 2;
        break;
    case 2:
        // Counts frames, not time: with 60 frames to the second, the 120th pass moves on.
        if (++mission_start_wait >= 2 * second) mission_start_step = 3;
        break;
    case 3:
        BpPlayLabel(MmStartHandle(), "mission_start");
        // A refused preload has nothing to start, so the title then plays without music.
        if (mission_start_music >= 0) SndBgmStartPreloaded(1);
        mission_start_step = 4;
        break;
    default:
        // Reached a frame after the label was started at the earliest, so it is that animation's
        // end which is waited for.
        if (BpCtlIsLoadEnd(MmStartFile())) {
            GetGPhaseCtrl()->SetNext(kMmPhaseNormal, 0);
            done = 1;
        }
        break;
    }
    // Runs after the step on every call, the last one included, so play does not miss a frame when
    // the phase changes.
    MmPlayFrame();
    return done;
}

int end_Story_Mission_St() {
    // The music gets one second's worth of frames to stop, while the layout is released at once.
    SndBgmStop(MissionScrSecond(), 1);
    BpCtlRelease(MmStartHandle());
    AreaChangeEnd(1);
    GetFinderModeWrk()->stop = 0;
    return 1;
}
