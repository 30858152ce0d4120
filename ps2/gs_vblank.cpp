/*
 * Runs two independent field schedules on the same wait routine: one for the vblank thread, one
 * for callers of sceGsSyncV. Both take the period that sceGsResetGraph chose. The thread does not
 * exist until sceGsSyncVCallback is first called, so before that no field is signalled to frame
 * pacing from here. Clock and sleep go through replaceable pointers, which lets a test drive the
 * timing.
 */
#include "ps2/gs_vblank.h"

#include <atomic>

#include "ps2/libgraph.h"
#include "vantor/vantor_pacing.h"
#include "vantor/vantor_prim.h"

namespace Vantor::GS {
namespace {

// A sixtieth of a second cut to whole nanoseconds; the PAL value below is exactly a fiftieth.
constexpr int64_t kNtscPeriodNs = 16666666;
constexpr int64_t kPalPeriodNs = 20000000;

// Atomic because the thread reads it anew for each field; a change of mode takes effect with the
// next wait.
std::atomic<int64_t> s_vblank_period_ns{kNtscPeriodNs};

std::atomic<uint64_t (*)(void)> s_counter{Vantor_GetPerformanceCounter};
std::atomic<uint64_t (*)(void)> s_frequency{Vantor_GetPerformanceFrequency};
std::atomic<void (*)(uint64_t)> s_sleep_ns{Vantor_SleepNs};

// Guards the callback pointer and is held while the callback runs.
Vantor_Mutex* s_vblank_mutex = nullptr;
sceGsVSyncCallback s_vblank_callback = nullptr;
bool s_vblank_thread_started = false;
VblankLimiter s_syncv_limiter{};

uint64_t Now() { return s_counter.load()(); }

// Fallback when the counter reports no frequency. The period is cut to whole milliseconds, so
// 16666666 ns sleeps 16 ms.
void SleepWholeMs(int64_t period_ns) {
    const int64_t ms = period_ns / 1000000;
    if (ms > 0) s_sleep_ns.load()(static_cast<uint64_t>(ms) * 1000000u);
}

void VblankThreadMain(void*) {
    // Local to the thread, so waits in sceGsSyncV cannot move its deadline.
    VblankLimiter limiter{};
    for (;;) {
        const int64_t period = s_vblank_period_ns.load();
        // Tried again each field for as long as the frequency reads 0.
        if (limiter.ticks_per_second == 0) {
            limiter.ticks_per_second = s_frequency.load()();
            limiter.deadline = Now();
        }
        if (limiter.ticks_per_second == 0)
            SleepWholeMs(period);
        else
            WaitForVblank(limiter, period);
        Vantor_PacingSignalField();
        // The callback runs under the lock: once sceGsSyncVCallback has
        // replaced it, it is not running, and what it uses may go.
        Vantor_MutexLock(s_vblank_mutex);
        if (s_vblank_callback) s_vblank_callback(0);
        Vantor_MutexUnlock(s_vblank_mutex);
    }
}

}  // namespace

// Callers must have a nonzero frequency in the limiter, as the sleep length is divided by it. At
// 10,000,000 ticks a second the NTSC period rounds to 166,667 ticks and the margin is 5,000. With
// a deadline of 1,000,000 the target is 1,166,667.
void WaitForVblank(VblankLimiter& limiter, int64_t period_ns) {
    const uint64_t f = limiter.ticks_per_second;
    uint64_t period = 0, margin = 0;
    if (f != 0) {
        period = period_ns > 0
                     ? static_cast<uint64_t>(static_cast<double>(period_ns) / 1e9 * static_cast<double>(f) + 0.5)
                     : 0;
        margin = static_cast<uint64_t>(static_cast<double>(f) * 0.0005 + 0.5);
    }
    const uint64_t target = limiter.deadline + period;
    for (;;) {
        const uint64_t now = Now();
        if (now >= target) break;
        const uint64_t remaining = target - now;
        if (remaining <= margin) {
            while (Now() < target) {
            }
            break;
        }
        // The product needs 128 bits: ticks times 1,000,000,000 passes 64 bits at about 18 billion
        // ticks. In the example, 105,000 ticks remaining less the margin gives a sleep of 10 ms.
        // The loop then reads the clock again, as a sleep may end early.
        const auto sleep = static_cast<uint64_t>(static_cast<unsigned __int128>(remaining - margin) * 1000000000u / f);
        if (sleep >= 1) s_sleep_ns.load()(sleep);
    }
    // The next wait counts from the target, not from the time of waking, so small delays do not
    // add up.
    limiter.deadline = target;
    const uint64_t now = Now();
    if (target + period < now) limiter.deadline = now;
}

int64_t VblankPeriodNs() { return s_vblank_period_ns.load(); }

}  // namespace Vantor::GS

namespace VantorGsVblankTest {
void SetClock(uint64_t (*counter)(void), uint64_t (*frequency)(void), void (*sleep_ns)(uint64_t)) {
    Vantor::GS::s_counter.store(counter ? counter : Vantor_GetPerformanceCounter);
    Vantor::GS::s_frequency.store(frequency ? frequency : Vantor_GetPerformanceFrequency);
    Vantor::GS::s_sleep_ns.store(sleep_ns ? sleep_ns : Vantor_SleepNs);
    // The old frequency and deadline belong to the former counter; zeroing them makes the next
    // sceGsSyncV start afresh.
    Vantor::GS::s_syncv_limiter = Vantor::GS::VblankLimiter{};
}
}  // namespace VantorGsVblankTest

using namespace Vantor::GS;

extern "C" {

// Only the output mode matters here, and everything other than PAL gets the NTSC period.
void sceGsResetGraph(short, short, short omode, short) {
    s_vblank_period_ns.store(omode == SCE_GS_PAL ? kPalPeriodNs : kNtscPeriodNs);
}

int sceGsSyncV(int) {
    VblankLimiter& limiter = s_syncv_limiter;
    const int64_t period = s_vblank_period_ns.load();
    if (limiter.ticks_per_second == 0) {
        limiter.ticks_per_second = s_frequency.load()();
        // The first call takes the present as its deadline and so waits one full period.
        limiter.deadline = Now();
        if (limiter.ticks_per_second == 0) {
            SleepWholeMs(period);
            return 1;
        }
    }
    WaitForVblank(limiter, period);
    return 1;
}

sceGsVSyncCallback sceGsSyncVCallback(sceGsVSyncCallback func) {
    if (!s_vblank_mutex) s_vblank_mutex = Vantor_MutexCreate();
    // Without a mutex the thread is not started; the callback is merely stored.
    if (!s_vblank_mutex) {
        const sceGsVSyncCallback previous = s_vblank_callback;
        s_vblank_callback = func;
        return previous;
    }
    if (!s_vblank_thread_started) {
        if (Vantor_Thread* t = Vantor_ThreadCreate(VblankThreadMain, nullptr, "gs-vblank")) {
            // The thread loops for ever, so nobody joins it. If creation fails the flag stays
            // false and the next call tries again.
            Vantor_ThreadDetach(t);
            s_vblank_thread_started = true;
        }
    }
    // Waits for a callback in progress to finish, so the old one is no longer running when this
    // returns to another thread.
    Vantor_MutexLock(s_vblank_mutex);
    const sceGsVSyncCallback previous = s_vblank_callback;
    s_vblank_callback = func;
    Vantor_MutexUnlock(s_vblank_mutex);
    return previous;
}

}  // extern "C"
