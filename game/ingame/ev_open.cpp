// The registered condition entries, the priority list, the two switches and
// the frame's evaluation that opens and ends events.
#include "game/ingame/ev_open.h"

#include <cstring>

#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "vantor/vantor_log.h"

// Decides each frame which events open and which end. EventSetCondition stores an entry for each
// group of a stream, pointing at the group's first record; EventCtrlCenterMain judges that record
// and reads the rest of the stream only if it holds. A closing event ends during this pass, while
// openings are gathered and carried out after it, when their priorities can be compared. For a
// save the entry addresses become offsets, and the event's state tells which stream they are
// measured from.
EV_CTRL_CENTER ev_ctrl_center[EV_CTRL_CENTER_NUM];
EV_PRI_WRK ev_pri_wrk;

namespace {

// Index 0 allows openings and index 1 endings. With a switch off the first records are still
// judged, but no event moves.
uint8_t ev_cond_ctrl[2] = {1, 1};

constexpr uint8_t kEvOpenEnd = 0xFF;

const uint8_t* EvOpenAddr(const EV_CTRL_CENTER& c) { return reinterpret_cast<const uint8_t*>(c.addr); }

// The stream an entry of the event points into: the close stream while the
// event closes, else the open stream.
const uint8_t* EvOpenStreamOf(int event) {
    return EvGetExeAddr(GetEvState(event) == EV_STATE_CLOSE ? EV_KIND_CLOSE : EV_KIND_OPEN, event);
}

int EvOpenKindOf(int event) { return GetEvState(event) == EV_STATE_CLOSE ? EV_KIND_CLOSE : EV_KIND_OPEN; }

// Decodes a record's arguments into `args` (kept as the row's last
// decoding) and calls its handler; a code without handler gives false.
int EvOpenJudge(int event, const uint8_t* record, int32_t* args) {
    EV_COND_WRK* row = GetEvCondWrk(record[0]);
    EvGetCmdArgs(args, record, row->format);
    row->args = args;
    // Only a return of exactly 1 counts as true; another non-zero value is taken as false.
    return row->func != nullptr && row->func(event, record) == 1;
}

// The rest of a stream from the record after the first true one: true when
// that group, or a later one, holds.
bool EvOpenRestHolds(int event, const uint8_t* p) {
    static int32_t args[32];  // kept as the rows' last decoding
    // Starts true because the caller has already judged the first record. For A B 48 C 0xff with A
    // true, B false and C true, B clears the result, 48 sets it again, C keeps it and the end byte
    // returns true. Once a record fails, the later ones of its group are passed over and their
    // handlers do not run.
    bool result = true;
    for (;;) {
        const uint8_t code = p[0];
        if (code == kEvOpenEnd) return result;
        if (code == EV_COND_OR) {
            if (result) return true;
            result = true;
        } else if (result) {
            result = EvOpenJudge(event, p, args);
        }
        p += EvCondGetSize(code);
    }
}

}  // namespace

void EvCtrlCenterInit() {
    for (EV_CTRL_CENTER& c : ev_ctrl_center) c = EV_CTRL_CENTER{-1, -1, {}, 0};
}

void EvCondCtrlInit() { ev_cond_ctrl[0] = ev_cond_ctrl[1] = 1; }
void SetOpenCondSwitch(uint8_t on) { ev_cond_ctrl[0] = on; }
uint8_t GetOpenCondSwitch() { return ev_cond_ctrl[0]; }
void SetEndCondSwitch(uint8_t on) { ev_cond_ctrl[1] = on; }
uint8_t GetEndCondSwitch() { return ev_cond_ctrl[1]; }

// Each group takes the first free entry, and a group that finds none is left out. A B 48 C 0xff
// takes two entries, at A and at C. When the stream or its last group is empty, the move called at
// the end also deletes the entries just made for earlier groups. In states other than idle and
// closing no move follows.
void EventSetCondition(int event, const uint8_t* stream) {
    const uint8_t* p = stream;
    bool group_start = true;
    bool empty = p[0] == kEvOpenEnd;
    while (!empty && p[0] != kEvOpenEnd) {
        const uint8_t code = p[0];
        if (code == EV_COND_OR) {
            p += 4;
            group_start = true;
            if (p[0] == kEvOpenEnd) empty = true;
            continue;
        }
        if (group_start) {
            group_start = false;
            for (EV_CTRL_CENTER& c : ev_ctrl_center) {
                if (c.event != -1) continue;
                c.code = code;
                c.event = int16_t(event);
                c.addr = reinterpret_cast<uint64_t>(p);
                break;
            }
        }
        p += EvCondGetSize(code);
    }
    if (!empty) return;
    const uint8_t state = GetEvState(event);
    if (state == EV_STATE_IDLE) SetEventInitStatus(event);
    else if (state == EV_STATE_CLOSE) SetEventEndExeStatus(event);
}

void EventDelCondition(int event) {
    for (EV_CTRL_CENTER& c : ev_ctrl_center)
        if (c.event == event) c = EV_CTRL_CENTER{-1, -1, {}, 0};
}

