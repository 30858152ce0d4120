// The renderer's own cost per game frame on the CPU, with a renderer
// without a device: an empty frame opened and closed, and a typical 2D frame
// recorded into the draw list.
#include <benchmark/benchmark.h>

#include <vector>

#include "ps2/gs_upload.h"
#include "ps2/libgraph.h"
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

}  // namespace
