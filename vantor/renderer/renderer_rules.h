// The renderer's decisions that need no GPU: setting clamps, the environment
// overrides, view extents and render sizes, the letterbox rectangle, the
// swapchain composition and present mode chosen from what the display
// grants, the back-end status, the effective HDR brightness, the screen
// read-back's resampling, the stutter note and screenshot naming. The
// device code feeds these with what SDL reports, so every rule is testable
// without a window.
#pragma once

#include <SDL3/SDL_gpu.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VantorRenderer {

// ---- Setting clamps -------------------------------------------------------

// v clamped to lo..hi; a value that is not a number gives lo.
float ClampSetting(float v, float lo, float hi);

// The sample count of an SDL sample-count level: 2, 4 and 8 keep their
// value, every other count is 1.
int MsaaLevelSamples(int samples);
SDL_GPUSampleCount MsaaSampleCount(int samples);
// What the multisampling setter stores: below 2 gives 1, above 8 gives 8,
// otherwise the count of its level.
int NormaliseMsaaRequest(int samples);
// The count in use for a request on a device whose limit is `max_supported`.
int ActiveMsaaSamples(int request, int max_supported);
// The largest power of two not above the level clamped to 1..16.
int NormaliseAnisotropy(int level);
// The render scale: 0.25..8, 1 for a value that is not a number.
float NormaliseRenderScale(float scale);
// Render-resolution modes 1 and 2 are kept, anything else is 0.
int NormaliseRenderMode(int mode);
// Aspect modes 0..5 are kept (compared as unsigned), anything else is 0.
int NormaliseAspectMode(int mode);
// The custom aspect ratio: 0.5..5, 16/9 for a value that is not a number.
float NormaliseAspectRatio(float ratio);
// HDR paper white: above 0 clamped to 50..1000, otherwise 0 (automatic).
float NormalisePaperWhite(float nits);
// HDR peak: above 0 clamped to 100..10000, otherwise 0 (from the display).
float NormalisePeak(float nits);

// ---- Environment overrides ------------------------------------------------
// Each takes the variable's text (never null; the caller skips unset ones).

// VANTOR_LIGHTING_MODE: false leaves the lighting mode unchanged.
bool ParseLightingOverride(const char* text, int* mode);
// VANTOR_RENDER_RES: render-resolution mode 0, 1 or 2.
int ParseRenderResOverride(const char* text);
// VANTOR_RENDER_SCALE: the scale, clamped; text that is not a number gives 1.
float ParseRenderScaleOverride(const char* text);
// VANTOR_RENDER_FILTER: 0 nearest, 1 linear.
int ParseRenderFilterOverride(const char* text);
// VANTOR_ASPECT: the aspect mode, and for mode 5 the ratio before the
// setter's clamp (0 when it cannot be read).
struct AspectOverride {
    int mode;
    float ratio;
};
AspectOverride ParseAspectOverride(const char* text);
// VANTOR_WINDOW_MODE: 1 borderless fullscreen, 0 windowed.
int ParseWindowModeOverride(const char* text);

// ---- View extents, render size, presentation -------------------------------

struct ViewExtents {
    float x;
    float y;
};

// How much wider (x) or taller (y) a window of width x height pixels shows
// than the console's 640x448 picture under an aspect mode. A size that is
// not above 0 in both directions gives 1 and 1.
ViewExtents ComputeViewExtents(int aspect_mode, float custom_ratio, int width, int height);

// The part of the 640x448 frame's coordinates shown at the picture's edges.
void ComputeViewBounds(ViewExtents extents, float* left, float* top, float* right, float* bottom);

struct RenderSizeSettings {
    int mode;  // 0 match window, 1 native, 2 window scale
    float scale;
    int aspect_mode;
    ViewExtents extents;
};

// The scene's render size for a target of width x height pixels; each side
// 1..16384.
void ComputeRenderSize(const RenderSizeSettings& settings, uint32_t width, uint32_t height, uint32_t* out_width,
                       uint32_t* out_height);

struct PresentRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Where a scene of render size is shown in a W x H target: its aspect kept,
// centred, bars around it.
PresentRect ComputeLetterbox(uint32_t render_width, uint32_t render_height, uint32_t target_width,
                             uint32_t target_height);

// The centre of a render-size scene that holds the console's 640x448
// picture under the view extents: the source of the screen mirror.
PresentRect ComputeMirrorSource(uint32_t render_width, uint32_t render_height, ViewExtents extents);

// A frame closed as the n-th since the interval was set is presented when n
// is a multiple of the interval (below 1 counts as 1), or when a pause
// capture waits.
bool PresentDue(int closed_before, int interval, bool pause_capture_pending);

// ---- Display, swapchain and back end ---------------------------------------

// Present mode: immediate when granted, else mailbox when granted, else vsync.
SDL_GPUPresentMode ChoosePresentMode(bool immediate_granted, bool mailbox_granted);

// What the display and the window grant; fed from SDL by the device code.
struct CompositionSupport {
    bool device_and_window;
    bool display_hdr;
    bool hdr_extended_linear;
    bool hdr10;
};
// The composition wanted for an HDR mode (0 off, 1 auto, 2 scRGB, 3 HDR10).
SDL_GPUSwapchainComposition ChooseComposition(int hdr_mode, const CompositionSupport& support);

