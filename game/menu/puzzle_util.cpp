#include "game/menu/puzzle_util.h"

#include "game/2d/BpCtl.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/phase12.h"
#include "game/menu/puzzle.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

void PuzzleMsg(int group, int number, int kind, int next, int no, int cancel, void (*callback)(int),
               CWindowMsg* window) {
    const PHASE12_PARAM param{int16_t(group), int16_t(number), kind,     int16_t(next),
                              int16_t(no),    int16_t(cancel), callback, window};
    Phase12ParamSet(&param);
    Phase12FadeLayerOn();
    GetGPhaseCtrl()->SetNext(12, 1);
}

void PuzzleMsgEnd(int group, int number) { PuzzleMsg(group, number, 2, PuzzleGetRetPhase(), -1, -1); }

void PuzzleMsgQuit(int group, int number, int back, void (*callback)(int), CWindowMsg* window) {
    PuzzleMsg(group, number, 1, PuzzleGetRetPhase(), back, back, callback, window);
    // A question that no window shows reads cancel, back to the board: on a
    // board without a move limit no key would leave it again. A quit that
    // cannot be asked (its window could not open) is taken, as yes takes it.
    Phase12SetUnseenAnswer(1);
}

void PuzzleSe(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

int PuzzleRequest(int phase) {
    GetGPhaseCtrl()->SetNext(int16_t(phase), 0);
    return 1;
}

int PuzzleLayout() { return BpCtlGetHandleByFileNo(PuzzleGetLayoutFile()); }

void PuzzlePlayLabel(const char* label) {
    const int layout = PuzzleLayout();
    if (layout >= 0) BpPlayLabel(layout, label);
}

// A layout that never loaded has no label to wait for.
bool PuzzleLabelEnded() { return PuzzleLayout() < 0 || BpCtlIsLoadEnd(PuzzleGetLayoutFile()) != 0; }

bool PuzzleInMessage() {
    const GPHASE_NODE* leaf = GPhaseLeaf();
    return leaf != nullptr && leaf->phase == 12;
}

bool PuzzleDecide(int sound) { return PuzzleTrg(pad_key[0], sound); }
bool PuzzleCancel(int sound) { return PuzzleTrg(pad_key[1], sound); }
bool PuzzleTrg(uint32_t mask, int sound) { return CheckPadTrgPlaySe(int(mask & 0xFFFF), sound, 0) != 0; }
bool PuzzleRpt(uint32_t mask, int sound) { return CheckPadRptPlaySe(int(mask & 0xFFFF), sound, 0) != 0; }

void PuzzleRetryCapture() {
    ScreenCaptureSave(2, 0);
    PuzzleSetCapAlpha(128);
}

int PuzzleRetryStep(int select) {
    PuzzleSetCapAlpha(short(PuzzleGetCapAlpha() - 16));
    if (!PuzzleLabelEnded() || PuzzleGetCapAlpha() != 0) return 0;
    return PuzzleRequest(select);
}

void PuzzleSlideStep(float& t, float& x, float& y, float from_x, float from_y, float to_x, float to_y) {
    t += 0.05f * GetFrameTimeScale();
    if (t >= 0.99999f) {
        t = 1.0f;
        x = to_x;
        y = to_y;
    } else if (t < 0.0f) {
        t = 0.0f;
        x = from_x;
        y = from_y;
    } else {
        x = from_x + (to_x - from_x) * t;
        y = from_y + (to_y - from_y) * t;
    }
}
