// Always-on profiler of the game frame. The renderer opens and closes a
// profiled frame per game frame; the game's vblank wait, the mesh bridge, GS
// uploads and the renderer's steps time their work into phase slots and add
// to counters. Closed frames are folded into a statistics window that the
// overlay drains about once a second. With VANTOR_STUTTER_MS set to a
// positive number of milliseconds, every frame whose workload reaches it is
// appended as one line to "vantor_stutter.log" in the user folder.
//
// Times are host performance-counter ticks; reports are in milliseconds.
// Everything runs on the game thread.
#pragma once

#include <cstdint>

inline constexpr int VANTOR_PROFILER_PHASES = 21;
inline constexpr int VANTOR_PROFILER_COUNTERS = 26;
inline constexpr int VANTOR_PROFILER_TIMES = 27;

// Phase slots the stutter log names. Slots 1-5 are the world passes shown by
// the overlay, slot 15 the renderer's texture lookup.
inline constexpr int VANTOR_PHASE_SGD = 0;
inline constexpr int VANTOR_PHASE_ROOMLOAD = 6;
inline constexpr int VANTOR_PHASE_ROOMINIT = 7;
inline constexpr int VANTOR_PHASE_ROOMFURN = 8;
inline constexpr int VANTOR_PHASE_ROOMMDL = 9;
inline constexpr int VANTOR_PHASE_ROOMREG = 10;
inline constexpr int VANTOR_PHASE_MESHCPU = 11;
inline constexpr int VANTOR_PHASE_MESHLIT = 12;
inline constexpr int VANTOR_PHASE_MESHSKIN = 13;
inline constexpr int VANTOR_PHASE_GSUPLOAD = 14;
inline constexpr int VANTOR_PHASE_TEXLOOKUP = 15;
inline constexpr int VANTOR_PHASE_TEXMISS = 16;
inline constexpr int VANTOR_PHASE_RUPLOAD = 17;
inline constexpr int VANTOR_PHASE_RRECORD = 18;
inline constexpr int VANTOR_PHASE_RACQUIRE = 19;
inline constexpr int VANTOR_PHASE_RSUBMIT = 20;

// Order of the timed metrics in Vantor_ProfilerStats::time.
inline constexpr int VANTOR_PROFILER_FRAME_TIME = 0;
inline constexpr int VANTOR_PROFILER_WORKLOAD = 1;
inline constexpr int VANTOR_PROFILER_GAME_CPU = 2;
inline constexpr int VANTOR_PROFILER_VBLANK_WAIT = 3;
inline constexpr int VANTOR_PROFILER_PHASE0 = 4;  // phases 0..16 at 4..20
inline constexpr int VANTOR_PROFILER_RENDERER_WORK = 21;
inline constexpr int VANTOR_PROFILER_PHASE17 = 22;  // phases 17..20 at 22..25
inline constexpr int VANTOR_PROFILER_GPU_IDLE = 26;

struct Vantor_ProfilerTime {
    double average_ms;
    double maximum_ms;
};

struct Vantor_ProfilerCounterStat {
    double average;
    uint64_t maximum;
};

struct Vantor_ProfilerStats {
    Vantor_ProfilerTime time[VANTOR_PROFILER_TIMES];
    int32_t gpu_idle_waits;
    int32_t acquires;
    int32_t acquire_misses;
    int32_t drained;
    int32_t waits;
    int32_t deadline_misses;
    int32_t target;
    Vantor_ProfilerCounterStat counter[VANTOR_PROFILER_COUNTERS];
};

extern "C" {

void Vantor_ProfilerBeginFrame(void);
void Vantor_ProfilerBeginRenderer(void);
void Vantor_ProfilerEndFrame(void);
void Vantor_ProfilerReset(void);
uint64_t Vantor_ProfilerNow(void);

// A start tick, or 0 when no frame is open or the slot is not 0..20.
uint64_t Vantor_ProfilerBeginPhase(int slot);
// Ignored for a 0 start, a start before the open frame, or a bad slot.
void Vantor_ProfilerEndPhase(int slot, uint64_t begun);
void Vantor_ProfilerAddCounter(int index, uint64_t value);

void Vantor_ProfilerRecordGpuIdleWait(uint64_t ticks);
void Vantor_ProfilerRecordPresentWait(uint64_t ticks);
void Vantor_ProfilerRecordSwapchainAcquire(int missed);
void Vantor_ProfilerRecordVblankPacing(uint64_t ticks, int drained, int waited, int target);

// Up to 511 characters shown at the end of the frame's stutter-log line;
// null clears it.
void Vantor_ProfilerSetFrameNote(const char* text);

// Fills `out` from the window and empties the window; null does nothing.
void Vantor_ProfilerConsumeStats(Vantor_ProfilerStats* out);

}  // extern "C"

namespace VantorProfilerTest {
// Replaces the performance counter and its frequency; null restores each.
void SetClock(uint64_t (*now)(void), uint64_t (*frequency)(void));
// Makes the next folded frame read VANTOR_STUTTER_MS again and restarts the
// frame index.
void ResetStutterLog();
}  // namespace VantorProfilerTest
