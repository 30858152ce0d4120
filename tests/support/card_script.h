// The card steps that the game/system test program links wrapped (its
// CMake rules): the card information and watcher steps, the watcher's
// arming, the save step and the sound player. Each passes through to the
// real one unless a case sets an answer here; the wraps live in
// tests/game/system/mc_album_card_test.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/sound/sound3d.h"

namespace TestCard {

struct CardScript {
    std::function<int()> info, watch, save;
    std::vector<uint32_t> sounds;  // every sound played, pass-through or not
    int watch_arms = 0;            // MemoryCardCheckEveryFrameInit calls
};
extern CardScript card_script;

}  // namespace TestCard

extern "C" {
int __real__Z25MemoryCardGetCardInfoMainv();
int __real__Z29MemoryCardCheckEveryFrameMainv();
int __real__Z22MemoryCardFileSaveMainv();
int __real__Z9SndSePlayjiiiP10SND_3D_SETi(uint32_t, int, int, int, SND_3D_SET*, int);
void __real__Z29MemoryCardCheckEveryFrameInitii(int, int);
}
