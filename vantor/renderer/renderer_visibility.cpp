// Visibility probes: whether a world point is hidden behind the scene,
// answered from a 640x448 depth image of an earlier frame that is drawn by
// the frame's last present and read back with a fence, never waited for.
#include <algorithm>
#include <cstring>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// Answers occlusion queries by comparing a point's depth with a depth image drawn for an earlier
// frame. A query stores its pixel and depth in a live slot and answers from the result already
// there. RecordVisibilityDepth draws the queued geometry when a probe was requested,
// StartProbeReadback copies the rectangle around the requested pixels, and CollectProbeReadback
// later turns the download into results and clears the requests. One read-back is in flight at a
// time, and while its fence is set no new image is drawn or copied.
constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 448;

SDL_GPUTexture* g_visibility_depth_texture = nullptr;
SDL_GPUTransferBuffer* g_depth_probe_transfer = nullptr;
uint32_t g_depth_probe_transfer_size = 0;
// Non-null exactly while a read-back is outstanding; the transfer buffer and the pending record
// belong to it until then.
SDL_GPUFence* g_depth_probe_fence = nullptr;

// What an outstanding read-back was started with.
struct PendingReadback {
    // A copy, because new queries overwrite the live slots while the GPU is still working.
    VisibilityProbe probes[kVisibilityProbes];
    uint64_t generation;
    SDL_GPUTexture* texture;
    uint32_t width, height;
    int32_t rect[4];  // x, y, width, height
    uint32_t row_floats;
};
PendingReadback g_depth_probe_pending;

// A null name skips the GPU failure log. Nothing here sets the flag again, so one call ends
// probing for good.
void SwitchProbesOff(const char* failed) {
    if (failed) LogGpuFailure(failed);
    g_renderer.visibility.supported = false;
}

void DropResults() {
    for (VisibilityProbe& probe : g_renderer.visibility.probes) probe.has_result = false;
}

}  // namespace

// Raising the generation makes CollectProbeReadback discard a download that is still in flight,
// which would otherwise bring back results from before the change. Requests and the fence are left
// alone.
void InvalidateVisibilityProbes() {
    g_renderer.visibility.generation += 1;
    DropResults();
}

// The download starts at the rectangle's corner and its rows are row_floats apart. With rect {100,
// 50, 70, 20} and a stride of 128, pixel (103, 52) is at 2 * 128 + 3 = 259. Returns false, leaving
// depth untouched, for a probe that was not requested or lies outside.
bool ProbeDepthFromDownload(const VisibilityProbe& kept, const int32_t rect[4], const float* floats,
                            uint32_t row_floats, float* depth) {
    if (!kept.requested || kept.x < rect[0] || kept.y < rect[1] || kept.x >= rect[0] + rect[2] ||
        kept.y >= rect[1] + rect[3]) {
        return false;
    }
    *depth = floats[static_cast<size_t>(kept.y - rect[1]) * row_floats + static_cast<size_t>(kept.x - rect[0])];
    return true;
}

