// A road through the program played with keys typed into its window on a
// display of the test's own: stage after stage, each reached when its log
// marker shows after the markers of the stages before it, within a time-out
// of its own; a failure names the stage not reached and shows the end of the
// log. The window is kept as a numbered screenshot at the stages the test
// chooses.
#pragma once

#include "support/program.h"
#include "support/program_stages.h"
#include "support/x_display.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TestKeyRoad {

using namespace std::chrono_literals;

// Until the program's first frame: a sanitized build on a software GPU of a
// busy machine builds the renderer's pipelines first.
constexpr std::chrono::milliseconds kStart = 240s;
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
    // The same, quietly: for a short wait tried again.
    bool Wait(const TestProgram::Stage& stage, std::chrono::milliseconds limit);
    // Keys pressed one after the other, each held for a moment.
    bool Type(const std::vector<std::string>& keys);
    // Keys typed again every `again` until the stage is reached: for the
    // screens that come up by themselves, where a key typed too early is not
    // taken. A key that moves a cursor is typed again only after the
    // screen has had time to show that it took it.
    bool TypeUntil(const std::vector<std::string>& keys, const TestProgram::Stage& stage,
                   std::chrono::milliseconds again = kTypeAgain);
    // A key held down until the stage is reached, pressed again when it is
    // not taken: the game's own screens read the keyboard once a frame. It
    // is let go then, or with `keep_down` stays down (a walk goes on without
    // a let-go and press between, which may fall into one frame).
    bool PressUntil(const std::string& key, const TestProgram::Stage& stage, bool keep_down = false);
    // A key held down from now on, or let go.
    bool Hold(const std::string& key, bool down);
    // The program's window as it is, kept under the next number and `name`
    // (a shot taken again under the last name replaces that one).
    std::filesystem::path Shot(const std::string& name);
    // Screenshots under `name` until `shows` holds for one (the screen has
    // come up, its pictures have faded in), within a stage's time-out: the
    // last one is kept and returned, empty when that never happened.
    std::filesystem::path ShotUntil(const std::string& name,
                                    const std::function<bool(const std::filesystem::path& shot)>& shows);

    TestProgram::Watch watch;
    std::string failure;
    std::string window;  // the program's, once it is up

private:
    bool Run(const std::string& cmd);
    // `failure` names the stage not reached after `limit` (or after a
    // stage's time-out, for the keys typed again and again) and shows the
    // log's end and a screenshot of the window.
    void Fail(const TestProgram::Stage& stage, std::chrono::milliseconds limit);

    const TestDisplay::PrivateDisplay& display_;
    pid_t pid_;
    std::filesystem::path log_, shots_;
    std::vector<TestProgram::Stage> passed_;
    int shots_taken_ = 0;
    std::string last_shot_;
};

// What a road needs and the machine lacks (xdotool, xwd, Xvfb), for the
// test's skip message; empty when it has them all.
std::string ToolsMissing();

// The program started as a player starts it, on a fresh copy of the
// synthetic disc written into `work` (also its user folder), on a display
// of its own, with keys and no scripted pad (which would pass by the
// menus' keyboard path) and no VANTOR_* setting override (with one the
// settings are not saved); `env` adds to its environment. It is killed when
// the session ends unless the test stopped it (`running.pid` set to -1).
struct Session {
    explicit Session(const std::filesystem::path& work,
                     const std::vector<std::pair<std::string, std::string>>& env = {});

    // Empty once the program runs; otherwise what did not start.
    std::string Error() const;
    // Waits for the boot's first screen (the language choice) within the
    // start's time-out and finds the program's window, which the keys go
    // to from then on; on failure `road.failure` says why.
    bool ReachFirstScreen();

    bool prepared;
    TestDisplay::PrivateDisplay display;
    pid_t pid;
    TestProgram::KillGuard running;
    Road road;
};

// The pixels of a screenshot's rectangle (x, y, w, h; window pixels) whose
// red, green and blue `is` holds for; -1 when it cannot be read.
int PixelsWhere(const std::filesystem::path& png, int x0, int y0, int w, int h,
                const std::function<bool(const uint8_t* rgb)>& is);
// The same over the whole screenshot.
int PixelsWhere(const std::filesystem::path& png, const std::function<bool(const uint8_t* rgb)>& is);

// The keys road's stretches (keys_road_test.cpp; taken again without a sound
// device by no_sound_device_test.cpp). Each is false, with `road.failure`
// naming the stage not reached, when it stops short; a screenshot that does
// not show what it should fails the case and the road goes on.
//
// The boot's choices (the first language, the memory card's question
// answered "go on without loading"), the title, a new game on normal, and
// the first room up to the heroine settled after the cut to the room camera.
bool ToTheFirstRoom(Session& session);
// A walk through the first room's door into its neighbour and back through
// the neighbour's door.
bool ThroughTheDoorAndBack(Road& road);
// The camera raised; the port's pause menu, its options with the camera
// view changed to over the shoulder, back to the pause menu and play; the
// pause again and Quit to the title.
bool PauseOptionsAndQuit(Road& road);
// Stops the program: it exits with status 0, the settings file holds the
// camera view changed, and the log no error. The log's text.
std::string StopAfterTheRoad(Session& session, const std::filesystem::path& work);

}  // namespace TestKeyRoad
