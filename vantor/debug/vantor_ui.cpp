// The overlay's life on Dear ImGui with its SDL3 platform and SDL GPU
// renderer back ends. The overlay's own windows are drawn by Draw; none is
// shown yet.
#include "vantor/debug/vantor_ui.h"

#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlgpu3.h>

#include "vantor/vantor_config.h"

namespace VantorUi {

namespace {

ImGuiContext* g_context = nullptr;
bool g_platform_initialized = false;
bool g_renderer_initialized = false;
SDL_GPUDevice* g_device = nullptr;
bool g_frame_started = false;
bool g_frame_rendered = false;
bool g_show_main_menu_bar = true;
PerformanceStats g_performance_stats{};

bool Up() { return g_context && g_platform_initialized && g_renderer_initialized; }

}  // namespace

bool Init(SDL_Window* window, SDL_GPUDevice* device, SDL_GPUTextureFormat target_format) {
    if (Up()) return true;
    if (!window || !device) {
        SDL_Log("Vantor overlay: no window or GPU device to start on");
        return false;
    }
    IMGUI_CHECKVERSION();
    g_context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL3_InitForSDLGPU(window)) {
        SDL_Log("Vantor overlay: the SDL3 platform back end could not start");
        Shutdown();
        return false;
    }
    g_platform_initialized = true;
    ImGui_ImplSDLGPU3_InitInfo info;
    info.Device = device;
    info.ColorTargetFormat = target_format;
    info.MSAASamples = SDL_GPU_SAMPLECOUNT_1;
    if (!ImGui_ImplSDLGPU3_Init(&info)) {
        SDL_Log("Vantor overlay: the SDL GPU renderer back end could not start");
        Shutdown();
        return false;
    }
    g_renderer_initialized = true;
    g_device = device;
    g_show_main_menu_bar = vantor_config.overlay_menu_bar != 0;
    return true;
}

void Shutdown() {
    if (g_renderer_initialized) {
        SDL_WaitForGPUIdle(g_device);
        ImGui_ImplSDLGPU3_Shutdown();
    }
    if (g_platform_initialized) ImGui_ImplSDL3_Shutdown();
    if (g_context) ImGui::DestroyContext(g_context);
    g_context = nullptr;
    g_platform_initialized = false;
    g_renderer_initialized = false;
    g_device = nullptr;
    g_frame_started = false;
    g_frame_rendered = false;
}

void ProcessEvent(const SDL_Event* event) {
    if (!Up() || !event) return;
    ImGui_ImplSDL3_ProcessEvent(event);
    if (event->type == SDL_EVENT_KEY_DOWN && !event->key.repeat && event->key.key == SDLK_F1) {
        g_show_main_menu_bar = !g_show_main_menu_bar;
    }
}

void BeginFrame() {
    if (!Up()) return;
    g_frame_rendered = false;
    ImGui_ImplSDLGPU3_NewFrame();
    ImGui_ImplSDL3_NewFrame();
    ImGui::NewFrame();
    g_frame_started = true;
}

void Draw() { AutosaveSettings(); }

void EndFrame() {
    if (!g_frame_started) return;
    ImGui::Render();
    g_frame_started = false;
    g_frame_rendered = true;
}

bool PrepareDrawData(SDL_GPUCommandBuffer* cb) {
    if (!Up() || !g_frame_rendered || !cb) return false;
    ImDrawData* data = ImGui::GetDrawData();
    if (!data || data->CmdListsCount == 0 || data->DisplaySize.x <= 0.0f || data->DisplaySize.y <= 0.0f) {
        return false;
    }
    ImGui_ImplSDLGPU3_PrepareDrawData(data, cb);
    return true;
}

void RenderDrawData(SDL_GPUCommandBuffer* cb, SDL_GPURenderPass* pass) {
    if (!Up() || !g_frame_rendered || !cb || !pass) return;
    ImGui_ImplSDLGPU3_RenderDrawData(ImGui::GetDrawData(), cb, pass);
}

void SetPerformanceStats(const PerformanceStats& stats) { g_performance_stats = stats; }

const PerformanceStats& GetPerformanceStats() { return g_performance_stats; }

bool MainMenuBarVisible() { return g_show_main_menu_bar; }

}  // namespace VantorUi

namespace VantorUiTest {
void SetMainMenuBarVisible(bool visible) { VantorUi::g_show_main_menu_bar = visible; }
}  // namespace VantorUiTest
