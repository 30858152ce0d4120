// Operations shared by the renderer's files, with the types they take. The
// state the files share is in the records of the renderer context
// (renderer_context.h), each declared in the header of the file that owns
// it. Called on the game thread only (the main-thread callbacks run while
// the game thread waits for them).
#pragma once

#include <SDL3/SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vantor/renderer/gs_registers.h"
#include "vantor/renderer/renderer_context.h"
#include "vantor/renderer/renderer_pass_rules.h"
#include "vantor/renderer/renderer_rules.h"
#include "vantor/vantor_light_state.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

// Logs "Vantor SDL_GPU: <what> failed: <SDL's error>".
void LogGpuFailure(const char* what);

// A 2D texture of one layer and one level; null, with `what` logged as the
// failed call, when it cannot be made.
SDL_GPUTexture* CreateTexture2D(SDL_GPUTextureFormat format, SDL_GPUTextureUsageFlags usage, uint32_t width,
                                uint32_t height, int samples, const char* what);

// ---- Window, device and start-up ----------------------------------------------------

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
// Main-thread callback: puts the window into the settings' window mode.
void ApplyWindowModeOnMainThread(void*);
// Re-reads the display's HDR figures from the window.
void RefreshDisplayHdrInfo();
// Chooses the swapchain composition for the HDR mode and the display.
void ApplyHdrComposition();
// The display's HDR figures as last read.
DisplayHdr CurrentDisplayHdr();
// Drains the host event queue into the overlay, input and menus.
void PumpEvents();

// ---- Frame ----------------------------------------------------------------------------------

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
// A render pass over a whole colour target whose contents it replaces; null
// (with `what` logged) when it cannot be begun.
SDL_GPURenderPass* BeginFullTargetPass(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* target, const char* what);
// Records the passes that turn the frame into the picture on `swapchain`.
void RecordFramePasses(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* swapchain, uint32_t width, uint32_t height,
                       bool extra_present, bool* pause_copied, bool* mirror_refreshed);

// ---- Extra presents and motion interpolation ------------------------------------------------

// The eye position of a view matrix, e_i = -(row_i . translation).
void ViewEyePosition(const float* view, double eye[3]);
// Whether the previous and the current camera may be blended (no cut).
bool CameraCanInterpolate();
// The previous camera blended toward the given one at t; false when a
// value of the result is not finite.
bool BlendCameraBetween(const float* view, const float* projection, float* out_view, float* out_projection, float t);
// Installs a present camera and rebuilds the clip matrix of every 3D draw
// for it, paired objects blended at t (0 <= t < 1); the draws rebuilt.
int ReprojectDrawsAt(const float* view, const float* projection, float t);

// Empties the frame's pairing results and its snapshot; `all` drops the
// previous frame's snapshot as well. The coverage becomes -1.
void ResetGeometryFrame(bool all);
// Snapshots the frame's draws and vertex positions, pairs them with the
// previous snapshot, lends motion to unpaired draws and sets the coverage.
void SnapshotGeometry();
// Frame end: the frame's snapshot becomes the previous one, or, when none
// was made, no previous geometry is kept.
void RotateGeometrySnapshots();
// The world matrix of the previous-frame partner of draw `draw`, or null.
const float* GeometryPartnerMatrix(size_t draw);
// The object matrix between a (previous) and b (current) at 0 < t < 1;
// false when either is not a plain affine rotation and scale, or they turn
// by more than 90 degrees.
bool BlendObjectMatrix(const float* a, const float* b, float t, float out[16]);
// Rewrites the frame vertex stream's positions of paired and borrowing
// draws for t, from the snapshot (so every call starts from the recording).
void ApplyGeometryVertexBlend(float t);

// ---- Statistics -------------------------------------------------------------------------------

// Frame begin: starts a window when none runs and counts the game frame.
void CountGameFrame();
void UpdatePerformanceStats(bool presented);
void PublishStutterFrameNote();
void WriteSmokeShotIfDue();
// Clears the window start and both frame counts.
void ResetStatisticsWindow();

// ---- Draw list and frame streams ---------------------------------------------------------

// Keeps the 640x448 picture's shape in a wider or taller view: divides x and
// y of every 2D command's vertices by the view extents, once per frame.
void NarrowLogicalScreen(std::vector<DrawCommand>& draws, std::vector<SpriteVertex>& vertices, float extend_x,
                         float extend_y);

