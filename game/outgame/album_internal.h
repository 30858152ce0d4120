// Helpers shared by the album's units: menu sounds, pad presses and phase
// requests.
#pragma once

#include <cstdint>

#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"

namespace album {

constexpr uint16_t kPadL1 = 0x4, kPadR1 = 0x8, kPadCircle = 0x20, kPadSquare = 0x80;
constexpr uint16_t kPadRight = 0x2000, kPadLeft = 0x8000;
constexpr int kGuideGroup = 89;

// Sounds of the common bank: 0 move, 1 cancel, 2 refusal, 3 decide, 5 protect.
inline void Se(int n) { SndSePlay(0x1A9B0000u + uint32_t(n), 100, 4096, 0, nullptr, 0); }
inline int Trg(int mask) { return CheckPadTrgPlaySe(mask & 0xFFFF, -1, 0); }
inline int Decide() { return Trg(int(pad_key[0])); }
inline int Cancel() { return Trg(int(pad_key[1])); }
inline void Next(int phase, int link) { GetGPhaseCtrl()->SetNext(int16_t(phase), int16_t(link)); }

}  // namespace album
