/*
 * Runs the root of the option screens and their top page. The root phase saves the options, loads
 * the background, help window and top layout, and draws them each frame while its child phases
 * run. The top page then turns the cursor's entry into the next phase or into a question whose
 * answer comes back through a callback. The root's end waits for the background to stop before it
 * releases what its init set up.
 */
#include "game/outgame/option_scr.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/common/window_msg.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/phase12.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/option.h"
#include "game/outgame/option_scr_internal.h"
#include "game/outgame/option_util.h"
#include "game/outgame/outgame_bg.h"
#include "game/system/sys_wrk.h"

#include <initializer_list>

CWindowMsg* option_sel_win = nullptr;
// The phase the options were opened from and go back to; 17 is the title, which gets its own
// background and animation set-up.
int16_t option_from_phase = 17;
int32_t option_from_title = 0;
int32_t option_cancel = 0;
int32_t option_button_view = 0;

namespace OptionScr {

void Print(int number, int x, int y, Rgb colour, int alpha) {
    SetCurColorRGB(colour.r, colour.g, colour.b);
    const int32_t pos[2] = {x, y};
    PrintMsgPos(kGroup, number, pos, 45, alpha, HookTextPriority(), 0);
}

// A layout that was never loaded counts as ended, so a negative handle neither indexes bp_ctl nor
// holds a phase up.
bool AnimEnded(int handle) { return handle < 0 || BpCtlIsLoadEnd(bp_ctl[handle].file_no); }

}  // namespace OptionScr

using namespace OptionScr;

namespace {

constexpr int kTitleMovie = 2634;
constexpr int kTopLayout = 4693;  // + the language index
constexpr int kTopItems = 6;
constexpr int kTopCsr = 19;
constexpr int kTopFadeItem = 1012;
constexpr int kTopMarker = 1026;
// The item the top screen's texts hang on.
constexpr int kTopTextItem = 1020;
constexpr int kTopLineStep = 39;

int option_top = -1;
int option_saved_stick = 0;

// Draws the six entries from the first corner of the hooked item's quad, 39 pixels apart, so entry
// 5 sits 195 below entry 0. The cursor is read at each draw, so the highlight needs no update
// elsewhere.
int TopDraw(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    const int chosen = MenuCsrGetPos(kTopCsr);
    for (int i = 0; i < kTopItems; ++i)
        Print(i, quad[0][0], quad[0][1] + kTopLineStep * i, i == chosen ? kTopChosen : kTopOther, HookArgAlpha(args));
    return 0;
}

const B2D_HOOK_REC option_top_hooks[] = {
    {TopDraw, 0, kTopTextItem, nullptr},
    {nullptr, 0, 0, nullptr},
};

void OnResetAnswer(int answer) {
    if (answer == 1) OptionInit(GetOptionWrk());
}

// Index 1 means record 2, the copy init_Option_Main takes on entry; any other answer keeps the
// edits.
void OnDiscardAnswer(int answer) {
    if (answer == 1) OptionLoadSaved(GetOptionWrk(), 1);
}

// Hands the question to phase 12. The next phase is already set here, so the caller must return 1
// itself to leave its own.
void Ask(int number, int yes, void (*callback)(int)) {
    PHASE12_PARAM p{int16_t(kGroup), int16_t(number), 0, int16_t(yes), kPhaseTop, kPhaseTop, callback, nullptr};
    Phase12ParamSet(&p);
    GetGPhaseCtrl()->SetNext(12, 1);
}

void Help(int number) {
    if (option_sel_win) option_sel_win->StartMsg(kGroup, number, 0);
}

}  // namespace

int OptionTopHandle() { return option_top; }

// ---------------------------------------------------------------------------
// Background

void OptionBgStart() {
    // Coming from the title wins over the world test, which matters only when the options open
    // over a game.
    if (option_from_title) OutgameBgStart(OUTGAME_BG_MOVIE, kTitleMovie, -1);
    else if (ingame_wrk.world == 1) OutgameBgStart(OUTGAME_BG_MENU, 4549, 1008);
    else OutgameBgStart(OUTGAME_BG_MENU, 4548, 1019);
}

int OptionBgLoadWait() { return OutgameBgIsLoaded() && OutgameBgLoadWait(); }

// Asks for the background on every call, but only the title's movie is waited for.
int OptionBgIsReady() {
    OutgameBgEnable();
    return !option_from_title || OutgameBgIsReady();
}

void OptionBgStop() {
    OutgameBgStop();
    OutgameBgDisable();
}

int OptionBgIsStopped() { return OutgameBgIsStopped(); }

void OptionMenuCsrInit() {
    MenuCsrInit(19, 1, 6, 0);
    MenuCsrInit(20, 1, 5, 0);
    MenuCsrInit(22, 1, 4, 0);
    MenuCsrInit(23, 3, 1, 0);
}

// Must name the same cursors as OptionMenuCsrInit.
void OptionMenuCsrRelease() {
    for (int csr : {19, 20, 22, 23}) MenuCsrRelease(csr);
}

void OptionRelease() {
    OutgameBgRelease();
    if (option_top >= 0) BpCtlRelease(option_top);
    // With the handle back at -1, the checks before each use of the layout skip it, and a second
    // call does not release it again.
    option_top = -1;
}

// ---------------------------------------------------------------------------
// Phase 7: the option root

