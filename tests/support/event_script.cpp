/*
 * Builds event records as byte strings whose lengths come from the game's command and condition
 * tables, and joins them into scripts. Install keeps the finished file in a static buffer and
 * hands it to the event system, while RunAsEvent wraps one script as event 5 and steps it frame by
 * frame. Marks make progress visible by replacing handlers in the command table.
 */
#include "support/event_script.h"

#include "support/call_log.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_file_internal.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "vantor/vantor_memory.h"

#include <cstring>

namespace TestEvent {

namespace {

Bytes Record(int code, std::initializer_list<int> bytes, size_t length) {
    Bytes r(length, 0);
    r[0] = uint8_t(code);
    // Byte 0 is the code, so the given bytes start at 1 and must fit in length - 1.
    size_t i = 1;
    for (int b : bytes) r[i++] = uint8_t(b);
    return r;
}

Bytes& Kept() {
    static Bytes file;
    return file;
}

constexpr int kMarks[4] = {11, 12, 13, 18};  // no-effect player commands

// A mark logs its command's name, so a test sees how far a script ran: the
// game's handlers of these commands do nothing.
uint8_t LogMark(EV_EXE_CTRL* c) {
    // The first byte at the current position is the command code, which also indexes the table for
    // the name.
    CallLogAdd(ev_exe_wrk[reinterpret_cast<const uint8_t*>(c->pos)[0]].name);
    return 1;
}
// The replaced handlers stay in the global command table afterwards; repeating the call changes
// nothing.
void UseMarks() {
    for (int op : kMarks) ev_exe_wrk[op].func = LogMark;
}

}  // namespace

Bytes Cmd(int op, std::initializer_list<int> bytes) {
    return Record(op, bytes, size_t(ev_exe_wrk[op].length));
}
Bytes Cond(int code, std::initializer_list<int> bytes) {
    return Record(code, bytes, size_t(ev_cond_wrk[code].length));
}

Bytes True() { return Cond(47); }
Bytes False() { return Cond(46); }
Bytes Or() { return Cond(EV_COND_OR); }

Bytes EvState(int event, int state) {
    // The state goes into byte 1 and the event number into the 16-bit field at byte 2.
    Bytes r = Cond(26, {state});
    TestData::EventPut16(r, 2, event);
    return r;
}

Bytes Priority(int priority) { return Cond(38, {priority}); }

Bytes Stop(int frames) {
    Bytes r = Cmd(114);
    // The frame count is a 32-bit field at byte 4; bytes 1 to 3 stay zero.
    TestData::EventPut32(r, 4, frames);
    return r;
}

Bytes SetState(int target, int state) {
    Bytes r = Cmd(112, {state});
    TestData::EventPut16(r, 2, target);
    return r;
}

Bytes SetTimer(int target, int state, int frames) {
    Bytes r = Cmd(113, {state});
    TestData::EventPut16(r, 2, target);
    TestData::EventPut32(r, 4, frames);
    return r;
}

Bytes Reboot(int state) { return Cmd(153, {state}); }

Bytes If(const Bytes& cond) { return TestData::EventJoin({Cmd(EV_CMD_IF), cond}); }
Bytes ElseIf(const Bytes& cond) { return TestData::EventJoin({Cmd(EV_CMD_ELSEIF), cond}); }
Bytes Else() { return Cmd(EV_CMD_ELSE); }
Bytes EndIf() { return Cmd(EV_CMD_ENDIF); }

Bytes Mark(int n) {
    UseMarks();
    return Cmd(kMarks[n - 1]);
}
const char* MarkName(int n) { return ev_exe_wrk[kMarks[n - 1]].name; }

bool Install(const std::map<int, EventStreams>& events) {
    // The file is kept before its address is handed over, because a local would be gone when
    // events run.
    Kept() = TestData::EventScriptFile(events);
    return EvDataSet(Kept().data(), uint32_t(Kept().size())) == 1;
}

const Bytes& Installed() { return Kept(); }

Bytes PlaceToolScript(const std::map<int, EventStreams>& events) {
    Bytes file = TestData::EventScriptFile(events);
    file.resize(265008, 0xFF);
    std::memcpy(Vantor_GetHostPointer(EV_DATA_ADDRESS), file.data(), file.size());
    return file;
}

bool RunAsEvent(const Bytes& script, int frames) {
    // The closing mark is logged only if the script gets past its own commands.
    if (!Install({{5, {.exec = TestData::EventJoin({script, Mark(1)})}}})) return false;
    SetEventExeStatus(5);
    for (int f = 0; f < frames; ++f) EventExe();
    return true;
}

bool Done() { return GetEvState(5) == EV_STATE_END; }

}  // namespace TestEvent
