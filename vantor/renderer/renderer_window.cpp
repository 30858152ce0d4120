// The window and the GPU device: their creation on the main thread, the
// window mode, the display's HDR figures and the swapchain composition that
// follows them.
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_host.h"

namespace VantorRenderer {

namespace {

// Starts SDL, opens the window, claims it for a GPU device and keeps the window mode and swapchain
// composition in step with settings and display. CreateWindowAndDevice comes first, because the
// mode and HDR calls work on the handles it stores and return early without them.
// RefreshDisplayHdrInfo stores the figures that ApplyHdrComposition chooses from, so it should run
// before it. A device is stored only once it has claimed the window and is destroyed otherwise,
// which lets a second attempt start afresh.
bool TryCreateDevice(const char* driver) {
    SDL_GPUDevice* device = SDL_CreateGPUDevice(
        SDL_GPU_SHADERFORMAT_SPIRV | SDL_GPU_SHADERFORMAT_DXIL | SDL_GPU_SHADERFORMAT_MSL, false, driver);
    if (!device) {
        LogGpuFailure("SDL_CreateGPUDevice");
        return false;
    }
    if (!SDL_ClaimWindowForGPUDevice(device, g_renderer.device.window)) {
        LogGpuFailure("SDL_ClaimWindowForGPUDevice");
        SDL_DestroyGPUDevice(device);
        return false;
    }
    g_renderer.device.gpu = device;
    return true;
}

// The window must already be claimed by the device for SDL to answer this.
bool CompositionGranted(SDL_GPUSwapchainComposition composition) {
    return SDL_WindowSupportsGPUSwapchainComposition(g_renderer.device.gpu, g_renderer.device.window, composition);
}

}  // namespace

// Takes a pointer to a bool, which is true on return only if a device was stored. If just the
// device fails, the window stays in device.window.
void CreateWindowAndDevice(void* ok) {
    DeviceState& device = g_renderer.device;
    bool* created = static_cast<bool*>(ok);
    *created = false;
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD | SDL_INIT_EVENTS)) {
        LogGpuFailure("SDL_Init");
        return;
    }
    int width = device.windowed_width, height = device.windowed_height;
    SDL_Rect usable{};
    // Without usable bounds the configured window size is taken unchanged.
    if (SDL_GetDisplayUsableBounds(SDL_GetPrimaryDisplay(), &usable)) {
        FitWindowSize(device.windowed_width, device.windowed_height, usable.w, usable.h, &width, &height);
    }
    device.window = SDL_CreateWindow("Vantor", width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY);
    if (!device.window) {
        LogGpuFailure("SDL_CreateWindow");
        return;
    }
    Vantor_HostRunOnMainThread(ApplyWindowModeOnMainThread, nullptr);

    // Keeps the backend that was asked for, even if the automatic choice below replaces it;
    // backend_fell_back tells the two cases apart.
    device.backend_started = g_renderer.settings.backend;
    device.backend_overridden = SDL_GetHint("SDL_GPU_DRIVER") != nullptr;
    if (TryCreateDevice(kBackendInfo[g_renderer.settings.backend].driver)) {
        *created = true;
        return;
    }
    // No second attempt for backend 0 or when the hint names a driver, since SDL would follow that
    // hint for a null driver name as well.
    if (g_renderer.settings.backend == 0 || device.backend_overridden) return;
    SDL_Log("Vantor SDL_GPU: the %s backend could not be started; choosing one automatically",
            kBackendInfo[g_renderer.settings.backend].label);
    device.backend_fell_back = true;
    *created = TryCreateDevice(nullptr);
}