void RecordVisibilityDepth(SDL_GPUCommandBuffer* cb) {
    if (!g_renderer.visibility.supported || g_depth_probe_fence || !g_renderer.cameras.valid) return;
    if (std::none_of(std::begin(g_renderer.visibility.probes), std::end(g_renderer.visibility.probes),
                     [](const VisibilityProbe& p) { return p.requested; })) {
        return;
    }
    // The downloaded texels are read as plain floats, which only this format allows.
    if (g_renderer.device.depth_format != SDL_GPU_TEXTUREFORMAT_D32_FLOAT) {
        SDL_Log("Vantor: visibility needs D32_FLOAT depth; probes unavailable");
        SwitchProbesOff(nullptr);
        return;
    }
    if (!g_visibility_depth_texture) {
        g_visibility_depth_texture =
            CreateTexture2D(SDL_GPU_TEXTUREFORMAT_D32_FLOAT, SDL_GPU_TEXTUREUSAGE_DEPTH_STENCIL_TARGET, kWidth,
                            kHeight, 1, "SDL_CreateGPUTexture(visibility depth)");
        if (!g_visibility_depth_texture) {
            SwitchProbesOff(nullptr);
            return;
        }
    }
    SDL_GPUDepthStencilTargetInfo depth{};
    depth.texture = g_visibility_depth_texture;
    // Larger depth is nearer here, so 0 is the far end. A pixel where nothing was drawn can never
    // hide a point.
    depth.clear_depth = 0.0f;
    depth.load_op = SDL_GPU_LOADOP_CLEAR;
    depth.store_op = SDL_GPU_STOREOP_STORE;
    depth.stencil_load_op = SDL_GPU_LOADOP_CLEAR;
    depth.stencil_store_op = SDL_GPU_STOREOP_DONT_CARE;
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, nullptr, 0, &depth);
    if (!pass) {
        SwitchProbesOff("SDL_BeginGPURenderPass(visibility depth)");
        return;
    }
    const UniformBlock saved = g_uniforms;
    DrawQueuedSprites(pass, cb, kWidth, kHeight, g_frame_upload[1], g_frame_upload[2], g_frame_upload[3], 0,
                      g_draws.size(), true);
    g_uniforms = saved;
    SDL_EndGPURenderPass(pass);
    // Set only once the pass is complete, so StartProbeReadback never copies an image that this
    // frame did not draw.
    g_renderer.visibility.depth_recorded = true;
}

