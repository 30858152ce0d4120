// The generic message phases 11 and 12.
#include "game/ingame/phase12.h"

#include "game/2d/layout_anim.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/common/window_msg.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_menu_mouse.h"

namespace {

constexpr int kPlainMessage = 2;
constexpr int kMissionSelect = 83;
constexpr uint32_t kFadeInStep = 16;
// From a timer of 0 the alphas run 128, 103, 78, 53, 28 and 3; the timer then stands at 150, past
// kFadeOutEnd, and the fade is over.
constexpr uint32_t kFadeOutStep = 25;
constexpr uint32_t kFadeOutEnd = 129;
constexpr int kLabelNoCancel = 10;
constexpr int kLabelMsgCancel = 2;
constexpr int kLabelSelCancel = 0;

PHASE12_PARAM phase12_param = {0, 0, kPlainMessage, -1, -1, -1, nullptr, nullptr};
// The window in use: phase 12's own or its caller's; the own one alone is
// phase 12's to delete.
CWindowMsg* phase12_sel_win = nullptr;
CWindowMsg* phase12_own_win = nullptr;
int32_t phase12_fade_layer = 0;
// The answer a selection that no window shows is taken as; 0 its own.
int phase12_unseen_answer = 0;
// Kept from the request until end_Phase12 hands it to the callback.
int phase12_answer = 0;
uint32_t phase12_anim_steps = 0;

// Steps the windows unless the calling screen already did since phase 12
// last looked: a window stepped twice in one frame reads its input twice,
// and left or right would flip a selection there and back.
void Phase12WindowStep() {
    if (LayoutAnimGetStepCount() == phase12_anim_steps) LayoutAnimMain();
    // Read again after the step, so that phase 12's own step is not taken for the calling screen's
    // next time.
    phase12_anim_steps = LayoutAnimGetStepCount();
    phase12_sel_win->Main();
}

bool Phase12OwnWindow() { return phase12_param.window == nullptr; }

// Returns 1 so that the per-frame functions can pass it straight on as their end result. The
// callback does not run here but in end_Phase12.
int Phase12Request(int phase, int answer) {
    phase12_answer = answer;
    GetGPhaseCtrl()->SetNext(int16_t(phase), 0);
    return 1;
}

bool Phase12Pressed(int entry, uint32_t sound) {
    if (!CheckPadTrgPlaySe(int(pad_key[entry] & 0xFFFF), -1, 0)) return false;
    SndSePlay(sound, 100, 4096, 0, nullptr, 0);
    return true;
}

// Returns 0 while the message stays up. A paged message ignores confirm and cancel alike until its
// current page waits for a press.
int Phase12Plain() {
    const PHASE12_PARAM& p = phase12_param;
    // The pages wait on the window printing them: a message no window shows
    // ends on the first press, as a message of one page.
    const int pages = phase12_sel_win->IsUnseen() ? 0 : MsgGetPageBreakNum(p.group, p.number);
    if (pages > 0 && MsgIsPageWait() != 1) return 0;
    const bool click = Vantor_MenuMouseConfirm() != 0;
    if (click || Phase12Pressed(0, SND_SE_DECIDE)) {
        // A click skips the pad test, and with it the sound Phase12Pressed would have played, so
        // the sound is played here.
        if (click) SndSePlay(SND_SE_DECIDE, 100, 4096, 0, nullptr, 0);
        if (pages > 0) {
            if (MsgGetPage() < pages) MsgPageNext();
            if (MsgGetPage() < pages) return 0;
            // With 2 pages, a press on page 0 shows page 1 and stays; a press on page 1 steps to
            // 2, which is set back to 1 so that the last page remains while the window fades.
            MsgSetPage(pages - 1);
        }
        return Phase12Request(p.next_phase, 1);
    }
    if (p.cancel_phase != -1 && Phase12Pressed(1, SND_SE_CANCEL)) return Phase12Request(p.cancel_phase, 3);
    return 0;
}

int Phase12Selection() {
    const PHASE12_PARAM& p = phase12_param;
    int answer = phase12_sel_win->result;
    // The replacement waits for the window to report some answer itself; a result of 0 still means
    // no choice yet.
    if (answer != 0 && phase12_unseen_answer != 0 && phase12_sel_win->IsUnseen()) answer = phase12_unseen_answer;
    switch (answer) {
        case 1:
            SndSePlay(SND_SE_DECIDE, 100, 4096, 0, nullptr, 0);
            return Phase12Request(p.next_phase, answer);
        case 2:
        case 4:
            SndSePlay(SND_SE_DECIDE, 100, 4096, 0, nullptr, 0);
            // Both answers lead to the same phase, but the callback still receives 2 or 4 and can
            // tell them apart.
            return Phase12Request(p.no_phase, answer);
        case 3:
            SndSePlay(SND_SE_CANCEL, 100, 4096, 0, nullptr, 0);
            return Phase12Request(p.cancel_phase, answer);
        default:
            return 0;
    }
}

}  // namespace