// Four corners (top-left, top-right, bottom-left, bottom-right) of a frame
// quad: texel coordinates divided by the texture size (0, 0 without uvs),
// positions mapped from the 640x448 frame to clip space, w 1.
void BuildQuadVertices(SpriteVertex out[4], const float positions[8], const float* uvs, float texture_width,
                       float texture_height, float r, float g, float b, float a, float z);
// Queues one quad of four corners as six vertices (0, 1, 2, 2, 1, 3) with
// the current GS state. Refused silently without texture or vertices, while
// a mesh stream is open, when the stream would outgrow 32-bit indices, or
// when a corner is not a finite point.
void QueueQuad(SDL_GPUTexture* texture, int32_t texture_width, int32_t texture_height, const SpriteVertex vertices[4],
               bool screen_2d, bool wrap, bool linear_min, bool linear_mag, DrawSource source, bool depth_test,
               GsDepthCompare depth_compare, bool scene_depth);
// Queues `count` vertices (a positive multiple of 3) as one command;
// `alpha_override` (four floats) replaces the alpha test when given.
void QueueTriangleList(SDL_GPUTexture* texture, int32_t texture_width, int32_t texture_height,
                       const SpriteVertex* vertices, size_t count, bool depth_test, bool wrap, bool screen_2d,
                       const float* alpha_override, DrawSource source, bool scene_depth, CameraFollow follow);
// Copies the sticky GS state into a command.
void ApplyGsDrawEnv(DrawCommand& command);
// Counts a command of the billboard or sky source appended after `last`
// (null for the first command of the frame).
void RecordDrawSourceMetrics(const DrawCommand& command, const DrawCommand* last);
// Grows the list's capacity geometrically from `minimum` until it holds
// `needed` commands.
void ReserveGeometric(std::vector<DrawCommand>& list, size_t needed, size_t minimum);
// True when the corners' bounding box is the 640x448 frame, give or take a
// pixel.
bool IsFullFrameQuad(const float positions[8]);
// Six vertices of a line between two points in device coordinates (x, y in
// -1..1, z, w), max(width, 1) pixels wide; false when the ends coincide or
// the length is not finite.
bool BuildLineQuad(const float p0[4], const float p1[4], const uint8_t c0[4], const uint8_t c1[4], float width,
                   SpriteVertex out[6]);

// ---- Mesh arenas and the mesh cache -------------------------------------------------------------

// Whether the arenas may take a page of `bytes` more.
bool MeshArenaPageAllowed(uint64_t bytes);
// Adds a page made elsewhere (or none, without a device).
void AppendMeshArenaPage(MeshArena& arena, uint32_t bytes, SDL_GPUBuffer* buffer);
bool AddMeshArenaPage(MeshArena& arena, uint64_t bytes);
void ReleaseMeshArena(MeshArena& arena);
// Best fit over every page's free ranges, 16-byte granules.
bool AllocateMeshArenaSlice(MeshArena& arena, uint64_t bytes, MeshArenaSlice* slice);
// Gives a slice back, merging adjacent free ranges; clears the slice.
void FreeMeshArenaSlice(MeshArenaSlice* slice);

// Whether victim `a` is to be evicted before `b`: a stale entry first, then
// the one used least recently.
bool PreferMeshCacheVictim(const MeshCacheEntry& a, const MeshCacheEntry& b);
// Frame begin: retires finished submissions, empties the frame's streams,
// expires blocks, drops reservations and trims the cache to its budgets.
void MeshCacheFrameStep();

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
// A mesh command of the frame waits for its entry's upload.
bool MeshUploadsPending();
// First present: places and uploads the frame's new cache entries, turns
// the commands whose entries cannot be drawn this frame into streamed
// geometry and blocks entries without data. True when commands were turned
// (the frame's motion pairing no longer holds).
bool RecordMeshCacheUploads(SDL_GPUCommandBuffer* cb, bool colours_ok, bool animated_ok, bool colours_empty,
                            bool animated_empty);
// Submits a present, fenced when it reads cached meshes.
bool SubmitPresentCommandBuffer(SDL_GPUCommandBuffer* cb, bool first_present);
// After the first present's submission: its uploads made resident when it
// was submitted; its transfer buffers released.
void FinishPresentUploads(bool submitted);
// Exit, with the GPU idle: the fences of submissions that read cached
// meshes released and their pins dropped.
void ReleaseMeshSubmissions();
// Exit, after the draw list is emptied: every cache entry, block and
// reservation dropped, both arenas released, the cache unavailable.
void ReleaseMeshCache();

// ---- GS register state ------------------------------------------------------------------------

