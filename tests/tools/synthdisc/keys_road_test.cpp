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

// How long a stage may take once the one before it is reached: a sanitized
// build on a software GPU of a busy machine plays a few frames a second,
// and its first frame comes after the renderer's pipelines.
constexpr auto kStart = 240s, kStage = 90s;
// How long a key is held down waiting for its effect before it is let go
// and pressed again: the game reads the keyboard once a frame, and a screen
// that is not up yet does not take a press. Taps are typed again sooner.
constexpr auto kPressAgain = 3s, kTypeAgain = 1s;

// Pixels of a screenshot of which `is` holds; -1 when it cannot be read.
template <class Is>
int PixelsWhere(const fs::path& png, Is is) {
    SDL_Surface* shot = Vantor_LoadPNG(png.c_str());
    if (!shot) return -1;
    int n = 0;
    for (int y = 0; y < shot->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(shot->pixels) + size_t(y) * size_t(shot->pitch);
        for (int x = 0; x < shot->w; ++x) n += is(row + 4 * x);
    }
    SDL_DestroySurface(shot);
    return n;
}
// Colours clearly not grey (the flags, the glow behind a name).
int ColouredPixels(const fs::path& png) {
    return PixelsWhere(png, [](const uint8_t* p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60; });
}
// The finder HUD's deep blue (the film counter), which no room shows.
int FinderHudPixels(const fs::path& png) {
    return PixelsWhere(png, [](const uint8_t* p) { return p[2] > 180 && p[0] < 110 && p[1] < 110; });
}

// The road followed stage by stage: a stage is reached when its marker
// shows in the log after the markers of the stages reached before it.
class Road {
public:
    Road(const TestDisplay::PrivateDisplay& display, pid_t pid, const fs::path& work)
        : display_(display), pid_(pid), log_(work / "vantor.log"), shots_(work / "shots") {}

    // Waits for the stage; on failure `failure` names it.
    bool Reach(const Stage& stage, std::chrono::milliseconds limit = kStage) {
        std::vector<Stage> stages = passed_;
        stages.push_back(stage);
        watch = TestProgram::WaitForStages(pid_, log_, stages, limit);
        if (watch.reached == stages.size()) {
            passed_ = stages;
            return true;
        }
        Fail(stage, watch.ended ? "the program ended first (status " + std::to_string(watch.status) + ")"
                                : "not within " + std::to_string(limit.count() / 1000) + " s");
        return false;
    }
    // Keys pressed one after the other, each held for a moment.
    bool Type(const std::vector<std::string>& keys) {
        if (TestDisplay::Keys(display_, keys)) return true;
        failure = "xdotool could not type";
        return false;
    }
    // Keys typed again every little while until the stage is reached: for
    // the screens that come up by themselves, where a key typed too early is
    // not taken.
    bool TypeUntil(const std::vector<std::string>& keys, const Stage& stage) {
        const auto deadline = std::chrono::steady_clock::now() + kStage;
        do {
            if (!Type(keys)) return false;
            if (Reach(stage, kTypeAgain)) return true;
            if (watch.ended) return false;
        } while (std::chrono::steady_clock::now() < deadline);
        return Reach(stage, 0ms);
    }
    // A key held down until the stage is reached, pressed again when it is
    // not taken: the game's own screens read the keyboard once a frame.
    bool PressUntil(const std::string& key, const Stage& stage) {
        const auto deadline = std::chrono::steady_clock::now() + kStage;
        do {
            if (!Run("xdotool keydown " + key)) return false;
            const bool reached = Reach(stage, kPressAgain);
            if (!Run("xdotool keyup " + key)) return false;
            if (reached) return true;
            if (watch.ended) return false;
        } while (std::chrono::steady_clock::now() < deadline);
        return Reach(stage, 0ms);
    }
    // A key held down from now on, or let go.
    bool Hold(const std::string& key, bool down) { return Run(std::string("xdotool ") + (down ? "keydown " : "keyup ") + key); }
    // The program's window as it is, kept under the next number and `name`
    // (a shot taken again under the last name replaces that one).
    fs::path Shot(const std::string& name) {
        if (name != last_shot_) ++shots_taken_;
        last_shot_ = name;
        char file[64];
        std::snprintf(file, sizeof file, "%02d-%s.png", shots_taken_, name.c_str());
        const fs::path png = shots_ / file;
        if (!TestDisplay::Screenshot(display_, png, window)) ADD_FAILURE() << "no screenshot " << png;
        return png;
    }

