// Event scripts for tests: records of the game's command and condition
// tables by code, and a file put in place as the event system's data.
#pragma once

#include "tools/gamedata/event_writer.h"

#include <cstdint>
#include <initializer_list>
#include <map>

namespace TestEvent {

using Bytes = TestData::EventBytes;
using TestData::EventStreams;

// A command or condition record of its table's length: the code, then the
// given bytes, then zeros.
Bytes Cmd(int op, std::initializer_list<int> bytes = {});
Bytes Cond(int code, std::initializer_list<int> bytes = {});

// Records used throughout: conditions that hold or not, on an event's state,
// and the script-control commands.
Bytes True();                             // NOT_NOW_SYNCHRO_MODE
Bytes False();                            // NOW_SYNCHRO_MODE
Bytes Or();                               // the group separator
Bytes EvState(int event, int state);      // EV_STATE
Bytes Priority(int priority);             // SET_EV_PRIORITY
Bytes Stop(int frames);                   // EV_STOP
Bytes SetState(int target, int state);    // EV_SET_STATE
Bytes SetTimer(int target, int state, int frames);  // EV_SET_TIMER
Bytes Reboot(int state);                  // EVENT_REBOOT
Bytes If(const Bytes& cond);
Bytes ElseIf(const Bytes& cond);
Bytes Else();
Bytes EndIf();
// Commands done at once that only log their names (K1 .. K4).
Bytes Mark(int n);
const char* MarkName(int n);

// Builds the file, keeps it and makes it the event data; true when the
// check passed.
bool Install(const std::map<int, EventStreams>& events);
// The bytes of the file last installed.
const Bytes& Installed();

// The file as the event tools copy it: padded with 0xff to 265,008 bytes
// (a larger file is cut) and written at the script's console address
// 0x00F82000; returns the padded bytes.
Bytes PlaceToolScript(const std::map<int, EventStreams>& events);

// One command under test: installs `script` and then mark 1 as the program
// of event 5, starts it and runs `frames` event frames; false when the file
// is refused. Done: event 5 has ended.
bool RunAsEvent(const Bytes& script, int frames = 1);
bool Done();

}  // namespace TestEvent
