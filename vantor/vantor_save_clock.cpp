/*
 * Holds one replaceable clock function in an atomic pointer, the system clock by default, and
 * reads the time through whichever one is set.
 */
#include "vantor/vantor_save_clock.h"

#include <atomic>

namespace VantorSave {

namespace {

bool SaveSystemClock(std::time_t* now) { return std::time(now) != static_cast<std::time_t>(-1); }

std::atomic<SaveClock> g_save_clock{SaveSystemClock};

}  // namespace

void SetSaveClock(SaveClock clock) { g_save_clock.store(clock ? clock : SaveSystemClock); }

bool SaveNow(std::time_t& now) { return g_save_clock.load()(&now); }

bool SaveLocalTime(std::tm& out) {
    std::time_t now = 0;
    if (!SaveNow(now)) return false;
    // localtime_r fills the caller's buffer instead of a shared static one.
    return localtime_r(&now, &out) != nullptr;
}

}  // namespace VantorSave
