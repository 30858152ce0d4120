// Map line checks: one floor line check over a height file of 4,000
// triangles (a segment that passes over every floor, so the whole table is
// tested) and one collision line hit over a file of 500 wall quads (every
// quad is visited; the segment crosses a few). Triangles and quads tested
// are counted as items.
#include <benchmark/benchmark.h>

#include "game/map/MapRcb.h"
#include "game/map/map_height.h"
#include "support/map_files.h"

namespace {

using namespace TestData;

constexpr int kSquares = 2000;  // two triangles each
constexpr int kWalls = 500;

void map_line_check(benchmark::State& state) {
    // Floors: a 50 x 40 grid of squares, 2 units each, at height-map -10.
    HeightSpec h = HeightSpec::Grid({0, 100}, {-80, 0});
    for (int i = 0; i < kSquares; ++i) {
        const float x = float(i % 50) * 2, z = -float(i / 50) * 2;
        h.FloorSquare(x, z - 2, x + 2, z, -10.0f + float(i % 3));
    }
    const Bytes height = HeightFile(h);
    MhFirstInit();
    const float none[4] = {};
    if (MhInitMapHeight(PlaceBytes(0x1000000, height), uint32_t(height.size()), none, 0) != 1) {
        state.SkipWithError("the height file was refused");
        return;
    }
    // Walls: a 25 x 20 grid of thin quads.
    RcbGroup g;
    for (int i = 0; i < kWalls; ++i) {
        const float x = float(i % 25) * 4, z = float(i / 25) * 4;
        g.Object("hit_0", {{x, z, x + 0.5f, z + 3}});
    }
    const Bytes rcb = RcbFile({g});
    void* file = PlaceBytes(0x1100000, rcb);
    if (RcbInit(0, 0, file, uint32_t(rcb.size())) != 0) {
        state.SkipWithError("the collision file was refused");
        return;
    }
    // World y is negated in height-map space: from 5 above the floors' top down to -5 above.
    const float a[4] = {1, -5, 1, 1}, b[4] = {99, 5, 79, 1};
    const float c[4] = {1, 0, 1.5f, 1}, d[4] = {99, 0, 6.5f, 1};
    float out[4];
    int hits = 0;
    for (auto _ : state) {
        hits += MhHitLineCheck(a, b, 0);
        hits += RcbLineHit(file, out, c, d, 0, RCB_HIT, 0);
        benchmark::DoNotOptimize(out);
    }
    if (hits != static_cast<int>(state.iterations())) state.SkipWithError("unexpected hits");
    state.SetItemsProcessed(state.iterations() * (2 * kSquares + kWalls));
}
BENCHMARK(map_line_check);

}  // namespace
