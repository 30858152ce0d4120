/*
 * Measures game frames in clock ticks and gathers them into a statistics window. Between
 * BeginFrame and EndFrame the recording calls add to g_frame; EndFrame has FoldFrame split the
 * span into game and renderer work, add it to g_window and log a line when the work reaches a set
 * threshold. BeginRenderer must come in between, or the frame is not counted. ConsumeStats turns
 * the window into milliseconds and empties it. The state is plain globals without a lock, so the
 * calls belong on one thread.
 */
#include "vantor/vantor_profiler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vantor/vantor_path.h"
#include "vantor/vantor_prim.h"

namespace {

// A start of 0 means that no frame is open, and the recording calls then do nothing; a
// renderer_start of 0 means the renderer has not begun. Times are in ticks.
struct FrameRecord {
    uint64_t start;
    uint64_t renderer_start;
    uint64_t phase[VANTOR_PROFILER_PHASES];
    uint64_t counter[VANTOR_PROFILER_COUNTERS];
    uint64_t vblank_wait;
    uint64_t gpu_idle;
    uint64_t present_wait;
    int32_t gpu_idle_waits, acquires, acquire_misses, drained, waits, deadline_misses;
    int32_t target;
};

// Sums and per-frame maxima of the frames folded since the last drain; target is that of the
// latest frame, not a sum.
struct Window {
    uint64_t time_total[VANTOR_PROFILER_TIMES];
    uint64_t time_max[VANTOR_PROFILER_TIMES];
    uint64_t counter_total[VANTOR_PROFILER_COUNTERS];
    uint64_t counter_max[VANTOR_PROFILER_COUNTERS];
    int32_t frames;
    int32_t gpu_idle_waits, acquires, acquire_misses, drained, waits, deadline_misses;
    int32_t target;
};

FrameRecord g_frame{};
Window g_window{};
// Tick at which the last frame closed, or 0. Starting the next frame there leaves no gap between
// the two.
uint64_t g_next_frame_start = 0;
char g_frame_note[512] = {};
double g_stutter_threshold_ms = -1.0;
bool g_stutter_env_read = false;
uint64_t g_stutter_frame_index = 0;

uint64_t (*g_now)(void) = Vantor_GetPerformanceCounter;
uint64_t (*g_frequency)(void) = Vantor_GetPerformanceFrequency;

void AddMetric(int index, uint64_t value) {
    g_window.time_total[index] += value;
    g_window.time_max[index] = std::max(g_window.time_max[index], value);
}

double TicksToMs(uint64_t ticks, uint64_t frequency) {
    return frequency ? static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency) : 0.0;
}

void ReadStutterThreshold() {
    g_stutter_env_read = true;
    g_stutter_threshold_ms = -1.0;
    const char* text = std::getenv("VANTOR_STUTTER_MS");
    if (!text || !*text) return;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Text after the number is ignored, so 20ms counts as 20. Text without a number, a negative
    // value or NaN leaves logging off, and so does 0, because FoldFrame asks for a threshold above
    // 0.
    if (end != text && value >= 0.0) g_stutter_threshold_ms = value;
}

// Reads g_frame, so it must run before EndFrame clears it. The file is opened and closed for each
// line, and a line that cannot be written is dropped without an error.
void WriteStutterLine(double work_ms, double paced_ms, uint64_t frequency) {
    char path[1024];
    if (!Vantor_PathPrepareUser("vantor_stutter.log", path, sizeof(path))) return;
    FILE* f = std::fopen(path, "a");
    if (!f) return;
    auto ms = [&](uint64_t ticks) { return TicksToMs(ticks, frequency); };
    const uint64_t* p = g_frame.phase;
    std::fprintf(f,
                 "frame %llu  work %8.2f  paced %8.2f  sgd %7.2f  meshcpu %7.2f  meshlit %7.2f  meshskin %7.2f  "
                 "texmiss %7.2f  gsupload %7.2f  roomload %7.2f  roominit %7.2f  roomfurn %7.2f  roommdl %7.2f  "
                 "roomreg %7.2f  rupload %7.2f  rrecord %7.2f  racquire %7.2f  rsubmit %7.2f  gpuidle %7.2f  "
                 "pwait %7.2f | %s\n",
                 static_cast<unsigned long long>(g_stutter_frame_index), work_ms, paced_ms,
                 ms(p[VANTOR_PHASE_SGD]), ms(p[VANTOR_PHASE_MESHCPU]), ms(p[VANTOR_PHASE_MESHLIT]),
                 ms(p[VANTOR_PHASE_MESHSKIN]), ms(p[VANTOR_PHASE_TEXMISS]), ms(p[VANTOR_PHASE_GSUPLOAD]),
                 ms(p[VANTOR_PHASE_ROOMLOAD]), ms(p[VANTOR_PHASE_ROOMINIT]), ms(p[VANTOR_PHASE_ROOMFURN]),
                 ms(p[VANTOR_PHASE_ROOMMDL]), ms(p[VANTOR_PHASE_ROOMREG]), ms(p[VANTOR_PHASE_RUPLOAD]),
                 ms(p[VANTOR_PHASE_RRECORD]), ms(p[VANTOR_PHASE_RACQUIRE]), ms(p[VANTOR_PHASE_RSUBMIT]),
                 ms(g_frame.gpu_idle), ms(g_frame.present_wait), g_frame_note);
    std::fclose(f);
}

