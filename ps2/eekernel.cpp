/*
 * Answers thread and semaphore calls from two fixed tables that pair an integer id with a host
 * object. Creation claims the first free slot and derives the id from its index; later calls scan
 * for that id, and deletion clears the slot so that the id can be given out again. A thread-local
 * pointer tells a running thread which slot is its own. Sleeping and waiting on a semaphore end at
 * the suspend gate, which is how a suspended thread comes to a halt.
 */
#include "ps2/eekernel.h"

#include "ps2/eekernel_internal.h"
#include "vantor/vantor_prim.h"

#include <cstring>
#include <mutex>

namespace {

constexpr int kThreadCount = 64;
constexpr int kSemaCount = 128;

struct ThreadSlot {
    int32_t id;  // 0 free, else index + 2
    // Doubles as the status record: status and current priority are updated in place and copied
    // out by Vantor_ReferThreadStatus.
    EeThreadParam param;
    void* argument;
    Vantor_Thread* host;
    // Vantor_SleepThread waits on this and Vantor_WakeupThread signals it, so a wake-up sent
    // before the sleep is kept for it.
    Vantor_Sema* wake;
    int32_t started;
};

struct SemaSlot {
    int32_t id;  // 0 free, else index + 1
    Vantor_Sema* sema;
    int32_t max_count;
};

ThreadSlot s_threads[kThreadCount];
SemaSlot s_semas[kSemaCount];

// Threads without a slot (the game thread, the host main thread) all share
// id 1 and this wake semaphore.
std::once_flag s_main_wake_once;
Vantor_Sema* s_main_wake;

// Maps a host thread to the slot it runs (null for id 1 threads).
thread_local ThreadSlot* s_threadTls;

// Free slots carry id 0, so a search for 0 would match one and must be refused. Id 1 finds nothing
// either, as slot ids start at 2; callers that accept it handle it themselves.
ThreadSlot* FindThread(int id) {
    if (id == 0) return nullptr;
    for (auto& t : s_threads)
        if (t.id == id) return &t;
    return nullptr;
}

SemaSlot* FindSema(int id) {
    if (id == 0) return nullptr;
    for (auto& s : s_semas)
        if (s.id == id) return &s;
    return nullptr;
}

// Creation is tried once only. If it fails the pointer stays null for good, which is why callers
// test it.
Vantor_Sema* MainWake() {
    std::call_once(s_main_wake_once, [] { s_main_wake = Vantor_SemaCreate(0); });
    return s_main_wake;
}

void HostThreadMain(void* user) {
    auto* slot = static_cast<ThreadSlot*>(user);
    // Set before the entry runs, so that sleep and id calls made from it find the right slot.
    s_threadTls = slot;
    EeThreadEntry entry = slot->param.func;
    if (entry) entry(slot->argument);
}

}  // namespace

