// The main processor's kernel calls: threads, semaphores, interrupt handlers
// and the suspend gate, answered with host threads and host semaphores.
//
// Every emulated thread is a real host thread running in parallel with the
// others. What the console did by holding one thread still (suspension) is
// done by one process-wide gate that a thread passes each time it returns
// from a blocking call. Ids are plain integers; -1 is the only failure value.
#pragma once

#include <cstdint>

extern "C" {

typedef void (*EeThreadEntry)(void* argument);

// The record the game fills to create a thread, and the status record that
// Vantor_ReferThreadStatus returns. Only status, the entry and the two
// priorities have an effect; the rest is carried and echoed back.
typedef struct EeThreadParam {
    int32_t status;  // 0 not running, 1 running
    EeThreadEntry func;
    void* stack;
    int32_t stackSize;
    void* gpReg;
    int32_t initPriority;
    int32_t currentPriority;
    uint32_t attr;
    uint32_t option;
    int32_t waitType;
    int32_t waitId;
    int32_t wakeupCount;
} EeThreadParam;

// Creation reads the initial and maximum counts only.
typedef struct EeSemaParam {
    int32_t count;
    int32_t maxCount;
    int32_t initCount;
    int32_t numWaitThreads;
    uint32_t attr;
    uint32_t option;
} EeSemaParam;

typedef int (*EeIntcHandler)(int cause);

// Threads: 64 slots, ids 2..65; id 1 is every thread without a slot (the
// game thread, the host main thread).
int Vantor_CreateThread(const EeThreadParam* param);
int Vantor_StartThread(int id, void* argument);
int Vantor_TerminateThread(int id);  // status 0 only; the host thread runs on
int Vantor_DeleteThread(int id);     // detaches, never joins
int Vantor_GetThreadId(void);
int Vantor_SleepThread(void);
int Vantor_WakeupThread(int id);
int Vantor_ChangeThreadPriority(int id, int priority);
int Vantor_ReferThreadStatus(int id, EeThreadParam* status);

// The suspend gate. A suspended thread stops at its next return from
// Vantor_WaitSema or Vantor_SleepThread until it is resumed.
int Vantor_SuspendThread(int id);
int Vantor_ResumeThread(int id);
void Vantor_LoaderCriticalEnter(void);
void Vantor_LoaderCriticalLeave(void);

// Semaphores: 128 slots, ids 1..128. The maximum count is recorded only.
int Vantor_CreateSema(const EeSemaParam* param);
int Vantor_DeleteSema(int id);
int Vantor_SignalSema(int id);
int Vantor_iSignalSema(int id);
int Vantor_WaitSema(int id);
int Vantor_PollSema(int id);  // 0 when a count was taken, else -1

// Interrupt handlers: 16 slots; handler ids count up from 1, never reused.
int Vantor_AddIntcHandler(int cause, EeIntcHandler handler, int position);
int Vantor_RemoveIntcHandler(int cause, int handler_id);
int Vantor_EnableIntc(int cause);
int Vantor_DisableIntc(int cause);
void Vantor_IntcRaise(int cause);

int Vantor_SetDebugHandler(int cause, void* handler);
int Vantor_AddDmacHandler(int channel, void* handler, int position);
int Vantor_AddDmacHandler2(int channel, void* handler, int position, void* argument);
int Vantor_EnableDmac(int channel);
void Vantor_FlushCache(int mode);

uintptr_t Vantor_sceGsGetIMR(void);
uintptr_t Vantor_sceGsPutIMR(uintptr_t mask);

}  // extern "C"
