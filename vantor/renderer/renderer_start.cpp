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

// Call it straight after the SDL call that failed, since SDL_GetError returns the most recent
// error and a later SDL call may replace it.
void LogGpuFailure(const char* what) { SDL_Log("Vantor SDL_GPU: %s failed: %s", what, SDL_GetError()); }

// Makes a texture with one layer and one mip level. On failure it logs under the given label and
// returns null, which the caller must check; on success the caller has to see to its release.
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
    RenderSettings& settings = g_renderer.settings;
    if (const char* v = Override("VANTOR_RENDER_RES")) {
        // Each of these two calls passes the current value of the other setting, so giving only
        // the mode or only the scale leaves its partner as configured.
        Vantor_RendererSetRenderResolution(ParseRenderResOverride(v), settings.render_res_scale);
    }
    if (const char* v = Override("VANTOR_RENDER_SCALE")) {
        Vantor_RendererSetRenderResolution(settings.render_res_mode, ParseRenderScaleOverride(v));
    }
    if (const char* v = Override("VANTOR_RENDER_FILTER")) Vantor_RendererSetUpscaleFilter(ParseRenderFilterOverride(v));
    if (const char* v = Override("VANTOR_ASPECT")) {
        const AspectOverride aspect = ParseAspectOverride(v);
        // Only mode 5 carries a ratio of its own; with any other mode the configured custom ratio
        // is passed back unchanged.
        Vantor_RendererSetAspectMode(aspect.mode, aspect.mode == 5 ? aspect.ratio : settings.aspect_custom);
    }
    if (const char* v = Override("VANTOR_WINDOW_MODE")) Vantor_RendererSetWindowMode(ParseWindowModeOverride(v));
    if (settings.render_res_mode != 0) {
        SDL_Log("Vantor SDL_GPU: render resolution mode %d, scale %.2f, %s upscale", settings.render_res_mode,
                static_cast<double>(settings.render_res_scale), settings.upscale_filter ? "linear" : "nearest");
    }
}

SDL_GPUTextureFormat ChooseDepthFormat() {
    const SDL_GPUTextureFormat candidates[] = {SDL_GPU_TEXTUREFORMAT_D32_FLOAT, SDL_GPU_TEXTUREFORMAT_D24_UNORM,
                                               SDL_GPU_TEXTUREFORMAT_D16_UNORM};
    // Tried in order of preference, so the first supported format wins. D16 is also the answer
    // when no query succeeds.
    for (SDL_GPUTextureFormat format : candidates) {
        if (SDL_GPUTextureSupportsFormat(g_renderer.device.gpu, format, SDL_GPU_TEXTURETYPE_2D,
                                         SDL_GPU_TEXTUREUSAGE_DEPTH_STENCIL_TARGET)) {
            return format;
        }
    }
    return SDL_GPU_TEXTUREFORMAT_D16_UNORM;
}

void ChooseMsaaLimit() {
    DeviceState& device = g_renderer.device;
    device.msaa_max_supported = 1;
    // Stops at the first count that the scene or the depth format lacks, because both are attached
    // to the same pass. If 2 and 4 work for both but 8 fails for one, the limit is 4; if 2 fails,
    // it stays 1.
    for (int samples : {2, 4, 8}) {
        const SDL_GPUSampleCount count = MsaaSampleCount(samples);
        if (!SDL_GPUTextureSupportsSampleCount(device.gpu, device.scene_format, count) ||
            !SDL_GPUTextureSupportsSampleCount(device.gpu, device.depth_format, count)) {
            break;
        }
        device.msaa_max_supported = samples;
    }
    SDL_Log("Vantor SDL_GPU: MSAA up to %dx supported", device.msaa_max_supported);
    UpdateActiveMsaaLevel();
    // Pipelines must be built for the sample count of the targets they draw to, so this is set
    // before StartDevice creates them.
    device.pipeline_sample_count = device.msaa_active;
}

bool CreateShadowResources() {
    // The texture is a colour target while casters are drawn and is sampled by receivers, hence
    // both usages. Its 2048 by 2048 pixels hold 4 by 4 tiles of 512.
    g_renderer.device.shadow_texture = CreateTexture2D(g_renderer.device.scene_format,
                                                       SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET,
                                                       2048, 2048, 1, "SDL_CreateGPUTexture(shadow)");
    if (!g_renderer.device.shadow_texture) return false;
    // One silhouette pipeline for each vertex layout that LayoutOf can return, indexed by the
    // layout's value. A layout added there needs this count and the array extended.
    for (int layout = 0; layout < 3; ++layout) {
        if (!CreateShadowPipeline(&g_renderer.pipelines.shadow_casters[layout], static_cast<MeshPipelineLayout>(layout),
                                  "shadow_silhouette.vert", "shadow_silhouette.frag", false, 1)) {
            return false;
        }
    }
    return true;
}

