// The pause with the game's own window (the menu host is off in tests): the
// darkened capture, continue back to the phase it came from, the options
// under the pause and the window reopened on them, quitting to the title or,
// in mission play, through phase 11; the pause's enable switch; and the
// game-clear phase over its sequence. With the menu host started: the port's
// menu acting on its choice once the options opened from it have closed.
#include "game/ingame/pause.h"

#include <gtest/gtest.h>

#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/pause_menu.h"
#include "game/common/cap_ctl.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/story_game_clear.h"
#include "game/outgame/GameClear.h"
#include "game/outgame/mission_shelt.h"
#include "game/player/player.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/menu_documents.h"
#include "support/menu_host.h"
#include "support/window_fixture.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_rml_options.h"
#include "vantor/vantor_rml_pause.h"

namespace PauseCases {

namespace {

class Pause : public TestWindows::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        GetGPhaseTree()->Init(gphase_tree_def);
        GetGPhaseCtrl()->Init();
        GetGPhaseCtrl()->current = 32;
        title_start_flg = TITLE_START_FLG{};
        title_start_flg.start_mode = 1;
        GetCmnFadeLayer()->Init();
        LockTblInit();
        PlyrSetCurrent(0);
    }
    void TearDown() override {
        end_Story_Pause();
        LayoutAnimResetAll();
        GetCmnFadeLayer()->Init();
        GetGPhaseCtrl()->Init();
        Fixture::TearDown();
    }
    // One pause frame with `pressed` newly pressed; its result.
    static int Press(uint16_t pressed = 0) {
        pad_wrk[0].pressed = pressed;
        pad_wrk[0].repeat = pressed;
        BpCtlFrameReset();
        const int r = one_Story_Pause();
        pad_wrk[0].pressed = 0;
        pad_wrk[0].repeat = 0;
        Arrive();
        return r;
    }
    // Pause frames until the window is open (state 2); the window's slot.
    static int WaitOpen() {
        const LAYOUT_ANIM* anim = LayoutAnimFindType(4);
        EXPECT_NE(anim, nullptr);
        if (anim == nullptr) return -1;
        for (int n = 0; n < 10 && anim->state != 2; ++n) Press();
        EXPECT_EQ(anim->state, 2);
        return anim->slot;
    }
    // Pause frames until the handler acts; false after `max` frames.
    static bool RunUntilActs(int max = 60) {
        for (int n = 0; n < max; ++n)
            if (Press() == 1) return true;
        return false;
    }
};

TEST_F(Pause, TheCaptureDarkensAsTheFadeLayerShows) {
    EXPECT_EQ(PauseCaptureLevel(0), 128) << "the fade layer hidden";
    EXPECT_EQ(PauseCaptureLevel(64), 103);
    EXPECT_EQ(PauseCaptureLevel(128), 77) << "the fade layer fully shown";
}

TEST_F(Pause, ContinueReturnsToThePhaseItCameFrom) {
    ASSERT_EQ(init_Story_Pause(), 1);
    WaitOpen();
    EXPECT_EQ(Press(PAD_CROSS), 0);
    ASSERT_TRUE(RunUntilActs());
    EXPECT_EQ(GetGPhaseCtrl()->request, 32);
    EXPECT_EQ(GetGPhaseCtrl()->link, 0);
    EXPECT_EQ(end_Story_Pause(), 1);
    EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
}

// Without its layout (every layout slot taken) the window shows nothing and
// nobody can answer it: within a few frames play goes on, also when the pause
// was reopened on the options. So it does when no window slot is free and
// the window never opens.
TEST_F(Pause, WithoutItsLayoutThePauseGoesBackToPlay) {
    std::vector<int> taken;
    for (int h = BpCtlLoadReq(4829, nullptr); h >= 0; h = BpCtlLoadReq(4829, nullptr)) taken.push_back(h);
    for (int from_options : {0, 1, 2}) {
        SCOPED_TRACE(from_options == 2 ? "no window slot" : from_options ? "reopened on the options" : "opened over play");
        if (from_options == 2)
            for (int type : {0, 1, 2, 3, 5, 6, 7, 8}) LayoutAnimSetFlag(LayoutAnimStart(type, 0), LAYOUT_ANIM_HOLD);
        ASSERT_EQ(init_Story_Pause(), 1);
        if (from_options) PauseMenuSetSel(1);
        ASSERT_TRUE(RunUntilActs(5));
        EXPECT_EQ(GetGPhaseCtrl()->request, 32);
        EXPECT_EQ(GetGPhaseCtrl()->link, 0);
        EXPECT_EQ(end_Story_Pause(), 1);
        if (from_options == 2) LayoutAnimClearAll();
        EXPECT_EQ(LayoutAnimIsAnyActive(), 0);
        GetGPhaseCtrl()->request = -1;
    }
    for (int h : taken) BpCtlRelease(h);
}

TEST_F(Pause, OptionsRunLinkedUnderThePauseWhichReopensOnThem) {
    ASSERT_EQ(init_Story_Pause(), 1);
    WaitOpen();
    Press(PAD_DOWN);
    Press(PAD_CROSS);
    ASSERT_TRUE(RunUntilActs());
    EXPECT_EQ(GetGPhaseCtrl()->request, 7);
    EXPECT_EQ(GetGPhaseCtrl()->link, 1);
    EXPECT_EQ(LayoutAnimIsAnyActive(), 0) << "closed while the options run";
    GetGPhaseCtrl()->request = -1;
    Press();  // back from the options
    EXPECT_EQ(PauseMenuGetSel(), 1) << "the window reopens on the options";
    EXPECT_NE(LayoutAnimFindType(4), nullptr);
}

