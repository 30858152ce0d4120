// One frame of ten persistent parts deforms of motions 1-6 on a renderer
// without a device: the capture, the grid of each (289 vertices projected
// and moved) and its triangles queued in one call. Grids are counted as
// items.
#include <benchmark/benchmark.h>

#include "bench/effect_bench_scene.h"
#include "game/effect/effect.h"
#include "game/effect/effect_pdeform.h"
#include "game/graph3d/gra3d.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

// Measures a frame in which ten parts deforms, created once before the loop, are each drawn again.
// Every pass prepares the capture slot by hand, runs SetPartsDeform on each effect and counts the
// draws that were added. The global camera is replaced for the run and restored at the end, and
// the effects are reset.
void parts_deform_frame(benchmark::State& state) {
    using namespace VantorRenderer;
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetTextureFactory(EffectBenchScene::FakeTexture);
    InitEffects();
    GRA3DCAMERA* cam = gra3dGetCamera();
    const GRA3DCAMERA saved = *cam;
    EffectBenchScene::LookAlongZ(cam);
    // Static, so the pointers given to the effects stay valid for as long as those effects may
    // read them.
    static float points[10][4];
    static float strength = 80.0f;
    EFFECT_CONT* slots[10];
    for (int i = 0; i < 10; ++i) {
        points[i][0] = static_cast<float>(i - 5), points[i][1] = 0.0f, points[i][2] = 20.0f, points[i][3] = 1.0f;
        // Motions run 1 to 6 and then 1 to 4, so the first four are used twice. The points stand
        // in a row from x = -5 to 4 at z = 20.
        slots[i] = CallPartsDeform3_2(1 + i % 6, 0.25f, 0.25f, points[i], &strength);
    }
    uint64_t grids = 0;
    for (auto _ : state) {
        Vantor_RendererBeginFrame();
        CaptureState& c = g_renderer.captures;
        c.alloc_w = 640;
        c.alloc_h = 448;
        CaptureSlot& slot = c.slots[DeclareCaptureSlot(11200, 320, 448)];
        // Without a device the slot may have no texture, so one is filled in; a slot that already
        // has one keeps it.
        if (slot.texture == nullptr) {
            slot.texture = EffectBenchScene::FakeTexture(640, 448);
            slot.texture_width = 640;
            slot.texture_height = 448;
        }
        EffectObjInitEF();
        // Taken after the setup so that only draws queued by the deforms are counted.
        const size_t before = g_renderer.frame.draws.size();
        for (EFFECT_CONT* s : slots) SetPartsDeform(s);
        grids += g_renderer.frame.draws.size() - before;
        Vantor_RendererEndFrame();
    }
    // Each deform must add exactly one draw, so 100 iterations must give 1,000.
    if (grids != static_cast<uint64_t>(state.iterations()) * 10) state.SkipWithError("a grid was not drawn");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10);
    // The effects outlive the loop, so they are ended here and do not carry over into later
    // benchmarks.
    for (EFFECT_CONT* s : slots) ResetEffects(s);
    *cam = saved;
    VantorRendererTest::SetTextureFactory(nullptr);
}
BENCHMARK(parts_deform_frame);

}  // namespace
