// Textures of the renderer's device: the pending uploads of decoded GS
// textures, the resident-texture switch with its counters, and textures made
// and filled at once (the 1x1 white texture and the generated pictures).
#include <cstring>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

std::vector<PendingTextureUpload> g_pending_texture_uploads;
bool g_resident_textures = true;

namespace {

// Uploads the pixels through a command buffer of its own.
bool FillTexture(SDL_GPUTexture* texture, int width, int height, const uint8_t* rgba) {
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
    if (bytes == 0 || bytes > (4ull << 30)) return false;
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
    info.size = static_cast<uint32_t>(bytes);
    SDL_GPUTransferBuffer* transfer = SDL_CreateGPUTransferBuffer(g_device, &info);
    if (!transfer) {
        LogGpuFailure("SDL_CreateGPUTransferBuffer");
        return false;
    }
    bool ok = false;
    if (void* mapped = SDL_MapGPUTransferBuffer(g_device, transfer, true)) {
        std::memcpy(mapped, rgba, bytes);
        SDL_UnmapGPUTransferBuffer(g_device, transfer);
        if (SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(g_device)) {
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
    SDL_ReleaseGPUTransferBuffer(g_device, transfer);
    return ok;
}

}  // namespace

SDL_GPUTexture* CreateTexture(int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0 || !g_device) return nullptr;
    SDL_GPUTexture* texture =
        CreateTexture2D(SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, SDL_GPU_TEXTUREUSAGE_SAMPLER, static_cast<uint32_t>(width),
                        static_cast<uint32_t>(height), 1, "SDL_CreateGPUTexture");
    if (!texture) return nullptr;
    if (!FillTexture(texture, width, height, rgba)) {
        SDL_ReleaseGPUTexture(g_device, texture);
        return nullptr;
    }
    return texture;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererSetResidentTextures(int on) { g_resident_textures = on != 0; }
int Vantor_RendererGetResidentTextures(void) { return g_resident_textures ? 1 : 0; }
void Vantor_RendererCountTextureCapture(void) { g_counters.texture_captures += 1; }
void Vantor_RendererCountSkippedTextureUpload(void) { g_counters.texture_skipped_uploads += 1; }
void Vantor_RendererCountTextureReplay(void) { g_counters.texture_replays += 1; }

}  // extern "C"
