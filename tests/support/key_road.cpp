#include "support/key_road.h"

#include "support/synthdisc.h"
#include "tools/gamedata/disc_writer.h"

#include "vantor/vantor_png.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace TestKeyRoad {

Road::Road(const TestDisplay::PrivateDisplay& display, pid_t pid, const std::filesystem::path& work)
    : display_(display), pid_(pid), log_(work / "vantor.log"), shots_(work / "shots") {}

bool Road::Wait(const TestProgram::Stage& stage, std::chrono::milliseconds limit) {
    std::vector<TestProgram::Stage> stages = passed_;
    stages.push_back(stage);
    watch = TestProgram::WaitForStages(pid_, log_, stages, limit);
    if (watch.reached != stages.size()) return false;
    passed_ = stages;
    return true;
}

bool Road::Reach(const TestProgram::Stage& stage, std::chrono::milliseconds limit) {
    if (Wait(stage, limit)) return true;
    Fail(stage, limit);
    return false;
}

bool Road::Type(const std::vector<std::string>& keys) {
    if (TestDisplay::Keys(display_, keys)) return true;
    failure = "xdotool could not type";
    return false;
}

bool Road::TypeUntil(const std::vector<std::string>& keys, const TestProgram::Stage& stage,
                     std::chrono::milliseconds again) {
    const auto deadline = std::chrono::steady_clock::now() + kStage;
    do {
        if (!Type(keys)) return false;
        if (Wait(stage, again)) return true;
    } while (!watch.ended && std::chrono::steady_clock::now() < deadline);
    return Reach(stage, 0ms);
}

bool Road::PressUntil(const std::string& key, const TestProgram::Stage& stage, bool keep_down) {
    const auto deadline = std::chrono::steady_clock::now() + kStage;
    do {
        if (!Run("xdotool keydown " + key)) return false;
        const bool reached = Wait(stage, kPressAgain);
        if (reached && keep_down) return true;
        if (!Run("xdotool keyup " + key)) return false;
        if (reached) return true;
    } while (!watch.ended && std::chrono::steady_clock::now() < deadline);
    return Reach(stage, 0ms);
}

bool Road::Hold(const std::string& key, bool down) {
    return Run(std::string("xdotool ") + (down ? "keydown " : "keyup ") + key);
}

std::filesystem::path Road::Shot(const std::string& name) {
    if (name != last_shot_) ++shots_taken_;
    last_shot_ = name;
    char file[64];
    std::snprintf(file, sizeof file, "%02d-%s.png", shots_taken_, name.c_str());
    const std::filesystem::path png = shots_ / file;
    if (!TestDisplay::Screenshot(display_, png, window)) ADD_FAILURE() << "no screenshot " << png;
    return png;
}

std::filesystem::path Road::ShotUntil(const std::string& name,
                                      const std::function<bool(const std::filesystem::path& shot)>& shows) {
    for (const auto until = std::chrono::steady_clock::now() + kStage; std::chrono::steady_clock::now() < until;) {
        const std::filesystem::path shot = Shot(name);
        if (shows(shot)) return shot;
    }
    return {};
}

bool Road::Run(const std::string& cmd) {
    if (std::system(display_.On(cmd + " >/dev/null 2>&1").c_str()) == 0) return true;
    failure = "\"" + cmd + "\" failed";
    return false;
}

void Road::Fail(const TestProgram::Stage& stage, std::chrono::milliseconds limit) {
    const std::string why = watch.ended ? "the program ended first (status " + std::to_string(watch.status) + ")"
                                        : "not within " + std::to_string(std::max(limit, kStage).count() / 1000) + " s";
    // The log's end and the window show where the program stood.
    size_t from = watch.log.size();
    for (int lines = 0; lines < 40 && from > 0; ++lines) from = watch.log.rfind('\n', from - 1);
    failure = "the road did not reach " + stage.name + " (\"" + stage.marker + "\"): " + why +
              "\nthe log ends:\n" + watch.log.substr(from == std::string::npos ? 0 : from);
    if (!watch.ended && !window.empty()) failure += "\nthe window then: " + Shot("not-reached").string();
}