// Whether a GS alpha-test method (ATST 0..7) passes `value` against `reference`.
bool GsAlphaTestPasses(int method, float value, float reference);

// The depth a depth-capable 2D draw takes from the armed 2D depth, which it
// disarms; without one: no test, compare 2, z 0.
struct Armed2dDepth {
    bool depth_test;
    GsDepthCompare depth_compare;
    float z;
};
Armed2dDepth ConsumeArmed2dDepth();

// ---- Textures ----------------------------------------------------------------------------------

// A texture named by TEX0, held by the content cache; a pointer handed out
// stays valid while the renderer lives (the movie texture excepted).
struct TextureEntry {
    SDL_GPUTexture* texture;
    uint32_t width;
    uint32_t height;
    uint64_t key;
};

// The content key of the movie texture.
constexpr uint64_t kVideoTextureHash = 0x564944454F544558ull;  // "VIDEOTEX"

// The texture a TEX0 value names now, decoded from GS memory when its
// content was never seen; none for a null value, nothing uploaded, a decode
// that fails or no GPU texture. `tex0_hit` tells whether the TEX0 cache
// answered.
TextureEntry* GetTexture(const sceGsTex0* tex0, bool* tex0_hit = nullptr);
// True while the TEX0 value names the live movie's picture (a 32- or 24-bit
// texture at the movie's GS address).
bool NamesLiveMovie(const sceGsTex0& tex0);
// Remembers which GS bytes a TEX0 value's texture was made from.
void RegisterTex0CacheEntry(uint64_t value, const sceGsTex0* tex0, TextureEntry* entry);
// Forgets the TEX0 values and font banks whose bytes overlap a GS write.
void InvalidateTex0CacheRange(int first_byte, int byte_count, void* user);

// What one upload step recorded: the textures written and the transfer
// buffers to release once the command buffer has been submitted.
struct TextureUploadResult {
    std::vector<SDL_GPUTexture*> textures;
    std::vector<SDL_GPUTransferBuffer*> transfer_buffers;
};
// Records copy passes for the pending uploads into `cb`, in batches of up
// to 32 MiB; uploads that fail stay pending.
TextureUploadResult UploadPendingTextures(SDL_GPUCommandBuffer* cb);
// After a successful submission: drops the uploads that were written.
void CommitTextureUploads(const TextureUploadResult& result);
// Gives every queued draw whose texture still waits for an upload not made
// by `result` the white texture, for every present of the frame; the movie
// texture keeps its previous picture.
void ShowUnwrittenTexturesWhite(const TextureUploadResult& result);
// Releases the textures retired during the last frame (frame begin).
void ReleaseRetiredTextures();
// Releases a texture at the next frame begin: commands of the open frame
// may still draw with it.
void RetireTexture(SDL_GPUTexture* texture);

// An RGBA8 sampler texture holding `rgba`, uploaded at once; null on failure.
SDL_GPUTexture* CreateTexture(int width, int height, const uint8_t* rgba);

// ---- Shaders, pipelines, samplers, uniforms ---------------------------------------------------

// How a draw pipeline is built for a normalised key at a sample count.
using PipelineBuilder = bool (*)(SDL_GPUGraphicsPipeline** out, const PipelineKey& key, int samples);

SDL_GPUShader* LoadShader(const char* name, SDL_GPUShaderStage stage, unsigned samplers, unsigned uniform_buffers);
// A shader of the draw, shadow and viewfinder pipelines, loaded on first
// use and kept; null (logged) for a name those pipelines do not use.
SDL_GPUShader* CachedPipelineShader(const char* name, SDL_GPUShaderStage stage);
void ReleaseCachedShaders();

enum MeshPipelineLayout : int32_t { kLayoutStreamed = 0, kLayoutCached = 1, kLayoutAnimated = 2 };

// The draw pipeline of a key at the sample count in force, built on first
// use; a key whose pipeline cannot be built falls back to plain alpha
// blending with depth written and normal winding; none when even that
// fails. Failures are remembered and not retried.
SDL_GPUGraphicsPipeline* GetPipeline(MeshPipelineLayout layout, bool transformed, bool depth_test,
                                     GsDepthCompare compare, bool depth_write, bool wireframe, GsBlendMode blend,
                                     bool fragment_lit, bool mirror_winding);
// Builds one draw pipeline (without colour target when depth only).
bool CreatePipelineVariant(SDL_GPUGraphicsPipeline** out, bool transformed, bool depth_test, GsDepthCompare compare,
                           bool depth_write, bool wireframe, GsBlendMode blend, MeshPipelineLayout layout,
                           bool fragment_lit, int sample_count, bool depth_only, bool mirror_winding);
