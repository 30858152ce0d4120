/*
 * Carries out a complete upload in one call, with no state kept between calls.
 * Vantor_GpuUploadOnce runs the sequence of mapping, filling, recording and submitting, and leaves
 * the contents to two callbacks; Vantor_GpuUploadTextureOnce supplies those callbacks for a
 * four-byte-per-pixel picture. True means the commands were submitted, not that the GPU has
 * finished them.
 */
#include "vantor/vantor_gpu_upload.h"

#include <cstring>

namespace {

// Has to be called straight after the failing step, before another SDL call can replace the error
// text.
void LogStep(const char* step, const char* what) {
    SDL_Log("Vantor SDL_GPU: %s(%s) failed: %s", step, what, SDL_GetError());
}

}  // namespace

bool Vantor_GpuUploadOnce(SDL_GPUDevice* device, uint32_t bytes, const char* what,
                          const std::function<void(uint8_t* mapped)>& fill,
                          const std::function<void(SDL_GPUCopyPass* pass, SDL_GPUTransferBuffer* transfer)>& record) {
    if (!device || bytes == 0) return false;
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
    info.size = bytes;
    SDL_GPUTransferBuffer* transfer = SDL_CreateGPUTransferBuffer(device, &info);
    if (!transfer) {
        LogStep("SDL_CreateGPUTransferBuffer", what);
        return false;
    }
    bool ok = false;
    // The steps are nested rather than returning early, so each failure past this point still
    // reaches the release at the end. The buffer is new, so there is no earlier use to cycle away
    // from.
    if (auto* mapped = static_cast<uint8_t*>(SDL_MapGPUTransferBuffer(device, transfer, false))) {
        fill(mapped);
        // Unmapped before the copy is recorded, so the pointer given to fill is dead once fill
        // returns.
        SDL_UnmapGPUTransferBuffer(device, transfer);
        if (SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(device)) {
            if (SDL_GPUCopyPass* pass = SDL_BeginGPUCopyPass(cb)) {
                record(pass, transfer);
                SDL_EndGPUCopyPass(pass);
                ok = SDL_SubmitGPUCommandBuffer(cb);
                if (!ok) LogStep("SDL_SubmitGPUCommandBuffer", what);
            } else {
                LogStep("SDL_BeginGPUCopyPass", what);
                // Without a pass there is nothing to submit, and an acquired command buffer must
                // be either submitted or cancelled.
                SDL_CancelGPUCommandBuffer(cb);
            }
        } else {
            LogStep("SDL_AcquireGPUCommandBuffer", what);
        }
    } else {
        LogStep("SDL_MapGPUTransferBuffer", what);
    }
    SDL_ReleaseGPUTransferBuffer(device, transfer);
    return ok;
}

bool Vantor_GpuUploadTextureOnce(SDL_GPUDevice* device, SDL_GPUTexture* texture, int width, int height,
                                 const uint8_t* pixels, size_t stride, const char* what) {
    if (!texture || !pixels || width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    const uint64_t bytes = uint64_t{row} * static_cast<uint64_t>(height);
    // The transfer size is a 32-bit number, so the product is made in 64 bits first: 32768x32768
    // needs 4294967296 bytes, one more than fits. A stride below the row length would make rows
    // overlap.
    if (bytes > UINT32_MAX || stride < row) return false;
    // Both callbacks capture by reference, which holds because they run before this call returns.
    return Vantor_GpuUploadOnce(
        device, static_cast<uint32_t>(bytes), what,
        [&](uint8_t* mapped) {
            for (int y = 0; y < height; ++y) {
                // Closes the gaps between source rows, so the layout given below is exactly width
                // pixels per row.
                std::memcpy(mapped + row * static_cast<size_t>(y), pixels + stride * static_cast<size_t>(y), row);
            }
        },
        [&](SDL_GPUCopyPass* pass, SDL_GPUTransferBuffer* transfer) {
            SDL_GPUTextureTransferInfo source{};
            source.transfer_buffer = transfer;
            source.pixels_per_row = static_cast<uint32_t>(width);
            source.rows_per_layer = static_cast<uint32_t>(height);
            SDL_GPUTextureRegion region{};
            region.texture = texture;
            region.w = static_cast<uint32_t>(width);
            region.h = static_cast<uint32_t>(height);
            region.d = 1;
            // No cycling: the texture keeps its contents outside the region.
            SDL_UploadToGPUTexture(pass, &source, &region, false);
        });
}
