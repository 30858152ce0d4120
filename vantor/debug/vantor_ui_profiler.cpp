// The profiler displays: the summary pinned to the top-left corner and the
// window of time graphs over the history.
#include <implot.h>

#include <cstddef>
#include <string>
#include <vector>

#include "vantor/debug/vantor_ui.h"
#include "vantor/debug/vantor_ui_history.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/debug/vantor_ui_summary.h"
#include "vantor/vantor_renderer.h"

namespace VantorUi {

namespace {

using Member = double ProfilerHistorySample::*;

// The member pointer picks which double of a sample becomes the curve, so adding a curve takes no
// more than another row. ImPlot also identifies a curve by its label, so the labels within one
// plot must differ.
struct SeriesRow {
    const char* label;
    Member member;
};

// In `id`, the text before "##" is shown as the title, while the whole string forms the identity
// that ImPlot keeps pan and zoom under. Plots drawn in the same tab therefore need different ids.
struct PlotRow {
    const char* id;
    float height;  // -1: the available height
    const char* y_label;
    std::vector<SeriesRow> series;
};

using S = ProfilerHistorySample;

// Draws one table row from the shared history. The setup calls must come before the first
// PlotLine, which locks the plot's setup, and EndPlot is due only after BeginPlot returned true.
void Plot(const PlotRow& row) {
    if (!ImPlot::BeginPlot(row.id, ImVec2(-1, row.height))) return;
    ImPlot::SetupAxes("Elapsed time (s)", row.y_label, ImPlotAxisFlags_None, ImPlotAxisFlags_AutoFit);
    // Keeps the auto-fitted Y axis from reaching below zero; 1e300 leaves the top practically
    // unbounded.
    ImPlot::SetupAxisLimitsConstraints(ImAxis_Y1, 0.0, 1e300);
    if (g_follow_performance_history) {
        double x_min = 0.0, x_max = 1.0;
        FollowRange(x_min, x_max);
        // ImPlotCond_Always applies the range again every frame and so overrides the user's pan
        // and zoom on X. With following off, X stays under the user's control.
        ImPlot::SetupAxisLimits(ImAxis_X1, x_min, x_max, ImPlotCond_Always);
    }
    const ProfilerHistorySample* samples = HistorySamples();
    for (const SeriesRow& series : row.series) {
        // ImPlot reads the samples in place. The stride of one whole sample steps from a field to
        // the same field of the next sample, and point i comes from index (offset + i) % count.
        // With 4 samples and offset 1 it reads 1, 2, 3, 0, so a wrapped history still draws as one
        // line.
        ImPlot::PlotLine(series.label, &(samples[0].time), &(samples[0].*series.member), HistoryCount(), 0,
                         HistoryOffset(), static_cast<int>(sizeof(ProfilerHistorySample)));
    }
    ImPlot::EndPlot();
}

// "Game CPU" and "Renderer" are averages here, though their labels do not say so; their maxima are
// in the hitch plots.
const PlotRow kFrame{"##VantorFrameTiming", -1, "Milliseconds",
                     {{"Frame average", &S::frame_avg}, {"Frame max", &S::frame_max},
                      {"Workload average", &S::workload_avg}, {"Workload max", &S::workload_max},
                      {"Game CPU", &S::game_cpu_avg}, {"Renderer", &S::renderer_avg},
                      {"VBlank/gate", &S::vblank_gate}, {"Pacing target", &S::pacing_target}}};
// "SGD", "Mesh bridge" and "Texture miss" are averages whose maxima appear in kHitchGame.
const PlotRow kGameCpu{"##VantorGameCpu", -1, "Milliseconds",
                       {{"SGD", &S::sgd_avg}, {"Mesh bridge", &S::mesh_bridge_avg}, {"Colour/light", &S::colour_light},
                        {"VUVN/skin", &S::vuvn_skin}, {"Texture miss", &S::texture_miss_avg}}};
const PlotRow kRenderer{"##VantorRenderer", -1, "Milliseconds",
                        {{"Renderer total", &S::renderer_avg}, {"Upload", &S::upload_avg}, {"Record", &S::record_avg},
                         {"Acquire", &S::acquire_avg}, {"Submit", &S::submit_avg},
                         {"GPU idle wait", &S::gpu_idle_avg}}};
// A fixed height, unlike the -1 of the single-plot tabs, leaves room for kHitchRenderer below it
// in the same tab.
const PlotRow kHitchGame{"Game/transition max##VantorHitchGame", 255, "Milliseconds",
                         {{"Frame", &S::frame_max}, {"Game CPU", &S::game_cpu_max}, {"Room load", &S::room_load},
                          {"Room init", &S::room_init}, {"Furniture init", &S::furniture_init},
                          {"Model remap", &S::model_remap}, {"Registration/hit", &S::registration},
                          {"SGD", &S::sgd_max}, {"GS image replay", &S::gs_image_replay},
                          {"Texture invalidation", &S::texture_invalidation}, {"Texture miss", &S::texture_miss_max},
                          {"Mesh bridge", &S::mesh_bridge_max}}};
const PlotRow kHitchRenderer{"Renderer max##VantorHitchRenderer", 190, "Milliseconds",
                             {{"Renderer", &S::renderer_max}, {"Upload", &S::upload_max}, {"Record", &S::record_max},
                              {"Acquire", &S::acquire_max}, {"Submit", &S::submit_max},
                              {"Explicit GPU idle", &S::gpu_idle_max}}};
const PlotRow kWorldTiming{"CPU timings##VantorWorldObjectTiming", 165, "Milliseconds",
                           {{"Billboard packet avg", &S::billboard_packet_avg},
                            {"Billboard packet max", &S::billboard_packet_max},
                            {"Billboard host bridge avg", &S::billboard_bridge_avg},
                            {"Billboard host bridge max", &S::billboard_bridge_max}, {"Sky avg", &S::sky_avg},
                            {"Sky max", &S::sky_max}, {"MapPut sort avg", &S::mapput_sort_avg},
                            {"MapPut sort max", &S::mapput_sort_max}, {"MapPut callbacks avg", &S::mapput_callbacks_avg},
                            {"MapPut callbacks max", &S::mapput_callbacks_max}}};
const PlotRow kWorldActivity{"Activity##VantorWorldObjectActivity", 165, "Objects or commands / frame",
                             {{"Billboard commands", &S::billboard_commands},
                              {"Billboard ideal draws", &S::billboard_ideal_draws},
                              {"Sky commands", &S::sky_commands}, {"Sky ideal draws", &S::sky_ideal_draws},
                              {"MapPut candidates", &S::mapput_candidates}, {"MapPut drawable", &S::mapput_drawable},
                              {"MapPut callbacks", &S::mapput_callbacks}}};
// Has its own Y axis, so large comparison counts cannot flatten the curves of kWorldActivity.
const PlotRow kMapPutWork{"MapPut sort work##VantorMapPutComparisons", 120, "Comparisons / frame",
                          {{"MapPut comparisons", &S::mapput_comparisons}}};
const PlotRow kWorldUpload{"Queued stream payload##VantorWorldObjectUpload", 165, "KiB / frame",
                           {{"Billboards", &S::billboard_kib}, {"Sky", &S::sky_kib}, {"Combined", &S::combined_kib}}};

}  // namespace

void DrawPerformanceSummary(const PerformanceStats& stats) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // WorkPos leaves out the main menu bar, so the summary sits below it. Setting the position
    // every frame keeps it there when the bar is switched or the viewport moves.
    ImGui::SetNextWindowPos(viewport->WorkPos, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoNav;
    // End must follow even when Begin returns false, unlike EndPlot, EndTabBar and EndTabItem.
    if (ImGui::Begin("Vantor Performance", nullptr, flags)) {
        const std::string first =
            SummaryFirstLine(stats, Vantor_RendererGetCameraMotion(), Vantor_RendererGetGeometryCoverage());
        // The text can hold a percent sign from the coverage value, which ImGui::Text would read
        // as part of a format.
        ImGui::TextUnformatted(first.c_str());
        // With FPS only, the detail lines are not even formatted.
        if (!g_summary_fps_only) {
            for (const std::string& line : SummaryDetailLines(stats)) ImGui::TextUnformatted(line.c_str());
        }
    }
    ImGui::End();
}

// The window's close button clears g_show_performance_graphs. The controls come before the check
// for samples, so pausing and following can be set while the history is still empty.
void DrawPerformanceGraphs() {
    ImGui::SetNextWindowSize(ImVec2(860, 520), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Vantor Profiler Graphs", &g_show_performance_graphs)) {
        ImGui::End();
        return;
    }
    // The checkbox edits a copy, so a change reaches the history through PauseHistory and not by a
    // bare write to the shared flag.
    bool paused = g_pause_performance_history;
    if (ImGui::Checkbox("Pause history", &paused)) PauseHistory(paused);
    ImGui::SameLine();
    ImGui::Checkbox("Follow latest", &g_follow_performance_history);
    ImGui::SameLine();
    const bool cleared = ImGui::Button("Clear");
    if (cleared) ClearHistory();
    // Returns before OldestSample, NewestSample or the samples[0] in Plot can be used on an empty
    // history. This early exit needs its own End.
    if (cleared || HistoryCount() == 0) {
        ImGui::TextDisabled("Waiting for the first profiler sample...");
        ImGui::End();
        return;
    }
    // The span runs from the oldest to the newest sample, so a single sample shows 0.0 s.
    ImGui::TextDisabled(
        "%d samples / %.1f s. Average lines are per logical frame; max lines are the worst frame in each ~1 s sample.",
        HistoryCount(), NewestSample().time - OldestSample().time);
    // BeginTabItem returns true for the selected tab, so the plots of the other tabs are not
    // submitted that frame.
    if (ImGui::BeginTabBar("##VantorProfilerTabs")) {
        if (ImGui::BeginTabItem("Frame")) {
            Plot(kFrame);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Game CPU")) {
            Plot(kGameCpu);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Renderer")) {
            Plot(kRenderer);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Hitches")) {
            ImGui::TextDisabled("Worst logical frame in each ~1 s window. Inclusive phases overlap.");
            Plot(kHitchGame);
            Plot(kHitchRenderer);
            ImGui::EndTabItem();
        }
        // The four plots are 165 + 165 + 120 + 165 = 615 high together, more than the window's
        // first height of 520, so the tab scrolls at that size.
        if (ImGui::BeginTabItem("World objects")) {
            ImGui::TextDisabled("CPU phases are inclusive and may overlap; do not add the curves.");
            Plot(kWorldTiming);
            Plot(kWorldActivity);
            ImGui::TextDisabled("Ideal draws = commands - compatible adjacent joins.");
            Plot(kMapPutWork);
            Plot(kWorldUpload);
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

}  // namespace VantorUi
