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
// ("tests/synthetic-disc/keys/shots" of the build).
#include "support/gamedata.h"
#include "support/key_road.h"
#include "support/program.h"
#include "support/program_stages.h"
#include "support/synthdisc.h"
#include "support/x_display.h"

#include "vantor/vantor_png.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace KeysRoadCases {

using namespace TestData;
using namespace std::chrono_literals;
using TestProgram::Stage;
using TestKeyRoad::PixelsWhere;
using TestKeyRoad::Road;

// Colours clearly not grey (the flags, the glow behind a name).
bool Coloured(const uint8_t* p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60; }
// The finder HUD's deep blue (the film counter), which no room shows.
bool FinderHud(const uint8_t* p) { return p[2] > 180 && p[0] < 110 && p[1] < 110; }
// The pale gold of the pause menu's highlighted row.
bool PauseHighlight(const uint8_t* p) { return p[0] > 190 && p[1] > 170 && p[2] > 120 && p[0] > p[2] + 40; }

// The pause menu once it is drawn with row `row` highlighted (0 Continue,
// 1 Options, 2 Quit): the menu takes the keys in the frame play asks for the
// pause, a frame or so before it is first drawn.
fs::path ShotPause(Road& road, const std::string& name, int row) {
    constexpr int kX = 245, kY = 177, kW = 152, kH = 32, kPitch = 35;
    return road.ShotUntil(name, [row](const fs::path& shot) {
        return PixelsWhere(shot, kX, kY + kPitch * row, kW, kH, PauseHighlight) >= kW * kH / 2;
    });
}

