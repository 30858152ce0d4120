// Capture slots, the GPU textures that stand for rectangles of console video
// memory: captures of the scene (or of another slot) at a place in the draw
// list, and work frames whose draws go into a slot instead of the scene.
// Also the screen mirror: a 640x448 copy of the console picture's part of
// the scene, refreshed by every main present, from which the game's screen
// reads and the screenshots take the last presented picture.
#include <algorithm>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// Kept from one readback to the next and remade only when a bigger one is needed;
// ReleaseCaptureTargets frees it. The size beside it is 0 whenever there is no buffer.
SDL_GPUTransferBuffer* g_screen_mirror_download = nullptr;
uint32_t g_screen_mirror_download_size = 0;
// Index in g_draws of the open work frame's first draw. Vantor_RendererBeginWorkFrame sets it, and
// RemapWorkFrameDraws moves the draws from there to the end of the list.
uint64_t g_work_frame_first = 0;

// The slot now holds a picture that draws queued after this may sample.
void MarkCaptured(CaptureSlot& slot) {
    // Counting up before the copy gives the first capture order 1, so no two captures share an
    // order. The order is that of recording on the CPU; the GPU has filled nothing yet.
    g_renderer.captures.order += 1;
    slot.captured = true;
    slot.order = g_renderer.captures.order;
}

// The captured slot of an address most recently filled, whatever its size.
int32_t LatestCapturedSlot(uint32_t gs_addr) {
    int32_t found = -1;
    for (size_t i = 0; i < g_renderer.captures.slots.size(); ++i) {
        const CaptureSlot& slot = g_renderer.captures.slots[i];
        // Slots of several sizes can share one address, so the loop goes on past the first match.
        // A slot that was only declared, or lost its picture when its texture was remade, does not
        // count.
        if (slot.gs_addr != gs_addr || !slot.texture || !slot.captured) continue;
        if (found < 0 || slot.order > g_renderer.captures.slots[found].order) found = static_cast<int32_t>(i);
    }
    return found;
}

// Moves the 2D draws of a work frame so that the slot's width x height
// rectangle of the 640x448 frame fills the slot's texture.
void RemapWorkFrameDraws(const CaptureSlot& slot) {
    // The top left corner stays fixed and the rest is stretched away from it. For a 320x224 slot
    // sx and sy are 2: the frame's centre, x 0 and y 0, moves to x 1 and y -1, the bottom right
    // corner of the texture, while x -1 and y 1 stay where they are.
    const float sx = 640.0f / static_cast<float>(slot.width);
    const float sy = 448.0f / static_cast<float>(slot.height);
    for (size_t i = g_work_frame_first; i < g_draws.size(); ++i) {
        DrawCommand& command = g_draws[i];
        // Only plain 2D draws have vertices in screen positions that can be moved here. Meshes,
        // draws with their own matrix and resident draws keep their positions.
        if (!command.screen_2d || command.mesh || command.mesh_transform || command.resident) continue;
        // The sum is made in size_t so that it cannot wrap at 32 bits, and is held to the vertices
        // that exist.
        const size_t end = std::min<size_t>(size_t{command.first_vertex} + command.vertex_count, g_vertices.size());
        for (size_t v = command.first_vertex; v < end; ++v) {
            g_vertices[v].x = sx * (g_vertices[v].x + 1.0f) - 1.0f;
            g_vertices[v].y = 1.0f - sy * (1.0f - g_vertices[v].y);
        }
        // With the flag cleared, NarrowLogicalScreen passes over the draw; otherwise it would
        // scale the moved vertices a second time.
        command.screen_2d = false;
        command.depth_test = false;
        command.depth_write = false;
        std::fill(std::begin(command.scissor), std::end(command.scissor), 0);
    }
}

// Makes sure the download buffer holds at least the given number of bytes. It only grows, so a
// smaller request reuses the larger buffer.
bool EnsureDownloadBuffer(uint32_t bytes) {
    if (g_screen_mirror_download && g_screen_mirror_download_size >= bytes) return true;
    if (g_screen_mirror_download) SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, g_screen_mirror_download);
    // Zeroed before the new buffer is made, so a failed creation leaves a null buffer with size 0
    // and the next call tries again.
    g_screen_mirror_download_size = 0;
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD;
    info.size = bytes;
    g_screen_mirror_download = SDL_CreateGPUTransferBuffer(g_renderer.device.gpu, &info);
    if (!g_screen_mirror_download) {
        LogGpuFailure("SDL_CreateGPUTransferBuffer(screen readback)");
        return false;
    }
    g_screen_mirror_download_size = bytes;
    return true;
}

