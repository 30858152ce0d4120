// One in-game effect pass (EffectDrawMain) on a renderer without a device,
// with every world slot busy (fires, torches, torch sparks, smoke emitters,
// parts deforms, halos), the list effects busy (particle bursts, butterflies
// asked for, drips, rain, area particles, ceiling drops) and story preset
// 7's screen filters. The effects run on from frame to frame as in play.
// Frames are counted as items.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/effect/effect.h"
#include "game/effect/effect_butterfly.h"
#include "game/effect/effect_drip.h"
#include "game/effect/effect_particle.h"
#include "game/effect/effect_pass.h"
#include "game/effect/effect_preset.h"
#include "game/effect/effect_rain.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_internal.h"
#include "game/system/heap.h"
#include "bench/effect_bench_scene.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

void effect_pass_busy_frame(benchmark::State& state) {
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetTextureFactory(EffectBenchScene::FakeTexture);
    HEAP_WRK* heap = GetSystemHeapWrkP();
    if (heap->heap.start == nullptr) heapCtrlInit(heap, 0x137C100, 0xC23F00);
    ingame_draw_flags = 0;
    InitEffects();
    GRA3DCAMERA* cam = gra3dGetCamera();
    const GRA3DCAMERA saved = *cam;
    EffectBenchScene::LookAlongZ(cam);
    EffectSetScreenEffectNo(7);

    // The world slots: 64 positions spread in front of the camera.
    static float pos[64][4];
    for (int i = 0; i < 64; ++i) {
        pos[i][0] = 10.0f * float(i % 8) - 35.0f, pos[i][1] = 0.0f, pos[i][2] = 100.0f + 10.0f * float(i / 8);
        pos[i][3] = 1.0f;
    }
    int taken = 0;
    for (int i = 0; i < 16; ++i)
        taken += SetEffects(20, 2, 4, pos[i], 0, 0, 0, 1.0f, 1.0f, 0, 0, 0, 1.0f, 1.0f, 0) != nullptr;
    for (int i = 16; i < 32; ++i) taken += SetEffects(24, 2, 1, pos[i], 1) != nullptr;
    for (int i = 32; i < 40; ++i) taken += SetEffects(25, 2, pos[i], 0, 0.1f, 1.0f) != nullptr;
    for (int i = 40; i < 48; ++i) taken += SetEffects(29, 2, pos[i], pos[i], 1, 0, nullptr) != nullptr;
    for (int i = 48; i < 56; ++i)
        taken += SetEffects(22, 2, 0, 0, 1.0f, 1.0f, pos[i], 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0) !=
                 nullptr;
    for (int i = 56; i < 64; ++i) taken += SetEffects(19, 2, 1, pos[i], 200, 100, 50, 1.0f, 0) != nullptr;
    if (taken != 64) state.SkipWithError("the world slots were not all taken");

    // The list effects.
    for (int i = 0; i < 8; ++i) EffParticleReq(unsigned(i % 4), pos[i * 8], 100 + i);
    for (int i = 0; i < 10; ++i) EffectButterflyReq(pos[i * 6]);
    for (int i = 0; i < 8; ++i) {
        const float top[4] = {pos[i][0], -30.0f, pos[i][2], 1.0f}, floor[4] = {pos[i][0], 10.0f, pos[i][2], 1.0f};
        EffDripReq(top, 0, 200 + i);
        EffDripFloorReq(floor, 1, 200 + i);
    }
    const float room[4] = {-60.0f, 200.0f, 60.0f, 1.0f};
    EffRainReq(room);
    EffAreaPartReq(room);
    EffDropReq(room);

    for (auto _ : state) {
        Vantor_RendererBeginFrame();
        EffectDrawMain(0);
        Vantor_RendererEndFrame();
    }
    if (eff_rain.drops == nullptr || eff_area_part[0].parts == nullptr) state.SkipWithError("the rain did not run");
    state.SetItemsProcessed(state.iterations());
    EffectsReleaseAll();
    *cam = saved;
    VantorRendererTest::SetTextureFactory(nullptr);
}
BENCHMARK(effect_pass_busy_frame);

}  // namespace
