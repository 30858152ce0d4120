// Shared by the renderer's recording tests: a device-less renderer with an
// open frame, the sticky GS state at its start values, GS memory helpers and
// a texture factory that hands out fake GPU textures.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ps2/libgraph.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace RendererDrawFixture {

using namespace VantorRenderer;

// tw and th are base-2 logarithms and tbw counts units of 64 texels, so tbw 1, tw 3 and th 2 name
// an 8 x 4 texture in a buffer 64 texels wide. Fields not set here stay zero.
inline sceGsTex0 Tex0(int psm, int tbp, int tbw, int tw, int th, int cbp = 0) {
    sceGsTex0 t{};
    t.TBP0 = tbp, t.TBW = tbw, t.PSM = psm, t.TW = tw, t.TH = th, t.TCC = 1, t.CBP = cbp;
    return t;
}

// Coordinates and sizes have to fit in a short, or the casts change them. The pixels are expected
// tightly described by w, h and psm, as the upload gets no separate length to check against.
inline void GsWrite(int psm, int bp, int bw, int x, int y, int w, int h, const void* pixels) {
    sceGsLoadImage image;
    sceGsSetDefLoadImage(&image, static_cast<short>(bp), static_cast<short>(bw), static_cast<short>(psm),
                         static_cast<short>(x), static_cast<short>(y), static_cast<short>(w), static_cast<short>(h));
    Vantor_GsUpload(&image, pixels);
}

// Fake textures: distinct addresses never dereferenced.
inline int g_fake_textures[4096];
// Runs on across tests, so an address comes round again after 4096 textures.
inline int g_fake_made = 0;
inline SDL_GPUTexture* MakeFakeTexture(uint32_t, uint32_t) {
    return reinterpret_cast<SDL_GPUTexture*>(&g_fake_textures[g_fake_made++ % 4096]);
}

// A 32-bit w x h texture at block `tbp`, every texel `colour`.
inline sceGsTex0 UploadSolidTexture(int tbp, int tw, int th, uint32_t colour) {
    const int w = 1 << tw, h = 1 << th;
    std::vector<uint32_t> texels(static_cast<size_t>(w) * h, colour);
    // The buffer width is rounded up to whole 64-texel units: a texture 8 texels wide gets 1, and
    // so does one of 64.
    GsWrite(0, tbp, (w + 63) / 64, 0, 0, w, h, texels.data());
    return Tex0(0, tbp, (w + 63) / 64, tw, th);
}

// g_renderer is global and outlives a test, so the state one test sets would reach the next
// without this. The camera matrices and the debug view flags are not covered; a test that changes
// them puts them back itself.
inline void ResetGsState() {
    std::memset(g_renderer.gs.alpha_test_raw, 0, sizeof g_renderer.gs.alpha_test_raw);
    std::memset(g_renderer.gs.alpha_test, 0, sizeof g_renderer.gs.alpha_test);
    g_renderer.gs.dest_alpha_test = false;
    g_renderer.gs.ztst = kDepthAlways;
    g_renderer.gs.blend_mode = kBlendNormal;
    g_renderer.gs.blend_constant = 1.0f;
    g_renderer.gs.depth_write = true;
    // Left, top, right, bottom with the last pixel included: 639 and 447 span the whole 640x448
    // frame.
    const int32_t scissor[4] = {0, 0, 639, 447};
    std::memcpy(g_renderer.gs.scissor, scissor, sizeof scissor);
    g_renderer.gs.z_2d = 16777215;
    g_renderer.gs.depth_2d_armed = false;
    g_renderer.gs.alpha_test_scope_2d = 0;
    g_renderer.gs.mirror_winding = false;
    g_renderer.cameras.valid = false;
    g_renderer.cameras.frame_camera = -1;
    g_renderer.anchors.quad_anchor_armed = false;
    g_renderer.anchors.scissor_anchor_armed = false;
    g_renderer.anchors.sky_layer_armed = false;
    g_renderer.settings.smooth_2d = true;
    g_renderer.mesh_stream = VantorRenderer::MeshStreamState{};
    g_renderer.captures.slots.clear();
    g_renderer.captures.order = 0;
    g_renderer.frame.view_extend_x = g_renderer.frame.view_extend_y = 1.0f;
}

