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

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_folder.h"
#include "game/enemy/enemy.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "support/synthdisc.h"
#include "support/synthdisc_play.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGhostActive = 3;
constexpr int kHudUp = 128;

void ingame_frame(benchmark::State& state) {
    // A temporary folder, never the working directory (which may be the
    // checkout); the game reads from it until the process ends.
    static const BenchData::Folder work("ingame-frame");
    const fs::path folder = work.path() / "disc";
    std::string why;
    if (work.path().empty() || !TestSynthDisc::Generate(folder) || !TestSynthDisc::StartPlay(folder, &why)) {
        state.SkipWithError(why.empty() ? "the synthetic disc was not written" : why.c_str());
        return;
    }
    const PLYR_WRK* player = PlyrGetCurWrk();
    if (player == nullptr || player->mdl == nullptr || player->mdl_ready != 1) {
        state.SkipWithError("the heroine is not loaded");
        return;
    }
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
