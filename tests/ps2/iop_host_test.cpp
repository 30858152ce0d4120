/*
 * Checks the IOP kernel calls: thread and semaphore tables, the run lock that IOP threads hold
 * while they run, the memory arena, hardware timers and shutdown. Most cases run in one process
 * and share its tables and arena, so exact ids and addresses depend on what earlier cases left
 * behind. Threads report through host semaphores and atomics, which the test reads after waiting
 * for the signal. Shutdown cannot be undone, so it is tested in a child process.
 */
#include "ps2/iop_host.h"

#include "support/child.h"
#include "vantor/vantor_prim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

// The file's own names, apart from those of the other tests compiled with it.
namespace IopHostCases {

namespace {

// Limit for signals that should arrive, so a passing run does not wait this long.
constexpr int kWaitMs = 5000;

// Gives threads that are never started a valid entry, and an address to compare with the reported
// one.
void Nothing() {}

// All other fields stay zero, so a case sets only what it is about.
IopThreadParam Param(IopThreadEntry entry, int priority = 40) {
    IopThreadParam p{};
    p.thread = entry;
    p.priority = priority;
    return p;
}

TEST(IopKernelTables, ThreadAndSemaphoreTablesRefuseTheOneTooMany) {
    IopThreadParam p = Param(Nothing);
    for (int i = 1; i <= 32; ++i) EXPECT_EQ(Vantor_IopCreateThread(&p), i);
    EXPECT_EQ(Vantor_IopCreateThread(&p), -1);
    EXPECT_EQ(Vantor_IopCreateThread(nullptr), -1);
    IopSemaParam s{};
    for (int i = 1; i <= 64; ++i) EXPECT_EQ(Vantor_IopCreateSema(&s), i);
    EXPECT_EQ(Vantor_IopCreateSema(&s), -1);
    // With the table full, the freed slot is the only one left, so 10 must come back. The same
    // holds for thread 3 below.
    EXPECT_EQ(Vantor_IopDeleteSema(10), 0);
    EXPECT_EQ(Vantor_IopCreateSema(&s), 10);
    EXPECT_EQ(Vantor_IopDeleteThread(3), 0);
    EXPECT_EQ(Vantor_IopCreateThread(&p), 3);
    // The tables are the process's: the cases after this one need room.
    for (int i = 1; i <= 32; ++i) EXPECT_EQ(Vantor_IopDeleteThread(i), 0);
    for (int i = 1; i <= 64; ++i) EXPECT_EQ(Vantor_IopDeleteSema(i), 0);
}

TEST(IopKernelSema, PollAndCapFollowTheConsole) {
    IopSemaParam p{};
    p.initCount = 0;
    p.maxCount = 1;
    const int id = Vantor_IopCreateSema(&p);
    ASSERT_GT(id, 0);
    // Three results are kept apart: the semaphore's own id for success, -419 for a count of zero,
    // and -1 for an id that does not exist. Success is therefore not zero here, unlike the EE
    // poll.
    EXPECT_EQ(Vantor_IopPollSema(id), -419);
    EXPECT_EQ(Vantor_IopSignalSema(id), id);
    // The second signal still reports success although the cap drops it. That is why one poll
    // succeeds below and the next finds nothing.
    EXPECT_EQ(Vantor_IopSignalSema(id), id);  // capped at 1
    IopSemaInfo info{};
    EXPECT_EQ(Vantor_IopReferSemaStatus(id, &info), 0);
    EXPECT_EQ(info.maxCount, 1);
    EXPECT_EQ(info.currentCount, 1);
    EXPECT_EQ(Vantor_IopPollSema(id), id);
    EXPECT_EQ(Vantor_IopPollSema(id), -419);
    EXPECT_EQ(Vantor_IopPollSema(999), -1);
    EXPECT_EQ(Vantor_IopSignalSema(999), -1);
    EXPECT_EQ(Vantor_IopReferSemaStatus(id, nullptr), -1);

    // Without a cap every signal counts.
    IopSemaParam open{};
    // A maxCount of zero means no cap, so three signals give a count of 3.
    const int id2 = Vantor_IopCreateSema(&open);
    for (int i = 0; i < 3; ++i) Vantor_IopSignalSema(id2);
    Vantor_IopReferSemaStatus(id2, &info);
    EXPECT_EQ(info.currentCount, 3);
}

TEST(IopKernelThreads, OutsideIopThreadsTheIdIsZero) {
    EXPECT_EQ(Vantor_IopGetThreadId(), 0);
    IopThreadInfo info{};
    EXPECT_EQ(Vantor_IopReferThreadStatus(0, &info), -1);
    IopThreadParam p = Param(Nothing, 7);
    // Only its address matters: the option must come back unchanged in the thread's information.
    int marker = 0;
    p.option = &marker;
    const int id = Vantor_IopCreateThread(&p);
    EXPECT_EQ(Vantor_IopReferThreadStatus(id, &info), 0);
    EXPECT_EQ(info.option, reinterpret_cast<uintptr_t>(&marker));
    EXPECT_EQ(info.entry, reinterpret_cast<uintptr_t>(&Nothing));
    EXPECT_EQ(info.initPriority, 7);
    EXPECT_EQ(info.currentPriority, 7);
    // Both halves start at 1 so that the zero in the high one has to be written. One microsecond
    // counts as one clock unit, so 500 gives 500.
    IopSysClock clock{1, 1};
    Vantor_IopUSec2SysClock(500, &clock);
    EXPECT_EQ(clock.low, 500u);
    EXPECT_EQ(clock.hi, 0u);
}

// Two IOP threads: the first holds the run lock twice and blocks; the second
// can only run (and release it) if the block gave up every level.
struct NestedState {
    int sema = 0;
    Vantor_Sema* done = nullptr;
    // The depths start at -1 because 0 is a real depth and could not be told from a value never
    // recorded.
    std::atomic<int> depth_before{-1};
    std::atomic<int> depth_after_delay{-1};
    std::atomic<int> depth_after_wait{-1};
    std::atomic<int> self_id{-1};
    std::atomic<int> second_ran{0};
};
NestedState g_nested;

void NestedHolder() {
    // An entry already runs with one level of the lock held, so this makes two. NestedSignaller
    // takes no level itself and records 1.
    Vantor_IopBklEnter();
    g_nested.self_id = Vantor_IopGetThreadId();
    g_nested.depth_before = VantorIop::RunLockDepth();
    // The delay also blocks, so it must give up both levels and restore them before returning, as
    // the semaphore wait below does.
    Vantor_IopDelayThread(100);
    g_nested.depth_after_delay = VantorIop::RunLockDepth();
    // The signal comes from the second thread, which needs the run lock to run at all. If one
    // level were kept here, neither thread could go on and the test would time out.
    Vantor_IopWaitSema(g_nested.sema);
    g_nested.depth_after_wait = VantorIop::RunLockDepth();
    // Gives back only the level taken at the top, not the one the thread was started with.
    Vantor_IopBklLeave();
    Vantor_SemaSignal(g_nested.done);
}

void NestedSignaller() {
    g_nested.second_ran = VantorIop::RunLockDepth();
    Vantor_IopSignalSema(g_nested.sema);
}

TEST(IopRunLock, ABlockingCallReleasesEveryLevelAndRetakesThem) {
    Vantor_IopBklInit();
    IopSemaParam sp{};
    g_nested.sema = Vantor_IopCreateSema(&sp);
    // Created before either thread starts, since the holder signals it as its last step.
    g_nested.done = Vantor_SemaCreate(0);
    IopThreadParam a = Param(NestedHolder);
    IopThreadParam b = Param(NestedSignaller);
    const int ida = Vantor_IopCreateThread(&a);
    const int idb = Vantor_IopCreateThread(&b);
    ASSERT_EQ(Vantor_IopStartThread(ida, nullptr), 0);
    ASSERT_EQ(Vantor_IopStartThread(idb, nullptr), 0);
    ASSERT_TRUE(Vantor_SemaWaitTimeout(g_nested.done, kWaitMs));
    EXPECT_EQ(g_nested.self_id.load(), ida);
    EXPECT_EQ(g_nested.depth_before.load(), 2);
    EXPECT_EQ(g_nested.depth_after_delay.load(), 2);
    EXPECT_EQ(g_nested.depth_after_wait.load(), 2);
    EXPECT_EQ(g_nested.second_ran.load(), 1);
}

TEST(IopRunLock, SuspendAndResumeRestoreTheDepth) {
    Vantor_IopBklInit();
    // Suspending returns the number of levels given up, which is 0 when none is held. Resume must
    // be passed that same number to restore the depth.
    EXPECT_EQ(Vantor_IopBklSuspend(), 0);
    Vantor_IopBklEnter();
    Vantor_IopBklEnter();
    Vantor_IopBklEnter();
    EXPECT_EQ(Vantor_IopBklSuspend(), 3);
    EXPECT_EQ(VantorIop::RunLockDepth(), 0);
    Vantor_IopBklResume(3);
    EXPECT_EQ(VantorIop::RunLockDepth(), 3);
    {
        // The scoped form does the same: depth 3 drops to 0 inside the block and is 3 again once
        // the object is destroyed.
        VantorIop::RunLockReleased released;
        EXPECT_EQ(VantorIop::RunLockDepth(), 0);
    }
    EXPECT_EQ(VantorIop::RunLockDepth(), 3);
    for (int i = 0; i < 3; ++i) Vantor_IopBklLeave();
    // An unmatched leave must not push the depth below zero, or a later enter would count from the
    // wrong level.
    Vantor_IopBklLeave();  // nothing held: no effect
    EXPECT_EQ(VantorIop::RunLockDepth(), 0);
}

Vantor_Sema* g_runs;
std::atomic<int> g_run_count{0};
void CountingEntry() {
    ++g_run_count;
    Vantor_SemaSignal(g_runs);
}

Vantor_Sema* g_sleeper_up;
void SleepingEntry() {
    Vantor_SemaSignal(g_sleeper_up);
    Vantor_IopSleepThread();
}

TEST(IopKernelThreads, AFinishedThreadStartsAgainButARunningOneIsRefused) {
    Vantor_IopBklInit();
    g_runs = Vantor_SemaCreate(0);
    IopThreadParam p = Param(CountingEntry, 5);
    const int id = Vantor_IopCreateThread(&p);
    ASSERT_EQ(Vantor_IopStartThread(id, nullptr), 0);
    ASSERT_TRUE(Vantor_SemaWaitTimeout(g_runs, kWaitMs));
    // The same id is started again without being created anew, and the run count of 2 shows that
    // the entry ran both times.
    ASSERT_EQ(Vantor_IopStartThread(id, nullptr), 0);
    ASSERT_TRUE(Vantor_SemaWaitTimeout(g_runs, kWaitMs));
    EXPECT_EQ(g_run_count.load(), 2);
    EXPECT_EQ(Vantor_IopStartThread(999, nullptr), -1);

    g_sleeper_up = Vantor_SemaCreate(0);
    IopThreadParam s = Param(SleepingEntry, 80);
    const int sid = Vantor_IopCreateThread(&s);
    ASSERT_EQ(Vantor_IopStartThread(sid, nullptr), 0);
    // Waits until the sleeper is known to be running, so that the refusal below is for a started
    // thread.
    ASSERT_TRUE(Vantor_SemaWaitTimeout(g_sleeper_up, kWaitMs));
    EXPECT_EQ(Vantor_IopStartThread(sid, nullptr), -1);
    // Deleting a started thread reports success but removes nothing. The wake-up by the same id
    // shows this, as it would return -1 for an unknown thread.
    EXPECT_EQ(Vantor_IopDeleteThread(sid), 0);  // started: left alone
    EXPECT_EQ(Vantor_IopWakeupThread(sid), 0);
    EXPECT_EQ(Vantor_IopWakeupThread(999), -1);
}

TEST(IopMemory, BlocksAreRoundedClearedAndReused) {
    auto* a = static_cast<unsigned char*>(Vantor_IopAllocSysMemory(0, 1, nullptr));
    ASSERT_NE(a, nullptr);
    // Addresses must fit in 32 bits, and blocks start on 64-byte boundaries.
    EXPECT_LT(reinterpret_cast<uintptr_t>(a), uintptr_t{1} << 32);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 64, 0u);
    auto* b = static_cast<unsigned char*>(Vantor_IopAllocSysMemory(0, 1, nullptr));
    EXPECT_EQ(b - a, 64);  // one byte takes a 64-byte block
    // Dirties the block before it is freed, so the zeros found after the next allocation show that
    // memory is cleared when handed out.
    std::memset(a, 0xAB, 64);
    Vantor_IopFreeSysMemory(a);
    auto* c = static_cast<unsigned char*>(Vantor_IopAllocSysMemory(0, 64, nullptr));
    EXPECT_EQ(c, a);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(c[i], 0) << i;
    EXPECT_EQ(Vantor_IopAllocSysMemory(0, 0, nullptr), nullptr);

