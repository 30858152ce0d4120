// IOP semaphores, with the console's optional cap on the count.
#include "ps2/iop_host_internal.h"

#include <cstring>

namespace VantorIop {

namespace {

// Maps small integer ids to counting semaphores built on a mutex and a condition variable. The
// create and delete calls take TableLock(), while signalling, waiting and polling look the id up
// without it and rely on the semaphore's own mutex for the count. Once iop_shutdown is set, a
// waiter that wakes reports -1 instead of its id.
struct SemaSlot {
    int32_t id;  // 0 free, else index + 1
    CountingSema* sema;
};

SemaSlot iop_semas[kSemaCount];

SemaSlot* FindSema(int id) {
    if (id <= 0) return nullptr;
    for (auto& s : iop_semas)
        if (s.id == id) return &s;
    return nullptr;
}

}  // namespace

bool CountingSema::Signal() {
    std::lock_guard lock(mutex_);
    // A cap of 0 or less means no limit.
    if (max_ > 0 && count_ >= max_) return false;
    ++count_;
    cv_.notify_one();
    return true;
}

void CountingSema::Wait() {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and signals that arrived before the wait began.
    cv_.wait(lock, [this] { return count_ > 0; });
    --count_;
}

bool CountingSema::TryWait() {
    std::lock_guard lock(mutex_);
    if (count_ <= 0) return false;
    --count_;
    return true;
}

int CountingSema::Count() {
    std::lock_guard lock(mutex_);
    return count_;
}

void SignalAllSemas(int times) {
    // Under the table's lock: a thread may be creating or deleting one.
    std::lock_guard lock(TableLock());
    for (auto& s : iop_semas) {
        if (!s.sema) continue;
        // The cap would swallow these; blocked waiters must all wake.
        for (int i = 0; i < times; ++i) {
            // At the cap, one count is taken and put back so that the condition variable is
            // notified: with cap 1 and count 1 the count goes 1, 0, 1.
            if (!s.sema->Signal()) {
                s.sema->TryWait();
                s.sema->Signal();
            }
        }
    }
}

// Takes no lock and destroys the semaphores, so no thread may still be waiting on one.
void ClearSemas() {
    for (auto& s : iop_semas) {
        delete s.sema;
        s = SemaSlot{};
    }
}

}  // namespace VantorIop

using namespace VantorIop;

extern "C" {

int Vantor_IopCreateSema(const IopSemaParam* param) {
    if (!param) return -1;
    std::lock_guard lock(TableLock());
    for (int i = 0; i < kSemaCount; ++i) {
        SemaSlot& s = iop_semas[i];
        if (s.id != 0) continue;
        s.sema = new CountingSema(param->initCount, param->maxCount);
        s.id = i + 1;
        return s.id;
    }
    return -1;
}

int Vantor_IopDeleteSema(int id) {
    std::lock_guard lock(TableLock());
    if (SemaSlot* s = FindSema(id)) {
        delete s->sema;
        *s = SemaSlot{};
    }
    return 0;
}

int Vantor_IopSignalSema(int id) {
    SemaSlot* s = FindSema(id);
    if (!s || !s->sema) return -1;
    // A signal dropped at the cap still returns the id.
    s->sema->Signal();
    return id;
}

int Vantor_IopWaitSema(int id) {
    if (iop_shutdown.load()) return -1;
    SemaSlot* s = FindSema(id);
    if (!s || !s->sema) return -1;
    {
        // Other IOP threads need the run lock to reach their signal call, so blocking while
        // holding it would deadlock.
        RunLockReleased released;
        s->sema->Wait();
    }
    return iop_shutdown.load() ? -1 : id;
}

int Vantor_IopPollSema(int id) {
    SemaSlot* s = FindSema(id);
    if (!s || !s->sema) return -1;
    return s->sema->TryWait() ? id : -419;
}

int Vantor_IopReferSemaStatus(int id, IopSemaInfo* info) {
    SemaSlot* s = FindSema(id);
    if (!s || !s->sema || !info) return -1;
    std::memset(info, 0, sizeof *info);
    info->maxCount = s->sema->Max();
    info->currentCount = s->sema->Count();
    return 0;
}

}  // extern "C"
