// One renderer frame per game frame: the frame begin pumps events, computes
// the view extents and empties the frame's lists; the frame end runs the UI
// layers, presents when due and publishes statistics. A present acquires the
// swapchain texture, uploads the frame's streams (first present only), has
// the passes recorded and submits.
#include <cstring>

#include "vantor/debug/vantor_ui.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_rmlui.h"

namespace VantorRenderer {

namespace {

// Drives a game frame from begin to end around the shared g_renderer.frame.
// Vantor_RendererBeginFrame refreshes the view extents and clears the recorded lists, draw code
// fills them, and Vantor_RendererEndFrame presents them when the interval allows. PresentFrame can
// run several times for one frame: the first present uploads the streams and sets the upload
// flags, while a repeat draws from the buffers already on the GPU and uploads at most newly
// blended vertices. The stream buffers outlive the frame and are replaced only when a larger one
// is needed.
constexpr uint64_t kMiB = 1ull << 20;
constexpr uint64_t kGiB = 1ull << 30;

// The growth rule shared by the three stream buffers: doubling from the
// first size while not past 1 GiB; the buffer never shrinks and the old one
// stays when a new one cannot be made.
bool GrowBuffer(SDL_GPUBuffer** buffer, uint32_t* size, size_t bytes, uint64_t first, const char* label) {
    if (*buffer && *size >= bytes) return true;
    uint64_t grown = first;
    // For 7 MiB from a first size of 3 MiB this tries 3, 6 and then 12 MiB. The limit is tested
    // before doubling, so a 3 MiB start can reach 1536 MiB and a 1 MiB start 2 GiB, both of which
    // still fit the 32-bit size field.
    while (grown < bytes) {
        if (grown > kGiB) return false;
        grown *= 2;
    }
    SDL_GPUBufferCreateInfo info{};
    info.usage = SDL_GPU_BUFFERUSAGE_VERTEX;
    info.size = static_cast<uint32_t>(grown);
    SDL_GPUBuffer* made = SDL_CreateGPUBuffer(g_renderer.device.gpu, &info);
    if (!made) {
        LogGpuFailure(label);
        return false;
    }
    // The old contents are not copied over, since an upload rewrites the stream from offset 0. SDL
    // delays the actual freeing until the GPU no longer uses the buffer.
    if (*buffer) SDL_ReleaseGPUBuffer(g_renderer.device.gpu, *buffer);
    *buffer = made;
    *size = info.size;
    return true;
}

// The names logged when creating the upload buffer, mapping it or opening the copy pass fails, so
// the log tells which stream was affected.
struct UploadLabels {
    const char* create;
    const char* map;
    const char* copy;
};

// Records a copy of `bytes` from `data` to offset 0 of `buffer` (cycling)
// into `cb`, through the stream's upload buffer, made or remade first at
// `buffer_size`. One upload buffer per stream for as long as the stream
// buffer keeps its size: a fresh one each present, sized to the present's
// bytes, is a device allocation made and freed every frame at a size that
// changes from frame to frame (on the software driver, blocks of the game
// thread's C library heap, which grew a step at a time under that pattern
// in long play).
bool UploadStream(SDL_GPUCommandBuffer* cb, const void* data, uint32_t bytes, SDL_GPUBuffer* buffer,
                  uint32_t buffer_size, StreamUpload* upload, const UploadLabels& labels) {
    if (!upload->buffer || upload->size < buffer_size) {
        SDL_GPUTransferBufferCreateInfo info{};
        info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
        info.size = buffer_size;
        SDL_GPUTransferBuffer* made = SDL_CreateGPUTransferBuffer(g_renderer.device.gpu, &info);
        if (!made) {
            LogGpuFailure(labels.create);
            return false;
        }
        if (upload->buffer) SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, upload->buffer);
        upload->buffer = made;
        upload->size = buffer_size;
    }
    // Cycling gives the mapping other storage if the GPU may still be reading the last upload, so
    // an earlier present's data is not overwritten. The old contents are then undefined, which is
    // fine because the bytes in use are all written again.
    void* mapped = SDL_MapGPUTransferBuffer(g_renderer.device.gpu, upload->buffer, true);
    if (!mapped) {
        LogGpuFailure(labels.map);
        return false;
    }
    std::memcpy(mapped, data, bytes);
    SDL_UnmapGPUTransferBuffer(g_renderer.device.gpu, upload->buffer);
    // SDL allows one open pass per command buffer, so callers must have no render, compute or copy
    // pass open on cb.
    SDL_GPUCopyPass* pass = SDL_BeginGPUCopyPass(cb);
    if (!pass) {
        LogGpuFailure(labels.copy);
        return false;
    }
    const SDL_GPUTransferBufferLocation source{upload->buffer, 0};
    const SDL_GPUBufferRegion destination{buffer, 0, bytes};
    // The destination cycles too, so a repeat present can upload blended vertices while an earlier
    // present still draws from the previous ones.
    SDL_UploadToGPUBuffer(pass, &source, &destination, true);
    SDL_EndGPUCopyPass(pass);
    return true;
}

bool UploadVertexBuffer(SDL_GPUCommandBuffer* cb) {
    const size_t bytes = g_renderer.frame.vertices.size() * sizeof(SpriteVertex);
    // An empty stream counts as success and leaves the buffer alone, which may still be null if no
    // frame has needed it.
    if (bytes == 0) return true;
    if (!EnsureVertexBuffer(bytes)) return false;
    FrameBuffers& buffers = g_renderer.frame_buffers;
    // The buffer and its size are read only after EnsureVertexBuffer, which may have just replaced
    // both.
    return UploadStream(cb, g_renderer.frame.vertices.data(), static_cast<uint32_t>(bytes), buffers.vertex_buffer,
                        buffers.vertex_buffer_size, &buffers.vertex_upload,
                        {"SDL_CreateGPUTransferBuffer", "SDL_MapGPUTransferBuffer", "SDL_BeginGPUCopyPass"});
}

// The mesh-colour and animated-vertex streams; an empty stream succeeds.
template <typename T>
bool UploadMeshStream(SDL_GPUCommandBuffer* cb, const std::vector<T>& stream, bool (*ensure)(size_t),
                      SDL_GPUBuffer* const* buffer, const uint32_t* buffer_size, StreamUpload* upload,
                      const UploadLabels& labels, uint64_t* counted) {
    const size_t bytes = stream.size() * sizeof(T);
    if (bytes == 0) return true;
    // The 4 GiB bound keeps the cast to 32 bits below from losing the upper part of the size.
    if (bytes >= 4 * kGiB || !ensure(bytes)) return false;
    // The buffer and size arrive as pointers because ensure may have replaced them a moment ago;
    // values passed by the caller would be out of date. The counter is written only after success,
    // so a failed stream adds nothing to the statistics.
    if (!UploadStream(cb, stream.data(), static_cast<uint32_t>(bytes), *buffer, *buffer_size, upload, labels)) {
        return false;
    }
    *counted = bytes;
    return true;
}

// A frame the present interval skips still gets its textures uploaded.
void SubmitSkippedFrameUploads() {
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RACQUIRE);
    SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(g_renderer.device.gpu);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_RACQUIRE, phase);
    if (!cb) {
        LogGpuFailure("SDL_AcquireGPUCommandBuffer(texture batch)");
        return;
    }
    RecordCopyOnlyUploads(cb, "SDL_SubmitGPUCommandBuffer(texture batch)");
}

