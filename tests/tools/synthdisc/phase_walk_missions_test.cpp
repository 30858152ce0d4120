// The phase walk's rows of the mission mode (support/phase_walk.h), with
// the unlock-everything assist (every group of missions open): the start
// menu's mission list, its sub-menu, its save page with the card save and
// the album, and the first mission started from the list and played with
// the mission road's steps (support/mission_road.h) to each of its ends:
// cleared to its results, failed by a game over, quit from the pause (the
// port's pause menu, and the game's own pause window when the menu host is
// off); back on the mission list, or from there to the top page with a
// save, or to the title. The walk's language is the first (0): the mission
// screens' layouts read are their files + 0.
#include "support/mission_road.h"
#include "support/phase_walk.h"
#include "support/synthdisc_game.h"

#include "game/ingame/ingame_wrk.h"
#include "game/outgame/mission.h"
#include "game/outgame/mission_end.h"

#include <gtest/gtest.h>

#include <vector>

namespace PhaseWalkMissionCases {

using namespace PhaseWalk;
using namespace TestMissionRoad;

// The mission screens' layouts: the list (read with its backdrop by the
// start menu as it opens), the loading screen's texts, the start screen,
// and the end phase's notice, clear and failed screens.
constexpr uint32_t kListFile = 4729, kListBackdrop = 4734, kLoadingTexts = 4735, kStartFile = 4755,
                   kNoticeFile = 4740, kClearFile = 4745, kFailedFile = 4750;
// What the first mission loads: its event script, its area's model pack
// and object pack (area 5), and the heroine's mission costume.
constexpr uint32_t kMissionScript = 2670, kAreaModels = 7338, kAreaObjects = 7340, kMissionCostume = 6522;
constexpr int kFirstMissionReward = 5000;
// What the save page's screens read: the card save's layout and its slots'
// window, the album's layout and music.
constexpr uint32_t kCardSaveLayout = 4607, kCardSaveSlots = 4842, kAlbumLayout = 4016, kAlbumMusic = 4015;

// The mission's record and the points before a row played it.
MISSION_RECORD g_record_before{};
int g_points_before = 0;
void KeepBefore() {
    g_record_before = *MissionGetRecord(0, 0);
    g_points_before = int(ingame_wrk.points);
}

// The mission played to its end phase, which shows `screen`.
bool EndsOn(uint32_t screen, bool (*end)(std::string*)) {
    KeepBefore();
    return Said(StartMission) && Said(end) && uint32_t(MissionEndScreenFile()) == screen;
}

// Cleared: the clear recorded with a rank, its reward with the list.
void ClearRecorded() {
    EXPECT_NE(MissionGetRecord(0, 0)->rank, MISSION_RANK_NONE) << "the clear was not recorded";
    EXPECT_EQ(int(ingame_wrk.points), g_points_before + kFirstMissionReward) << "the reward did not come with the list";
}
// Failed: nothing recorded, no reward.
void NothingRecorded() {
    EXPECT_EQ(MissionGetRecord(0, 0)->rank, g_record_before.rank) << "a failure changed the record";
    EXPECT_EQ(MissionGetRecord(0, 0)->value, g_record_before.value) << "a failure changed the record";
    EXPECT_EQ(int(ingame_wrk.points), g_points_before) << "a failure gave points";
}

// A mission played and quit from the pause, back on the list.
bool BackFromAMission() { return Said(StartMission) && Said(QuitMission) && Said(ResultToList); }

// The card save answered into the first slot; the save page then leads
// back to the sub-menu, and cancel there to the list.
bool SavedAndBack() {
    if (!Said(CardSave) || !Ready(kMissionSub)) return false;
    Tap(SDL_SCANCODE_E);
    return true;
}

// From the list: cancel, the top page; cancel there and yes: the title.
bool ListToTheTitle() {
    if (!Ready(kMissionList)) return false;
    Tap(SDL_SCANCODE_E);
    return Said(TopPageToTitle);
}

// From the list after a mission: cancel, no, the top page; cancel there and
// yes: the title.
bool LeftToTheTitle() { return Said(AskToLeave) && Said([](std::string* why) { return AnswerToLeave(false, why); }) &&
                               Said(TopPageToTitle); }

// From the list after a mission: cancel and yes, the save page's card save.
bool AskedToSave() {
    return BackFromAMission() && Said(AskToLeave) && Said([](std::string* why) { return AnswerToLeave(true, why); });
}

// The phases every mission goes through from the list to its play, and
// from its end back to the list.
const std::vector<int> kIntoPlay = {29, 30, 31, 32};
std::vector<int> Steps(std::vector<int> steps) {
    steps.insert(steps.end(), kIntoPlay.begin(), kIntoPlay.end());
    for (int back : {11, 55, 83}) steps.push_back(back);
    return steps;
}

const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = {
        // The start menu reads the list's layouts as it opens: the list's
        // row enters it from the title.
        {"MissionList",
         From::kTitle,
         {
             {"mission list", 114, "a new game with a clear behind it, the start menu's mission row",
              [] { return StartMenuFromTitle() && Said(MissionList); }, 900, Leave::kKeys,
              {9, 12, 17, 29, 51, 55, 80, 83}, {kListFile, kListBackdrop}, {}, nullptr, ListToTheTitle},
         },
         true},
        {"Missions",
         From::kMissionList,
         {
             // The player's first move, decide, takes the sub-menu's save.
             {"mission sub-menu", 119, "square on the mission list", [] { return Said(SubMenu); }, 1800, Leave::kKeys,
              {69, 115}, {}},
             {"mission save page: card save", 115, "square on the list, the sub-menu's save",
              [] { return Said([](std::string* why) { return SavePage(0, why); }); }, 900, Leave::kKeys, {69, 119},
              {kCardSaveLayout, kCardSaveSlots}, {}, nullptr, SavedAndBack},
             // The player's moves take the album's opening question to its
             // load.
             {"mission save page: album", 115, "square on the list, the sub-menu's album",
              [] { return Said([](std::string* why) { return SavePage(1, why); }); }, 1800, Leave::kKeys,
              {8, 24, 28, 78, 119}, {kAlbumLayout}, {kAlbumMusic}},
             {"mission start screen", 31, "decide on the list's first mission", [] { return Said(MissionStartScreen); },
              600, Leave::kItself, {29, 30, 32},
              {kMissionScript, kAreaModels, kAreaObjects, kMissionCostume, kLoadingTexts, kStartFile}},
             {"mission cleared: its results", 77,
              "the first mission started from the list, forward into its target square and the camera raised",
              [] { return EndsOn(kClearFile, ClearMission); }, 900, Leave::kKeys, Steps({50}),
              {kNoticeFile, kClearFile, kFailedFile}, {}, nullptr, nullptr, nullptr, ClearRecorded},
             {"mission failed by a game over", 50,
              "the first mission started from the list, back into its dark corner",
              [] { return EndsOn(kFailedFile, FailMission); }, 900, Leave::kKeys, Steps({77}),
              {kNoticeFile, kClearFile, kFailedFile}, {}, nullptr, nullptr, nullptr, NothingRecorded},
             // Without the menu host the pause runs the game's own window.
             {"mission quit from the pause window", 11,
              "the first mission started from the list, select, the pause window's quit and yes",
              [] { return Said(StartMission) && Said(QuitMission); }, 900, Leave::kItself, Steps({44}), {}},
             {"mission list after a mission: to the title", 114, "a mission quit from the pause, back on the list",
              BackFromAMission, 1800, Leave::kKeys, Steps({5, 12, 17, 44, 80}), {}, {}, nullptr, LeftToTheTitle},
             {"mission list after a mission: saved on leaving", 115,
              "a mission quit from the pause, back on the list, cancel and yes to its question", AskedToSave, 900,
              Leave::kKeys, Steps({12, 44, 69, 80, 114}), {}, {}, nullptr, [] { return Said(CardSave); }},
         },
         true,
         "",
         false,
         [] { return Said(MissionList); }},
        // The port's pause menu, as the program runs it (with the menu host);
        // with the mission's script and area absent it still leaves it.
        {"MissionPauseMenu",
         From::kMissionList,
         {
             {"mission quit from the pause menu", 11,
              "the first mission started from the list, select, the port's pause menu's quit and yes",
              [] { return Said(StartMission) && Said(QuitMission); }, 900, Leave::kItself, Steps({44}),
              {kMissionScript, kAreaModels, kAreaObjects}},
         },
         true,
         kSmallWindow,
         true,
         [] { return Said(MissionList); }},
    };
    return groups;
}
const bool kRegistered = Register(Groups);

TEST(PhaseWalk, MissionList) { WalkGroup("MissionList"); }
TEST(PhaseWalk, MissionListFilesAbsent) { WalkGroupWithout("MissionList"); }
TEST(PhaseWalk, Missions) { WalkGroup("Missions"); }
TEST(PhaseWalk, MissionsFilesAbsent) { WalkGroupWithout("Missions"); }
TEST(PhaseWalk, MissionPauseMenu) { WalkGroup("MissionPauseMenu"); }
TEST(PhaseWalk, MissionPauseMenuFilesAbsent) { WalkGroupWithout("MissionPauseMenu"); }

}  // namespace PhaseWalkMissionCases
