// Layout windows under test: one synthetic window layout served for every
// window file, a small text file, a recorder of the sounds, labels and
// printed messages the windows produce (the test programs link with the
// calls wrapped), and a frame step driven by scripted pad words.
#pragma once

#include "game/2d/layout_anim.h"
#include "vantor/renderer/renderer_draw_fixture.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace TestData {
class DataSet;
}

namespace TestWindows {

// Further files of the data set, added by a test program's support before
// its first test starts the file system.
extern void (*extra_files)(TestData::DataSet& set);

// Text group of the tests: message 0 a title, 1 one page, 2 three pages
// (each ended by a page break, as the game writes them),
// 3 one page (the body of message 1).
constexpr int kGroup = 50;
// The letters' group holds the same four messages from kLetter82, the
// title of the letter 82 in the document table.
constexpr int kLetterGroup = 28;
constexpr int kLetter82 = 51;

struct Printed {
    int group, number;  // -1 when the text is not a message of the file
    int x, y, alpha, align;
    const uint8_t* text = nullptr;  // the text printed (none for a page)
};

extern std::vector<uint32_t> sounds;
// While set, a played sound answers this handle instead of playing.
extern int (*sound_answer)(uint32_t id);
extern std::vector<std::string> labels;
extern std::vector<Printed> printed;

void ClearRecords();
// The printed messages as "group.number".
std::vector<std::string> PrintedMessages();

// For tests of what a window hides: an open, fully visible window in slot 0
// (no layout behind it), or no window at all.
inline void ShowOpenWindow(bool on) {
    LayoutAnimClearAll();
    if (!on) return;
    layout_anim[0].handle = 0;
    layout_anim[0].state = 2;
}

// Takes every window slot with windows that never open (held while
// loading), none of the types in `opened`: a window of a type already open
// would replace it, so these are the types the code under test opens. No
// window of those types can open until the slots are cleared.
inline void TakeEverySlot(std::initializer_list<int> opened) {
    for (int type = 0, taken = 0; taken < LAYOUT_ANIM_SLOTS && type < LAYOUT_ANIM_TYPES; ++type) {
        if (std::find(opened.begin(), opened.end(), type) != opened.end()) continue;
        LayoutAnimSetFlag(LayoutAnimStart(type, 0), LAYOUT_ANIM_HOLD);
        ++taken;
    }
}

// Takes every layout slot (with requests of one window file), so that any
// layout asked for is refused; the handles, to give back with BpCtlRelease.
std::vector<int> TakeEveryLayoutSlot();

class Fixture : public RendererDrawFixture::RecordingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame: the pad's new presses (and repeats) are `pressed`, then the
    // windows step and the layouts draw.
    static void Frame(uint16_t pressed = 0);
    // Waits for every queued load.
    static void Arrive();
    // Opens a window and steps until it is open (state 2); its slot.
    static int Open(int type, int offset_y = 0);
    // Steps until the slot reaches the state; the frames it took, -1 after
    // `max` frames.
    static int FramesUntil(int slot, int state, int max = 30);
};

}  // namespace TestWindows
