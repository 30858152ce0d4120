// The idle play of the long benchmarks: in the synthetic disc's first room
// the heroine walks, turns and raises and lowers the camera, the way a player
// idles in a room. A round is about ten seconds of play (some 300 frames).
// The root phase's pad read stays out of play's frame, so the pad is set here
// as its read would leave it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "game/2d/font.h"
#include "game/photo/finder_view.h"
#include "game/system/pad_wrk.h"
#include "support/synthdisc_play.h"

namespace BenchRoom {

constexpr int kFps = 30;
constexpr int kRoundFrames = 300;  // about that many frames a round
constexpr uint8_t kCentre = 128, kFull = 0, kFullOther = 255;
constexpr int kStickX = 2, kStickY = 3;  // the left (walking) stick
constexpr uint8_t kAnalogPadId = 0x79;    // a pad in analog pressure mode

inline void Pad(uint8_t x, uint8_t y, uint16_t pressed = 0) {
    pad_wrk[0].analog[kStickX] = x;
    pad_wrk[0].analog[kStickY] = y;
    pad_wrk[0].pressed = pressed;
    pad_wrk[0].repeat = pressed;
    pad_wrk[0].held = pressed;
}

// What play needs of the boot and the pad before the first round: the fonts
// the boot keeps resident (play sends them to GS memory every frame) and an
// analog pad.
inline void Prepare() {
    FontTexLoadReq();
    PadKeyUpdate();
    pad_wrk[0].pad_id = kAnalogPadId;
}

// One round, each frame of play run by `frame()`: a walk of two and a half
// seconds, a turn (left on even rounds, right on odd), the camera raised,
// held up, lowered. While the camera comes up or goes down the file thread
// gets a frame's time before each frame. A `frame` that returns false ends
// the round after its frame (true then). False when the camera did not come
// up or go down.
template <class Frame>
bool Round(int round, Frame&& frame) {
    bool go = true;
    auto step = [&] {
        if constexpr (std::is_void_v<decltype(frame())>) {
            frame();
        } else {
            go = frame();
        }
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n && go; ++i) step();
    };
    auto until_finder = [&](int state) {  // 1 up, 0 down, within 90 frames
        for (int n = 0; n < 90 && go; ++n) {
            if (PlyrGetFinderState() == state) return true;
            TestSynthDisc::WaitForLoads();
            step();
        }
        return !go || PlyrGetFinderState() == state;
    };
    Pad(kCentre, kFull);
    frames(75);
    Pad(round % 2 ? kFullOther : kFull, kCentre);
    frames(24);
    Pad(kCentre, kCentre);
    frames(15);
    Pad(kCentre, kCentre, PAD_TRIANGLE);
    frames(1);
    Pad(kCentre, kCentre);
    if (!until_finder(1)) return false;
    frames(60);
    Pad(kCentre, kCentre, PAD_TRIANGLE);
    frames(1);
    Pad(kCentre, kCentre);
    if (!until_finder(0)) return false;
    frames(45);
    return true;
}

inline bool Round(int round) { return Round(round, TestSynthDisc::PlayFrame); }

}  // namespace BenchRoom
