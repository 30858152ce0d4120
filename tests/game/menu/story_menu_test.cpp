// The story menu under the screen harness: the pages offered, the help
// lines, opening over play with its music, leaving to the phase it came
// from, and the camera page's phase running the camera menu to its close.
// The story phase and the play phases it returns to stand without their
// handlers.
#include "game/menu/story_menu.h"

#include <gtest/gtest.h>

#include "game/2d/menu_bg.h"
#include "game/common/lock_tbl.h"
#include "game/game_standin_log.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/ingame/soul_list.h"
#include "game/menu/ghost_list.h"
#include "game/outgame/finder.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/screen_harness.h"

#include <algorithm>
#include <string>
#include <vector>

// The menu pauses and resumes the event sounds: seen in the log, then done.
extern "C" {
void __real__Z12EvSoundPausev();
void __real__Z14EvSoundRestartv();
void __wrap__Z12EvSoundPausev() {
    StandinLog("EvSoundPause");
    __real__Z12EvSoundPausev();
}
void __wrap__Z14EvSoundRestartv() {
    StandinLog("EvSoundRestart");
    __real__Z14EvSoundRestartv();
}
}

namespace StoryMenuCases {

namespace {

constexpr uint32_t kRefuse = 0x1A9B0002;
constexpr int kMapLock = 27;

bool Logged(const char* name) {
    const auto& log = StandinLogGet();
    return std::find(log.begin(), log.end(), std::string(name)) != log.end();
}

std::vector<int> RowIds() {
    std::vector<int> ids;
    for (int row = 0; row < StoryMenuGetRowNum(); ++row) ids.push_back(StoryMenuGetRowId(row));
    return ids;
}

class StoryMenu : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        for (int phase : {9, 32, 34}) {
            Saved s{phase, ini_func[phase], pre_func[phase], one_func[phase], after_func[phase], end_func[phase]};
            saved_.push_back(s);
            ini_func[phase] = nullptr;
            pre_func[phase] = nullptr;
            one_func[phase] = phase == 9 ? nullptr : Yield;
            after_func[phase] = nullptr;
            end_func[phase] = nullptr;
        }
        *ItemGetCnt(8) = 0;
        ingame_wrk.world = 0;
        PlyrSetCurrent(0);
        StandinLogClear();
    }
    void TearDown() override {
        Harness::TearDown();
        for (const Saved& s : saved_) {
            ini_func[s.phase] = s.ini;
            pre_func[s.phase] = s.pre;
            one_func[s.phase] = s.one;
            after_func[s.phase] = s.after;
            end_func[s.phase] = s.end;
        }
        *ItemGetCnt(8) = 0;
        MenuListDelete(story_menu_list);
        story_menu_list = nullptr;
    }
    // The menu requested over play in phase `from`; true once its top page
    // runs.
    static bool Open(int from = 32) {
        if (!Enter(from)) return false;
        GetGPhaseCtrl()->SetNext(37, 0);
        GetGPhaseCtrl()->Change();
        return StepUntil(57, 200) >= 0;
    }

private:
    // The play phases let a requested change take place.
    static int Yield() { return 1; }
    struct Saved {
        int phase;
        GPHASE_INI_FUNC ini;
        GPHASE_PRE_FUNC pre;
        GPHASE_ONE_FUNC one;
        GPHASE_AFTER_FUNC after;
        GPHASE_END_FUNC end;
    };
    std::vector<Saved> saved_;
};

TEST_F(StoryMenu, TheSpiritGlassAddsTheCameraAndTheGhostList) {
    story_menu_list = StoryMenuListCreate();
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 1, 3, 4}));
    MenuListDelete(story_menu_list);
    *ItemGetCnt(8) = 1;
    story_menu_list = StoryMenuListCreate();
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 1, 2, 3, 4, 6}));
    EXPECT_EQ(StoryMenuGetRowPhase(2), 64);
    EXPECT_EQ(StoryMenuGetRowPhase(5), 63);
    EXPECT_EQ(StoryMenuGetRowPhase(6), -1);
    // Help lines: the page's own, 7 outside the list and for the locked map.
    EXPECT_EQ(StoryMenuGetHelpMsg(2), 2);
    EXPECT_EQ(StoryMenuGetHelpMsg(5), 6);
    EXPECT_EQ(StoryMenuGetHelpMsg(6), 7);
    EXPECT_EQ(StoryMenuGetHelpMsg(-1), 7);
    EXPECT_EQ(StoryMenuGetHelpMsg(0), 0);
    LockTblInc(kMapLock);
    EXPECT_EQ(StoryMenuGetHelpMsg(0), 7);
    EXPECT_EQ(StoryMenuGetHelpMsg(1), 1);
    LockTblDec(kMapLock);
    EXPECT_STREQ(StoryMenuGetItemLabelById(6), "R list");
    EXPECT_EQ(StoryMenuGetItemNum(), 7);
}

TEST_F(StoryMenu, OpensWithItsMusicAndLeavesToPlay) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Played("menu4-in"));
    EXPECT_EQ(story_menu_bgm_mode, 2);
    EXPECT_TRUE(Logged("EvSoundPause"));
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 1);
    Press(PAD_DOWN);
    EXPECT_TRUE(Sounded(SND_SE_CURSOR));
    EXPECT_EQ(StoryMenuGetCsrRow(), 1);
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Sounded(SND_SE_CANCEL));
    EXPECT_GE(StepUntil(32, 200), 0);
    EXPECT_TRUE(Changed(57, 32));
    EXPECT_TRUE(Played("menu4_cancel"));
    EXPECT_TRUE(Logged("EvSoundRestart"));
    EXPECT_EQ(story_menu_bgm_mode, 0);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 0);
    EXPECT_EQ(story_menu_list, nullptr);
}

