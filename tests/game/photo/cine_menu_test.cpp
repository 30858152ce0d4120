// The film menu (phase 47) as an event asks for it from play, run by the
// phase controller over the in-game frame, with no film held and its layout
// absent from the disc: cancel leaves it back to play with its window closed
// and released, also after a pause was asked for in a frame in which it
// showed no window.
#include "game/photo/cine_menu.h"

#include <gtest/gtest.h>

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/player/player.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/graph3d_layer.h"
#include "support/screen_harness.h"

namespace CineMenuCases {

namespace {

constexpr int kNormal = 32, kPause = 44, kFilmMenu = 47;
constexpr int kPauseKey = 25;

class FilmMenuPhase : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        TestData::StartGraph3d();  // the in-game frame's camera
        LockTblInit();
        plyr_ = ingame_wrk.plyr;
        PlyrSetCurrent(0);  // the pause's end settles her viewfinder
        for (int item = 60; item <= 68; ++item) *ItemGetCnt(item) = 0;
        StandIn(9);
        StandIn(kNormal);
        ASSERT_TRUE(Enter(kNormal));
    }
    void TearDown() override {
        ingame_wrk.plyr = plyr_;
        Harness::TearDown();
    }
    // Frames until play runs again (at most `max`), the player answering as
    // a player does: cancel while the film menu lists (every other frame),
    // decide (continue) while the pause's window is open.
    static bool LeaveToPlay(int max = 600) {
        for (int n = 0; n < max; ++n) {
            if (Leaf() == kNormal && LeafRunning()) return true;
            uint16_t key = 0;
            if (n % 2 == 0 && Leaf() == kFilmMenu && cine_menu.state == CINE_MENU_LIST) key = uint16_t(pad_key[1]);
            if (n % 2 == 0 && Leaf() == kPause && LayoutAnimFindType(4) != nullptr &&
                LayoutAnimFindType(4)->state == 2)
                key = uint16_t(pad_key[0]);
            Step(key);
        }
        return false;
    }
    PLYR_WRK* plyr_ = nullptr;
};

TEST_F(FilmMenuPhase, WithoutFilmsCancelLeavesToPlay) {
    CineMenuReq();
    ASSERT_GE(StepUntil(kFilmMenu), 0);
    EXPECT_EQ(CineMenuGetState(), 1);
    EXPECT_TRUE(LeaveToPlay());
    EXPECT_TRUE(Changed(kFilmMenu, kNormal));
    EXPECT_EQ(CineMenuGetState(), 0);
    EXPECT_EQ(LayoutAnimIsAnyActive(), 0) << "its window closed";
    EXPECT_EQ(BpCtlGetHandleByFileNo(4834), -1) << "and its layout released";
    EXPECT_EQ(PadStickDpadDepth(), 0);
    // A message as the other screens open it closes on the confirmation.
    const int message = Open(3);
    TestWindows::Fixture::Frame(uint16_t(pad_key[0]));
    EXPECT_EQ(LayoutAnimGetState(message), 3) << "no keep-open left behind";
}

// In its first frame the film menu has no window up yet, so the in-game
// frame under it takes the pause button: the pause comes when the menu has
// closed, and its continue reopens the film menu, which still goes back to
// play (not to the pause, which would come back to it again).
TEST_F(FilmMenuPhase, APauseTakenInItsFirstFrameComesBackToItAndItStillLeavesToPlay) {
    CineMenuReq();
    Step();                                  // play gives way
    Step(uint16_t(pad_key[kPauseKey]));      // the film menu's first frame
    ASSERT_EQ(Leaf(), kFilmMenu);
    EXPECT_EQ(GetGPhaseCtrl()->request, kPause) << "the in-game frame asked for the pause";
    EXPECT_TRUE(LeaveToPlay());
    EXPECT_TRUE(Changed(kFilmMenu, kPause));
    EXPECT_TRUE(Changed(kPause, kFilmMenu));
    EXPECT_TRUE(Changed(kFilmMenu, kNormal));
}

}  // namespace

}  // namespace CineMenuCases
