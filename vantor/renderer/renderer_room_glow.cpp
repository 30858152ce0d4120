// Room glow: a bright pass of the scene drawn so far into a quarter-size
// buffer, blurred with three radii and added back over the scene by a quad
// queued where the effect asked for it. Only the main present runs the
// passes; extra presents add the buffer it left.
#include <algorithm>
#include <cmath>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

// RecordRoomGlowRequest finds an entry here by the index its capture point carries, so entries
// must keep their order and place until the frame's passes are recorded.
std::vector<VantorRoomGlow> g_room_glow_requests;
// Buffer 0 receives the bright pass and each finished blur, and is the one the quad samples.
// Buffer 1 only holds the horizontal half of a blur in progress.
SDL_GPUTexture* g_room_glow_texture[2] = {nullptr, nullptr};
uint32_t g_room_glow_width = 0;
uint32_t g_room_glow_height = 0;
bool g_room_glow_requested = false;

namespace {

// Negative and non-finite values count as 0.
float NonNegative(float v) { return v > 0.0f ? v : 0.0f; }

// NaN is tested first because std::max and std::min with this argument order would let it through
// to the shader. Infinity ends at 255.
float Clamp255(float v) { return std::isnan(v) ? 0.0f : std::min(std::max(v, 0.0f), 255.0f); }

// One full-target pass from `source` into `target`.
bool RecordRoomGlowPass(SDL_GPUCommandBuffer* cb, SDL_GPUGraphicsPipeline* pipeline, SDL_GPUTexture* target,
                        SDL_GPUTexture* source, const float* data, uint32_t size) {
    SDL_GPURenderPass* pass = BeginFullTargetPass(cb, target, "SDL_BeginGPURenderPass(room glow)");
    if (!pass) return false;
    SDL_BindGPUGraphicsPipeline(pass, pipeline);
    // The size must match the block of the bound pipeline: 48 bytes for the bright pass, 32 for a
    // blur. Each pass pushes its own values before its draw.
    SDL_PushGPUFragmentUniformData(cb, 0, data, size);
    const SDL_GPUTextureSamplerBinding binding{source, GetSampler(0, SamplerIndex(false, true, true))};
    SDL_BindGPUFragmentSamplers(pass, 0, &binding, 1);
    // No vertex buffer is bound here: the pipeline has to produce its three corners from the
    // vertex index alone.
    SDL_DrawGPUPrimitives(pass, 3, 1, 0, 0);
    SDL_EndGPURenderPass(pass);
    return true;
}

}  // namespace

// Quarters are rounded up, so a nonzero side never becomes 0: 1920x1080 gives 480x270. Above 1280
// the longer side is cut to 1280 and the other follows in proportion: 7680x4320 gives 1920x1080
// first, then 1280x720.
void RoomGlowSize(uint32_t render_width, uint32_t render_height, uint32_t* width, uint32_t* height) {
    uint32_t w = (render_width + 3) / 4, h = (render_height + 3) / 4;
    const uint32_t m = std::max(w, h);
    if (m > 1280) {
        // The product is taken in 64 bits so it cannot wrap, and the floor of 1 keeps a very thin
        // picture from losing its short side: 4096x1 would otherwise become 1280x0.
        w = std::max<uint32_t>(static_cast<uint32_t>(uint64_t{w} * 1280 / m), 1);
        h = std::max<uint32_t>(static_cast<uint32_t>(uint64_t{h} * 1280 / m), 1);
    }
    *width = w;
    *height = h;
}

void ReleaseRoomGlowTextures() {
    // The loop variable is a reference to the pointer, so clearing it empties the array slot and a
    // second call releases nothing twice.
    for (SDL_GPUTexture*& texture : g_room_glow_texture) {
        if (texture && g_renderer.device.gpu) SDL_ReleaseGPUTexture(g_renderer.device.gpu, texture);
        texture = nullptr;
    }
    g_room_glow_width = 0;
    g_room_glow_height = 0;
}

