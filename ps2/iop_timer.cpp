// IOP hardware timers: one host thread per running timer, ticking to an
// absolute deadline so that the average rate stays exact.
#include "ps2/iop_host_internal.h"

#include <SDL3/SDL.h>

namespace VantorIop {

namespace {

// Gives each started timer its own host thread, which calls the handler at every deadline until
// the running flag is cleared, the generation moves on or shutdown begins. The calls go in order:
// allocate an id, set the handler, then start. Stopping only clears the flag, so the thread
// notices at its next check and a handler call already under way completes.
constexpr int kTimerCount = 4;

struct TimerSlot {
    int32_t id;  // 1..4, 0 free
    uint32_t period_us;
    IopTimerHandler handler;
    void* argument;
    SDL_Thread* host;
    std::atomic<int32_t> running;
    std::atomic<uint32_t> generation;  // tells a restarted timer's thread from the old one
};

struct TimerRun {
    TimerSlot* slot;
    uint32_t generation;
};

TimerSlot iop_timers[kTimerCount];

TimerSlot* FindTimer(int id) {
    if (id <= 0) return nullptr;
    for (auto& t : iop_timers)
        if (t.id == id) return &t;
    return nullptr;
}

uint64_t PeriodNs(uint32_t period_us) {
    // A period of 0 becomes 1 ms; 250 gives 250,000 ns.
    return period_us ? static_cast<uint64_t>(period_us) * 1000u : 1000000u;
}

bool StillRunning(const TimerRun& run) {
    // The flag alone is not enough: a stop and quick restart sets it again before the old thread
    // wakes, and only the generation differs.
    return run.slot->running.load() && run.slot->generation.load() == run.generation;
}

int IopTimerMain(void* user) {
    TimerRun run = *static_cast<TimerRun*>(user);
    delete static_cast<TimerRun*>(user);
    TimerSlot* t = run.slot;
    uint64_t period = PeriodNs(t->period_us);
    uint64_t deadline = SDL_GetTicksNS() + period;
    if (!StillRunning(run)) return 0;
    while (!iop_shutdown.load()) {
        uint64_t now = SDL_GetTicksNS();
        if (now < deadline) SDL_DelayPrecise(deadline - now);
        if (!StillRunning(run) || iop_shutdown.load()) break;
        if (t->handler) {
            uint32_t r = t->handler(t->argument);
            // The handler's result is the next period in microseconds; 0 keeps the current one.
            if (r != 0) period = static_cast<uint64_t>(r) * 1000u;
        }
        if (!StillRunning(run)) break;
        // Counted from the old deadline, not from now: with a 1 ms period, a tick that fires at
        // 1.2 ms is still followed by one due at 2 ms.
        deadline += period;
    }
    return 0;
}

}  // namespace

void StopAllTimers(bool join) {
    // Every flag is cleared before the first join, so the threads wind down in parallel.
    for (auto& t : iop_timers) t.running.store(0);
    if (!join) return;
    for (auto& t : iop_timers) {
        if (t.host) SDL_WaitThread(t.host, nullptr);
        t.host = nullptr;
        t.id = 0;
        t.handler = nullptr;
        t.argument = nullptr;
        t.period_us = 0;
    }
}

}  // namespace VantorIop

using namespace VantorIop;

extern "C" {

int Vantor_IopAllocHardTimer(int, int, int) {
    std::lock_guard lock(TableLock());
    for (int i = 0; i < kTimerCount; ++i) {
        if (iop_timers[i].id != 0) continue;
        iop_timers[i].id = i + 1;
        return i + 1;
    }
    return -1;
}

int Vantor_IopSetTimerHandler(int id, uint32_t period_us, IopTimerHandler handler, void* argument) {
    TimerSlot* t = FindTimer(id);
    if (!t) return -1;
    // A running thread has already read its period, so a new one waits for the next start.
    t->period_us = period_us;
    t->handler = handler;
    t->argument = argument;
    return 0;
}

int Vantor_IopSetupHardTimer(int, int, int, int) { return 0; }

int Vantor_IopStartHardTimer(int id) {
    std::lock_guard lock(TableLock());
    TimerSlot* t = FindTimer(id);
    if (!t || t->running.load()) return -1;
    // A thread of an earlier run ends at its next wake-up on its own.
    if (t->host) SDL_DetachThread(t->host);
    // Set before the thread exists, as its first check would otherwise end it.
    t->running.store(1);
    auto* run = new TimerRun{t, t->generation.fetch_add(1) + 1};
    t->host = SDL_CreateThread(IopTimerMain, "iop-timer", run);
    if (!t->host) {
        // No thread was made to free the run, so it is freed here.
        delete run;
        t->running.store(0);
        return -1;
    }
    return 0;
}

int Vantor_IopStopHardTimer(int id) {
    TimerSlot* t = FindTimer(id);
    if (!t) return -1;
    t->running.store(0);
    return 0;
}

}  // extern "C"
