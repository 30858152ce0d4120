/*
 * Works out the renderer's choices from plain arguments: limits for settings, meanings of override
 * texts, view and picture sizes, swapchain and HDR values, screen read-back and upload layout. No
 * renderer state is kept here; what must last between calls, such as the counters of the previous
 * note, belongs to the caller. The size rules build on each other: view extents shape the render
 * size, and that size in turn decides the letterbox and the mirrored part. Unusable input mostly
 * falls back to a default instead of being reported, so callers have to know which default each
 * function picks.
 */
#include "vantor/renderer/renderer_rules.h"

#include <SDL3/SDL_stdinc.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace VantorRenderer {

namespace {

// The console picture's shape, 640/448.
constexpr double kConsoleRatio = 10.0 / 7.0;

// Ignores case but compares the whole word, so "fragment" does not match "fragment-all". Both
// texts must be non-null.
bool Is(const char* text, const char* word) { return SDL_strcasecmp(text, word) == 0; }

// A decimal number, or NaN when the text holds none.
double ParseNumber(const char* text) {
    char* end = nullptr;
    // strtod stops at the first character that does not fit, so "16:9" yields 16.
    // ParseAspectOverride relies on this to read the part before the colon.
    const double value = std::strtod(text, &end);
    return end == text ? NAN : value;
}

uint32_t LimitSide(double side) {
    // Limiting comes before rounding, so the later conversion always gets a value that fits.
    // Halves round up: 2.5 becomes 3.
    side = std::min(std::max(side, 1.0), 16384.0);
    const double rounded = std::round(side);
    return rounded <= 0.0 ? 1u : static_cast<uint32_t>(rounded);
}

}  // namespace

// ---- Setting clamps -------------------------------------------------------

float ClampSetting(float v, float lo, float hi) {
    // Comparisons with NaN are false, so the min and max below would hand it on unchanged.
    if (std::isnan(v)) return lo;
    return std::min(std::max(v, lo), hi);
}

// Values between the levels are not rounded: 3 and 6 both mean no multisampling, and so does 16.
int MsaaLevelSamples(int samples) { return samples == 2 || samples == 4 || samples == 8 ? samples : 1; }

SDL_GPUSampleCount MsaaSampleCount(int samples) {
    switch (MsaaLevelSamples(samples)) {
        case 2: return SDL_GPU_SAMPLECOUNT_2;
        case 4: return SDL_GPU_SAMPLECOUNT_4;
        case 8: return SDL_GPU_SAMPLECOUNT_8;
        default: return SDL_GPU_SAMPLECOUNT_1;
    }
}

// Unlike MsaaLevelSamples alone, a request above 8 becomes 8 and does not drop to 1. In-between
// values such as 6 still give 1.
int NormaliseMsaaRequest(int samples) {
    if (samples < 2) return 1;
    if (samples > 8) return 8;
    return MsaaLevelSamples(samples);
}

int ActiveMsaaSamples(int request, int max_supported) {
    // The device limit is applied last and so wins: a request of 8 with a limit of 4 runs at 4.
    return MsaaLevelSamples(std::min(std::max(request, 1), max_supported));
}

// Rounds down to a power of two from 1 to 16: for 12 the loop doubles 1, 2, 4, 8 and stops because
// 16 exceeds it.
int NormaliseAnisotropy(int level) {
    level = std::min(std::max(level, 1), 16);
    int power = 1;
    while (power * 2 <= level) power *= 2;
    return power;
}

// NaN has to be caught here, as ClampSetting would turn it into the lower limit. An override text
// without a number thus means scale 1, not 0.25.
float NormaliseRenderScale(float scale) { return std::isnan(scale) ? 1.0f : ClampSetting(scale, 0.25f, 8.0f); }

int NormaliseRenderMode(int mode) { return mode == 1 || mode == 2 ? mode : 0; }

// The cast turns a negative mode into a very large number, so one comparison refuses both ends and
// leaves 0 to 5.
int NormaliseAspectMode(int mode) { return static_cast<unsigned>(mode) >= 6u ? 0 : mode; }

float NormaliseAspectRatio(float ratio) { return std::isnan(ratio) ? 16.0f / 9.0f : ClampSetting(ratio, 0.5f, 5.0f); }

