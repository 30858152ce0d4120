// The road a new player takes on the synthetic disc, played with keys typed
// into the program's window (the keyboard's default bindings; no scripted
// pad, which would pass by the menus' keyboard path): the language choice,
// the memory card's questions, the title, a new game and its difficulty,
// the first room, a walk, through the first room's door into its neighbour
// and back through the neighbour's door, the camera raised, the port's pause
// menu, its options with a change on a page, back to the pause menu, play
// again, the pause again and Quit. Each stage waits
// for the log line that shows it, within a time-out of its own, and the
// test names the stage not reached. The option changed reaches the settings
// file; the screen is kept as a screenshot at each stage
// ("tests/synthetic-disc/keys/shots" of the build). The stretches are
// support/key_road's, which the road without a sound device takes too.
#include "support/key_road.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace KeysRoadCases {

namespace fs = std::filesystem;

TEST(SyntheticDiscKeys, APlayerTakesTheRoadToPlayThroughThePauseMenusOptionsBackToPlayAndThroughTheDoorAndBack) {
    if (const std::string missing = TestKeyRoad::ToolsMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const auto start = std::chrono::steady_clock::now();
    const fs::path work = fs::current_path() / "synthetic-disc" / "keys";
    RecordProperty("screenshots", (work / "shots").string());
    TestKeyRoad::Session session(work);
    ASSERT_EQ(session.Error(), "");
    TestKeyRoad::Road& road = session.road;

    ASSERT_TRUE(TestKeyRoad::ToTheFirstRoom(session)) << road.failure;
    ASSERT_TRUE(TestKeyRoad::ThroughTheDoorAndBack(road)) << road.failure;
    ASSERT_TRUE(TestKeyRoad::PauseOptionsAndQuit(road)) << road.failure;
    TestKeyRoad::StopAfterTheRoad(session, work);
    RecordProperty("seconds", int(std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::steady_clock::now() - start).count()));
}

}  // namespace KeysRoadCases
