// The mission screens in the screen harness: the mission page entered back
// from a run with its reward and its leave-with-save question, the sub-menu's
// album returning to the sub-menu, the end and result phases of a failed run,
// of the run that completes every best rank and of a group's last first
// result, and the loading screen's texts and digits. The screens' music is
// on the disc with its headers cut short: the stream player refuses it, and
// the start and result screens go on without it.
#include "game/outgame/mission_end.h"
#include "game/outgame/mission_list.h"
#include "game/outgame/mission_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/ccm_loading.h"
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/2d/message.h"
#include "game/common/cap_ctl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/phase12.h"
#include "game/outgame/mission.h"
#include "game/outgame/mission_shelt.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/mission_files.h"
#include "support/phase_handlers.h"
#include "support/screen_harness.h"
#include "support/sound_system.h"

namespace MissionScreenCases {

bool wrap_ingame = false;     // the in-game frame stands in while set
std::vector<int> preloads;    // music files preloaded
std::vector<unsigned> skips;  // the in-game update's skip flags

// A mission text printed whole: its group and number and where.
struct Line {
    int group, number, x, y;
};
std::vector<Line> lines;

void RecordLine(const DISP_STR* str) {
    for (int group : {100, 111})
        for (int number = 0; number < 150; ++number)
            if (str->text != nullptr && GetMsgDataAddr(group, number) == str->text) {
                lines.push_back({group, number, str->x, str->y});
                return;
            }
}

}  // namespace MissionScreenCases

extern "C" {
int __real__Z13SndBgmPreloadiiiiP10SND_3D_SETii(int, int, int, int, SND_3D_SET*, int, int);
int __wrap__Z13SndBgmPreloadiiiiP10SND_3D_SETii(int file, int volume, int pitch, int fade, SND_3D_SET* set, int loop,
                                                 int channel) {
    MissionScreenCases::preloads.push_back(file);
    return __real__Z13SndBgmPreloadiiiiP10SND_3D_SETii(file, volume, pitch, fade, set, loop, channel);
}
int __real__Z9PrintMsgZP8DISP_STRi(DISP_STR*, int);
int __wrap__Z9PrintMsgZP8DISP_STRi(DISP_STR* str, int one_line) {
    MissionScreenCases::RecordLine(str);
    return __real__Z9PrintMsgZP8DISP_STRi(str, one_line);
}
int __real__Z10IngameMainj(unsigned);
int __wrap__Z10IngameMainj(unsigned flags) {
    if (!MissionScreenCases::wrap_ingame) return __real__Z10IngameMainj(flags);
    MissionScreenCases::skips.push_back(flags);
    return 0;
}
// Of the in-game drawing only the screen fade and the layouts.
void __real__Z13IngameDrawSubj(unsigned);
void __wrap__Z13IngameDrawSubj(unsigned flags) {
    if (!MissionScreenCases::wrap_ingame) return __real__Z13IngameDrawSubj(flags);
    FadeMain();
    BpCtlMain();
}
}

namespace MissionScreenCases {

namespace {

using TestScreens::Harness;

enum : int {
    kAlbum = 8,
    kStory = 9,
    kAfterMission = 11,
    kQuestion = 12,
    kStoryStart = 29,
    kNormal = 32,
    kEnd = 50,
    kStartMenu = 55,
    kGameSave = 69,
    kResult = 77,
    kTop = 80,
    kMissionPage = 83,
    kList = 114,
    kSavePage = 115,
    kSub = 119,
};

uint16_t Decide() { return uint16_t(pad_key[0]); }
uint16_t Cancel() { return uint16_t(pad_key[1]); }

bool Hidden(int handle, int id) {
    const B2D_ITEM* item = B2dCtlFindItem(handle, id);
    return item == nullptr || (item->flags & B2D_ITEM_HIDDEN) != 0;
}

// Records of every mission of `group` {rank, value}.
void RecordAll(int group, int rank) {
    for (int n = 0; n < MissionGetNum(group); ++n) *MissionGetRecord(group, n) = {rank, 100};
}

// The start menu steps the layouts as it does under its pages.
void StartMenuFrame() {
    GetCmnFadeLayer()->Update();
    LayoutAnimMain();
    BpCtlMain();
    FadeMain();
}

class Missions : public Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        // The phases around the mission screens stand still.
        for (int phase : {kAlbum, kStory, kAfterMission, kQuestion, kStoryStart, kNormal, kStartMenu, kGameSave, kTop})
            StandIn(phase, phase == kStartMenu ? StartMenuFrame : nullptr);
        wrap_ingame = true;
        preloads.clear();
        skips.clear();
        lines.clear();
        MissionWrkInit();
        MissionCsrInit();
        *GetFinderModeWrk() = FINDER_MODE_WRK{};
        ingame_wrk.points = 0;
        title_start_flg = TITLE_START_FLG{0, 0, 1};
        // The start menu's loads of the mission page's layouts.
        BpCtlLoadReq(MissionListFile(), nullptr);
        BpCtlLoadReq(MISSION_LIST_BACK_FILE, nullptr);
        for (int i = 0; i < 20 && !(BpCtlIsDataReady(MissionListHandle()) == 1 &&
                                     BpCtlIsDataReady(MissionListBackHandle()) == 1);
             ++i) {
            Arrive();
            BpCtlFrameReset();
            BpCtlMain();
        }
        ASSERT_EQ(BpCtlIsDataReady(MissionListHandle()), 1) << BpCtlGetState(MissionListHandle());
        MissionListSetHooks();
    }
    void TearDown() override {
        BpCtlRelease(MissionListHandle());
        BpCtlRelease(MissionListBackHandle());
        MissionCsrRelease();
        delete GetExtraMissionShelt();
        CExtraMissionShelt::CarryRestore();
        SndSetVolume(0, 256);
        wrap_ingame = false;
        Harness::TearDown();
    }