// 0 means no setting and is kept apart from the range: zero, negative and NaN give 0, while a
// small positive value such as 30 rises to 50. EffectiveHdr then takes 0 as a request to use the
// display's values.
float NormalisePaperWhite(float nits) { return nits > 0.0f ? ClampSetting(nits, 50.0f, 1000.0f) : 0.0f; }

float NormalisePeak(float nits) { return nits > 0.0f ? ClampSetting(nits, 100.0f, 10000.0f) : 0.0f; }

// ---- Environment overrides ------------------------------------------------

bool ParseLightingOverride(const char* text, int* mode) {
    if (Is(text, "fragment-all") || Is(text, "all") || std::strcmp(text, "2") == 0) {
        *mode = 2;
    } else if (Is(text, "fragment") || Is(text, "pixel") || std::strcmp(text, "1") == 0) {
        *mode = 1;
    } else if (Is(text, "vertex") || std::strcmp(text, "0") == 0) {
        *mode = 0;
    } else {
        // The caller's mode is left untouched when the text is unknown, so a value set earlier
        // stays in force.
        return false;
    }
    return true;
}

// Any other text gives 0, the mode in which ComputeRenderSize takes the window size without the
// scale.
int ParseRenderResOverride(const char* text) {
    if (Is(text, "native") || Is(text, "ps2") || std::strcmp(text, "1") == 0) return 1;
    if (Is(text, "window") || std::strcmp(text, "2") == 0) return 2;
    return 0;
}

float ParseRenderScaleOverride(const char* text) {
    return NormaliseRenderScale(static_cast<float>(ParseNumber(text)));
}

int ParseRenderFilterOverride(const char* text) {
    // The default is the opposite of the other parsers': unknown text gives 1, and only "nearest"
    // or "0" gives 0.
    return Is(text, "nearest") || std::strcmp(text, "0") == 0 ? 0 : 1;
}

// The first number is the aspect mode that ComputeViewExtents switches on. The ratio counts for
// mode 5 alone.
AspectOverride ParseAspectOverride(const char* text) {
    if (Is(text, "original") || Is(text, "ps2")) return {1, 0.0f};
    if (std::strcmp(text, "4:3") == 0 || std::strcmp(text, "4_3") == 0) return {2, 0.0f};
    if (std::strcmp(text, "16:9") == 0 || std::strcmp(text, "16_9") == 0) return {3, 0.0f};
    if (std::strcmp(text, "16:10") == 0 || std::strcmp(text, "16_10") == 0) return {4, 0.0f};
    if (Is(text, "auto")) return {0, 0.0f};
    // Text that names no preset is read as a ratio: "21:9" gives 21 / 9, about 2.33, and "2.35"
    // without a colon is divided by 1. A part that is missing, zero or negative gives mode 5 with
    // ratio 0.
    const double a = ParseNumber(text);
    const char* colon = std::strchr(text, ':');
    const double b = colon ? ParseNumber(colon + 1) : 1.0;
    const double ratio = a > 0.0 && b > 0.0 ? a / b : 0.0;
    return {5, static_cast<float>(ratio)};
}

int ParseWindowModeOverride(const char* text) {
    return Is(text, "borderless") || Is(text, "fullscreen") || std::strcmp(text, "1") == 0 ? 1 : 0;
}

// ---- View extents, render size, presentation -------------------------------

ViewExtents ComputeViewExtents(int aspect_mode, float custom_ratio, int width, int height) {
    // Extents are multiples of the 640x448 view. The fixed modes hold results of the same rule as
    // the free ones: 16:9 over 10:7 is 1.2444, 16:10 is 1.12, and for 4:3 the height grows by
    // 1.0714.
    ViewExtents e{1.0f, 1.0f};
    if (width <= 0 || height <= 0) return e;
    double r = static_cast<double>(width) / static_cast<double>(height);
    switch (aspect_mode) {
        case 1: return e;
        case 2: e.y = 1.0714285f; return e;
        case 3: e.x = 1.2444444f; return e;
        case 4: e.x = 1.12f; return e;
        // The ratio is divided by below, so it must be above 0; NormaliseAspectRatio keeps it
        // between 0.5 and 5.
        case 5: r = custom_ratio; break;
        default: break;
    }
    // Just one side grows, and never below 1, so the whole console picture stays in view and the
    // extra space appears beside it or above and below it.
    if (r > kConsoleRatio) {
        e.x = static_cast<float>(r / kConsoleRatio);
    } else {
        e.y = static_cast<float>(kConsoleRatio / r);
    }
    return e;
}

