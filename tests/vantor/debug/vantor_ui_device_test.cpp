// The overlay on a real window and GPU device (lavapipe under Xvfb): started
// by the renderer, a frame with the menu bar, the summary and the graphs,
// torn down and started again on the same colour map.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <implot.h>

#include <cstdlib>
#include <filesystem>

#include "support/child.h"
#include "support/device_skip.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/debug/vantor_ui_history.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/renderer/renderer_context.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_renderer.h"

namespace VantorUiDeviceCases {

class OverlayDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The renderer needs a window system. Without DISPLAY the test is skipped here, before
        // anything tries to open a window.
        if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    }
};

// One overlay frame drawing the bar and both profiler windows directly.
void OverlayFrame() {
    VantorUi::BeginFrame();
    VantorUi::DrawMainMenuBar();
    VantorUi::DrawPerformanceSummary(VantorUi::GetPerformanceStats());
    VantorUi::DrawPerformanceGraphs();
    VantorUi::EndFrame();
}

TEST_F(OverlayDevice, DrawsAFrameAndStartsAgainOnTheSameColourMap) {
    TEST_CASE_APART();
    // One renderer frame brings up the window, the GPU device and the overlay. The lines below
    // rely on it, since they use the ImPlot context and g_renderer.device without creating either.
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    ASSERT_NE(ImPlot::GetCurrentContext(), nullptr) << "the renderer started the overlay";
    const ImPlotColormap harrowed = ImPlot::GetColormapIndex("Harrowed");
    // ImPlot answers -1 for a name it does not know, so this shows that the colour map was
    // registered before the style is compared with it.
    ASSERT_NE(harrowed, -1);
    EXPECT_EQ(ImPlot::GetStyle().Colormap, harrowed);

    VantorUi::PerformanceStats stats{};
    stats.game_fps = 30;
    stats.present_fps = 60;
    stats.profiler.time[0].average_ms = 16.0;
    VantorUi::SetPerformanceStats(stats);
    // A second, different average gives the history two samples, so the graphs have a line to draw
    // and not just a point.
    stats.profiler.time[0].average_ms = 20.0;
    VantorUi::SetPerformanceStats(stats);
    VantorUi::g_show_performance_graphs = true;
    // ImGui can keep a new window hidden for its first frame while it measures the contents.
    // Several frames let all the windows reach the draw data.
    for (int i = 0; i < 3; ++i) OverlayFrame();
    ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_GE(data->CmdListsCount, 3) << "bar, summary and graphs";
    EXPECT_NE(ImGui::FindWindowByName("Vantor Performance"), nullptr);
    EXPECT_NE(ImGui::FindWindowByName("Vantor Profiler Graphs"), nullptr);

    VantorRenderer::DeviceState& device = VantorRenderer::g_renderer.device;
    // Only the overlay goes down; the renderer keeps its window and device, which Init takes again
    // below. The view settings return to their defaults too: history empty, following on, graphs
    // hidden.
    VantorUi::Shutdown();
    EXPECT_EQ(ImPlot::GetCurrentContext(), nullptr);
    EXPECT_EQ(VantorUi::HistoryCount(), 0);
    EXPECT_TRUE(VantorUi::g_follow_performance_history);
    EXPECT_FALSE(VantorUi::g_show_performance_graphs);
    ASSERT_TRUE(VantorUi::Init(device.window, device.gpu, device.output_format));
    // The index is looked up again by name because colour maps belong to the ImPlot context, and
    // this is a new one.
    EXPECT_EQ(ImPlot::GetStyle().Colormap, ImPlot::GetColormapIndex("Harrowed"));
    EXPECT_TRUE(VantorUi::Init(device.window, device.gpu, device.output_format)) << "already up";
    OverlayFrame();
    EXPECT_NE(ImGui::FindWindowByName("Vantor Performance"), nullptr);

    // F1 shows or hides the bar and saves at once; a held key toggles once;
    // while a binding is captured F1 is the new binding instead.
    ASSERT_NE(Vantor_ConfigPath(), nullptr);
    // With the file gone, its existence after the key press proves that F1 wrote it straight away.
    std::filesystem::remove(Vantor_ConfigPath());
    // The bar may start shown or hidden depending on the configuration, so the checks compare with
    // this value and do not assume either state.
    const bool shown = VantorUi::MainMenuBarVisible();
    SDL_Event f1{};
    f1.type = SDL_EVENT_KEY_DOWN;
    f1.key.scancode = SDL_SCANCODE_F1;
    f1.key.key = SDLK_F1;
    f1.key.down = true;
    VantorUi::ProcessEvent(&f1);
    EXPECT_NE(VantorUi::MainMenuBarVisible(), shown);
    EXPECT_EQ(vantor_config.overlay_menu_bar, shown ? 0 : 1);
    EXPECT_TRUE(std::filesystem::exists(Vantor_ConfigPath())) << "saved without waiting";
    f1.key.repeat = true;
    VantorUi::ProcessEvent(&f1);
    EXPECT_NE(VantorUi::MainMenuBarVisible(), shown) << "a repeat does not toggle";
    f1.key.repeat = false;
    // Kind 1 with button 5 and slot 3 waits for a new source. The same F1 event that toggled the
    // bar before must now end up in that slot and leave the bar alone.
    VantorUi::ArmCapture(1, 5, 3);
    VantorUi::ProcessEvent(&f1);
    EXPECT_NE(VantorUi::MainMenuBarVisible(), shown) << "captured, not toggled";
    Vantor_InputButtonBinding cross;
    ASSERT_TRUE(Vantor_InputGetButtonBinding(5, &cross));
    EXPECT_EQ(cross.sources[3].kind, VANTOR_INPUT_KEY);
    EXPECT_EQ(cross.sources[3].code, SDL_SCANCODE_F1);
    // Undoes the F1 binding, and the next line removes the file written along the way, so neither
    // reaches a later test.
    Vantor_InputResetBindings();
    std::filesystem::remove(Vantor_ConfigPath());
}

// Uses no fixture because it needs no display. Init must refuse null handles, and each later call
// must then cope with an overlay that never came up, including a Shutdown without a successful
// Init.
TEST(OverlayDown, RefusesAMissingDeviceAndIgnoresFrames) {
    EXPECT_FALSE(VantorUi::Init(nullptr, nullptr, SDL_GPU_TEXTUREFORMAT_INVALID));
    VantorUi::BeginFrame();
    VantorUi::Draw();
    VantorUi::EndFrame();
    EXPECT_FALSE(VantorUi::PrepareDrawData(nullptr));
    VantorUi::Shutdown();
}

}  // namespace VantorUiDeviceCases
