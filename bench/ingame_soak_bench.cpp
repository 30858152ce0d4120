// Long play in one room on the synthetic disc, watched for memory that grows:
// a new game is started through the game's own phases as in the in-game frame
// benchmark, and the heroine then walks, turns and raises and lowers the
// camera again and again, the way a player idles in a room. Each iteration is
// one such round (about ten seconds of play); the rounds run for thirty
// minutes of play. Nothing in the room changes meanwhile, so nothing should
// grow: the counters give the live heap bytes (every arena, mapped blocks
// included) after a first round and after the last, and their difference,
// and the GS writes the rounds made (each frame sends the fonts).
// The renderer runs without a device (no present); the root phase's frame
// work (pad read, sound list, vblank wait) stays out, so the pad is set here
// as its read would leave it.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>

#include "bench_play.h"
#include "game/2d/font.h"
#include "game/photo/finder_view.h"
#include "game/system/pad_wrk.h"
#include "support/synthdisc_play.h"
#include "vantor/renderer/gs_upload.h"

namespace {

constexpr int kFps = 30;
constexpr int kRounds = 30 * 60 * kFps / 300;  // thirty minutes of rounds of about 300 frames
constexpr uint8_t kCentre = 128, kFull = 0, kFullOther = 255;
constexpr int kStickX = 2, kStickY = 3;  // the left (walking) stick
constexpr uint8_t kAnalogPadId = 0x79;    // a pad in analog pressure mode

// Live heap bytes of every arena, blocks mapped on their own included.
double LiveHeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

void Pad(uint8_t x, uint8_t y, uint16_t pressed = 0) {
    pad_wrk[0].analog[kStickX] = x;
    pad_wrk[0].analog[kStickY] = y;
    pad_wrk[0].pressed = pressed;
    pad_wrk[0].repeat = pressed;
    pad_wrk[0].held = pressed;
}

void Frames(int n) {
    for (int i = 0; i < n; ++i) TestSynthDisc::PlayFrame();
}

// Frames until the finder reaches `state` (1 up, 0 down), within `limit`.
bool FramesUntilFinder(int state, int limit) {
    return TestSynthDisc::PlayUntil([state] { return PlyrGetFinderState() == state; }, limit);
}

// One round: a walk of two and a half seconds, a turn (left on even rounds,
// right on odd), the camera raised, held up, lowered. False when the camera
// did not come up or go down.
bool Round(int round) {
    Pad(kCentre, kFull);
    Frames(75);
    Pad(round % 2 ? kFullOther : kFull, kCentre);
    Frames(24);
    Pad(kCentre, kCentre);
    Frames(15);
    Pad(kCentre, kCentre, PAD_TRIANGLE);
    Frames(1);
    Pad(kCentre, kCentre);
    if (!FramesUntilFinder(1, 90)) return false;
    Frames(60);
    Pad(kCentre, kCentre, PAD_TRIANGLE);
    Frames(1);
    Pad(kCentre, kCentre);
    if (!FramesUntilFinder(0, 90)) return false;
    Frames(45);
    return true;
}

void ingame_soak(benchmark::State& state) {
    const PLYR_WRK* player = BenchPlay::StartPlay(state, "ingame-soak");
    if (player == nullptr) return;
    // The fonts the boot keeps resident: play sends them to GS memory every
    // frame.
    FontTexLoadReq();
    PadKeyUpdate();
    pad_wrk[0].pad_id = kAnalogPadId;
    // A first round outside the count: what is made once, on the first
    // walk or the first time the camera comes up, is made before the start.
    if (!Round(0)) {
        state.SkipWithError("the camera did not come up and go down");
        return;
    }
    const float start_x = player->pos[0], start_z = player->pos[2];
    uint64_t uploads = 0;
    Vantor_GsSetUploadObserver([](const sceGsLoadImage*, void* count) { ++*static_cast<uint64_t*>(count); }, &uploads);
    const double start = LiveHeapBytes();
    int round = 1;
    bool ok = true;
    for (auto _ : state) ok = Round(round++) && ok;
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
