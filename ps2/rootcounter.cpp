/*
 * Computes two counters on demand, so nothing ticks in the background. A read adds the ticks
 * elapsed since the last write to the value written then. Both counters share one replaceable
 * clock.
 */
#include "ps2/rootcounter.h"

#include <SDL3/SDL.h>

namespace {

struct Counter {
    uint16_t base;
    uint64_t origin_ns;
    double rate;
};

uint64_t RealClock() { return SDL_GetTicksNS(); }
uint64_t (*g_now)(void) = RealClock;

Counter g_counters[2] = {{0, RealClock(), 15734.264}, {0, RealClock(), 576000.0}};

uint32_t Read(const Counter& c) {
    const double seconds = static_cast<double>(g_now() - c.origin_ns) / 1000000000.0;
    // Half a second at 576000 gives 288000 ticks; from base 0 the mask leaves 25856.
    const auto ticks = static_cast<uint64_t>(static_cast<int64_t>(seconds * c.rate));
    return static_cast<uint32_t>((c.base + ticks) & 0xFFFF);
}

void Write(Counter& c, uint32_t value) {
    c.base = static_cast<uint16_t>(value & 0xFFFF);
    c.origin_ns = g_now();
}

}  // namespace

namespace VantorRcntTest {
// Stored origins keep the old clock's time, so write a counter after swapping.
void SetClock(uint64_t (*now_ns)(void)) { g_now = now_ns ? now_ns : RealClock; }
}  // namespace VantorRcntTest

extern "C" {

uint32_t Vantor_Rcnt0Read(void) { return Read(g_counters[0]); }
uint32_t Vantor_Rcnt1Read(void) { return Read(g_counters[1]); }
void Vantor_Rcnt0Write(uint32_t value) { Write(g_counters[0], value); }
void Vantor_Rcnt1Write(uint32_t value) { Write(g_counters[1], value); }

}  // extern "C"
