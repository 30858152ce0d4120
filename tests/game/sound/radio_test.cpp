// Radios over synthetic voice and noise banks. The caption drawer and the
// screen state it depends on are replaced here, so the tests see what would
// be drawn.
#include "game/sound/radio.h"

#include "game/common/lock_tbl.h"
#include "game/player/player.h"
#include "game/ingame/movie_title.h"
#include "game/ingame/ev_chapter.h"
#include "game/ingame/ingame_wrk.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/subtitle.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "tools/gamedata/sound_data.h"
#include "support/sound_system.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Holds one caption call with its arguments in call order, so that a whole call can be compared at
// once.
struct Caption {
    int group, message, y, colour, plate, alpha, caption;
    bool operator==(const Caption&) const = default;
};

std::vector<Caption> g_drawn;
int g_chapter;

}  // namespace

// The screen units' calls, wrapped (tests/CMakeLists.txt) to record what
// is drawn.
extern "C" void __wrap__Z18MovieTitleDispMainiiiiiii(int group, int message, int y, int colour, int plate,
                                                     int alpha, int caption) {
    g_drawn.push_back({group, message, y, colour, plate, alpha, caption});
}
// The linker matches the mangled name, which encodes the parameter types, so a change to the real
// function's parameters needs the new name here as well.
extern "C" int __wrap__Z21EvChapterDispIsActivev(void) { return g_chapter; }

namespace {

// Voice banks of entries 1, 3, 6 and 7 (entry 5 plays the noise bank).
constexpr int kVoiceBanks[] = {0x1B89, 0x1B8D, 0x1B8F, 0x1B91};

// Built on first use and shared by all the tests. Each sample is stored under its bank number and
// its header under the next number, so bank numbers must be at least two apart. The counter gives
// each bank a different wave.
TestSound::System& S() {
    static TestSound::System system([](TestSound::DataSet& set) {
        int n = 0;
        for (const int body : {int(RADIO_NOISE_BANK), kVoiceBanks[0], kVoiceBanks[1], kVoiceBanks[2], kVoiceBanks[3]}) {
            set.Add(uint32_t(body), TestSound::LoopingSample(TestSound::Sine(8 * 28, 28 + 4 * n++, 4000)));
            set.Add(uint32_t(body + 1), TestSound::HxdHeader({TestSound::Record(0, 0x21, 0, 128)}));
        }
    });
    return system;
}

// Stands in for the player: the radios reach it through the pointer that SetUp stores.
PLYR_WRK g_plyr;

class Radios : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(S().Start());
        // The heap and the sound system are set up for the first test only, and later tests go on
        // with the same heap.
        static const bool once = [] {
            InitCppHeap(0x01000000, 0x10000);
            SndSystemInit();
            return true;
        }();
        (void)once;
        // Measured before RadioInit, so that TearDown can tell whether the radios gave back all
        // they took from the heap.
        heap_free_ = heapCtrlQueryMaxOneSize(GetCppHeapWrkP());
        g_plyr = PLYR_WRK{};
        ingame_wrk.plyr = &g_plyr;
        ingame_wrk.world = 0;
        LockTblInit();
        SubTitleCtrlStructInit();
        g_drawn.clear();
        g_chapter = 0;
        TestWindows::ShowOpenWindow(false);
        RadioInit();
    }
    // RadioEnd has to come before the heap is measured. Voices may still be fading out after it,
    // so sound plays on until all 48 are free and the next test starts with none in use.
    void TearDown() override {
        RadioEnd();
        EXPECT_EQ(heapCtrlQueryMaxOneSize(GetCppHeapWrkP()), heap_free_);
        EXPECT_TRUE(TestSound::PlayUntil([] { return SndGetFreeVoiceNum() == 48; }));
        ingame_wrk.plyr = nullptr;
    }
    int heap_free_ = 0;
};

// A facing of 0 looks along +z, so standing at a smaller z than a radio with the same x means
// facing it.
void Stand(float x, float y, float z, float facing) {
    g_plyr.pos[0] = x;
    g_plyr.pos[1] = y;
    g_plyr.pos[2] = z;
    g_plyr.pos[3] = 1.0f;
    g_plyr.rot[1] = facing;
}

// Frames of radios until both sounds of the radio in `slot` play.
bool Sounding(int slot) {
    // The slot is looked up again on each frame and may be empty. Both handles must be above 0,
    // because the voice and the noise start separately.
    return TestSound::PlayUntil([&] {
        RadioMain();
        const Radio* r = VantorRadioTest::Slot(slot);
        return r && r->voice > 0 && r->noise > 0;
    });
}

// The upper half of a handle is the player's index. The target volume is read, not the current
// one, so a test need not wait for a fade to finish. Full volume is 100 x 129.
int Target(int handle) { return snd_buf_player[handle >> 16].target_vol; }