// The billboard and sky figures of the frame, for the profiler.
void ReportDrawSources() {
    const DrawSourceMetrics& billboard = g_renderer.frame.source_metrics[kDrawSourceBillboard];
    const DrawSourceMetrics& sky = g_renderer.frame.source_metrics[kDrawSourceSky];
    Vantor_ProfilerAddCounter(4, billboard.commands);
    Vantor_ProfilerAddCounter(1, billboard.commands);
    Vantor_ProfilerAddCounter(5, billboard.vertices);
    Vantor_ProfilerAddCounter(6, billboard.vertex_bytes);
    Vantor_ProfilerAddCounter(7, billboard.joinable);
    Vantor_ProfilerAddCounter(8, billboard.texture_lookups);
    Vantor_ProfilerAddCounter(9, billboard.texture_first_level_misses);
    Vantor_ProfilerAddCounter(11, sky.commands);
    Vantor_ProfilerAddCounter(12, sky.vertices);
    Vantor_ProfilerAddCounter(13, sky.vertex_bytes);
    Vantor_ProfilerAddCounter(14, sky.joinable);
}

void UpdateViewExtentsFromWindow();

void UpdateViewExtents() {
    // Kept before the call because UpdateViewExtentsFromWindow first resets both extents to 1.
    // Comparing afterwards means that probes are invalidated only when the final result differs,
    // not by the reset itself.
    const float old_x = g_renderer.frame.view_extend_x, old_y = g_renderer.frame.view_extend_y;
    UpdateViewExtentsFromWindow();
    if (g_renderer.frame.view_extend_x != old_x || g_renderer.frame.view_extend_y != old_y) {
        InvalidateVisibilityProbes();
    }
}