    // The start menu (standing still) and the mission page entered from it,
    // as after a mission; false unless the list runs.
    static bool BackFromMission() {
        if (!Enter(kStartMenu)) return false;
        GetGPhaseCtrl()->SetNext(kMissionPage, 0);
        GetGPhaseCtrl()->Change();
        return StepUntil(kList) >= 0;
    }
    static bool FromTopPage() {
        if (!Enter(kTop)) return false;
        GetGPhaseCtrl()->SetNext(kMissionPage, 0);
        GetGPhaseCtrl()->Change();
        return StepUntil(kList) >= 0;
    }
    // The run of group.number ended (success or not) and its end entered
    // from play; false unless the result screen runs.
    static bool EndRun(int group, int number, bool success, int score = 0) {
        FinderModeWrkStart(nullptr, group, number);
        FINDER_MODE_WRK* run = GetFinderModeWrk();
        run->stop = 0;
        run->success = success ? 1 : 0;
        run->score = run->best_shot = score;
        if (!Enter(kNormal)) return false;
        GetGPhaseCtrl()->SetNext(kEnd, 0);
        GetGPhaseCtrl()->Change();
        return StepUntil(kResult, 200) >= 0;
    }
    // Decide on the result screen; the phase it requested.
    static int ConfirmResult() {
        Step(Decide());
        return GetGPhaseCtrl()->target;
    }
    // The phase-12 question answered as the player would.
    static void Answer(int answer) {
        ASSERT_GE(StepUntil(kQuestion), 0);
        const PHASE12_PARAM* q = Phase12GetParam();
        if (q->callback) q->callback(answer);
        const int next = answer == 1 ? q->next_phase : answer == 3 ? q->cancel_phase : q->no_phase;
        GetGPhaseCtrl()->SetNext(int16_t(next), 0);
        GetGPhaseCtrl()->Change();
    }

};

TEST_F(Missions, BackFromASuccessTheRewardIsAddedUpToTheCapAndCancelAsksToSave) {
    MissionGroupSetOpen(0);
    FinderModeWrkStart(nullptr, 1, 2);
    GetFinderModeWrk()->success = 1;
    ingame_wrk.points = 997000;  // the reward of 1.2 is 5000
    ASSERT_TRUE(BackFromMission());
    EXPECT_EQ(ingame_wrk.points, 999999u);
    EXPECT_EQ(MissionCsrGetGroup(), 1);
    EXPECT_EQ(MissionCsrGetNo(), 2);
    EXPECT_EQ(start_menu_mission_back, 1);

    // Cancel asks message 2 of group 100: yes saves, no leaves, cancel stays.
    Step(Cancel());
    EXPECT_EQ(GetGPhaseCtrl()->target, kQuestion);
    const PHASE12_PARAM* q = Phase12GetParam();
    EXPECT_EQ(q->group, 100);
    EXPECT_EQ(q->number, 2);
    EXPECT_EQ(q->next_phase, kSavePage);
    EXPECT_EQ(q->no_phase, kTop);
    EXPECT_EQ(q->cancel_phase, kList);
    EXPECT_EQ(start_menu_mission_quit, 1);
    Answer(3);
    ASSERT_GE(StepUntil(kList), 0) << "cancel keeps the list";
    EXPECT_EQ(start_menu_mission_quit, 0);

    Step(Cancel());
    Answer(2);
    ASSERT_GE(StepUntil(kTop), 0);
    EXPECT_FALSE(Changed(kSavePage, kGameSave)) << "no leaves without saving";
}

