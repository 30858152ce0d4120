// Event timers on the event clock.
#include "game/ingame/ev_change.h"
#include "game/ingame/ev_main.h"

EV_TIMER_CTRL ev_timer_ctrl;

namespace {

void TimerFree(EV_TIMER& t) { t = EV_TIMER{-1, 0, -1, 0, {}}; }

}  // namespace

void EvTimerCtrlInit() {
    ev_timer_ctrl.clock = 0;
    for (EV_TIMER& t : ev_timer_ctrl.timer) TimerFree(t);
}

int EvTimerCtrlSaveGet(void** out) {
    *out = &ev_timer_ctrl;
    return int(sizeof ev_timer_ctrl);
}

void EvTimerRegist(int owner, uint32_t frames, int target, uint8_t state) {
    for (EV_TIMER& t : ev_timer_ctrl.timer) {
        if (t.owner != -1) continue;
        uint64_t time = uint64_t(ev_timer_ctrl.clock) + frames;
        // A sum past the wrap comes round (frames of more than one turn are
        // taken modulo the turn, as no clock value could meet them).
        time %= EV_TIMER_WRAP;
        t = EV_TIMER{owner, uint32_t(time), target, state, {}};
        return;
    }
}

void EvTimerRelease(int owner) {
    for (EV_TIMER& t : ev_timer_ctrl.timer)
        if (t.owner == owner) TimerFree(t);
}

void EvTimerMain() {
    if (!GetEvWrkWaitFlg()) {
        ++ev_timer_ctrl.clock;
        if (ev_timer_ctrl.clock >= EV_TIMER_WRAP) ev_timer_ctrl.clock = 0;
    }
    for (EV_TIMER& t : ev_timer_ctrl.timer) {
        if (t.owner == -1 || t.time != ev_timer_ctrl.clock) continue;
        Req_CompulsionSetEventState(t.owner, t.target, t.state);
        TimerFree(t);
    }
}

void EvDbg_EventStatePrint() {}
