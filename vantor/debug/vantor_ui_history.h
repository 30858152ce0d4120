// The overlay's profiler history: the last 120 statistics windows of the
// renderer, one sample each, as series of doubles for the graphs. Game thread.
#pragma once

#include <cstdint>

namespace VantorUi {

struct PerformanceStats;

// One statistics window as plotted: the time in seconds since the history's
// origin, then one value per series.
struct ProfilerHistorySample {
    double time;
    double frame_avg, frame_max, workload_avg, workload_max, game_cpu_avg, game_cpu_max, vblank_gate;
    double pacing_target;
    double sgd_avg, sgd_max;
    double room_load, room_init, furniture_init, model_remap, registration;
    double billboard_packet_avg, billboard_packet_max, billboard_bridge_avg, billboard_bridge_max;
    double sky_avg, sky_max, mapput_sort_avg, mapput_sort_max, mapput_callbacks_avg, mapput_callbacks_max;
    double mesh_bridge_avg, mesh_bridge_max, colour_light, vuvn_skin, gs_image_replay, texture_invalidation;
    double texture_miss_avg, texture_miss_max;
    double renderer_avg, renderer_max, upload_avg, upload_max, record_avg, record_max;
    double acquire_avg, acquire_max, submit_avg, submit_max, gpu_idle_avg, gpu_idle_max;
    double billboard_commands, billboard_ideal_draws, sky_commands, sky_ideal_draws;
    double mapput_candidates, mapput_drawable, mapput_comparisons, mapput_callbacks;
    double billboard_kib, sky_kib, combined_kib;
};

inline constexpr int kProfilerHistorySize = 120;

// Fills a sample's series from a record (the time is left as it is).
void FillHistorySample(const PerformanceStats& stats, ProfilerHistorySample& sample);
// Appends a sample at `now` performance-counter ticks of `frequency` a second.
void AppendHistory(const PerformanceStats& stats, uint64_t now, uint64_t frequency);
void ClearHistory();
// Pauses the history (which stops following the latest) or resumes it.
void PauseHistory(bool paused);

int HistoryCount();
// Slot of the oldest sample and of the next write.
int HistoryOffset();
int HistoryNext();
const ProfilerHistorySample* HistorySamples();
const ProfilerHistorySample& OldestSample();
const ProfilerHistorySample& NewestSample();
// The x range that following the latest shows: [oldest, newest], or
// [oldest, oldest + 1] when the newest is not later. Needs a sample.
void FollowRange(double& x_min, double& x_max);

extern bool g_pause_performance_history;
extern bool g_follow_performance_history;

}  // namespace VantorUi