TEST_F(StoryMenu, StartLeavesLikeCancelBackToTheDoor) {
    ingame_wrk.world = 1;  // the waking world: no menu music
    ASSERT_TRUE(Open(34));
    EXPECT_EQ(StoryMenuGetRetPhase(), 34);
    EXPECT_EQ(story_menu_bgm_mode, 0);
    EXPECT_FALSE(Logged("EvSoundPause"));
    Step(0x800);
    EXPECT_TRUE(Sounded(SND_SE_CANCEL));
    EXPECT_GE(StepUntil(34, 200), 0);
    EXPECT_TRUE(Changed(57, 34));
}

TEST_F(StoryMenu, TheMapOpenedDirectlyHasNoMusicAndNoBackdrop) {
    ASSERT_TRUE(Enter(32));
    GetGPhaseCtrl()->SetNext(58, 0);
    GetGPhaseCtrl()->Change();
    ASSERT_GE(StepUntil(58, 200), 0);
    EXPECT_EQ(story_menu_bgm_mode, 0);
    EXPECT_FALSE(Logged("EvSoundPause"));
    EXPECT_EQ(menu_bg.enabled, 0);
    EXPECT_FALSE(Played("menu4-in"));
}

TEST_F(StoryMenu, TheLockedMapIsRefused) {
    ASSERT_TRUE(Open());
    LockTblInc(kMapLock);
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(kRefuse));
    Step();
    EXPECT_EQ(Leaf(), 57);
    LockTblDec(kMapLock);
}

TEST_F(StoryMenu, TheCameraPageRunsTheCameraMenuAndComesBack) {
    *ItemGetCnt(8) = 1;
    for (int n : {0, 1}) GetPlyrCameraWrk(n)->ec = 0;
    ASSERT_TRUE(Open());
    Press(PAD_DOWN);
    Press(PAD_DOWN);
    ASSERT_EQ(StoryMenuGetCsrRow(), 2);
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(SND_SE_DECIDE));
    ASSERT_GE(StepUntil(64, 200), 0);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_TRUE(Played("cm_daisi_in"));
    Step(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(57, 200), 0);
    EXPECT_TRUE(Played("cn_daisi_out"));
    EXPECT_TRUE(Changed(64, 57));
    EXPECT_TRUE(Played("menu6-back"));
    for (int n : {0, 1}) EXPECT_EQ(GetPlyrCameraWrk(n)->ec, 1) << n;
}

// ---- The ghost list ---------------------------------------------------------------

class GhostList : public StoryMenu {
protected:
    void SetUp() override {
        StoryMenu::SetUp();
        SoulListInit();
        GetFinderStateWrk()->Init();
        *ItemGetCnt(8) = 1;
    }
    void TearDown() override {
        StoryMenu::TearDown();
        SoulListInit();
        GetFinderStateWrk()->Init();
    }
    // The menu opened and the ghost list (the last row) chosen.
    static bool OpenList() {
        if (!Open()) return false;
        Press(PAD_UP);
        Step(PAD_CROSS);
        return StepUntil(63, 200) >= 0 || Leaf() == 88;
    }
};

TEST_F(GhostList, TwoThresholdsAtOnceShowTheBonusPageTwice) {
    GetFinderStateWrk()->AddClear(0);  // the whole list counts
    for (int i = 0; i < 100; ++i) SoulListSetHave(i);
    ASSERT_TRUE(OpenList());
    ASSERT_GE(StepUntil(88, 100), 0);
    for (int i = 0; i < 5; ++i) Step();
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(88, 200), 0);  // back to the list, which finds the second
    EXPECT_EQ(soul_list_bonus[0], 1);
    EXPECT_EQ(soul_list_bonus[1], 0);
    EXPECT_GE(std::count(TestWindows::labels.begin(), TestWindows::labels.end(), "bonus_IN"), 2);
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(63, 200), 0);
    EXPECT_EQ(soul_list_bonus[1], 1);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(Leaf(), 63);
}

TEST_F(GhostList, ConfirmReadsACollectedEntryOnce) {
    SoulListSetHave(0);
    SoulListSetHave(1);
    SoulListSetRead(1);
    ASSERT_TRUE(OpenList());
    EXPECT_EQ(ghost_list_in, 0);  // entry 0 is not read: no panel
    TestWindows::ClearRecords();
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(SND_SE_DECIDE));
    EXPECT_TRUE(SoulListIsRead(0));
    EXPECT_TRUE(Played("G_list_IN"));
    EXPECT_EQ(ghost_list_in, 1);
    Step();
    Press(PAD_DOWN);  // entry 1, read: the panel stays
    TestWindows::ClearRecords();
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(SND_SE_DECIDE));
    EXPECT_FALSE(Played("G_list_IN"));
    Step();
    Press(PAD_DOWN);  // entry 2, not collected: refused, the panel goes
    EXPECT_TRUE(Played("G_list_OUT"));
    EXPECT_EQ(ghost_list_in, 0);
    Step(PAD_CROSS);
    EXPECT_TRUE(Sounded(0x1A9B0002));
    Step(PAD_TRIANGLE);
    EXPECT_GE(StepUntil(57, 200), 0);
    EXPECT_EQ(ghost_list_pic, nullptr);
}

TEST(GhostListText, MessagesOfAnEntry) {
    EXPECT_EQ(SoulListMsgNo(0, 0), 0);
    EXPECT_EQ(SoulListMsgNo(1, 5), 16);
    EXPECT_EQ(SoulListMsgNo(2, 216), 650);
}

}  // namespace

}  // namespace StoryMenuCases
