/*
 * Checks the EE kernel calls from the game thread: the thread and semaphore tables, semaphore
 * counts and the loader gate, starting, waking and suspending threads, interrupt handlers and the
 * GS mask. The tables and handler ids belong to the process, so the exact ids expected here hold
 * only if earlier cases gave back what they took. Cases that start EE threads hand the entry a
 * Worker, which reports through separate host semaphores, so the calls being tested are not also
 * the means of observing them.
 */
#include "ps2/eekernel.h"

#include "vantor/vantor_prim.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Deleting an EE thread detaches its host thread without joining it, so the
// host thread's record may still be alive when the test process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL3.so\n"; }

namespace {

// Upper bound for waits that should succeed, so the full time is spent only when something has
// gone wrong.
constexpr int kWaitMs = 5000;

void Noop(void*) {}

// Id 1 belongs to the game thread, which leaves 2 to 65 for the 64 threads created here. None is
// started, so the entry never runs and each can be deleted directly.
TEST(EeKernelTables, ThreadsAreNumberedTwoToSixtyFiveAndTheSixtyFifthIsRefused) {
    EeThreadParam p{};
    p.func = Noop;
    p.initPriority = 10;
    std::vector<int> ids;
    for (int i = 0; i < 64; ++i) ids.push_back(Vantor_CreateThread(&p));
    EXPECT_EQ(ids.front(), 2);
    EXPECT_EQ(ids.back(), 65);
    EXPECT_EQ(Vantor_CreateThread(&p), -1);

    EeThreadParam status{};
    // A priority change touches only the current priority. The initial one stays at 10, and the
    // status stays 0 because the thread was never started.
    EXPECT_EQ(Vantor_ChangeThreadPriority(5, 40), 0);
    EXPECT_EQ(Vantor_ReferThreadStatus(5, &status), 0);
    EXPECT_EQ(status.status, 0);
    EXPECT_EQ(status.initPriority, 10);
    EXPECT_EQ(status.currentPriority, 40);

    for (int id : ids) EXPECT_EQ(Vantor_DeleteThread(id), 0);
    // A deleted id is refused the second time, and so are a missing entry function and missing
    // parameters.
    EXPECT_EQ(Vantor_DeleteThread(2), -1);
    p.func = nullptr;
    EXPECT_EQ(Vantor_CreateThread(&p), -1);
    EXPECT_EQ(Vantor_CreateThread(nullptr), -1);
}

TEST(EeKernelTables, SemaphoresAreNumberedOneTo128AndFreedSlotsAreReused) {
    std::vector<int> ids;
    for (int i = 0; i < 128; ++i) ids.push_back(Vantor_CreateSema(nullptr));
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 128);
    EXPECT_EQ(Vantor_CreateSema(nullptr), -1);
    // With all 128 slots taken, 7 is the only one free, so the next semaphore must get it. The
    // list still contains 7, so the loop below deletes the new one as well.
    EXPECT_EQ(Vantor_DeleteSema(7), 0);
    EXPECT_EQ(Vantor_CreateSema(nullptr), 7);
    for (int id : ids) EXPECT_EQ(Vantor_DeleteSema(id), 0);
    // Once its semaphore is gone, an id has to fail at once. A wait that blocked here would hang
    // the test.
    EXPECT_EQ(Vantor_SignalSema(1), -1);
    EXPECT_EQ(Vantor_WaitSema(1), -1);
}

TEST(EeKernelSema, PollTakesACountWithoutBlocking) {
    EeSemaParam p{};
    p.initCount = 1;
    p.maxCount = 1;
    const int id = Vantor_CreateSema(&p);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Vantor_PollSema(id), 0);
    EXPECT_EQ(Vantor_PollSema(id), -1);
    // The maximum is recorded, never enforced.
    EXPECT_EQ(Vantor_SignalSema(id), 0);
    // The two signals take the count from 0 to 2 although the maximum is 1. The wait then leaves 1
    // and the poll leaves 0, so both succeed.
    EXPECT_EQ(Vantor_iSignalSema(id), 0);
    EXPECT_EQ(Vantor_WaitSema(id), 0);
    EXPECT_EQ(Vantor_PollSema(id), 0);
    EXPECT_EQ(Vantor_DeleteSema(id), 0);
}

