// One frame of screen deform kind 5 on a renderer without a device: the
// shimmer of 825 grid points (two sines and a random number each), the
// capture and the 4608 vertices of the grid queued in one call. Frames are
// counted as items.
#include <benchmark/benchmark.h>

#include "game/effect/effect.h"
#include "game/effect/effect_deform.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

int g_fake_textures[16];
int g_fake_made = 0;
SDL_GPUTexture* FakeTexture(uint32_t, uint32_t) {
    return reinterpret_cast<SDL_GPUTexture*>(&g_fake_textures[g_fake_made++ % 16]);
}

void screen_deform_frame(benchmark::State& state) {
    using namespace VantorRenderer;
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetTextureFactory(FakeTexture);
    InitEffects();
    uint64_t vertices = 0;
    for (auto _ : state) {
        Vantor_RendererBeginFrame();
        // The capture slot gets a texture as a frame begin on a device gives it.
        CaptureState& c = g_renderer.captures;
        c.alloc_w = 640;
        c.alloc_h = 448;
        CaptureSlot& slot = c.slots[DeclareCaptureSlot(11200, 320, 448)];
        if (slot.texture == nullptr) {
            slot.texture = FakeTexture(640, 448);
            slot.texture_width = 640;
            slot.texture_height = 448;
        }
        SubDeform(5, 128, 40.0f);
        if (!g_renderer.frame.draws.empty()) vertices += g_renderer.frame.draws.back().vertex_count;
        Vantor_RendererEndFrame();
    }
    if (vertices != static_cast<uint64_t>(state.iterations()) * 4608) state.SkipWithError("a grid was not drawn");
    state.SetItemsProcessed(state.iterations());
    VantorRendererTest::SetTextureFactory(nullptr);
}
BENCHMARK(screen_deform_frame);

}  // namespace
