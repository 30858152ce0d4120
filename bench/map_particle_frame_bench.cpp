// One frame of a kind-0 dust set of 600 motes in area 6 on a renderer
// without a device: every mote drifts, is projected and drawn as one quad.
// Motes are counted as items.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/effect/effect_map_part.h"
#include "game/graph3d/gra3d.h"
#include "game/system/heap.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

int g_mote_textures[16];
int g_mote_made = 0;
SDL_GPUTexture* MoteTexture(uint32_t, uint32_t) {
    // Hands out non-null addresses in a ring of 16, so the 17th texture shares its handle with the
    // first.
    return reinterpret_cast<SDL_GPUTexture*>(&g_mote_textures[g_mote_made++ % 16]);
}

// A camera at the origin looking along +z.
void DustCamera(GRA3DCAMERA* cam) {
    std::memset(cam->worldScreen, 0, sizeof cam->worldScreen);
    // With row vectors, w becomes z and screen x is 320 * x / z + 2048, likewise for y. The set's
    // position (0, -40, 400) therefore lands at x 2048, y 320 * -40 / 400 + 2048 = 2016.
    cam->worldScreen[0][0] = cam->worldScreen[1][1] = 320.0f;
    cam->worldScreen[2][0] = cam->worldScreen[2][1] = 2048.0f;
    cam->worldScreen[2][3] = 1.0f;
    cam->worldScreen[3][2] = 16384.0f;
    std::memset(cam->worldView, 0, sizeof cam->worldView);
    for (int k = 0; k < 4; ++k) cam->worldView[k][k] = 1.0f;
    std::memset(cam->coord, 0, sizeof cam->coord);
    cam->coord[0][0] = cam->coord[1][1] = cam->coord[2][2] = cam->coord[3][3] = 1.0f;
    cam->fov = 0.8f;
}

void map_particle_frame(benchmark::State& state) {
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetTextureFactory(MoteTexture);
    HEAP_WRK* heap = GetSystemHeapWrkP();
    // The heap is shared by the process, so it is set up only if nothing has done so yet.
    if (heap->heap.start == nullptr) heapCtrlInit(heap, 0x137C100, 0xC23F00);
    InitEffects();
    GRA3DCAMERA* cam = gra3dGetCamera();
    const GRA3DCAMERA saved = *cam;
    DustCamera(cam);

    const float at[4] = {0.0f, -40.0f, 400.0f, 1.0f};
    EffMapPart0Req(at, 1, 6);
    SLL_CELL* cell = eff_map_part_list.head;
    if (cell == nullptr) {
        state.SkipWithError("no dust set");
        return;
    }
    auto* set = static_cast<EFF_MAP_PART*>(SingleLinkListCellBodyPtr(cell));
    for (auto _ : state) {
        Vantor_RendererBeginFrame();
        EffMapPartDraw(1.0f, set);
        Vantor_RendererEndFrame();
    }
    int seen = 0;
    for (int i = 0; i < set->num; ++i) seen += set->part[i].visible;
    // The count must be exact, but one visible mote is enough, since some may lie outside the
    // view.
    if (set->num != 600 || seen == 0) state.SkipWithError("the dust was not drawn");
    // Reads set->num, so it has to come before the release below.
    state.SetItemsProcessed(state.iterations() * set->num);
    EffMapPartRelease();
    *cam = saved;
    VantorRendererTest::SetTextureFactory(nullptr);
}
BENCHMARK(map_particle_frame);

}  // namespace
