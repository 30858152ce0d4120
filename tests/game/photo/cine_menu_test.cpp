// The film menu (phase 47) as an event asks for it from play, run by the
// phase controller over the in-game frame, with its layout absent from the
// disc: cancel leaves it back to play with its window closed and released;
// a pause asked for in a frame in which it shows no window runs under it,
// and continue goes on where the menu stood; with no window slot free its
// question answers cancel and plays no film.
#include "game/photo/cine_menu.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_msg.h"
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
    // Frames until `done` (at most `max`), the player answering as a player
    // does, every other frame: on the list cancel, or when `choose` decide
    // (a film) and yes to the question; decide (continue) while the pause's
    // window is open. Counts the times the list came up.
    static bool Play(const std::function<bool()>& done, bool choose = false, int max = 600) {
        for (int n = 0; n < max; ++n) {
            const int state = cine_menu.state;
            if (done()) return true;
            uint16_t key = 0;
            if (n % 2 == 0 && Leaf() == kFilmMenu && state == CINE_MENU_LIST)
                key = uint16_t(pad_key[choose ? 0 : 1]);
            // The question's cursor starts on no: left to yes, then decide.
            if (n % 2 == 0 && Leaf() == kFilmMenu && state == CINE_MENU_QUESTION)
                key = Anim2dMsgGetCsr() != 0 ? uint16_t(PAD_LEFT) : uint16_t(pad_key[0]);
            if (n % 2 == 0 && Leaf() == kPause && LayoutAnimFindType(4) != nullptr &&
                LayoutAnimFindType(4)->state == 2)
                key = uint16_t(pad_key[0]);
            Step(key);
            if (cine_menu.state == CINE_MENU_LIST && state != CINE_MENU_LIST) ++lists_;
        }
        return done();
    }
    static bool InPlay() { return Leaf() == kNormal && LeafRunning(); }
    static bool LeaveToPlay() { return Play(InPlay); }
    static inline int lists_ = 0;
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

// The in-game frame under the film menu takes the pause button while the
// menu shows no window: in its first frame, and in its fade-out after a film
// was chosen. The pause comes at once and runs under the menu, held as it
// stood; continue goes on from there: the list comes up once (a chosen
// film is not chosen again) and play comes back.
TEST_F(FilmMenuPhase, APauseRunsUnderItAndContinueGoesOnWhereItStood) {
    *ItemGetCnt(61) = 1;  // one film: row 1
    for (bool fade_out : {false, true}) {
        SCOPED_TRACE(fade_out ? "paused in its fade-out after the choice" : "paused in its first frame");
        lists_ = 0;
        CineMenuReq();
        Step();  // play gives way
        if (fade_out) {
            ASSERT_GE(StepUntil(kFilmMenu), 0);
            ASSERT_TRUE(Play([] { return cine_menu.state == CINE_MENU_FADE_OUT; }, true)) << "a film chosen";
        }
        Step(uint16_t(pad_key[kPauseKey]));
        const int held = cine_menu.state;
        EXPECT_EQ(held, fade_out ? CINE_MENU_FADE_OUT : CINE_MENU_OPEN_WINDOW);
        EXPECT_GE(StepUntil(kPause, 2), 0) << "the pause comes at once";
        EXPECT_EQ(CineMenuGetState(), 1) << "the menu is open under it";
        EXPECT_EQ(cine_menu.state, held) << "and held as it stood";
        ASSERT_TRUE(Play([] { return Leaf() == kFilmMenu && LeafRunning(); })) << "continue";
        EXPECT_EQ(cine_menu.state, held) << "back where it stood";
        EXPECT_TRUE(Play(InPlay)) << "back in play";
        EXPECT_EQ(lists_, 1) << "the list came up once";
        EXPECT_TRUE(Changed(kFilmMenu, kNormal));
        EXPECT_EQ(CineMenuGetState(), 0);
        EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
    }
    *ItemGetCnt(61) = 0;
}

// With every window slot taken the menu runs without its window: decide on
// a film asks the question nobody can see, which answers cancel, so the list
// comes back and no film is played; cancel then leaves to play.
TEST_F(FilmMenuPhase, AQuestionWithoutAWindowSlotIsCancelled) {
    *ItemGetCnt(61) = 1;  // one film: row 1
    for (int type : {0, 1, 2, 3, 4, 6, 7, 8}) LayoutAnimSetFlag(LayoutAnimStart(type, 0), LAYOUT_ANIM_HOLD);
    CineMenuReq();
    ASSERT_GE(StepUntil(kFilmMenu), 0);
    EXPECT_EQ(cine_menu.win, -1) << "no slot for its window";
    bool asked = false, chosen = false;
    for (int n = 0; n < 200 && !asked; ++n) {
        Step(n % 2 == 0 && cine_menu.state == CINE_MENU_LIST ? uint16_t(pad_key[0]) : 0);
        asked = cine_menu.state == CINE_MENU_QUESTION;
    }
    ASSERT_TRUE(asked) << "decide on the film asks the question";
    for (int n = 0; n < 200 && cine_menu.state != CINE_MENU_LIST; ++n) {
        Step(n % 2 == 0 && cine_menu.state == CINE_MENU_QUESTION ? uint16_t(pad_key[0]) : 0);
        chosen = chosen || cine_menu.state == CINE_MENU_CHOSEN;
    }
    EXPECT_FALSE(chosen) << "the film was played on a question nobody saw";
    EXPECT_EQ(cine_menu.state, CINE_MENU_LIST) << "back on the list";
    EXPECT_TRUE(LeaveToPlay());
    EXPECT_EQ(CineMenuGetState(), 0);
    LayoutAnimResetAll();
    *ItemGetCnt(61) = 0;
}

}  // namespace

}  // namespace CineMenuCases
