// Host primitives: threads, semaphores, mutexes, thread-local slots, sleeping,
// clocks and local time over SDL. The console kernels and the vblank thread
// use these so that they never call the platform directly.
//
// Every call accepts a null handle and then does nothing, or returns 0 or null.
#pragma once

#include <cstdint>

extern "C" {

typedef struct Vantor_Thread Vantor_Thread;
typedef struct Vantor_Sema Vantor_Sema;
typedef struct Vantor_Mutex Vantor_Mutex;
typedef struct Vantor_Tls Vantor_Tls;

typedef struct Vantor_DateTime {
    int32_t year;
    int32_t month;   // 1-12
    int32_t day;     // 1-31
    int32_t hour;
    int32_t minute;
    int32_t second;
} Vantor_DateTime;

typedef void (*Vantor_ThreadFn)(void* user);

// Starts fn(user) on a new thread named `name` ("vantor-thread" when null).
// Null when fn is null or the thread cannot be created.
Vantor_Thread* Vantor_ThreadCreate(Vantor_ThreadFn fn, void* user, const char* name);
// Lets the thread run on unjoined and frees the handle. Safe at any time: the
// thread owns its own copy of the entry function and argument.
void Vantor_ThreadDetach(Vantor_Thread* t);

// A negative initial count is taken as 0.
Vantor_Sema* Vantor_SemaCreate(int initial);
void Vantor_SemaDestroy(Vantor_Sema* s);
void Vantor_SemaSignal(Vantor_Sema* s);
void Vantor_SemaWait(Vantor_Sema* s);
// 1 when a count was taken, else 0; never blocks.
int Vantor_SemaTryWait(Vantor_Sema* s);
// 1 when a count was taken within timeout_ms, else 0.
int Vantor_SemaWaitTimeout(Vantor_Sema* s, int32_t timeout_ms);

// Recursive: the holder may lock again and must unlock as often.
Vantor_Mutex* Vantor_MutexCreate(void);
void Vantor_MutexDestroy(Vantor_Mutex* m);
void Vantor_MutexLock(Vantor_Mutex* m);
// 1 when the mutex was taken (also by its holder, again), else 0; never blocks.
int Vantor_MutexTryLock(Vantor_Mutex* m);
void Vantor_MutexUnlock(Vantor_Mutex* m);

Vantor_Tls* Vantor_TlsCreate(void);
void Vantor_TlsSet(Vantor_Tls* slot, void* value);  // no destructor
void* Vantor_TlsGet(Vantor_Tls* slot);              // null when unset

void Vantor_Sleep(uint32_t ms);
void Vantor_SleepNs(uint64_t ns);
uint64_t Vantor_GetTicksMs(void);  // milliseconds since start
uint64_t Vantor_GetPerformanceCounter(void);
uint64_t Vantor_GetPerformanceFrequency(void);  // counts per second

// Fills `out` with the local date and time and returns 1. When the clock or
// its conversion fails, all six fields are 0 and the result is 0.
int Vantor_GetLocalTime(Vantor_DateTime* out);

}  // extern "C"

namespace VantorPrimTest {
// Replaces the clock Vantor_GetLocalTime reads; null restores the real one.
void SetClock(bool (*get_time)(int64_t* now_ns));
}  // namespace VantorPrimTest