void FoldFrame(uint64_t end) {
    const uint64_t s = g_frame.start, r = g_frame.renderer_start;
    // Skips a frame that was not opened, did not reach the renderer (r is 0) or has ticks out of
    // order, for which the subtractions below would wrap around.
    if (s == 0 || r < s || end < r) return;
    const uint64_t game_span = r - s, renderer_span = end - r;
    // With s 1000, r 1600, end 2000, a vblank wait of 200 and a present wait of 100, game CPU is
    // 400, renderer work 300, workload 700 and frame time 1000. A wait longer than its span gives
    // 0 instead of wrapping.
    const uint64_t game_cpu = g_frame.vblank_wait < game_span ? game_span - g_frame.vblank_wait : 0;
    const uint64_t renderer_work = g_frame.present_wait < renderer_span ? renderer_span - g_frame.present_wait : 0;
    const uint64_t workload = game_cpu + renderer_work;
    const uint64_t frame_time = end - s;

    AddMetric(VANTOR_PROFILER_FRAME_TIME, frame_time);
    AddMetric(VANTOR_PROFILER_WORKLOAD, workload);
    AddMetric(VANTOR_PROFILER_GAME_CPU, game_cpu);
    AddMetric(VANTOR_PROFILER_VBLANK_WAIT, g_frame.vblank_wait);
    for (int i = 0; i <= 16; ++i) AddMetric(VANTOR_PROFILER_PHASE0 + i, g_frame.phase[i]);
    AddMetric(VANTOR_PROFILER_RENDERER_WORK, renderer_work);
    // These phases sit one place further on, as index 21 holds the renderer work: phase 18 goes to
    // 22 + 1 = 23.
    for (int i = 17; i <= 20; ++i) AddMetric(VANTOR_PROFILER_PHASE17 + (i - 17), g_frame.phase[i]);
    AddMetric(VANTOR_PROFILER_GPU_IDLE, g_frame.gpu_idle);
    for (int i = 0; i < VANTOR_PROFILER_COUNTERS; ++i) {
        g_window.counter_total[i] += g_frame.counter[i];
        g_window.counter_max[i] = std::max(g_window.counter_max[i], g_frame.counter[i]);
    }
    g_window.frames += 1;
    g_window.gpu_idle_waits += g_frame.gpu_idle_waits;
    g_window.acquires += g_frame.acquires;
    g_window.acquire_misses += g_frame.acquire_misses;
    g_window.drained += g_frame.drained;
    g_window.waits += g_frame.waits;
    g_window.deadline_misses += g_frame.deadline_misses;
    g_window.target = g_frame.target;

    if (!g_stutter_env_read) ReadStutterThreshold();
    g_stutter_frame_index += 1;
    const uint64_t frequency = g_frequency();
    if (g_stutter_threshold_ms > 0.0 && frequency != 0) {
        const double work_ms = TicksToMs(workload, frequency);
        if (work_ms >= g_stutter_threshold_ms) WriteStutterLine(work_ms, TicksToMs(frame_time, frequency), frequency);
    }
}

}  // namespace

namespace VantorProfilerTest {
void SetClock(uint64_t (*now)(void), uint64_t (*frequency)(void)) {
    g_now = now ? now : Vantor_GetPerformanceCounter;
    g_frequency = frequency ? frequency : Vantor_GetPerformanceFrequency;
}
void ResetStutterLog() {
    g_stutter_env_read = false;
    g_stutter_threshold_ms = -1.0;
    g_stutter_frame_index = 0;
}
}  // namespace VantorProfilerTest

