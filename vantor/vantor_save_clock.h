// The clock that save writers stamp new entries with. Tests replace it to
// pin the stamps or to make the time impossible to break down.
#pragma once

#include <ctime>

namespace VantorSave {

// Seconds since the epoch; false when the clock cannot be read.
using SaveClock = bool (*)(std::time_t* now);

// Replaces the clock; null restores the system clock.
void SetSaveClock(SaveClock clock);

// The clock's time, or false when the clock cannot be read.
bool SaveNow(std::time_t& now);

// The local time broken down, or false when the clock fails or the time
// cannot be broken down.
bool SaveLocalTime(std::tm& out);

}  // namespace VantorSave
