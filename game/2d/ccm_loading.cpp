/*
 * Runs a loading screen as a small state machine: Main draws the background, runs the layout pass
 * and then calls the step for the current state, while the subclasses supply the steps. The move
 * to the show state comes from the layout's arrival, and End, called from outside, starts the
 * leaving.
 */
#include "game/2d/ccm_loading.h"

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/g2d_draw.h"
#include "game/outgame/mission_mode.h"

namespace {

constexpr int kAlphaStep = 8;
constexpr int kAlphaFull = 128;

}  // namespace

CcmLoading::CcmLoading(int file) : file_no(file), bg{0, 0, 0, 128}, state(CCM_LOADING_STATE_LOADING), alpha(0) {
    BpCtlLoadReq(file, nullptr);
}

CcmLoading::~CcmLoading() {
    const int handle = Handle();
    if (handle >= 0) BpCtlRelease(handle);
}

int CcmLoading::Handle() const { return BpCtlGetHandleByFileNo(file_no); }

int CcmLoading::IsReady() const { return BpCtlIsDataReady(Handle()); }

void CcmLoading::SetBgColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t a) {
    bg[0] = red;
    bg[1] = green;
    bg[2] = blue;
    bg[3] = a;
}

void CcmLoading::DrawBg(uint8_t red, uint8_t green, uint8_t blue, uint8_t a) {
    DispSqrRect(0.0f, 0.0f, 640.0f, 448.0f, 0, red, green, blue, a);
}

int CcmLoading::Main() {
    DrawBg(bg[0], bg[1], bg[2], bg[3]);
    BpCtlMain();
    switch (state) {
    case CCM_LOADING_STATE_LOADING:
        // Compared with 1 because a missing slot gives -1, which would also count as true.
        if (IsReady() == 1) {
            // Runs once, in the frame the layout arrives; StepShow first runs in the next frame.
            OnReady();
            state = CCM_LOADING_STATE_SHOW;
        }
        break;
    case CCM_LOADING_STATE_SHOW: StepShow(); break;
    case CCM_LOADING_STATE_LEAVE: StepLeave(); break;
    case CCM_LOADING_STATE_DONE: StepDone(); break;
    default: break;
    }
    return state;
}

int CcmLoading::End() { return state; }

CcmLoadingNormal::CcmLoadingNormal(int file) : CcmLoading(file) { alpha = 0; }

void CcmLoadingNormal::OnReady() {
    alpha = 0;
    const int handle = Handle();
    B2dCtlSetAlpha(handle, alpha);
    BpPlayLabel(handle, "NewLabel_0");
}

void CcmLoadingNormal::StepShow() {
    // Reaches 128 on the 16th step and then holds there.
    if (alpha < kAlphaFull) alpha = alpha + kAlphaStep > kAlphaFull ? kAlphaFull : alpha + kAlphaStep;
    B2dCtlSetAlpha(Handle(), alpha);
}

void CcmLoadingNormal::StepLeave() {
    // From 128 the alpha reaches 0 on the 16th step, and the 17th reports the screen done. Ended
    // while still loading, the alpha is 0 and the first step finishes.
    if (alpha - kAlphaStep < 0) {
        alpha = 0;
        state = CCM_LOADING_STATE_DONE;
    } else {
        alpha -= kAlphaStep;
    }
    // Before its layout arrived the screen has no layout to fade.
    if (B2dCtlIsEntryUsed(Handle())) B2dCtlSetAlpha(Handle(), alpha);
}

int CcmLoadingNormal::End() {
    state = CCM_LOADING_STATE_LEAVE;
    return state;
}

CcmLoadingMission::CcmLoadingMission(int file) : CcmLoading(file) {}

void CcmLoadingMission::OnReady() {
    BpPlayLabel(Handle(), "in");
    MissionLoadSetHooks();
}

void CcmLoadingMission::StepLeave() {
    if (BpCtlIsLoadEnd(file_no)) state = CCM_LOADING_STATE_DONE;
}

int CcmLoadingMission::End() {
    // There is no layout yet to play "out" on.
    if (state == CCM_LOADING_STATE_LOADING) {
        state = CCM_LOADING_STATE_DONE;
        return state;
    }
    BpPlayLabel(Handle(), "out");
    // Call End once: another call would play "out" again and return to this state.
    state = CCM_LOADING_STATE_LEAVE;
    return state;
}
