// One frame of eight variant-1 smoke emitters on a renderer without a
// device: each holds 128 live particles (so it spawns none), draws them
// sorted farthest first and steps them. Each frame starts from the same
// particles (copied back, which the time includes). Particles are counted
// as items.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_kind1d.h"
#include "game/graph3d/gra3d.h"
#include "game/system/heap.h"
#include "bench/effect_bench_scene.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

// Fills the emitters by hand instead of letting them spawn, keeps a copy of each, and restores
// that copy before every frame so that ageing never builds up. The camera and texture factory are
// put back at the end for later benchmarks in the process.
void kind1d_emitters_frame(benchmark::State& state) {
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetTextureFactory(EffectBenchScene::FakeTexture);
    HEAP_WRK* heap = GetSystemHeapWrkP();
    // The heap is set up just once per process; an earlier benchmark may have done it already.
    if (heap->heap.start == nullptr) heapCtrlInit(heap, 0x137C100, 0xC23F00);
    InitEffects();
    GRA3DCAMERA* cam = gra3dGetCamera();
    const GRA3DCAMERA saved = *cam;
    EffectBenchScene::LookAlongZ(cam);

    constexpr int kEmitters = 8;
    const int32_t* prm = kind1d_param[1];
    const int total = prm[K1D_FADE_IN] + prm[K1D_FULL] + prm[K1D_FADE_OUT];
    // The emitters hold pointers into this array, so it has to outlive them.
    float pos[kEmitters][4];
    std::vector<std::unique_ptr<KIND1D_WRK>> emitters;
    std::vector<KIND1D_WRK> shots(kEmitters);
    for (int e = 0; e < kEmitters; ++e) {
        // Places the emitters at x from -140 to 140 in steps of 40.
        pos[e][0] = 40.0f * (float(e) - 3.5f), pos[e][1] = 0.0f, pos[e][2] = 400.0f, pos[e][3] = 1.0f;
        auto c = std::make_unique<KIND1D_WRK>();
        std::memset(c.get(), 0, sizeof(KIND1D_WRK));
        c->pos = pos[e];
        c->variant = 1;
        for (int i = 0; i < KIND1D_PARTS; ++i) {
            KIND1D_PART& q = c->part[i];
            // The z offsets cycle through 0 to 4, so the depth sort meets mixed distances.
            q.pos[0] = pos[e][0] + float(i % 9) - 4.0f, q.pos[1] = -float(i % 13), q.pos[2] = pos[e][2] + float(i % 5);
            q.pos[3] = 1.0f;
            q.vel[0] = 0.02f, q.vel[1] = -0.01f;
            // Staggers the lives from 200 upwards: with a total of 700, particle 64 would get 200
            // + 64 * 400 / 128 = 400.
            q.life = 200 + i * (total - 300) / KIND1D_PARTS;
            q.scale = 5.5f;
            q.spin = 0.01f;
        }
        c->live = KIND1D_PARTS;
        shots[e] = *c;
        emitters.push_back(std::move(c));
    }

    for (auto _ : state) {
        // A plain byte copy also restores pos, which still points at the same row of the array.
        for (int e = 0; e < kEmitters; ++e) std::memcpy(emitters[e].get(), &shots[e], sizeof(KIND1D_WRK));
        Vantor_RendererBeginFrame();
        for (int e = 0; e < kEmitters; ++e) EffKind1DCtrl(1.0f, emitters[e].get(), nullptr);
        Vantor_RendererEndFrame();
    }
    // Looks at the state after the last frame: a particle lost in that step would make the item
    // count wrong.
    for (const auto& c : emitters)
        if (c->live != KIND1D_PARTS) state.SkipWithError("the emitters' particles were not alive");
    state.SetItemsProcessed(state.iterations() * kEmitters * KIND1D_PARTS);
    *cam = saved;
    VantorRendererTest::SetTextureFactory(nullptr);
}
BENCHMARK(kind1d_emitters_frame);

}  // namespace
