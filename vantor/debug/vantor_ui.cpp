// The overlay's life on Dear ImGui with its SDL3 platform and SDL GPU
// renderer back ends: start and stop, event routing, the frame and the order
// in which the overlay's parts are drawn.
#include "vantor/debug/vantor_ui.h"

#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlgpu3.h>
#include <imgui_internal.h>
#include <implot.h>

#include "vantor/debug/vantor_debug.h"
#include "vantor/debug/vantor_ui_history.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_rml_gamefiles.h"
#include "vantor/vantor_ui_saves.h"

// FeedChordKey edits the input queue through imgui_internal.h, whose layout carries no promise
// between releases. Versions 19200 to 19299 pass; 19300 stops the build until that code has been
// checked again.
static_assert(IMGUI_VERSION_NUM >= 19200 && IMGUI_VERSION_NUM < 19300, "the overlay is written for Dear ImGui 1.92");

namespace VantorUi {

bool g_show_main_menu_bar = true;
bool g_show_performance_summary = false;
bool g_summary_fps_only = false;
bool g_show_performance_graphs = false;
bool g_show_controls = false;
bool g_show_data_folder = false;
bool g_show_warp = false;
bool g_show_events = false;

namespace {

ImGuiContext* g_context = nullptr;
ImPlotContext* g_plot_context = nullptr;
// The two back end flags are raised separately, each after its own start succeeds, so that
// Shutdown can undo a start that got only part of the way.
bool g_platform_initialized = false;
bool g_renderer_initialized = false;
SDL_Window* g_window = nullptr;
SDL_GPUDevice* g_device = nullptr;
// True from BeginFrame to EndFrame. g_frame_rendered takes over from EndFrame until the next
// BeginFrame, and only in that span may the draw data be prepared and rendered.
bool g_frame_started = false;
bool g_frame_rendered = false;
ChordState g_chord;
bool g_debug_light_cone = false;
// These four callbacks stay null until the port hands them over, so each use tests them first.
void (*g_warp_window)(bool* open) = nullptr;
void (*g_events_window)(bool* open) = nullptr;
void (*g_title_menu_item)() = nullptr;
void (*g_title_draw)() = nullptr;
PerformanceStats g_performance_stats{};

// Called through a pointer so that tests can answer instead. Draw calls it without a null test, so
// it must always point at a function.
int (*g_game_files_asking)() = Vantor_RmlGameFilesAsking;

bool Up() { return g_context && g_plot_context && g_platform_initialized && g_renderer_initialized; }

// Merges the shoulder buttons of all opened pads, so L1 on one pad and R1 on another still count
// as both held. StepChord turns them into window keys, which then replace what the SDL back end
// queued for those keys.
void PadWindowChord() {
    int count = 0;
    SDL_JoystickID* pads = SDL_GetGamepads(&count);
    bool l = false, r = false;
    for (int i = 0; pads && i < count; ++i) {
        SDL_Gamepad* pad = SDL_GetGamepadFromID(pads[i]);
        if (!pad) continue;
        l = l || SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER);
        r = r || SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER);
    }
    const ChordKeys keys = StepChord(g_chord, pads && count > 0, l, r);
    SDL_free(pads);
    FeedChordKey(ImGuiKey_GamepadFaceLeft, keys.window_menu);
    FeedChordKey(ImGuiKey_GamepadR1, keys.next_window);
    // L1 is always fed as released, so holding it for the chord never reaches ImGui as a key of
    // its own.
    FeedChordKey(ImGuiKey_GamepadL1, false);
}

// Puts the overlay back to its defaults after a stop. The callbacks and the light cone flag are
// left alone, so they carry over to a later Init.
void ResetState() {
    g_platform_initialized = false;
    g_renderer_initialized = false;
    g_device = nullptr;
    g_frame_started = false;
    g_frame_rendered = false;
    g_chord = ChordState{};
    g_show_main_menu_bar = true;
    g_show_performance_summary = false;
    g_summary_fps_only = false;
    g_show_performance_graphs = false;
    g_show_controls = false;
    g_show_data_folder = false;
    CancelCapture();
    g_performance_stats = PerformanceStats{};
    g_pause_performance_history = false;
    g_follow_performance_history = true;
    ClearHistory();
}

}  // namespace

