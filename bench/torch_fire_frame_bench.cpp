// One frame of eight type-0 torch fires on a renderer without a device:
// each torch follows its point, spawns, draws its root glow and its 200
// live flame particles through the particle quad drawer, and steps them.
// Each frame starts from the same 200 live particles (copied back, which
// the time includes); bursts are held off. Particles are counted as items.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_torch.h"
#include "game/graph3d/gra3d.h"
#include "game/system/heap.h"
#include "bench/effect_bench_scene.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

void torch_fire_frame(benchmark::State& state) {
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetTextureFactory(EffectBenchScene::FakeTexture);
    HEAP_WRK* heap = GetSystemHeapWrkP();
    if (heap->heap.start == nullptr) heapCtrlInit(heap, 0x137C100, 0xC23F00);
    InitEffects();
    GRA3DCAMERA* cam = gra3dGetCamera();
    const GRA3DCAMERA saved = *cam;
    EffectBenchScene::LookAlongZ(cam);

    constexpr int kTorches = 8;
    float pos[kTorches][4];
    std::vector<std::unique_ptr<TORCH_CTRL>> torches;
    std::vector<TORCH_CTRL> shots;
    for (int t = 0; t < kTorches; ++t) {
        pos[t][0] = 12.0f * (float(t) - 3.5f), pos[t][1] = 0.0f, pos[t][2] = 100.0f, pos[t][3] = 1.0f;
        auto c = std::make_unique<TORCH_CTRL>();
        TorchPartInit(c.get(), TorchType[0].v[0], pos[t], 0, 0);
        c->burst_wait = -1;
        for (int i = 0; i < TORCH_PARTICLES; ++i) {
            PARTICLE& p = c->part[i];
            p.pos[0] = float(i % 7) * 0.1f - 0.3f, p.pos[1] = -float(i % 40) * 0.3f, p.pos[2] = 0.0f;
            p.vel[1] = -0.12f;
            p.rgb[0] = 181.0f, p.rgb[1] = 89.0f, p.rgb[2] = 67.0f;
            p.alpha = 20.0f;
            p.life = 1 + i % 49;
            p.size = 1.07f;
        }
        c->live_num = TORCH_PARTICLES;
        shots.push_back(*c);
        torches.push_back(std::move(c));
    }

    for (auto _ : state) {
        for (int t = 0; t < kTorches; ++t) std::memcpy(torches[t].get(), &shots[t], sizeof(TORCH_CTRL));
        Vantor_RendererBeginFrame();
        for (int t = 0; t < kTorches; ++t) ContTorch2(torches[t].get(), pos[t], 0, &TorchType[0], &TorchBurstType[0]);
        Vantor_RendererEndFrame();
    }
    for (const auto& c : torches)
        if (c->live_num < TORCH_PARTICLES - 10) state.SkipWithError("the torches' flame was not alive");
    state.SetItemsProcessed(state.iterations() * kTorches * TORCH_PARTICLES);
    *cam = saved;
    VantorRendererTest::SetTextureFactory(nullptr);
}
BENCHMARK(torch_fire_frame);

}  // namespace
