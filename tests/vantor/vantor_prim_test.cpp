/*
 * Checks the thread, semaphore, mutex, thread-local and local-time wrappers through their plain
 * handles. The cases that start a thread hand it data on the test's own stack: the thread stores a
 * result in a Probe and then signals its semaphore, and the test reads the result after that
 * signal. Those waits have a timeout, so a thread that never runs fails its case instead of
 * hanging the program.
 */
#include "vantor/vantor_prim.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct Probe {
    Vantor_Sema* done;
    std::atomic<int> value{0};
};

void SetValue(void* user) {
    auto* probe = static_cast<Probe*>(user);
    // Stored before the signal, because the waiter reads it as soon as the signal lets it through.
    probe->value = 42;
    Vantor_SemaSignal(probe->done);
}

TEST(HostPrimitives, NullHandlesAreHarmless) {
    EXPECT_EQ(Vantor_ThreadCreate(nullptr, nullptr, "x"), nullptr);
    EXPECT_EQ(Vantor_SemaTryWait(nullptr), 0);
    Vantor_SemaSignal(nullptr);
    Vantor_SemaWait(nullptr);
    Vantor_MutexLock(nullptr);
    Vantor_MutexUnlock(nullptr);
    Vantor_ThreadDetach(nullptr);
    EXPECT_EQ(Vantor_TlsGet(nullptr), nullptr);
    EXPECT_EQ(Vantor_GetLocalTime(nullptr), 0);
}

TEST(HostPrimitives, DetachingAtOnceStillRunsTheThreadWithItsArgument) {
    // The handle is freed before the thread may have started: the thread must
    // not depend on it.
    for (int i = 0; i < 20; ++i) {
        Probe probe;
        probe.done = Vantor_SemaCreate(0);
        Vantor_ThreadDetach(Vantor_ThreadCreate(SetValue, &probe, nullptr));
        ASSERT_EQ(Vantor_SemaWaitTimeout(probe.done, 10000), 1);
        EXPECT_EQ(probe.value, 42);
        Vantor_SemaDestroy(probe.done);
    }
}

TEST(HostPrimitives, SemaphoreCountsAndNegativeInitialCount) {
    // A negative initial count acts as zero: the two signals below allow two takes and no third.
    // If -5 were kept, two signals would only bring it to -3 and both takes would fail.
    Vantor_Sema* s = Vantor_SemaCreate(-5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Vantor_SemaTryWait(s), 0);
    Vantor_SemaSignal(s);
    Vantor_SemaSignal(s);
    EXPECT_EQ(Vantor_SemaTryWait(s), 1);
    EXPECT_EQ(Vantor_SemaTryWait(s), 1);
    EXPECT_EQ(Vantor_SemaTryWait(s), 0);
    Vantor_SemaDestroy(s);
}

TEST(HostPrimitives, MutexIsRecursive) {
    Vantor_Mutex* m = Vantor_MutexCreate();
    Vantor_MutexLock(m);
    Vantor_MutexLock(m);  // would deadlock if not recursive
    Vantor_MutexUnlock(m);
    Vantor_MutexUnlock(m);
    Vantor_MutexDestroy(m);
}

void ReadSlot(void* user) {
    auto* args = static_cast<std::pair<Vantor_Tls*, Probe*>*>(user);
    // 1 means this thread sees an empty slot, 2 that the creator's pointer shows through; the
    // initial 0 would mean that the thread never got here.
    args->second->value = Vantor_TlsGet(args->first) == nullptr ? 1 : 2;
    Vantor_SemaSignal(args->second->done);
}

TEST(HostPrimitives, ThreadLocalSlotsArePerThread) {
    Vantor_Tls* slot = Vantor_TlsCreate();
    EXPECT_EQ(Vantor_TlsGet(slot), nullptr);
    int here = 0;
    Vantor_TlsSet(slot, &here);
    EXPECT_EQ(Vantor_TlsGet(slot), &here);

    Probe probe;
    probe.done = Vantor_SemaCreate(0);
    // Lives on this stack, so the wait below must come before the function returns.
    std::pair<Vantor_Tls*, Probe*> args{slot, &probe};
    Vantor_ThreadDetach(Vantor_ThreadCreate(ReadSlot, &args, "tls"));
    ASSERT_EQ(Vantor_SemaWaitTimeout(probe.done, 10000), 1);
    EXPECT_EQ(probe.value, 1);
    Vantor_SemaDestroy(probe.done);
}

bool FailingClock(int64_t*) { return false; }

TEST(HostPrimitives, LocalTimeWithAFailingClockIsAllZero) {
    // Non-zero fields show that a failing clock clears them rather than leaving them as they were.
    Vantor_DateTime t{1, 2, 3, 4, 5, 6};
    VantorPrimTest::SetClock(FailingClock);
    EXPECT_EQ(Vantor_GetLocalTime(&t), 0);
    VantorPrimTest::SetClock(nullptr);
    EXPECT_EQ(t.year, 0);
    EXPECT_EQ(t.month, 0);
    EXPECT_EQ(t.day, 0);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);

    ASSERT_EQ(Vantor_GetLocalTime(&t), 1);
    EXPECT_GE(t.year, 2020);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
}

}  // namespace