    // A small number such as 0x1000 counts as a bare offset, while a real block address and null
    // do not.
    EXPECT_EQ(Vantor_IopMemIsBareOffset(reinterpret_cast<void*>(0x1000)), 1);
    EXPECT_EQ(Vantor_IopMemIsBareOffset(a), 0);
    EXPECT_EQ(Vantor_IopMemIsBareOffset(nullptr), 0);

    // 100 bytes round up to two 64-byte units, or 128, so the later request for 128 fits the freed
    // block exactly and gets the same address.
    void* h = Vantor_IopAllocIopHeap(100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Vantor_IopMemIsBareOffset(h), 0);
    Vantor_IopFreeSysMemory(h);
    EXPECT_EQ(Vantor_IopAllocIopHeap(128), h);
    EXPECT_EQ(Vantor_IopAllocIopHeap(0), nullptr);
    // Blocks are still held at this point, yet the answer is the full 2 MiB: it does not follow
    // what is in use.
    EXPECT_EQ(Vantor_IopQueryMaxFreeMemSize(), 0x200000);
}

TEST(IopMemory, TheArenaRunsOutAndSaysSo) {
    // Takes 1 MiB blocks until one is refused. The limit of 100 ends the loop if none ever is, and
    // the upper bound below then fails. The blocks are not freed, so a case added after this one
    // finds little room.
    int blocks = 0;
    while (Vantor_IopAllocSysMemory(0, 1 << 20, nullptr) && blocks < 100) ++blocks;
    EXPECT_GE(blocks, 1);
    EXPECT_LE(blocks, 4);
}

struct TimerState {
    Vantor_Sema* tick = nullptr;
    std::atomic<int> ticks{0};
};
// Static because the handler keeps using the pointer it is given, on its own schedule.
TimerState g_timer;
uint32_t TimerHandler(void* arg) {
    auto* t = static_cast<TimerState*>(arg);
    ++t->ticks;
    Vantor_SemaSignal(t->tick);
    return 0;
}

TEST(IopTimers, ARunningTimerCallsItsHandlerUntilStopped) {
    g_timer.tick = Vantor_SemaCreate(0);
    int ids[4];
    // Four timers fill the table, so the fifth request is refused and 9 is an id that no timer
    // has.
    for (int i = 0; i < 4; ++i) ids[i] = Vantor_IopAllocHardTimer(0, 32, 1);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[3], 4);
    EXPECT_EQ(Vantor_IopAllocHardTimer(0, 32, 1), -1);
    EXPECT_EQ(Vantor_IopSetTimerHandler(9, 500, TimerHandler, &g_timer), -1);
    ASSERT_EQ(Vantor_IopSetTimerHandler(ids[0], 500, TimerHandler, &g_timer), 0);
    ASSERT_EQ(Vantor_IopStartHardTimer(ids[0]), 0);
    EXPECT_EQ(Vantor_IopStartHardTimer(ids[0]), -1);
    // One start has to yield several ticks, which shows that the timer repeats and does not fire
    // just once.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Vantor_SemaWaitTimeout(g_timer.tick, kWaitMs));
    EXPECT_EQ(Vantor_IopStopHardTimer(ids[0]), 0);
    EXPECT_EQ(Vantor_IopStopHardTimer(9), -1);
}

