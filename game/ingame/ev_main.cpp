// The event system's frame, its start and end, the file load, the state
// table and the five moves of an event from idle to ended.
#include "game/ingame/ev_main.h"

#include <bitset>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/player/player.h"
#include "game/ingame/ev_change.h"
#include "game/ingame/ev_chapter.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_file_internal.h"
#include "game/ingame/ev_ladder.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_se.h"
#include "game/ingame/story_movie.h"
#include "game/map/camVci.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

// Keeps the state of the story events and moves each one along its life. EventDataLoad requests
// the script file; EvMainPoll hands it over once the load has ended and then turns saved stream
// offsets back into addresses. The moves register conditions and set up script slots, and a
// condition that holds calls the opening or ending move in turn, so control comes back here from
// ev_open each time an event advances. SetEventState is where these moves change a state, which
// the condition and save code then reads to choose between the open and the close stream.
EV_WRK ev_wrk;

namespace {

constexpr uint8_t kEvCountMax = 100;
constexpr uint64_t kEvRevived = 0x2000000;  // flags bit 25

struct EV_MAIN_WRK {
    int32_t mode;
    int32_t stop;
    int32_t handle;
    uint32_t size;         // of the requested file
    bool pending;          // the file is loading
    bool from_save;        // a loaded save waits for the file to convert its positions
};
EV_MAIN_WRK ev_main_wrk = {0, 0, -1, 0, false, false};

// Converts loaded positions back once the file is checked; with no file
// coming they cannot be placed and their entries and slots are freed.
void EvMainFromSave() {
    ev_main_wrk.from_save = false;
    EvCtrlCenterFromSave();
    EvExeCtrlFromSave();
}

// Takes over the file once its load has ended.
void EvMainPoll() {
    if (ev_main_wrk.pending && IsLoadEnd(ev_main_wrk.handle)) {
        ev_main_wrk.pending = false;
        ev_main_wrk.handle = -1;
        EvDataSet(reinterpret_cast<const uint8_t*>(Vantor_GetHostPointer(EV_DATA_ADDRESS)), ev_main_wrk.size);
    }
    // Comes after EvDataSet in the same call, because EvCtrlCenterFromSave drops its entries while
    // no checked file is in place.
    if (ev_main_wrk.from_save && !ev_main_wrk.pending) EvMainFromSave();
}

EV_STATE_REC* EvStateRec(int e, const char* who) {
    if (e == -1) return &ev_wrk.none;
    if (e < 0 || e >= EV_NUM) {
        Vantor_LogPrintf("<<warning>> event: %s of event %d ignored\n", who, e);
        return nullptr;
    }
    return &ev_wrk.ev[e];
}

using EvSeen = std::bitset<EV_NUM>;

// Walks down from an ended event. Idle sub-events lose their conditions and go dormant; open,
// running or closing ones keep their state but have their own lists searched; the others stop the
// descent. If event 5 ends with 6 idle and 7 running, 6 goes dormant, 7 runs on, and an idle
// sub-event of 7 goes dormant too.
void EvSubStateChange(int e, EvSeen& seen) {
    if (seen.test(size_t(e))) return;
    seen.set(size_t(e));
    int subs[EV_SUB_MAX];
    EvGetSubId(e, subs);
    for (int sub : subs) {
        if (sub == -1) continue;
        switch (GetEvState(sub)) {
        case EV_STATE_IDLE:
            EventDelCondition(sub);
            SetEventState(sub, EV_STATE_DORMANT);
            break;
        case EV_STATE_OPEN:
        case EV_STATE_RUN:
        case EV_STATE_CLOSE: EvSubStateChange(sub, seen); break;
        default: break;
        }
    }
}

}  // namespace

int EvNumCheck(int e, const char* who) {
    if (e >= 0 && e < EV_NUM) return 1;
    Vantor_LogPrintf("<<warning>> event: %s of event %d ignored\n", who, e);
    return 0;
}

void EvWrkInit() { ev_wrk = EV_WRK{}; }