int init_Option_Main() {
    GPHASE_NODE* node = GPhaseLeaf();
    OPTION_WRK* wrk = GetOptionWrk();
    switch (node->step) {
        case 0:
            // Taken before anything can be edited: cancel on the top page compares with this copy,
            // and discarding restores it.
            wrk[2] = wrk[0];
            // The pad's own setting is kept so that end_Option_Main can put it back; the menus
            // need the stick to act as the d-pad.
            option_saved_stick = pad_wrk[0].stick_as_dpad;
            pad_wrk[0].stick_as_dpad = 1;
            OptionMenuCsrInit();
            // Read in the first step only and before OptionBgStart, which picks the background by
            // it.
            option_from_phase = GetGPhaseCtrl()->current;
            option_from_title = option_from_phase == 17;
            if (option_from_title) Anim2dInit();
            OptionBgStart();
            // Drops a window left from an earlier run; deleting null does nothing.
            delete option_sel_win;
            option_sel_win = new CWindowMsg;
            option_sel_win->Open();
            node->step = 1;
            return 0;
        case 1:
            // The top layout is requested only once the background has loaded.
            if (!OptionBgLoadWait()) return 0;
            option_top = BpCtlLoadReq(kTopLayout + GetSysWrk()->GetLanguage(), nullptr);
            node->step = 2;
            return 0;
        case 2:
            if (!option_sel_win->IsReady()) return 0;
            if (BpCtlIsLoading(option_top)) return 0;
            option_sel_win->SetAlpha(0);
            option_sel_win->SetFlags(1, 1, 0);
            node->step = 3;
            return 0;
        default:
            if (!OptionBgIsReady()) return 0;
            // The hooks are bound last, when the layout has finished loading and its handle can be
            // used.
            if (option_top >= 0) B2dSetHookList(option_top, option_top_hooks);
            return 1;
    }
}

void pre_Option_Main() {
    // Over a game the picture the pause captured stays under the screens.
    if (!option_from_title) ScreenCaptureDisp(128, 128, 128, 128);
    OutgameBgDraw();
    GetCmnFadeLayer()->Update();
    if (option_sel_win) option_sel_win->Main();
    LayoutAnimMain();
    BpCtlMain();
}

int one_Option_Main() { return Next(kPhaseTop); }

void after_Option_Main() {}

int end_Option_Main() {
    GPHASE_NODE* node = GPhaseLeaf();
    // The stop is requested once; later calls only wait, so the background is not released while
    // it is still stopping.
    if (node->step == 0) {
        OptionBgStop();
        node->step = 1;
    }
    if (!OptionBgIsStopped()) return 0;
    OptionRelease();
    if (option_sel_win) {
        option_sel_win->Close();
        delete option_sel_win;
        option_sel_win = nullptr;
    }
    GetCmnFadeLayer()->Term();
    pad_wrk[0].stick_as_dpad = option_saved_stick;
    OptionMenuCsrRelease();
    // Only the title path called Anim2dInit, so only that path resets the layout animations.
    if (option_from_title) LayoutAnimResetAll();
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 19: the top screen

int init_OptionTop() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        // Phase 7 as the current phase means the root has just opened the page; coming from a
        // sub-screen or a question plays "back" instead.
        const char* label = GetGPhaseCtrl()->current == 7 ? (option_from_title ? "outgame_in" : "in") : "back";
        if (option_top >= 0) BpPlayLabel(option_top, label);
        CmnFadeLayerShowItem(0, option_top, kTopFadeItem);
        // The help window, held since it was opened, opens now on the
        // screen's item, which its alpha follows.
        if (option_sel_win) option_sel_win->SetItem(option_top, kTopFadeItem);
        // Messages 0 to 5 are the entries' names and 6 to 11 their help texts, so entry 2 shows
        // message 8.
        Help(6 + MenuCsrGetPos(kTopCsr));
        node->step = 1;
        return 0;
    }
    return AnimEnded(option_top);
}

int one_OptionTop() {
    MenuCsrUpdate(kTopCsr, 0);
    const int pos = MenuCsrGetPos(kTopCsr);
    // The marker moves in the same 39 pixel steps as the texts, 2 pixels higher: entry 3 puts it
    // at 115.
    if (option_top >= 0) B2dSprSetPos(B2dCtlFindItem(option_top, kTopMarker), 0, kTopLineStep * pos - 2);
    // A frame in which the cursor moved ends here, so a decide press in that frame does not act on
    // the new entry.
    if (MenuCsrIsMovedSe(kTopCsr, int(SND_SE_CURSOR))) {
        Help(6 + pos);
        return 0;
    }
    if (Pressed(pad_key[0], SND_SE_DECIDE)) {
        // Phases do not follow the order of the entries: entry 1 opens 22 and entry 2 opens 21.
        switch (pos) {
            case 0: return Next(20);
            case 1: return Next(22);
            case 2: return Next(21);
            case 3: return Next(23);
            case 4:
                Ask(12, kPhaseTop, OnResetAnswer);
                return 1;
            // The last entry leaves without a question and keeps the changes, unlike cancel below.
            default: return Next(option_from_phase);
        }
    }
    if (Pressed(pad_key[1], SND_SE_CANCEL)) {
        // Unchanged options leave at once. Otherwise question 13 is asked, with the phase the
        // options came from as its yes target.
        if (OptionIsSameAsSaved(GetOptionWrk(), 1)) return Next(option_from_phase);
        Ask(13, option_from_phase, OnDiscardAnswer);
        return 1;
    }
    return 0;
}

int end_OptionTop() {
    // Only a real exit plays "out"; a sub-screen or a question, which comes back to this page,
    // plays "next".
    const bool leaving = GetGPhaseCtrl()->target == option_from_phase;
    if (option_top >= 0) BpPlayLabel(option_top, leaving ? "out" : "next");
    CmnFadeLayerTermItem();
    // Unties the window's alpha from the layout's item, since the root may release that layout
    // next.
    if (option_sel_win) option_sel_win->SetAlphaItem(nullptr);
    return 1;
}