void SleepForever() { Vantor_IopSleepThread(); }
void WaitForever() {
    IopSemaParam p{};
    // The new semaphore has a count of zero and nobody else knows its id, so only the shutdown can
    // end this wait.
    Vantor_IopWaitSema(Vantor_IopCreateSema(&p));
}

// A shut-down IOP stays down for the rest of the process: the case runs in a
// child started for it.
void BlockedThreadsReleased() {
    Vantor_IopBklInit();
    IopThreadParam a = Param(SleepForever);
    IopThreadParam b = Param(WaitForever);
    // Nothing waits for the threads to block, so the shutdown may find them before, at or inside
    // their blocking call and has to release them in each case.
    ASSERT_EQ(Vantor_IopStartThread(Vantor_IopCreateThread(&a), nullptr), 0);
    ASSERT_EQ(Vantor_IopStartThread(Vantor_IopCreateThread(&b), nullptr), 0);
    Vantor_IopHostShutdown();  // joins both; hangs if either stays blocked
    EXPECT_EQ(Vantor_IopHostShouldShutdown(), 1);
    // After the shutdown a blocking call must fail at once. No one is left to wake the caller, so
    // a real sleep would hang the child.
    EXPECT_EQ(Vantor_IopSleepThread(), -1);
    EXPECT_EQ(Vantor_IopDelayThread(1), -1);
    IopSemaInfo info{};
    EXPECT_EQ(Vantor_IopReferSemaStatus(1, &info), -1);
}

// A failed expectation in the child does not reach the parent's test by itself, so the result of
// the action has to carry it.
TEST_CHILD_ACTION("iop-shutdown", BlockedThreadsReleasedInChild) {
    BlockedThreadsReleased();
    return TestChild::ChecksStatus();
}

TEST(IopShutdown, BlockedThreadsAreReleasedAndTablesCleared) { EXPECT_TRUE(TestChild::Passed("iop-shutdown")); }

}  // namespace

}  // namespace IopHostCases