void UpdateViewExtentsFromWindow() {
    // These stay in force when there is no window or its size cannot be read, giving the plain
    // 640x448 view without extension.
    g_renderer.frame.view_extend_x = 1.0f;
    g_renderer.frame.view_extend_y = 1.0f;
    int width = 0, height = 0;
    if (!g_renderer.device.window || !SDL_GetWindowSizeInPixels(g_renderer.device.window, &width, &height)) return;
    const ViewExtents e =
        ComputeViewExtents(g_renderer.settings.aspect_mode, g_renderer.settings.aspect_custom, width, height);
    g_renderer.frame.view_extend_x = e.x;
    g_renderer.frame.view_extend_y = e.y;
}

// Capture slots are sized for the render size of the window as it is now.
void SizeCaptureSlots() {
    int width = 0, height = 0;
    if (!g_renderer.device.window || !SDL_GetWindowSizeInPixels(g_renderer.device.window, &width, &height) ||
        width <= 0 || height <= 0) {
        return;
    }
    uint32_t render_width = 0, render_height = 0;
    // The render size depends on the view extents, so this has to run after UpdateViewExtents in
    // the same frame.
    ComputeRenderSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), &render_width, &render_height);
    EnsureSceneCaptureTexture(render_width, render_height);
}

}  // namespace

// Passes the current settings and view extents to the overload that takes them as arguments. The
// result therefore follows the last extents update, and calling this before that update uses the
// previous frame's extents.
void ComputeRenderSize(uint32_t width, uint32_t height, uint32_t* out_width, uint32_t* out_height) {
    VantorRenderer::ComputeRenderSize({g_renderer.settings.render_res_mode,
                                       g_renderer.settings.render_res_scale,
                                       g_renderer.settings.aspect_mode,
                                       {g_renderer.frame.view_extend_x, g_renderer.frame.view_extend_y}},
                                      width, height, out_width, out_height);
}

// The first size of 3 MiB holds 65536 vertices of 48 bytes; one vertex more makes the buffer 6
// MiB.
bool EnsureVertexBuffer(size_t bytes) {
    if (bytes >= 4 * kGiB) return false;
    return GrowBuffer(&g_renderer.frame_buffers.vertex_buffer, &g_renderer.frame_buffers.vertex_buffer_size, bytes,
                      3 * kMiB, "SDL_CreateGPUBuffer");
}

// The first size of 1 MiB holds 65536 colours of 16 bytes.
bool EnsureMeshColourBuffer(size_t bytes) {
    return GrowBuffer(&g_renderer.frame_buffers.mesh_colour_buffer, &g_renderer.frame_buffers.mesh_colour_buffer_size,
                      bytes, kMiB, "SDL_CreateGPUBuffer(mesh colours)");
}

// The first size of 2 MiB holds 65536 animated vertices of 32 bytes.
bool EnsureAnimatedMeshBuffer(size_t bytes) {
    return GrowBuffer(&g_renderer.frame_buffers.animated_mesh_buffer,
                      &g_renderer.frame_buffers.animated_mesh_buffer_size, bytes, 2 * kMiB,
                      "SDL_CreateGPUBuffer(animated meshes)");
}