// The same question through phase 12 as the game runs it, with its own
// window. Shown, cancel on it keeps the list. Asked with no window slot
// free, nobody sees it and its cancel would keep the list, where cancel asks
// it again: it is taken as no, and the page is left for the top page
// without saving.
TEST_F(Missions, AfterAMissionAnUnseenSaveQuestionLeavesForTheTopPage) {
    TestPhases::Swap(kQuestion, {init_Phase12, nullptr, one_Phase12, nullptr, end_Phase12});
    FinderModeWrkStart(nullptr, 0, 0);
    ASSERT_TRUE(BackFromMission());

    Step(Cancel());
    ASSERT_GE(StepUntil(kQuestion), 0);
    for (int n = 0; n < 20; ++n) Step();
    const LAYOUT_ANIM* window = LayoutAnimFindType(5);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->state, 2);
    EXPECT_GE(window->handle, 0) << "shown";
    Step(Cancel());
    ASSERT_GE(StepUntil(kList), 0);
    EXPECT_TRUE(Changed(kQuestion, kList)) << "cancel on the question shown keeps the list";

    TestWindows::TakeEverySlot({5});
    Step(Cancel());
    EXPECT_GE(StepUntil(kTop, 60), 0) << "the page is left";
    EXPECT_TRUE(Changed(kQuestion, kTop));
    EXPECT_FALSE(Changed(kQuestion, kSavePage)) << "without saving";
}

TEST_F(Missions, FromTheTopPageNothingIsAddedAndCancelGoesBack) {
    FinderModeWrkStart(nullptr, 0, 0);
    GetFinderModeWrk()->success = 1;
    ASSERT_TRUE(FromTopPage());
    EXPECT_EQ(ingame_wrk.points, 0u);
    EXPECT_EQ(start_menu_mission_back, 0);
    Step(Cancel());
    ASSERT_GE(StepUntil(kTop), 0);
    EXPECT_FALSE(Changed(kList, kQuestion));
}

TEST_F(Missions, TheListNamesOnlyRanksZeroToFive) {
    *MissionGetRecord(0, 0) = {6, 100};  // as a damaged save could hold
    *MissionGetRecord(0, 1) = {5, 100};
    *MissionGetRecord(0, 2) = {2, 100};
    *MissionGetRecord(0, 3) = {-1, 100};
    ASSERT_TRUE(FromTopPage());
    lines.clear();
    Step();
    std::vector<int> ranks;
    for (const Line& l : lines)
        if (l.group == 100 && l.number >= 14 && l.number <= 22) ranks.push_back(l.number - 15);
    EXPECT_EQ(ranks, (std::vector<int>{5, 2}));
    // Both name columns, one row each of the group's four.
    int names = 0;
    for (const Line& l : lines) names += l.group == 111;
    EXPECT_EQ(names, 2 * 4);
}

TEST_F(Missions, TheAlbumFromTheSubMenuReturnsToTheSubMenu) {
    ASSERT_TRUE(FromTopPage());
    Press(PAD_SQUARE);
    ASSERT_GE(StepUntil(kSub), 0);
    Press(PAD_DOWN);
    EXPECT_EQ(MissionListSubEntry(), 1);
    Step(Decide());
    ASSERT_GE(StepUntil(kAlbum), 0);
    EXPECT_TRUE(Changed(kSavePage, kAlbum));
    // The album gives the way back to the page that linked it.
    GetGPhaseCtrl()->SetNext(kSavePage, 0);
    GetGPhaseCtrl()->Change();
    ASSERT_GE(StepUntil(kSub), 0);
    EXPECT_EQ(MissionListSubEntry(), 1);
}

TEST_F(Missions, DecideArmsTheMissionAndKeepsTheLoadedGame) {
    ASSERT_TRUE(FromTopPage());
    Press(PAD_DOWN);
    EXPECT_EQ(MissionCsrGetNo(), 1);
    Step(Decide());
    ASSERT_GE(StepUntil(kStoryStart), 0);
    EXPECT_EQ(GetFinderModeWrk()->group, 0);
    EXPECT_EQ(GetFinderModeWrk()->number, 1);
    EXPECT_EQ(GetFinderModeWrk()->stop, 1);
    EXPECT_EQ(title_start_flg.start_mode, 2);
    ASSERT_NE(GetExtraMissionShelt(), nullptr);
    EXPECT_EQ(GetExtraMissionShelt()->stored, 1);
}