// Builds up in steps: contexts, platform back end, renderer back end, then the saves part. A
// failure once the ImGui context exists goes through Shutdown, which takes down just the steps
// already done, so Init can be tried again.
bool Init(SDL_Window* window, SDL_GPUDevice* device, SDL_GPUTextureFormat target_format) {
    if (Up()) return true;
    if (!window || !device || target_format == SDL_GPU_TEXTUREFORMAT_INVALID) {
        SDL_Log("Vantor ImGui: invalid renderer state during initialization");
        return false;
    }
    g_window = window;
    IMGUI_CHECKVERSION();
    // Must come before the three flags below, which take their starting values from the loaded
    // settings.
    Vantor_ConfigLoad();
    g_show_performance_summary = vantor_config.profiler_summary != 0;
    g_summary_fps_only = vantor_config.profiler_fps_only != 0;
    g_show_main_menu_bar = vantor_config.overlay_menu_bar != 0;
    g_context = ImGui::CreateContext();
    if (!g_context) {
        SDL_Log("Vantor ImGui: ImGui::CreateContext failed");
        return false;
    }
    ImGui::SetCurrentContext(g_context);
    g_plot_context = ImPlot::CreateContext();
    if (!g_plot_context) {
        SDL_Log("Vantor ImPlot: ImPlot::CreateContext failed");
        Shutdown();
        return false;
    }
    ImPlot::SetCurrentContext(g_plot_context);
    ApplyLook();
    if (!ImGui_ImplSDL3_InitForSDLGPU(window)) {
        SDL_Log("Vantor ImGui: SDL3 platform backend initialization failed: %s", SDL_GetError());
        Shutdown();
        return false;
    }
    g_platform_initialized = true;
    ImGui_ImplSDLGPU3_InitInfo info;
    info.Device = device;
    info.ColorTargetFormat = target_format;
    info.MSAASamples = SDL_GPU_SAMPLECOUNT_1;
    if (!ImGui_ImplSDLGPU3_Init(&info)) {
        SDL_Log("Vantor ImGui: SDL_GPU renderer backend initialization failed: %s", SDL_GetError());
        Shutdown();
        return false;
    }
    g_renderer_initialized = true;
    g_device = device;
    VantorUiSaves::Init(device);
    return true;
}

// Takes things down in reverse order of Init. The saves part goes first, while the device and both
// contexts still exist, and ImPlot goes before the ImGui context it works on.
void Shutdown() {
    if (!g_context) return;
    ImGui::SetCurrentContext(g_context);
    VantorUiSaves::Shutdown();
    if (g_frame_started) ImGui::EndFrame();
    if (g_renderer_initialized) {
        // Submitted command buffers may still use the back end's buffers and textures, so the GPU
        // has to finish before they are released.
        SDL_WaitForGPUIdle(g_device);
        ImGui_ImplSDLGPU3_Shutdown();
    }
    if (g_platform_initialized) ImGui_ImplSDL3_Shutdown();
    if (g_plot_context) ImPlot::DestroyContext(g_plot_context);
    g_plot_context = nullptr;
    ImGui::DestroyContext(g_context);
    g_context = nullptr;
    ResetState();
}

void ProcessEvent(const SDL_Event* event) {
    if (!Up() || !event) return;
    // While a binding is being captured, an event the capture takes goes no further: ImGui does
    // not see it, and F1 does not toggle the bar.
    if (CaptureEvent(*event)) return;
    ImGui_ImplSDL3_ProcessEvent(event);
    // Key repeats are skipped, or holding F1 would flip the bar and write the settings file over
    // and over.
    if (event->type == SDL_EVENT_KEY_DOWN && !event->key.repeat && event->key.scancode == SDL_SCANCODE_F1) {
        g_show_main_menu_bar = !g_show_main_menu_bar;
        vantor_config.overlay_menu_bar = g_show_main_menu_bar ? 1 : 0;
        Vantor_ConfigSave();
    }
}

