// Shared by the IOP kernel's units.
#pragma once

#include "ps2/iop_host.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

struct SDL_Thread;

namespace VantorIop {

// A counting semaphore with an optional cap, whose count can be read.
class CountingSema {
public:
    explicit CountingSema(int initial, int max_count) : count_(initial < 0 ? 0 : initial), max_(max_count) {}
    // False when a positive cap has been reached (the signal is dropped).
    bool Signal();
    void Wait();
    bool TryWait();
    int Count();
    int Max() const { return max_; }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int count_;
    int max_;
};

struct ThreadSlot {
    int32_t id;  // 0 free, else index + 1
    IopThreadEntry entry;
    void* option;
    int32_t priority;
    SDL_Thread* host;
    CountingSema* wake;
    std::atomic<int32_t> started;
    std::atomic<int32_t> exited;
    int32_t start_in_progress;
};

constexpr int kThreadCount = 32;
constexpr int kSemaCount = 64;

// Guards creating, starting, deleting and allocating. The run lock may be
// held when this is taken, never the other way round.
std::mutex& TableLock();
ThreadSlot* Threads();
ThreadSlot* FindThread(int id);
ThreadSlot* CurrentThread();
void ClearSemas();
void SignalAllSemas(int times);
void StopAllTimers(bool join);
extern std::atomic<int32_t> iop_shutdown;

}  // namespace VantorIop
