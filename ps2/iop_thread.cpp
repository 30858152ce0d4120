// IOP threads: host threads that run one at a time under the run lock.
#include "ps2/iop_host_internal.h"

#include "vantor/vantor_prim.h"

#include <SDL3/SDL.h>

#include <cstring>

namespace VantorIop {

namespace {

// Runs each IOP thread as an SDL host thread that takes the run lock before its entry executes, so
// one proceeds at a time. Blocking calls release that lock while they wait, which is where other
// IOP threads get their turn. Creating a thread only fills a slot; starting it makes the host
// thread, and a finished slot can be started again. Sleep and wake-up meet in the slot's wake
// semaphore.
ThreadSlot iop_threads[kThreadCount];
thread_local ThreadSlot* iop_thread_tls;

int IopThreadMain(void* user) {
    auto* slot = static_cast<ThreadSlot*>(user);
    iop_thread_tls = slot;
    // Lower numbers are more urgent: up to 12 asks for high host priority, 13 to 63 keeps the
    // default, 64 and above asks for low.
    if (slot->priority <= 12)
        SDL_SetCurrentThreadPriority(SDL_THREAD_PRIORITY_HIGH);
    else if (slot->priority > 63)
        SDL_SetCurrentThreadPriority(SDL_THREAD_PRIORITY_LOW);
    Vantor_IopBklEnter();
    if (slot->entry) slot->entry();
    slot->exited.store(1);
    if (RunLockDepth() > 0) Vantor_IopBklLeave();
    return 0;
}

}  // namespace

std::mutex& TableLock() {
    // A function-local static is built on first use, so static initialisers in other units, such
    // as the early arena reservation, can already lock it.
    static std::mutex iop_table_lock;
    return iop_table_lock;
}

ThreadSlot* Threads() { return iop_threads; }

ThreadSlot* FindThread(int id) {
    if (id <= 0) return nullptr;
    for (auto& t : iop_threads)
        if (t.id == id) return &t;
    return nullptr;
}

ThreadSlot* CurrentThread() { return iop_thread_tls; }

}  // namespace VantorIop

using namespace VantorIop;

extern "C" {

int Vantor_IopCreateThread(const IopThreadParam* param) {
    if (!param || !param->thread) return -1;
    std::lock_guard lock(TableLock());
    for (int i = 0; i < kThreadCount; ++i) {
        ThreadSlot& t = Threads()[i];
        if (t.id != 0) continue;
        t.entry = param->thread;
        t.option = param->option;
        t.priority = param->priority;
        t.host = nullptr;
        // No cap, so wake-ups sent before the thread sleeps are counted, not lost.
        t.wake = new CountingSema(0, 0);
        t.started.store(0);
        t.exited.store(0);
        t.start_in_progress = 0;
        t.id = i + 1;
        return t.id;
    }
    return -1;
}

int Vantor_IopStartThread(int id, void*) {
    std::unique_lock lock(TableLock());
    ThreadSlot* t = FindThread(id);
    if (!t) return -1;
    if (t->started.load() && !t->exited.load()) {
        // An earlier run is still in its entry function: give it up to about
        // 10 ms to return, without blocking the other IOP threads.
        lock.unlock();
        {
            RunLockReleased released;
            for (int i = 0; i < 40; ++i) {
                if (t->exited.load()) break;
                Vantor_SleepNs(250000);
            }
        }
        lock.lock();
        if (!t->exited.load()) return -1;
    }
    if (t->start_in_progress) return -1;
    // The table lock is dropped while the old host thread is joined; this flag keeps a second
    // start or a delete off the slot meanwhile.
    t->start_in_progress = 1;
    SDL_Thread* old = t->host;
    t->host = nullptr;
    lock.unlock();
    if (old) {
        // Vantor_IopExitThread() sets exited while the entry is still running, so the old thread
        // may need the run lock before it can end.
        RunLockReleased released;
        SDL_WaitThread(old, nullptr);
    }
    lock.lock();
    // Cleared before the new thread exists: a short entry could otherwise finish first and have
    // its exited mark wiped.
    t->exited.store(0);
    SDL_Thread* host = SDL_CreateThread(IopThreadMain, "iop", t);
    t->start_in_progress = 0;
    t->host = host;
    if (!host) return -1;
    t->started.store(1);
    return 0;
}

int Vantor_IopDeleteThread(int id) {
    std::lock_guard lock(TableLock());
    ThreadSlot* t = FindThread(id);
    // A returning entry leaves started set, so a slot that has run is kept. The result is 0 either
    // way.
    if (!t || t->started.load() || t->start_in_progress) return 0;
    delete t->wake;
    t->wake = nullptr;
    t->id = 0;
    t->entry = nullptr;
    t->option = nullptr;
    t->priority = 0;
    return 0;
}

void Vantor_IopExitThread(void) {
    // Only marks the slot; control returns to the caller, which still has to return from its
    // entry.
    if (ThreadSlot* t = CurrentThread()) t->exited.store(1);
}

int Vantor_IopTerminateThread(int id) {
    ThreadSlot* t = FindThread(id);
    if (t && t->wake) t->wake->Signal();
    return 0;
}

int Vantor_IopGetThreadId(void) {
    ThreadSlot* t = CurrentThread();
    return t ? t->id : 0;
}

int Vantor_IopReferThreadStatus(int id, IopThreadInfo* info) {
    if (!info) return -1;
    ThreadSlot* t = id == 0 ? CurrentThread() : FindThread(id);
    if (!t || t->id == 0) return -1;
    std::memset(info, 0, sizeof *info);
    info->option = reinterpret_cast<uintptr_t>(t->option);
    info->entry = reinterpret_cast<uintptr_t>(t->entry);
    info->initPriority = t->priority;
    info->currentPriority = t->priority;
    return 0;
}

int Vantor_IopSleepThread(void) {
    if (iop_shutdown.load()) return -1;
    ThreadSlot* t = CurrentThread();
    {
        RunLockReleased released;
        if (t && t->wake)
            t->wake->Wait();
        else
            Vantor_Sleep(1);
    }
    return iop_shutdown.load() ? -1 : 0;
}

int Vantor_IopWakeupThread(int id) {
    ThreadSlot* t = FindThread(id);
    if (!t || !t->wake) return -1;
    t->wake->Signal();
    return 0;
}

int Vantor_IopDelayThread(int microseconds) {
    if (iop_shutdown.load()) return -1;
    {
        RunLockReleased released;
        // Widened before multiplying, as 5,000,000 us is 5,000,000,000 ns, beyond 32 bits.
        Vantor_SleepNs(microseconds > 0 ? static_cast<uint64_t>(microseconds) * 1000u : 0u);
    }
    return iop_shutdown.load() ? -1 : 0;
}

int Vantor_IopUSec2SysClock(uint32_t microseconds, IopSysClock* clock) {
    if (clock) {
        clock->low = microseconds;
        clock->hi = 0;
    }
    return 0;
}

}  // extern "C"
