// State and operations shared by the renderer's files. One instance of each
// variable, touched on the game thread only (the main-thread callbacks run
// while the game thread waits for them).
#pragma once

#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vantor/renderer/renderer_rules.h"

namespace VantorRenderer {

// Logs "Vantor SDL_GPU: <what> failed: <SDL's error>".
void LogGpuFailure(const char* what);

// A 2D texture of one layer and one level; null, with `what` logged as the
// failed call, when it cannot be made.
SDL_GPUTexture* CreateTexture2D(SDL_GPUTextureFormat format, SDL_GPUTextureUsageFlags usage, uint32_t width,
                                uint32_t height, int samples, const char* what);

// ---- Window, device and start-up ----------------------------------------------------

extern SDL_Window* g_window;
extern SDL_GPUDevice* g_device;
extern bool g_renderer_initialized;
extern bool g_config_loaded;
extern bool g_lighting_env_checked;
extern bool g_render_res_env_initialized;
extern int g_backend;
extern int g_backend_started;
extern bool g_backend_overridden;
extern bool g_backend_fell_back;
extern int g_window_mode;
extern int g_windowed_width;
extern int g_windowed_height;
extern SDL_GPUPresentMode g_present_mode;
extern SDL_GPUTextureFormat g_swapchain_format;
extern SDL_GPUTextureFormat g_scene_format;
extern SDL_GPUTextureFormat g_output_format;
extern SDL_GPUTextureFormat g_depth_format;
extern int g_hdr_mode;
extern SDL_GPUSwapchainComposition g_hdr_composition;
extern bool g_hdr_full_precision;
extern bool g_display_hdr_enabled;
extern float g_display_sdr_white;
extern float g_display_headroom;
extern int g_msaa_request;
extern int g_msaa_max_supported;
extern int g_msaa_active;
extern int g_pipeline_sample_count;
extern SDL_GPUTexture* g_white_texture;
extern SDL_GPUTexture* g_shadow_texture;

// True when the renderer runs; the first call starts it. Cheap afterwards.
bool EnsureRenderer();
// Main-thread callback: initialises SDL's video, makes the window and the
// device and claims the window; sets *(bool*)ok on success.
void CreateWindowAndDevice(void* ok);
// Reads VANTOR_LIGHTING_MODE once per process.
void CheckLightingOverride();
// Chooses the multisample level in use from the request and the device's
// limit, logging a change.
void UpdateActiveMsaaLevel();
// Main-thread callback: puts the window into the mode g_window_mode says.
void ApplyWindowModeOnMainThread(void*);
// Re-reads the display's HDR figures from the window.
void RefreshDisplayHdrInfo();
// Chooses the swapchain composition for the HDR mode and the display.
void ApplyHdrComposition();
// Drains the host event queue into the overlay, input and menus.
void PumpEvents();

// ---- Settings ---------------------------------------------------------------------------

extern int g_render_res_mode;
extern float g_render_res_scale;
extern int g_upscale_filter;
extern bool g_smooth_2d;
extern int g_anisotropy_request;
extern int g_anisotropy_active;
extern int g_anisotropy_max_supported;
extern int g_aspect_mode;
extern float g_aspect_custom;
extern int g_lighting_mode;
extern int g_shadow_filter;
extern float g_hdr_paper_white;
extern float g_hdr_peak;
extern float g_hdr_expansion;
extern float g_hdr_expansion_knee;
extern float g_grade_brightness;
extern float g_grade_contrast;
extern float g_grade_gamma;
extern float g_grade_saturation;
extern PresentRect g_present_rect;
extern bool g_dbg_wireframe;
extern bool g_dbg_nodepth;
extern bool g_dbg_flatcolor;
extern bool g_dbg_nolighting;
extern bool g_dbg_disable_billboard_host;
extern bool g_dbg_skip_billboard_legacy_packets;
extern bool g_dbg_disable_sky_dome;
extern bool g_dbg_disable_sky_horizon;
extern bool g_dbg_no_2d_depth;
extern bool g_dbg_shadow_view;

DisplayHdr CurrentDisplayHdr();

// ---- Frame ----------------------------------------------------------------------------------

extern bool g_frame_active;
extern uint64_t g_frame_index;
extern int g_present_interval;
extern int g_present_counter;
// First present ran its uploads; vertex, mesh-colour and animated uploads
// succeeded.
extern bool g_frame_upload[4];
extern float g_view_extend_x;
extern float g_view_extend_y;
extern uint32_t g_render_width;
extern uint32_t g_render_height;
extern SDL_GPUBuffer* g_vertex_buffer;
extern uint32_t g_vertex_buffer_size;
extern SDL_GPUBuffer* g_mesh_colour_buffer;
extern uint32_t g_mesh_colour_buffer_size;
extern SDL_GPUBuffer* g_animated_mesh_buffer;
extern uint32_t g_animated_mesh_buffer_size;
extern SDL_GPUTexture* g_depth_texture;
extern uint32_t g_depth_width;
extern uint32_t g_depth_height;
extern int g_depth_samples;

// The scene size for a target of width x height pixels under the current
// settings and view extents.
void ComputeRenderSize(uint32_t width, uint32_t height, uint32_t* out_width, uint32_t* out_height);
bool EnsureDepthTexture(uint32_t width, uint32_t height, int samples);
bool EnsureVertexBuffer(size_t bytes);
bool EnsureMeshColourBuffer(size_t bytes);
bool EnsureAnimatedMeshBuffer(size_t bytes);
// One present; `repeat` false is the first present of a game frame.
bool PresentFrame(bool repeat, float blend, bool last);
// Presents the closed game frame once plus its extra presents.
bool PresentLogicalFrame();
// Records the passes that turn the frame into the picture on `swapchain`.
void RecordFramePasses(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* swapchain, uint32_t width, uint32_t height,
                       bool extra_present, bool* pause_copied, bool* mirror_refreshed);

// ---- Statistics -------------------------------------------------------------------------------

// Counters summed over one statistics window and cleared when it is
// published. The drawing paths increment them as they go.
struct WindowCounters {
    int32_t mesh_triangles_submitted, mesh_triangles_clipped;
    int32_t mesh_cache_hits, mesh_cache_misses, mesh_cache_creates, mesh_cache_evictions,
        mesh_cache_invalidations, mesh_cache_upload_failures, mesh_cache_build_deferred,
        mesh_cache_upload_deferred, mesh_cache_promotions;
    uint64_t mesh_cache_upload_bytes, mesh_colour_upload_bytes, animated_upload_bytes;
    uint64_t expanded_vertices_avoided, direct_stream_vertices, animated_mesh_vertices,
        animated_expanded_vertices_avoided;
    int32_t resident_units, resident_draws, resident_creates;
    int32_t texture_captures, texture_skipped_uploads, texture_replays;
    int32_t tex0_hits, tex0_lookups, content_hits, texture_creates, texture_downloads, texture_invalidations;
    int32_t font_hits, font_selects, font_creates, font_invalidations;
};
extern WindowCounters g_counters;
extern uint64_t g_fps_window_start_counter;
extern uint32_t g_fps_game_frames;
extern uint32_t g_fps_present_frames;

// Frame begin: starts a window when none runs and counts the game frame.
void CountGameFrame();
void UpdatePerformanceStats(bool presented);
void PublishStutterFrameNote();
void WriteSmokeShotIfDue();
// Clears the window start and both frame counts.
void ResetStatisticsWindow();

// ---- Draw list and frame streams ---------------------------------------------------------

// One vertex of the frame vertex stream, 48 bytes.
struct SpriteVertex {
    float u, v;
    float normal[2];
    float r, g, b, a;
    float x, y, z, w;
};
static_assert(sizeof(SpriteVertex) == 48, "the vertex layout is shared with the shaders");

enum DrawSource : int32_t { kDrawSourceGeneral = 0, kDrawSourceBillboard = 1, kDrawSourceSky = 2 };
enum CameraFollow : int32_t { kFollowNone = 0, kFollowCamera = 1, kFollowQuadAnchor = 2, kFollowSky = 3 };

// One recorded draw.
struct DrawCommand {
    DrawSource source = kDrawSourceGeneral;
    SDL_GPUTexture* texture = nullptr;
    int32_t texture_width = 0;
    int32_t texture_height = 0;
    uint32_t first_vertex = 0;
    uint32_t vertex_count = 0;
    bool depth_test = false;
    int32_t depth_compare = 0;
    bool wrap = false;
    bool linear_min = false;
    bool linear_mag = false;
    bool screen_2d = false;
    bool mesh_transform = false;
    bool scene_depth = false;
    CameraFollow follow = kFollowNone;
    float anchor[4] = {0, 0, 0, 0};
    float anchor_gain = 0;
    int32_t frame_camera = -1;
    bool mesh = false;
};

// One colour of the frame's mesh-colour stream, and one vertex of its
// animated-vertex stream.
struct MeshColour {
    float rgba[4];
};
struct AnimatedMeshVertex {
    float normal[4];
    float position[4];
};

extern std::vector<DrawCommand> g_draws;
extern std::vector<SpriteVertex> g_vertices;
extern std::vector<MeshColour> g_mesh_colours;
extern std::vector<AnimatedMeshVertex> g_animated_mesh_vertices_stream;

// Keeps the 640x448 picture's shape in a wider or taller view: divides x and
// y of every 2D command's vertices by the view extents, once per frame.
void NarrowLogicalScreen(std::vector<DrawCommand>& draws, std::vector<SpriteVertex>& vertices, float extend_x,
                         float extend_y);

// ---- Textures --------------------------------------------------------------------------------

// A decoded texture waiting to be written into its GPU texture.
struct PendingTextureUpload {
    uint64_t key;
    SDL_GPUTexture* texture;
    uint32_t width;
    uint32_t height;
    std::vector<uint8_t> pixels;
};
extern std::vector<PendingTextureUpload> g_pending_texture_uploads;
extern bool g_resident_textures;

// An RGBA8 sampler texture holding `rgba`, uploaded at once; null on failure.
SDL_GPUTexture* CreateTexture(int width, int height, const uint8_t* rgba);

// ---- Shaders, pipelines, samplers, uniforms ---------------------------------------------------

SDL_GPUShader* LoadShader(const char* name, SDL_GPUShaderStage stage, unsigned samplers, unsigned uniform_buffers);
// A shader of the draw, shadow and viewfinder pipelines, loaded on first
// use and kept; null (logged) for a name those pipelines do not use.
SDL_GPUShader* CachedPipelineShader(const char* name, SDL_GPUShaderStage stage);
void ReleaseCachedShaders();

enum MeshPipelineLayout : int32_t { kLayoutStreamed = 0, kLayoutCached = 1, kLayoutAnimated = 2 };

bool CreatePipelines();
bool CreateShadowPipeline(SDL_GPUGraphicsPipeline** out, MeshPipelineLayout layout, const char* vertex,
                          const char* fragment, bool receiver, int sample_count);
extern SDL_GPUGraphicsPipeline* g_shadow_caster_pipelines[3];
void ReleasePipelines();

bool CreateSamplerSet(int set);
void ApplyAnisotropySetting();
void ReleaseSamplers();

// The uniform block pushed with every draw.
struct UniformBlock {
    alignas(16) uint8_t bytes[1152];
};
extern UniformBlock g_uniforms;
// Clears the block and writes its start values.
void ResetUniformBlock();

// ---- Mesh arenas ---------------------------------------------------------------------------------

extern bool g_mesh_cache_available;
// Gives both mesh arenas their first page; false (both released) when
// either cannot be had.
bool CreateMeshArenas();
// Bytes and pages of both arenas.
uint64_t MeshArenaBytes();
size_t MeshArenaPages();
// The mesh cache's entries, those not yet resident, and its accounted bytes.
size_t MeshCacheEntries();
size_t MeshCacheEntriesWaiting();
uint64_t MeshCacheBytes();
// Submits a command buffer that holds only the frame's uploads.
void RecordCopyOnlyUploads(SDL_GPUCommandBuffer* cb, const char* label);

// ---- Resident meshes --------------------------------------------------------------------------------

size_t ResidentMeshCount();
uint64_t ResidentMeshBytes();
// Releases every GPU object the renderer owns besides the device (exit).
void ShutdownMeshCache();

// ---- Screen mirror --------------------------------------------------------------------------------

extern SDL_GPUTexture* g_screen_mirror_texture;
extern uint32_t g_screen_mirror_width;
extern uint32_t g_screen_mirror_height;
extern bool g_screen_mirror_valid;
// Makes the 640x448 mirror once; false when it cannot be made.
bool EnsureScreenMirror();
void ReleaseCaptureTargets();

// ---- Frame pass targets ----------------------------------------------------------------------------

void ReleasePassTargets();

}  // namespace VantorRenderer

namespace VantorRendererTest {
// Lets the frame calls run without window or device, as a renderer whose
// start has succeeded: frames are opened and closed, nothing is presented.
void StartWithoutDevice();
// The colour the scene target is cleared to (normally opaque black).
void SetSceneClearColour(float r, float g, float b, float a);
// Replaces the statistics clock; null restores SDL's.
void SetStatisticsClock(uint64_t (*counter)(void), uint64_t (*frequency)(void));
}  // namespace VantorRendererTest