// A texture's texels (4 bytes each, rows packed), read back from the GPU;
// empty on failure.
inline std::vector<uint8_t> ReadTexture(SDL_GPUTexture* texture, uint32_t width, uint32_t height) {
    const uint32_t bytes = width * height * 4;
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD;
    info.size = bytes;
    SDL_GPUTransferBuffer* transfer = SDL_CreateGPUTransferBuffer(g_renderer.device.gpu, &info);
    if (!transfer) return {};
    SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(g_renderer.device.gpu);
    SDL_GPUCopyPass* pass = SDL_BeginGPUCopyPass(cb);
    SDL_GPUTextureRegion source{};
    source.texture = texture;
    source.w = width;
    source.h = height;
    source.d = 1;
    SDL_GPUTextureTransferInfo destination{};
    destination.transfer_buffer = transfer;
    SDL_DownloadFromGPUTexture(pass, &source, &destination);
    SDL_EndGPUCopyPass(pass);
    // The copy runs on the GPU after the submit, so the fence has to signal before the buffer is
    // mapped. Without a fence the result stays empty and the transfer buffer is still released.
    SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cb);
    std::vector<uint8_t> texels;
    if (fence) {
        SDL_WaitForGPUFences(g_renderer.device.gpu, true, &fence, 1);
        SDL_ReleaseGPUFence(g_renderer.device.gpu, fence);
        if (const void* mapped = SDL_MapGPUTransferBuffer(g_renderer.device.gpu, transfer, false)) {
            // Copied out before the unmap, which ends the life of the mapped pointer.
            texels.assign(static_cast<const uint8_t*>(mapped), static_cast<const uint8_t*>(mapped) + bytes);
            SDL_UnmapGPUTransferBuffer(g_renderer.device.gpu, transfer);
        }
    }
    SDL_ReleaseGPUTransferBuffer(g_renderer.device.gpu, transfer);
    return texels;
}

// A flat quad on the 640x448 frame with the sticky GS state in force.
inline void QueueFlatQuad(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
    // Corners go top left, top right, bottom left, bottom right, the order the quad builder's
    // callers use throughout the tests.
    const float corners[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    SpriteVertex quad[4];
    BuildQuadVertices(quad, corners, nullptr, 1.0f, 1.0f, r, g, b, a, 0.0f);
    QueueQuad(g_renderer.device.white_texture, 1, 1, quad, true, false, true, true, kDrawSourceGeneral, false,
              kDepthGequal, false);
}

// Device tests: the renderer started on the test display; whether it has
// its device.
inline bool StartRendererOnDevice() {
    // The empty frame comes first because the device pointer is looked at only after it.
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    return g_renderer.device.gpu != nullptr;
}

// The last presented 640x448 picture (device tests).
inline std::vector<uint8_t> ReadScreen() {
    std::vector<uint8_t> screen(640 * 448 * 4, 0);
    // A failed readback marks the running test as failed but does not stop it; the caller still
    // gets a buffer of the full size.
    EXPECT_EQ(Vantor_RendererReadbackScreen(screen.data(), 640, 0, 0, 640, 448, 640, 448), 1);
    return screen;
}

class RecordingTest : public ::testing::Test {
protected:
    // The state is reset before the frame opens, so a test body starts inside an open frame. One
    // that needs a fresh frame has to end this one first.
    void SetUp() override {
        VantorRendererTest::StartWithoutDevice();
        VantorRendererTest::SetTextureFactory(MakeFakeTexture);
        Vantor_GsClear();
        ResetGsState();
        Vantor_RendererBeginFrame();
    }
    void TearDown() override {
        Vantor_RendererEndFrame();
        VantorRendererTest::SetTextureFactory(nullptr);
    }

    // i counts from the command's own first vertex, since all commands share one stream. Read the
    // result before queueing more, as a growing stream may move its vertices.
    static const SpriteVertex& Vertex(const DrawCommand& c, uint32_t i) {
        return g_renderer.frame.vertices[c.first_vertex + i];
    }
};

}  // namespace RendererDrawFixture