// Copies the whole mirror into the download buffer and waits for the GPU.
bool DownloadMirror() {
    SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(g_renderer.device.gpu);
    if (!cb) {
        LogGpuFailure("SDL_AcquireGPUCommandBuffer(screen readback)");
        return false;
    }
    SDL_GPUCopyPass* pass = SDL_BeginGPUCopyPass(cb);
    if (!pass) {
        LogGpuFailure("SDL_BeginGPUCopyPass(screen readback)");
        // A command buffer that was acquired must be either submitted or cancelled. Cancelling is
        // allowed here because no swapchain texture was acquired with it.
        SDL_CancelGPUCommandBuffer(cb);
        return false;
    }
    SDL_GPUTextureRegion source{};
    source.texture = g_renderer.captures.mirror_texture;
    source.w = g_renderer.captures.mirror_width;
    source.h = g_renderer.captures.mirror_height;
    source.d = 1;
    SDL_GPUTextureTransferInfo destination{};
    destination.transfer_buffer = g_screen_mirror_download;
    // Rows are packed with no padding, so the copy takes exactly width * height * 4 bytes, the
    // size the caller reserves: 640 * 448 * 4 = 1146880.
    destination.pixels_per_row = g_renderer.captures.mirror_width;
    destination.rows_per_layer = g_renderer.captures.mirror_height;
    SDL_DownloadFromGPUTexture(pass, &source, &destination);
    SDL_EndGPUCopyPass(pass);
    SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cb);
    if (!fence) {
        LogGpuFailure("SDL_SubmitGPUCommandBufferAndAcquireFence(screen readback)");
        return false;
    }
    // The copy runs on the GPU's own time, and mapping the buffer before the fence signals could
    // read old or partial pixels. The calling thread blocks here.
    SDL_WaitForGPUFences(g_renderer.device.gpu, true, &fence, 1);
    SDL_ReleaseGPUFence(g_renderer.device.gpu, fence);
    return true;
}

}  // namespace

// Returns the index of the slot with exactly this address and size, adding one if there is none,
// or -1 for an empty size. Slots are never removed here, so an index stays good, but adding one
// can move the vector: do not hold a CaptureSlot reference across this call.
int32_t DeclareCaptureSlot(uint32_t gs_addr, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return -1;
    for (size_t i = 0; i < g_renderer.captures.slots.size(); ++i) {
        const CaptureSlot& slot = g_renderer.captures.slots[i];
        if (slot.gs_addr == gs_addr && slot.width == width && slot.height == height) return static_cast<int32_t>(i);
    }
    // The new slot has no texture and counts as not captured, so lookups that need a picture pass
    // it over until EnsureSceneCaptureTexture has run and something is captured into it.
    g_renderer.captures.slots.push_back({gs_addr, nullptr, 0, 0, width, height, false, 0, false, false});
    g_renderer.captures.scene_capture_requested = true;
    return static_cast<int32_t>(g_renderer.captures.slots.size() - 1);
}

// Finds the picture a texture register refers to: among the filled slots at its address and width,
// the one captured last. Returns -1 when there is none, or for a pixel format above 1.
int32_t CaptureSlotForTex0(const sceGsTex0* tex0) {
    if (!tex0 || tex0->PSM > 1) return -1;
    int32_t found = -1;
    for (size_t i = 0; i < g_renderer.captures.slots.size(); ++i) {
        const CaptureSlot& slot = g_renderer.captures.slots[i];
        if (slot.gs_addr != tex0->TBP0 || !slot.texture || !slot.captured) continue;
        // TBW counts the buffer width in units of 64 pixels, so 5 matches only slots 320 wide. A
        // TBW of 0 gives no width to compare and accepts a slot of any width.
        if (tex0->TBW != 0 && slot.width != static_cast<int32_t>(tex0->TBW) * 64) continue;
        if (found < 0 || slot.order > g_renderer.captures.slots[found].order) found = static_cast<int32_t>(i);
    }
    return found;
}

// Tells whether a slot is declared for this address and width, even if it has no texture or
// picture yet. Unlike in CaptureSlotForTex0, a TBW of 0 matches nothing, because no slot has width
// 0.
bool IsCaptureSlotAddr(const sceGsTex0* tex0) {
    if (!tex0 || tex0->PSM > 1) return false;
    for (const CaptureSlot& slot : g_renderer.captures.slots) {
        if (slot.gs_addr == tex0->TBP0 && slot.width == static_cast<int32_t>(tex0->TBW) * 64) return true;
    }
    return false;
}

