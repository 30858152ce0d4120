// The renderer's settings and display queries: each setter clamps and
// stores; a few also act at once when the device exists (multisampling,
// anisotropy, window mode, HDR mode).
#include <cstring>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// Holds the C interface through which the program changes and reads the renderer's settings and
// asks about the display. Setters bring a value into range before storing it, so getters and the
// rest of the renderer can read the settings without checking again. Most setters only store;
// those for multisampling, anisotropy, window mode and HDR mode also act on a device or window
// that already exists. Getters for active values read the device or frame state instead, which can
// differ from what was asked for. The table below ties each debug flag to a bit by its position,
// so its order is part of the interface.
bool* const kDebugFlags[10] = {&g_renderer.settings.dbg_wireframe,
                               &g_renderer.settings.dbg_nodepth,
                               &g_renderer.settings.dbg_flatcolor,
                               &g_renderer.settings.dbg_nolighting,
                               &g_renderer.settings.dbg_disable_billboard_host,
                               &g_renderer.settings.dbg_skip_billboard_legacy_packets,
                               &g_renderer.settings.dbg_disable_sky_dome,
                               &g_renderer.settings.dbg_disable_sky_horizon,
                               &g_renderer.settings.dbg_no_2d_depth,
                               &g_renderer.settings.dbg_shadow_view};

// Shared by the setter and the fullscreen toggle. Without a window the mode is only stored.
void SwitchWindowMode(int mode) {
    if (mode == g_renderer.settings.window_mode) return;
    g_renderer.settings.window_mode = mode;
    // The callback is passed null, so the new mode must already be in the settings when it is
    // handed over.
    if (g_renderer.device.window) Vantor_HostRunOnMainThread(ApplyWindowModeOnMainThread, nullptr);
}

}  // namespace

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

// Only the request changes here; a running device keeps its back end, and
// Vantor_RendererGetBackendStatus compares the two.
void Vantor_RendererSetBackend(int index) { g_renderer.settings.backend = index >= 1 && index <= 3 ? index : 0; }

int Vantor_RendererGetBackend(void) { return g_renderer.settings.backend; }

int Vantor_RendererGetBackendActive(void) {
    return g_renderer.device.gpu ? BackendIndexOfDriver(SDL_GetGPUDeviceDriver(g_renderer.device.gpu)) : 0;
}

int Vantor_RendererBackendIsAvailable(int index) {
    // The automatic choice has no driver name, so it must be answered before the string comparison
    // below.
    if (index == 0) return 1;
    // The cast turns a negative index into a huge number, so one comparison rejects both ends.
    if (static_cast<unsigned>(index) > 3u) return 0;
    // SDL lists the drivers it was built with, so a 1 does not promise that a device can be
    // created with that driver.
    for (int i = 0, n = SDL_GetNumGPUDrivers(); i < n; ++i) {
        const char* driver = SDL_GetGPUDriver(i);
        if (driver && std::strcmp(driver, kBackendInfo[index].driver) == 0) return 1;
    }
    return 0;
}

const char* Vantor_RendererGetBackendLabel(int index) {
    return static_cast<unsigned>(index) > 3u ? kBackendInfo[0].label : kBackendInfo[index].label;
}

int Vantor_RendererGetBackendStatus(void) {
    // The values fill BackendState by position and must follow the order of its fields: two of
    // them are neighbouring flags and three are plain integers, so a swap would still compile.
    return BackendStatus({g_renderer.device.gpu != nullptr, g_renderer.device.backend_overridden,
                          g_renderer.device.backend_fell_back, g_renderer.settings.backend,
                          g_renderer.device.backend_started, Vantor_RendererGetBackendActive()});
}

void Vantor_RendererSetRenderResolution(int mode, float scale) {
    g_renderer.settings.render_res_mode = NormaliseRenderMode(mode);
    g_renderer.settings.render_res_scale = NormaliseRenderScale(scale);
}

void Vantor_RendererGetRenderResolution(int* mode, float* scale) {
    if (mode) *mode = g_renderer.settings.render_res_mode;
    if (scale) *scale = g_renderer.settings.render_res_scale;
}

// Reads the size held in the frame state, not one worked out from the current settings.
void Vantor_RendererGetRenderSize(uint32_t* width, uint32_t* height) {
    if (width) *width = g_renderer.frame.render_width;
    if (height) *height = g_renderer.frame.render_height;
}

void Vantor_RendererSetAspectMode(int mode, float ratio) {
    mode = NormaliseAspectMode(mode);
    ratio = NormaliseAspectRatio(ratio);
    // Compared after normalising, so a request that comes down to the stored values costs nothing
    // and keeps the probes. A new ratio counts as a change in every mode, not just the custom one.
    if (mode == g_renderer.settings.aspect_mode && ratio == g_renderer.settings.aspect_custom) return;
    // The probes' pixels are placed in the old view: their answers go.
    InvalidateVisibilityProbes();
    g_renderer.settings.aspect_mode = mode;
    g_renderer.settings.aspect_custom = ratio;
}