// The exit shutdown: releases every GPU object the renderer owns besides
// the device, once the GPU is idle.
void ShutdownRenderer() {
    // Without a device there is nothing to release, and the calls below would have no device to
    // work with.
    if (!g_renderer.device.gpu) return;
    // Waits for submitted work to finish first, so that nothing released below is still in use by
    // the GPU.
    SDL_WaitForGPUIdle(g_renderer.device.gpu);
    ReleaseMeshSubmissions();
    g_renderer.frame.draws.clear();
    ReleaseResidentMeshes();
    g_renderer.texture_uploads.pending.clear();
    ReleaseMeshCache();
    // Clears the pointer and the size together, so a released buffer cannot pass for one that
    // still has room.
    auto release = [](SDL_GPUBuffer** buffer, uint32_t* size) {
        if (*buffer) SDL_ReleaseGPUBuffer(g_renderer.device.gpu, *buffer);
        *buffer = nullptr;
        *size = 0;
    };
    release(&g_renderer.frame_buffers.mesh_colour_buffer, &g_renderer.frame_buffers.mesh_colour_buffer_size);
    release(&g_renderer.frame_buffers.animated_mesh_buffer, &g_renderer.frame_buffers.animated_mesh_buffer_size);
    for (StreamUpload* upload : {&g_renderer.frame_buffers.vertex_upload, &g_renderer.frame_buffers.mesh_colour_upload,
                                 &g_renderer.frame_buffers.animated_mesh_upload}) {
        if (upload->buffer) SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, upload->buffer);
        *upload = {};
    }
    g_renderer.frame.animated_vertices.clear();
    g_renderer.frame.vertex_lights.clear();
    g_renderer.frame.fragment_lights.clear();
    ReleaseVisibilityProbes();
    ReleaseCachedShaders();
    ReleasePipelines();
    ReleaseSamplers();
    ReleasePassTargets();
    ReleaseCaptureTargets();
    ReleaseRetiredTextures();
    ReleaseRoomGlowTextures();
    // The sheet is made only when needed as far as this code is concerned, so it may be null here.
    if (g_renderer.film_grain.sheet) SDL_ReleaseGPUTexture(g_renderer.device.gpu, g_renderer.film_grain.sheet);
    g_renderer.film_grain.sheet = nullptr;
    g_renderer.film_grain.sheet_size = 0;
}

