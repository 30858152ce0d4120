// The mission mode played in-process on the synthetic disc from the game's
// own boot, with keys, as a new player plays it: the start menu's missions,
// the list's sub-menu, its save page with the card save and the album, and
// the first mission started from the list and played to each of its three
// ends (raising the camera in its target square clears it, stepping into
// its dark corner ends it with a game over, the pause's quit leaves it),
// each back to the list, and from the list to the title. A mission whose
// files the disc lacks (its area, its script) must still be left by the
// pause, with the log naming what it lacks. Each case runs in a process of
// its own (the game starts once per process).
#include "support/child.h"
#include "support/gamedata.h"
#include "support/mission_road.h"
#include "support/synthdisc.h"
#include "support/synthdisc_game.h"

#include "game/ingame/ingame_wrk.h"
#include "game/2d/layout_msg.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/outgame/mission_end.h"
#include "game/system/gphase.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_assists.h"
#include "vantor/vantor_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace MissionsCases {

namespace fs = std::filesystem;
using namespace TestMissionRoad;

// The mission screens' layouts (+ language but the backdrop).
constexpr uint32_t kListLayout = 4729, kListBackdrop = 4734, kLoadingLayout = 4735, kNoticeLayout = 4740,
                   kClearScreen = 4745, kFailedScreen = 4750, kStartLayout = 4755;
constexpr int kFirstMissionReward = 5000;
constexpr int kBootFrames = 3000;

// The disc written into a folder of the case's own, with `absent` marked
// absent in its file table; the game started over it and booted to the
// title's top screen, with the menu host for the pause's menu.
void StartGame(const char* name, const std::vector<uint32_t>& absent = {}) {
    const fs::path disc = fs::current_path() / "missions" / name;
    std::error_code ec;
    fs::remove_all(disc, ec);
    ASSERT_TRUE(TestSynthDisc::Generate(disc));
    if (!absent.empty()) {
        std::vector<uint8_t> table = TestData::ReadFile(disc / "MURA3.FHD");
        const TestData::TableLayout l = TestData::LayoutOf(table);
        for (uint32_t f : absent) TestData::PutU32(table, l.sizes + 4 * f, 0xFFFFFFFFu);
        ASSERT_TRUE(TestData::WriteFile(disc / "MURA3.FHD", table));
    }
    std::string why;
    ASSERT_TRUE(TestSynthGame::Start(disc, &why)) << why;
    ASSERT_TRUE(StartMenuHost());
    ASSERT_TRUE(TestSynthGame::BootToTitle(kBootFrames, &why)) << why;
}

// With every group open (the unlock-everything assist), from the boot
// through the title's new game and the start menu onto the mission list.
void ToMissionList(const char* name, const std::vector<uint32_t>& absent = {}) {
    Vantor_AssistsSetUnlockAll(1);
    StartGame(name, absent);
    if (::testing::Test::HasFatalFailure()) return;
    std::string why;
    ASSERT_TRUE(StartMenuFromTitle(&why)) << why;
    ASSERT_TRUE(MissionList(&why)) << why;
}

std::string LogText() {
    Vantor_LogFlush();
    const char* path = Vantor_LogPath();
    return path ? TestData::ReadText(path) : std::string();
}

std::string Phases(const std::set<int>& phases) {
    std::string s;
    for (int p : phases) s += " " + std::to_string(p);
    return s;
}

// Every phase of `want` ran since the last Forget, none of `not_want`.
void ExpectRan(const std::vector<int>& want, const std::vector<int>& not_want = {}) {
    for (int p : want) EXPECT_TRUE(Ran().count(p)) << "phase " << p << " did not run; ran:" << Phases(Ran());
    for (int p : not_want) EXPECT_FALSE(Ran().count(p)) << "phase " << p << " ran; ran:" << Phases(Ran());
}

uint32_t Language() { return uint32_t(GetSysWrk()->GetLanguage()); }