// The view grows evenly about its centre at 320, 224: extents.x of 1.12 gives -38.4 and 678.4.
// Callers may pass null for edges they do not need.
void ComputeViewBounds(ViewExtents extents, float* left, float* top, float* right, float* bottom) {
    if (left) *left = 320.0f - 320.0f * extents.x;
    if (right) *right = 320.0f + 320.0f * extents.x;
    if (top) *top = 224.0f - 224.0f * extents.y;
    if (bottom) *bottom = 224.0f + 224.0f * extents.y;
}

void ComputeRenderSize(const RenderSizeSettings& settings, uint32_t width, uint32_t height, uint32_t* out_width,
                       uint32_t* out_height) {
    const double s = settings.scale;
    const double ex = settings.extents.x;
    const double ey = settings.extents.y;
    double w = width;
    double h = height;
    // Mode 1 ignores the window and scales the view itself: an extent of 1.2444 at scale 1 gives
    // 796x448.
    if (settings.mode == 1) {
        w = ex * 640.0 * s;
        h = ey * 448.0 * s;
    } else {
        if (settings.mode == 2) {
            w *= s;
            h *= s;
        }
        // In mode 0 the extents come from the window's own shape, so no fitting is needed. In the
        // other aspect modes the picture is shrunk to the view's shape inside the window: 4:3 in
        // 1920x1080 would need a height of 1440, so the width drops to 1440.
        if (settings.aspect_mode != 0) {
            double f = ex > 0.0 && ey > 0.0 ? (ex * 640.0) / (ey * 448.0) : 0.0;
            // The negated test also catches NaN, which keeps the division below from spreading it.
            if (!(f > 0.0)) f = kConsoleRatio;
            const double fitted_height = w / f;
            if (h < fitted_height) {
                w = f * h;
            } else {
                h = fitted_height;
            }
        }
    }
    if (out_width) *out_width = LimitSide(w);
    if (out_height) *out_height = LimitSide(h);
}

// Finds the largest centred rectangle of the render's shape inside the target: 1440x1080 in
// 1920x1080 keeps its size and starts at x 240. An empty render falls back to the console shape.
PresentRect ComputeLetterbox(uint32_t render_width, uint32_t render_height, uint32_t target_width,
                             uint32_t target_height) {
    const double W = target_width;
    const double H = target_height;
    double ratio = render_height > 0 ? static_cast<double>(render_width) / render_height : 0.0;
    if (target_width == 0 || target_height == 0 || !(ratio > 0.0)) ratio = kConsoleRatio;
    double width = W;
    double height = W / ratio;
    if (H < W / ratio) {
        height = H;
        width = ratio * H;
    }
    width = std::round(width);
    height = std::round(height);
    PresentRect rect;
    rect.x = static_cast<int32_t>(std::max(0.0, std::round(0.5 * (W - width))));
    rect.y = static_cast<int32_t>(std::max(0.0, std::round(0.5 * (H - height))));
    // The size is limited to what remains after the rounded offset, so the rectangle cannot reach
    // past the target. The floor of 1 holds even for an empty target.
    rect.width = static_cast<int32_t>(std::max(1.0, std::min(width, W - rect.x)));
    rect.height = static_cast<int32_t>(std::max(1.0, std::min(height, H - rect.y)));
    return rect;
}