void BeginFrame() {
    // A second call before EndFrame does nothing, so ImGui never gets two NewFrame calls in a row.
    if (!Up() || g_frame_started) return;
    g_frame_rendered = false;
    ImGui_ImplSDLGPU3_NewFrame();
    ImGui_ImplSDL3_NewFrame();
    // Has to run between these two calls: the back end has just queued the pad's keys, and
    // ImGui::NewFrame is about to consume them.
    PadWindowChord();
    ImGui::NewFrame();
    g_frame_started = true;
    const ImGuiIO& io = ImGui::GetIO();
    // NewFrame has just worked out both capture wishes, so the game's input gets this frame's
    // answer.
    Vantor_InputSetUiCapture(io.WantCaptureMouse, io.WantCaptureKeyboard);
}

void Draw() {
    // While the game-files screen is asking, nothing is drawn and settings are not gathered
    // either. The frame stays open, and EndFrame still closes it.
    if (!g_frame_started || g_game_files_asking()) return;
    PersistSettingsIfChanged();
    if (g_show_main_menu_bar) DrawMainMenuBar();
    VantorUiSaves::Draw(g_window);
    if (g_show_performance_summary) DrawPerformanceSummary(g_performance_stats);
    if (g_show_performance_graphs) DrawPerformanceGraphs();
    if (g_show_controls) DrawControlsWindow();
    if (g_show_warp && g_warp_window) g_warp_window(&g_show_warp);
    if (g_show_events && g_events_window) g_events_window(&g_show_events);
    if (g_title_draw) g_title_draw();
    // Comes after the controls window is drawn, so closing that window in this frame also drops a
    // capture still waiting for a key.
    if (!g_show_controls && g_capture_kind != 0) CancelCapture();
    DrawDataFolderWindow();
}

void EndFrame() {
    if (!g_frame_started) return;
    // Render also ends the ImGui frame, so no separate ImGui::EndFrame is needed here.
    ImGui::Render();
    g_frame_started = false;
    g_frame_rendered = true;
}

// Returns false for an empty frame or one with no area, such as a minimized window, so the caller
// can skip the overlay's drawing.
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

// The latest figures are stored even while the history is paused; pausing stops only the new graph
// samples.
void SetPerformanceStats(const PerformanceStats& stats) {
    g_performance_stats = stats;
    if (g_pause_performance_history) return;
    AppendHistory(stats, SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency());
}

const PerformanceStats& GetPerformanceStats() { return g_performance_stats; }

bool MainMenuBarVisible() { return g_show_main_menu_bar; }

void SetWarpWindow(void (*draw)(bool* open)) { g_warp_window = draw; }
void SetEventsWindow(void (*draw)(bool* open)) { g_events_window = draw; }

void SetTitleEditor(void (*menu_item)(), void (*draw)()) {
    g_title_menu_item = menu_item;
    g_title_draw = draw;
}

void DrawTitleEditorItem() {
    if (g_title_menu_item) g_title_menu_item();
}

SDL_Window* OverlayWindow() { return g_window; }

// Forces a key to one state for the coming frame. Events already queued for it are rewritten in
// place, so a press from the back end cannot slip through beside the forced state. With none
// queued, an event is added only on a change: a key already down and fed true adds nothing.
void FeedChordKey(ImGuiKey key, bool down) {
    ImGuiContext& context = *ImGui::GetCurrentContext();
    bool queued = false;
    for (ImGuiInputEvent& event : context.InputEventsQueue) {
        if (event.Type == ImGuiInputEventType_Key && event.Key.Key == key) {
            event.Key.Down = down;
            event.Key.AnalogValue = down ? 1.0f : 0.0f;
            queued = true;
        }
    }
    if (!queued && ImGui::IsKeyDown(key) != down) ImGui::GetIO().AddKeyEvent(key, down);
}

}  // namespace VantorUi

int Vantor_DebugLightConeEnabled(void) { return VantorUi::g_debug_light_cone ? 1 : 0; }

void Vantor_DebugSetLightCone(int on) { VantorUi::g_debug_light_cone = on != 0; }

namespace VantorUiTest {
void SetMainMenuBarVisible(bool visible) { VantorUi::g_show_main_menu_bar = visible; }
void SetFrameStarted(bool started) { VantorUi::g_frame_started = started; }
void SetGameFilesAsking(int (*asking)()) {
    // Null falls back to the real question, which keeps the pointer callable for Draw.
    VantorUi::g_game_files_asking = asking ? asking : Vantor_RmlGameFilesAsking;
}
}  // namespace VantorUiTest
