// The mission mode without the unlock-everything assist, played in-process
// on the synthetic disc from the game's own boot with keys (the phase walk
// walks its screens with the assist, in phase_walk_missions_test.cpp, with
// the same road's steps). The story's clear saved at its clear menu
// and loaded from the title opens the start menu with only the first group
// of missions; the first mission cleared gives its reward, which buys the
// first costume in the points shop, and the shop's save writes the card.
#include "support/child.h"
#include "support/mission_road.h"
#include "support/synthdisc.h"
#include "support/synthdisc_game.h"

#include "game/ingame/ingame_wrk.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "vantor/vantor_assists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace MissionsCases {

namespace fs = std::filesystem;
using namespace TestMissionRoad;

constexpr int kFirstMissionReward = 5000;
constexpr int kFirstCostumeSlot = 0;  // 5000 points, on sale from the first clear
constexpr int kBootFrames = 3000;

// A user folder of the case's own (its card starts empty), for the case
// and the copy of the program it runs in.
struct OwnUserFolder {
    const char* old = std::getenv("VANTOR_USER_DIR");
    const std::string kept = old ? old : "";
    explicit OwnUserFolder(const fs::path& folder) {
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder, ec);
        setenv("VANTOR_USER_DIR", (folder.string() + "/").c_str(), 1);
    }
    ~OwnUserFolder() {
        if (old) setenv("VANTOR_USER_DIR", kept.c_str(), 1);
        else unsetenv("VANTOR_USER_DIR");
    }
};

TEST(Missions, WithoutUnlockAllAMissionsRewardBuysInThePointsShopAndTheShopSaves) {
    const OwnUserFolder user(fs::current_path() / "missions" / "shop-user");
    TEST_CASE_APART();
    const fs::path disc = fs::current_path() / "missions" / "shop-disc";
    std::error_code ec;
    fs::remove_all(disc, ec);
    ASSERT_TRUE(TestSynthDisc::Generate(disc));
    std::string why;
    ASSERT_TRUE(TestSynthGame::Start(disc, &why)) << why;
    ASSERT_TRUE(TestSynthGame::BootToTitle(kBootFrames, &why)) << why;
    ASSERT_TRUE(TestSynthGame::NewGameFromTitle(kBootFrames, &why)) << why;
    ASSERT_TRUE(ClearTheStory(&why) && CardSave(&why) && ClearMenuToTitle(&why) && LoadToStartMenu(&why)) << why;

    ASSERT_TRUE(MissionList(&why)) << why;
    EXPECT_EQ(Vantor_AssistsUnlockAll(), 0);
    EXPECT_TRUE(MissionGroupIsOpen(0));
    for (int g = 1; g < MISSION_GROUP_NUM; ++g) EXPECT_FALSE(MissionGroupIsOpen(g)) << "group " << g;
    const int points = int(ingame_wrk.points);
    EXPECT_LT(points, kFirstMissionReward) << "the shop's purchase would not need the mission's reward";
    ASSERT_TRUE(StartMission(&why) && ClearMission(&why) && ResultToList(&why)) << why;
    EXPECT_EQ(int(ingame_wrk.points), points + kFirstMissionReward);

    // Back to the top page without saving, the shop's first costume bought
    // and saved to the card.
    ASSERT_TRUE(AskToLeave(&why) && AnswerToLeave(false, &why)) << why;
    EXPECT_EQ(GetFinderSlotWrk()->Get(kFirstCostumeSlot), FINDER_SLOT_OPEN);
    ASSERT_TRUE(BuyInShop(kFirstCostumeSlot, &why)) << why;
    EXPECT_EQ(int(ingame_wrk.points), points + kFirstMissionReward - 5000);
    TestSynthGame::ClearPhasesRan();
    ASSERT_TRUE(AskShopSave(&why) && CardSave(&why)) << why;
    EXPECT_TRUE(TestSynthGame::Until([] { return TestSynthGame::Running(kStartMenuTop); }, 900))
        << "the top page did not follow the save: " << TestSynthGame::Chain();
    for (int p : {int(kMessage), int(kShopSave), int(kCardSave)})
        EXPECT_TRUE(TestSynthGame::PhasesRan().count(p)) << "phase " << p << " did not run";
}

}  // namespace MissionsCases
