// IOP interrupt-state calls and the orderly stop.
#include "ps2/iop_host_internal.h"

#include <SDL3/SDL.h>

namespace VantorIop {
std::atomic<int32_t> iop_shutdown{0};
}  // namespace VantorIop

using namespace VantorIop;

extern "C" {

int Vantor_IopEnableIntr(int) { return 0; }

int Vantor_IopCpuSuspendIntr(int* old_state) {
    if (old_state) *old_state = 0;
    return 0;
}

void Vantor_IopCpuResumeIntr(int) {}
void Vantor_IopFlushDcache(void) {}
int Vantor_IopLseek(int, int, int) { return 0; }

int Vantor_IopHostShouldShutdown(void) { return iop_shutdown.load(); }

void Vantor_IopHostShutdown(void) {
    if (iop_shutdown.exchange(1)) return;
    StopAllTimers(false);
    SignalAllSemas(32);
    for (int i = 0; i < kThreadCount; ++i) {
        ThreadSlot& t = Threads()[i];
        if (t.wake) t.wake->Signal();
    }
    // Blocked threads now return -1; wait for all of them, with the run lock
    // given up so that they can finish.
    {
        RunLockReleased released;
        StopAllTimers(true);
        for (int i = 0; i < kThreadCount; ++i) {
            ThreadSlot& t = Threads()[i];
            if (t.host) SDL_WaitThread(t.host, nullptr);
            t.host = nullptr;
        }
    }
    std::lock_guard lock(TableLock());
    for (int i = 0; i < kThreadCount; ++i) {
        ThreadSlot& t = Threads()[i];
        delete t.wake;
        t.wake = nullptr;
        t.id = 0;
        t.entry = nullptr;
        t.option = nullptr;
        t.started.store(0);
        t.exited.store(0);
        t.start_in_progress = 0;
    }
    ClearSemas();
}

}  // extern "C"
