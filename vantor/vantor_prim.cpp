/*
 * Wraps SDL threads, semaphores, mutexes and thread-local slots in small malloc'ed handles behind
 * a C interface, and passes sleeps and clock reads straight to SDL. A thread, semaphore or mutex
 * handle is returned only when the SDL object in it exists too, so later calls need to test only
 * the handle. A thread and its handle have separate lifetimes, and local time is read through a
 * replaceable clock pointer.
 */
#include "vantor/vantor_prim.h"

#include <SDL3/SDL.h>

#include <cstdlib>

struct Vantor_Thread {
    SDL_Thread* thread;
    Vantor_ThreadFn fn;
    void* user;
};

struct Vantor_Sema {
    SDL_Semaphore* sem;
};

struct Vantor_Mutex {
    SDL_Mutex* mutex;
};

struct Vantor_Tls {
    SDL_TLSID id;
};

namespace {

// The new thread gets its own start record, so the caller may detach (and
// free) its handle before the thread has even begun running.
struct StartRecord {
    Vantor_ThreadFn fn;
    void* user;
};

// Copies the record and frees it before the call, so nothing is left to release however long fn
// runs.
int ThreadEntry(void* data) {
    StartRecord start = *static_cast<StartRecord*>(data);
    std::free(data);
    start.fn(start.user);
    return 0;
}

// Test hook: lets a test make the clock fail without touching the system.
bool (*g_get_time)(SDL_Time*) = SDL_GetCurrentTime;
// SetClock casts a clock that fills an int64_t to one that fills an SDL_Time, so both must have
// the same size.
static_assert(sizeof(SDL_Time) == sizeof(int64_t));

}  // namespace

extern "C" {

Vantor_Thread* Vantor_ThreadCreate(Vantor_ThreadFn fn, void* user, const char* name) {
    if (!fn) return nullptr;
    auto* t = static_cast<Vantor_Thread*>(std::malloc(sizeof(Vantor_Thread)));
    auto* start = static_cast<StartRecord*>(std::malloc(sizeof(StartRecord)));
    if (!t || !start) {
        std::free(t);
        std::free(start);
        return nullptr;
    }
    t->fn = fn;
    t->user = user;
    *start = {fn, user};
    t->thread = SDL_CreateThread(ThreadEntry, name ? name : "vantor-thread", start);
    if (!t->thread) {
        // No thread was started, so the record it would have freed is still owned here.
        std::free(start);
        std::free(t);
        return nullptr;
    }
    return t;
}

void Vantor_ThreadDetach(Vantor_Thread* t) {
    if (!t) return;
    if (t->thread) SDL_DetachThread(t->thread);
    std::free(t);
}

Vantor_Sema* Vantor_SemaCreate(int initial) {
    auto* s = static_cast<Vantor_Sema*>(std::malloc(sizeof(Vantor_Sema)));
    if (!s) return nullptr;
    // Without the clamp a count of -1 would be cast to 4294967295.
    s->sem = SDL_CreateSemaphore(initial < 0 ? 0u : static_cast<Uint32>(initial));
    if (!s->sem) {
        std::free(s);
        return nullptr;
    }
    return s;
}

// No thread may still be waiting on the semaphore, as both it and the wrapper are gone afterwards.
void Vantor_SemaDestroy(Vantor_Sema* s) {
    if (!s) return;
    SDL_DestroySemaphore(s->sem);
    std::free(s);
}

void Vantor_SemaSignal(Vantor_Sema* s) {
    if (s) SDL_SignalSemaphore(s->sem);
}

void Vantor_SemaWait(Vantor_Sema* s) {
    if (s) SDL_WaitSemaphore(s->sem);
}

int Vantor_SemaTryWait(Vantor_Sema* s) {
    return s && SDL_TryWaitSemaphore(s->sem) ? 1 : 0;
}

// SDL takes a timeout of 0 as a plain try and -1 as no limit, so -1 blocks until a signal comes.
int Vantor_SemaWaitTimeout(Vantor_Sema* s, int32_t timeout_ms) {
    return s && SDL_WaitSemaphoreTimeout(s->sem, timeout_ms) ? 1 : 0;
}

Vantor_Mutex* Vantor_MutexCreate(void) {
    auto* m = static_cast<Vantor_Mutex*>(std::malloc(sizeof(Vantor_Mutex)));
    if (!m) return nullptr;
    m->mutex = SDL_CreateMutex();
    if (!m->mutex) {
        std::free(m);
        return nullptr;
    }
    return m;
}

void Vantor_MutexDestroy(Vantor_Mutex* m) {
    if (!m) return;
    SDL_DestroyMutex(m->mutex);
    std::free(m);
}

void Vantor_MutexLock(Vantor_Mutex* m) {
    if (m) SDL_LockMutex(m->mutex);
}

int Vantor_MutexTryLock(Vantor_Mutex* m) {
    return m && SDL_TryLockMutex(m->mutex) ? 1 : 0;
}

void Vantor_MutexUnlock(Vantor_Mutex* m) {
    if (m) SDL_UnlockMutex(m->mutex);
}

Vantor_Tls* Vantor_TlsCreate(void) {
    auto* slot = static_cast<Vantor_Tls*>(std::malloc(sizeof(Vantor_Tls)));
    if (!slot) return nullptr;
    // Zero marks the id as not assigned yet; SDL gives it a real one at the first SDL_SetTLS.
    SDL_SetAtomicInt(&slot->id, 0);
    return slot;
}

void Vantor_TlsSet(Vantor_Tls* slot, void* value) {
    if (slot) SDL_SetTLS(&slot->id, value, nullptr);
}

void* Vantor_TlsGet(Vantor_Tls* slot) {
    return slot ? SDL_GetTLS(&slot->id) : nullptr;
}

void Vantor_Sleep(uint32_t ms) { SDL_Delay(ms); }
void Vantor_SleepNs(uint64_t ns) { SDL_DelayNS(ns); }
uint64_t Vantor_GetTicksMs(void) { return SDL_GetTicks(); }
uint64_t Vantor_GetPerformanceCounter(void) { return SDL_GetPerformanceCounter(); }
uint64_t Vantor_GetPerformanceFrequency(void) { return SDL_GetPerformanceFrequency(); }

int Vantor_GetLocalTime(Vantor_DateTime* out) {
    if (!out) return 0;
    SDL_Time now = 0;
    SDL_DateTime dt;
    // The time is converted only when the clock could be read; true asks for local time instead of
    // UTC.
    if (!g_get_time(&now) || !SDL_TimeToDateTime(now, &dt, true)) {
        *out = Vantor_DateTime{0, 0, 0, 0, 0, 0};
        return 0;
    }
    *out = Vantor_DateTime{dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second};
    return 1;
}

}  // extern "C"

namespace VantorPrimTest {
void SetClock(bool (*get_time)(int64_t* now_ns)) {
    g_get_time = get_time ? reinterpret_cast<bool (*)(SDL_Time*)>(get_time) : SDL_GetCurrentTime;
}
}  // namespace VantorPrimTest
