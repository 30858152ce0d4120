// The profiler history ring and the series each sample holds.
#include "vantor/debug/vantor_ui_history.h"

#include <algorithm>

#include "vantor/debug/vantor_ui.h"

namespace VantorUi {

// Both flags are plain switches that the menu also reads and writes. Nothing in this file checks
// the pause flag before storing a sample, so whoever calls AppendHistory decides whether a paused
// history keeps growing.
bool g_pause_performance_history = false;
bool g_follow_performance_history = true;

namespace {

// The samples form a ring in static storage, written in place without allocation. The count says
// how many slots are valid, next is the slot written next, and an origin of 0 means that no time
// base is set yet.
ProfilerHistorySample g_profiler_history[kProfilerHistorySize];
int g_profiler_history_count = 0;
int g_profiler_history_next = 0;
uint64_t g_profiler_history_origin = 0;

}  // namespace

// The numbers index the profiler's own time and counter arrays, so they must stay in step with the
// order in which those are filled. Slots that are plotted as one series take either the average or
// the maximum, and the others take both.
void FillHistorySample(const PerformanceStats& stats, ProfilerHistorySample& s) {
    const Vantor_ProfilerTime* t = stats.profiler.time;
    const Vantor_ProfilerCounterStat* w = stats.profiler.counter;
    s.frame_avg = t[0].average_ms;
    s.frame_max = t[0].maximum_ms;
    s.workload_avg = t[1].average_ms;
    s.workload_max = t[1].maximum_ms;
    s.game_cpu_avg = t[2].average_ms;
    s.game_cpu_max = t[2].maximum_ms;
    s.vblank_gate = t[3].average_ms;
    // The target counts 60 Hz fields, so 2 becomes 2 * 1000 / 60 = 33.3 ms. Anything below 1 plots
    // as 0.
    s.pacing_target = stats.profiler.target < 1 ? 0.0 : stats.profiler.target * 1000.0 / 60.0;
    s.sgd_avg = t[4].average_ms;
    s.sgd_max = t[4].maximum_ms;
    s.room_load = t[10].maximum_ms;
    s.room_init = t[11].maximum_ms;
    s.furniture_init = t[12].maximum_ms;
    s.model_remap = t[13].maximum_ms;
    s.registration = t[14].maximum_ms;
    s.billboard_packet_avg = t[5].average_ms;
    s.billboard_packet_max = t[5].maximum_ms;
    s.billboard_bridge_avg = t[6].average_ms;
    s.billboard_bridge_max = t[6].maximum_ms;
    s.sky_avg = t[7].average_ms;
    s.sky_max = t[7].maximum_ms;
    s.mapput_sort_avg = t[8].average_ms;
    s.mapput_sort_max = t[8].maximum_ms;
    s.mapput_callbacks_avg = t[9].average_ms;
    s.mapput_callbacks_max = t[9].maximum_ms;
    s.mesh_bridge_avg = t[15].average_ms;
    s.mesh_bridge_max = t[15].maximum_ms;
    s.colour_light = t[16].average_ms;
    s.vuvn_skin = t[17].average_ms;
    s.gs_image_replay = t[18].maximum_ms;
    s.texture_invalidation = t[19].maximum_ms;
    s.texture_miss_avg = t[20].average_ms;
    s.texture_miss_max = t[20].maximum_ms;
    s.renderer_avg = t[21].average_ms;
    s.renderer_max = t[21].maximum_ms;
    s.upload_avg = t[22].average_ms;
    s.upload_max = t[22].maximum_ms;
    s.record_avg = t[23].average_ms;
    s.record_max = t[23].maximum_ms;
    s.acquire_avg = t[24].average_ms;
    s.acquire_max = t[24].maximum_ms;
    s.submit_avg = t[25].average_ms;
    s.submit_max = t[25].maximum_ms;
    s.gpu_idle_avg = t[26].average_ms;
    s.gpu_idle_max = t[26].maximum_ms;
    s.billboard_commands = w[4].average;
    // The difference is clamped at 0, so averages of 40 and 45 give 0 and not -5.
    s.billboard_ideal_draws = std::max(0.0, w[4].average - w[7].average);
    s.sky_commands = w[11].average;
    s.sky_ideal_draws = std::max(0.0, w[11].average - w[14].average);
    s.mapput_candidates = w[21].average;
    s.mapput_drawable = w[22].average;
    s.mapput_comparisons = w[23].average;
    s.mapput_callbacks = w[24].average;
    s.billboard_kib = w[6].average / 1024.0;
    s.sky_kib = w[13].average / 1024.0;
    // This sum reads the two fields just written, so it has to follow them.
    s.combined_kib = s.billboard_kib + s.sky_kib;
}

void AppendHistory(const PerformanceStats& stats, uint64_t now, uint64_t frequency) {
    // The first sample sets the time base and gets time 0. A clock reading earlier than the origin
    // restarts the base, because the unsigned subtraction below would otherwise wrap to a huge
    // value.
    if (g_profiler_history_origin == 0 || g_profiler_history_origin > now) g_profiler_history_origin = now;
    ProfilerHistorySample& sample = g_profiler_history[g_profiler_history_next];
    FillHistorySample(stats, sample);
    sample.time =
        frequency ? static_cast<double>(now - g_profiler_history_origin) / static_cast<double>(frequency) : 0.0;
    // Slot 119 is followed by slot 0, and the count stops at 120, from where each append replaces
    // the oldest sample.
    g_profiler_history_next = (g_profiler_history_next + 1) % kProfilerHistorySize;
    g_profiler_history_count = std::min(g_profiler_history_count + 1, kProfilerHistorySize);
}

void PauseHistory(bool paused) {
    g_pause_performance_history = paused;
    // Resuming does not turn following back on; that takes the menu's own item.
    if (paused) g_follow_performance_history = false;
}

// The old samples stay in memory and only the count makes them invalid. Resetting the origin lets
// the next append start again at time 0.
void ClearHistory() {
    g_profiler_history_count = 0;
    g_profiler_history_next = 0;
    g_profiler_history_origin = 0;
}

int HistoryCount() { return g_profiler_history_count; }
int HistoryNext() { return g_profiler_history_next; }
// Until the ring is full the oldest sample is in slot 0. Once full, the next slot to be
// overwritten holds the oldest: with next at 7, that is slot 7.
int HistoryOffset() { return g_profiler_history_count == kProfilerHistorySize ? g_profiler_history_next : 0; }
const ProfilerHistorySample* HistorySamples() { return g_profiler_history; }
const ProfilerHistorySample& OldestSample() { return g_profiler_history[HistoryOffset()]; }
const ProfilerHistorySample& NewestSample() {
    // Adding the size first keeps the index positive: with next at 0 it gives 119, where -1 % 120
    // would give -1.
    return g_profiler_history[(g_profiler_history_next + kProfilerHistorySize - 1) % kProfilerHistorySize];
}

void FollowRange(double& x_min, double& x_max) {
    x_min = OldestSample().time;
    x_max = NewestSample().time;
    // A single sample gives equal ends, and the axis needs a range wider than zero.
    if (x_max <= x_min) x_max = x_min + 1.0;
}

}  // namespace VantorUi