// Must come before Phase12FadeLayerOn and Phase12SetUnseenAnswer, whose settings it clears. The
// struct is copied, but the window it points to must outlive the phase.
void Phase12ParamSet(const PHASE12_PARAM* param) {
    phase12_fade_layer = 0;
    phase12_unseen_answer = 0;
    phase12_param = *param;
}

void Phase12FadeLayerOn() { phase12_fade_layer = 1; }

void Phase12SetUnseenAnswer(int answer) { phase12_unseen_answer = answer; }

const PHASE12_PARAM* Phase12GetParam() { return &phase12_param; }

// Returns 0 until the phase's own window is ready, and is then called again; the node's step keeps
// those calls from creating a second window. A caller's window is taken as it is, without a
// readiness test.
int init_Phase12() {
    const PHASE12_PARAM& p = phase12_param;
    if (!Phase12OwnWindow()) {
        phase12_sel_win = p.window;
    } else {
        GPHASE_NODE* node = GPhaseLeaf();
        if (node->step == 0) {
            // Frees an own window left from a run that did not reach the end of end_Phase12.
            delete phase12_own_win;
            phase12_own_win = phase12_sel_win = new CWindowMsg();
            phase12_sel_win->Open();
            node->step = 1;
        }
        if (!phase12_sel_win->IsReady()) return 0;
        phase12_sel_win->SetItem(-1, -1);
    }
    phase12_answer = 0;
    // Starts the comparison in Phase12WindowStep from the present count, so layout steps made
    // before this point are not mistaken for this frame's.
    phase12_anim_steps = LayoutAnimGetStepCount();
    phase12_sel_win->SetFlags(1, 1, 0);
    const int cancel = p.cancel_phase != -1 ? 1 : 0;
    capCtl* fade = GetCmnFadeLayer();
    if (p.kind == kPlainMessage) {
        MsgPageReset();
        if (phase12_fade_layer != 0) {
            fade->SetItemHandle(nullptr);
            fade->Show(cancel != 0 ? kLabelMsgCancel : kLabelNoCancel);
        }
        phase12_sel_win->StartMsg(p.group, p.number, cancel);
    } else {
        if (phase12_fade_layer != 0) fade->Show(cancel != 0 ? kLabelSelCancel : kLabelNoCancel);
        phase12_sel_win->StartSel(p.group, p.number, cancel, p.kind);
    }
    return 1;
}

int one_Phase12() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (phase12_fade_layer != 0) {
        // The alpha is set before the timer grows, so a timer of 0 starts the layer at 0 and
        // reaches 128 on the ninth frame.
        GetCmnFadeLayer()->base_alpha = int32_t(node->timer);
        node->timer = node->timer + kFadeInStep > 128 ? 128 : node->timer + kFadeInStep;
    }
    // A caller's window is not stepped here; its owner has to do that each frame for an answer to
    // arrive.
    if (Phase12OwnWindow()) Phase12WindowStep();
    return phase12_param.kind == kPlainMessage ? Phase12Plain() : Phase12Selection();
}

// Returns 0 for each frame of the fade-out and 1 when finished. A caller's window gets no fade:
// its callback runs on the first call.
int end_Phase12() {
    const PHASE12_PARAM& p = phase12_param;
    if (!Phase12OwnWindow()) {
        // The caller's window stays the caller's: nothing of it is kept.
        phase12_sel_win = nullptr;
        if (p.callback != nullptr) p.callback(phase12_answer);
        return 1;
    }
    GPHASE_NODE* node = GPhaseLeaf();
    if (node->timer < kFadeOutEnd) {
        const int alpha = 128 - int(node->timer);
        phase12_sel_win->SetAlpha(alpha);
        if (phase12_fade_layer != 0) GetCmnFadeLayer()->base_alpha = alpha;
        node->timer += kFadeOutStep;
        Phase12WindowStep();
        return 0;
    }
    // Runs after the fade but before the window is deleted, and only on the call that returns 1,
    // so it happens once.
    if (p.callback != nullptr) p.callback(phase12_answer);
    phase12_sel_win->Close();
    delete phase12_own_win;
    phase12_own_win = phase12_sel_win = nullptr;
    if (phase12_fade_layer != 0) GetCmnFadeLayer()->Term();
    return 1;
}

int init_Phase11() { return 1; }

int one_Phase11() {
    // Phase 11 has no work of its own: its first frame requests the mission selection and ends.
    GetGPhaseCtrl()->SetNext(kMissionSelect, 0);
    return 1;
}

int end_Phase11() { return 1; }
