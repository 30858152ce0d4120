// A new game on the synthetic disc for the benchmarks of play: the disc is
// written into a temporary folder of its own (never the working directory,
// which may be the checkout; the game reads from it until the process ends),
// and play is started through the game's own phases until the heroine is
// loaded. Once per process, as the play start itself.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_folder.h"
#include "game/player/player.h"
#include "support/synthdisc.h"
#include "support/synthdisc_play.h"

namespace BenchPlay {

// The heroine, once play runs with her loaded; null, with the benchmark
// skipped and the reason given, otherwise. `name` names the folder; play
// draws into `screen`.
inline const PLYR_WRK* StartPlay(benchmark::State& state, const char* name,
                                 TestSynthDisc::Screen screen = TestSynthDisc::Screen::kNone) {
    static const BenchData::Folder work(name);
    const std::filesystem::path folder = work.path() / "disc";
    std::string why;
    if (work.path().empty() || !TestSynthDisc::Generate(folder) || !TestSynthDisc::StartPlay(folder, &why, screen)) {
        state.SkipWithError(why.empty() ? "the synthetic disc was not written" : why.c_str());
        return nullptr;
    }
    const PLYR_WRK* player = PlyrGetCurWrk();
    if (player == nullptr || player->mdl == nullptr || player->mdl_ready != 1) {
        state.SkipWithError("the heroine is not loaded");
        return nullptr;
    }
    return player;
}

}  // namespace BenchPlay