void SetEventPriority(int event, uint8_t priority) {
    for (EV_PRI_ENTRY& p : ev_pri_wrk.entry) {
        if (p.event == event) {
            p.priority = priority;
            return;
        }
    }
    if (ev_pri_wrk.count < EV_CTRL_CENTER_NUM) {
        ev_pri_wrk.entry[ev_pri_wrk.count].event = event;
        ev_pri_wrk.entry[ev_pri_wrk.count].priority = priority;
        ++ev_pri_wrk.count;
    }
}

void EventCtrlCenterMain() {
    // The list is emptied on entry, so a priority set before this call has no effect on which
    // events open.
    ev_pri_wrk.count = 0;
    for (EV_PRI_ENTRY& p : ev_pri_wrk.entry) p = EV_PRI_ENTRY{-1, 0, {}};
    static int winners[EV_CTRL_CENTER_NUM];
    int winner_num = 0;
    static int32_t args[32];  // kept as the rows' last decoding
    for (EV_CTRL_CENTER& c : ev_ctrl_center) {
        if (c.event == -1) continue;
        const int event = c.event;
        const uint8_t* first = EvOpenAddr(c);
        if (!EvOpenJudge(event, first, args)) continue;
        const uint8_t state = GetEvState(event);
        const uint8_t* rest = first + EvCondGetSize(first[0]);
        if (state == EV_STATE_IDLE && ev_cond_ctrl[0]) {
            if (!EvOpenRestHolds(event, rest)) continue;
            bool listed = false;
            // An event with two groups that hold comes up once for each entry but must open only
            // once.
            for (int i = 0; i < winner_num; ++i) listed = listed || winners[i] == event;
            if (!listed && winner_num < EV_CTRL_CENTER_NUM) winners[winner_num++] = event;
        } else if (state == EV_STATE_CLOSE && ev_cond_ctrl[1]) {
            if (EvOpenRestHolds(event, rest)) SetEventEndExeStatus(event);
        }
    }
    // A winner with a priority opens only if it equals the highest among the winners; one without
    // a priority opens regardless. With winners 10 at priority 1, 20 at 3 and 30 unlisted, top is
    // 3: 20 and 30 open, while 10 stays idle and keeps its entries for the next frame.
    int top = 0;
    for (int i = 0; i < ev_pri_wrk.count; ++i) {
        const EV_PRI_ENTRY& p = ev_pri_wrk.entry[i];
        for (int w = 0; w < winner_num; ++w)
            if (winners[w] == p.event && p.priority > top) top = p.priority;
    }
    for (int w = 0; w < winner_num; ++w) {
        const int event = winners[w];
        bool open = true;
        for (int i = 0; i < ev_pri_wrk.count; ++i) {
            if (ev_pri_wrk.entry[i].event != event) continue;
            open = ev_pri_wrk.entry[i].priority == top;
            break;
        }
        if (open) SetEventInitStatus(event);
    }
}

// An offset does not depend on where the stream lies in memory. Because the state picks the
// stream, the state table must hold the same states when EvCtrlCenterFromSave runs, so a loaded
// table has to be in place before it.
void EvCtrlCenterToSave() {
    for (EV_CTRL_CENTER& c : ev_ctrl_center) {
        if (c.event == -1) continue;
        c.addr -= reinterpret_cast<uint64_t>(EvOpenStreamOf(c.event));
    }
}

void EvCtrlCenterFromSave() {
    for (EV_CTRL_CENTER& c : ev_ctrl_center) {
        if (c.event == -1) continue;
        const int event = c.event;
        // The number may come from a save, so it is checked before it is used to look up a state
        // and a stream.
        bool ok = event >= 0 && event < EV_NUM && EvDataIsValid();
        if (ok) {
            const uint8_t* stream = EvOpenStreamOf(event);
            const uint8_t* at = stream + c.addr;
            // A group starts at a record that is neither the end byte nor a separator.
            ok = c.addr < EV_DATA_MAX && EvStreamHasPos(EvOpenKindOf(event), event, at) &&
                 at[0] != kEvOpenEnd && at[0] != EV_COND_OR;
            if (ok) c.addr = reinterpret_cast<uint64_t>(at);
        }
        if (!ok) {
            Vantor_LogPrintf("<<warning>> event: a saved condition of event %d lies outside its stream, dropped\n",
                             event);
            c = EV_CTRL_CENTER{-1, -1, {}, 0};
        }
    }
}

int EvCtrlCenterSaveGet(void** out) {
    *out = ev_ctrl_center;
    return int(sizeof ev_ctrl_center);
}

int EvPriCtrlSaveGet(void** out) {
    *out = &ev_pri_wrk;
    return int(sizeof ev_pri_wrk);
}

const char* EvCtrlCenterGetCondName(unsigned index, int* event) {
    if (index >= unsigned(EV_CTRL_CENTER_NUM) || ev_ctrl_center[index].event == -1) return nullptr;
    // Written before the code is checked, so a code outside the table gives a null name but still
    // reports the event.
    if (event != nullptr) *event = ev_ctrl_center[index].event;
    const int code = ev_ctrl_center[index].code;
    return code >= 0 && code < EV_COND_NUM ? GetEvCondWrk(code)->name : nullptr;
}
