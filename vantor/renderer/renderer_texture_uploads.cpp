// Writing textures on the device: the pending uploads of decoded GS textures
// and movie pictures, recorded in batches into a present's command buffer
// and dropped once it has been submitted, and textures made and filled at
// once (the 1x1 white texture and the generated pictures).
#include <algorithm>
#include <cstring>
#include <span>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_gpu_upload.h"

namespace VantorRenderer {

namespace {

// Copies one batch's records into a transfer buffer of their own and records
// their uploads; false (logged) when any step fails.
bool RecordBatch(SDL_GPUCommandBuffer* cb, const TextureUploadBatch& batch,
                 const std::vector<TextureUploadPlacement>& placements, TextureUploadResult* result) {
    // Each batch has its own transfer buffer, so a failure here loses only this batch. Its
    // textures are then missing from the result, which is how the later steps know that they were
    // not written.
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
    info.size = batch.size;
    SDL_GPUTransferBuffer* transfer = SDL_CreateGPUTransferBuffer(g_renderer.device.gpu, &info);
    if (!transfer) {
        LogGpuFailure("SDL_CreateGPUTransferBuffer(texture batch)");
        return false;
    }
    auto* mapped = static_cast<uint8_t*>(SDL_MapGPUTransferBuffer(g_renderer.device.gpu, transfer, true));
    if (!mapped) {
        LogGpuFailure("SDL_MapGPUTransferBuffer(texture batch)");
        SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, transfer);
        return false;
    }
    // The batch is a window into the shared placement list: count entries starting at first.
    const std::span<const TextureUploadPlacement> places(placements.data() + batch.first, batch.count);
    const std::vector<PendingTextureUpload>& pending = g_renderer.texture_uploads.pending;
    for (const TextureUploadPlacement& place : places) {
        const PendingTextureUpload& upload = pending[place.record];
        const size_t row = size_t{upload.width} * 4;
        for (uint32_t y = 0; y < upload.height; ++y) {
            // The decoded rows are packed tightly, while the rows in the buffer lie place.pitch
            // bytes apart. For a texture 10 pixels wide, row 3 is read from byte 120; with a pitch
            // of 256 it would be written 768 bytes after the placement's offset.
            std::memcpy(mapped + place.offset + size_t{y} * place.pitch, upload.pixels.data() + y * row, row);
        }
    }
    SDL_UnmapGPUTransferBuffer(g_renderer.device.gpu, transfer);
    SDL_GPUCopyPass* pass = SDL_BeginGPUCopyPass(cb);
    if (!pass) {
        LogGpuFailure("SDL_BeginGPUCopyPass(texture batch)");
        SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, transfer);
        return false;
    }
    for (const TextureUploadPlacement& place : places) {
        const PendingTextureUpload& upload = pending[place.record];
        SDL_GPUTextureTransferInfo source{};
        source.transfer_buffer = transfer;
        source.offset = place.offset;
        // SDL wants the row length in pixels, not bytes, so the pitch has to be a multiple of 4:
        // 256 bytes become 64 pixels.
        source.pixels_per_row = place.pitch / 4;
        source.rows_per_layer = upload.height;
        SDL_GPUTextureRegion destination{};
        destination.texture = upload.texture;
        destination.w = upload.width;
        destination.h = upload.height;
        destination.d = 1;
        // Cycling is off because an upload may cover only part of its texture. A movie picture is
        // written over a clear queued before it, and cycling would throw away what the clear had
        // written.
        SDL_UploadToGPUTexture(pass, &source, &destination, false);
        // One entry is added per record, so a texture with two pending uploads can appear twice.
        // CommitTextureUploads relies on this when it compares counts.
        result->textures.push_back(upload.texture);
    }
    SDL_EndGPUCopyPass(pass);
    // On success the transfer buffer passes to the result and is not released here; the failure
    // paths above release it themselves.
    result->transfer_buffers.push_back(transfer);
    return true;
}

}  // namespace

