// The game's screens under test: the real phase tables stepped a frame at a
// time from a chosen phase, with scripted pad words, a synthetic screen
// layout served under every screen file, and the phase changes, sounds and
// labels recorded (the test programs link with SndSePlay, BpPlayLabel and
// the message printers wrapped, as the window tests do).
#pragma once

#include "support/window_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestScreens {

// One carried-out phase change: the leaf it left and the phase requested.
struct Change {
    int from, to;
    bool operator==(const Change& o) const { return from == o.from && to == o.to; }
};

class Harness : public TestWindows::Fixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the path from the root to `phase` and runs until it is the
    // leaf and its start has finished (at most `max` frames); false if not.
    static bool Enter(int phase, int max = 120);
    // One frame of the phase tree with these new presses (and repeats).
    static void Step(uint16_t pressed = 0);
    // A press then a frame without: a menu cursor moves once per press.
    static void Press(uint16_t pressed);
    // Frames with nothing pressed until the leaf is `phase` and running;
    // the frames it took, -1 after `max`.
    static int StepUntil(int phase, int max = 120);
    static int Leaf();
    static bool LeafRunning();
    static const std::vector<Change>& Changes();
    // Whether the changes include from -> to.
    static bool Changed(int from, int to);
    static bool Played(const std::string& label);
    static bool Sounded(uint32_t id);
    // A case that ends in phase 12 ends it as the phase controller would:
    // its own window goes with it, before the next case lays the windows
    // anew (when its slot may be another window's).
    static void EndQuestion();
    // For this test the phase's handlers only let a requested change take
    // place, and `pre` (when given) runs every frame; TearDown puts the
    // phase's own handlers back.
    static void StandIn(int phase, void (*pre)() = nullptr);
};

}  // namespace TestScreens