void ApplyWindowModeOnMainThread(void*) {
    if (!g_renderer.device.window) return;
    if (g_renderer.settings.window_mode == 1) {
        // A null mode selects borderless fullscreen at the desktop's resolution.
        SDL_SetWindowFullscreenMode(g_renderer.device.window, nullptr);
        if (!SDL_SetWindowFullscreen(g_renderer.device.window, true)) {
            LogGpuFailure("SDL_SetWindowFullscreen(true)");
            // Puts the setting back to windowed, so that it matches what the window really shows.
            g_renderer.settings.window_mode = 0;
            return;
        }
    } else if (!SDL_SetWindowFullscreen(g_renderer.device.window, false)) {
        LogGpuFailure("SDL_SetWindowFullscreen(false)");
        return;
    }
    // Window changes can be asynchronous; this waits for them so that sizes read afterwards are
    // current.
    SDL_SyncWindow(g_renderer.device.window);
}

// Without a window or its properties the earlier figures stay. A property that is absent counts as
// no HDR, with white level and headroom 1.
void RefreshDisplayHdrInfo() {
    if (!g_renderer.device.window) return;
    const SDL_PropertiesID props = SDL_GetWindowProperties(g_renderer.device.window);
    if (!props) return;
    const DisplayHdr display =
        SaneDisplayHdr(SDL_GetBooleanProperty(props, SDL_PROP_WINDOW_HDR_ENABLED_BOOLEAN, false),
                       SDL_GetFloatProperty(props, SDL_PROP_WINDOW_SDR_WHITE_LEVEL_FLOAT, 1.0f),
                       SDL_GetFloatProperty(props, SDL_PROP_WINDOW_HDR_HEADROOM_FLOAT, 1.0f));
    g_renderer.device.display_hdr_enabled = display.enabled;
    g_renderer.device.display_sdr_white = display.sdr_white;
    g_renderer.device.display_headroom = display.headroom;
}

void ApplyHdrComposition() {
    DeviceState& device = g_renderer.device;
    if (!device.gpu || !device.window) return;
    CompositionSupport support{true, device.display_hdr_enabled, false, false};
    // With hdr_mode 0 SDL is not asked and both HDR flags stay false.
    if (g_renderer.settings.hdr_mode != 0) {
        support.hdr_extended_linear = CompositionGranted(SDL_GPU_SWAPCHAINCOMPOSITION_HDR_EXTENDED_LINEAR);
        support.hdr10 = CompositionGranted(SDL_GPU_SWAPCHAINCOMPOSITION_HDR10_ST2084);
    }
    SDL_GPUSwapchainComposition wanted = ChooseComposition(g_renderer.settings.hdr_mode, support);
    // Skips the change when nothing differs, but an invalid format means the swapchain was never
    // set up here, so the first call goes through.
    if (wanted == device.hdr_composition && device.swapchain_format != SDL_GPU_TEXTUREFORMAT_INVALID) return;
    if (!SDL_SetGPUSwapchainParameters(device.gpu, device.window, wanted, device.present_mode)) {
        LogGpuFailure("SDL_SetGPUSwapchainParameters(composition)");
        // If SDR itself was refused there is nothing to fall back to, and the stored state stays
        // as it was. A refused HDR composition is replaced by SDR, and that is what gets recorded.
        if (wanted == SDL_GPU_SWAPCHAINCOMPOSITION_SDR) return;
        if (!SDL_SetGPUSwapchainParameters(device.gpu, device.window, SDL_GPU_SWAPCHAINCOMPOSITION_SDR,
                                           device.present_mode)) {
            LogGpuFailure("SDL_SetGPUSwapchainParameters(SDR recovery)");
            return;
        }
        wanted = SDL_GPU_SWAPCHAINCOMPOSITION_SDR;
    }
    device.hdr_composition = wanted;
    // The texture format depends on the composition, so it is read again only after the parameters
    // were accepted.
    device.swapchain_format = SDL_GetGPUSwapchainTextureFormat(device.gpu, device.window);
    SDL_Log("Vantor SDL_GPU: swapchain composition %s", CompositionName(wanted));
}

DisplayHdr CurrentDisplayHdr() {
    return {g_renderer.device.display_hdr_enabled, g_renderer.device.display_sdr_white,
            g_renderer.device.display_headroom};
}

}  // namespace VantorRenderer