// Submits its own command buffer, so it must run after the one holding the depth pass was
// submitted; otherwise the copy would read older contents.
void StartProbeReadback() {
    if (!g_renderer.visibility.supported || g_depth_probe_fence || !g_renderer.visibility.depth_recorded ||
        !g_visibility_depth_texture) {
        return;
    }
    if (g_renderer.device.depth_format != SDL_GPU_TEXTUREFORMAT_D32_FLOAT) {
        SDL_Log("Vantor SDL_GPU: point-visibility probes need a D32_FLOAT depth buffer; occlusion tests will report "
                "\"cannot tell\"");
        SwitchProbesOff(nullptr);
        return;
    }
    int32_t min_x = INT32_MAX, min_y = INT32_MAX, max_x = INT32_MIN, max_y = INT32_MIN;
    for (const VisibilityProbe& p : g_renderer.visibility.probes) {
        if (!p.requested) continue;
        min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
    }
    // The untouched start value means that no probe was requested.
    if (min_x == INT32_MAX) return;
    // The bounds are inclusive, hence the + 1: probes at x 10 and 79 need a width of 70.
    int32_t width = std::min(max_x - min_x + 1, 640);
    int32_t height = std::min(max_y - min_y + 1, 640);
    const int32_t x0 = std::max(0, std::min(min_x, 640 - width));
    const int32_t y0 = std::max(0, std::min(min_y, 448 - height));
    width = std::min(width, 640 - x0);
    height = std::min(height, 448 - y0);
    if (width < 1 || height < 1) return;
    // Rounds the row up to 64 floats, or 256 bytes, the row pitch alignment of Direct3D 12 texture
    // copies. A width of 70 gives 133 / 64 * 64 = 128.
    const uint32_t row_floats = (static_cast<uint32_t>(width) + 63) / 64 * 64;
    const uint32_t bytes = row_floats * static_cast<uint32_t>(height) * 4;
    // The buffer only grows. Its replacement is made before the old one is released, and the fence
    // check above ensures that no copy is still writing to the old one.
    if (!g_depth_probe_transfer || g_depth_probe_transfer_size < bytes) {
        SDL_GPUTransferBufferCreateInfo info{};
        info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD;
        info.size = bytes;
        SDL_GPUTransferBuffer* made = SDL_CreateGPUTransferBuffer(g_renderer.device.gpu, &info);
        if (!made) {
            SwitchProbesOff("SDL_CreateGPUTransferBuffer(depth probe)");
            return;
        }
        if (g_depth_probe_transfer) SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, g_depth_probe_transfer);
        g_depth_probe_transfer = made;
        g_depth_probe_transfer_size = bytes;
    }
    SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(g_renderer.device.gpu);
    // Unlike a failed buffer or fence, this gives up only the current attempt and leaves the
    // probes switched on.
    if (!cb) {
        LogGpuFailure("SDL_AcquireGPUCommandBuffer(depth probe)");
        return;
    }
    SDL_GPUCopyPass* pass = SDL_BeginGPUCopyPass(cb);
    if (!pass) {
        LogGpuFailure("SDL_BeginGPUCopyPass(depth probe)");
        // An acquired command buffer has to be handed back to SDL, so it is submitted even though
        // it is empty.
        SDL_SubmitGPUCommandBuffer(cb);
        return;
    }
    SDL_GPUTextureRegion source{};
    source.texture = g_visibility_depth_texture;
    source.x = static_cast<uint32_t>(x0);
    source.y = static_cast<uint32_t>(y0);
    source.w = static_cast<uint32_t>(width);
    source.h = static_cast<uint32_t>(height);
    source.d = 1;
    SDL_GPUTextureTransferInfo destination{};
    destination.transfer_buffer = g_depth_probe_transfer;
    destination.pixels_per_row = row_floats;
    destination.rows_per_layer = static_cast<uint32_t>(height);
    SDL_DownloadFromGPUTexture(pass, &source, &destination);
    SDL_EndGPUCopyPass(pass);
    g_depth_probe_fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cb);
    if (!g_depth_probe_fence) {
        SwitchProbesOff("SDL_SubmitGPUCommandBufferAndAcquireFence(depth probe)");
        return;
    }
    // Recorded only after a successful submission. The probes, rectangle and stride must stay
    // together, since the download can be decoded only with the values it was started with.
    std::memcpy(g_depth_probe_pending.probes, g_renderer.visibility.probes, sizeof g_renderer.visibility.probes);
    g_depth_probe_pending.generation = g_renderer.visibility.generation;
    g_depth_probe_pending.texture = g_visibility_depth_texture;
    g_depth_probe_pending.width = kWidth;
    g_depth_probe_pending.height = kHeight;
    g_depth_probe_pending.rect[0] = x0, g_depth_probe_pending.rect[1] = y0;
    g_depth_probe_pending.rect[2] = width, g_depth_probe_pending.rect[3] = height;
    g_depth_probe_pending.row_floats = row_floats;
}

// Has to run before the frame's queries, because it ends by clearing every request.
void CollectProbeReadback() {
    // Only polls. An unfinished fence leaves the results in place, so probes still being asked for
    // keep their previous answer.
    if (g_depth_probe_fence && g_renderer.device.gpu && SDL_QueryGPUFence(g_renderer.device.gpu, g_depth_probe_fence)) {
        SDL_ReleaseGPUFence(g_renderer.device.gpu, g_depth_probe_fence);
        g_depth_probe_fence = nullptr;
        const PendingReadback& kept = g_depth_probe_pending;
        const float* floats = nullptr;
        // A download from another generation or texture is not mapped, and all results are dropped
        // instead.
        if (kept.generation == g_renderer.visibility.generation && kept.texture == g_visibility_depth_texture &&
            kept.width == kWidth && kept.height == kHeight && g_depth_probe_transfer) {
            floats = static_cast<const float*>(
                SDL_MapGPUTransferBuffer(g_renderer.device.gpu, g_depth_probe_transfer, false));
            if (!floats) LogGpuFailure("SDL_MapGPUTransferBuffer(depth probe)");
        }
        if (floats) {
            for (int32_t i = 0; i < kVisibilityProbes; ++i) {
                VisibilityProbe& live = g_renderer.visibility.probes[i];
                // Cleared first, so a probe that was not part of this read-back does not keep an
                // older answer.
                live.has_result = false;
                float depth = 0.0f;
                if (ProbeDepthFromDownload(kept.probes[i], kept.rect, floats, kept.row_floats, &depth)) {
                    live.depth = depth;
                    // The reference comes from the copy, so both depths belong to the same frame
                    // even if the camera has moved since.
                    live.result_reference = kept.probes[i].reference;
                    live.has_result = true;
                }
            }
            SDL_UnmapGPUTransferBuffer(g_renderer.device.gpu, g_depth_probe_transfer);
        } else {
            DropResults();
        }
    }
    // Runs whether or not a read-back finished. A slot with no query since the last collect loses
    // its result, including one delivered just above.
    for (VisibilityProbe& probe : g_renderer.visibility.probes) {
        if (!probe.requested) probe.has_result = false;
        probe.requested = false;
    }
    g_renderer.visibility.depth_recorded = false;
}