// The state letter of one of this process's threads ('S' while it sleeps in
// a blocking call), or 0 when it cannot be read.
char TaskState(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The thread name stands in parentheses and may itself contain spaces or a closing
    // parenthesis, so the last one is sought. The state letter follows after one space: in "12 (a)
    // b) S 1" it is the S.
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

// A thread the gate stops holds no count of the semaphore it waited on: the
// loader completes a request inside the gate and may need that count (the
// sound heap's lock, taken by the game thread releasing a bank as the loader
// cancels the bank's load), and would wait for it for ever.
TEST(EeKernelSema, AThreadStoppedAtTheGateHoldsNoCountOfIt) {
    EeSemaParam p{};
    p.initCount = 1;
    p.maxCount = 1;
    const int id = Vantor_CreateSema(&p);
    ASSERT_GT(id, 0);
    // The gate is taken before the waiter exists, so the waiter cannot slip through it.
    Vantor_LoaderCriticalEnter();
    std::atomic<pid_t> tid{0};
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        // Published before the wait, so that the loop below knows which thread's state to read.
        tid = gettid();
        Vantor_WaitSema(id);
        returned = true;
        Vantor_SignalSema(id);
    });
    // The count was there to take, so once the waiter sleeps it stands at
    // the gate.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    bool asleep = false;
    while (!asleep && std::chrono::steady_clock::now() < until) {
        // While the id is still zero there is no thread to look up, and the state is not read.
        asleep = tid != 0 && TaskState(tid) == 'S';
        if (!asleep) std::this_thread::yield();
    }
    EXPECT_TRUE(asleep) << "the waiter never stopped at the gate";
    // This thread owns the gate, so its own poll can go through. It succeeds only if the sleeping
    // waiter has left the single count untouched.
    const bool taken = Vantor_PollSema(id) == 0;
    EXPECT_TRUE(taken) << "the waiter stands at the gate holding the count";
    EXPECT_FALSE(returned) << "the waiter passed a gate another thread holds";
    // Put back before the gate opens, or the waiter would find no count and the join would never
    // end.
    if (taken) Vantor_SignalSema(id);
    Vantor_LoaderCriticalLeave();
    waiter.join();
    EXPECT_TRUE(returned);
    // The waiter signals after its wait, so one count must be left once it has been joined.
    EXPECT_EQ(Vantor_PollSema(id), 0) << "the count was not given back";
    EXPECT_EQ(Vantor_DeleteSema(id), 0);
}

TEST(EeKernelThreads, TheGameThreadIsIdOneAndKeepsAnEarlyWakeup) {
    EXPECT_EQ(Vantor_GetThreadId(), 1);
    EeThreadParam status{};
    EXPECT_EQ(Vantor_ReferThreadStatus(1, &status), 0);
    EXPECT_EQ(status.status, 1);
    EXPECT_EQ(status.initPriority, 32);
    EXPECT_EQ(status.currentPriority, 32);
    EXPECT_EQ(Vantor_ReferThreadStatus(1, nullptr), 0);

    // The wake-up comes before the sleep, on the same thread. If it were lost, the sleep would
    // block with nobody left to end it.
    EXPECT_EQ(Vantor_WakeupThread(1), 0);
    EXPECT_EQ(Vantor_SleepThread(), 0);  // returns at once: the wake-up was kept
    EXPECT_EQ(Vantor_WakeupThread(99), -1);
}

// Shared by a test and the thread it starts. It lives on the test's stack, so the test must wait
// for done before returning. The sema field is an EE semaphore id, set only by the test that uses
// WaitingEntry.
struct Worker {
    Vantor_Sema* started = Vantor_SemaCreate(0);
    Vantor_Sema* done = Vantor_SemaCreate(0);
    int sema = -1;
    std::atomic<int> seen_id{0};
    std::atomic<int> argument_ok{0};
    ~Worker() {
        Vantor_SemaDestroy(started);
        Vantor_SemaDestroy(done);
    }
};

void SleepingEntry(void* arg) {
    auto* w = static_cast<Worker*>(arg);
    // Stored before started is signalled, so the test can read the id as soon as its wait returns.
    w->seen_id = Vantor_GetThreadId();
    w->argument_ok = 1;
    Vantor_SemaSignal(w->started);
    Vantor_SleepThread();
    Vantor_SemaSignal(w->done);
}

TEST(EeKernelThreads, AStartedThreadRunsItsEntryAndWakesUp) {
    Worker w;
    EeThreadParam p{};
    p.func = SleepingEntry;
    const int id = Vantor_CreateThread(&p);
    ASSERT_GT(id, 1);
    ASSERT_EQ(Vantor_StartThread(id, &w), 0);
    // A thread that has already been started is refused.
    EXPECT_EQ(Vantor_StartThread(id, &w), -1);
    ASSERT_TRUE(Vantor_SemaWaitTimeout(w.started, kWaitMs));
    EXPECT_EQ(w.seen_id.load(), id);
    EeThreadParam status{};
    Vantor_ReferThreadStatus(id, &status);
    EXPECT_EQ(status.status, 1);
    // The worker may not have reached its sleep yet. That order is harmless because an early
    // wake-up is kept.
    EXPECT_EQ(Vantor_WakeupThread(id), 0);
    EXPECT_TRUE(Vantor_SemaWaitTimeout(w.done, kWaitMs));
    // Terminating brings the status back to 0, the value of a thread not started, and the id stays
    // valid until it is deleted.
    EXPECT_EQ(Vantor_TerminateThread(id), 0);
    Vantor_ReferThreadStatus(id, &status);
    EXPECT_EQ(status.status, 0);
    EXPECT_EQ(Vantor_DeleteThread(id), 0);
}