void Vantor_RendererGetAspectMode(int* mode, float* ratio) {
    if (mode) *mode = g_renderer.settings.aspect_mode;
    if (ratio) *ratio = g_renderer.settings.aspect_custom;
}

void Vantor_RendererGetViewExtend(float* x, float* y) {
    if (x) *x = g_renderer.frame.view_extend_x;
    if (y) *y = g_renderer.frame.view_extend_y;
}

void Vantor_RendererGetViewBounds(float* left, float* top, float* right, float* bottom) {
    ComputeViewBounds({g_renderer.frame.view_extend_x, g_renderer.frame.view_extend_y}, left, top, right, bottom);
}

void Vantor_RendererGetPresentRect(int* x, int* y, int* width, int* height) {
    if (x) *x = g_renderer.frame.present_rect.x;
    if (y) *y = g_renderer.frame.present_rect.y;
    if (width) *width = g_renderer.frame.present_rect.width;
    if (height) *height = g_renderer.frame.present_rect.height;
}

void Vantor_RendererSetUpscaleFilter(int linear) { g_renderer.settings.upscale_filter = linear != 0 ? 1 : 0; }
int Vantor_RendererGetUpscaleFilter(void) { return g_renderer.settings.upscale_filter; }
// Any value but 0 turns this on, as with the upscale filter; the shadow filter accepts only 1.
void Vantor_RendererSetSmooth2d(int on) { g_renderer.settings.smooth_2d = on != 0; }
int Vantor_RendererGetSmooth2d(void) { return g_renderer.settings.smooth_2d ? 1 : 0; }

void Vantor_RendererSetMsaaSamples(int samples) {
    DeviceState& device = g_renderer.device;
    // The request is stored even if its pipelines later fail, so the requested and the active
    // count can differ.
    g_renderer.settings.msaa_request = NormaliseMsaaRequest(samples);
    if (!device.gpu) return;
    UpdateActiveMsaaLevel();
    // The old count comes from the pipelines, because the call above has already updated
    // msaa_active.
    const int previous = device.pipeline_sample_count;
    // Set before CreatePipelines so that the new pipelines are made for the new count.
    device.pipeline_sample_count = device.msaa_active;
    if (CreatePipelines()) return;
    SDL_Log("Vantor SDL_GPU: MSAA %dx pipelines unavailable; staying at %dx", device.msaa_active, previous);
    // Both counts go back together, so the active level again matches the one the pipelines had
    // before.
    device.msaa_active = previous;
    device.pipeline_sample_count = previous;
    // Back at one sample, multisampled targets have no use.
    if (previous <= 1) ReleaseMultisampledTargets();
}

int Vantor_RendererGetMsaaSamples(void) { return g_renderer.settings.msaa_request; }
int Vantor_RendererGetMsaaActiveSamples(void) { return g_renderer.device.msaa_active; }
int Vantor_RendererGetMsaaMaxSamples(void) { return g_renderer.device.msaa_max_supported; }

void Vantor_RendererSetAnisotropy(int level) {
    g_renderer.settings.anisotropy_request = NormaliseAnisotropy(level);
    // Without a device the request just waits in the settings.
    if (g_renderer.device.gpu) ApplyAnisotropySetting();
}

int Vantor_RendererGetAnisotropy(void) { return g_renderer.settings.anisotropy_request; }
int Vantor_RendererGetAnisotropyActive(void) { return g_renderer.device.anisotropy_active; }
int Vantor_RendererGetAnisotropyMax(void) { return g_renderer.device.anisotropy_max_supported; }

void Vantor_RendererSetLightingMode(int mode) { g_renderer.settings.lighting_mode = mode == 1 || mode == 2 ? mode : 0; }

int Vantor_RendererGetLightingMode(void) {
    // Runs before the read, since an override may replace the stored mode.
    CheckLightingOverride();
    return g_renderer.settings.lighting_mode;
}

void Vantor_RendererSetShadowFilter(int filtered) { g_renderer.settings.shadow_filter = filtered == 1 ? 1 : 0; }
int Vantor_RendererGetShadowFilter(void) { return g_renderer.settings.shadow_filter; }

void Vantor_RendererSetWindowMode(int mode) { SwitchWindowMode(mode == 1 ? 1 : 0); }
int Vantor_RendererGetWindowMode(void) { return g_renderer.settings.window_mode; }
// Toggles from the stored mode, so it also works before a window exists.
void Vantor_RendererToggleFullscreen(void) { SwitchWindowMode(g_renderer.settings.window_mode == 1 ? 0 : 1); }

void Vantor_RendererGetWindowedSize(int* width, int* height) {
    if (width) *width = g_renderer.device.windowed_width;
    if (height) *height = g_renderer.device.windowed_height;
}

