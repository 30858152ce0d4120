// Renderer start-up: the first entry point that needs the GPU loads and
// applies the settings, reads the environment overrides, has the window and
// the device made on the main thread, chooses formats, present mode and
// multisampling, makes the fixed GPU resources and starts the overlay and the
// menu host. A start that fails once the window exists is never retried. At
// exit, once the GPU is idle, every GPU object the renderer owns besides the
// device is released.
#include <dlfcn.h>

#include <cstdlib>

#include "vantor/debug/vantor_ui.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_rmlui.h"

namespace VantorRenderer {

// Made before, and destroyed after, the renderer files' own static state,
// whose destructors may still hand things back to it.
RendererContext g_renderer __attribute__((init_priority(101)));

void LogGpuFailure(const char* what) { SDL_Log("Vantor SDL_GPU: %s failed: %s", what, SDL_GetError()); }

SDL_GPUTexture* CreateTexture2D(SDL_GPUTextureFormat format, SDL_GPUTextureUsageFlags usage, uint32_t width,
                                uint32_t height, int samples, const char* what) {
    SDL_GPUTextureCreateInfo info{};
    info.type = SDL_GPU_TEXTURETYPE_2D;
    info.format = format;
    info.usage = usage;
    info.width = width;
    info.height = height;
    info.layer_count_or_depth = 1;
    info.num_levels = 1;
    info.sample_count = MsaaSampleCount(samples);
    SDL_GPUTexture* texture = SDL_CreateGPUTexture(g_renderer.device.gpu, &info);
    if (!texture) LogGpuFailure(what);
    return texture;
}

namespace {

// An override that is set but empty counts as unset.
const char* Override(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

void ReadRenderOverrides() {
    if (const char* v = Override("VANTOR_RENDER_RES")) {
        Vantor_RendererSetRenderResolution(ParseRenderResOverride(v), g_renderer.settings.render_res_scale);
    }
    if (const char* v = Override("VANTOR_RENDER_SCALE")) {
        Vantor_RendererSetRenderResolution(g_renderer.settings.render_res_mode, ParseRenderScaleOverride(v));
    }
    if (const char* v = Override("VANTOR_RENDER_FILTER")) Vantor_RendererSetUpscaleFilter(ParseRenderFilterOverride(v));
    if (const char* v = Override("VANTOR_ASPECT")) {
        const AspectOverride aspect = ParseAspectOverride(v);
        Vantor_RendererSetAspectMode(aspect.mode, aspect.mode == 5 ? aspect.ratio : g_renderer.settings.aspect_custom);
    }
    if (const char* v = Override("VANTOR_WINDOW_MODE")) Vantor_RendererSetWindowMode(ParseWindowModeOverride(v));
    if (g_renderer.settings.render_res_mode != 0) {
        SDL_Log("Vantor SDL_GPU: render resolution mode %d, scale %.2f, %s upscale",
                g_renderer.settings.render_res_mode, static_cast<double>(g_renderer.settings.render_res_scale),
                g_renderer.settings.upscale_filter ? "linear" : "nearest");
    }
}

SDL_GPUTextureFormat ChooseDepthFormat() {
    const SDL_GPUTextureFormat candidates[] = {SDL_GPU_TEXTUREFORMAT_D32_FLOAT, SDL_GPU_TEXTUREFORMAT_D24_UNORM,
                                               SDL_GPU_TEXTUREFORMAT_D16_UNORM};
    for (SDL_GPUTextureFormat format : candidates) {
        if (SDL_GPUTextureSupportsFormat(g_renderer.device.gpu, format, SDL_GPU_TEXTURETYPE_2D,
                                         SDL_GPU_TEXTUREUSAGE_DEPTH_STENCIL_TARGET)) {
            return format;
        }
    }
    return SDL_GPU_TEXTUREFORMAT_D16_UNORM;
}

void ChooseMsaaLimit() {
    g_renderer.device.msaa_max_supported = 1;
    for (int samples : {2, 4, 8}) {
        const SDL_GPUSampleCount count = MsaaSampleCount(samples);
        if (!SDL_GPUTextureSupportsSampleCount(g_renderer.device.gpu, g_renderer.device.scene_format, count) ||
            !SDL_GPUTextureSupportsSampleCount(g_renderer.device.gpu, g_renderer.device.depth_format, count)) {
            break;
        }
        g_renderer.device.msaa_max_supported = samples;
    }
    SDL_Log("Vantor SDL_GPU: MSAA up to %dx supported", g_renderer.device.msaa_max_supported);
    UpdateActiveMsaaLevel();
    g_renderer.device.pipeline_sample_count = g_renderer.device.msaa_active;
}

bool CreateShadowResources() {
    g_renderer.device.shadow_texture = CreateTexture2D(g_renderer.device.scene_format,
                                                       SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET,
                                                       2048, 2048, 1, "SDL_CreateGPUTexture(shadow)");
    if (!g_renderer.device.shadow_texture) return false;
    for (int layout = 0; layout < 3; ++layout) {
        if (!CreateShadowPipeline(&g_shadow_caster_pipelines[layout], static_cast<MeshPipelineLayout>(layout),
                                  "shadow_silhouette.vert", "shadow_silhouette.frag", false, 1)) {
            return false;
        }
    }
    return true;
}

// The exit shutdown: releases every GPU object the renderer owns besides
// the device, once the GPU is idle.
void ShutdownRenderer() {
    if (!g_renderer.device.gpu) return;
    SDL_WaitForGPUIdle(g_renderer.device.gpu);
    ReleaseMeshSubmissions();
    g_draws.clear();
    ReleaseResidentMeshes();
    g_pending_texture_uploads.clear();
    ReleaseMeshCache();
    auto release = [](SDL_GPUBuffer** buffer, uint32_t* size) {
        if (*buffer) SDL_ReleaseGPUBuffer(g_renderer.device.gpu, *buffer);
        *buffer = nullptr;
        *size = 0;
    };
    release(&g_mesh_colour_buffer, &g_mesh_colour_buffer_size);
    release(&g_animated_mesh_buffer, &g_animated_mesh_buffer_size);
    g_animated_mesh_vertices_stream.clear();
    g_vertex_light_states.clear();
    g_fragment_light_states.clear();
    ReleaseVisibilityProbes();
    ReleaseCachedShaders();
    ReleasePipelines();
    ReleaseSamplers();
    ReleasePassTargets();
    ReleaseCaptureTargets();
    ReleaseRetiredTextures();
    ReleaseRoomGlowTextures();
    if (g_renderer.film_grain.sheet) SDL_ReleaseGPUTexture(g_renderer.device.gpu, g_renderer.film_grain.sheet);
    g_renderer.film_grain.sheet = nullptr;
    g_renderer.film_grain.sheet_size = 0;
}

void StartUiLayers() {
    SDL_GPUShader* fragment = LoadShader("rmlui.frag", SDL_GPU_SHADERSTAGE_FRAGMENT, 1, 0);
    SDL_GPUShader* vertex = LoadShader("rmlui.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, 1);
    VantorRml::Init(g_renderer.device.window, g_renderer.device.gpu, g_renderer.device.output_format, vertex, fragment);
    std::atexit(ShutdownRenderer);
    std::atexit([] { VantorUi::Shutdown(); });
    std::atexit([] { VantorRml::Shutdown(); });
}

void ReserveFrameContainers() {
    g_vertices.reserve(65536);
    g_draws.reserve(1024);
    g_mesh_colours.reserve(65536);
    g_animated_mesh_vertices_stream.reserve(65536);
    g_pending_texture_uploads.reserve(64);
}

// The device's name and driver version, where the SDL library reports them.
void DeviceDescription(const char** name, const char** version) {
    *name = "unknown";
    *version = "";
    using PropertiesFn = SDL_PropertiesID(SDLCALL*)(SDL_GPUDevice*);
    const auto properties = reinterpret_cast<PropertiesFn>(dlsym(RTLD_DEFAULT, "SDL_GetGPUDeviceProperties"));
    if (!properties) return;
    const SDL_PropertiesID props = properties(g_renderer.device.gpu);
    *name = SDL_GetStringProperty(props, "SDL.gpu.device.name", "unknown");
    *version = SDL_GetStringProperty(props, "SDL.gpu.device.driver_version", "");
}

void LogStartSummary() {
    const char* name;
    const char* version;
    DeviceDescription(&name, &version);
    SDL_Log("Vantor gpu: %s on %s%s%s", SDL_GetGPUDeviceDriver(g_renderer.device.gpu), name,
            *version ? ", driver " : "", version);
    SDL_Log("Vantor gpu: swapchain %s %s, present %s, scene %s", TextureFormatName(g_renderer.device.swapchain_format),
            CompositionName(g_renderer.device.hdr_composition), PresentModeName(g_renderer.device.present_mode),
            TextureFormatName(g_renderer.device.scene_format));
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(g_renderer.device.window, &w, &h);
    SDL_GetWindowSizeInPixels(g_renderer.device.window, &pw, &ph);
    SDL_Log("Vantor gpu: window %dx%d (%dx%d px, %s), depth %s", w, h, pw, ph,
            WindowModeName(g_renderer.settings.window_mode), DepthFormatName(g_renderer.device.depth_format));
    SDL_Log("Vantor gpu: hdr mode %d, active %d, 10-bit scene %d", g_renderer.settings.hdr_mode,
            g_renderer.device.hdr_composition != SDL_GPU_SWAPCHAINCOMPOSITION_SDR ? 1 : 0,
            g_renderer.device.hdr_full_precision ? 1 : 0);
}

// Everything after the window and the device exist; false ends the start.
bool StartDevice() {
    g_renderer.device.present_mode = ChoosePresentMode(
        SDL_WindowSupportsGPUPresentMode(g_renderer.device.gpu, g_renderer.device.window,
                                         SDL_GPU_PRESENTMODE_IMMEDIATE),
        SDL_WindowSupportsGPUPresentMode(g_renderer.device.gpu, g_renderer.device.window, SDL_GPU_PRESENTMODE_MAILBOX));
    if (!SDL_SetGPUSwapchainParameters(g_renderer.device.gpu, g_renderer.device.window,
                                       SDL_GPU_SWAPCHAINCOMPOSITION_SDR, g_renderer.device.present_mode)) {
        LogGpuFailure("SDL_SetGPUSwapchainParameters");
        return false;
    }

    g_renderer.device.hdr_composition = SDL_GPU_SWAPCHAINCOMPOSITION_SDR;
    g_renderer.device.swapchain_format =
        SDL_GetGPUSwapchainTextureFormat(g_renderer.device.gpu, g_renderer.device.window);
    g_renderer.device.scene_format = g_renderer.device.swapchain_format;
    RefreshDisplayHdrInfo();
    if (g_renderer.settings.hdr_mode != 0 &&
        SDL_GPUTextureSupportsFormat(g_renderer.device.gpu, SDL_GPU_TEXTUREFORMAT_R10G10B10A2_UNORM,
                                     SDL_GPU_TEXTURETYPE_2D,
                                     SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET)) {
        g_renderer.device.hdr_full_precision = true;
        g_renderer.device.scene_format = SDL_GPU_TEXTUREFORMAT_R10G10B10A2_UNORM;
        SDL_Log("Vantor SDL_GPU: 10-bit scene target for HDR");
    }
    g_renderer.device.output_format = g_renderer.device.scene_format;
    ApplyHdrComposition();

    g_renderer.device.depth_format = ChooseDepthFormat();
    SDL_Log("Vantor SDL_GPU: using %s depth buffer", DepthFormatName(g_renderer.device.depth_format));
    if (g_renderer.device.depth_format != SDL_GPU_TEXTUREFORMAT_D32_FLOAT) {
        SDL_Log(
            "Vantor SDL_GPU: warning - reversed-Z depth needs D32_FLOAT to help; expect z-fighting at distance "
            "on %s",
            DepthFormatName(g_renderer.device.depth_format));
    }

    ResetUniformBlock();
    ChooseMsaaLimit();
    if (!CreateSamplerSet(0)) return false;
    static const uint8_t kWhite[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    g_renderer.device.white_texture = CreateTexture(1, 1, kWhite);
    if (!g_renderer.device.white_texture) return false;
    if (!CreatePipelines()) return false;
    if (!CreateShadowResources()) return false;

    ApplyAnisotropySetting();
    EnsureVertexBuffer(3u << 20);
    EnsureMeshColourBuffer(1u << 20);
    EnsureAnimatedMeshBuffer(2u << 20);
    g_mesh_cache_available = CreateMeshArenas();
    if (!g_mesh_cache_available) SDL_Log("Vantor SDL_GPU: mesh cache arenas unavailable; using streamed meshes");

    if (!VantorUi::Init(g_renderer.device.window, g_renderer.device.gpu, g_renderer.device.output_format)) return false;
    StartUiLayers();
    ReserveFrameContainers();
    return true;
}

}  // namespace

void CheckLightingOverride() {
    if (g_renderer.device.lighting_env_checked) return;
    g_renderer.device.lighting_env_checked = true;
    int mode = 0;
    if (const char* v = Override("VANTOR_LIGHTING_MODE"); v && ParseLightingOverride(v, &mode)) {
        g_renderer.settings.lighting_mode = mode;
    }
}

void UpdateActiveMsaaLevel() {
    const int level = ActiveMsaaSamples(g_renderer.settings.msaa_request, g_renderer.device.msaa_max_supported);
    if (level == g_renderer.device.msaa_active) return;
    g_renderer.device.msaa_active = level;
    SDL_Log("Vantor SDL_GPU: MSAA %dx%s", level,
            g_renderer.settings.msaa_request == level ? "" : " (requested level unsupported)");
}

bool EnsureRenderer() {
    if (g_renderer.device.initialized) return true;
    if (!g_renderer.device.config_loaded) {
        g_renderer.device.config_loaded = true;
        Vantor_ConfigLoad();
        Vantor_ConfigApply();
        g_renderer.device.windowed_width = vantor_config.window_width;
        g_renderer.device.windowed_height = vantor_config.window_height;
    }
    CheckLightingOverride();
    if (!g_renderer.device.render_res_env_initialized) {
        g_renderer.device.render_res_env_initialized = true;
        ReadRenderOverrides();
    }
    if (g_renderer.device.gpu || g_renderer.device.window) return false;

    bool created = false;
    Vantor_HostRunOnMainThread(CreateWindowAndDevice, &created);
    if (!created || !StartDevice()) return false;

    g_renderer.device.initialized = true;
    LogStartSummary();
    return true;
}

}  // namespace VantorRenderer

namespace VantorRendererTest {

void StartWithoutDevice() {
    using namespace VantorRenderer;
    // Untextured draws record with a white texture; nothing ever samples it.
    static int stand_in_white;
    if (!g_renderer.device.gpu) g_renderer.device.white_texture = reinterpret_cast<SDL_GPUTexture*>(&stand_in_white);
    g_renderer.device.config_loaded = true;
    g_renderer.device.lighting_env_checked = true;
    g_renderer.device.render_res_env_initialized = true;
    g_renderer.device.initialized = true;
}

}  // namespace VantorRendererTest