TEST(SyntheticDiscKeys, APlayerTakesTheRoadToPlayThroughThePauseMenusOptionsBackToPlayAndThroughTheDoorAndBack) {
    if (const std::string missing = TestKeyRoad::ToolsMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const auto start = std::chrono::steady_clock::now();
    const fs::path work = fs::current_path() / "synthetic-disc" / "keys";
    RecordProperty("screenshots", (work / "shots").string());
    TestKeyRoad::Session session(work);
    ASSERT_EQ(session.Error(), "");
    Road& road = session.road;

    // The language choice shows its flags and names once it has faded in.
    ASSERT_TRUE(session.ReachFirstScreen()) << road.failure;
    EXPECT_FALSE(road.ShotUntil("language", [](const fs::path& shot) { return PixelsWhere(shot, Coloured) >= 5000; }).empty())
        << "the language choice shows no flags";
    ASSERT_TRUE(road.PressUntil("space", {"the language chosen", "gphase: 2 -> 3"})) << road.failure;

    // The memory card holds no system data: the message, then the question,
    // answered "go on without loading".
    ASSERT_TRUE(road.Reach({"the card's questions", "gphase: 13 -> 14"})) << road.failure;
    road.Shot("card");
    ASSERT_TRUE(road.TypeUntil({"space", "Left"}, {"the logos", "gphase: 14 -> 4"})) << road.failure;
    // A key cuts the logos short.
    ASSERT_TRUE(road.PressUntil("space", {"the title", "gphase: 4 -> 15"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the title's top screen", "title: top screen up"})) << road.failure;
    road.Shot("title");

    // START (Escape) opens the title menu; a new game on its first item,
    // then the difficulty, normal.
    ASSERT_TRUE(road.PressUntil("Escape", {"the title menu", "gphase: 15 -> 17"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the title menu up", "title: menu up on item 0"})) << road.failure;
    road.Shot("title-menu");
    ASSERT_TRUE(road.PressUntil("space", {"a new game", "gphase: 17 -> 51"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the difficulty", "title: difficulty up on 1"})) << road.failure;
    road.Shot("difficulty");
    ASSERT_TRUE(road.PressUntil("space", {"the difficulty chosen", "gphase: 51 -> 9"})) << road.failure;

    // The first room, its opening camera move, a walk, through the door
    // into the neighbour room and back, and the camera raised.
    ASSERT_TRUE(road.Reach({"the first room", "gphase: 30 -> 32"})) << road.failure;
    road.Shot("first-room");
    ASSERT_TRUE(road.Reach({"the opening camera move's end", "camVci: the event camera path ends"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the room camera", "map camera: the room camera takes the view"})) << road.failure;
    // W pushes the left stick forward, away from the room camera; the
    // arrows are the d-pad, which moves her only with the tank controls. A
    // stick pushed within a few frames of a camera cut keeps her facing, so
    // she walks once she has settled after the cut.
    ASSERT_TRUE(road.Reach({"settled after the cut to the room camera", "player: settled after the camera cut"}))
        << road.failure;
    ASSERT_TRUE(road.PressUntil("w", {"a walk", "player: starts walking"}, true)) << road.failure;
    road.Shot("walk");
    // W walks her on towards the far corner, to the first room's door in
    // the east wall, and Space (typed again and again) opens it once she
    // stands before it; forward takes her through (the door's camera looks
    // through the door) into the neighbour room.
    ASSERT_TRUE(road.TypeUntil({"space"}, {"the first room's door opened", "gphase: 32 -> 34"})) << road.failure;
    ASSERT_TRUE(road.Reach({"through the door into the neighbour room", "door: through into room 2"})) << road.failure;
    ASSERT_TRUE(road.Reach({"play resumed in the neighbour room", "gphase: 34 -> 32"})) << road.failure;
    ASSERT_TRUE(road.Hold("w", false)) << road.failure;
    road.Shot("neighbour-room");
    // A turns her left, to the wall that the neighbour's door is in, and
    // Space opens it; forward takes her back through it into the first room.
    ASSERT_TRUE(road.Hold("a", true)) << road.failure;
    ASSERT_TRUE(road.TypeUntil({"space"}, {"the neighbour's door opened", "gphase: 32 -> 34"})) << road.failure;
    ASSERT_TRUE(road.Hold("a", false)) << road.failure;
    ASSERT_TRUE(road.Hold("w", true)) << road.failure;
    ASSERT_TRUE(road.Reach({"back through into the first room", "door: through into room 1"})) << road.failure;
    ASSERT_TRUE(road.Reach({"play resumed in the first room", "gphase: 34 -> 32"})) << road.failure;
    ASSERT_TRUE(road.Hold("w", false)) << road.failure;
    road.Shot("first-room-again");
    ASSERT_TRUE(road.PressUntil("e", {"the camera raised", "finder: raising the camera"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the finder", "finder: camera up"})) << road.failure;
    // The finder's view comes up over a few frames after the camera is up.
    EXPECT_FALSE(road.ShotUntil("finder", [](const fs::path& shot) { return PixelsWhere(shot, FinderHud) >= 200; }).empty())
        << "the finder's HUD never showed";

    // The pause menu (SELECT, Tab); its second item opens the options, whose
    // Camera page (Q: the page before the first) has the camera view on its
    // first row: over the shoulder. The change reaches the settings file.
    // Each of the port's menus is typed into only once it says that it takes
    // the keys: the pause menu opens as play asks for the pause, before the
    // pause phase begins.
    ASSERT_TRUE(road.PressUntil("Tab", {"the pause menu", "Vantor RmlUi: the pause menu takes input"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the pause", "gphase: 32 -> 44"})) << road.failure;
    EXPECT_FALSE(ShotPause(road, "pause", 0).empty())
        << "the pause menu was not drawn with Continue highlighted";
    ASSERT_TRUE(road.Type({"Down", "Return"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the options", "Vantor RmlUi: the options menu takes input"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the options from the pause", "Vantor RmlUi: options open from the pause menu"}))
        << road.failure;
    road.Shot("options");
    ASSERT_TRUE(road.Type({"q", "Return"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the change saved", "Vantor: saved settings to"})) << road.failure;
    road.Shot("options-changed");
    ASSERT_TRUE(road.Type({"Escape"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the options closed", "Vantor RmlUi: options closed"})) << road.failure;
    ASSERT_TRUE(road.Reach({"back to the pause menu", "Vantor RmlUi: the pause menu takes input"})) << road.failure;
    EXPECT_FALSE(ShotPause(road, "pause-again", 1).empty())
        << "the pause menu was not drawn with Options highlighted";

    // Escape resumes play; the pause again, and Quit with its confirmation
    // (Up wraps to Quit, Right picks "Yes") back to the title.
    ASSERT_TRUE(road.Type({"Escape"})) << road.failure;
    ASSERT_TRUE(road.Reach({"play again", "gphase: 44 -> 32"})) << road.failure;
    road.Shot("play-again");

    ASSERT_TRUE(road.PressUntil("Tab", {"the second pause menu", "Vantor RmlUi: the pause menu takes input"}))
        << road.failure;
    ASSERT_TRUE(road.Reach({"the second pause", "gphase: 32 -> 44"})) << road.failure;
    EXPECT_FALSE(ShotPause(road, "second-pause", 0).empty())
        << "the pause menu was not drawn with Continue highlighted";
    ASSERT_TRUE(road.Type({"Up", "Return", "Right", "Return"})) << road.failure;
    ASSERT_TRUE(road.Reach({"quit to the title", "gphase: 44 -> 5"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the title again", "title: top screen up"})) << road.failure;
    road.Shot("title-again");

    const int status = TestProgram::Stop(session.pid, SIGTERM);
    session.running.pid = -1;
    EXPECT_EQ(status, 0);
    const std::string ini = ReadText(work / "vantor.ini");
    const size_t section = ini.find("[over_shoulder_camera]");
    const std::string camera =
        section == std::string::npos ? std::string() : ini.substr(section, ini.find("\n[", section + 1) - section);
    EXPECT_NE(camera.find("\nenabled = 1\n"), std::string::npos) << ini;
    const std::string log = ReadText(work / "vantor.log");
    for (const char* level : {"] [error", "] [critical"}) EXPECT_EQ(log.find(level), std::string::npos) << log;
    RecordProperty("seconds", int(std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::steady_clock::now() - start).count()));
}

}  // namespace KeysRoadCases