// Undoes the view extents to find the centred part that shows the plain 640x448 view: 796x448 with
// extents.x of 1.2444 gives a width of 640 starting at x 78.
PresentRect ComputeMirrorSource(uint32_t render_width, uint32_t render_height, ViewExtents extents) {
    auto side = [](uint32_t size, float extent) {
        // An extent of 0 or less selects the full side. The limit below keeps an extent under 1
        // from asking for more pixels than the picture has.
        const double v = extent > 0.0f ? std::round(size / static_cast<double>(extent)) : size;
        return static_cast<int32_t>(std::min(std::max(v, 1.0), static_cast<double>(std::max(size, 1u))));
    };
    PresentRect rect;
    rect.width = side(render_width, extents.x);
    rect.height = side(render_height, extents.y);
    rect.x = std::max(0, (static_cast<int32_t>(render_width) - rect.width) / 2);
    rect.y = std::max(0, (static_cast<int32_t>(render_height) - rect.height) / 2);
    return rect;
}

bool PresentDue(int closed_before, int interval, bool pause_capture_pending) {
    // Keeps the remainder below from dividing by 0. With an interval of 2 the counts 0, 2 and 4
    // are due, and a pending pause capture is due at any count.
    if (interval < 1) interval = 1;
    return closed_before % interval == 0 || pause_capture_pending;
}

// ---- Display, swapchain and back end ---------------------------------------

SDL_GPUPresentMode ChoosePresentMode(bool immediate_granted, bool mailbox_granted) {
    // Modes that do not hold the frame back come first; vsync is the fallback because SDL supports
    // it on every window.
    if (immediate_granted) return SDL_GPU_PRESENTMODE_IMMEDIATE;
    if (mailbox_granted) return SDL_GPU_PRESENTMODE_MAILBOX;
    return SDL_GPU_PRESENTMODE_VSYNC;
}

SDL_GPUSwapchainComposition ChooseComposition(int hdr_mode, const CompositionSupport& support) {
    if (!support.device_and_window || hdr_mode == 0) return SDL_GPU_SWAPCHAINCOMPOSITION_SDR;
    SDL_GPUSwapchainComposition first = SDL_GPU_SWAPCHAINCOMPOSITION_HDR_EXTENDED_LINEAR;
    SDL_GPUSwapchainComposition second = SDL_GPU_SWAPCHAINCOMPOSITION_HDR10_ST2084;
    // Mode 1 alone depends on the display reporting HDR. The other nonzero modes go straight to
    // what the swapchain grants.
    if (hdr_mode == 1 && !support.display_hdr) return SDL_GPU_SWAPCHAINCOMPOSITION_SDR;
    // Mode 3 only changes which of the two is tried first; the other remains the second choice
    // before SDR.
    if (hdr_mode == 3) std::swap(first, second);
    auto granted = [&](SDL_GPUSwapchainComposition c) {
        return c == SDL_GPU_SWAPCHAINCOMPOSITION_HDR10_ST2084 ? support.hdr10 : support.hdr_extended_linear;
    };
    if (granted(first)) return first;
    if (granted(second)) return second;
    return SDL_GPU_SWAPCHAINCOMPOSITION_SDR;
}

DisplayHdr SaneDisplayHdr(bool enabled, float sdr_white, float headroom) {
    // Written so that NaN fails each comparison and becomes 1. A headroom of at least 1 keeps the
    // peak from falling below white.
    return {enabled, sdr_white > 0.0f ? sdr_white : 1.0f, headroom >= 1.0f ? headroom : 1.0f};
}

void FitWindowSize(int width, int height, int usable_width, int usable_height, int* out_width, int* out_height) {
    *out_width = width;
    *out_height = height;
    // The outputs already hold the requested size, so unusable input and a window that fits both
    // leave it unchanged.
    if (usable_width <= 0 || usable_height <= 0 || width <= 0 || height <= 0) return;
    if (width <= usable_width && height <= usable_height) return;
    // The smaller factor is used for both sides, which keeps the shape: 2000x1000 in a usable
    // 1000x800 gives factors 0.5 and 0.8, and so 1000x500.
    const double scale = std::min(static_cast<double>(usable_width) / width, static_cast<double>(usable_height) / height);
    *out_width = std::max(1, static_cast<int>(width * scale));
    *out_height = std::max(1, static_cast<int>(height * scale));
}