void EnsureSceneCaptureTexture(uint32_t render_width, uint32_t render_height) {
    if (render_width == 0 || render_height == 0 || g_renderer.device.scene_format == SDL_GPU_TEXTUREFORMAT_INVALID) {
        return;
    }
    // Remembered so that a capture in the middle of a frame can make the texture of a newly
    // declared slot, and so that a work frame can check its slot against the render size.
    g_renderer.captures.alloc_w = render_width;
    g_renderer.captures.alloc_h = render_height;
    for (CaptureSlot& slot : g_renderer.captures.slots) {
        uint32_t width = 0, height = 0;
        CaptureSlotTextureSize(slot.width, slot.height, slot.full_frame, render_width, render_height, &width, &height);
        // A texture already of the right size is kept together with its picture. Calling this
        // again with an unchanged render size therefore costs no picture.
        if (slot.texture && slot.texture_width == width && slot.texture_height == height) continue;
        // Draws of the open frame may still name the old texture.
        RetireTexture(slot.texture);
        slot.texture = CreateTexture2D(g_renderer.device.scene_format,
                                       SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET, width, height,
                                       1, "SDL_CreateGPUTexture(GS capture slot)");
        // The new texture has no content, so the slot must be captured again before any lookup
        // offers it.
        slot.captured = false;
        slot.texture_width = slot.texture ? width : 0;
        slot.texture_height = slot.texture ? height : 0;
    }
}

bool EnsureScreenMirror() {
    if (g_renderer.captures.mirror_texture) return true;
    g_renderer.captures.mirror_texture = CreateTexture2D(
        SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET, 640,
        448, 1, "SDL_CreateGPUTexture(screen mirror)");
    if (!g_renderer.captures.mirror_texture) return false;
    g_renderer.captures.mirror_width = 640;
    g_renderer.captures.mirror_height = 448;
    // A new mirror has no picture yet; until a present has filled it,
    // Vantor_RendererReadbackScreen returns 0.
    g_renderer.captures.mirror_valid = false;
    return true;
}

// Releases the textures at once instead of retiring them, so draws already recorded with one of
// these textures must not be submitted afterwards. The slots stay declared and their indices stay
// good; only their textures and pictures go.
void ReleaseCaptureTargets() {
    for (CaptureSlot& slot : g_renderer.captures.slots) {
        if (slot.texture) SDL_ReleaseGPUTexture(g_renderer.device.gpu, slot.texture);
        slot.texture = nullptr;
        slot.texture_width = slot.texture_height = 0;
        slot.captured = false;
    }
    if (g_renderer.captures.mirror_texture) {
        SDL_ReleaseGPUTexture(g_renderer.device.gpu, g_renderer.captures.mirror_texture);
    }
    if (g_screen_mirror_download) SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, g_screen_mirror_download);
    g_renderer.captures.mirror_texture = nullptr;
    g_screen_mirror_download = nullptr;
    g_screen_mirror_download_size = 0;
    g_renderer.captures.mirror_width = 0;
    g_renderer.captures.mirror_height = 0;
    g_renderer.captures.mirror_valid = false;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

// Records a copy into the slot at this point of the draw list, taken from the scene when
// source_addr is -1 and otherwise from the latest picture at that address. Addresses pass through
// as unsigned values, so -2 names the slot of kFrameBufferSlotAddr.
void Vantor_RendererCaptureGsBlock(int32_t gs_addr, int32_t source_addr, int32_t width, int32_t height) {
    if (!EnsureRenderer() || !g_frame_active) return;
    const int32_t index = DeclareCaptureSlot(static_cast<uint32_t>(gs_addr), width, height);
    if (index < 0) return;
    if (!g_renderer.captures.slots[index].texture) {
        // Slots get their textures once a frame has told the render size.
        if (g_renderer.captures.alloc_w == 0 || g_renderer.captures.alloc_h == 0) return;
        EnsureSceneCaptureTexture(g_renderer.captures.alloc_w, g_renderer.captures.alloc_h);
        if (!g_renderer.captures.slots[index].texture) return;
    }
    int32_t source = -1;
    if (source_addr != -1) {
        // Looked up before the target is marked as captured. Otherwise a target at the same
        // address, empty until now, would be found as its own source.
        source = LatestCapturedSlot(static_cast<uint32_t>(source_addr));
        if (source < 0) return;
    }
    // The draw count is the position in the list: with 12 draws recorded, the copy comes after
    // draws 0 to 11 and before draw 12. The last field is -2 for a plain capture, where a work
    // frame's begin stores its slot and its end stores -1.
    g_renderer.captures.points.push_back({g_draws.size(), index, source, false, -1, -2});
    MarkCaptured(g_renderer.captures.slots[index]);
}

