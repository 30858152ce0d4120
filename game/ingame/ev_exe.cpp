// The script slots and the interpreter.
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/ev_macro.h"

#include <cstring>

#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/story_movie.h"
#include "vantor/vantor_log.h"

// Static storage starts zeroed, which reads as event 0 in every slot and not as free, so
// EventExeInit has to run before the first EventExe.
EV_EXE_CTRL ev_exe_ctrl[EV_EXE_CTRL_NUM];

namespace {

constexpr uint8_t kExeEnd = 0xFF;
constexpr int kExeTempDepthMax = 64;

template <typename T>
int32_t ExeRead(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

const uint8_t* ExePos(const EV_EXE_CTRL* c) { return reinterpret_cast<const uint8_t*>(c->pos); }

// The script kind a slot runs by its event's state.
int ExeKindOf(int event) {
    // Saving and restoring both measure pos against the script chosen here, so the event states
    // must be back in place before EvExeCtrlFromSave runs, or the offset is applied to another
    // script.
    switch (GetEvState(event)) {
    case EV_STATE_OPEN: return EV_KIND_INIT;
    case EV_STATE_END: return EV_KIND_END;
    default: return EV_KIND_EXEC;
    }
}

// Frees a slot; the work value stays for the next script.
void ExeFree(EV_EXE_CTRL* c) {
    c->event = -1;
    c->wait = 0;
    c->pos = 0;
    c->args = nullptr;
    c->step = 0;
    c->if_state = 0;
    c->ex_len = 0;
}

void ExeStart(EV_EXE_CTRL* c, int event, const uint8_t* script) {
    ExeFree(c);
    c->event = event;
    c->pos = reinterpret_cast<uint64_t>(script);
}

// The script reached its end byte: the slot is freed and the event moves on.
void ExeScriptEnd(EV_EXE_CTRL* c) {
    // Taken before ExeFree overwrites it. The slot is freed before the state change because
    // SetEventExeCtrl would hand back a slot still held, at its old position.
    const int event = c->event;
    ExeFree(c);
    switch (GetEvState(event)) {
    case EV_STATE_OPEN: SetEventExeStatus(event); break;
    case EV_STATE_RUN: EventSetCloseCondition(event); break;
    default: break;
    }
}

}  // namespace

int EvGetCmdArgs(int32_t* out, const uint8_t* record, const char* format) {
    if (format == nullptr || format[0] == '\0') return 0;
    // With format "124" the arguments start 1 byte in: two bytes are read at 1, four at 3, and the
    // result is 2.
    const uint8_t* p = record + (format[0] - '0');
    int n = 0;
    for (const char* f = format + 1; *f != '\0'; ++f, ++n) {
        switch (*f) {
        case '1': out[n] = int8_t(*p); p += 1; break;
        case '2': out[n] = ExeRead<int16_t>(p); p += 2; break;
        case '4': out[n] = ExeRead<int32_t>(p); p += 4; break;
        default: break;
        }
    }
    return n;
}

EV_EXE_WRK* EvMacroGetWrk(int opcode) { return opcode >= 0 && opcode < EV_CMD_NUM ? &ev_exe_wrk[opcode] : nullptr; }

void EventExeInit() {
    for (EV_EXE_CTRL& c : ev_exe_ctrl) ExeFree(&c);
    EventMacroInit();
}

void EventMacroInit() {
    EvSoundCtrlInit();
    EvStreamCtrlInit();
    EvEffCtrlInit();
    EvSaveStreamInit();
    EvSaveEffDitherInit();
    EvSaveScreenEffectInit();
    EvGhostTblInit();
}

void EventExe() {
    for (EV_EXE_CTRL& c : ev_exe_ctrl)
        if (c.event != -1) EventExeFuncCall(&c);
}

void EventExeFuncCall(EV_EXE_CTRL* c) {
    // Shared by the commands of this call, so c->args holds good only while a handler runs; a
    // command resumed next frame has its record decoded again.
    int32_t args[32];
    for (;;) {
        const uint8_t* p = ExePos(c);
        const uint8_t op = p[0];
        if (op == kExeEnd) {
            ExeScriptEnd(c);
            return;
        }
        // The code is not range checked here: the script must have passed EvDataCheck, which
        // refuses codes from EV_CMD_NUM up other than the end byte.
        const EV_EXE_WRK& row = ev_exe_wrk[op];
        // The IF_ group runs even while a branch is skipped, since the skip below never changes
        // if_state itself. The handler's result is ignored, and pos moves past the record and its
        // inline condition.
        if (op >= EV_CMD_IF && op <= EV_CMD_ENDIF) {
            c->ex_len = 0;
            EvGetCmdArgs(args, p, row.format);
            c->args = args;
            row.func(c);
            c->pos += uint64_t(row.length) + c->ex_len;
            continue;
        }
        if (c->if_state == 2 || c->if_state == 3) {
            c->pos += uint64_t(row.length);
            continue;
        }
        EvGetCmdArgs(args, p, row.format);
        c->args = args;
        const int event = c->event;
        const uint64_t pos = c->pos;
        const uint8_t result = row.func(c);
        // A command whose state change freed or restarted this slot ends the run.
        if (c->event != event || c->pos != pos) return;
        // 0 leaves pos and step for the next frame. A result other than 0 or 1 runs the same
        // record again at once, with step kept.
        if (result == 0) return;
        if (result == 1) {
            c->step = 0;
            c->pos += uint64_t(row.length);
        }
    }
}

void EvExeRunTemp(int event, const uint8_t* script) {
    // An init script may open events whose init scripts run inside it; one
    // that reopens itself (a reboot of its own state) would never end.
    static int depth = 0;
    if (depth >= kExeTempDepthMax) {
        Vantor_LogPrintf("<<warning>> event: init scripts nest deeper than %d, event %d not started\n",
                         kExeTempDepthMax, event);
        return;
    }
    // This slot is outside ev_exe_ctrl, so EvExeGetCtrl cannot find it, and a command returning 0
    // ends the script for good: such a script has to finish in one call.
    EV_EXE_CTRL temp{};
    ExeStart(&temp, event, script);
    ++depth;
    EventExeFuncCall(&temp);
    --depth;
}

void EvExeRelease(int event) {
    if (EV_EXE_CTRL* c = EvExeGetCtrl(event)) ExeFree(c);
}

EV_EXE_CTRL* EvExeGetCtrl(int event) {
    for (EV_EXE_CTRL& c : ev_exe_ctrl)
        if (c.event == event && event != -1) return &c;
    return nullptr;
}

int CheckEventExeEntry(int event) { return EvExeGetCtrl(event) != nullptr ? 1 : -1; }

EV_EXE_CTRL* SetEventExeCtrl(int event, uint8_t kind) {
    // An event that already holds a slot keeps its position there, and kind is ignored.
    if (EV_EXE_CTRL* c = EvExeGetCtrl(event)) return c;
    for (EV_EXE_CTRL& c : ev_exe_ctrl) {
        if (c.event != -1) continue;
        ExeStart(&c, event, EvGetExeAddr(kind, event));
        return &c;
    }
    return nullptr;
}

void EvExeCtrlToSave() {
    for (EV_EXE_CTRL& c : ev_exe_ctrl) {
        if (c.event == -1) continue;
        // Changes the live slots in place: a command 12 bytes into its script gets pos 12, and
        // EventExe must not run until EvExeCtrlFromSave has turned it back.
        c.pos -= reinterpret_cast<uint64_t>(EvGetExeAddr(ExeKindOf(c.event), c.event));
        c.args = nullptr;  // no host address goes into a save
    }
}

void EvExeCtrlFromSave() {
    for (EV_EXE_CTRL& c : ev_exe_ctrl) {
        if (c.event == -1) continue;
        c.args = nullptr;
        const int event = c.event;
        // The offset is bounded before it is added to a pointer; EvStreamHasPos then insists that
        // it is the start of a record or the end byte.
        bool ok = event >= 0 && event < EV_NUM && EvDataIsValid() && c.pos < EV_DATA_MAX;
        if (ok) {
            const int kind = ExeKindOf(event);
            const uint8_t* at = EvGetExeAddr(kind, event) + c.pos;
            ok = EvStreamHasPos(kind, event, at) != 0;
            if (ok) c.pos = reinterpret_cast<uint64_t>(at);
        }
        if (!ok) {
            Vantor_LogPrintf("<<warning>> event: the saved script slot of event %d lies outside its script, freed\n",
                             event);
            ExeFree(&c);
        }
    }
}

int EvExeCtrlSaveGet(void** out) {
    *out = ev_exe_ctrl;
    return int(sizeof ev_exe_ctrl);
}
