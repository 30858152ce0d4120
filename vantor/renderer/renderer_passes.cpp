// The passes of one present: the scene at render size, the screen mirror,
// the scene shown letterboxed in the window, and the menus and the overlay
// on top at window resolution.
#include <cstring>

#include "vantor/debug/vantor_ui.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_rmlui.h"

namespace VantorRenderer {

namespace {

SDL_GPUTexture* g_scene_texture = nullptr;
uint32_t g_scene_texture_width = 0;
uint32_t g_scene_texture_height = 0;
SDL_GPUTextureFormat g_scene_texture_format = SDL_GPU_TEXTUREFORMAT_INVALID;
SDL_FColor g_scene_clear = {0.0f, 0.0f, 0.0f, 1.0f};
uint32_t g_logged_sizes[4] = {0, 0, 0, 0};

bool EnsureSceneTexture(uint32_t width, uint32_t height) {
    if (g_scene_format == SDL_GPU_TEXTUREFORMAT_INVALID) return false;
    if (g_scene_texture && g_scene_texture_width == width && g_scene_texture_height == height &&
        g_scene_texture_format == g_scene_format) {
        return true;
    }
    if (g_scene_texture) SDL_ReleaseGPUTexture(g_device, g_scene_texture);
    g_scene_texture_width = 0;
    g_scene_texture_height = 0;
    g_scene_texture = CreateTexture2D(g_scene_format, SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET,
                                      width, height, 1, "SDL_CreateGPUTexture(scene target)");
    if (!g_scene_texture) return false;
    g_scene_texture_width = width;
    g_scene_texture_height = height;
    g_scene_texture_format = g_scene_format;
    SDL_Log("Vantor SDL_GPU: scene target %ux%u", width, height);
    return true;
}

SDL_GPUColorTargetInfo ColourTarget(SDL_GPUTexture* target, SDL_GPULoadOp load, SDL_FColor clear) {
    SDL_GPUColorTargetInfo info{};
    info.texture = target;
    info.load_op = load;
    info.store_op = SDL_GPU_STOREOP_STORE;
    info.clear_color = clear;
    return info;
}

void ClearPass(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* target, SDL_FColor colour) {
    const SDL_GPUColorTargetInfo info = ColourTarget(target, SDL_GPU_LOADOP_CLEAR, colour);
    if (SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, &info, 1, nullptr)) SDL_EndGPURenderPass(pass);
}

// The scene pass: the scene target cleared, depth cleared to far (0, the
// scene uses reversed depth).
void ScenePass(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* target, bool depth) {
    const SDL_GPUColorTargetInfo colour = ColourTarget(target, SDL_GPU_LOADOP_CLEAR, g_scene_clear);
    SDL_GPUDepthStencilTargetInfo depth_target{};
    depth_target.texture = g_depth_texture;
    depth_target.clear_depth = 0.0f;
    depth_target.load_op = SDL_GPU_LOADOP_CLEAR;
    depth_target.store_op = SDL_GPU_STOREOP_STORE;
    depth_target.stencil_load_op = SDL_GPU_LOADOP_CLEAR;
    depth_target.stencil_store_op = SDL_GPU_STOREOP_DONT_CARE;
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, &colour, 1, depth ? &depth_target : nullptr);
    if (pass) SDL_EndGPURenderPass(pass);
}

void Blit(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* source, PresentRect from, SDL_GPUTexture* destination,
          PresentRect to, SDL_GPUFilter filter) {
    SDL_GPUBlitInfo info{};
    info.source.texture = source;
    info.source.x = static_cast<uint32_t>(from.x);
    info.source.y = static_cast<uint32_t>(from.y);
    info.source.w = static_cast<uint32_t>(from.width);
    info.source.h = static_cast<uint32_t>(from.height);
    info.destination.texture = destination;
    info.destination.x = static_cast<uint32_t>(to.x);
    info.destination.y = static_cast<uint32_t>(to.y);
    info.destination.w = static_cast<uint32_t>(to.width);
    info.destination.h = static_cast<uint32_t>(to.height);
    info.load_op = SDL_GPU_LOADOP_LOAD;
    info.filter = filter;
    SDL_BlitGPUTexture(cb, &info);
}

