// The option sub-screens: system, brightness, controls and button layout,
// with their shared start and end.
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/common/cap_ctl.h"
#include "game/common/window_msg.h"
#include "game/effect/effect_flash.h"
#include "game/outgame/option.h"
#include "game/outgame/option_scr.h"
#include "game/outgame/option_scr_internal.h"
#include "game/outgame/option_util.h"
#include "game/system/sys_wrk.h"

#include <cstddef>

using namespace OptionScr;

namespace {

// Levels run from 0 to 19, and SystemPosition divides by this, so level 19 puts a knob at the full
// 156 of its travel.
constexpr int kLevelMax = 19;
constexpr int kBrightnessMax = 11;
// The row tables hold absolute y values. Taking 114 off turns them into offsets from the first
// row, as 218 - 114 = 104 for the third system row.
constexpr int kRowTop = 114;
constexpr int kKnobWidth = 156;

// A sub-screen: its layout, the item that carries the window's and the fade
// layer's alpha, its hooks, and its start, position and end routines.
struct OptionSub {
    int file;  // + the language index
    int alpha_item;
    int fade_label;
    // The list ends with a null routine, since B2dSetHookList is given no count.
    const B2D_HOOK_REC* hooks;
    // Called while the in and out animations play as well as from the running screen, and possibly
    // with a handle of -1.
    void (*position)(int handle);
    // A routine rather than a fixed string, because the button screen's label depends on the view
    // that is open when it ends.
    const char* (*end_label)();
};

// Handle of the loaded sub-screen, -1 for none. The four screens share it, so SubEnd has to
// release it before another SubInit overwrites it.
int option_sub = -1;

int Handle() { return option_sub; }
void SetPos(int id, int x, int y) {
    if (option_sub >= 0) B2dSprSetPos(B2dCtlFindItem(option_sub, id), x, y);
}
void Help(int number) {
    if (option_sel_win) option_sel_win->StartMsg(kGroup, number, 0);
}
const char* OutLabel() { return "out"; }

// Steps `value` within 0..high by the left and right buttons (with key
// repeat); the cursor sound plays on a change.
template <typename T>
void StepValue(T& value, int high, bool wrap) {
    // CsrMoveUpDownSe takes a count, hence high + 1, and right is passed as its "up" button, so
    // right adds 1. With high 1 and wrap set either button toggles: right on 1 gives 2, which
    // wraps to 0. The result goes straight into the caller's variable.
    value = T(CsrMoveUpDownSe(value, 0, high + 1, PAD_RIGHT, PAD_LEFT, wrap, int(SND_SE_CURSOR)));
}

// Shared start (a step machine on the node's step): copy 1 taken, the layout
// loaded, then set up and "in" played; the position routine runs until the
// animation has ended.
int SubInit(const OptionSub& sub) {
    // Returns 0 until the screen is ready, so it is called repeatedly and keeps its place in the
    // node's step.
    GPHASE_NODE* node = GPhaseLeaf();
    OPTION_WRK* wrk = GetOptionWrk();
    switch (node->step) {
        case 0:
            // The copy has to be taken before any edit, because it is what a cancelled sub-screen
            // goes back to. Clearing option_cancel here keeps an earlier cancel from undoing this
            // visit's changes.
            wrk[1] = wrk[0];
            option_cancel = 0;
            option_sub = BpCtlLoadReq(sub.file + GetSysWrk()->GetLanguage(), nullptr);
            node->step = 1;
            return 0;
        case 1:
            if (BpCtlIsLoading(option_sub)) return 0;
            // A negative handle skips the hooks and the label but still moves on. AnimEnded is
            // true without a layout, so a failed load does not hold the phase.
            if (option_sub >= 0) {
                B2dSetHookList(option_sub, sub.hooks);
                BpPlayLabel(option_sub, "in");
            }
            CmnFadeLayerShowItem(sub.fade_label, option_sub, sub.alpha_item);
            if (option_sel_win) option_sel_win->SetItem(option_sub, sub.alpha_item);
            node->step = 2;
            return 0;
        default:
            // Knobs and markers are placed from the options record during the animation too, so
            // they already match it when input starts.
            sub.position(option_sub);
            return AnimEnded(option_sub);
    }
}

int SubEnd(const OptionSub& sub) {
    GPHASE_NODE* node = GPhaseLeaf();
    // The out label is started once; later calls only wait for it to end.
    if (node->step == 0) {
        if (option_sub >= 0) BpPlayLabel(option_sub, sub.end_label());
        node->step = 1;
    }
    sub.position(option_sub);
    if (!AnimEnded(option_sub)) return 0;
    // The layout goes only after its animation has ended, and the fade layer and the help window
    // are then detached from its item.
    if (option_sub >= 0) BpCtlRelease(option_sub);
    option_sub = -1;
    CmnFadeLayerTermItem();
    if (option_sel_win) option_sel_win->SetAlphaItem(nullptr);
    // Restoring comes last, so after a cancel the edited values stay on screen until the out
    // animation is over.
    if (option_cancel) OptionLoadSaved(GetOptionWrk(), 0);
    return 1;
}

// Decide and back return to the top screen; back undoes the sub-screen's
// changes when it ends.
bool SubLeave() {
    // Decide is tested first, so if both buttons are pressed together the changes are kept and
    // option_cancel stays 0.
    if (Pressed(pad_key[0], SND_SE_DECIDE)) return Next(kPhaseTop);
    if (Pressed(pad_key[1], SND_SE_CANCEL)) {
        option_cancel = 1;
        return Next(kPhaseTop);
    }
    return false;
}

// A row cursor: the row marker follows it and the help changes with it.
int Rows(int csr, int marker, const int* row_y, int help) {
    // The cursor is updated before its row is read, so the marker, the help and the value the
    // caller steps all belong to the row just reached. Help messages are consecutive: with help
    // 15, row 2 shows message 17.
    MenuCsrUpdate(csr, 0);
    const int row = MenuCsrGetPos(csr);
    SetPos(marker, 0, row_y[row] - kRowTop);
    if (MenuCsrIsMovedSe(csr, int(SND_SE_CURSOR))) Help(help + row);
    return row;
}

Rgb RowColour(int csr, int row) { return MenuCsrGetPos(csr) == row ? kSubChosen : kSubOther; }

// ---- System (phase 20) --------------------------------------------------------

constexpr int kSystemCsr = 20;
constexpr int kSystemRowY[5] = {114, 146, 218, 250, 282};

// Draws the row names from the top-left corner of the hooked item, so the text moves and fades
// with the layout. Without a quad there is no position and nothing is printed.
int SystemNames(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    for (int row = 0; row < 5; ++row)
        Print(20 + row, quad[0][0], quad[0][1] + kSystemRowY[row] - kRowTop, RowColour(kSystemCsr, row),
              HookArgAlpha(args));
    return 0;
}

// Prints values for the first three rows only; the two level rows are shown by the knobs that
// SystemPosition moves. The offsets 32 and 104 repeat kSystemRowY[1] and [2] less kRowTop, so a
// change to the table has to be made here as well.
int SystemValues(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    const OPTION_WRK* w = GetOptionWrk();
    const int x = quad[0][0], y = quad[0][1], a = HookArgAlpha(args);
    Print(w->vibration ? 25 : 26, x, y, RowColour(kSystemCsr, 0), a);
    Print(w->subtitles ? 25 : 26, x, y + 32, RowColour(kSystemCsr, 1), a);
    Print(w->sound_output ? 28 : 27, x, y + 104, RowColour(kSystemCsr, 2), a);
    return 0;
}

const B2D_HOOK_REC system_hooks[] = {
    {SystemNames, 0, 1024, nullptr}, {SystemValues, 0, 1029, nullptr}, {nullptr, 0, 0, nullptr}};

void SystemPosition(int) {
    const OPTION_WRK* w = GetOptionWrk();
    // Multiplying before the integer division keeps the precision: level 10 gives 1560 / 19 = 82,
    // so x is 439, and level 19 gives x 513.
    SetPos(1009, 357 + w->effect_level * kKnobWidth / kLevelMax, 255);
    SetPos(1017, 357 + w->music_level * kKnobWidth / kLevelMax, 288);
    SetPos(1018, 0, kSystemRowY[MenuCsrGetPos(kSystemCsr)] - kRowTop);
}

constexpr OptionSub kSystem = {4698, 1023, 0, system_hooks, SystemPosition, OutLabel};

// ---- Controls (phase 22) ------------------------------------------------------

constexpr int kControlsCsr = 22;
constexpr int kControlsRowY[4] = {114, 146, 218, 250};

// Maps a row to the option it edits. The order must match the name and value messages, and the row
// must be 0..3, as it is not checked.
int8_t* ControlsByte(int row) {
    OPTION_WRK* w = GetOptionWrk();
    int8_t* bytes[4] = {&w->player_control, &w->change_film, &w->point_of_view, &w->analog_stick};
    return bytes[row];
}

int ControlsNames(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    for (int row = 0; row < 4; ++row)
        Print(30 + row, quad[0][0], quad[0][1] + kControlsRowY[row] - kRowTop, RowColour(kControlsCsr, row),
              HookArgAlpha(args));
    return 0;
}

// Each row owns two consecutive messages, the second for a nonzero value: row 2 switched on prints
// 34 + 4 + 1 = 39.
int ControlsValues(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    for (int row = 0; row < 4; ++row)
        Print(34 + 2 * row + (*ControlsByte(row) ? 1 : 0), quad[0][0], quad[0][1] + kControlsRowY[row] - kRowTop,
              RowColour(kControlsCsr, row), HookArgAlpha(args));
    return 0;
}

const B2D_HOOK_REC controls_hooks[] = {
    {ControlsNames, 0, 1020, nullptr}, {ControlsValues, 0, 1024, nullptr}, {nullptr, 0, 0, nullptr}};

void ControlsPosition(int) { SetPos(1017, 0, kControlsRowY[MenuCsrGetPos(kControlsCsr)] - kRowTop); }

constexpr OptionSub kControls = {4708, 1019, 0, controls_hooks, ControlsPosition, OutLabel};

// ---- Brightness (phase 21) ----------------------------------------------------

constexpr int kBrightnessHelp[kBrightnessMax + 1] = {0, 0, 1, 1, 1, 1, 2, 3, 3, 3, 4, 4};

// Draws the adjustment filter over the item's rectangle, whose size is corner 2 less corner 0. An
// item alpha of 128 becomes 1.0 and 64 becomes 0.5.
int BrightnessFilter(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    BrightnessAdjustmentFilterDraw(float(HookArgAlpha(args)) / 128.0f, quad[0][0], quad[0][1], quad[2][0] - quad[0][0],
                                   quad[2][1] - quad[0][1]);
    return 0;
}

const B2D_HOOK_REC brightness_hooks[] = {{BrightnessFilter, 0, 1017, nullptr}, {nullptr, 0, 0, nullptr}};

// Each brightness step moves the knob by 36, from x 107 at 0 to x 503 at 11.
void BrightnessPosition(int) { SetPos(1007, 107 + 36 * GetOptionWrk()->brightness, 293); }

constexpr OptionSub kBrightness = {4713, 1016, 0, brightness_hooks, BrightnessPosition, OutLabel};

// ---- Button layout (phase 23) --------------------------------------------------

struct ButtonLabel {
    int action, message;
};
// Order matters where a button is bound to several of these actions, because ButtonMessage takes
// the first match: a button bound to both 4 and 5 shows 69, not 71.
constexpr ButtonLabel kNormalLabels[] = {{4, 69}, {6, 70}, {7, 70}, {18, 63}, {5, 71},
                                         {19, 73}, {20, 73}, {21, 75}, {22, 75}};
constexpr ButtonLabel kFinderLabels[] = {{3, 60}, {0, 61}, {2, 62}, {18, 63}, {13, 64}, {11, 65}, {12, 65}};
// L1, L2, R1, R2, triangle, circle, cross, square.
constexpr uint16_t kButtons[8] = {PAD_L1, PAD_L2, PAD_R1, PAD_R2, PAD_TRIANGLE, PAD_CIRCLE, PAD_CROSS, PAD_SQUARE};
// Both item tables run parallel to kButtons: entry 0 is where the L1 text goes, entry 7 the square
// text.
constexpr int kNormalItems[8] = {1016, 1017, 1018, 1019, 1021, 1022, 1023, 1024};
constexpr int kFinderItems[8] = {1027, 1030, 1029, 1037, 1032, 1033, 1034, 1035};

// The message of the first action in the list that the current layout binds
// to the button, else 78.
template <size_t N>
int ButtonMessage(const ButtonLabel (&list)[N], uint16_t button) {
    // The bindings are looked up at each draw from the record's current type, so the labels change
    // as soon as the player steps to another layout.
    for (const ButtonLabel& l : list)
        if (PadKeyGetConfig(GetOptionWrk()->button_type, l.action) & button) return l.message;
    return 78;
}

// Takes the position from the layout item itself, and prints nothing if the layout has no such
// item.
void PrintAtItem(int id, int number, int alpha) {
    const B2D_ITEM* item = B2dCtlFindItem(option_sub, id);
    if (!item) return;
    Print(number, B2dSprGetPartData(item, B2D_PART_X), B2dSprGetPartData(item, B2D_PART_Y), kSubChosen, alpha);
}

template <size_t N>
void PrintButtons(const ButtonLabel (&list)[N], const int (&items)[8], int alpha) {
    for (int i = 0; i < 8; ++i) PrintAtItem(items[i], ButtonMessage(list, kButtons[i]), alpha);
}

// Both view hooks stay installed, and each returns early unless its own view is selected, so only
// one set of labels is printed. The two extra items here carry fixed messages that do not depend
// on the bindings.
int ButtonNormal(const B2D_HOOK_ARGS* args) {
    if (option_button_view != 0) return 0;
    PrintButtons(kNormalLabels, kNormalItems, HookArgAlpha(args));
    PrintAtItem(1020, 77, HookArgAlpha(args));
    PrintAtItem(1036, 80, HookArgAlpha(args));
    return 0;
}

int ButtonFinder(const B2D_HOOK_ARGS* args) {
    if (option_button_view != 1) return 0;
    PrintButtons(kFinderLabels, kFinderItems, HookArgAlpha(args));
    PrintAtItem(1031, 78, HookArgAlpha(args));
    PrintAtItem(1025, 79, HookArgAlpha(args));
    return 0;
}

const B2D_HOOK_REC button_hooks[] = {
    {ButtonNormal, 0, 1016, nullptr}, {ButtonFinder, 0, 1027, nullptr}, {nullptr, 0, 0, nullptr}};

// Shows one of the items 1004 to 1006 and hides the other two; type 1 shows 1005.
void ButtonPosition(int handle) {
    for (int i = 0; i < 3; ++i)
        B2dSprSetDisp(B2dCtlFindItem(handle, 1004 + i), i == GetOptionWrk()->button_type ? 1 : 0);
}

const char* ButtonEndLabel() { return option_button_view ? "findaer_out" : "nomal_out"; }

constexpr OptionSub kButton = {4703, 1012, 21, button_hooks, ButtonPosition, ButtonEndLabel};

}  // namespace