// The refusal of a music file's stream, as the log names it.
std::string MusicRefused(int file) { return "cannot start body file " + std::to_string(file) + " (header size)"; }

TEST_F(Missions, AFailedRunRecordsNothingAndShowsTheFailedScreen) {
    const size_t refused = TestSound::LogCount(MusicRefused(4025));
    ASSERT_TRUE(EndRun(0, 0, false, 50000));
    EXPECT_EQ(TestSound::LogCount(MusicRefused(4025)), refused + 1) << "its music refused, the screen went on";
    EXPECT_EQ(MissionGetRecord(0, 0)->rank, MISSION_RANK_NONE);
    EXPECT_EQ(MissionGetRecord(0, 0)->value, -1);
    EXPECT_EQ(MissionEndScreenFile(), 4750);
    EXPECT_NE(std::find(preloads.begin(), preloads.end(), 4025), preloads.end());
    EXPECT_EQ(std::find(preloads.begin(), preloads.end(), 4023), preloads.end());
    EXPECT_NE(std::find(skips.begin(), skips.end(), 255u), skips.end()) << "play runs with every module skipped";
    EXPECT_EQ(ConfirmResult(), kAfterMission);
    ASSERT_GE(StepUntil(kAfterMission, 200), 0);
    // Back on the mission page: no reward.
    ASSERT_TRUE(BackFromMission());
    EXPECT_EQ(ingame_wrk.points, 0u);
}

TEST_F(Missions, TheRunThatCompletesEveryBestRankShowsClearThenBothNotices) {
    for (int g = 0; g < MISSION_GROUP_NUM; ++g) {
        RecordAll(g, MISSION_RANK_BEST);
        if (g < MISSION_GROUP_NUM - 1) MissionGroupSetOpen(g);
    }
    MissionGroupSetOpen(MISSION_GROUP_NUM - 1);
    *MissionGetRecord(0, 0) = {MISSION_RANK_NONE, -1};
    const size_t refused = TestSound::LogCount(MusicRefused(4023));
    ASSERT_TRUE(EndRun(0, 0, true, 40000));  // 0.0 judges the score: 40000 is rank 5
    EXPECT_EQ(TestSound::LogCount(MusicRefused(4023)), refused + 1) << "its music refused, the screen went on";
    EXPECT_EQ(MissionGetRecord(0, 0)->rank, MISSION_RANK_BEST);
    EXPECT_EQ(MissionEndScreenFile(), 4745);
    EXPECT_NE(std::find(preloads.begin(), preloads.end(), 4023), preloads.end());

    EXPECT_EQ(ConfirmResult(), kEnd) << "notice 1 is pending";
    ASSERT_GE(StepUntil(kResult), 0);
    EXPECT_EQ(mission_end_notice, 1);
    EXPECT_EQ(MissionEndScreenFile(), 4740);
    EXPECT_FALSE(Hidden(BpCtlGetHandleByFileNo(4740), 1019));
    EXPECT_TRUE(Hidden(BpCtlGetHandleByFileNo(4740), 1018));

    EXPECT_EQ(ConfirmResult(), kEnd) << "notice 0 is still unseen";
    EXPECT_EQ(MissionCompleteIsShown(1), 1);
    ASSERT_GE(StepUntil(kResult), 0);
    EXPECT_EQ(mission_end_notice, 0);
    EXPECT_TRUE(Hidden(BpCtlGetHandleByFileNo(4740), 1019));

    EXPECT_EQ(ConfirmResult(), kAfterMission);
    EXPECT_EQ(MissionCompleteIsShown(0), 1);
    int passes = 0;
    for (const TestScreens::Change& c : Changes()) passes += c.to == kResult;
    EXPECT_EQ(passes, 3);
}