    TestProgram::Watch watch;
    std::string failure;
    std::string window;  // the program's, once it is up

private:
    bool Run(const std::string& cmd) {
        if (std::system(display_.On(cmd + " >/dev/null 2>&1").c_str()) == 0) return true;
        failure = "\"" + cmd + "\" failed";
        return false;
    }
    void Fail(const Stage& stage, const std::string& why) {
        // The log's end shows where the program stood.
        size_t from = watch.log.size();
        for (int lines = 0; lines < 40 && from > 0; ++lines) from = watch.log.rfind('\n', from - 1);
        failure = "the road did not reach " + stage.name + " (\"" + stage.marker + "\"): " + why +
                  "\nthe log ends:\n" + watch.log.substr(from == std::string::npos ? 0 : from);
    }

    const TestDisplay::PrivateDisplay& display_;
    pid_t pid_;
    fs::path log_, shots_;
    std::vector<Stage> passed_;
    int shots_taken_ = 0;
    std::string last_shot_;
};

TEST(SyntheticDiscKeys, APlayerTakesTheRoadToPlayThroughThePauseMenusOptionsBackToPlayAndThroughTheDoorAndBack) {
    if (!TestDisplay::Have("xdotool") || !TestDisplay::Have("xwd") || !TestDisplay::Have("Xvfb")) {
        GTEST_SKIP() << "xdotool, xwd and Xvfb come with scripts/deps.sh";
    }
    const auto start = std::chrono::steady_clock::now();
    const fs::path work = fs::current_path() / "synthetic-disc" / "keys";
    ASSERT_TRUE(TestSynthDisc::PrepareRun(work));
    RecordProperty("screenshots", (work / "shots").string());
    const TestDisplay::PrivateDisplay display(work);
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    // No scripted pad, and no VANTOR_* setting override: with one the
    // settings are not saved.
    const pid_t pid = TestProgram::Start(
        {work.string() + "/", {{"VANTOR_DATA_DIR", (work / "disc").string()}, {"VANTOR_AUTOPAD", ""}, {"DISPLAY", display.name}}, work});
    ASSERT_GT(pid, 0);
    TestProgram::KillGuard running{pid};
    Road road(display, pid, work);

    // The language choice shows its flags and names once it has faded in.
    ASSERT_TRUE(road.Reach({"the language choice", "gphase: 1 -> 2"}, kStart)) << road.failure;
    road.window = TestDisplay::FocusWindowOf(display, pid);
    ASSERT_FALSE(road.window.empty());
    int coloured = 0;
    for (const auto until = std::chrono::steady_clock::now() + kStage;
         coloured < 5000 && std::chrono::steady_clock::now() < until;)
        coloured = ColouredPixels(road.Shot("language"));
    EXPECT_GE(coloured, 5000) << "the language choice shows no flags";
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
    // W pushes the left stick forward, away from the room camera; the
    // arrows are the d-pad, which moves her only with the tank controls.
    ASSERT_TRUE(road.PressUntil("w", {"a walk", "player: starts walking"})) << road.failure;
    ASSERT_TRUE(road.Hold("w", true)) << road.failure;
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
    int hud = 0;
    for (const auto until = std::chrono::steady_clock::now() + kStage;
         hud < 200 && std::chrono::steady_clock::now() < until;)
        hud = FinderHudPixels(road.Shot("finder"));
    EXPECT_GE(hud, 200) << "the finder's HUD never showed";

    // The pause menu (SELECT, Tab); its second item opens the options, whose
    // Camera page (Q: the page before the first) has the camera view on its
    // first row: over the shoulder. The change reaches the settings file.
    ASSERT_TRUE(road.PressUntil("Tab", {"the pause menu", "gphase: 32 -> 44"})) << road.failure;
    road.Shot("pause");
    ASSERT_TRUE(road.Type({"Down", "Return"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the options", "Vantor RmlUi: options open from the pause menu"})) << road.failure;
    road.Shot("options");
    ASSERT_TRUE(road.Type({"q", "Return"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the change saved", "Vantor: saved settings to"})) << road.failure;
    road.Shot("options-changed");
    ASSERT_TRUE(road.Type({"Escape"})) << road.failure;
    ASSERT_TRUE(road.Reach({"back to the pause menu", "Vantor RmlUi: options closed"})) << road.failure;
    road.Shot("pause-again");

    // Escape resumes play; the pause again, and Quit with its confirmation
    // (Up wraps to Quit, Right picks "Yes") back to the title.
    ASSERT_TRUE(road.Type({"Escape"})) << road.failure;
    ASSERT_TRUE(road.Reach({"play again", "gphase: 44 -> 32"})) << road.failure;
    road.Shot("play-again");

    ASSERT_TRUE(road.PressUntil("Tab", {"the second pause", "gphase: 32 -> 44"})) << road.failure;
    road.Shot("second-pause");
    ASSERT_TRUE(road.Type({"Up", "Return", "Right", "Return"})) << road.failure;
    ASSERT_TRUE(road.Reach({"quit to the title", "gphase: 44 -> 5"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the title again", "title: top screen up"})) << road.failure;
    road.Shot("title-again");

    const int status = TestProgram::Stop(pid, SIGTERM);
    running.pid = -1;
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