// Sends the draws that follow into a slot, until Vantor_RendererEndWorkFrame. Returns 1 if the
// work frame was opened. It returns 0 while another is open, since they do not nest, and while a
// mesh stream is being recorded.
int32_t Vantor_RendererBeginWorkFrame(int32_t gs_addr, int32_t width, int32_t height, int32_t remap_2d) {
    if (!g_frame_active || !EnsureRenderer() || g_renderer.captures.work_frame_slot >= 0 ||
        g_mesh_stream.stream_id != 0) {
        return 0;
    }
    const int32_t index = DeclareCaptureSlot(static_cast<uint32_t>(gs_addr), width, height);
    if (index < 0) return 0;
    CaptureSlot& slot = g_renderer.captures.slots[index];
    slot.remap_2d = remap_2d != 0;
    // Set even when this call goes on to return 0: the next EnsureSceneCaptureTexture reads the
    // flag to size the texture. A slot used for the first time is therefore refused now and can
    // succeed in a later frame.
    slot.full_frame = true;
    // The slot's texture comes at a frame begin, at the render size.
    if (!slot.texture || slot.texture_width != g_renderer.captures.alloc_w ||
        slot.texture_height != g_renderer.captures.alloc_h) {
        return 0;
    }
    // Marked at the start, so from here on lookups by address already find this slot.
    MarkCaptured(slot);
    g_renderer.captures.points.push_back({g_draws.size(), -1, -1, false, -1, index});
    g_renderer.captures.work_frame_slot = index;
    // Must be the same draw count as in the point above, so that the draws moved at the end are
    // exactly those that go into the slot.
    g_work_frame_first = g_draws.size();
    return 1;
}

void Vantor_RendererEndWorkFrame(void) {
    // With no work frame open, or an index outside the table, no point is added. An unmatched end
    // therefore leaves the draw list's targets as they were.
    if (g_renderer.captures.work_frame_slot < 0 ||
        static_cast<size_t>(g_renderer.captures.work_frame_slot) >= g_renderer.captures.slots.size()) {
        g_renderer.captures.work_frame_slot = -1;
        return;
    }
    // Moving the vertices this late is possible because the draws are only recorded so far. By now
    // the list holds all of the work frame's draws and none that come after it.
    if (g_renderer.captures.slots[g_renderer.captures.work_frame_slot].remap_2d) {
        RemapWorkFrameDraws(g_renderer.captures.slots[g_renderer.captures.work_frame_slot]);
    }
    g_renderer.captures.points.push_back({g_draws.size(), -1, -1, false, -1, -1});
    g_renderer.captures.work_frame_slot = -1;
}

// Copies a rectangle of the last presented picture, scaled to out_w x out_h, into the caller's
// buffer, and returns 1. Each call waits for the GPU, so it is costly. On a return of 0 the buffer
// has not been written.
int32_t Vantor_RendererReadbackScreen(uint8_t* buffer, int32_t stride, int32_t x, int32_t y, int32_t w, int32_t h,
                                      int32_t out_w, int32_t out_h) {
    // The stride is in the same unit as out_w; 0 or less means rows without a gap. A positive
    // stride below out_w is refused, as the rows would overlap.
    if (stride < 1) stride = out_w;
    if (!buffer || out_w <= 0 || out_h <= 0 || stride < out_w || w <= 0 || h <= 0) return 0;
    if (!EnsureRenderer() || !g_renderer.device.gpu || !g_renderer.captures.mirror_valid ||
        !g_renderer.captures.mirror_texture) {
        return 0;
    }
    const uint32_t mw = g_renderer.captures.mirror_width;
    const uint32_t mh = g_renderer.captures.mirror_height;
    if (mw == 0 || mh == 0) return 0;
    if (!EnsureDownloadBuffer(mw * mh * 4) || !DownloadMirror()) return 0;
    // The last argument must stay false: cycling could hand back different memory than the copy
    // just filled.
    const void* mapped = SDL_MapGPUTransferBuffer(g_renderer.device.gpu, g_screen_mirror_download, false);
    if (!mapped) {
        LogGpuFailure("SDL_MapGPUTransferBuffer(screen readback)");
        return 0;
    }
    // The mapped pointer is good only until the unmap below, so the scaling must be finished by
    // then.
    ResampleScreen(static_cast<const uint8_t*>(mapped), static_cast<int32_t>(mw), static_cast<int32_t>(mh), buffer,
                   stride, x, y, w, h, out_w, out_h);
    SDL_UnmapGPUTransferBuffer(g_renderer.device.gpu, g_screen_mirror_download);
    return 1;
}

}  // extern "C"