void StartUiLayers() {
    SDL_GPUShader* fragment = LoadShader("rmlui.frag", SDL_GPU_SHADERSTAGE_FRAGMENT, 1, 0);
    SDL_GPUShader* vertex = LoadShader("rmlui.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, 1);
    VantorRml::Init(g_renderer.device.window, g_renderer.device.gpu, g_renderer.device.output_format, vertex, fragment);
    // Exit handlers run in reverse order of registration: VantorRml shuts down first, then
    // VantorUi, and the renderer last. Registering them in another order would release the
    // renderer's objects while the layers above still had to close.
    std::atexit(ShutdownRenderer);
    std::atexit([] { VantorUi::Shutdown(); });
    std::atexit([] { VantorRml::Shutdown(); });
}

// Sets capacity only; the containers stay empty. It spares the first frames repeated growth, and a
// larger frame still grows them as usual.
void ReserveFrameContainers() {
    g_renderer.frame.vertices.reserve(65536);
    g_renderer.frame.draws.reserve(1024);
    g_renderer.frame.mesh_colours.reserve(65536);
    g_renderer.frame.animated_vertices.reserve(65536);
    g_renderer.texture_uploads.pending.reserve(64);
}

// The device's name and driver version, where the SDL library reports them.
void DeviceDescription(const char** name, const char** version) {
    *name = "unknown";
    *version = "";
    using PropertiesFn = SDL_PropertiesID(SDLCALL*)(SDL_GPUDevice*);
    // Looked up by name at run time because a direct call would tie the program to an SDL library
    // that has this function. Without it the caller gets the defaults set above.
    const auto properties = reinterpret_cast<PropertiesFn>(dlsym(RTLD_DEFAULT, "SDL_GetGPUDeviceProperties"));
    if (!properties) return;
    const SDL_PropertiesID props = properties(g_renderer.device.gpu);
    *name = SDL_GetStringProperty(props, "SDL.gpu.device.name", "unknown");
    *version = SDL_GetStringProperty(props, "SDL.gpu.device.driver_version", "");
}

void LogStartSummary() {
    DeviceState& device = g_renderer.device;
    const char* name;
    const char* version;
    DeviceDescription(&name, &version);
    // An empty driver version leaves out the label as well, so the line ends after the device
    // name.
    SDL_Log("Vantor gpu: %s on %s%s%s", SDL_GetGPUDeviceDriver(device.gpu), name, *version ? ", driver " : "", version);
    SDL_Log("Vantor gpu: swapchain %s %s, present %s, scene %s", TextureFormatName(device.swapchain_format),
            CompositionName(device.hdr_composition), PresentModeName(device.present_mode),
            TextureFormatName(device.scene_format));
    // Both sizes are logged because window units and pixels differ on high-density displays. The
    // zeros are what gets printed if a query fails.
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(device.window, &w, &h);
    SDL_GetWindowSizeInPixels(device.window, &pw, &ph);
    SDL_Log("Vantor gpu: window %dx%d (%dx%d px, %s), depth %s", w, h, pw, ph,
            WindowModeName(g_renderer.settings.window_mode), DepthFormatName(device.depth_format));
    SDL_Log("Vantor gpu: hdr mode %d, active %d, 10-bit scene %d", g_renderer.settings.hdr_mode,
            device.hdr_composition != SDL_GPU_SWAPCHAINCOMPOSITION_SDR ? 1 : 0, device.hdr_full_precision ? 1 : 0);
}

// Everything after the window and the device exist; false ends the start.
bool StartDevice() {
    DeviceState& device = g_renderer.device;
    device.present_mode =
        ChoosePresentMode(SDL_WindowSupportsGPUPresentMode(device.gpu, device.window, SDL_GPU_PRESENTMODE_IMMEDIATE),
                          SDL_WindowSupportsGPUPresentMode(device.gpu, device.window, SDL_GPU_PRESENTMODE_MAILBOX));
    // The swapchain starts in SDR whatever the HDR setting is; ApplyHdrComposition takes its turn
    // further down, once the formats are known.
    if (!SDL_SetGPUSwapchainParameters(device.gpu, device.window, SDL_GPU_SWAPCHAINCOMPOSITION_SDR,
                                       device.present_mode)) {
        LogGpuFailure("SDL_SetGPUSwapchainParameters");
        return false;
    }

    device.hdr_composition = SDL_GPU_SWAPCHAINCOMPOSITION_SDR;
    device.swapchain_format = SDL_GetGPUSwapchainTextureFormat(device.gpu, device.window);
    // The scene uses the swapchain's format unless the HDR branch below replaces it. Textures,
    // pipelines and the multisampling check depend on the result, so it has to be settled before
    // them.
    device.scene_format = device.swapchain_format;
    RefreshDisplayHdrInfo();
    // Needs the format both as a render target and as a sampled texture, since the scene is drawn
    // and then read. If the device lacks either use, the start goes on with the swapchain's
    // format.
    if (g_renderer.settings.hdr_mode != 0 &&
        SDL_GPUTextureSupportsFormat(device.gpu, SDL_GPU_TEXTUREFORMAT_R10G10B10A2_UNORM, SDL_GPU_TEXTURETYPE_2D,
                                     SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET)) {
        device.hdr_full_precision = true;
        device.scene_format = SDL_GPU_TEXTUREFORMAT_R10G10B10A2_UNORM;
        SDL_Log("Vantor SDL_GPU: 10-bit scene target for HDR");
    }
    device.output_format = device.scene_format;
    ApplyHdrComposition();

    device.depth_format = ChooseDepthFormat();
    SDL_Log("Vantor SDL_GPU: using %s depth buffer", DepthFormatName(device.depth_format));
    if (device.depth_format != SDL_GPU_TEXTUREFORMAT_D32_FLOAT) {
        SDL_Log(
            "Vantor SDL_GPU: warning - reversed-Z depth needs D32_FLOAT to help; expect z-fighting at distance "
            "on %s",
            DepthFormatName(device.depth_format));
    }

    ResetUniformBlock();
    // Has to follow the choice of both the scene and the depth format, which it queries, and to
    // precede CreatePipelines, which needs the sample count.
    ChooseMsaaLimit();
    if (!CreateSamplerSet(0)) return false;
    static const uint8_t kWhite[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // A single opaque white texel, bound wherever a draw has no texture or no shadow to sample.
    // Without it those sampler slots would be empty, so failing to make it ends the start.
    device.white_texture = CreateTexture(1, 1, kWhite);
    if (!device.white_texture) return false;
    if (!CreatePipelines()) return false;
    if (!CreateShadowResources()) return false;

    ApplyAnisotropySetting();
    // Initial sizes for the three per-frame streams: 3u << 20 is 3145728, 1u << 20 is 1048576 and
    // 2u << 20 is 2097152.
    EnsureVertexBuffer(3u << 20);
    EnsureMeshColourBuffer(1u << 20);
    EnsureAnimatedMeshBuffer(2u << 20);
    // Unlike the steps above, a failure here does not end the start; the flag records it and
    // meshes are streamed instead.
    g_renderer.mesh_cache.available = CreateMeshArenas();
    if (!g_renderer.mesh_cache.available) {
        SDL_Log("Vantor SDL_GPU: mesh cache arenas unavailable; using streamed meshes");
    }

    // Comes after the output format is final, because the overlay is set up for that format.
    if (!VantorUi::Init(device.window, device.gpu, device.output_format)) return false;
    StartUiLayers();
    ReserveFrameContainers();
    return true;
}

}  // namespace

void CheckLightingOverride() {
    if (g_renderer.device.lighting_env_checked) return;
    // Set before the variable is read, so it is looked at once even if it is unset or does not
    // parse. In both cases the configured mode stays.
    g_renderer.device.lighting_env_checked = true;
    int mode = 0;
    if (const char* v = Override("VANTOR_LIGHTING_MODE"); v && ParseLightingOverride(v, &mode)) {
        g_renderer.settings.lighting_mode = mode;
    }
}

void UpdateActiveMsaaLevel() {
    const int level = ActiveMsaaSamples(g_renderer.settings.msaa_request, g_renderer.device.msaa_max_supported);
    // Returning early avoids logging and releasing targets when the effective level is the same,
    // even if the requested one changed.
    if (level == g_renderer.device.msaa_active) return;
    g_renderer.device.msaa_active = level;
    // Without multisampling the targets would only hold memory until exit.
    if (level == 1) ReleaseMultisampledTargets();
    SDL_Log("Vantor SDL_GPU: MSAA %dx%s", level,
            g_renderer.settings.msaa_request == level ? "" : " (requested level unsupported)");
}

// Cheap to call from any entry point once started, since the first test then returns. The flags
// for the settings and the overrides are separate from initialized, so a later attempt does not
// repeat those steps.
bool EnsureRenderer() {
    DeviceState& device = g_renderer.device;
    if (device.initialized) return true;
    if (!device.config_loaded) {
        device.config_loaded = true;
        Vantor_ConfigLoad();
        Vantor_ConfigApply();
        // Read after the settings are loaded and applied, so these hold the configured size and
        // not a default.
        device.windowed_width = vantor_config.window_width;
        device.windowed_height = vantor_config.window_height;
    }
    // The environment is read after the saved settings so that its values win over them.
    CheckLightingOverride();
    if (!device.render_res_env_initialized) {
        device.render_res_env_initialized = true;
        ReadRenderOverrides();
    }
    // A window or device without initialized means an earlier start got partway and failed. If
    // neither was made, the next call tries again.
    if (device.gpu || device.window) return false;

    bool created = false;
    // Created lives on this stack and is read on the next line, so the call must not return before
    // the main thread has finished the work.
    Vantor_HostRunOnMainThread(CreateWindowAndDevice, &created);
    if (!created || !StartDevice()) return false;

    // Set only after StartDevice has succeeded, so other callers never take a half-built renderer
    // for a ready one.
    device.initialized = true;
    LogStartSummary();
    return true;
}

}  // namespace VantorRenderer

namespace VantorRendererTest {

void StartWithoutDevice() {
    VantorRenderer::DeviceState& device = VantorRenderer::g_renderer.device;
    // Untextured draws record with a white texture; nothing ever samples it.
    static int stand_in_white;
    // A real device keeps its own white texture; the placeholder address must not reach SDL as a
    // texture.
    if (!device.gpu) device.white_texture = reinterpret_cast<SDL_GPUTexture*>(&stand_in_white);
    // Marking each stage as done makes EnsureRenderer return true at once and keeps
    // CheckLightingOverride from reading the environment, so a test's settings stay as it made
    // them.
    device.config_loaded = true;
    device.lighting_env_checked = true;
    device.render_res_env_initialized = true;
    device.initialized = true;
}

}  // namespace VantorRendererTest