void EnsureRoomGlowBuffers() {
    int window_width = 0, window_height = 0;
    if (!g_renderer.device.gpu || !g_renderer.device.window ||
        g_renderer.device.scene_format == SDL_GPU_TEXTUREFORMAT_INVALID ||
        !SDL_GetWindowSizeInPixels(g_renderer.device.window, &window_width, &window_height) || window_width <= 0 ||
        window_height <= 0) {
        // Without a usable window size, as with a minimised window, the buffers already made stay
        // as they are.
        return;
    }
    uint32_t render_width = 0, render_height = 0;
    ComputeRenderSize(static_cast<uint32_t>(window_width), static_cast<uint32_t>(window_height), &render_width,
                      &render_height);
    if (render_width == 0 || render_height == 0) return;
    uint32_t w = 0, h = 0;
    RoomGlowSize(render_width, render_height, &w, &h);
    if (g_room_glow_texture[0] && g_room_glow_texture[1] && g_room_glow_width == w && g_room_glow_height == h) return;
    // Commands of the open frame never refer to these: frame begin runs
    // before any draw.
    ReleaseRoomGlowTextures();
    // Both buffers take turns as target and as source, so each needs both usages.
    constexpr SDL_GPUTextureUsageFlags kUsage = SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET;
    for (SDL_GPUTexture*& texture : g_room_glow_texture) {
        texture = CreateTexture2D(g_renderer.device.scene_format, kUsage, w, h, 1, "SDL_CreateGPUTexture(room glow)");
        if (!texture) {
            // The pair exists whole or not at all. After a failure the sizes are 0 too, and the
            // next call tries again.
            ReleaseRoomGlowTextures();
            return;
        }
    }
    g_room_glow_width = w;
    g_room_glow_height = h;
    SDL_Log("Vantor: room glow buffers %ux%u", w, h);
}

// Fills 60 floats: 12 for the bright pass, then for each of three radii 8 for the horizontal and 8
// for the vertical blur. On false nothing has been written to blocks.
bool RoomGlowBlocks(const VantorRoomGlow& q, uint32_t width, uint32_t height, uint32_t glow_width,
                    uint32_t glow_height, float extend_x, float extend_y, float blocks[60]) {
    // With no inset both shares are 0.5. An inset_x of 160 or an inset_y of 112 brings its share
    // to 0, and the negated tests below refuse that, negative shares and NaN before anything
    // divides by them.
    const double a4 = (320.0 - 2.0 * q.inset_x) / 640.0;
    const double a5 = (224.0 - 2.0 * q.inset_y) / 448.0;
    if (!(a4 > 0.0) || !(a5 > 0.0) || width == 0 || height == 0 || glow_width == 0 || glow_height == 0) return false;
    const double ex = extend_x, ey = extend_y;
    // Scene pixels per view unit, divided by the share: 2560 pixels with no extension and no inset
    // give 2560 / 640 / 0.5 = 8, and so a kx of 4.
    const double px = width / (640.0 * ex) / a4;
    const double py = height / (448.0 * ey) / a5;
    const double kx = std::min(std::max(std::ceil(px / 2.0), 1.0), 16.0);
    const double ky = std::min(std::max(std::ceil(py / 2.0), 1.0), 16.0);
    const float bright[12] = {1.0f / static_cast<float>(width),
                              1.0f / static_cast<float>(height),
                              static_cast<float>(px),
                              static_cast<float>(py),
                              static_cast<float>(kx),
                              static_cast<float>(ky),
                              0.0f,
                              0.0f,
                              Clamp255(q.colour[0]) / 255.0f,
                              Clamp255(q.colour[1]) / 255.0f,
                              Clamp255(q.colour[2]) / 255.0f,
                              Clamp255(q.colour[3]) / 255.0f};
    std::copy(bright, bright + 12, blocks);
    // A strength of 16 gives 1.0. It goes into the vertical block only, while the horizontal one
    // carries 1, so each radius receives it once and not twice.
    const float s = NonNegative(q.strength) * 8.0f / 128.0f;
    for (int i = 0; i < 3; ++i) {
        const double rr = NonNegative(q.radius[i]) * 0.994987;
        const double sx = rr / a4 * glow_width / (640.0 * ex);
        const double sy = rr / a5 * glow_height / (448.0 * ey);
        // The count is capped at 96 but sx is not. At a glow width of 640 with no extension or
        // inset, radius 10 gives an sx of about 19.9 and a count of 60; radius 20 would need 120
        // and gets 96.
        const float nx = static_cast<float>(std::min(std::ceil(3.0 * sx), 96.0));
        const float ny = static_cast<float>(std::min(std::ceil(3.0 * sy), 96.0));
        const float horizontal[8] = {1.0f / static_cast<float>(glow_width), 0.0f, static_cast<float>(sx), 1.0f, nx, 0, 0, 0};
        const float vertical[8] = {0.0f, 1.0f / static_cast<float>(glow_height), static_cast<float>(sy), s, ny, 0, 0, 0};
        std::copy(horizontal, horizontal + 8, blocks + 12 + 16 * i);
        std::copy(vertical, vertical + 8, blocks + 20 + 16 * i);
    }
    return true;
}