std::string ToolsMissing() {
    std::string missing;
    for (const char* tool : {"xdotool", "xwd", "Xvfb"})
        if (!TestDisplay::Have(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing.empty() ? missing : missing + " missing (they come with scripts/deps.sh)";
}

namespace {

std::vector<std::pair<std::string, std::string>> ProgramEnv(
    const std::filesystem::path& work, const std::string& display,
    const std::vector<std::pair<std::string, std::string>>& more) {
    std::vector<std::pair<std::string, std::string>> env = {
        {"VANTOR_DATA_DIR", (work / "disc").string()}, {"VANTOR_AUTOPAD", ""}, {"DISPLAY", display}};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

}  // namespace

Session::Session(const std::filesystem::path& work, const std::vector<std::pair<std::string, std::string>>& env)
    : prepared(TestSynthDisc::PrepareRun(work)),
      display(work),
      pid(!prepared || display.name.empty()
              ? -1
              : TestProgram::Start({work.string() + "/", ProgramEnv(work, display.name, env), work})),
      running{pid},
      road(display, pid, work) {}

std::string Session::Error() const {
    if (!prepared) return "the synthetic disc could not be written";
    if (display.name.empty()) return "Xvfb did not start";
    if (pid <= 0) return "the program did not start";
    return {};
}

bool Session::ReachFirstScreen() {
    if (!road.Reach({"the language choice", "gphase: 1 -> 2"}, kStart)) return false;
    road.window = TestDisplay::FocusWindowOf(display, pid);
    if (road.window.empty()) road.failure = "the program's window was not found";
    return !road.window.empty();
}

int PixelsWhere(const std::filesystem::path& png, int x0, int y0, int w, int h,
                const std::function<bool(const uint8_t* rgb)>& is) {
    SDL_Surface* shot = Vantor_LoadPNG(png.c_str());
    if (!shot) return -1;
    int n = 0;
    const int y1 = y0 + std::min(h, shot->h - y0), x1 = x0 + std::min(w, shot->w - x0);
    for (int y = std::max(y0, 0); y < y1; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(shot->pixels) + size_t(y) * size_t(shot->pitch);
        for (int x = std::max(x0, 0); x < x1; ++x) n += is(row + 4 * x);
    }
    SDL_DestroySurface(shot);
    return n;
}

int PixelsWhere(const std::filesystem::path& png, const std::function<bool(const uint8_t* rgb)>& is) {
    return PixelsWhere(png, 0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), is);
}

namespace {

// Colours clearly not grey (the flags, the glow behind a name).
bool Coloured(const uint8_t* p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60; }
// The finder HUD's deep blue (the film counter), which no room shows.
bool FinderHud(const uint8_t* p) { return p[2] > 180 && p[0] < 110 && p[1] < 110; }
// The pale gold of the pause menu's highlighted row.
bool PauseHighlight(const uint8_t* p) { return p[0] > 190 && p[1] > 170 && p[2] > 120 && p[0] > p[2] + 40; }

// The pause menu once it is drawn with row `row` highlighted (0 Continue,
// 1 Options, 2 Quit): the menu takes the keys in the frame play asks for the
// pause, a frame or so before it is first drawn.
std::filesystem::path ShotPause(Road& road, const std::string& name, int row) {
    constexpr int kX = 245, kY = 177, kW = 152, kH = 32, kPitch = 35;
    return road.ShotUntil(name, [row](const std::filesystem::path& shot) {
        return PixelsWhere(shot, kX, kY + kPitch * row, kW, kH, PauseHighlight) >= kW * kH / 2;
    });
}

}  // namespace

bool ToTheFirstRoom(Session& session) {
    Road& road = session.road;
    // The language choice shows its flags and names once it has faded in.
    if (!session.ReachFirstScreen()) return false;
    EXPECT_FALSE(road.ShotUntil("language", [](const std::filesystem::path& shot) {
                         return PixelsWhere(shot, Coloured) >= 5000;
                     }).empty())
        << "the language choice shows no flags";
    if (!road.PressUntil("space", {"the language chosen", "gphase: 2 -> 3"})) return false;

    // The memory card holds no system data: the message, then the question,
    // answered "go on without loading".
    if (!road.Reach({"the card's questions", "gphase: 13 -> 14"})) return false;
    road.Shot("card");
    if (!road.TypeUntil({"space", "Left"}, {"the logos", "gphase: 14 -> 4"})) return false;
    // A key cuts the logos short.
    if (!road.PressUntil("space", {"the title", "gphase: 4 -> 15"})) return false;
    if (!road.Reach({"the title's top screen", "title: top screen up"})) return false;
    road.Shot("title");

    // START (Escape) opens the title menu; a new game on its first item,
    // then the difficulty, normal.
    if (!road.PressUntil("Escape", {"the title menu", "gphase: 15 -> 17"})) return false;
    if (!road.Reach({"the title menu up", "title: menu up on item 0"})) return false;
    road.Shot("title-menu");
    if (!road.PressUntil("space", {"a new game", "gphase: 17 -> 51"})) return false;
    if (!road.Reach({"the difficulty", "title: difficulty up on 1"})) return false;
    road.Shot("difficulty");
    if (!road.PressUntil("space", {"the difficulty chosen", "gphase: 51 -> 9"})) return false;

    // The first room, its opening camera move and the room camera.
    if (!road.Reach({"the first room", "gphase: 30 -> 32"})) return false;
    road.Shot("first-room");
    if (!road.Reach({"the opening camera move's end", "camVci: the event camera path ends"})) return false;
    if (!road.Reach({"the room camera", "map camera: the room camera takes the view"})) return false;
    // A stick pushed within a few frames of a camera cut keeps her facing,
    // so she walks once she has settled after the cut.
    return road.Reach({"settled after the cut to the room camera", "player: settled after the camera cut"});
}

bool ThroughTheDoorAndBack(Road& road) {
    // W pushes the left stick forward, away from the room camera; the
    // arrows are the d-pad, which moves her only with the tank controls.
    if (!road.PressUntil("w", {"a walk", "player: starts walking"}, true)) return false;
    road.Shot("walk");
    // W walks her on towards the far corner, to the first room's door in
    // the east wall, and Space (typed again and again) opens it once she
    // stands before it; forward takes her through (the door's camera looks
    // through the door) into the neighbour room.
    if (!road.TypeUntil({"space"}, {"the first room's door opened", "gphase: 32 -> 34"})) return false;
    if (!road.Reach({"through the door into the neighbour room", "door: through into room 2"})) return false;
    if (!road.Reach({"play resumed in the neighbour room", "gphase: 34 -> 32"})) return false;
    if (!road.Hold("w", false)) return false;
    road.Shot("neighbour-room");
    // A turns her left, to the wall that the neighbour's door is in, and
    // Space opens it; forward takes her back through it into the first room.
    if (!road.Hold("a", true)) return false;
    if (!road.TypeUntil({"space"}, {"the neighbour's door opened", "gphase: 32 -> 34"})) return false;
    if (!road.Hold("a", false) || !road.Hold("w", true)) return false;
    if (!road.Reach({"back through into the first room", "door: through into room 1"})) return false;
    if (!road.Reach({"play resumed in the first room", "gphase: 34 -> 32"})) return false;
    if (!road.Hold("w", false)) return false;
    road.Shot("first-room-again");
    return true;
}

bool PauseOptionsAndQuit(Road& road) {
    if (!road.PressUntil("e", {"the camera raised", "finder: raising the camera"})) return false;
    if (!road.Reach({"the finder", "finder: camera up"})) return false;
    // The finder's view comes up over a few frames after the camera is up.
    EXPECT_FALSE(road.ShotUntil("finder", [](const std::filesystem::path& shot) {
                         return PixelsWhere(shot, FinderHud) >= 200;
                     }).empty())
        << "the finder's HUD never showed";

    // The pause menu (SELECT, Tab); its second item opens the options, whose
    // Camera page (Q: the page before the first) has the camera view on its
    // first row: over the shoulder. The change reaches the settings file.
    // Each of the port's menus is typed into only once it says that it takes
    // the keys: the pause menu opens as play asks for the pause, before the
    // pause phase begins.
    if (!road.PressUntil("Tab", {"the pause menu", "Vantor RmlUi: the pause menu takes input"})) return false;
    if (!road.Reach({"the pause", "gphase: 32 -> 44"})) return false;
    EXPECT_FALSE(ShotPause(road, "pause", 0).empty()) << "the pause menu was not drawn with Continue highlighted";
    if (!road.Type({"Down", "Return"})) return false;
    if (!road.Reach({"the options", "Vantor RmlUi: the options menu takes input"})) return false;
    if (!road.Reach({"the options from the pause", "Vantor RmlUi: options open from the pause menu"})) return false;
    road.Shot("options");
    if (!road.Type({"q", "Return"})) return false;
    if (!road.Reach({"the change saved", "Vantor: saved settings to"})) return false;
    road.Shot("options-changed");
    if (!road.Type({"Escape"})) return false;
    if (!road.Reach({"the options closed", "Vantor RmlUi: options closed"})) return false;
    if (!road.Reach({"back to the pause menu", "Vantor RmlUi: the pause menu takes input"})) return false;
    EXPECT_FALSE(ShotPause(road, "pause-again", 1).empty()) << "the pause menu was not drawn with Options highlighted";

    // Escape resumes play; the pause again, and Quit with its confirmation
    // (Up wraps to Quit, Right picks "Yes") back to the title.
    if (!road.Type({"Escape"})) return false;
    if (!road.Reach({"play again", "gphase: 44 -> 32"})) return false;
    road.Shot("play-again");
    if (!road.PressUntil("Tab", {"the second pause menu", "Vantor RmlUi: the pause menu takes input"})) return false;
    if (!road.Reach({"the second pause", "gphase: 32 -> 44"})) return false;
    EXPECT_FALSE(ShotPause(road, "second-pause", 0).empty()) << "the pause menu was not drawn with Continue highlighted";
    if (!road.Type({"Up", "Return", "Right", "Return"})) return false;
    if (!road.Reach({"quit to the title", "gphase: 44 -> 5"})) return false;
    if (!road.Reach({"the title again", "title: top screen up"})) return false;
    road.Shot("title-again");
    return true;
}

std::string StopAfterTheRoad(Session& session, const std::filesystem::path& work) {
    const int status = TestProgram::Stop(session.pid, SIGTERM);
    session.running.pid = -1;
    EXPECT_EQ(status, 0);
    const std::string ini = TestData::ReadText(work / "vantor.ini");
    const size_t section = ini.find("[over_shoulder_camera]");
    const std::string camera =
        section == std::string::npos ? std::string() : ini.substr(section, ini.find("\n[", section + 1) - section);
    EXPECT_NE(camera.find("\nenabled = 1\n"), std::string::npos) << ini;
    const std::string log = TestData::ReadText(work / "vantor.log");
    for (const char* level : {"] [error", "] [critical"}) EXPECT_EQ(log.find(level), std::string::npos) << log;
    return log;
}

}  // namespace TestKeyRoad
