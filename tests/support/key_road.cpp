#include "support/key_road.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace TestKeyRoad {

Road::Road(const TestDisplay::PrivateDisplay& display, pid_t pid, const std::filesystem::path& work)
    : display_(display), pid_(pid), log_(work / "vantor.log"), shots_(work / "shots") {}

bool Road::Reach(const TestProgram::Stage& stage, std::chrono::milliseconds limit) {
    std::vector<TestProgram::Stage> stages = passed_;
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
        if (Reach(stage, again)) return true;
        if (watch.ended) return false;
    } while (std::chrono::steady_clock::now() < deadline);
    return Reach(stage, 0ms);
}

bool Road::PressUntil(const std::string& key, const TestProgram::Stage& stage) {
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

bool Road::Run(const std::string& cmd) {
    if (std::system(display_.On(cmd + " >/dev/null 2>&1").c_str()) == 0) return true;
    failure = "\"" + cmd + "\" failed";
    return false;
}

void Road::Fail(const TestProgram::Stage& stage, const std::string& why) {
    // The log's end shows where the program stood.
    size_t from = watch.log.size();
    for (int lines = 0; lines < 40 && from > 0; ++lines) from = watch.log.rfind('\n', from - 1);
    failure = "the road did not reach " + stage.name + " (\"" + stage.marker + "\"): " + why +
              "\nthe log ends:\n" + watch.log.substr(from == std::string::npos ? 0 : from);
}

}  // namespace TestKeyRoad