extern "C" {

void Vantor_ProfilerBeginFrame(void) {
    g_frame = FrameRecord{};
    g_frame.start = g_next_frame_start != 0 ? g_next_frame_start : g_now();
    g_next_frame_start = 0;
}

void Vantor_ProfilerBeginRenderer(void) {
    // Only the first call in a frame counts, so later ones cannot move the border between game and
    // renderer time.
    if (g_frame.start != 0 && g_frame.renderer_start == 0) g_frame.renderer_start = g_now();
}

void Vantor_ProfilerEndFrame(void) {
    // One reading ends this frame and starts the next. Time spent before the next BeginFrame
    // counts in that next frame, but phases and counters recorded meanwhile are dropped, as no
    // frame is open.
    const uint64_t now = g_now();
    FoldFrame(now);
    g_frame = FrameRecord{};
    g_next_frame_start = now;
}

void Vantor_ProfilerReset(void) {
    // Otherwise the time since the last EndFrame would be charged to the next frame.
    g_next_frame_start = 0;
    g_frame = FrameRecord{};
    g_window = Window{};
}

uint64_t Vantor_ProfilerNow(void) { return g_now(); }

uint64_t Vantor_ProfilerBeginPhase(int slot) {
    if (g_frame.start == 0 || slot < 0 || slot >= VANTOR_PROFILER_PHASES) return 0;
    return g_now();
}

void Vantor_ProfilerEndPhase(int slot, uint64_t begun) {
    if (begun == 0 || g_frame.start == 0 || begun < g_frame.start) return;
    if (slot < 0 || slot >= VANTOR_PROFILER_PHASES) return;
    const uint64_t now = g_now();
    // Adds up, so a slot may be timed many times a frame; phases nested in each other both keep
    // their full time.
    if (now >= begun) g_frame.phase[slot] += now - begun;
}

void Vantor_ProfilerAddCounter(int index, uint64_t value) {
    if (g_frame.start == 0 || index < 0 || index >= VANTOR_PROFILER_COUNTERS) return;
    g_frame.counter[index] += value;
}

// Idle time is reported on its own and, unlike the present wait, is not taken off the renderer
// work.
void Vantor_ProfilerRecordGpuIdleWait(uint64_t ticks) {
    if (g_frame.start == 0) return;
    g_frame.gpu_idle += ticks;
    g_frame.gpu_idle_waits += 1;
}

void Vantor_ProfilerRecordPresentWait(uint64_t ticks) {
    if (g_frame.start != 0) g_frame.present_wait += ticks;
}

void Vantor_ProfilerRecordSwapchainAcquire(int missed) {
    if (g_frame.start == 0) return;
    g_frame.acquires += 1;
    if (missed) g_frame.acquire_misses += 1;
}

// Several calls in a frame add up, except target, where the last one holds. With a target of 2, 2
// drained vblanks count as a missed deadline and 1 does not; a target of 0 never counts as missed.
void Vantor_ProfilerRecordVblankPacing(uint64_t ticks, int drained, int waited, int target) {
    if (g_frame.start == 0) return;
    const int32_t clamped_target = std::max(target, 0), clamped_drained = std::max(drained, 0);
    g_frame.vblank_wait += ticks;
    g_frame.target = clamped_target;
    g_frame.drained += clamped_drained;
    g_frame.waits += std::max(waited, 0);
    // The frame had used up its vblanks before it began to wait.
    if (clamped_target > 0 && clamped_drained >= clamped_target) g_frame.deadline_misses += 1;
}

void Vantor_ProfilerSetFrameNote(const char* text) {
    if (!text) {
        g_frame_note[0] = '\0';
        return;
    }
    std::snprintf(g_frame_note, sizeof(g_frame_note), "%s", text);
}

void Vantor_ProfilerConsumeStats(Vantor_ProfilerStats* out) {
    if (!out) return;
    *out = Vantor_ProfilerStats{};
    const uint64_t frequency = g_frequency();
    const int32_t frames = g_window.frames;
    for (int i = 0; i < VANTOR_PROFILER_TIMES; ++i) {
        // Times stay 0 without a frequency, while the counts below are still filled.
        if (frequency == 0) continue;
        const double f = static_cast<double>(frequency);
        // For example, 30,000 ticks over 2 frames at 1,000,000 ticks a second average 15 ms.
        out->time[i].average_ms =
            frames > 0 ? static_cast<double>(g_window.time_total[i]) * 1000.0 / (frames * f) : 0.0;
        out->time[i].maximum_ms = static_cast<double>(g_window.time_max[i]) * 1000.0 / f;
    }
    out->gpu_idle_waits = g_window.gpu_idle_waits;
    out->acquires = g_window.acquires;
    out->acquire_misses = g_window.acquire_misses;
    out->drained = g_window.drained;
    out->waits = g_window.waits;
    out->deadline_misses = g_window.deadline_misses;
    out->target = g_window.target;
    for (int i = 0; i < VANTOR_PROFILER_COUNTERS; ++i) {
        out->counter[i].average = frames > 0 ? static_cast<double>(g_window.counter_total[i]) / frames : 0.0;
        out->counter[i].maximum = g_window.counter_max[i];
    }
    g_window = Window{};
}

}  // extern "C"
