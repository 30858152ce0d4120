/*
 * Lets the player try a video mode and keep or drop it, in two nested phases. The outer one loads
 * the layout for the current language, attaches the draw hooks, and on leaving plays the closing
 * label and releases the layout. The inner one moves a cursor over three modes; a move switches
 * the mode at once and starts framerate_timer. Deciding makes the tried mode the confirmed one,
 * while cancelling or running out of time restores framerate_mode. The draw hooks read that same
 * timer and cursor.
 */
#include "game/outgame/framerate_sel.h"

#include "game/2d/BpCtl.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_util.h"
#include "game/common/cap_ctl.h"
#include "game/system/gamemain.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "game/sound/snd_ctrl.h"

const uint8_t framerate_mode_tbl[3] = {VIDEO_MODE_480P, VIDEO_MODE_PAL, VIDEO_MODE_NTSC};
int16_t framerate_timer = 0;
int32_t framerate_mode = VIDEO_MODE_NTSC;

namespace {

constexpr int kLayout = 4657;  // + the language index
constexpr int kCsr = 18;
constexpr int kCursorStep = 150;

// No count is passed along with this list, so the null record has to stay last.
const B2D_HOOK_REC framerate_hooks[] = {
    {FrameRateSelDrawMessage, 0, 0, "setting_msg"},
    {FrameRateSelDrawTimer, 0, 0, "timer"},
    {FrameRateSelDrawCursor, 0, 0, "R csl"},
    {nullptr, 0, 0, nullptr},
};

int framerate_layout = -1;

// A mode not in the table maps to position 0, which keeps the cursor on a valid entry.
int PosOfMode(int mode) {
    for (int i = 0; i < 3; ++i)
        if (framerate_mode_tbl[i] == mode) return i;
    return 0;
}

bool Pressed(uint32_t mask, uint32_t sound) { return CheckPadTrgPlaySe(int(mask & 0xFFFF), int(sound), 0) != 0; }

}  // namespace

int init_FrameRateSel_Main() {
    GPHASE_NODE* node = GPhaseLeaf();
    // The function is called again until it returns 1, so the step makes the load request happen
    // once.
    if (node->step == 0) {
        pad_wrk[0].stick_as_dpad = 1;
        GetCmnFadeLayer()->Term();
        framerate_layout = BpCtlLoadReq(kLayout + GetSysWrk()->GetLanguage(), nullptr);
        node->step = 1;
    }
    BpCtlMain();
    if (BpCtlIsLoading(framerate_layout)) return 0;
    // A negative handle means there is no layout; the phase then goes on without one, and the end
    // function skips it as well.
    if (framerate_layout >= 0) {
        BpPlayLabel(framerate_layout, "in");
        B2dSetHookList(framerate_layout, framerate_hooks);
    }
    capCtl* fade = GetCmnFadeLayer();
    fade->base_alpha = 128;
    fade->SetItemHandle(nullptr);
    fade->Show(0);
    return 1;
}

void pre_FrameRateSel_Main() {}
int one_FrameRateSel_Main() { return 1; }
void after_FrameRateSel_Main() { BpCtlMain(); }

int end_FrameRateSel_Main() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->step == 0) {
        if (framerate_layout >= 0) BpPlayLabel(framerate_layout, "out");
        GetCmnFadeLayer()->Term();
        node->step = 1;
        return 0;
    }
    // The first call started the closing label; the layout is held until this check passes and is
    // released just once.
    if (framerate_layout >= 0 && !BpCtlIsLoadEnd(bp_ctl[framerate_layout].file_no)) return 0;
    if (framerate_layout >= 0) BpCtlRelease(framerate_layout);
    framerate_layout = -1;
    pad_wrk[0].stick_as_dpad = 0;
    return 1;
}

int init_Title_FrameRate_Sel() {
    MenuCsrInit(kCsr, 3, 1, 0);
    framerate_timer = 0;
    framerate_mode = GetSysWrk()->video_mode;
    MenuCsrSetPos(kCsr, PosOfMode(framerate_mode));
    return 1;
}

int one_Title_FrameRate_Sel() {
    GetCmnFadeLayer()->Update();
    // With no trial running the cursor is free. During a trial it is not updated, so it stays on
    // the mode being tried.
    if (framerate_timer <= 0) {
        MenuCsrUpdate(kCsr, 0);
        if (MenuCsrIsMovedSe(kCsr, int(SND_SE_CURSOR))) {
            const int mode = framerate_mode_tbl[MenuCsrGetPos(kCsr) % 3];
            ChangeVideoMode(mode);
            // Fifteen seconds in either case: 375 / 25 for PAL and 450 / 30 for the others, the
            // same rates FrameRateSelDrawTimer divides by.
            framerate_timer = mode == VIDEO_MODE_PAL ? 375 : 450;
            return 0;
        }
        if (Pressed(pad_key[0], SND_SE_DECIDE) || Pressed(pad_key[1], SND_SE_CANCEL)) {
            GetGPhaseCtrl()->SetNext(5, 0);
            return 1;
        }
        return 0;
    }
    framerate_timer -= 1;
    // Tested before the timeout, so a decision on the very last frame still keeps the new mode.
    if (Pressed(pad_key[0], SND_SE_DECIDE)) {
        framerate_mode = GetSysWrk()->video_mode;
        framerate_timer = 0;
        return 0;
    }
    if (framerate_timer <= 0 || Pressed(pad_key[1], SND_SE_CANCEL)) {
        // Mode and cursor go back together; otherwise the cursor would point at a mode that is not
        // in use.
        ChangeVideoMode(framerate_mode);
        MenuCsrSetPos(kCsr, PosOfMode(framerate_mode));
        framerate_timer = 0;
    }
    return 0;
}

int end_Title_FrameRate_Sel() {
    MenuCsrRelease(kCsr);
    return 1;
}

void FrameRateSelDummy() {}

int FrameRateSelDrawCursor(const B2D_HOOK_ARGS* args) {
    // Works on a copy, so the caller's arguments keep their position. The shift is 0, 150 or 300.
    B2D_HOOK_ARGS moved = *args;
    if (HookIsSprite()) moved.slot[5] += kCursorStep * MenuCsrGetPos(kCsr);
    return B2dDrawSpriteDirectLinear(&moved);
}

int FrameRateSelDrawTimer(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad || framerate_timer <= 0) return 0;
    const int rate = GetPALMode() ? 25 : 30;
    // Adding 1 rounds the remaining time up: at 30 per second, 449 frames show 15 and the last 29
    // show 1.
    B2dHookPrintNumber(framerate_timer / rate + 1, 2, 1, quad[0][0], quad[0][1], HookArgColour(args),
                       HookArgAlpha(args), uint32_t(args->slot[11]));
    return 0;
}

int FrameRateSelDrawMessage(const B2D_HOOK_ARGS* args) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (!quad) return 0;
    B2dHookPrintMsgLine(132, framerate_timer > 0 ? 3 : 2, 0, quad[0][0], quad[0][1], HookArgColour(args),
                        HookArgAlpha(args), uint32_t(args->slot[11]));
    return 0;
}
