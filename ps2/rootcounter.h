// The console's root counters 0 and 1, computed from the host's monotonic
// clock: counter 0 runs at the horizontal-line rate (15734.264 a second),
// counter 1 at 576000 a second; both are 16 bits wide and wrap.
#pragma once

#include <cstdint>

extern "C" {

uint32_t Vantor_Rcnt0Read(void);
uint32_t Vantor_Rcnt1Read(void);
// Restarts the counter from value & 0xFFFF.
void Vantor_Rcnt0Write(uint32_t value);
void Vantor_Rcnt1Write(uint32_t value);

}  // extern "C"

namespace VantorRcntTest {
// Replaces the monotonic clock in nanoseconds; null restores the real one.
void SetClock(uint64_t (*now_ns)(void));
}  // namespace VantorRcntTest