void RefreshScreenMirror(SDL_GPUCommandBuffer* cb, bool* mirror_refreshed) {
    if (!EnsureScreenMirror()) return;
    const PresentRect centre =
        ComputeMirrorSource(g_render_width, g_render_height, {g_view_extend_x, g_view_extend_y});
    Blit(cb, g_scene_texture, centre, g_screen_mirror_texture,
         {0, 0, static_cast<int32_t>(g_screen_mirror_width), static_cast<int32_t>(g_screen_mirror_height)},
         SDL_GPU_FILTER_LINEAR);
    *mirror_refreshed = true;
}

void PresentScene(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* target, uint32_t width, uint32_t height, bool direct) {
    const PresentRect rect = direct ? PresentRect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)}
                                    : ComputeLetterbox(g_render_width, g_render_height, width, height);
    if (std::memcmp(&rect, &g_present_rect, sizeof rect) != 0) {
        g_present_rect = rect;
        SDL_Log("Vantor SDL_GPU: presenting %ux%u at +%u+%u in %ux%u", static_cast<unsigned>(rect.width),
                static_cast<unsigned>(rect.height), static_cast<unsigned>(rect.x), static_cast<unsigned>(rect.y),
                width, height);
    }
    if (direct) return;
    if (rect.x != 0 || rect.y != 0 || static_cast<uint32_t>(rect.width) != width ||
        static_cast<uint32_t>(rect.height) != height) {
        ClearPass(cb, target, {0.0f, 0.0f, 0.0f, 1.0f});
    }
    Blit(cb, g_scene_texture,
         {0, 0, static_cast<int32_t>(g_render_width), static_cast<int32_t>(g_render_height)}, target, rect,
         g_upscale_filter ? SDL_GPU_FILTER_LINEAR : SDL_GPU_FILTER_NEAREST);
}

void DrawUiLayers(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* target, uint32_t width, uint32_t height) {
    const bool menus = VantorRml::PrepareDrawData(cb);
    const bool overlay = VantorUi::PrepareDrawData(cb);
    if (!menus && !overlay) return;
    const SDL_GPUColorTargetInfo info = ColourTarget(target, SDL_GPU_LOADOP_LOAD, {});
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, &info, 1, nullptr);
    if (!pass) return;
    if (menus) VantorRml::RenderDrawData(cb, pass, width, height);
    if (overlay) VantorUi::RenderDrawData(cb, pass);
    SDL_EndGPURenderPass(pass);
}

}  // namespace

void RecordFramePasses(SDL_GPUCommandBuffer* cb, SDL_GPUTexture* swapchain, uint32_t width, uint32_t height,
                       bool extra_present, bool* pause_copied, bool* mirror_refreshed) {
    (void)pause_copied;
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_RRECORD);
    SDL_GPUTexture* target = swapchain;

    ComputeRenderSize(width, height, &g_render_width, &g_render_height);
    bool direct = false;
    if (!EnsureSceneTexture(g_render_width, g_render_height)) {
        if (g_scene_format != g_swapchain_format) {
            ClearPass(cb, target, {0.0f, 0.0f, 0.0f, 1.0f});
            Vantor_ProfilerEndPhase(VANTOR_PHASE_RRECORD, phase);
            return;
        }
        direct = true;
    }
    const uint32_t sizes[4] = {g_render_width, g_render_height, width, height};
    if (std::memcmp(sizes, g_logged_sizes, sizeof sizes) != 0) {
        std::memcpy(g_logged_sizes, sizes, sizeof sizes);
        SDL_Log("Vantor gpu: render %ux%u -> swapchain %ux%u%s", g_render_width, g_render_height, width, height,
                direct ? " (direct)" : "");
    }

    const float output_size[2] = {static_cast<float>(width), static_cast<float>(height)};
    std::memcpy(g_uniforms.bytes + 688, output_size, sizeof output_size);
    const bool depth = EnsureDepthTexture(g_render_width, g_render_height, 1);
    ScenePass(cb, direct ? target : g_scene_texture, depth);

    if (!extra_present && !direct) RefreshScreenMirror(cb, mirror_refreshed);
    PresentScene(cb, target, width, height, direct);
    DrawUiLayers(cb, target, width, height);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_RRECORD, phase);
}

void ReleasePassTargets() {
    if (g_scene_texture) SDL_ReleaseGPUTexture(g_device, g_scene_texture);
    g_scene_texture = nullptr;
    g_scene_texture_width = 0;
    g_scene_texture_height = 0;
}

}  // namespace VantorRenderer

namespace VantorRendererTest {

void SetSceneClearColour(float r, float g, float b, float a) { VantorRenderer::g_scene_clear = {r, g, b, a}; }

}  // namespace VantorRendererTest