TextureUploadResult UploadPendingTextures(SDL_GPUCommandBuffer* cb) {
    TextureUploadResult result;
    if (!cb || !g_renderer.device.gpu || g_renderer.texture_uploads.pending.empty()) return result;
    std::vector<TextureUploadShape> shapes;
    shapes.reserve(g_renderer.texture_uploads.pending.size());
    for (const PendingTextureUpload& upload : g_renderer.texture_uploads.pending) {
        // The plan needs only sizes and whether a texture exists. The order matches the pending
        // list, because a placement's record number is later used as an index into it; the list
        // must not change before the batches are recorded.
        shapes.push_back({upload.texture != nullptr, upload.width, upload.height, upload.pixels.size()});
    }
    std::vector<TextureUploadBatch> batches;
    std::vector<TextureUploadPlacement> placements;
    PlanTextureUploads(shapes, &batches, &placements);
    // A failed batch does not stop the ones after it.
    for (const TextureUploadBatch& batch : batches) RecordBatch(cb, batch, placements, &result);
    return result;
}

// Works from the result of UploadPendingTextures and expects the pending list to be unchanged
// since then. Until it runs, the written uploads are still in the list, so a command buffer that
// is never submitted loses no pixels.
void CommitTextureUploads(const TextureUploadResult& result) {
    if (result.textures.empty()) return;
    // With one result entry per written record, equal counts mean that everything was written, and
    // the search below can be skipped.
    if (result.textures.size() == g_renderer.texture_uploads.pending.size()) {
        g_renderer.texture_uploads.pending.clear();
        return;
    }
    std::vector<SDL_GPUTexture*> written = result.textures;
    std::sort(written.begin(), written.end());
    std::erase_if(g_renderer.texture_uploads.pending, [&written](const PendingTextureUpload& upload) {
        return std::binary_search(written.begin(), written.end(), upload.texture);
    });
}

// Points draws at the white texture when their own has not received its pixels, so they show plain
// vertex colours instead of undefined content. It changes the frame's draw list, so it has to run
// after the uploads are recorded and before the draws are.
void ShowUnwrittenTexturesWhite(const TextureUploadResult& result) {
    std::vector<SDL_GPUTexture*> written = result.textures;
    std::sort(written.begin(), written.end());
    std::vector<SDL_GPUTexture*> waiting;
    for (const PendingTextureUpload& upload : g_renderer.texture_uploads.pending) {
        // The movie texture is left in place even while an upload for it waits, so its draws keep
        // whatever picture it already holds.
        if (upload.key == kVideoTextureHash || !upload.texture) continue;
        if (!std::binary_search(written.begin(), written.end(), upload.texture)) waiting.push_back(upload.texture);
    }
    if (waiting.empty()) return;
    std::sort(waiting.begin(), waiting.end());
    for (DrawCommand& draw : g_renderer.frame.draws) {
        if (!std::binary_search(waiting.begin(), waiting.end(), draw.texture)) continue;
        draw.texture = g_renderer.device.white_texture;
        // The size has to follow the texture, which is 1x1.
        draw.texture_width = 1;
        draw.texture_height = 1;
    }
}

SDL_GPUTexture* CreateTexture(int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0 || !g_renderer.device.gpu) return nullptr;
    SDL_GPUTexture* texture =
        CreateTexture2D(SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, SDL_GPU_TEXTUREUSAGE_SAMPLER,
                        static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, "SDL_CreateGPUTexture");
    if (!texture) return nullptr;
    // The pixels are uploaded at once rather than queued, so the caller gets either a filled
    // texture, which it then owns, or null. A texture that could not be filled is released here.
    if (!Vantor_GpuUploadTextureOnce(g_renderer.device.gpu, texture, width, height, rgba,
                                     static_cast<size_t>(width) * 4, "texture")) {
        SDL_ReleaseGPUTexture(g_renderer.device.gpu, texture);
        return nullptr;
    }
    return texture;
}

}  // namespace VantorRenderer