// The options opened from the port's menu bring up the options background,
// whose layout loads only while the layouts are stepped; once the options
// have closed and the background is gone, the menu's next choice acts.
TEST_F(Pause, ThePortsMenuActsAgainOnceTheOptionsOpenedFromItHaveClosed) {
    ASSERT_TRUE(TestMenuHost::Start());
    GetCmnFadeLayer()->Load();  // as play has it: the background waits for it
    Arrive();
    ASSERT_EQ(init_Story_Pause(), 1);
    EXPECT_TRUE(Vantor_RmlPauseIsOpen());
    TestMenuDocuments::Press(SDLK_DOWN);
    TestMenuDocuments::Press(SDLK_RETURN);
    EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 1);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(Press(), 0) << "frame " << n << " under the options";
    TestMenuDocuments::Press(SDLK_ESCAPE);
    EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 0);
    TestMenuDocuments::Press(SDLK_ESCAPE);  // continue
    const bool acted = RunUntilActs(120);
    TestMenuHost::Stop();
    GetCmnFadeLayer()->Release();
    ASSERT_TRUE(acted) << "the pause never took the menu's choice";
    EXPECT_EQ(GetGPhaseCtrl()->request, 32);
}

// Play's frame asks for the pause: the port's menu opens with the request,
// so that keys pressed from then on, before the pause phase has begun, reach
// the menu and not play; the pause phase keeps the menu as the player left
// it. Other changes, and a frame that asks for none, open nothing.
TEST_F(Pause, KeysPressedOnceThePauseIsAskedForReachTheMenu) {
    ASSERT_TRUE(TestMenuHost::Start());
    GetCmnFadeLayer()->Load();
    Arrive();
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    ctrl->request = 37;
    EXPECT_EQ(PauseOpenOnRequest(1), 1);
    ctrl->request = 44;
    EXPECT_EQ(PauseOpenOnRequest(0), 0);
    EXPECT_FALSE(Vantor_RmlPauseIsOpen());
    EXPECT_EQ(PauseOpenOnRequest(1), 1);
    EXPECT_TRUE(Vantor_RmlPauseIsOpen());
    TestMenuDocuments::Press(SDLK_DOWN);
    EXPECT_EQ(Vantor_InputIsSuppressed(), 1) << "the menu has the keys: play's pad reads none of them";
    ctrl->request = -1;
    ASSERT_EQ(init_Story_Pause(), 1);
    TestMenuDocuments::Press(SDLK_RETURN);
    const bool options = Vantor_RmlOptionsIsOpen() == 1;
    TestMenuHost::Stop();
    GetCmnFadeLayer()->Release();
    EXPECT_TRUE(options) << "the menu lost the Down pressed before the pause phase began";
}

struct QuitCase {
    int mode;
    int phase;
    bool carry;
};

class PauseQuit : public Pause, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(PauseQuit, QuitGoesToTheTitleOrInMissionPlayThroughPhase11) {
    const QuitCase c = GetParam();
    title_start_flg.start_mode = c.mode;
    // The points are backed up when the mission's results are carried.
    ingame_wrk.points = 0;
    IngameWrkPointBackup(1);
    ingame_wrk.points = 1234;
    ASSERT_EQ(init_Story_Pause(), 1);
    WaitOpen();
    Press(PAD_UP);
    Press(PAD_CROSS);
    const int question = pause_menu.sub;
    for (int n = 0; n < 10 && LayoutAnimGetState(question) != 2; ++n) Press();
    Press(PAD_LEFT);
    Press(PAD_CROSS);  // "yes"
    ASSERT_TRUE(RunUntilActs());
    EXPECT_EQ(GetGPhaseCtrl()->request, c.phase);
    ingame_wrk.points = 0;
    IngameWrkPointBackup(0);
    EXPECT_EQ(ingame_wrk.points, c.carry ? 1234u : 0u);
    if (c.carry) CExtraMissionShelt::CarryRestore();
    ingame_wrk.points = 0;
}

INSTANTIATE_TEST_SUITE_P(Modes, PauseQuit, ::testing::Values(QuitCase{1, 5, false}, QuitCase{2, 11, true}));

TEST_F(Pause, PausingNeedsLock16OffAndNoWindow) {
    EXPECT_EQ(one_func[44], one_Story_Pause);
    EXPECT_EQ(one_func[42], one_Story_GameClear);
    EXPECT_EQ(IsPauseEnable(), 1);
    LockTblInc(16);
    EXPECT_EQ(IsPauseEnable(), 0);
    LockTblDec(16);
    Open(4);
    EXPECT_EQ(IsPauseEnable(), 0);
}

TEST_F(Pause, TheGameClearPhaseLeavesWhenItsSequenceEnds) {
    // A mission's clear ends the sequence in its first step.
    GameClearSetMode(4, 0);
    GetGPhaseCtrl()->request = -1;
    ASSERT_EQ(init_Story_GameClear(), 1);
    EXPECT_EQ(one_Story_GameClear(), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 11);
    EXPECT_EQ(end_Story_GameClear(), 1);
    GameClearSetMode(0, 0);
    GetGPhaseCtrl()->request = -1;
}

}  // namespace

}  // namespace PauseCases