// Reuses the depth texture only on an exact match of width, height and sample count, so a smaller
// size also makes a new one. The old depth contents are lost on a change. After a failure the
// pointer is null, and the next call with a nonzero size tries again.
bool EnsureDepthTexture(uint32_t width, uint32_t height, int samples) {
    FrameBuffers& frame_buffers = g_renderer.frame_buffers;
    if (width == 0 || height == 0) return false;
    if (frame_buffers.depth_texture && frame_buffers.depth_width == width && frame_buffers.depth_height == height &&
        frame_buffers.depth_samples == samples) {
        return true;
    }
    if (frame_buffers.depth_texture) SDL_ReleaseGPUTexture(g_renderer.device.gpu, frame_buffers.depth_texture);
    frame_buffers.depth_texture =
        CreateTexture2D(g_renderer.device.depth_format, SDL_GPU_TEXTUREUSAGE_DEPTH_STENCIL_TARGET, width, height,
                        samples, "SDL_CreateGPUTexture(depth)");
    if (!frame_buffers.depth_texture) {
        frame_buffers.depth_width = 0;
        frame_buffers.depth_height = 0;
        frame_buffers.depth_samples = 1;
        return false;
    }
    frame_buffers.depth_width = width;
    frame_buffers.depth_height = height;
    frame_buffers.depth_samples = samples;
    return true;
}

namespace {

// Stands in for the GPU part of a present, and is consulted only when there is no device.
bool (*g_present_hook)(bool repeat, float blend, bool last) = nullptr;

// A present without a device (tests and benchmarks): the frame's CPU work
// of the present, then the hook.
bool PresentWithoutDevice(bool repeat, float blend, bool last) {
    FrameRecording& frame = g_renderer.frame;
    if (!repeat) {
        // Same order as in PresentFrame: narrowing once in the first present, then the vertex
        // blend.
        if (frame.view_extend_x != 1.0f || frame.view_extend_y != 1.0f) {
            NarrowLogicalScreen(frame.draws, frame.vertices, frame.view_extend_x, frame.view_extend_y);
        }
        // Setting upload[0] is what lets Vantor_RendererRepeatPresent go ahead, so the repeat path
        // works without a device as well.
        for (bool& flag : frame.upload) flag = true;
    }
    if (blend >= 0.0f && g_renderer.interp.vertices_valid) ApplyGeometryVertexBlend(blend);
    return g_present_hook(repeat, blend, last);
}

}  // namespace

