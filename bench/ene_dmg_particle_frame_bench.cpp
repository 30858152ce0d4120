// One frame of ghost damage particles on a renderer without a device: four
// bursts of 48 particles in their suction, each particle moved along its
// twisting path, drawn as four camera-facing sprites and followed by a full
// trail of ten segments. Each frame starts from the same suction state (the
// bursts' particles and trail counters are copied back, which the time
// includes). Particles are counted as items.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_ene.h"
#include "game/effect/effect_ene_particle.h"
#include "game/graph3d/gra3d.h"
#include "game/system/heap.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

int g_fake_textures[16];
int g_fake_made = 0;
SDL_GPUTexture* FakeTexture(uint32_t, uint32_t) {
    return reinterpret_cast<SDL_GPUTexture*>(&g_fake_textures[g_fake_made++ % 16]);
}

// A camera at the origin looking along +z.
void LookAlongZ(GRA3DCAMERA* cam) {
    std::memset(cam->worldScreen, 0, sizeof cam->worldScreen);
    cam->worldScreen[0][0] = cam->worldScreen[1][1] = 320.0f;
    cam->worldScreen[2][0] = cam->worldScreen[2][1] = 2048.0f;
    cam->worldScreen[2][3] = 1.0f;
    cam->worldScreen[3][2] = 16384.0f;
    std::memset(cam->coord, 0, sizeof cam->coord);
    cam->coord[0][0] = cam->coord[1][1] = cam->coord[2][2] = cam->coord[3][3] = 1.0f;
    cam->target[2] = 10.0f;
    cam->target[3] = 1.0f;
}

struct Snapshot {
    ENEDMG_PARTICLE_WRK wrk;
    std::vector<ENEDMG_PARTICLE_ONE> ptcls;
    std::vector<int32_t> tail_len, tail_head;
};

void ene_dmg_particle_frame(benchmark::State& state) {
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetTextureFactory(FakeTexture);
    HEAP_WRK* heap = GetSystemHeapWrkP();
    if (heap->heap.start == nullptr) heapCtrlInit(heap, 0x137C100, 0xC23F00);
    InitEffects();
    GRA3DCAMERA* cam = gra3dGetCamera();
    const GRA3DCAMERA saved = *cam;
    LookAlongZ(cam);

    static const float camera[4] = {0.0f, 0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        ENE_DMG_PARTICLE_REQ r{};
        r.pos[0] = float(i) - 1.5f;
        r.pos[2] = 4.0f;
        r.pos[3] = 1.0f;
        r.end_pos = camera;
        r.num = 48;
        r.dist = 50.0f;
        r.mode = 1;
        if (!EneDmgParticleEffectReq(&r)) state.SkipWithError("no effect memory");
    }
    // Waiting, start, spreading, then ten suction frames: every trail full.
    Vantor_RendererBeginFrame();
    for (int frame = 0; frame < 2 + 15 + 10; ++frame) EneDmgParticleListStep(&EneParticleList);
    Vantor_RendererEndFrame();
    std::vector<Snapshot> shots;
    for (SLL_CELL* c = EneParticleList.head; c != nullptr; c = c->next) {
        auto* w = static_cast<ENEDMG_PARTICLE_WRK*>(SingleLinkListCellBodyPtr(c));
        if (w->state != 5 || w->tails == nullptr || w->tails[0].len != ENEDMG_TAIL_MAX) {
            state.SkipWithError("a burst is not sucking with full trails");
        }
        Snapshot shot{*w, {w->ptcls, w->ptcls + w->num}, {}, {}};
        for (int i = 0; i < w->num; ++i) shot.tail_len.push_back(w->tails[i].len), shot.tail_head.push_back(w->tails[i].head);
        shots.push_back(std::move(shot));
    }
    if (shots.size() != 4) state.SkipWithError("four bursts were not made");

    for (auto _ : state) {
        size_t k = 0;
        for (SLL_CELL* c = EneParticleList.head; c != nullptr && k < shots.size(); c = c->next, ++k) {
            auto* w = static_cast<ENEDMG_PARTICLE_WRK*>(SingleLinkListCellBodyPtr(c));
            ENEDMG_PARTICLE_ONE* p = w->ptcls;
            ENEDMG_P_TAIL_WRK* t = w->tails;
            *w = shots[k].wrk;
            std::memcpy(p, shots[k].ptcls.data(), shots[k].ptcls.size() * sizeof *p);
            for (size_t i = 0; i < shots[k].tail_len.size(); ++i) {
                t[i].len = shots[k].tail_len[i];
                t[i].head = shots[k].tail_head[i];
            }
        }
        Vantor_RendererBeginFrame();
        EneDmgParticleListStep(&EneParticleList);
        Vantor_RendererEndFrame();
    }
    state.SetItemsProcessed(state.iterations() * 4 * ENEDMG_PARTICLE_MAX);
    EffectEneReleaseAll();
    *cam = saved;
    VantorRendererTest::SetTextureFactory(nullptr);
}
BENCHMARK(ene_dmg_particle_frame);

}  // namespace