void EffectiveHdr(float paper_white_setting, float peak_setting, const DisplayHdr& display, float* paper_white,
                  float* peak) {
    // Used only when neither the setting nor the display gives a white level.
    float white = 200.0f;
    if (paper_white_setting > 0.0f) {
        white = paper_white_setting;
    } else if (display.sdr_white > 0.0f) {
        // A white level of 1.0 stands for 80 nits, as in scRGB: 2.5 gives 200 nits, and with a
        // headroom of 4 the peak below becomes 800.
        white = 80.0f * display.sdr_white;
    }
    // The peak is never below white: a peak setting of 100 with white at 200 gives 200.
    const float top = peak_setting > 0.0f ? std::max(peak_setting, white)
                                          : std::max(80.0f * display.sdr_white * display.headroom, white);
    if (paper_white) *paper_white = white;
    if (peak) *peak = top;
}

void DisplayHdrNits(const DisplayHdr& display, float* sdr_white_nits, float* peak_nits) {
    // With HDR off both figures are 0, unlike EffectiveHdr, which still works out usable levels.
    const float white = display.enabled ? 80.0f * display.sdr_white : 0.0f;
    if (sdr_white_nits) *sdr_white_nits = white;
    if (peak_nits) *peak_nits = white * display.headroom;
}

// The position in this table is the back end's number in BackendIndexOfDriver and BackendState.
// Entry 0 has no driver name, so lookups by name must start at 1.
const BackendInfo kBackendInfo[4] = {
    {nullptr, "Auto"}, {"direct3d12", "Direct3D 12"}, {"vulkan", "Vulkan"}, {"metal", "Metal"}};

int BackendIndexOfDriver(const char* driver) {
    if (!driver) return 0;
    for (int i = 1; i < 4; ++i) {
        if (std::strcmp(kBackendInfo[i].driver, driver) == 0) return i;
    }
    return 0;
}

int BackendStatus(const BackendState& s) {
    if (!s.has_device) return 0;
    // The order decides what is reported: an override hides both a fallback and a changed request.
    if (s.overridden) return 3;
    // An unchanged request can only report a fallback, with 2. Otherwise 1 means the request
    // differs from what runs: started on Auto and running number 1, a request for 2 gives 1, while
    // a request for 1 gives 0.
    if (s.request == s.started) return s.fell_back ? 2 : 0;
    const bool differs = s.running == 0 ? s.request != 0 : s.request != s.running;
    return differs ? 1 : 0;
}

// The name is a string literal, so it stays valid and must not be freed.
const char* TextureFormatName(SDL_GPUTextureFormat format) {
    switch (format) {
        case SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM: return "R8G8B8A8_UNORM";
        case SDL_GPU_TEXTUREFORMAT_R10G10B10A2_UNORM: return "R10G10B10A2_UNORM";
        case SDL_GPU_TEXTUREFORMAT_B8G8R8A8_UNORM: return "B8G8R8A8_UNORM";
        case SDL_GPU_TEXTUREFORMAT_R16G16B16A16_FLOAT: return "R16G16B16A16_FLOAT";
        case SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM_SRGB: return "R8G8B8A8_UNORM_SRGB";
        case SDL_GPU_TEXTUREFORMAT_B8G8R8A8_UNORM_SRGB: return "B8G8R8A8_UNORM_SRGB";
        default: return "unknown";
    }
}

// Depth formats with stencil are not listed and give "unknown".
const char* DepthFormatName(SDL_GPUTextureFormat format) {
    switch (format) {
        case SDL_GPU_TEXTUREFORMAT_D16_UNORM: return "D16_UNORM";
        case SDL_GPU_TEXTUREFORMAT_D24_UNORM: return "D24_UNORM";
        case SDL_GPU_TEXTUREFORMAT_D32_FLOAT: return "D32_FLOAT";
        default: return "unknown";
    }
}

const char* PresentModeName(SDL_GPUPresentMode mode) {
    switch (mode) {
        case SDL_GPU_PRESENTMODE_VSYNC: return "vsync";
        case SDL_GPU_PRESENTMODE_IMMEDIATE: return "immediate";
        case SDL_GPU_PRESENTMODE_MAILBOX: return "mailbox";
        default: return "unknown";
    }
}