// Records and submits one present, and returns true only if the submission succeeded. With repeat
// set, the frame must have had its first present, whose streams are drawn again. A blend of 0 or
// more applies vertex interpolation if its data is valid, and a negative one leaves the vertices
// as they are. The caller sets last on the frame's final present.
bool PresentFrame(bool repeat, float blend, bool last) {
    FrameRecording& frame = g_renderer.frame;
    DeviceState& device = g_renderer.device;
    if (!device.gpu && g_present_hook) return PresentWithoutDevice(repeat, blend, last);
    if (!device.gpu || !device.window) return false;
    uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RACQUIRE);
    SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(device.gpu);
    if (!cb) {
        Vantor_ProfilerEndPhase(VANTOR_PHASE_RACQUIRE, phase);
        LogGpuFailure("SDL_AcquireGPUCommandBuffer");
        return false;
    }
    SDL_GPUTexture* swapchain = nullptr;
    uint32_t width = 0, height = 0;
    const bool acquired = SDL_AcquireGPUSwapchainTexture(cb, device.window, &swapchain, &width, &height);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_RACQUIRE, phase);
    if (!acquired) {
        Vantor_ProfilerRecordSwapchainAcquire(0);
        LogGpuFailure("SDL_AcquireGPUSwapchainTexture");
        SDL_CancelGPUCommandBuffer(cb);
        // A lost display fails the acquire first; acquiring again would
        // crash in the driver before the main thread has ended the process.
        VantorHost::CheckDisplay(device.window);
        return false;
    }
    // SDL reports success with a null texture when there is nothing to draw into for now, such as
    // with a minimised window. A first present still sends its pending uploads, while a repeat has
    // none to send. Since upload[0] stays false after a first present ends here, a repeat present
    // is refused.
    if (!swapchain) {
        Vantor_ProfilerRecordSwapchainAcquire(1);
        if (repeat) {
            SDL_CancelGPUCommandBuffer(cb);
        } else {
            RecordCopyOnlyUploads(cb, "SDL_SubmitGPUCommandBuffer");
        }
        return false;
    }
    Vantor_ProfilerRecordSwapchainAcquire(0);

    TextureUploadResult textures;
    uint64_t colour_bytes = 0, animated_bytes = 0;
    // A repeat at another blend changes only vertex positions, so the vertex stream is the only
    // one sent again.
    if (repeat && blend >= 0.0f && g_renderer.interp.vertices_valid) {
        phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RUPLOAD);
        ApplyGeometryVertexBlend(blend);
        const bool uploaded = UploadVertexBuffer(cb);
        Vantor_ProfilerEndPhase(VANTOR_PHASE_RUPLOAD, phase);
        if (!uploaded) {
            SDL_CancelGPUCommandBuffer(cb);
            return false;
        }
    }
    if (!repeat) {
        phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RUPLOAD);
        // Done in the first present only, because it works on the frame's own draws and vertices,
        // which repeats use again.
        if (frame.view_extend_x != 1.0f || frame.view_extend_y != 1.0f) {
            NarrowLogicalScreen(frame.draws, frame.vertices, frame.view_extend_x, frame.view_extend_y);
        }
        textures = UploadPendingTextures(cb);
        if (!g_renderer.texture_uploads.pending.empty()) ShowUnwrittenTexturesWhite(textures);
        FrameBuffers& buffers = g_renderer.frame_buffers;
        const bool colours = UploadMeshStream(
            cb, frame.mesh_colours, EnsureMeshColourBuffer, &buffers.mesh_colour_buffer,
            &buffers.mesh_colour_buffer_size, &buffers.mesh_colour_upload,
            {"SDL_CreateGPUTransferBuffer(mesh colours)", "SDL_MapGPUTransferBuffer(mesh colours)",
             "SDL_BeginGPUCopyPass(mesh colours)"},
            &colour_bytes);
        const bool animated = UploadMeshStream(
            cb, frame.animated_vertices, EnsureAnimatedMeshBuffer, &buffers.animated_mesh_buffer,
            &buffers.animated_mesh_buffer_size, &buffers.animated_mesh_upload,
            {"SDL_CreateGPUTransferBuffer(animated meshes)", "SDL_MapGPUTransferBuffer(animated meshes)",
             "SDL_BeginGPUCopyPass(animated meshes)"},
            &animated_bytes);
        // An empty stream also reports success, so the two empty flags are passed along to tell a
        // stream that was uploaded from one with nothing in it.
        if (RecordMeshCacheUploads(cb, colours, animated, frame.mesh_colours.empty(),
                                   frame.animated_vertices.empty())) {
            ResetGeometryFrame(false);
        }
        // Has to come after the narrowing and before the vertex upload, so that the uploaded
        // vertices carry both changes.
        if (blend >= 0.0f && g_renderer.interp.vertices_valid) ApplyGeometryVertexBlend(blend);
        const bool vertices = UploadVertexBuffer(cb);
        Vantor_ProfilerEndPhase(VANTOR_PHASE_RUPLOAD, phase);
        // upload[0] marks that the first present got this far, and the other three hold the result
        // of each stream. A failed stream does not stop the present; only its flag stays false.
        frame.upload[0] = true;
        frame.upload[1] = vertices;
        frame.upload[2] = colours;
        frame.upload[3] = animated;
    }

    bool pause_copied = false, mirror_refreshed = false;
    RecordFramePasses(cb, swapchain, width, height, repeat, &pause_copied, &mirror_refreshed);
    // Limited to the last present, so a frame shown several times does not record its depth for
    // each of them.
    if (last) RecordVisibilityDepth(cb);

    phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RSUBMIT);
    const bool submitted = SubmitPresentCommandBuffer(cb, !repeat);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_RSUBMIT, phase);
    if (!repeat) FinishPresentUploads(submitted);
    if (submitted) {
        // Commits only after a successful submission, because copies recorded in a command buffer
        // that was not submitted never reach the textures.
        CommitTextureUploads(textures);
        g_renderer.stats.counters.mesh_colour_upload_bytes += colour_bytes;
        g_renderer.stats.counters.animated_upload_bytes += animated_bytes;
        if (mirror_refreshed) g_renderer.captures.mirror_valid = true;
    } else {
        LogGpuFailure("SDL_SubmitGPUCommandBuffer");
        // The depth recorded above did not run on the GPU, so it must not be taken as present.
        g_renderer.visibility.depth_recorded = false;
    }
    // Released on success and failure alike, since the copies are already recorded. SDL keeps the
    // memory until the GPU has finished with it.
    for (SDL_GPUTransferBuffer* transfer : textures.transfer_buffers) {
        SDL_ReleaseGPUTransferBuffer(device.gpu, transfer);
    }
    return submitted;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererBeginFrame(void) {
    FrameRecording& frame = g_renderer.frame;
    if (!EnsureRenderer()) return;
    KeepPreviousCamera();
    Vantor_ProfilerBeginFrame();
    PumpEvents();
    if (g_renderer.device.gpu && !g_renderer.device.window) {
        frame.view_extend_x = 1.0f;
        frame.view_extend_y = 1.0f;
    } else {
        ApplyHdrComposition();
        // Runs after PumpEvents, so a resize handled there already counts for this frame, and
        // before the capture slots are sized from the extents.
        UpdateViewExtents();
        if (g_renderer.captures.scene_capture_requested) SizeCaptureSlots();
        if (g_renderer.room_glow.requested) EnsureRoomGlowBuffers();
    }
    VantorUi::BeginFrame();

    AbortActiveMeshStream();
    DisarmAnchors();
    g_renderer.anchors.sky_follow.valid = false;
    BeginFrameCameras();
    frame.draws.clear();
    // Blocks repeat presents from here until this frame's first present, since the lists they
    // would draw from are being emptied.
    for (bool& flag : frame.upload) flag = false;
    ResetShadowFrame();
    frame.vertices.clear();
    frame.mesh_colours.clear();
    MeshCacheFrameStep();
    CollectProbeReadback();
    // Comes after the draw list is cleared because a DrawCommand holds its texture as a bare
    // pointer it does not own; releasing earlier would leave recorded draws pointing at released
    // textures.
    ReleaseRetiredTextures();

    for (DrawSourceMetrics& metrics : frame.source_metrics) metrics = DrawSourceMetrics{};
    g_renderer.captures.points.clear();
    g_renderer.room_glow.requests.clear();

    frame.index += 1;
    g_renderer.captures.work_frame_slot = -1;
    g_renderer.gs.alpha_test_scope_2d = 0;
    frame.active = true;
    CountGameFrame();
}