void Vantor_RendererSetHdrMode(int mode) {
    // Negative modes become large unsigned numbers and end as 0 (off), like 4 and above.
    if (static_cast<unsigned>(mode) >= 4u) mode = 0;
    // Setting the same mode again neither queries the display nor touches the swapchain.
    if (mode == g_renderer.settings.hdr_mode) return;
    g_renderer.settings.hdr_mode = mode;
    if (g_renderer.device.gpu && g_renderer.device.window) {
        // The display's figures are refreshed first, so that the composition is applied with
        // current ones.
        RefreshDisplayHdrInfo();
        ApplyHdrComposition();
    }
}

int Vantor_RendererGetHdrMode(void) { return g_renderer.settings.hdr_mode; }

// Tells what the swapchain uses, not what was asked for: a mode of 1 to 3 still gives 0 here while
// the composition is an SDR one.
int Vantor_RendererGetHdrActive(void) {
    return g_renderer.device.hdr_composition == SDL_GPU_SWAPCHAINCOMPOSITION_HDR_EXTENDED_LINEAR ||
                   g_renderer.device.hdr_composition == SDL_GPU_SWAPCHAINCOMPOSITION_HDR10_ST2084
               ? 1
               : 0;
}

int Vantor_RendererHdrIsAvailable(void) { return g_renderer.device.display_hdr_enabled ? 1 : 0; }
int Vantor_RendererHdrIsFullPrecision(void) { return g_renderer.device.hdr_full_precision ? 1 : 0; }

void Vantor_RendererGetHdrDisplayInfo(float* sdr_white_nits, float* peak_nits) {
    DisplayHdrNits(CurrentDisplayHdr(), sdr_white_nits, peak_nits);
}

// Resolves the stored settings against the display, so a stored 0, meaning automatic, comes back
// as the value in use.
void Vantor_RendererGetHdrEffective(float* paper_white_nits, float* peak_nits) {
    EffectiveHdr(g_renderer.settings.hdr_paper_white, g_renderer.settings.hdr_peak, CurrentDisplayHdr(),
                 paper_white_nits, peak_nits);
}

void Vantor_RendererSetHdrPaperWhite(float nits) { g_renderer.settings.hdr_paper_white = NormalisePaperWhite(nits); }
float Vantor_RendererGetHdrPaperWhite(void) { return g_renderer.settings.hdr_paper_white; }
void Vantor_RendererSetHdrPeak(float nits) { g_renderer.settings.hdr_peak = NormalisePeak(nits); }
float Vantor_RendererGetHdrPeak(void) { return g_renderer.settings.hdr_peak; }

void Vantor_RendererSetHdrExpansion(float amount, float knee) {
    g_renderer.settings.hdr_expansion = ClampSetting(amount, 0.0f, 1.0f);
    // The knee never goes below 0.5, while the amount may reach 0.
    g_renderer.settings.hdr_expansion_knee = ClampSetting(knee, 0.5f, 1.0f);
}

void Vantor_RendererGetHdrExpansion(float* amount, float* knee) {
    if (amount) *amount = g_renderer.settings.hdr_expansion;
    if (knee) *knee = g_renderer.settings.hdr_expansion_knee;
}

void Vantor_RendererSetGrade(float brightness, float contrast, float gamma, float saturation) {
    g_renderer.settings.grade_brightness = ClampSetting(brightness, 0.25f, 2.0f);
    g_renderer.settings.grade_contrast = ClampSetting(contrast, 0.5f, 2.0f);
    g_renderer.settings.grade_gamma = ClampSetting(gamma, 0.5f, 2.5f);
    g_renderer.settings.grade_saturation = ClampSetting(saturation, 0.0f, 2.0f);
}

void Vantor_RendererGetGrade(float* brightness, float* contrast, float* gamma, float* saturation) {
    if (brightness) *brightness = g_renderer.settings.grade_brightness;
    if (contrast) *contrast = g_renderer.settings.grade_contrast;
    if (gamma) *gamma = g_renderer.settings.grade_gamma;
    if (saturation) *saturation = g_renderer.settings.grade_saturation;
}

void Vantor_RendererSetPresentInterval(int n) {
    // Counting starts afresh with the new interval: after setting 3, the third and sixth closed
    // frames are due. The statistics restart too, so they do not mix two intervals.
    g_renderer.frame.present_counter = 0;
    ResetStatisticsWindow();
    g_renderer.settings.present_interval = n <= 0 ? 1 : n;
    Vantor_ProfilerReset();
}

void Vantor_RendererSetDebugViewFlags(uint32_t bits) {
    // Every flag is rewritten, so a clear bit turns its flag off. Bits 9, binary 1001, leaves only
    // dbg_wireframe and dbg_nolighting on; bits above 9 are ignored.
    for (int i = 0; i < 10; ++i) *kDebugFlags[i] = (bits >> i) & 1u;
}

uint32_t Vantor_RendererGetDebugViewFlags(void) {
    uint32_t bits = 0;
    // Uses the same table as the setter, so the low ten bits come back as they were set.
    for (int i = 0; i < 10; ++i) bits |= (*kDebugFlags[i] ? 1u : 0u) << i;
    return bits;
}

}  // extern "C"
