// The put list's draw pass: 150 callback puts in the three order groups
// (50 drawn first by order value, 50 by depth, 50 drawn last by order
// value) at scattered depths, culled, sorted, lit and called back once per
// pass. Puts drawn are counted as items.
#include <benchmark/benchmark.h>

#include "game/map/MapDraw.h"
#include "game/map/MapPut.h"
#include "support/graph3d_layer.h"

namespace {

int g_calls = 0;

void Count(MAP_PUT*, uint32_t) { ++g_calls; }

void map_put_draw(benchmark::State& state) {
    TestData::StartGraph3d(0.0f, -50.0f, -300.0f);
    MapPutResetAll();
    MapDrawLightReset();
    static float pos[MAP_PUT_MAX][4];
    for (int i = 0; i < MAP_PUT_MAX; ++i) {
        // Depths and order values out of order, so that every insertion walks.
        const int k = (i * 37) % MAP_PUT_MAX;
        pos[i][0] = float(k % 10) * 8.0f - 40.0f;
        pos[i][1] = 0.0f;
        pos[i][2] = float(k) * 2.0f - 150.0f;
        pos[i][3] = 1.0f;
        const uint32_t group = i % 3 == 0 ? MAP_PUT_FIRST : (i % 3 == 1 ? 0u : MAP_PUT_LAST);
        MAP_PUT* put = MapPutSetFuncObj(0, Count, pos[i], group);
        if (put == nullptr) {
            state.SkipWithError("the put list is full");
            return;
        }
        MapPutSetFirst(put, static_cast<short>(k % 7));
    }
    g_calls = 0;
    for (auto _ : state) {
        MapPutDraw(0);
        benchmark::ClobberMemory();
    }
    if (g_calls != static_cast<int>(state.iterations()) * MAP_PUT_MAX) state.SkipWithError("puts were skipped");
    state.SetItemsProcessed(state.iterations() * MAP_PUT_MAX);
    MapPutResetAll();
}
BENCHMARK(map_put_draw);

}  // namespace