// Builds the common draw pipelines for the sample count in force; false
// when one of plain alpha blending cannot be built.
bool CreatePipelines();
// SDL_CreateGPUGraphicsPipeline, counting the calling thread's CPU time in
// it (where the driver compiles the shaders) into the statistics.
SDL_GPUGraphicsPipeline* BuildGraphicsPipeline(SDL_GPUDevice* gpu, const SDL_GPUGraphicsPipelineCreateInfo* info);
// Logs the pipelines built since the last report and the CPU time they
// took, when there are any.
void ReportPipelineBuilds();
// The present pipeline for the swapchain format in force, and the two room
// glow pipelines, built on first use; false while missing.
bool EnsurePresentPipeline();
bool EnsureRoomGlowPipelines();
bool CreateShadowPipeline(SDL_GPUGraphicsPipeline** out, MeshPipelineLayout layout, const char* vertex,
                          const char* fragment, bool receiver, int sample_count);
// The special pipelines of the sprite pass at the sample count in force,
// built on first use; null (remembered) when they cannot be had.
SDL_GPUGraphicsPipeline* ShadowReceiverPipeline(MeshPipelineLayout layout);
SDL_GPUGraphicsPipeline* FinderMaskPipeline();
// Depth-only, single-sampled; a failure also switches the visibility
// probes off.
SDL_GPUGraphicsPipeline* VisibilityPipeline(MeshPipelineLayout layout, bool transformed, GsDepthCompare compare);
void ReleasePipelines();

bool CreateSamplerSet(int set);
void ApplyAnisotropySetting();
// Sampler `index` (SamplerIndex) of a set; null while the set is missing.
SDL_GPUSampler* GetSampler(int set, int index);
void ReleaseSamplers();

// Clears the block and writes its start values.
void ResetUniformBlock();
// Writes `count` floats at a byte offset of the block.
void PutUniformFloats(size_t offset, const float* values, size_t count);

// Executes the commands [first, last) of the frame's draw list in an open
// render pass whose targets are width x height pixels; the three flags say
// which of the frame's streams reached the GPU. Depth only: the visibility
// draw of depth-tested, depth-writing commands.
void DrawQueuedSprites(SDL_GPURenderPass* pass, SDL_GPUCommandBuffer* cmd, unsigned width, unsigned height,
                       bool have_vertex_stream, bool have_mesh_colours, bool have_animated, size_t first, size_t last,
                       bool depth_only);
// A cached-mesh command may be drawn: its stream reached the GPU and its
// entry is resident or was uploaded in this frame.
bool MeshCommandReady(const DrawCommand& command, bool have_mesh_colours, bool have_animated);
// Binds a cached mesh with its colour or animated stream and draws it;
// false when a buffer is missing.
bool DrawCachedMesh(SDL_GPURenderPass* pass, const DrawCommand& command);

// ---- Resident meshes --------------------------------------------------------------------------------

// A static model's geometry kept on the GPU between frames.
struct ResidentMesh {
    SDL_GPUBuffer* vertex_buffer = nullptr;
    SDL_GPUBuffer* index_buffer = nullptr;
    uint32_t vertex_count = 0;
    uint32_t index_count = 0;
    uint64_t bytes = 0;
};
// Binds and draws one resident-mesh command in an open pass; whether it drew.
bool DrawResidentMesh(SDL_GPURenderPass* pass, const DrawCommand& command);

size_t ResidentMeshCount();
uint64_t ResidentMeshBytes();
// Empties the registry (exit); meshes go with their last draw command.
void ReleaseResidentMeshes();

// ---- Capture slots and the screen mirror -------------------------------------------------------

// Gives every slot a texture sized for this render size; a slot whose size
// changes loses its picture.
void EnsureSceneCaptureTexture(uint32_t render_width, uint32_t render_height);

// The slot of exactly this address and size, declared when new; -1 for a
// size that is not positive.
int32_t DeclareCaptureSlot(uint32_t gs_addr, int32_t width, int32_t height);
// The most recently captured slot a 32- or 24-bit TEX0 names, or -1.
int32_t CaptureSlotForTex0(const sceGsTex0* tex0);
// True when a 32- or 24-bit TEX0 names a declared slot of its buffer width,
// captured or not.
bool IsCaptureSlotAddr(const sceGsTex0* tex0);

