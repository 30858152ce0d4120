// A road through the program played with keys typed into its window on a
// display of the test's own: stage after stage, each reached when its log
// marker shows after the markers of the stages before it, within a time-out
// of its own; a failure names the stage not reached and shows the end of the
// log. The window is kept as a numbered screenshot at the stages the test
// chooses.
#pragma once

#include "support/program_stages.h"
#include "support/x_display.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace TestKeyRoad {

using namespace std::chrono_literals;

// How long a stage may take once the one before it is reached: a sanitized
// build on a software GPU of a busy machine plays a few frames a second.
constexpr std::chrono::milliseconds kStage = 90s;
// How long a key is held down waiting for its effect before it is let go
// and pressed again: the game reads the keyboard once a frame, and a screen
// that is not up yet does not take a press. Taps are typed again sooner.
constexpr std::chrono::milliseconds kPressAgain = 3s, kTypeAgain = 1s;

class Road {
public:
    // The program `pid`, its log "vantor.log" in `work`, the screenshots
    // into "shots" of `work`.
    Road(const TestDisplay::PrivateDisplay& display, pid_t pid, const std::filesystem::path& work);

    // Waits for the stage; on failure `failure` names it.
    bool Reach(const TestProgram::Stage& stage, std::chrono::milliseconds limit = kStage);
    // Keys pressed one after the other, each held for a moment.
    bool Type(const std::vector<std::string>& keys);
    // Keys typed again every `again` until the stage is reached: for the
    // screens that come up by themselves, where a key typed too early is not
    // taken. A key that moves a cursor is typed again only after the
    // screen has had time to show that it took it.
    bool TypeUntil(const std::vector<std::string>& keys, const TestProgram::Stage& stage,
                   std::chrono::milliseconds again = kTypeAgain);
    // A key held down until the stage is reached, pressed again when it is
    // not taken: the game's own screens read the keyboard once a frame.
    bool PressUntil(const std::string& key, const TestProgram::Stage& stage);
    // A key held down from now on, or let go.
    bool Hold(const std::string& key, bool down);
    // The program's window as it is, kept under the next number and `name`
    // (a shot taken again under the last name replaces that one).
    std::filesystem::path Shot(const std::string& name);

    TestProgram::Watch watch;
    std::string failure;
    std::string window;  // the program's, once it is up

private:
    bool Run(const std::string& cmd);
    void Fail(const TestProgram::Stage& stage, const std::string& why);

    const TestDisplay::PrivateDisplay& display_;
    pid_t pid_;
    std::filesystem::path log_, shots_;
    std::vector<TestProgram::Stage> passed_;
    int shots_taken_ = 0;
    std::string last_shot_;
};

}  // namespace TestKeyRoad
