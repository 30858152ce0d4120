// The emulated vertical blank: the "gs-vblank" thread ticks at the console's
// field rate from the host's high-resolution counter, tells frame pacing that
// a field has passed and then calls the game's vblank handler. sceGsSyncV
// waits on a schedule of its own.
#pragma once

#include <cstdint>

namespace Vantor::GS {

// A field schedule in performance-counter ticks; 0 ticks a second means not
// yet started.
struct VblankLimiter {
    uint64_t ticks_per_second;
    uint64_t deadline;
};

// Waits until one period after the last deadline: sleeps until half a
// millisecond before it, then spins. A wait that ends more than a period
// late restarts the schedule from now instead of firing a burst of fields.
void WaitForVblank(VblankLimiter& limiter, int64_t period_ns);

// The current field period (set by sceGsResetGraph).
int64_t VblankPeriodNs();

}  // namespace Vantor::GS

namespace VantorGsVblankTest {
// Replaces the counter, its frequency and the nanosecond sleep; null
// restores each. Also restarts sceGsSyncV's schedule.
void SetClock(uint64_t (*counter)(void), uint64_t (*frequency)(void), void (*sleep_ns)(uint64_t));
}  // namespace VantorGsVblankTest