TEST_F(Missions, AGroupsLastFirstResultShowsItsGroupItemAndTheNextTabOpens) {
    MissionGroupSetOpen(0);
    *MissionGetRecord(1, 0) = {3, 100};
    *MissionGetRecord(1, 1) = {2, 100};
    ASSERT_TRUE(EndRun(1, 2, true));  // 1.2 counts shots, fewer is better: none is rank 5
    const int clear = BpCtlGetHandleByFileNo(4745);
    EXPECT_FALSE(Hidden(clear, 1006)) << "group 1's item";
    EXPECT_FALSE(Hidden(clear, 1035));
    EXPECT_TRUE(Hidden(clear, 1005));
    EXPECT_FALSE(Hidden(clear, 1024)) << "rank 5";
    EXPECT_TRUE(Hidden(clear, 1023)) << "rank 0";
    EXPECT_FALSE(Hidden(clear, 1049)) << "the shot type's item";
    EXPECT_EQ(MissionGroupIsOpen(2), 0);

    EXPECT_EQ(ConfirmResult(), kAfterMission);
    ASSERT_GE(StepUntil(kAfterMission, 200), 0);
    EXPECT_EQ(MissionGroupIsOpen(2), 1);
    MissionListRefresh();
    EXPECT_FALSE(Hidden(MissionListHandle(), 1010)) << "group 2's tab";
    EXPECT_TRUE(Hidden(MissionListHandle(), 1011)) << "group 3 stays shut";
}

TEST_F(Missions, TheStartScreenWaitsItsSecondsThenStartsTheTimers) {
    // Frames from the start screen's first step to normal play.
    auto run = [] {
        FinderModeWrkStart(nullptr, 0, 0);
        if (!Enter(kNormal)) return -1;
        GetGPhaseCtrl()->SetNext(31, 0);
        GetGPhaseCtrl()->Change();
        if (StepUntil(31) < 0) return -1;
        const int frames = StepUntil(kNormal, 300);
        return GetFinderModeWrk()->stop == 0 ? frames : -1;
    };
    const size_t refused = TestSound::LogCount(MusicRefused(4021));
    const int ntsc = run();
    EXPECT_GT(ntsc, 90) << "a one-second fade and a two-second wait";
    EXPECT_EQ(TestSound::LogCount(MusicRefused(4021)), refused + 1) << "its music refused, the screen went on";
    EXPECT_NE(std::find(preloads.begin(), preloads.end(), 4021), preloads.end());
    EXPECT_NE(std::find(skips.begin(), skips.end(), 252u), skips.end());
    EXPECT_TRUE(Played("mission_start"));
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    const int pal = run();
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    // Five frames fewer of fading (the fade rounds its steps) and ten of
    // waiting at 25 frames a second.
    EXPECT_GE(ntsc - pal, 15);
    EXPECT_LE(ntsc - pal, 17);
}

TEST_F(Missions, TheLoadingScreenPlacesItsLinesAndDigits) {
    struct Case {
        int group, number, group_x;
    };
    for (const Case c : {Case{3, 1, 350}, Case{9, 0, 342}}) {
        FinderModeWrkStart(nullptr, c.group, c.number);
        CcmLoadingMission screen(CCM_LOADING_FILE_MISSION);
        for (int i = 0; i < 10; ++i) {
            BpCtlFrameReset();
            screen.Main();
            Arrive();
        }
        const int handle = BpCtlGetHandleByFileNo(CCM_LOADING_FILE_MISSION);
        const B2D_ITEM* group_digit = B2dCtlFindItem(handle, 1024 + c.group);
        const B2D_ITEM* number_digit = B2dCtlFindItem(handle, 1024 + c.number);
        ASSERT_NE(group_digit, nullptr);
        EXPECT_EQ(group_digit->parts[B2D_PART_X].current, c.group_x) << c.group;
        EXPECT_EQ(number_digit->parts[B2D_PART_X].current, 386) << c.group;
        EXPECT_EQ(number_digit->parts[B2D_PART_Y].current, 53) << c.group;
    }
    // Mission 9.0 (ordinal 23, no time limit, character 0, type 2): the
    // last frame's seven lines, 34 pixels apart.
    ASSERT_GE(lines.size(), 7u);
    const std::vector<Line> last(lines.end() - 7, lines.end());
    const int expect[7][2] = {{111, 6 * 23 + 1}, {100, 3 + 2}, {100, 22 + 0}, {111, 6 * 23 + 3},
                              {100, 40}, {111, 6 * 23 + 4}, {111, 6 * 23 + 5}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(last[i].group, expect[i][0]) << i;
        EXPECT_EQ(last[i].number, expect[i][1]) << i;
        EXPECT_EQ(last[i].y - last[0].y, 34 * i) << i;
        EXPECT_EQ(last[i].x, last[0].x) << i;
    }
    EXPECT_EQ(last[0].x, TestMission::X(1051));
    EXPECT_EQ(last[0].y, TestMission::Y(1051));
}

}  // namespace

}  // namespace MissionScreenCases