// Every pass opens its own render pass on cb, so the caller must have none open. An index outside
// the list, such as -1, records nothing.
void RecordRoomGlowRequest(SDL_GPUCommandBuffer* cb, int32_t request, SDL_GPUTexture* scene, uint32_t width,
                           uint32_t height) {
    if (request < 0 || static_cast<size_t>(request) >= g_room_glow_requests.size() || !scene) return;
    if (!g_room_glow_texture[0] || !g_room_glow_texture[1] || !EnsureRoomGlowPipelines()) return;
    float blocks[60];
    if (!RoomGlowBlocks(g_room_glow_requests[request], width, height, g_room_glow_width, g_room_glow_height,
                        g_view_extend_x, g_view_extend_y, blocks)) {
        return;
    }
    if (!RecordRoomGlowPass(cb, g_room_glow_prefilter_pipeline, g_room_glow_texture[0], scene, blocks, 48)) return;
    // Each turn goes from buffer 0 to 1 and back, since a pass cannot sample its own target. The
    // next radius therefore blurs the previous result, and the final picture ends in buffer 0.
    for (int i = 0; i < 3; ++i) {
        if (!RecordRoomGlowPass(cb, g_room_glow_blur_pipeline, g_room_glow_texture[1], g_room_glow_texture[0],
                                blocks + 12 + 16 * i, 32) ||
            !RecordRoomGlowPass(cb, g_room_glow_blur_pipeline, g_room_glow_texture[0], g_room_glow_texture[1],
                                blocks + 20 + 16 * i, 32)) {
            return;
        }
    }
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererDrawRoomGlow(const VantorRoomGlow* request) {
    if (!request || !g_frame_active || !g_renderer.device.initialized) return;
    // Set before the buffers are checked, so a first request that finds none, and draws nothing,
    // still leaves the wish for them on record.
    g_room_glow_requested = true;
    if (!g_room_glow_texture[0] || !g_room_glow_texture[1] || !EnsureRoomGlowPipelines()) return;
    const float ex = g_view_extend_x, ey = g_view_extend_y;
    // The quad spans the whole extended view about its centre: an extent of 1.12 gives -38.4 to
    // 678.4 across.
    const float left = 320.0f - 320.0f * ex, right = 320.0f + 320.0f * ex;
    const float top = 224.0f - 224.0f * ey, bottom = 224.0f + 224.0f * ey;
    const float corners[8] = {left, top, right, top, left, bottom, right, bottom};
    const float uvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    SpriteVertex vertices[4];
    BuildQuadVertices(vertices, corners, uvs, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    const size_t before = g_draws.size();
    QueueQuad(g_room_glow_texture[0], static_cast<int32_t>(g_room_glow_width), static_cast<int32_t>(g_room_glow_height),
              vertices, true, false, true, true, kDrawSourceGeneral, false, kDepthGequal, false);
    // If the quad was not queued as exactly one draw, no request is stored, because its capture
    // point would have no draw to belong to.
    if (g_draws.size() != before + 1) return;
    DrawCommand& command = g_draws.back();
    command.blend_mode = kBlendAdd;
    // The glow covers the whole view, so writing its depth would disturb the draws that follow.
    command.depth_write = false;
    command.linear_min = command.linear_mag = true;
    std::fill(command.scissor, command.scissor + 4, 0);
    g_room_glow_requests.push_back(*request);
    // The request is pushed first because its index is read from the list's size. The point also
    // carries the quad's own draw index, which ties the passes to the draws queued ahead of it.
    g_renderer.captures.points.push_back(
        {before, -1, -1, false, static_cast<int32_t>(g_room_glow_requests.size() - 1), -2});
}

}  // extern "C"