TEST_F(Radios, SixSlotsNineteenEntriesAndNoSecondRadioOfAnEntry) {
    EXPECT_EQ(RadioTurnOn(19), 0);
    EXPECT_EQ(RadioTurnOn(-1), 0);
    // Entry numbers equal slot numbers after this loop, which is why turning off entry 4 frees
    // slot 4 and entry 18 lands there.
    for (int e = 0; e < 6; ++e) EXPECT_EQ(RadioTurnOn(e), 1) << e;
    EXPECT_EQ(RadioTurnOn(6), 0);  // all six in use
    RadioTurnOff(4);
    EXPECT_EQ(RadioTurnOn(2), 0);  // already on, before the free slot
    EXPECT_EQ(RadioTurnOn(18), 1);
    EXPECT_EQ(VantorRadioTest::Slot(4)->entry, 18);
    // This value is no entry number: it turns off all radios at once.
    RadioTurnOff(0x8000);
    for (int i = 0; i < RADIO_SLOT_MAX; ++i) EXPECT_EQ(VantorRadioTest::Slot(i), nullptr);
}

TEST_F(Radios, LoudnessFollowsDistanceAndFacing) {
    ASSERT_EQ(RadioTurnOn(1), 1);  // range 200 at (88, -30, 357)
    // The distance rate is (200 - 180) / 200 = 0.1. The noise works out at 12.5, and the fraction
    // is dropped to give 12.
    Stand(88.0f, -30.0f, 357.0f - 180.0f, 0.0f);  // at 0.9 of its range, facing it
    ASSERT_TRUE(Sounding(0));
    const Radio* r = VantorRadioTest::Slot(0);
    EXPECT_FLOAT_EQ(r->dist_rate, 0.1f);
    EXPECT_FLOAT_EQ(r->face_rate, 1.0f);
    EXPECT_EQ(Target(r->voice), 10 * 129);  // 0.1 x 1.0 x 100
    EXPECT_EQ(Target(r->noise), 12 * 129);  // 0.1 / 0.8 x 100 x 1.0

    // Turning away halves both sounds: 10 becomes 5, and the noise is halved from the unrounded
    // 12.5 to 6.25, which gives 6.
    Stand(88.0f, -30.0f, 357.0f - 180.0f, float(M_PI));  // facing away
    RadioMain();
    EXPECT_NEAR(r->face_rate, 0.5f, 1e-5f);
    EXPECT_EQ(Target(r->voice), 5 * 129);
    EXPECT_EQ(Target(r->noise), 6 * 129);

    // The noise's distance part is capped at full: 1.0 / 0.8 would be 1.25, and with the facing
    // rate of 0.75 that would give 93 instead of 75.
    Stand(88.0f, -30.0f, 357.0f, 0.0f);  // at the radio: full distance rate, loudness the facing rate
    RadioMain();
    EXPECT_FLOAT_EQ(r->dist_rate, 1.0f);
    EXPECT_FLOAT_EQ(r->face_rate, 0.75f);
    EXPECT_EQ(Target(r->voice), 75 * 129);
    EXPECT_EQ(Target(r->noise), 75 * 129);

    // At 250 of 200 the formula alone would give -0.25, so the rate has to be held at 0.
    Stand(88.0f, -30.0f, 357.0f - 250.0f, 0.0f);  // out of range
    RadioMain();
    EXPECT_EQ(r->dist_rate, 0.0f);
    EXPECT_EQ(Target(r->voice), 0);
    EXPECT_EQ(Target(r->noise), 0);
}

TEST_F(Radios, TheLoudestRadioShowsItsCaptionTheFirstOnATie) {
    // Two radios of entry 6: a free first slot is taken before the later
    // slots are looked at.
    ASSERT_EQ(RadioTurnOn(5), 1);
    // Entry 6 goes to slot 1 behind entry 5. Once entry 5 is off, slot 0 is free and takes the
    // second entry 6. Both are equally far from the character and equally loud, so the lower slot
    // wins the caption.
    ASSERT_EQ(RadioTurnOn(6), 1);
    RadioTurnOff(5);
    ASSERT_EQ(RadioTurnOn(6), 1);
    ASSERT_EQ(RadioTurnOn(7), 1);
    Stand(117.0f, -10.0f, 1386.0f - 100.0f, 0.0f);  // entry 6: range 280 at (117, -10, 1386)
    RadioMain();
    RadioDraw();
    EXPECT_EQ(VantorRadioTest::Slot(0)->caption, 1u);
    EXPECT_EQ(VantorRadioTest::Slot(1)->caption, 0u);
    ASSERT_EQ(g_drawn.size(), 1u);
    EXPECT_EQ(g_drawn[0], (Caption{124, 6, 380, 12, 1, 128, 1}));

    // Between a quarter and a half of full volume the caption fades in.
    RadioTurnOff(7);
    // Loudness here is (280 - distance) / 280. At 175 it is 0.375, halfway between a quarter and a
    // half, so alpha is half of 128. At 210 it is exactly a quarter, where alpha reaches 0 and
    // nothing is drawn.
    struct Case {
        float distance;
        size_t drawn;
        int alpha;
    } const cases[] = {{175.0f, 1, 64}, {210.0f, 0, 0}, {300.0f, 0, 0}};
    for (const Case& c : cases) {
        g_drawn.clear();
        Stand(117.0f, -10.0f, 1386.0f - c.distance, 0.0f);
        RadioMain();
        RadioDraw();
        ASSERT_EQ(g_drawn.size(), c.drawn) << c.distance;
        if (c.drawn) {
            EXPECT_EQ(g_drawn[0].alpha, c.alpha) << c.distance;
        }
    }
}