// Makes the 640x448 mirror once; false when it cannot be made.
bool EnsureScreenMirror();
void ReleaseCaptureTargets();

// ---- Mesh streams ---------------------------------------------------------------------------------

// Throws away whatever stream is open (frame begin and end).
void AbortActiveMeshStream();
// The per-draw light block: `fragment_lit` and `fragment_light_index` of
// the command, sharing the frame list's last entry when it is equal.
void SnapshotFragmentLights(DrawCommand& command, const VantorLightState* state);
// The octahedral encoding of a normal into two values 0..1; (0.5, 0.5) for
// none, a non-finite one or one of length 0.
void EncodeMeshNormal(float out[2], const float* normal);
// Fills the fields every 3D draw shares (depth, sampling, shadow marking,
// light block, GS state, clip and world matrices) for a local-to-world
// matrix; logs a matrix whose w column is not (0, 0, 0, 1).
void PrepareMeshCommand(DrawCommand& command, const float* local_to_world, const VantorLightState* light,
                        const void* source);
// The texture of a 3D draw: the resolved one, else the one TEX0 names, else
// (and while flat colours are on) the white texture.
void ChooseMeshTexture(DrawCommand& command, const sceGsTex0* tex0, const TextureEntry* resolved);
// Clamps a mesh colour component: non-finite 1.0, else 0..`high`.
inline float ClampMeshColour(float value, float high) {
    if (!std::isfinite(value)) return 1.0f;
    return value < 0.0f ? 0.0f : (value > high ? high : value);
}
// The colour the animated-lit shader gives a vertex (local position and
// normal, column-major world matrix): r, g, b 0..255/128, a 0..1; white
// without a light block or with its lit bit clear.
void LightAnimatedVertex(const VantorLightState* light, const float* world, const float position[3],
                         const float normal[3], float out[4]);

// ---- Frame cameras -------------------------------------------------------------------------------

// Makes a camera current (and the uniform block's matrices) without
// touching the frame camera table.
void Install3DCamera(const float* view, const float* projection);
// The row of exactly this camera, entered when new; -1 when the table is full.
int32_t FindOrAddFrameCamera(const float* view, const float* projection);
// Frame begin: the current camera becomes the previous one (when valid).
void KeepPreviousCamera();
// Frame begin: the table and its caches emptied, the current camera row 0.
void BeginFrameCameras();
// Frame end: the final camera found or entered.
void EndFrameCameras();
// The view-projection the draws of a frame camera row use in this present.
const float* PresentCameraMatrix(int32_t row);
// The matrix that carries a clip position recorded under a row to the
// present camera's; false when none is needed or possible.
bool CameraRelative(int32_t row, double out[16]);
// 4x4 products (row vectors; out may be a or b) in 32- and 64-bit floats.
void MulMatrix4(float* out, const float* a, const float* b);
void MulMatrix4d(double* out, const double* a, const double* b);
// Gauss-Jordan with partial pivoting; false when a column is all zeros.
bool InvertMatrix4(const double* in, double* out);
void MulMatrix3(double* out, const double* a, const double* b);
// Quaternions (x, y, z, w) against the 3x3 block of a 4x4 float matrix.
void QuatToRotationRows(const float* q, float* rows);
void RotationRowsToQuat(const float* rows, float* q);
void SlerpQuat(const float* a, const float* b, float t, float* out);

// ---- Shadow episodes --------------------------------------------------------------------------------

// Frame begin: no episodes, no scopes, no valid shadow, statistics 0.
void ResetShadowFrame();
// Marks a 3D draw as caster or receiver of the current episode.
void MarkShadowDraw(DrawCommand& command);

// ---- Visibility probes ------------------------------------------------------------------------------

// Makes every result and outstanding read-back void (view extents changed).
void InvalidateVisibilityProbes();
// Last present of a frame: the frame's depth into the visibility image.
void RecordVisibilityDepth(SDL_GPUCommandBuffer* cb);
// After a presented frame: the requested pixels downloaded with a fence.
void StartProbeReadback();
// Frame begin: a finished read-back gives results; requests are cleared.
void CollectProbeReadback();
void ReleaseVisibilityProbes();
// The 1-pixel answer of a finished read-back for a kept record (the depth
// of a row-major download of `rect` with `row_floats` per row): whether the
// record's point lies in the rectangle.
bool ProbeDepthFromDownload(const VisibilityProbe& kept, const int32_t rect[4], const float* floats,
                            uint32_t row_floats, float* depth);

