#include "support/key_road.h"

#include "support/synthdisc.h"

#include "vantor/vantor_png.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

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

Session::Session(const std::filesystem::path& work)
    : prepared(TestSynthDisc::PrepareRun(work)),
      display(work),
      pid(!prepared || display.name.empty() ? -1
                               : TestProgram::Start({work.string() + "/",
                                                     {{"VANTOR_DATA_DIR", (work / "disc").string()},
                                                      {"VANTOR_AUTOPAD", ""},
                                                      {"DISPLAY", display.name}},
                                                     work})),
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

}  // namespace TestKeyRoad
