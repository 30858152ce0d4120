// The out-of-game background's cover and its release by kind.
#include "game/outgame/outgame_bg.h"

#include "game/2d/BpCtl.h"
#include "game/common/cap_ctl.h"
#include "support/screen_harness.h"

#include <gtest/gtest.h>

namespace {

// Runs the background on the harness's frames. Load brings it to an idle cover; from there the
// cases pick Frame, which only steps the layouts, or Draw, which also draws the background after
// each step.
class OutgameBg : public TestScreens::Harness {
protected:
    // A frame with the layouts stepped, as the screens' frames step them.
    static void Frame() {
        Step();
        BpCtlMain();
    }
    // Steps the load until the background and its cover have loaded.
    void Load(int kind, int file) {
        OutgameBgStart(kind, file, -1);
        // Gives up after 30 frames, so a load that never finishes fails the assert below instead
        // of hanging the run.
        for (int i = 0; i < 30 && !(OutgameBgIsLoaded() && OutgameBgLoadWait()); ++i) Frame();
        ASSERT_TRUE(OutgameBgIsLoaded() && OutgameBgLoadWait());
        ASSERT_EQ(OutgameBgGetCoverState(), OUTGAME_COVER_IDLE);
    }
    void Draw(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            OutgameBgDraw();
        }
    }
};

TEST_F(OutgameBg, DisablingDuringInLetsItEndThenPlaysOut) {
    Load(OUTGAME_BG_LAYOUT, 4654);
    OutgameBgEnable();
    // Enabling and one draw, with no frame stepped between them, must be enough to put the cover
    // in its in state.
    OutgameBgDraw();
    EXPECT_EQ(OutgameBgGetCoverState(), OUTGAME_COVER_IN);
    OutgameBgDisable();
    EXPECT_FALSE(OutgameBgIsStopped());
    int frames = 0;
    while (OutgameBgGetCoverState() == OUTGAME_COVER_IN && frames < 30) Draw(1), ++frames;
    EXPECT_GT(frames, 0);
    // The loop ends once the in state is left; within one more draw the disabled cover must be
    // playing out.
    Draw(1);
    EXPECT_EQ(OutgameBgGetCoverState(), OUTGAME_COVER_OUT);
    for (int i = 0; i < 30 && !OutgameBgIsStopped(); ++i) Frame();
    EXPECT_EQ(OutgameBgGetCoverState(), OUTGAME_COVER_IDLE);
    EXPECT_TRUE(Played("out"));
    OutgameBgRelease();
    EXPECT_EQ(OutgameBgGetKind(), OUTGAME_BG_NONE);
}

TEST_F(OutgameBg, TheStoppedTestWaitsWhileTheCoverIsEnabled) {
    Load(OUTGAME_BG_MOVIE, -1);
    OutgameBgEnable();
    // No frame is stepped between these polls, so asking repeatedly must not itself end the wait.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(OutgameBgIsStopped());
    OutgameBgDisable();
    for (int i = 0; i < 40 && !OutgameBgIsStopped(); ++i) Frame();
    EXPECT_TRUE(OutgameBgIsStopped());
}

TEST_F(OutgameBg, ReleasingAMenuBackgroundKeepsTheFadeLayer) {
    capCtl* fade = GetCmnFadeLayer();
    for (int kind : {OUTGAME_BG_MENU, OUTGAME_BG_MOVIE}) {
        fade->Show(3);
        OutgameBgStart(kind, kind == OUTGAME_BG_MENU ? 4548 : -1, -1);
        // Released straight after the start, without waiting for the load. The label set to 3
        // above survives the menu kind, while the movie kind resets it to -1.
        OutgameBgRelease();
        EXPECT_EQ(fade->label, kind == OUTGAME_BG_MENU ? 3 : -1) << kind;
        EXPECT_EQ(OutgameBgGetKind(), OUTGAME_BG_NONE);
    }
}

}  // namespace
