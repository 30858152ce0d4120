// The road from boot to play on the synthetic disc, driven by a scripted pad:
// boot, title, title menu, a new game, the loading, the in-game frame, the
// story menu over play with the HUD's layout, then the soft-reset chord back to the boot, and a
// quit. The run's screenshots stay in the build's test folder
// ("tests/synthetic-disc/road/shots"); the test names the stage the program
// did not reach within its time-out, and records which of the road's later
// sights the disc cannot show yet.
#include "support/gamedata.h"
#include "support/program.h"
#include "support/program_stages.h"
#include "support/synthdisc.h"

#include "vantor/vantor_png.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace RoadCases {

using namespace TestData;
using namespace std::chrono_literals;

// Pad reads (one a frame) of the script. The boot's two answers come first;
// decides every 40 frames then take the title, its menu's first item (a new
// game) and whatever the new game asks, and run out before play has begun on
// any machine (loading takes frames, not time). The stick is pushed for two
// seconds, START opens the story menu over play, and the soft-reset chord is
// held there for 90 frames, longer than the 60 it needs.
std::string RoadPresses() {
    std::string script = TestSynthDisc::AnswerPresses(120, 3, 8);
    for (int read = 400; read <= 760; read += 40) script += "," + std::to_string(read) + ":CROSS";
    script += ",900:LSUP*60,1000:START";
    for (const char* button : {"L1", "L2", "R1", "R2", "START", "SELECT"})
        script += ",1250:" + std::string(button) + "*90";
    return script;
}

std::vector<TestProgram::Stage> RoadStages() {
    std::vector<TestProgram::Stage> stages = TestSynthDisc::BootStages();
    const std::vector<TestProgram::Stage> play = {
        {"the title", "title: top screen up"},
        {"the title menu", "gphase: 15 -> 17"},
        {"a new game", "gphase: 17 -> 51"},
        {"the start of play", "gphase: 9 -> 29"},
        {"the loading", "gphase: 29 -> 30"},
        {"the loading screen's layout", "bin/data/loading_"},
        {"the in-game frame", "gphase: 30 -> 32"},
        {"the story menu over play", "gphase: 32 -> 37"},
        {"the HUD's layout under the menu", "bin/data/hud_"},
        {"the soft reset", "Vantor: soft reset"},
        {"the boot again", "gphase: -1 -> 0"},
        {"the controller check again", "gphase: 0 -> 1"},
    };
    stages.insert(stages.end(), play.begin(), play.end());
    return stages;
}

// The screenshot the log names first after `marker`, or an empty path.
fs::path ShotAfter(const std::string& log, const std::string& marker) {
    const size_t at = log.find(marker);
    if (at == std::string::npos) return {};
    const std::string tag = "[shot] ";
    const size_t shot = log.find(tag, at);
    if (shot == std::string::npos) return {};
    const size_t end = log.find('\n', shot);
    return log.substr(shot + tag.size(), end == std::string::npos ? std::string::npos : end - shot - tag.size());
}

// Pixels brighter than near-black in a screenshot; -1 when it cannot be read.
int LitPixels(const fs::path& png) {
    SDL_Surface* shot = png.empty() ? nullptr : Vantor_LoadPNG(png.c_str());
    if (!shot) return -1;
    int n = 0;
    for (int y = 0; y < shot->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(shot->pixels) + size_t(y) * size_t(shot->pitch);
        for (int x = 0; x < shot->w; ++x) n += row[4 * x] + row[4 * x + 1] + row[4 * x + 2] > 24;
    }
    SDL_DestroySurface(shot);
    return n;
}

TEST(SyntheticDiscRoad, ANewGameReachesPlayAndTheSoftResetReturnsToTheBoot) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path work = fs::current_path() / "synthetic-disc" / "road";
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "shots");
    ASSERT_TRUE(TestSynthDisc::Generate(work / "disc"));
    WriteText(work / "vantor.ini", "[window]\nwidth = 640\nheight = 448\n");
    RecordProperty("screenshots", (work / "shots").string());
    const pid_t pid = TestProgram::Start({work.string() + "/",
                                          {{"VANTOR_DATA_DIR", (work / "disc").string()},
                                           {"VANTOR_RENDER_RES", "native"},
                                           {"VANTOR_SHOT_DIR", (work / "shots").string()},
                                           {"VANTOR_SHOT_EVERY", "15"},
                                           {"VANTOR_AUTOPAD", RoadPresses()}},
                                          work});
    ASSERT_GT(pid, 0);
    const std::vector<TestProgram::Stage> stages = RoadStages();
    // Generous: a sanitized build on a software GPU plays a few frames a
    // second.
    const TestProgram::Watch watch = TestProgram::WaitForStages(pid, work / "vantor.log", stages, 600s);
    const int status = TestProgram::End(pid, watch, SIGTERM);
    ASSERT_EQ(watch.reached, stages.size()) << watch.Report(stages) << "\n" << watch.log;
    EXPECT_EQ(status, 0);
    for (const char* level : {"] [error", "] [critical"})
        EXPECT_EQ(watch.log.find(level), std::string::npos) << watch.log;

    // The title menu shows its first item.
    const fs::path title = ShotAfter(watch.log, "title: menu up on item 0");
    EXPECT_GT(LitPixels(title), 200) << title;
    // Play draws without failing; the disc holds no room and no player model
    // yet, so the room's frame is dark: what it shows is recorded, not
    // judged, until the disc has them.
    const fs::path room = ShotAfter(watch.log, "gphase: 30 -> 32");
    const int room_lit = LitPixels(room);
    EXPECT_GE(room_lit, 0) << room;
    RecordProperty("room_lit_pixels", room_lit);
    RecordProperty("not_reached", "the player drawn in the first room, the walk, the finder: the synthetic disc holds "
                                  "no room, player model or ghost yet");
}

}  // namespace RoadCases
