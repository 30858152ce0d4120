// The sound processor's kernel calls (threads, semaphores, sleep and delay,
// hardware timers, interrupt state, memory) for the sound and streaming
// driver compiled natively.
//
// The driver was written for one processor where only one of its threads ran
// at a time. Here its threads are host threads, so each holds the IOP run lock
// while it runs and releases it only inside blocking calls: every blocking
// call and every disc read gives up all the levels its caller holds and takes
// them back afterwards (VantorIop::RunLockReleased).
//
// IOP memory lies at host addresses below 4 GiB, so that IOP addresses fit
// the driver's 32-bit address fields.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

typedef void (*IopThreadEntry)(void);
typedef uint32_t (*IopTimerHandler)(void* argument);  // new period in us; 0 keeps it

typedef struct IopThreadParam {
    uint32_t attr;
    void* option;  // the thread's work pointer
    IopThreadEntry thread;
    int32_t stackSize;  // not used
    int32_t priority;   // lower is more urgent
} IopThreadParam;

// The console's thread-information layout in its 64-bit form. Only option,
// entry and the two priorities are filled.
typedef struct IopThreadInfo {
    uint32_t attr;
    uintptr_t option;
    int32_t status;
    uintptr_t entry;
    uintptr_t stack;
    int32_t stackSize;
    uintptr_t gpReg;
    int32_t initPriority;
    int32_t currentPriority;
    int32_t waitType;
    int32_t waitId;
    int32_t wakeupCount;
    uint32_t runClocks[2];
    uint32_t intrPreemptCount;
    uint32_t threadPreemptCount;
    uint32_t releaseCount;
} IopThreadInfo;

typedef struct IopSemaParam {
    uint32_t attr;
    uint32_t option;
    int32_t initCount;
    int32_t maxCount;  // 0 or less: no cap
} IopSemaParam;

typedef struct IopSemaInfo {
    uint32_t attr;
    uint32_t option;
    int32_t initCount;
    int32_t maxCount;
    int32_t currentCount;
    int32_t numWaitThreads;
} IopSemaInfo;

typedef struct IopSysClock {
    uint32_t low;
    uint32_t hi;
} IopSysClock;

// Run lock.
void Vantor_IopBklInit(void);
void Vantor_IopBklEnter(void);
void Vantor_IopBklLeave(void);
int Vantor_IopBklSuspend(void);  // releases every level held; returns how many
void Vantor_IopBklResume(int levels);

// Threads: 32 slots, ids from 1.
int Vantor_IopCreateThread(const IopThreadParam* param);
int Vantor_IopStartThread(int id, void* argument);
int Vantor_IopDeleteThread(int id);
void Vantor_IopExitThread(void);
int Vantor_IopTerminateThread(int id);
int Vantor_IopGetThreadId(void);  // 0 outside IOP threads
int Vantor_IopReferThreadStatus(int id, IopThreadInfo* info);
int Vantor_IopSleepThread(void);
int Vantor_IopWakeupThread(int id);
int Vantor_IopDelayThread(int microseconds);
int Vantor_IopUSec2SysClock(uint32_t microseconds, IopSysClock* clock);

// Semaphores: 64 slots, ids from 1. Signal, wait and poll return the id.
int Vantor_IopCreateSema(const IopSemaParam* param);
int Vantor_IopDeleteSema(int id);
int Vantor_IopSignalSema(int id);
int Vantor_IopWaitSema(int id);
int Vantor_IopPollSema(int id);  // -419 when the count is 0
int Vantor_IopReferSemaStatus(int id, IopSemaInfo* info);

// Hardware timers: 4 slots, ids 1..4. Handlers run on an "iop-timer" thread
// without the run lock: they may only signal semaphores and wake threads.
int Vantor_IopAllocHardTimer(int source, int size, int prescale);
int Vantor_IopSetTimerHandler(int id, uint32_t period_us, IopTimerHandler handler, void* argument);
int Vantor_IopSetupHardTimer(int id, int source, int mode, int prescale);
int Vantor_IopStartHardTimer(int id);
int Vantor_IopStopHardTimer(int id);

// Interrupt state and the rest.
int Vantor_IopEnableIntr(int line);
int Vantor_IopCpuSuspendIntr(int* old_state);
void Vantor_IopCpuResumeIntr(int old_state);
void Vantor_IopFlushDcache(void);
int Vantor_IopLseek(int fd, int offset, int whence);

// Memory.
void* Vantor_IopAllocSysMemory(int type, int size, void* address);
void* Vantor_IopAllocIopHeap(int size);
void Vantor_IopFreeSysMemory(void* address);
int Vantor_IopQueryMaxFreeMemSize(void);
int Vantor_IopQueryTotalFreeMemSize(void);
int Vantor_IopMemIsBareOffset(const void* address);

int Vantor_IopHostShouldShutdown(void);
void Vantor_IopHostShutdown(void);

}  // extern "C"

namespace VantorIop {

// Gives up every level of the run lock the caller holds for its lifetime and
// takes them back on destruction. Every blocking IOP call and every disc read
// goes through this, so none can forget to release or retake.
class RunLockReleased {
public:
    RunLockReleased();
    ~RunLockReleased();
    RunLockReleased(const RunLockReleased&) = delete;
    RunLockReleased& operator=(const RunLockReleased&) = delete;

private:
    int levels_;
};

// The caller's current run-lock depth.
int RunLockDepth();

}  // namespace VantorIop