// With every group open: the list, its sub-menu and back; the mission
// cleared (its clear screen, its record and reward), failed (the failed
// screen, the record kept), and quit from the pause; each back on the list;
// then the title.
TEST(Missions, TheFirstMissionPlayedToEachOfItsEndsAndBackToTheListThenTheTitle) {
    TEST_CASE_APART();
    ToMissionList("each-end");
    if (HasFatalFailure()) return;
    std::string why;
    for (int g = 0; g < MISSION_GROUP_NUM; ++g) EXPECT_TRUE(MissionGroupIsOpen(g)) << "group " << g;
    Forget();
    ASSERT_TRUE(SubMenuAndBack(&why)) << why;
    ExpectRan({kMissionSub, kMissionList});
    const int points = int(ingame_wrk.points);

    Forget();
    ASSERT_TRUE(StartMission(&why)) << why;
    ASSERT_TRUE(ClearMission(&why)) << why;
    EXPECT_EQ(uint32_t(MissionEndScreenFile()), kClearScreen + Language());
    ASSERT_TRUE(ResultToList(&why)) << why;
    ExpectRan({29, 30, kMissionStart, kNormal, kMissionEnd, kMissionResult, kBackFromMission, kMissionPage,
               kMissionList});
    ASSERT_NE(MissionGetRecord(0, 0), nullptr);
    const MISSION_RECORD cleared = *MissionGetRecord(0, 0);
    EXPECT_NE(cleared.rank, MISSION_RANK_NONE) << "the clear was recorded";
    EXPECT_EQ(int(ingame_wrk.points), points + kFirstMissionReward) << "the reward came with the list";

    // The mission screens' layouts were read and taken by the layout reader.
    const std::string log = LogText();
    for (uint32_t f : {kListLayout + Language(), kListBackdrop, kLoadingLayout + Language(), kStartLayout + Language(),
                       kNoticeLayout + Language(), kClearScreen + Language(), kFailedScreen + Language()}) {
        char read[16];
        std::snprintf(read, sizeof read, "[load] %04x ", f);
        EXPECT_NE(log.find(read), std::string::npos) << "layout " << f << " was not read";
        EXPECT_EQ(log.find("layout file " + std::to_string(f) + " is no layout"), std::string::npos) << f;
    }

    Forget();
    ASSERT_TRUE(StartMission(&why)) << why;
    ASSERT_TRUE(FailMission(&why)) << why;
    EXPECT_EQ(uint32_t(MissionEndScreenFile()), kFailedScreen + Language());
    ASSERT_TRUE(ResultToList(&why)) << why;
    ExpectRan({kMissionStart, kNormal, kMissionEnd, kMissionResult, kBackFromMission, kMissionList});
    EXPECT_EQ(MissionGetRecord(0, 0)->rank, cleared.rank) << "a failure records nothing";
    EXPECT_EQ(int(ingame_wrk.points), points + kFirstMissionReward) << "no reward for a failure";

    Forget();
    ASSERT_TRUE(StartMission(&why)) << why;
    ASSERT_TRUE(QuitMission(&why)) << why;
    ASSERT_TRUE(ResultToList(&why)) << why;
    ExpectRan({kMissionStart, kNormal, kPause, kBackFromMission, kMissionList}, {kMissionEnd, kMissionResult});

    Forget();
    ASSERT_TRUE(ListToTitle(&why)) << why;
    ExpectRan({kMessage, kStartMenuTop, kTitleMenu});
}

// The list's sub-menu: its save entry links the card save below the save
// page, its album entry the album; each is left with cancel back to the
// sub-menu.
TEST(Missions, TheSavePageLinksTheCardSaveAndTheAlbum) {
    TEST_CASE_APART();
    ToMissionList("save-page");
    if (HasFatalFailure()) return;
    std::string why;
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry == 0 ? "card save" : "album");
        Forget();
        ASSERT_TRUE(SavePage(entry, &why)) << why;
        ASSERT_TRUE(LeaveSavePage(&why)) << why;
        ExpectRan({kMissionSub, kMissionSave, entry == 0 ? kCardSave : kAlbum});
    }
}

// A damaged disc: the mission's area (its model pack and object pack) and
// its script are absent. The mission still starts, the log names the room it
// lacks and the script it goes without, and the pause's quit leaves it.
TEST(Missions, AMissionWhoseAreaAndScriptAreAbsentIsLeftByThePause) {
    TEST_CASE_APART();
    ToMissionList("files-absent", {2670, 7338, 7340});
    if (HasFatalFailure()) return;
    std::string why;
    const size_t from = LogText().size();
    ASSERT_TRUE(StartMission(&why)) << why;
    ASSERT_TRUE(QuitMission(&why)) << why;
    ASSERT_TRUE(ResultToList(&why)) << why;
    const std::string log = LogText().substr(from);
    EXPECT_NE(log.find("room 5 lacks its model pack (file 7338) and its object pack (file 7340)"), std::string::npos)
        << log;
    EXPECT_NE(log.find("event script file 2670 is missing"), std::string::npos) << log;
    EXPECT_NE(log.find("mission: no event script"), std::string::npos) << log;
}