// The display's figures as SDL reports them, made sane: a white level not
// above 0 and a headroom below 1 become 1.
struct DisplayHdr {
    bool enabled;
    float sdr_white;  // in units of 80 nits
    float headroom;   // multiple of SDR white
};
DisplayHdr SaneDisplayHdr(bool enabled, float sdr_white, float headroom);

// The window size to open with: the size asked for, scaled down with its
// shape kept where it would not fit the display's usable area (a window
// taller than the screen opens with its top off the screen). An unknown
// usable area (0 or less) leaves the size alone.
void FitWindowSize(int width, int height, int usable_width, int usable_height, int* out_width, int* out_height);

// The paper white and peak, in nits, that the output transform uses.
void EffectiveHdr(float paper_white_setting, float peak_setting, const DisplayHdr& display, float* paper_white,
                  float* peak);
// The display's SDR white and peak in nits; both 0 when it reports no HDR.
void DisplayHdrNits(const DisplayHdr& display, float* sdr_white_nits, float* peak_nits);

// Back ends by index: 0 automatic, 1 Direct3D 12, 2 Vulkan, 3 Metal.
struct BackendInfo {
    const char* driver;  // SDL driver name; null for the automatic choice
    const char* label;
};
extern const BackendInfo kBackendInfo[4];
// The index of the row whose driver name equals `driver` exactly; 0 for
// none or a null name.
int BackendIndexOfDriver(const char* driver);

struct BackendState {
    bool has_device;
    bool overridden;  // the "SDL_GPU_DRIVER" hint was set at device creation
    bool fell_back;   // the requested back end failed; the automatic one runs
    int request;      // the back end asked for now
    int started;      // the request in force when the device was created
    int running;      // index of the running driver, 0 when unknown
};
// 0 as requested, 1 restart needed, 2 fell back to the automatic choice,
// 3 overridden by the hint.
int BackendStatus(const BackendState& state);

// Names used in the log.
const char* TextureFormatName(SDL_GPUTextureFormat format);
const char* DepthFormatName(SDL_GPUTextureFormat format);
const char* PresentModeName(SDL_GPUPresentMode mode);
const char* CompositionName(SDL_GPUSwapchainComposition composition);
const char* WindowModeName(int mode);

// ---- Texture upload batches ------------------------------------------------------

// One pending texture upload as the planner sees it.
struct TextureUploadShape {
    bool has_texture;
    uint32_t width;
    uint32_t height;
    uint64_t bytes;  // of its pixels
};
// Where a record's rows go in its batch's transfer buffer.
struct TextureUploadPlacement {
    size_t record;
    uint32_t offset;
    uint32_t pitch;  // bytes from one row to the next
};
// A run of placements that share one transfer buffer of `size` bytes.
struct TextureUploadBatch {
    size_t first;
    size_t count;
    uint32_t size;
};
constexpr uint64_t kTextureBatchBytes = 32ull << 20;

// Cuts the records into batches in order: rows 256-byte aligned, each record
// at a 512-byte boundary, a batch closed before a record that would take it
// past 32 MiB (a larger record makes a batch of its own). A record without
// texture, with a side of 0, with pixels that are not width x height x 4
// bytes, or that cannot be placed within 32 bits is left out.
void PlanTextureUploads(const std::vector<TextureUploadShape>& shapes, std::vector<TextureUploadBatch>* batches,
                        std::vector<TextureUploadPlacement>* placements);

// ---- Projections ----------------------------------------------------------------------

// True when a projection (row-vector convention) is a plain perspective: its
// clip w is the view depth and its clip z a function of it.
bool IsPlainPerspective(const float projection[16]);

// ---- Screen read-back --------------------------------------------------------

// Resamples the rectangle (x, y, w, h) of an mw x mh RGBA picture into
// out_w x out_h pixels, rows `stride` pixels apart: each output pixel is the
// truncated mean of the source block it covers (at least one pixel; edges
// repeat) with alpha 128.
void ResampleScreen(const uint8_t* source, int32_t mw, int32_t mh, uint8_t* out, int32_t stride, int32_t x, int32_t y,
                    int32_t w, int32_t h, int32_t out_w, int32_t out_h);

// ---- Statistics note and screenshots -------------------------------------------

// The ten counters whose growth the frame note reports.
struct NoteCounters {
    uint32_t hits, misses, creates, promotions, build_deferred, upload_deferred, evictions, invalidations;
    uint32_t downloads, texture_creates;
};
// What the note reports besides the growth.
struct NoteFigures {
    size_t pending_textures;
    size_t draws;
    size_t vertices;
    int32_t mesh_triangles;
    size_t mesh_cache_entries;
};
// Formats the frame note into `out` (512 bytes) from the growth of `now`
// over `last` (a counter below its remembered value counts whole), then
// remembers `now` in `last`.
void FormatFrameNote(char* out, size_t size, const NoteCounters& now, NoteCounters* last, const NoteFigures& figures);

// VANTOR_SHOT_EVERY: a decimal integer; unset, unreadable or below 1 gives 120.
uint32_t ParseShotEvery(const char* text);
// "shot_%05u" plus the extension ("png" or "txt").
void ShotFileName(char* out, size_t size, uint32_t number, const char* extension);

}  // namespace VantorRenderer
