// What the option screens' files share: their sounds, text colours and the
// small pad and phase helpers. Game thread only.
#pragma once

#include <cstdint>

#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/sound/snd_ctrl.h"

namespace OptionScr {

constexpr int kGroup = 101;
constexpr int kPhaseTop = 19;

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kTopChosen = {214, 227, 204}, kTopOther = {157, 175, 143};
constexpr Rgb kSubChosen = {189, 184, 157}, kSubOther = {140, 133, 98};

inline int Next(int phase) {
    GetGPhaseCtrl()->SetNext(int16_t(phase), 0);
    return 1;
}
inline bool Pressed(uint32_t mask, uint32_t sound) {
    return CheckPadTrgPlaySe(int(mask & 0xFFFF), int(sound), 0) != 0;
}

// Message <101, number> at (x, y) in a colour.
void Print(int number, int x, int y, Rgb colour, int alpha);
// The animation of the layout behind `handle` has ended (true without one).
bool AnimEnded(int handle);

}  // namespace OptionScr
