// The IOP run lock. Only one IOP thread runs at a time: each holds this lock
// while it runs, and blocking calls give it up completely.
#include "ps2/iop_host.h"

#include "vantor/vantor_prim.h"

#include <atomic>
#include <mutex>

namespace {

std::once_flag s_bkl_once;
std::atomic<Vantor_Mutex*> iop_bkl{nullptr};
thread_local int iop_bkl_tls;  // the caller's depth

}  // namespace

extern "C" {

void Vantor_IopBklInit(void) {
    std::call_once(s_bkl_once, [] { iop_bkl.store(Vantor_MutexCreate()); });
}

void Vantor_IopBklEnter(void) {
    Vantor_Mutex* m = iop_bkl.load();
    if (!m) return;
    Vantor_MutexLock(m);
    ++iop_bkl_tls;
}

void Vantor_IopBklLeave(void) {
    Vantor_Mutex* m = iop_bkl.load();
    if (!m || iop_bkl_tls <= 0) return;
    --iop_bkl_tls;
    Vantor_MutexUnlock(m);
}

int Vantor_IopBklSuspend(void) {
    Vantor_Mutex* m = iop_bkl.load();
    int levels = iop_bkl_tls;
    if (!m || levels <= 0) return 0;
    iop_bkl_tls = 0;
    for (int i = 0; i < levels; ++i) Vantor_MutexUnlock(m);
    return levels;
}

void Vantor_IopBklResume(int levels) {
    Vantor_Mutex* m = iop_bkl.load();
    if (!m || levels <= 0) return;
    for (int i = 0; i < levels; ++i) Vantor_MutexLock(m);
    iop_bkl_tls = levels;
}

}  // extern "C"

namespace VantorIop {

RunLockReleased::RunLockReleased() : levels_(Vantor_IopBklSuspend()) {}

RunLockReleased::~RunLockReleased() { Vantor_IopBklResume(levels_); }

int RunLockDepth() { return iop_bkl_tls; }

}  // namespace VantorIop
