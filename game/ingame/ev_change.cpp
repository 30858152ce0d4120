// Forced event state changes: the queue, its application once the target
// is idle or ended without a script, and the locking of a sub-event tree.
#include "game/ingame/ev_change.h"

#include <bitset>

#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"

// Holds at most one entry per target, because a request looks for the target's own entry before a
// free one. A target of -1 marks an entry free.
EV_CHANGE_CTRL ev_change_ctrl[EV_CHANGE_NUM];

namespace {

using ChangeSeen = std::bitset<EV_NUM>;

// Locks the events below e, not e itself, going down depth first. Events already locked are
// neither changed nor descended into.
void ChangeForcedEnd(int e, ChangeSeen& seen) {
    if (seen.test(size_t(e))) return;
    seen.set(size_t(e));
    int subs[EV_SUB_MAX];
    EvGetSubId(e, subs);
    for (int sub : subs) {
        if (sub == -1) continue;
        switch (GetEvState(sub)) {
        case EV_STATE_IDLE:
            // The open condition goes first, so that a locked event has none left that could open
            // it.
            EventDelCondition(sub);
            SetEventState(sub, EV_STATE_LOCK);
            Req_CompulsionSetEventState(e, sub, EV_STATE_LOCK);
            ChangeForcedEnd(sub, seen);
            break;
        case EV_STATE_DORMANT:
            SetEventState(sub, EV_STATE_LOCK);
            Req_CompulsionSetEventState(e, sub, EV_STATE_LOCK);
            ChangeForcedEnd(sub, seen);
            break;
        case EV_STATE_OPEN:
        case EV_STATE_RUN:
        case EV_STATE_CLOSE:
            // An event in progress isn't locked on the spot. The request waits in the queue until
            // the event is idle or ended and its script is gone.
            Req_CompulsionSetEventState(e, sub, EV_STATE_LOCK);
            ChangeForcedEnd(sub, seen);
            break;
        // An ended event keeps its state, but its sub-events are still visited.
        case EV_STATE_END: ChangeForcedEnd(sub, seen); break;
        default: break;
        }
    }
}

// Sets a state byte directly, outside the rules of SetEventState.
void ChangeStateByte(int e, uint8_t s) {
    EV_STATE_REC& rec = ev_wrk.ev[e];
    rec.state = s;
    // Entering the run state counts one more run, and the count stops at 100.
    if (s == EV_STATE_RUN && rec.count < 100) ++rec.count;
}

}  // namespace

void EvChangeCtrlInit() {
    for (EV_CHANGE_CTRL& c : ev_change_ctrl) c = EV_CHANGE_CTRL{-1, -1, 0, {}};
}

int EvChangeCtrlSaveGet(void** out) {
    *out = ev_change_ctrl;
    return int(sizeof ev_change_ctrl);
}

// A newer request for the same target replaces the older one. With all 30 entries taken by other
// targets the request is dropped without a log line.
void Req_CompulsionSetEventState(int owner, int target, uint8_t state) {
    if (!EvNumCheck(target, "forced change")) return;
    EV_CHANGE_CTRL* slot = nullptr;
    for (EV_CHANGE_CTRL& c : ev_change_ctrl) {
        if (c.target == target) {
            slot = &c;
            break;
        }
    }
    if (slot == nullptr) {
        for (EV_CHANGE_CTRL& c : ev_change_ctrl) {
            if (c.target == -1) {
                slot = &c;
                break;
            }
        }
    }
    if (slot == nullptr) return;
    *slot = EV_CHANGE_CTRL{owner, target, state, {}};
}

void Del_CompulsionSetEventState(int target) {
    for (EV_CHANGE_CTRL& c : ev_change_ctrl)
        if (c.target == target) c = EV_CHANGE_CTRL{-1, -1, 0, {}};
}

void CompulsionSetEventStateMain() {
    for (EV_CHANGE_CTRL& c : ev_change_ctrl) {
        if (c.target == -1) continue;
        // The target is copied because applying a lock can queue requests for sub-events and so
        // rewrite entries during this loop. Those placed in later entries are looked at in the
        // same pass.
        const int target = c.target;
        const uint8_t s = GetEvState(target);
        if ((s != EV_STATE_IDLE && s != EV_STATE_END) || CheckEventExeEntry(target) == 1) continue;
        CompulsionSetEventState(target, c.state);
        Del_CompulsionSetEventState(target);
    }
}

// A locked event stays locked whatever is asked. Otherwise the old condition and script are
// released even if the state is unchanged, and then the new state's setup follows.
void CompulsionSetEventState(int e, uint8_t s) {
    if (!EvNumCheck(e, "forced change")) return;
    const uint8_t parent = GetEvState(EvGetParentID(e));
    const uint8_t c = GetEvState(e);
    if (c == EV_STATE_LOCK) return;
    if (c != s) ChangeStateByte(e, s);
    EventDelCondition(e);
    EvExeRelease(e);
    const bool parent_gone = parent == EV_STATE_END || parent == EV_STATE_LOCK;
    switch (s) {
    case EV_STATE_IDLE:
        // Under an ended or locked parent an event can't wait to open: a request for idle ends as
        // dormant. Under an idle parent it stays idle without an open condition.
        if (parent_gone) {
            const uint8_t now = GetEvState(e);
            if (now != EV_STATE_DORMANT && now != EV_STATE_LOCK) ChangeStateByte(e, EV_STATE_DORMANT);
        } else if (parent != EV_STATE_IDLE) {
            EventSetOpenCondition(e);
        }
        break;
    case EV_STATE_OPEN: SetEventInitStatus(e); break;
    case EV_STATE_DORMANT:
        if (!parent_gone) EventSetOpenCondition(e);
        break;
    case EV_STATE_LOCK: CompulsionSet_ForcedEndState(e); break;
    default: break;
    }
}

void CompulsionSet_ForcedEndState(int e) {
    if (!EvNumCheck(e, "locking")) return;
    // Each event once: sub-event lists of a damaged file may loop.
    static ChangeSeen seen;
    // The set is static and keeps its marks between calls, so without this reset a later lock
    // would skip events visited before.
    seen.reset();
    ChangeForcedEnd(e, seen);
}

void EvDbg_CompulsionSetPrint() {}