// Must run while the device still exists. The cleared handles and size make the next use create
// the texture and buffer again.
void ReleaseVisibilityProbes() {
    if (!g_renderer.device.gpu) return;
    if (g_depth_probe_fence) SDL_ReleaseGPUFence(g_renderer.device.gpu, g_depth_probe_fence);
    if (g_depth_probe_transfer) SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, g_depth_probe_transfer);
    if (g_visibility_depth_texture) SDL_ReleaseGPUTexture(g_renderer.device.gpu, g_visibility_depth_texture);
    g_depth_probe_fence = nullptr;
    g_depth_probe_transfer = nullptr;
    g_depth_probe_transfer_size = 0;
    g_visibility_depth_texture = nullptr;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

// Returns 1 for hidden, 0 for visible and -1 for cannot tell. The answer concerns the point last
// read back for this index, so a caller should keep one index per point.
int32_t Vantor_RendererQueryPointOccluded(int32_t index, const float point[3]) {
    if (index < 0 || index >= kVisibilityProbes || !point || !g_renderer.visibility.supported ||
        !g_renderer.cameras.valid) {
        return -1;
    }
    const float* m = g_renderer.cameras.view_projection;
    float q[4];
    for (int c = 0; c < 4; ++c) q[c] = point[0] * m[c] + point[1] * m[4 + c] + point[2] * m[8 + c] + m[12 + c];
    // A w of zero or less means the point is not in front of the camera; it is rejected before the
    // division.
    if (!std::isfinite(q[3]) || q[3] <= 0.0f) return -1;
    const float x = q[0] / q[3], y = q[1] / q[3], z = q[2] / q[3];
    // A point outside the view returns without a request, so its old result goes at the next
    // collect.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || x < -1.0f || x > 1.0f || y < -1.0f ||
        y > 1.0f || z < 0.0f || z > 1.0f) {
        return -1;
    }
    VisibilityProbe& probe = g_renderer.visibility.probes[index];
    probe.requested = true;
    probe.reference = z;
    // Maps -1..1 to pixels, with y flipped so that 1 is the top row. x = 0 gives 320, and x = 1
    // gives 640, which the clamp brings back to 639.
    probe.x = std::clamp(static_cast<int32_t>((x * 0.5f + 0.5f) * 640.0f), 0, 639);
    probe.y = std::clamp(static_cast<int32_t>((0.5f - y * 0.5f) * 448.0f), 0, 447);
    // The request is already stored, so a first query returns -1 but can be answered in a later
    // frame.
    if (!probe.has_result) return -1;
    // Larger depth is nearer: with a reference of 0.25, a stored 0.3 hides the point and 0.2 does
    // not. The small margin keeps rounding from letting a surface hide a point lying on it.
    return probe.depth > probe.result_reference + 0.000001f ? 1 : 0;
}

}  // extern "C"