const char* CompositionName(SDL_GPUSwapchainComposition composition) {
    switch (composition) {
        case SDL_GPU_SWAPCHAINCOMPOSITION_SDR: return "SDR";
        case SDL_GPU_SWAPCHAINCOMPOSITION_SDR_LINEAR: return "SDR linear";
        case SDL_GPU_SWAPCHAINCOMPOSITION_HDR_EXTENDED_LINEAR: return "HDR scRGB";
        case SDL_GPU_SWAPCHAINCOMPOSITION_HDR10_ST2084: return "HDR10 PQ";
        default: return "unknown";
    }
}

const char* WindowModeName(int mode) { return mode == 1 ? "borderless" : "windowed"; }

// ---- Screen read-back --------------------------------------------------------

namespace {

// The source span [first, end) that output index i of `count` reads from a
// rectangle of `length` starting at `origin` in a picture of `limit`.
void SourceSpan(int32_t i, int32_t count, int32_t origin, int32_t length, int32_t limit, int32_t* first,
                int32_t* end) {
    // Neighbouring spans share their border, so shrinking reads each source pixel once: 5 pixels
    // into 2 give 0 to 2 and 2 to 5. The products are taken in 64 bits to avoid overflow.
    const int64_t a = static_cast<int64_t>(i) * length / count;
    const int64_t b = static_cast<int64_t>(i + 1) * length / count;
    // A place outside the picture reads the nearest edge pixel. limit must be at least 1.
    const int64_t r0 = std::min<int64_t>(std::max<int64_t>(origin + a, 0), limit - 1);
    // When enlarging, a and b can be equal, and the span then takes one pixel: 2 pixels into 4
    // read 0, 0, 1, 1.
    int64_t r1 = b > a ? origin + b : origin + a + 1;
    r1 = std::max(std::min<int64_t>(r1, limit), r0 + 1);
    *first = static_cast<int32_t>(r0);
    *end = static_cast<int32_t>(r1);
}

}  // namespace

// Averages the source block behind each output pixel. Source rows are packed at mw pixels of 4
// bytes; stride is also counted in pixels, not bytes.
void ResampleScreen(const uint8_t* source, int32_t mw, int32_t mh, uint8_t* out, int32_t stride, int32_t x, int32_t y,
                    int32_t w, int32_t h, int32_t out_w, int32_t out_h) {
    if (stride < 1) stride = out_w;
    for (int32_t j = 0; j < out_h; ++j) {
        int32_t r0, r1;
        SourceSpan(j, out_h, y, h, mh, &r0, &r1);
        for (int32_t i = 0; i < out_w; ++i) {
            int32_t c0, c1;
            SourceSpan(i, out_w, x, w, mw, &c0, &c1);
            uint64_t sum[3] = {0, 0, 0};
            for (int32_t r = r0; r < r1; ++r) {
                const uint8_t* row = source + (static_cast<size_t>(r) * mw + c0) * 4;
                for (int32_t c = c0; c < c1; ++c, row += 4) {
                    sum[0] += row[0];
                    sum[1] += row[1];
                    sum[2] += row[2];
                }
            }
            // SourceSpan always returns at least one row and one column, so n is never 0.
            const uint64_t n = static_cast<uint64_t>(r1 - r0) * static_cast<uint64_t>(c1 - c0);
            uint8_t* px = out + (static_cast<size_t>(j) * stride + i) * 4;
            // The division drops the fraction: 1 and 2 average to 1.
            px[0] = static_cast<uint8_t>(sum[0] / n);
            px[1] = static_cast<uint8_t>(sum[1] / n);
            px[2] = static_cast<uint8_t>(sum[2] / n);
            // Source alpha is not read; every output pixel gets this value.
            px[3] = 128;
        }
    }
}

// ---- Statistics note and screenshots -------------------------------------------