TEST_F(Radios, NoCaptionWhileAnythingElseIsOnScreen) {
    ASSERT_EQ(RadioTurnOn(6), 1);
    Stand(117.0f, -10.0f, 1386.0f - 100.0f, 0.0f);
    // Runs once, before the loop: the choice of the caption stays as it is, and each round tests
    // only what RadioDraw itself looks at.
    RadioMain();
    GPHASE_NODE camera_view;
    camera_view.phase = 33;
    // Round 0 sets nothing and proves that the caption would be drawn. Each later round sets a
    // single blocker and clears it at the end, so no blocker can hide behind another.
    for (int blocker = 0; blocker < 7; ++blocker) {
        if (blocker == 1) LockTblSet(RADIO_LOCK);
        if (blocker == 2) GetGPhaseCtrl()->leaf = &camera_view;
        if (blocker == 3) g_plyr.view_bits = 0x80;
        if (blocker == 4) g_chapter = 1;
        if (blocker == 5) TestWindows::ShowOpenWindow(true);
        if (blocker == 6) subtitle_ctrl.state = 2;  // a subtitled voice plays
        g_drawn.clear();
        RadioDraw();
        EXPECT_EQ(g_drawn.size(), blocker == 0 ? 1u : 0u) << blocker;
        LockTblReset(RADIO_LOCK);
        // The node lives on this test's stack, so the phase control must not keep pointing at it.
        GetGPhaseCtrl()->leaf = nullptr;
        g_plyr.view_bits = 0;
        g_chapter = 0;
        TestWindows::ShowOpenWindow(false);
        SubTitleCtrlStructInit();
    }
}

TEST_F(Radios, OutOfModeOrLockedARadioFallsSilentAndGivesItsBanksBack) {
    ASSERT_EQ(RadioTurnOn(1), 1);  // mode 0
    Stand(88.0f, -30.0f, 300.0f, 0.0f);
    ASSERT_TRUE(Sounding(0));
    Radio* r = VantorRadioTest::Slot(0);
    // Both causes must have the same effect. The radio keeps its slot while suspended, so the
    // pointer taken above stays usable through both rounds.
    for (const bool lock : {false, true}) {
        if (lock)
            LockTblSet(RADIO_LOCK);
        else
            ingame_wrk.world = 1;
        // Copied first, because RadioMain sets the handle to -1 and the stopped player could not
        // be found afterwards.
        const int voice = r->voice;
        RadioMain();
        EXPECT_EQ(r->suspended, 1u) << lock;
        EXPECT_EQ(r->voice, -1) << lock;
        EXPECT_EQ(snd_buf_player[voice >> 16].stop, 1) << lock;  // fading out over no frames
        EXPECT_EQ(SndSeBankIsEntry(kVoiceBanks[0]), 0) << lock;
        EXPECT_EQ(SndSeBankIsEntry(RADIO_NOISE_BANK), 0) << lock;
        LockTblReset(RADIO_LOCK);
        ingame_wrk.world = 0;
        // The banks were given back, so sounding again means that the radio has fetched them anew.
        ASSERT_TRUE(Sounding(0)) << lock;
        EXPECT_EQ(r->suspended, 0u);
    }
}

TEST_F(Radios, ASaveKeepsWhichRadiosAreOnAndLoadingRestoresThemInOrder) {
    ASSERT_EQ(RadioTurnOn(5), 1);
    ASSERT_EQ(RadioTurnOn(3), 1);
    ASSERT_EQ(RadioTurnOn(7), 1);
    RadioTurnOff(5);
    RadioSaveStore();
    void* block = nullptr;
    ASSERT_EQ(RadioSaveGet(&block), 12);
    // Six slots of two bytes make the 12 bytes. An empty slot is stored as -1, so the gap left by
    // entry 5 is kept in the save.
    auto* saved = static_cast<int16_t*>(block);
    EXPECT_EQ(std::vector<int16_t>(saved, saved + 6), (std::vector<int16_t>{-1, 3, 7, -1, -1, -1}));
    RadioEnd();
    saved[4] = 99;  // what a damaged save could hold
    saved[5] = -7;
    // Restoring turns the stored entries on one after another, and each takes the first free slot.
    // Entries 3 and 7 therefore move from slots 1 and 2 to 0 and 1, while -1, 99 and -7 are no
    // valid entries and take none.
    RadioLoadRestore();
    ASSERT_NE(VantorRadioTest::Slot(0), nullptr);
    ASSERT_NE(VantorRadioTest::Slot(1), nullptr);
    EXPECT_EQ(VantorRadioTest::Slot(0)->entry, 3);
    EXPECT_EQ(VantorRadioTest::Slot(1)->entry, 7);
    EXPECT_EQ(VantorRadioTest::Slot(2), nullptr);
}

}  // namespace