extern "C" {

int Vantor_CreateThread(const EeThreadParam* param) {
    if (!param || !param->func) return -1;
    for (int i = 0; i < kThreadCount; ++i) {
        ThreadSlot& t = s_threads[i];
        if (t.id != 0) continue;
        t = ThreadSlot{};
        t.param = *param;
        t.param.status = 0;
        t.param.currentPriority = t.param.initPriority;
        t.wake = Vantor_SemaCreate(0);
        if (!t.wake) {
            t = ThreadSlot{};
            return -1;
        }
        // The id is written last: until then the slot counts as free and no search finds it. Slot
        // 0 gives id 2 and slot 63 gives 65, leaving 1 for threads without a slot.
        t.id = i + 2;
        return t.id;
    }
    return -1;
}

int Vantor_StartThread(int id, void* argument) {
    ThreadSlot* t = FindThread(id);
    if (!t || t->started) return -1;
    // Stored before the host thread exists, because that thread may read it at once.
    t->argument = argument;
    t->host = Vantor_ThreadCreate(HostThreadMain, t, "ee-thread");
    if (!t->host) return -1;
    // Set only after the host thread was created, so a failed start can be tried again.
    // Termination does not clear it: a second start needs a new slot.
    t->started = 1;
    t->param.status = 1;
    return 0;
}

int Vantor_TerminateThread(int id) {
    ThreadSlot* t = FindThread(id);
    if (!t) return -1;
    t->param.status = 0;
    return 0;
}

int Vantor_DeleteThread(int id) {
    ThreadSlot* t = FindThread(id);
    if (!t) return -1;
    Vantor_ThreadDetach(t->host);
    Vantor_SemaDestroy(t->wake);
    *t = ThreadSlot{};
    return 0;
}

int Vantor_GetThreadId(void) {
    ThreadSlot* t = s_threadTls;
    // A thread whose slot was deleted still holds the pointer, but the id there is 0, so it
    // answers 1.
    return t && t->id != 0 ? t->id : 1;
}

int Vantor_SleepThread(void) {
    ThreadSlot* t = s_threadTls;
    Vantor_Sema* wake = (t && t->id != 0) ? t->wake : MainWake();
    // With nothing to wait on, the call returns after a brief sleep instead of blocking.
    if (!wake) {
        Vantor_Sleep(1);
        return 0;
    }
    Vantor_SemaWait(wake);
    VantorEeKernel::PassSuspendGate();
    return 0;
}

int Vantor_WakeupThread(int id) {
    ThreadSlot* t = FindThread(id);
    Vantor_Sema* wake = nullptr;
    if (t)
        wake = t->wake;
    else if (id == 1)
        wake = MainWake();
    else
        return -1;
    if (!wake) return -1;
    Vantor_SemaSignal(wake);
    return 0;
}

// Only the record changes; the host thread keeps its own priority.
int Vantor_ChangeThreadPriority(int id, int priority) {
    ThreadSlot* t = FindThread(id);
    if (!t) return -1;
    t->param.currentPriority = priority;
    return 0;
}

// The result is 0 in every case. An unknown id shows only as a record of zeros, while id 1 gets
// fixed values because it has no slot to copy from.
int Vantor_ReferThreadStatus(int id, EeThreadParam* status) {
    if (!status) return 0;
    std::memset(status, 0, sizeof *status);
    if (ThreadSlot* t = FindThread(id)) {
        *status = t->param;
    } else if (id == 1) {
        status->status = 1;
        status->initPriority = 32;
        status->currentPriority = 32;
    }
    return 0;
}

int Vantor_CreateSema(const EeSemaParam* param) {
    for (int i = 0; i < kSemaCount; ++i) {
        SemaSlot& s = s_semas[i];
        if (s.id != 0) continue;
        // A null record is accepted and gives a semaphore with count 0.
        Vantor_Sema* host = Vantor_SemaCreate(param ? param->initCount : 0);
        if (!host) return -1;
        s.sema = host;
        s.max_count = param ? param->maxCount : 0;
        s.id = i + 1;
        return s.id;
    }
    return -1;
}

int Vantor_DeleteSema(int id) {
    SemaSlot* s = FindSema(id);
    if (!s) return -1;
    Vantor_SemaDestroy(s->sema);
    *s = SemaSlot{};
    return 0;
}

int Vantor_SignalSema(int id) {
    SemaSlot* s = FindSema(id);
    if (!s || !s->sema) return -1;
    Vantor_SemaSignal(s->sema);
    return 0;
}

int Vantor_iSignalSema(int id) { return Vantor_SignalSema(id); }

int Vantor_WaitSema(int id) {
    SemaSlot* s = FindSema(id);
    if (!s || !s->sema) return -1;
    // A thread stopped at the gate stands there without the count it has
    // just taken: the gate's holder (the loader completing a request) may be
    // waiting for that count, and would otherwise wait for ever.
    for (;;) {
        // Say the count is 1 and the gate is held: the wait takes it to 0, the try fails, the
        // signal restores 1, and the caller stands at the gate. It then waits afresh, since
        // another thread may have taken the count meanwhile.
        Vantor_SemaWait(s->sema);
        if (VantorEeKernel::TryPassSuspendGate()) return 0;
        Vantor_SemaSignal(s->sema);
        VantorEeKernel::PassSuspendGate();
    }
}

// Neither blocks nor passes the suspend gate, so a polling thread is not stopped here.
int Vantor_PollSema(int id) {
    SemaSlot* s = FindSema(id);
    if (!s || !s->sema) return -1;
    return Vantor_SemaTryWait(s->sema) ? 0 : -1;
}

}  // extern "C"

namespace VantorEeKernel {

// Lets the gate unit check an id without seeing the table. False for id 1, so threads without a
// slot cannot be named in a suspend or resume.
bool ThreadExists(int id) { return FindThread(id) != nullptr; }

}  // namespace VantorEeKernel