// ---- Anchors and the sky layer --------------------------------------------------------------------

// Frame begin and end: quad anchor, scissor anchor and sky layer disarmed.
void DisarmAnchors();
// Frame end: the view's rotation kept for the sky layer, or the sky camera
// cleared without a 3D camera.
void RecordSkyRotation();
// The screen motion (clip units) of an anchor from the camera it was
// recorded under to the present camera; false when there is none.
bool AnchorStep(const float* anchor, int camera, double* dx, double* dy);
// The matrix that carries a camera-following command's recorded clip
// positions to this present's; false when the command is drawn as recorded.
bool CommandFollowMatrix(const DrawCommand& command, float out[16]);

// ---- Film grain, viewfinder surround and room glow ----------------------------------------

// The side of the grain sheet for a render size: 512, 1024 or 2048.
int32_t FilmGrainSheetSize(uint32_t render_width, uint32_t render_height);
// The RGBA8 texels of an S x S grain sheet for two strengths; the same
// strengths always give the same sheet.
void FilmGrainTexels(int32_t size, int32_t alpmx, int32_t colmx, std::vector<uint8_t>* rgba);
// Makes the sheet anew; false (no sheet) when its texture cannot be made.
bool BuildFilmGrainSheet(int32_t size, int32_t alpmx, int32_t colmx);

// The glow size for a render size: a quarter, the longer side at most 1280.
void RoomGlowSize(uint32_t render_width, uint32_t render_height, uint32_t* width, uint32_t* height);
// Frame begin, while room glow is requested: both glow buffers at the glow
// size of the window's render size.
void EnsureRoomGlowBuffers();
// The three uniform blocks of one request's passes; false when its insets
// leave nothing to blur. `blocks` gets 12 floats of the bright pass, then
// 8 floats for each horizontal and vertical pass of the three radii.
bool RoomGlowBlocks(const VantorRoomGlow& q, uint32_t width, uint32_t height, uint32_t glow_width,
                    uint32_t glow_height, float extend_x, float extend_y, float blocks[60]);
// Runs the glow passes of the frame's room-glow request `request` over the
// scene drawn so far (main present only).
void RecordRoomGlowRequest(SDL_GPUCommandBuffer* cb, int32_t request, SDL_GPUTexture* scene, uint32_t width,
                           uint32_t height);
void ReleaseRoomGlowTextures();

// ---- Frame pass targets ----------------------------------------------------------------------------

void ReleasePassTargets();
// Releases the multisampled scene and work-frame targets (their sizes and
// sample counts forgotten); the next multisampled present makes them anew.
void ReleaseMultisampledTargets();

}  // namespace VantorRenderer

namespace VantorRendererTest {
// Lets the frame calls run without window or device, as a renderer whose
// start has succeeded: frames are opened and closed, draws are recorded
// (untextured ones with a placeholder white texture), nothing is presented.
void StartWithoutDevice();
// While no device exists, presents run their CPU work (narrowing, vertex
// blends) and then this function, whose result is the present's; null
// restores failing presents.
void SetPresentHook(bool (*present)(bool repeat, float blend, bool last));
// Replaces the mesh cache's build-time clock; null restores SDL's.
void SetMeshCacheClock(uint64_t (*counter)(void), uint64_t (*frequency)(void));
// Replaces how GS textures get their GPU texture (normally one made on the
// device); null restores it. Lets texture naming run without a device.
void SetTextureFactory(SDL_GPUTexture* (*make)(uint32_t width, uint32_t height));
// The colour the scene target is cleared to (normally opaque black).
void SetSceneClearColour(float r, float g, float b, float a);
// Replaces the statistics clock; null restores SDL's.
void SetStatisticsClock(uint64_t (*counter)(void), uint64_t (*frequency)(void));
// Replaces how draw pipelines are built (null: on the device) and empties
// the pipeline cache and its failure marks.
void SetPipelineBuilder(VantorRenderer::PipelineBuilder build);
// How many of the multisampled scene and work-frame targets exist (0 to 2).
int MultisampledTargetsHeld();
// The id the next resident mesh is given when free.
void SetNextResidentMeshId(uint32_t id);
// The id the next mesh stream is given (0 gives 1).
void SetNextMeshStreamToken(uint32_t token);
// Registers a resident mesh without GPU buffers, so that a renderer without
// a device can record its draws; returns its id.
uint32_t RegisterResidentMeshWithoutDevice(uint32_t vertex_count, uint32_t index_count);
}  // namespace VantorRendererTest
