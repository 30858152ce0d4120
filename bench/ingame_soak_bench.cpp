// Long play in one room on the synthetic disc, watched for memory that grows:
// a new game is started through the game's own phases as in the in-game frame
// benchmark, and the heroine then idles in the room (bench_room_round.h).
// Each iteration is one round (about ten seconds of play); the rounds run for
// thirty minutes of play. Nothing in the room changes meanwhile, so nothing should
// grow: the counters give the live heap bytes (every arena, mapped blocks
// included) after a first round and after the last, and their difference,
// and the GS writes the rounds made (each frame sends the fonts).
// The renderer runs without a device (no present); the root phase's frame
// work (pad read, sound list, vblank wait) stays out.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>

#include "bench_play.h"
#include "bench_room_round.h"
#include "vantor/renderer/gs_upload.h"

namespace {

constexpr int kRounds = 30 * 60 * BenchRoom::kFps / BenchRoom::kRoundFrames;  // thirty minutes of rounds

// Live heap bytes of every arena, blocks mapped on their own included.
double LiveHeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

void ingame_soak(benchmark::State& state) {
    const PLYR_WRK* player = BenchPlay::StartPlay(state, "ingame-soak");
    if (player == nullptr) return;
    BenchRoom::Prepare();
    // A first round outside the count: what is made once, on the first
    // walk or the first time the camera comes up, is made before the start.
    if (!BenchRoom::Round(0)) {
        state.SkipWithError("the camera did not come up and go down");
        return;
    }
    const float start_x = player->pos[0], start_z = player->pos[2];
    uint64_t uploads = 0;
    Vantor_GsSetUploadObserver([](const sceGsLoadImage*, void* count) { ++*static_cast<uint64_t*>(count); }, &uploads);
    const double start = LiveHeapBytes();
    int round = 1;
    bool ok = true;
    for (auto _ : state) ok = BenchRoom::Round(round++) && ok;
    const double end = LiveHeapBytes();
    Vantor_GsSetUploadObserver(nullptr, nullptr);
    if (!ok) state.SkipWithError("the camera did not come up and go down in every round");
    if (player->pos[0] == start_x && player->pos[2] == start_z) state.SkipWithError("the heroine did not walk");
    state.counters["heap_start"] = benchmark::Counter(start, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["heap_end"] = benchmark::Counter(end, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["heap_growth"] = benchmark::Counter(end - start);
    state.counters["rounds"] = double(state.iterations());
    state.counters["gs_writes"] = double(uploads);
}
BENCHMARK(ingame_soak)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace
