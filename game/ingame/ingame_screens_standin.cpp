#include "game/ingame/ingame_screens_standin.h"

#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"

namespace {

constexpr int kPlainMessage = 2;

PHASE12_PARAM phase12_param = {0, 0, kPlainMessage, -1, -1, -1, nullptr, nullptr};
int phase12_cursor = 0;  // 0 the first answer, 1 the second
int phase12_answer = 0;

void Play(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

int Request(int phase) {
    if (phase >= 0) GetGPhaseCtrl()->SetNext(int16_t(phase), 0);
    return phase >= 0;
}

}  // namespace

void Phase12ParamSet(const PHASE12_PARAM* param) { phase12_param = *param; }

int init_Phase12() {
    phase12_cursor = phase12_param.kind == 1 ? 1 : 0;
    phase12_answer = 0;
    return 1;
}

int one_Phase12() {
    const PHASE12_PARAM& p = phase12_param;
    const bool decide = CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), -1, 0);
    const bool cancel = !decide && CheckPadTrgPlaySe(int(pad_key[1] & 0xFFFF), -1, 0);
    if (p.kind == kPlainMessage) {
        if (decide) {
            Play(SND_SE_DECIDE);
            phase12_answer = 1;
            return Request(p.next_phase);
        }
        if (cancel && p.cancel_phase >= 0) {
            Play(SND_SE_CANCEL);
            phase12_answer = 3;
            return Request(p.cancel_phase);
        }
        return 0;
    }
    if (CheckPadRptPlaySe(PAD_UP | PAD_DOWN, int(SND_SE_CURSOR), 0)) phase12_cursor ^= 1;
    if (decide) {
        Play(SND_SE_DECIDE);
        phase12_answer = phase12_cursor + 1;
        return Request(phase12_cursor == 0 ? p.next_phase : p.no_phase);
    }
    if (cancel) {
        Play(SND_SE_CANCEL);
        phase12_answer = 3;
        return Request(p.cancel_phase);
    }
    return 0;
}

int end_Phase12() {
    if (phase12_param.callback) phase12_param.callback(phase12_answer);
    return 1;
}

int Phase12GetAnswer() { return phase12_answer; }
const PHASE12_PARAM* Phase12GetParam() { return &phase12_param; }

int init_Story_Movie() { return 1; }

int one_Story_Movie() {
    GetGPhaseCtrl()->SetNext(GetGPhaseTree()->GetParent(67), 0);
    return 1;
}

int end_Story_Movie() { return 1; }