int OptionSubHandle() { return option_sub; }

int init_OptionSystem() { return SubInit(kSystem); }
int end_OptionSystem() { return SubEnd(kSystem); }
int one_OptionSystem() {
    // Drawn positions are refreshed before input is read, so a level stepped below moves its knob
    // on the next call.
    SystemPosition(Handle());
    if (SubLeave()) return 1;
    OPTION_WRK* w = GetOptionWrk();
    switch (Rows(kSystemCsr, 1018, kSystemRowY, 15)) {
        case 0: {
            // The temporary turns any nonzero setting into 1, which keeps the toggle within 0..1.
            int on = w->vibration ? 1 : 0;
            StepValue(on, 1, true);
            w->vibration = on;
            break;
        }
        case 1: {
            int on = w->subtitles ? 1 : 0;
            StepValue(on, 1, true);
            w->subtitles = on;
            break;
        }
        case 2: StepValue(w->sound_output, 1, true); break;
        // Levels stop at either end instead of wrapping, so holding right cannot jump from loudest
        // to silent.
        case 3: StepValue(w->effect_level, kLevelMax, false); break;
        default: StepValue(w->music_level, kLevelMax, false); break;
    }
    // Applied on each call that stays on the screen, whichever row is selected, not only after a
    // change.
    OptionApplySound();
    return 0;
}

