// The renderer's own cost per game frame on the CPU, with a renderer
// without a device: an empty frame opened and closed, a typical 2D frame
// recorded into the draw list, and a 3D frame presented four times with
// camera and motion interpolation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vantor/vantor_pacing.h"

#include "ps2/libgraph.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

void empty_frame(benchmark::State& state) {
    VantorRendererTest::StartWithoutDevice();
    for (auto _ : state) {
        Vantor_RendererBeginFrame();
        Vantor_RendererEndFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(empty_frame);

int g_fake_textures[16];
int g_fake_made = 0;
SDL_GPUTexture* FakeTexture(uint32_t, uint32_t) {
    return reinterpret_cast<SDL_GPUTexture*>(&g_fake_textures[g_fake_made++ % 16]);
}

// 2,000 textured quads from eight GS textures, as menus and the HUD draw
// them: a 2D depth armed before each quad and the blend state changing every
// few quads.
void record_quads(benchmark::State& state) {
    constexpr int kQuads = 2000;
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetTextureFactory(FakeTexture);
    Vantor_GsClear();
    sceGsTex0 textures[8];
    std::vector<uint32_t> texels(64 * 64);
    for (int t = 0; t < 8; ++t) {
        for (uint32_t& texel : texels) texel = 0x80000000u | (t * 0x203040u);
        sceGsLoadImage image;
        sceGsSetDefLoadImage(&image, static_cast<short>(t * 64), 1, 0, 0, 0, 64, 64);
        Vantor_GsUpload(&image, texels.data());
        textures[t] = sceGsTex0{};
        textures[t].TBP0 = t * 64;
        textures[t].TBW = 1;
        textures[t].TW = 6;
        textures[t].TH = 6;
        textures[t].TCC = 1;
    }
    const uint64_t blends[4] = {0x44, 0x8000000068ull, 0x48, 0x4000000064ull};
    const uint64_t tex1 = 0x161;
    const float texel_rect[8] = {0, 0, 64, 0, 0, 64, 64, 64};
    for (auto _ : state) {
        Vantor_RendererBeginFrame();
        for (int i = 0; i < kQuads; ++i) {
            if (i % 8 == 0) Vantor_RendererSetGsAlphaRegister(blends[(i / 8) % 4]);
            const float x = static_cast<float>(i % 40) * 16.0f;
            const float y = static_cast<float>(i / 40 % 28) * 16.0f;
            const float corners[8] = {x, y, x + 16, y, x, y + 16, x + 16, y + 16};
            Vantor_RendererSetGs2dDepth(100 + i);
            Vantor_RendererDrawTexturedQuadClamp(&textures[i % 8], &tex1, corners, texel_rect, 5, 128, 128, 128,
                                                 128);
        }
        benchmark::DoNotOptimize(VantorRenderer::g_draws.data());
        Vantor_RendererEndFrame();
    }
    if (VantorRenderer::g_draws.size() != kQuads) state.SkipWithError("the quads were not recorded");
    state.SetItemsProcessed(state.iterations() * kQuads);
    VantorRendererTest::SetTextureFactory(nullptr);
}
BENCHMARK(record_quads);

bool PresentNothing(bool, float, bool) { return true; }

// One game frame of four fields at a 3840x2160 render size, presented once
// and three more times with the camera and moving geometry interpolated:
// 300 streamed meshes of 60 triangles, each moving a little every frame,
// under a turning camera, and 1,000 2D quads on top. Items are game frames.
void frame_4k_3extra(benchmark::State& state) {
    using namespace VantorRenderer;
    constexpr int kMeshes = 300, kVertices = 180, kQuads = 1000;
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetPresentHook(PresentNothing);
    g_render_width = 3840;
    g_render_height = 2160;
    Vantor_ResolveVBlankWait(4);
    Vantor_RendererSetExtraPresents(3);
    Vantor_RendererSetPresentInterpolation(1);
    Vantor_RendererSetGeometryInterpolation(1);
    std::vector<float> positions(kVertices * 3);
    for (int v = 0; v < kVertices; ++v) {
        const float a = static_cast<float>(v) * 0.7f;
        positions[3 * v] = std::cos(a) * 0.8f;
        positions[3 * v + 1] = static_cast<float>(v % 12) * 0.15f;
        positions[3 * v + 2] = std::sin(a) * 0.8f;
    }
    const float projection[16] = {1.2f, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, 0, 1, 0, 0, 0.1f, 0};
    static int white = 0;
    g_renderer.device.white_texture = reinterpret_cast<SDL_GPUTexture*>(&white);
    uint64_t frame = 0;
    auto game_frame = [&] {
        const float yaw = static_cast<float>(frame) * 0.01f;
        const float c = std::cos(yaw), s = std::sin(yaw);
        const float eye[3] = {static_cast<float>(frame % 100) * 0.05f, 1.6f, 12.0f};
        float view[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
        for (int j = 0; j < 3; ++j) view[12 + j] = -(eye[0] * view[j] + eye[1] * view[4 + j] + eye[2] * view[8 + j]);
        Vantor_RendererBeginFrame();
        Vantor_RendererSet3DViewProjection(view, projection);
        for (int m = 0; m < kMeshes; ++m) {
            const float x = static_cast<float>(m % 20) * 2.0f - 20.0f + static_cast<float>(frame % 7) * 0.02f;
            const float z = static_cast<float>(m / 20) * -2.0f;
            const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, z, 1};
            Vantor_RendererDrawMeshTriangles(nullptr, positions.data(), nullptr, nullptr, kVertices, world);
        }
        for (int i = 0; i < kQuads; ++i) {
            const float x = static_cast<float>(i % 40) * 16.0f;
            const float y = static_cast<float>(i / 40 % 28) * 16.0f;
            const float corners[8] = {x, y, x + 16, y, x, y + 16, x + 16, y + 16};
            const uint8_t colours[16] = {255, 255, 255, 128, 255, 255, 255, 128,
                                         255, 255, 255, 128, 255, 255, 255, 128};
            Vantor_RendererDrawSolidQuad(corners, colours);
        }
        Vantor_RendererEndFrame();
        frame += 1;
    };
    game_frame();  // the first frame has nothing to pair with
    for (auto _ : state) game_frame();
    if (Vantor_RendererGetGeometryCoverage() < 1.0f || Vantor_RendererGetCameraMotion() < 0.0f) {
        state.SkipWithError("the frames were not interpolated");
    }
    state.SetItemsProcessed(state.iterations());
    VantorRendererTest::SetPresentHook(nullptr);
    Vantor_RendererSetExtraPresents(0);
    Vantor_ResolveVBlankWait(2);
}
BENCHMARK(frame_4k_3extra);

}  // namespace
