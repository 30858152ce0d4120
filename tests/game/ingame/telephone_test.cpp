// The telephone: ringing forever with ring time 0, once with pause 0, again
// after a pause; the loudness class raised during a door opening and
// lowered after the way back; the volume commands; the talk rows, a second
// start that stops the talk, a talk that waits for the area music to fade,
// and the save block.
#include "game/ingame/telephone.h"

#include <gtest/gtest.h>

#include "game/2d/layout_anim.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/map_area.h"
#include "support/event_script.h"
#include "support/window_fixture.h"

// Whether the area music plays, as the tests say (-1: asked of the music).
namespace TelMusic {
inline int playing = -1;
}

extern "C" {
int __real__Z16map_bgmIsPlayingv();
int __wrap__Z16map_bgmIsPlayingv() {
    return TelMusic::playing >= 0 ? TelMusic::playing : __real__Z16map_bgmIsPlayingv();
}
}

namespace telephone_testCases {

using namespace TestEvent;
using TestData::EventJoin;

class Telephone : public ::testing::Test {
protected:
    void SetUp() override {
        next_ = 10;
        TestWindows::sound_answer = [](uint32_t) { return next_++; };
        TestWindows::sounds.clear();
        TelInit();
        TelTalkClear();
        LayoutAnimClearAll();
        MapAreaNoSet(47);  // class 1
    }
    void TearDown() override {
        TelMusic::playing = -1;
        TelInit();
        TelTalkClear();
        LayoutAnimClearAll();
        TestWindows::sound_answer = nullptr;
    }
    static int Frames(int n) {
        int idle = 0;
        for (int i = 0; i < n; ++i) idle |= TelMain();
        return idle;
    }
    static size_t Rings() { return TestWindows::sounds.size() / 2; }
    static inline int next_ = 10;
};

TEST_F(Telephone, RingTimeZeroRingsUntilStoppedAndPauseZeroRingsOnce) {
    TelStart(0, 0);
    EXPECT_EQ(Frames(600), 0);
    EXPECT_TRUE(TelStatusCheck(TEL_RINGING));
    EXPECT_EQ(Rings(), 1u);
    TelStop();
    EXPECT_TRUE(TelStatusCheck(TEL_IDLE));
    EXPECT_EQ(tel_save.ringing, 0);

    TestWindows::sounds.clear();
    TelStart(1, 0);
    EXPECT_EQ(Frames(30), 0);
    EXPECT_EQ(Frames(2), 1) << "the ring phase ends and the telephone idles";
    EXPECT_TRUE(TelStatusCheck(TEL_IDLE));
    EXPECT_EQ(Frames(120), 0);
    EXPECT_EQ(Rings(), 1u);
}

TEST_F(Telephone, APauseRingsAgainAndTheRingingComesBackAfterALoad) {
    TelStart(1, 2);
    Frames(32);
    EXPECT_TRUE(TelStatusCheck(TEL_PAUSE));
    Frames(60);
    EXPECT_TRUE(TelStatusCheck(TEL_RINGING));
    Frames(1);
    EXPECT_EQ(Rings(), 2u);

    void* block = nullptr;
    ASSERT_EQ(TelGetSaveData(&block), 12);
    const TEL_SAVE saved = *static_cast<TEL_SAVE*>(block);
    TelInit();
    tel_save = saved;
    TelLoadRestore();
    EXPECT_TRUE(TelStatusCheck(TEL_RINGING));
    EXPECT_EQ(tel_ring.pause_sec, 2);
}

TEST_F(Telephone, ADoorIntoALouderRoomRaisesTheClassAndTheWayBackLowersIt) {
    EXPECT_EQ(TelRoomClass(48), 3);
    EXPECT_EQ(TelRoomClass(49), 2);
    EXPECT_EQ(TelRoomClass(59), 0);
    EXPECT_EQ(TelRoomClass(-1), 0);
    TelRingRaiseArea(48);
    EXPECT_EQ(tel_se.vol_class, -1) << "not ringing";
    TelStart(0, 0);
    Frames(2);
    EXPECT_EQ(tel_se.applied_class, 1);
    TelRingRaiseArea(48);  // the door opens
    Frames(1);
    EXPECT_EQ(tel_se.applied_class, 3);
    TelRingLowerArea(48);  // the room changed
    EXPECT_EQ(tel_se.vol_class, 3);
    TelRingRaiseArea(47);  // the way back
    EXPECT_EQ(tel_se.vol_class, 3);
    TelRingLowerArea(47);
    Frames(1);
    EXPECT_EQ(tel_se.applied_class, 1);
}

TEST_F(Telephone, TheVolumeCommandsKeepTheRingingAndATalkStopsOnASecondStart) {
    EventRelease();
    EventInit();
    ASSERT_TRUE(Install({{5, {.exec = EventJoin({Cmd(174, {0, 0, 0}), Cmd(176), Mark(1)})}}}));
    SetEventExeStatus(5);
    EventExe();
    EXPECT_TRUE(TelStatusCheck(TEL_RINGING));
    EXPECT_EQ(tel_se.vol_class, 0);
    Frames(3);
    EXPECT_TRUE(TelStatusCheck(TEL_RINGING));
    EventRelease();

    TelTalkStart(2);
    EXPECT_EQ(TelTalkIsExec(), 0) << "no such row";
    TelTalkStart(0);
    EXPECT_EQ(TelTalkIsExec(), 1);
    EXPECT_EQ(TelTalkMain(), 0);
    EXPECT_EQ(LayoutAnimGetSlot(0)->type, 6) << "the first window opens";
    EXPECT_EQ(LayoutAnimGetState(0), 1);
    TelTalkStart(1);
    EXPECT_EQ(TelTalkIsExec(), 1) << "stopped, nothing new";
    EXPECT_EQ(TelTalkMain(), 1);
    EXPECT_EQ(TelTalkIsEnd(), 1);
}

TEST_F(Telephone, ATalkWaitsForTheAreaMusicToFade) {
    TelMusic::playing = 1;
    TelTalkStart(0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TelTalkMain(), 0);
    EXPECT_EQ(LayoutAnimGetState(0), 0) << "no window while the music still plays";
    TelMusic::playing = 0;
    EXPECT_EQ(TelTalkMain(), 0);
    EXPECT_EQ(LayoutAnimGetSlot(0)->type, 6) << "the first window opens once it has faded";
}

// With all eight window slots taken, a talk's windows cannot open: their
// messages are passed over and the talk plays on to its end.
TEST_F(Telephone, ATalkWhoseWindowsFindNoSlotGoesOn) {
    TelMusic::playing = 0;
    for (int type : {0, 1, 2, 3, 4, 5, 7, 8}) ASSERT_GE(LayoutAnimStart(type, 0), 0);
    TelTalkStart(0);
    int frames = 0;
    while (TelTalkMain() == 0 && frames < 100) ++frames;
    EXPECT_EQ(TelTalkIsEnd(), 1);
    EXPECT_LT(frames, 100);
    EXPECT_EQ(LayoutAnimFindType(6), nullptr);
    Anim2dInit();
}

}  // namespace telephone_testCases