int init_OptionSousa() { return SubInit(kControls); }
int end_OptionSousa() { return SubEnd(kControls); }
int one_OptionSousa() {
    ControlsPosition(Handle());
    if (SubLeave()) return 1;
    // Rows moves the cursor first, then the byte of the resulting row is toggled in place. Help
    // messages run from 42 to 45.
    int8_t* value = ControlsByte(Rows(kControlsCsr, 1017, kControlsRowY, 42));
    StepValue(*value, 1, true);
    return 0;
}

int init_OptionAkarusa() { return SubInit(kBrightness); }
int end_OptionAkarusa() { return SubEnd(kBrightness); }
int one_OptionAkarusa() {
    OPTION_WRK* w = GetOptionWrk();
    const int before = w->brightness;
    if (SubLeave()) return 1;
    StepValue(w->brightness, kBrightnessMax, false);
    // Help is shown after a change and also once on entry, when the timer is still 0. Brightness 5
    // gives 50 + 1 = message 51. On a change the timer test is skipped, so the timer does not
    // advance.
    if (w->brightness != before || GetGPhaseCtrl()->leaf->timer++ == 0) Help(50 + kBrightnessHelp[w->brightness]);
    BrightnessPosition(Handle());
    return 0;
}

int init_OptionButton() {
    // Reset only at step 0, before SubInit moves the step on, so the screen always opens in the
    // normal view that its labels assume.
    if (GPhaseLeaf()->step == 0) option_button_view = 0;
    return SubInit(kButton);
}
int end_OptionButton() { return SubEnd(kButton); }
int one_OptionButton() {
    ButtonPosition(Handle());
    // Input, leaving included, waits for the running animation, so a view switch cannot be cut
    // short by another label.
    if (!AnimEnded(Handle())) return 0;
    if (SubLeave()) return 1;
    if (Pressed(PAD_SQUARE, SND_SE_DECIDE)) {
        option_button_view ^= 1;
        if (Handle() >= 0) BpPlayLabel(Handle(), option_button_view ? "finder" : "normal");
        return 0;
    }
    // Three types, 0 to 2, matching the three items of ButtonPosition; right on 2 wraps to 0.
    StepValue(GetOptionWrk()->button_type, 2, true);
    return 0;
}
