// The program without a sound device (SDL_AUDIODRIVER naming a driver that
// does not exist), played with keys on the synthetic disc: the keys road
// (support/key_road's stretches, as keys_road_test.cpp takes them) with, back
// in the first room from the neighbour's door, the story corner (R3, V on the
// keyboard): the real-time scene 12 with its sound stream, the spoken line
// whose caption holds until its voice stream ends, and at the next V the
// story movie with its sound track, each to its end. Sound time runs on the
// mixer's own clock: the scene starts once the area music has given its
// stream up, the line ends when its voice has played, and the movie's sound
// drains. The log says once that sound is off. Screenshots in
// "tests/synthetic-disc/no-sound/shots" of the build.
#include "support/key_road.h"
#include "tools/synthdisc/synthdisc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace NoSoundDeviceCases {

namespace fs = std::filesystem;
using TestKeyRoad::Road;

// The story corner's three parts, each to the log line of its end.
bool StoryCorner(Road& road) {
    const std::string key = "v";  // R3: the story corner's button
    if (!road.PressUntil(key, {"the story corner's scene asked for", "gphase: 32 -> 39"})) return false;
    if (!road.Reach({"the scene loading", "gphase: 39 -> 66"})) return false;
    if (!road.Reach({"the scene playing, its stream preloaded", "gphase: 66 -> 89"})) return false;
    road.Shot("scene");
    if (!road.Reach({"the scene played to its end", "gphase: 89 -> 32"})) return false;
    const std::string voice_end = "subtitle: the voice stream " + std::to_string(SynthDisc::kSpokenVoice) +
                                  " of category " + std::to_string(SynthDisc::kSpokenCategory) + " has ended";
    if (!road.Reach({"the spoken line to the end of its voice", voice_end})) return false;
    if (!road.PressUntil(key, {"the story movie asked for", "gphase: 32 -> 39"})) return false;
    if (!road.Reach({"the movie loading", "gphase: 39 -> 67"})) return false;
    if (!road.Reach({"the movie playing", "gphase: 67 -> 90"})) return false;
    if (!road.Reach({"the movie played to its end", "gphase: 90 -> 32"})) return false;
    road.Shot("after-the-movie");
    return true;
}

int Count(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

TEST(SyntheticDiscWithoutSound, TheKeysRoadAndTheStoryCornersSceneSpokenLineAndMoviePlayToTheirEnds) {
    if (const std::string missing = TestKeyRoad::ToolsMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const auto start = std::chrono::steady_clock::now();
    const fs::path work = fs::current_path() / "synthetic-disc" / "no-sound";
    RecordProperty("screenshots", (work / "shots").string());
    TestKeyRoad::Session session(work, {{"SDL_AUDIODRIVER", "vantor-no-such-driver"}});
    ASSERT_EQ(session.Error(), "");
    Road& road = session.road;

    ASSERT_TRUE(TestKeyRoad::ToTheFirstRoom(session)) << road.failure;
    ASSERT_TRUE(TestKeyRoad::ThroughTheDoorAndBack(road)) << road.failure;
    ASSERT_TRUE(StoryCorner(road)) << road.failure;
    ASSERT_TRUE(TestKeyRoad::PauseOptionsAndQuit(road)) << road.failure;
    const std::string log = TestKeyRoad::StopAfterTheRoad(session, work);
    EXPECT_NE(log.find("iop_voice: SDL_INIT_AUDIO failed"), std::string::npos) << "the program found a sound device";
    EXPECT_EQ(Count(log, "sound is off"), 1) << log;
    RecordProperty("seconds", int(std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::steady_clock::now() - start).count()));
}

}  // namespace NoSoundDeviceCases