void Vantor_RendererEndFrame(void) {
    if (!EnsureRenderer()) return;
    Vantor_ProfilerBeginRenderer();
    AbortActiveMeshStream();
    DisarmAnchors();
    EndFrameCameras();
    RecordSkyRotation();
    // A second pump, so the UI layers below see input that arrived while the game built its frame.
    PumpEvents();
    VantorUi::Draw();
    VantorUi::EndFrame();
    VantorRml::Frame();

    bool presented = false;
    if (g_renderer.frame.active) {
        // Counts every active frame, presented or not. PresentDue receives the count before this
        // frame, so the first one passes 0.
        const int closed_before = g_renderer.frame.present_counter++;
        if (PresentDue(closed_before, g_renderer.settings.present_interval, false)) {
            if (PresentLogicalFrame()) {
                StartProbeReadback();
                WriteSmokeShotIfDue();
                presented = true;
            }
        } else if (g_renderer.device.gpu && (!g_renderer.texture_uploads.pending.empty() || MeshUploadsPending())) {
            // Reached only when textures or meshes are waiting, so a skipped frame with nothing to
            // upload takes no command buffer.
            SubmitSkippedFrameUploads();
        }
    }
    g_renderer.frame.active = false;
    RotateGeometrySnapshots();
    ReportDrawSources();
    ReportPipelineBuilds();

    PublishStutterFrameNote();
    Vantor_ProfilerEndFrame();
    UpdatePerformanceStats(presented);
    Vantor_GsResetFrameMetrics();
}

uint64_t Vantor_RendererGetFrameIndex(void) { return g_renderer.frame.index; }

// Shows the last presented frame again and returns 1 if it was submitted. It works only between
// that frame's first present and the next Vantor_RendererBeginFrame, which clears upload[0]. The
// blend of -1 draws the vertices as last uploaded, and no visibility depth is recorded.
int Vantor_RendererRepeatPresent(void) {
    if (!EnsureRenderer() || !g_renderer.frame.upload[0]) return 0;
    Vantor_ProfilerBeginRenderer();
    if (!PresentFrame(true, -1.0f, false)) return 0;
    g_renderer.stats.present_frames += 1;
    return 1;
}

}  // extern "C"

namespace VantorRendererTest {

// Passing null removes the hook, after which PresentFrame without a device returns false.
void SetPresentHook(bool (*present)(bool repeat, float blend, bool last)) { VantorRenderer::g_present_hook = present; }

}  // namespace VantorRendererTest
