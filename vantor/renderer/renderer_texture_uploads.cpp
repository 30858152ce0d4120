// Writing textures on the device: the pending uploads of decoded GS textures
// and movie pictures, recorded in batches into a present's command buffer
// and dropped once it has been submitted, and textures made and filled at
// once (the 1x1 white texture and the generated pictures).
#include <algorithm>
#include <cstring>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

std::vector<PendingTextureUpload> g_pending_texture_uploads;

namespace {

// Uploads the pixels through a command buffer of its own.
bool FillTexture(SDL_GPUTexture* texture, int width, int height, const uint8_t* rgba) {
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
    if (bytes == 0 || bytes > (4ull << 30)) return false;
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
    info.size = static_cast<uint32_t>(bytes);
    SDL_GPUTransferBuffer* transfer = SDL_CreateGPUTransferBuffer(g_renderer.device.gpu, &info);
    if (!transfer) {
        LogGpuFailure("SDL_CreateGPUTransferBuffer");
        return false;
    }
    bool ok = false;
    if (void* mapped = SDL_MapGPUTransferBuffer(g_renderer.device.gpu, transfer, true)) {
        std::memcpy(mapped, rgba, bytes);
        SDL_UnmapGPUTransferBuffer(g_renderer.device.gpu, transfer);
        if (SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(g_renderer.device.gpu)) {
            if (SDL_GPUCopyPass* pass = SDL_BeginGPUCopyPass(cb)) {
                SDL_GPUTextureTransferInfo source{};
                source.transfer_buffer = transfer;
                SDL_GPUTextureRegion destination{};
                destination.texture = texture;
                destination.w = static_cast<uint32_t>(width);
                destination.h = static_cast<uint32_t>(height);
                destination.d = 1;
                SDL_UploadToGPUTexture(pass, &source, &destination, false);
                SDL_EndGPUCopyPass(pass);
                ok = SDL_SubmitGPUCommandBuffer(cb);
                if (!ok) LogGpuFailure("SDL_SubmitGPUCommandBuffer");
            } else {
                LogGpuFailure("SDL_BeginGPUCopyPass");
                SDL_CancelGPUCommandBuffer(cb);
            }
        } else {
            LogGpuFailure("SDL_AcquireGPUCommandBuffer");
        }
    } else {
        LogGpuFailure("SDL_MapGPUTransferBuffer");
    }
    SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, transfer);
    return ok;
}

// Copies one batch's records into a transfer buffer of their own and records
// their uploads; false (logged) when any step fails.
bool RecordBatch(SDL_GPUCommandBuffer* cb, const TextureUploadBatch& batch,
                 const std::vector<TextureUploadPlacement>& placements, TextureUploadResult* result) {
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
    for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
        const TextureUploadPlacement& place = placements[i];
        const PendingTextureUpload& upload = g_pending_texture_uploads[place.record];
        const size_t row = size_t{upload.width} * 4;
        for (uint32_t y = 0; y < upload.height; ++y) {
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
    for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
        const TextureUploadPlacement& place = placements[i];
        const PendingTextureUpload& upload = g_pending_texture_uploads[place.record];
        SDL_GPUTextureTransferInfo source{};
        source.transfer_buffer = transfer;
        source.offset = place.offset;
        source.pixels_per_row = place.pitch / 4;
        source.rows_per_layer = upload.height;
        SDL_GPUTextureRegion destination{};
        destination.texture = upload.texture;
        destination.w = upload.width;
        destination.h = upload.height;
        destination.d = 1;
        SDL_UploadToGPUTexture(pass, &source, &destination, false);
        result->textures.push_back(upload.texture);
    }
    SDL_EndGPUCopyPass(pass);
    result->transfer_buffers.push_back(transfer);
    return true;
}

}  // namespace

TextureUploadResult UploadPendingTextures(SDL_GPUCommandBuffer* cb) {
    TextureUploadResult result;
    if (!cb || !g_renderer.device.gpu || g_pending_texture_uploads.empty()) return result;
    std::vector<TextureUploadShape> shapes;
    shapes.reserve(g_pending_texture_uploads.size());
    for (const PendingTextureUpload& upload : g_pending_texture_uploads) {
        shapes.push_back({upload.texture != nullptr, upload.width, upload.height, upload.pixels.size()});
    }
    std::vector<TextureUploadBatch> batches;
    std::vector<TextureUploadPlacement> placements;
    PlanTextureUploads(shapes, &batches, &placements);
    for (const TextureUploadBatch& batch : batches) RecordBatch(cb, batch, placements, &result);
    return result;
}

void CommitTextureUploads(const TextureUploadResult& result) {
    if (result.textures.empty()) return;
    if (result.textures.size() == g_pending_texture_uploads.size()) {
        g_pending_texture_uploads.clear();
        return;
    }
    std::vector<SDL_GPUTexture*> written = result.textures;
    std::sort(written.begin(), written.end());
    std::erase_if(g_pending_texture_uploads, [&written](const PendingTextureUpload& upload) {
        return std::binary_search(written.begin(), written.end(), upload.texture);
    });
}

void ShowUnwrittenTexturesWhite(const TextureUploadResult& result) {
    std::vector<SDL_GPUTexture*> written = result.textures;
    std::sort(written.begin(), written.end());
    std::vector<SDL_GPUTexture*> waiting;
    for (const PendingTextureUpload& upload : g_pending_texture_uploads) {
        if (upload.key == kVideoTextureHash || !upload.texture) continue;
        if (!std::binary_search(written.begin(), written.end(), upload.texture)) waiting.push_back(upload.texture);
    }
    if (waiting.empty()) return;
    std::sort(waiting.begin(), waiting.end());
    for (DrawCommand& draw : g_draws) {
        if (!std::binary_search(waiting.begin(), waiting.end(), draw.texture)) continue;
        draw.texture = g_renderer.device.white_texture;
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
    if (!FillTexture(texture, width, height, rgba)) {
        SDL_ReleaseGPUTexture(g_renderer.device.gpu, texture);
        return nullptr;
    }
    return texture;
}

}  // namespace VantorRenderer
