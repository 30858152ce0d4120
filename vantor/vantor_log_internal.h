// Pieces of the log that tests reach directly.
#pragma once

#include <spdlog/sinks/sink.h>

#include <memory>
#include <string_view>

namespace VantorLog {

// spdlog level for a VANTOR_LOG_LEVEL value; debug when null, empty or unknown.
int LevelFromName(const char* name);
// The on/off rule of VANTOR_LOG_ROM and VANTOR_LOG_CONSOLE.
bool SwitchIsOn(const char* value);

}  // namespace VantorLog

namespace VantorLogTest {

// True once the log is open (and not yet closed at exit).
bool IsOpen();

// Adds a sink to both streams (after the log is open).
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
// Closes the log and forgets everything, so that the next call opens it anew
// with the environment as it is then.
void Reset();

}  // namespace VantorLogTest