int EvWrkSaveGet(void** out) {
    *out = &ev_wrk;
    return int(sizeof ev_wrk);
}

void SetEventState(int e, uint8_t s) {
    EV_STATE_REC* rec = EvStateRec(e, "state change");
    // A lock is final here: no later call changes the state. Setting the state an event already
    // has also stops here, so a running event set running again is not counted twice.
    if (rec == nullptr || rec->state == EV_STATE_LOCK || rec->state == s) return;
    rec->state = s;
    if (s == EV_STATE_RUN && rec->count < kEvCountMax) ++rec->count;
}

uint8_t GetEvState(int e) {
    const EV_STATE_REC* rec = EvStateRec(e, "state read");
    return rec ? rec->state : 0;
}

uint8_t GetEvExeCount(int e) {
    const EV_STATE_REC* rec = EvStateRec(e, "count read");
    return rec ? rec->count : 0;
}

void SetEventWaitFlg(uint8_t flag) { ev_wrk.wait_flg = flag; }
uint8_t GetEvWrkWaitFlg() { return ev_wrk.wait_flg; }

void EventInit() {
    ev_seInit();
    EvWrkInit();
    EvCtrlCenterInit();
    EvCondCtrlInit();
    EventExeInit();
    EvTimerCtrlInit();
    EvChangeCtrlInit();
    EvChapterInit();
    EvMsgCtrlInit();
    EvDreamPlayerInit();
    ev_main_wrk.stop = 0;
}

void EventRelease() {
    ev_seRelease();
    EvChapterRelease();
    EvMsgCtrlRelease();
    ev_main_wrk = EV_MAIN_WRK{0, 0, -1, 0, false, false};
    EvDataForget();
    GetLadderList()->Release();
    GetEvCamVci()->Release();
}

void EventDataLoad(int mission) {
    int file = 2667;
    if (mission == 1) file = GetPALMode() ? 2671 : 2670;
    else if (ev_main_wrk.mode == 1 || ev_main_wrk.mode == 2) file = 2669;
    // The new file loads to the same address, so the old one has to be given up before it is
    // overwritten.
    EvDataForget();
    ev_main_wrk.pending = false;
    ev_main_wrk.handle = -1;
    const int size = GetFileSize(file);
    // Checked before the request, because the load writes straight to the fixed address and more
    // than 303104 bytes would reach the event camera paths. A refused file leaves pending false,
    // so a wait for the load still ends.
    if (size > int(EV_DATA_MAX)) {
        Vantor_LogPrintf("***ERR!! event script file %d refused: %d bytes do not fit below the event camera paths\n",
                         file, size);
    } else {
        ev_main_wrk.handle = LoadReq(file, Vantor_GetHostPointer(EV_DATA_ADDRESS));
        if (ev_main_wrk.handle == -1) {
            Vantor_LogPrintf("***ERR!! event script file %d is missing\n", file);
        } else {
            ev_main_wrk.size = uint32_t(size);
            ev_main_wrk.pending = true;
        }
    }
    GetLadderList()->Load();
    GetEvCamVci()->Load();
}

int EventDataIsLoadEnd() {
    EvMainPoll();
    return !ev_main_wrk.pending && GetLadderList()->IsLoadEnd() && GetEvCamVci()->IsLoadEnd();
}

void EventSetMode(int mode) { ev_main_wrk.mode = mode; }
int EventGetMode(void) { return ev_main_wrk.mode; }
void EventSetStop(int stop) { ev_main_wrk.stop = stop; }

void EventOpenConditionClear() {
    EvMainPoll();
    if (EvDataIsValid()) EventSetOpenCondition(0);
}

void EventMain() {
    EvMainPoll();
    if (ev_main_wrk.stop != 0 || !EvDataIsValid()) return;
    if (const PLYR_WRK* plyr = PlyrGetCurWrk()) {
        const uint8_t mode = plyr->mode;
        // Modes 1 to 4 hold the events still, as does mode 7 until flags bit 25 is set. With no
        // current player the frame goes on.
        if (mode >= 1 && mode <= 4) return;
        if (mode == 7 && !(plyr->flags & kEvRevived)) return;
    }
    // Forced changes and timers run first so that the conditions are judged after them, and
    // EventExe comes last so that it follows the moves those conditions make.
    CompulsionSetEventStateMain();
    EvTimerMain();
    EventCtrlCenterMain();
    EventExe();
}