void FormatFrameNote(char* out, size_t size, const NoteCounters& now, NoteCounters* last, const NoteFigures& figures) {
    // A counter smaller than remembered has been restarted, so its whole value counts as growth:
    // 100 to 130 shows 30, 100 to 7 shows 7. Plain subtraction would wrap there.
    auto grew = [](uint32_t value, uint32_t remembered) {
        return static_cast<int>(value < remembered ? value : value - remembered);
    };
    // The counters are shown as growth since the last note, but the figures at the end are current
    // totals. last is overwritten only after the text is built.
    SDL_snprintf(out, size,
                 "hit %d miss %d new %d promo %d bdefer %d udefer %d evict %d inval %d | texdl %d texnew %d "
                 "texpend %zu | draws %zu verts %zu meshtri %d resident %zu",
                 grew(now.hits, last->hits), grew(now.misses, last->misses), grew(now.creates, last->creates),
                 grew(now.promotions, last->promotions), grew(now.build_deferred, last->build_deferred),
                 grew(now.upload_deferred, last->upload_deferred), grew(now.evictions, last->evictions),
                 grew(now.invalidations, last->invalidations), grew(now.downloads, last->downloads),
                 grew(now.texture_creates, last->texture_creates), figures.pending_textures, figures.draws,
                 figures.vertices, static_cast<int>(figures.mesh_triangles), figures.mesh_cache_entries);
    *last = now;
}

void PlanTextureUploads(const std::vector<TextureUploadShape>& shapes, std::vector<TextureUploadBatch>* batches,
                        std::vector<TextureUploadPlacement>* placements) {
    batches->clear();
    placements->clear();
    auto align = [](uint64_t v, uint64_t to) { return (v + to - 1) / to * to; };
    TextureUploadBatch batch{0, 0, 0};
    uint64_t running = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const TextureUploadShape& s = shapes[i];
        // Skipped shapes get no placement, so each placement stores its index in shapes and cannot
        // be matched by position.
        if (!s.has_texture || s.width == 0 || s.height == 0) continue;
        const uint64_t row = uint64_t{s.width} * 4;
        // The copy expects tightly packed rows of 4 bytes per pixel, so data of another length is
        // left out.
        if (s.bytes != row * s.height) continue;
        // Direct3D 12 wants rows aligned to 256 bytes and each texture's start to 512. A 50x3
        // texture has 200-byte rows, takes 3 * 256 = 768 bytes, and the next one starts at 1024.
        const uint64_t pitch = align(row, 256);
        uint64_t start = align(running, 512);
        // A batch that is still empty accepts a texture above the limit, so a large one gets a
        // batch of its own and is not refused.
        if (batch.count > 0 && start + pitch * s.height > kTextureBatchBytes) {
            batch.size = static_cast<uint32_t>(running);
            batches->push_back(batch);
            // The new batch begins at the placement about to be added, so each batch covers one
            // unbroken run of placements. Offsets restart at 0 with it.
            batch = {placements->size(), 0, 0};
            running = 0;
            start = 0;
        }
        const uint64_t end = start + pitch * s.height;
        // Offsets are stored in 32 bits. A texture that would end beyond them is left out, and
        // running keeps its value for the next one.
        if (end > UINT32_MAX) continue;
        placements->push_back({i, static_cast<uint32_t>(start), static_cast<uint32_t>(pitch)});
        batch.count += 1;
        running = end;
    }
    if (batch.count > 0) {
        batch.size = static_cast<uint32_t>(running);
        batches->push_back(batch);
    }
}

bool IsPlainPerspective(const float p[16]) {
    // The comparisons are exact, so even a small rounding error makes the answer false. Entries
    // not named here, such as p[8] and p[9], may hold anything.
    return p[2] == 0.0f && p[6] == 0.0f && p[3] == 0.0f && p[7] == 0.0f && p[15] == 0.0f && p[11] == 1.0f;
}

uint32_t ParseShotEvery(const char* text) {
    if (!text) return 120;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would be
    // mistaken for a new failure.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // Tested before the overflow: a hugely negative number gives 120 here, while a hugely positive
    // one goes on to the largest interval. Trailing text is ignored, so "30x" gives 30.
    if (end == text || value < 1) return 120;
    if (errno == ERANGE || value > UINT32_MAX) return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

void ShotFileName(char* out, size_t size, uint32_t number, const char* extension) {
    // Five digits are a minimum: 42 gives shot_00042, and a number above 99999 is written in full.
    SDL_snprintf(out, size, "shot_%05u.%s", static_cast<unsigned>(number), extension);
}

}  // namespace VantorRenderer