// Without the unlock-everything assist. A first run clears the story and
// saves at its clear menu onto the card; a second run (another process over
// the same user folder, so the same card) loads that save: the start menu
// opens with only the first group of missions; the first mission cleared
// gives its reward, which buys the first costume in the points shop, and
// the shop's save writes the card.
constexpr int kFirstCostumeSlot = 0;  // 5000 points, on sale from the first clear

fs::path ShopDisc() { return fs::current_path() / "missions" / "shop-disc"; }

TEST_CHILD_ACTION("missions-clear-save", ClearAndSave) {
    std::string why;
    if (!TestSynthGame::Start(argument, &why) || !TestSynthGame::BootToTitle(kBootFrames, &why) ||
        !TestSynthGame::NewGameFromTitle(kBootFrames, &why)) {
        ADD_FAILURE() << why;
        return 1;
    }
    if (!ClearTheStory(&why) || !CardSave(&why)) ADD_FAILURE() << why;
    return TestChild::ChecksStatus();
}

TEST_CHILD_ACTION("missions-shop", LoadMissionAndShop) {
    std::string why;
    if (!TestSynthGame::Start(argument, &why) || !StartMenuHost() ||
        !TestSynthGame::BootToTitle(kBootFrames, &why)) {
        ADD_FAILURE() << why;
        return 1;
    }
    if (!LoadToStartMenu(&why) || !MissionList(&why)) {
        ADD_FAILURE() << why;
        return 1;
    }
    EXPECT_EQ(Vantor_AssistsUnlockAll(), 0);
    EXPECT_TRUE(MissionGroupIsOpen(0));
    for (int g = 1; g < MISSION_GROUP_NUM; ++g) EXPECT_FALSE(MissionGroupIsOpen(g)) << "group " << g;
    const int points = int(ingame_wrk.points);
    EXPECT_LT(points, kFirstMissionReward) << "the shop's purchase would not need the mission's reward";
    if (!StartMission(&why) || !ClearMission(&why) || !ResultToList(&why)) {
        ADD_FAILURE() << why;
        return 1;
    }
    EXPECT_EQ(int(ingame_wrk.points), points + kFirstMissionReward);
    // Back to the top page without saving, the shop's first costume bought.
    Forget();
    if (!PressUntil(SDL_SCANCODE_E, [] { return Running(kMessage); }, 600)) ADD_FAILURE() << "no question";
    EXPECT_EQ(GetFinderSlotWrk()->slot[kFirstCostumeSlot], 1) << "on sale";
    bool bought = false;
    // The list's question to save answered no: the top page.
    for (int n = 0; n < 20 && !Running(kStartMenuTop); ++n) {
        if (layout_msg.csr == 0) PressUntil(SDL_SCANCODE_RIGHT, [] { return Running(kStartMenuTop); }, 4);
        PressUntil(SDL_SCANCODE_SPACE, [] { return Running(kStartMenuTop); }, 8);
    }
    bought = BuyInShop(kFirstCostumeSlot, &why);
    EXPECT_TRUE(bought) << why;
    EXPECT_EQ(int(ingame_wrk.points), points + kFirstMissionReward - 5000);
    if (bought) {
        Forget();
        EXPECT_TRUE(ShopSave(&why)) << why;
        ExpectRan({kMessage, kShopSave, kCardSave, kStartMenuTop});
    }
    return TestChild::ChecksStatus();
}

TEST(Missions, WithoutUnlockAllAMissionsRewardBuysInThePointsShopAndTheShopSaves) {
    const fs::path user = fs::current_path() / "missions" / "shop-user";
    std::error_code ec;
    fs::remove_all(user, ec);
    fs::create_directories(user, ec);
    fs::remove_all(ShopDisc(), ec);
    ASSERT_TRUE(TestSynthDisc::Generate(ShopDisc()));
    const char* old = std::getenv("VANTOR_USER_DIR");
    const std::string kept = old ? old : "";
    setenv("VANTOR_USER_DIR", (user.string() + "/").c_str(), 1);
    const bool saved = TestChild::Passed("missions-clear-save", ShopDisc().string());
    const bool shop = saved && TestChild::Passed("missions-shop", ShopDisc().string());
    if (old) setenv("VANTOR_USER_DIR", kept.c_str(), 1);
    else unsetenv("VANTOR_USER_DIR");
    EXPECT_TRUE(saved) << "the story's clear was not saved (above)";
    EXPECT_TRUE(shop) << "the mission and the shop failed (above)";
}

}  // namespace MissionsCases