// Subtracting a stream's start from a position that is already an offset would ruin it, hence the
// early return. Until EventAfterSave has run, EventMain must not, as it would follow offsets as
// addresses.
void EventEnd(void) {
    EvMainPoll();
    if (ev_main_wrk.from_save) return;  // still the loaded offsets, waiting for the file
    EvCtrlCenterToSave();
    EvExeCtrlToSave();
}

void EventAfterSave(void) {
    ev_main_wrk.from_save = true;
    EvMainPoll();
}

// The script file must be loaded or requested before this call; otherwise the poll converts at
// once and the loaded entries are dropped.
void EventAfterLoad(void) {
    ev_main_wrk.from_save = true;
    EvMainPoll();
}

void EventSetOpenCondition(int e) {
    if (!EvNumCheck(e, "arming")) return;
    int subs[EV_SUB_MAX];
    EvGetSubId(e, subs);
    // An idle event with an empty open stream opens within this call. Otherwise the loop below
    // only wakes dormant sub-events to idle; their conditions are registered when
    // SetEventInitStatus opens this event.
    EventSetCondition(e, EvGetExeAddr(EV_KIND_OPEN, e));
    for (int sub : subs)
        if (sub != -1 && GetEvState(sub) == EV_STATE_DORMANT) SetEventState(sub, EV_STATE_IDLE);
}

void SetEventInitStatus(int e) {
    if (!EvNumCheck(e, "opening")) return;
    int subs[EV_SUB_MAX];
    EvGetSubId(e, subs);
    while (CheckEventExeEntry(e) == 1) EvExeRelease(e);
    SetEventState(e, EV_STATE_OPEN);
    EventDelCondition(e);
    EvExeRunTemp(e, EvGetExeAddr(EV_KIND_INIT, e));
    for (int sub : subs) {
        if (sub == -1) continue;
        const uint8_t s = GetEvState(sub);
        // Must come before the arming, since EventSetCondition opens a sub-event with an empty
        // stream only if it finds it idle. The next test uses the state read earlier, so a
        // sub-event woken here is armed too.
        if (s == EV_STATE_DORMANT) SetEventState(sub, EV_STATE_IDLE);
        if (s == EV_STATE_IDLE || s == EV_STATE_DORMANT) EventSetOpenCondition(sub);
    }
}

void SetEventExeStatus(int e) {
    if (!EvNumCheck(e, "running")) return;
    while (CheckEventExeEntry(e) == 1) EvExeRelease(e);
    EventDelCondition(e);
    SetEventExeCtrl(e, EV_KIND_EXEC);
    SetEventState(e, EV_STATE_RUN);
}

void EventSetCloseCondition(int e) {
    if (!EvNumCheck(e, "closing")) return;
    // Set before the conditions are registered, because an empty close stream ends the event at
    // once only in the closing state.
    SetEventState(e, EV_STATE_CLOSE);
    EventSetCondition(e, EvGetExeAddr(EV_KIND_CLOSE, e));
}

void SetEventEndExeStatus(int e) {
    if (!EvNumCheck(e, "ending")) return;
    EventDelCondition(e);
    // Release goes by event number, so it has to come before the end script gets its slot.
    EvExeRelease(e);
    SetEventState(e, EV_STATE_END);
    SetEventExeCtrl(e, EV_KIND_END);
    EventEnd_SubStateChange(e);
}

void EventEnd_SubStateChange(int e) {
    if (!EvNumCheck(e, "sub-event change")) return;
    // Each event once: sub-event lists of a damaged file may loop.
    static EvSeen seen;
    seen.reset();
    EvSubStateChange(e, seen);
}
