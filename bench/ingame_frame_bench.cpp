// One in-game frame on the synthetic disc: a new game is started through the
// game's own phases (the story's start and loading) over the disc's files,
// until play runs with the heroine loaded; the first room's ghost is then
// started in front of her and waited for, and its presence brings the HUD
// up (health frame and gauge, fully faded in). Each
// iteration is one step of play, the update and the draw of every module,
// on a renderer without a device (no present). The root phase's frame work
// (pad read, sound list, vblank wait, present) stays out. Frames are counted
// as items.
#include <benchmark/benchmark.h>

#include "bench_play.h"
#include "game/enemy/enemy.h"
#include "game/photo/photo_mode.h"
#include "support/synthdisc_play.h"

namespace {

constexpr int kGhostActive = 3;
constexpr int kHudUp = 128;

void ingame_frame(benchmark::State& state) {
    if (BenchPlay::StartPlay(state, "ingame-frame") == nullptr) return;
    const int slot = TestSynthDisc::StartFirstGhost();
    if (slot < 0 || !TestSynthDisc::PlayUntil([slot] { return ene_wrk[slot].state == kGhostActive; }, 300)) {
        state.SkipWithError("the ghost did not start");
        return;
    }
    // The ghost so near puts the heroine on guard: the HUD fades in.
    if (!TestSynthDisc::PlayUntil([] { return GetPhotoModeWrk()->hud_alpha.value == kHudUp; }, 120)) {
        state.SkipWithError("the HUD did not come up");
        return;
    }
    for (auto _ : state) TestSynthDisc::PlayFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ingame_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
