// The suspend gate, interrupt handlers and the kernel calls that do nothing
// on the host.
#include "ps2/eekernel.h"

#include "ps2/eekernel_internal.h"
#include "vantor/vantor_prim.h"

#include <atomic>
#include <mutex>

namespace {

constexpr int kIntcCount = 16;
constexpr int kCauseCount = 32;

struct IntcSlot {
    int32_t id;  // 0 free
    int32_t cause;
    EeIntcHandler handler;
};

IntcSlot s_intc[kIntcCount];
// Starts at 1 because 0 marks a free slot.
int32_t s_intc_next_id = 1;
// All causes start disabled, so a raise does nothing until Vantor_EnableIntc is called for it.
bool s_intc_enabled[kCauseCount];

std::once_flag s_gate_once;
Vantor_Mutex* s_loaderSuspendMutex;
// Lock levels taken by Vantor_SuspendThread and not yet given back. Those of
// Vantor_LoaderCriticalEnter are not counted.
std::atomic<int32_t> s_loaderSuspendDepth{0};

std::atomic<uintptr_t> s_gsImr{0};

Vantor_Mutex* Gate() {
    std::call_once(s_gate_once, [] { s_loaderSuspendMutex = Vantor_MutexCreate(); });
    return s_loaderSuspendMutex;
}

}  // namespace

namespace VantorEeKernel {

// Taking the lock and dropping it at once is the whole wait: the caller blocks as long as another
// thread holds the gate and keeps nothing afterwards.
void PassSuspendGate() {
    Vantor_Mutex* gate = Gate();
    Vantor_MutexLock(gate);
    Vantor_MutexUnlock(gate);
}

// Does not block, which lets Vantor_WaitSema hand its count back before it stops at the gate.
bool TryPassSuspendGate() {
    Vantor_Mutex* gate = Gate();
    if (!Vantor_MutexTryLock(gate)) return false;
    Vantor_MutexUnlock(gate);
    return true;
}

}  // namespace VantorEeKernel

extern "C" {

// The id is only checked for existence. There is one gate for the whole process, so every thread
// that reaches it stops, not just the one named. The calling thread becomes the holder and may
// itself have to wait for an earlier one.
int Vantor_SuspendThread(int id) {
    if (!VantorEeKernel::ThreadExists(id)) return -1;
    Vantor_Mutex* gate = Gate();
    if (!gate) return -1;
    Vantor_MutexLock(gate);
    s_loaderSuspendDepth.fetch_add(1);
    return 0;
}

int Vantor_ResumeThread(int id) {
    if (!VantorEeKernel::ThreadExists(id)) return -1;
    if (!s_loaderSuspendMutex) return -1;
    // Only the suspender may release: the depth counts its own lock levels.
    int32_t depth = s_loaderSuspendDepth.load();
    // Lowers the depth by one but never below 0; a failed exchange reloads depth and tries again.
    // From 2 it goes to 1 and one level is unlocked. From 0 nothing is unlocked, so a stray resume
    // cannot release a level the loader took.
    while (depth > 0 && !s_loaderSuspendDepth.compare_exchange_weak(depth, depth - 1)) {
    }
    // Here depth is still the value before the decrement, so 1 means that the last counted level
    // is released.
    if (depth > 0) Vantor_MutexUnlock(s_loaderSuspendMutex);
    return 0;
}

// Takes the same mutex as a suspension, so threads stop at the gate during the loader's critical
// section too. Each enter needs a leave on the same thread.
void Vantor_LoaderCriticalEnter(void) { Vantor_MutexLock(Gate()); }

void Vantor_LoaderCriticalLeave(void) {
    if (s_loaderSuspendMutex) Vantor_MutexUnlock(s_loaderSuspendMutex);
}

int Vantor_AddIntcHandler(int cause, EeIntcHandler handler, int) {
    if (!handler) return -1;
    for (auto& slot : s_intc) {
        if (slot.id != 0) continue;
        // The position argument is ignored: a handler goes into the first free slot, which may lie
        // before older handlers once one was removed.
        slot = {s_intc_next_id++, cause, handler};
        return slot.id;
    }
    return -1;
}

int Vantor_RemoveIntcHandler(int cause, int handler_id) {
    for (auto& slot : s_intc) {
        // Both id and cause must match, so an id given with the wrong cause removes nothing and
        // returns -1.
        if (slot.id != 0 && slot.id == handler_id && slot.cause == cause) {
            slot = IntcSlot{};
            return 0;
        }
    }
    return -1;
}

int Vantor_EnableIntc(int cause) {
    if (cause >= 0 && cause < kCauseCount) s_intc_enabled[cause] = true;
    return 0;
}

int Vantor_DisableIntc(int cause) {
    if (cause >= 0 && cause < kCauseCount) s_intc_enabled[cause] = false;
    return 0;
}

// Runs the matching handlers on the caller's thread, in slot order, and ignores what they return.
void Vantor_IntcRaise(int cause) {
    if (cause < 0 || cause >= kCauseCount || !s_intc_enabled[cause]) return;
    for (const auto& slot : s_intc)
        if (slot.id != 0 && slot.cause == cause && slot.handler) slot.handler(cause);
}

int Vantor_SetDebugHandler(int, void*) { return 0; }
int Vantor_AddDmacHandler(int, void*, int) { return 0; }
int Vantor_AddDmacHandler2(int, void*, int, void*) { return 0; }
int Vantor_EnableDmac(int) { return 0; }
void Vantor_FlushCache(int) {}

uintptr_t Vantor_sceGsGetIMR(void) { return s_gsImr.load(); }
// Swaps in one atomic step and returns the mask that was set before.
uintptr_t Vantor_sceGsPutIMR(uintptr_t mask) { return s_gsImr.exchange(mask); }

}  // extern "C"