void WaitingEntry(void* arg) {
    auto* w = static_cast<Worker*>(arg);
    Vantor_SemaSignal(w->started);
    Vantor_WaitSema(w->sema);
    Vantor_SemaSignal(w->done);
}

TEST(EeKernelThreads, ASuspendedThreadStaysBlockedUntilResumed) {
    Worker w;
    // Created without parameters, and the worker must block on it: an available count would let it
    // finish before the suspension.
    w.sema = Vantor_CreateSema(nullptr);
    EeThreadParam p{};
    p.func = WaitingEntry;
    const int id = Vantor_CreateThread(&p);
    ASSERT_EQ(Vantor_StartThread(id, &w), 0);
    ASSERT_TRUE(Vantor_SemaWaitTimeout(w.started, kWaitMs));

    // Two suspensions need two resumes. The signal arrives while the depth is 2, so the worker
    // stays silent at 2 and again at 1, and finishes only at 0. The two waits expected to time out
    // cost 150 ms on a passing run.
    EXPECT_EQ(Vantor_SuspendThread(id), 0);
    EXPECT_EQ(Vantor_SuspendThread(id), 0);  // the suspender may nest
    Vantor_SignalSema(w.sema);
    EXPECT_FALSE(Vantor_SemaWaitTimeout(w.done, 100));
    EXPECT_EQ(Vantor_ResumeThread(id), 0);
    EXPECT_FALSE(Vantor_SemaWaitTimeout(w.done, 50));
    EXPECT_EQ(Vantor_ResumeThread(id), 0);
    EXPECT_TRUE(Vantor_SemaWaitTimeout(w.done, kWaitMs));
    // A resume without a suspension releases nothing.
    EXPECT_EQ(Vantor_ResumeThread(id), 0);
    EXPECT_EQ(Vantor_SuspendThread(999), -1);
    EXPECT_EQ(Vantor_ResumeThread(999), -1);

    Vantor_DeleteThread(id);
    Vantor_DeleteSema(w.sema);
}

// Log of handler calls. The hundreds tell the handler and the rest the cause, so 103 is HandlerA
// called for cause 3.
std::vector<int> g_raised;
int HandlerA(int cause) {
    g_raised.push_back(100 + cause);
    return 0;
}
int HandlerB(int cause) {
    g_raised.push_back(200 + cause);
    return 0;
}

TEST(EeKernelIntc, HandlerIdsNeverRepeatAndOnlyEnabledCausesCallHandlers) {
    std::vector<int> ids;
    for (int i = 0; i < 16; ++i) ids.push_back(Vantor_AddIntcHandler(3, HandlerA, 0));
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 16);
    EXPECT_EQ(Vantor_AddIntcHandler(3, HandlerA, 0), -1);
    EXPECT_EQ(Vantor_AddIntcHandler(3, nullptr, 0), -1);
    EXPECT_EQ(Vantor_RemoveIntcHandler(4, 1), -1);  // cause must match too
    // Removing all 16 frees the room but not the numbers: the next handler gets 17, not 1.
    for (int id : ids) EXPECT_EQ(Vantor_RemoveIntcHandler(3, id), 0);
    EXPECT_EQ(Vantor_AddIntcHandler(3, HandlerA, 0), 17);
    EXPECT_EQ(Vantor_AddIntcHandler(5, HandlerB, 0), 18);

    Vantor_IntcRaise(3);
    EXPECT_TRUE(g_raised.empty());
    Vantor_EnableIntc(3);
    Vantor_IntcRaise(3);
    // Cause 5 has a handler but was not enabled, and cause 40 has no handler, so only the raise of
    // cause 3 is logged.
    Vantor_IntcRaise(5);
    Vantor_IntcRaise(40);
    EXPECT_EQ(g_raised, std::vector<int>{103});
    Vantor_DisableIntc(3);
    Vantor_IntcRaise(3);
    EXPECT_EQ(g_raised.size(), 1u);
    EXPECT_EQ(Vantor_RemoveIntcHandler(3, 17), 0);
    EXPECT_EQ(Vantor_RemoveIntcHandler(5, 18), 0);
}

TEST(EeKernelIntc, GsMaskSwapReturnsThePreviousMask) {
    EXPECT_EQ(Vantor_sceGsGetIMR(), 0u);
    // Each put returns what the one before it stored: first 0, then 0xFF00. The last mask, 1,
    // stays set after the case.
    EXPECT_EQ(Vantor_sceGsPutIMR(0xFF00), 0u);
    EXPECT_EQ(Vantor_sceGsPutIMR(0x1), 0xFF00u);
    EXPECT_EQ(Vantor_sceGsGetIMR(), 0x1u);
}

}  // namespace
