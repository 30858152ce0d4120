// The road from boot to play on the synthetic disc, driven by a scripted pad:
// boot, title, title menu, a new game, the loading, the first room's files,
// the in-game frame in that room, then (once the disc holds the player) the
// camera raised with a photograph taken and lowered again, and the walk; the
// port's pause menu opened by the pad and closed with Escape typed on the
// keyboard; the story menu over play with the HUD's layout, the soft-reset
// chord back to the boot, and a quit. The run's screenshots stay in the build's test
// folder ("tests/synthetic-disc/road/shots") and are judged: the title and
// the room are not blank, the player stands in the room and her pixels move
// with the walk, the walk changes the view, the finder is drawn with its
// HUD.
// The test names the stage the program did not reach within its time-out,
// and records which of the road's sights the disc cannot show yet.
#include "support/gamedata.h"
#include "support/program.h"
#include "support/program_stages.h"
#include "support/synthdisc.h"
#include "support/x_display.h"

#include "game/photo/hud_sprt.h"
#include "game/player/plyr_costume.h"
#include "vantor/vantor_png.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace RoadCases {

using namespace TestData;
using namespace std::chrono_literals;

// Pad reads (one a frame) of the script. The boot's two answers come first;
// decides every 40 frames then take the title, its menu's first item (a new
// game) and whatever the new game asks, and run out before play has begun on
// any machine (loading takes frames, not time). In play the first event's
// opening camera move runs out, the camera is raised, a photograph taken and
// the camera lowered; the stick is pushed for two seconds; SELECT opens the
// pause menu, which the test closes; START opens the story menu over play,
// and the soft-reset chord is held there for 90 frames, longer than the 60
// it needs. The walk begins well after the camera is down, so that a
// screenshot falls between them; the pause menu has about ten seconds to
// be closed before START.
constexpr int kRaise = 1000, kShutter = 1060, kLower = 1240, kWalk = 1320, kWalkReads = 60, kPause = 1440,
              kMenu = 1720, kReset = 1970;

std::string RoadPresses() {
    std::string script = TestSynthDisc::AnswerPresses(120, 3, 8);
    for (int read = 400; read <= 760; read += 40) script += "," + std::to_string(read) + ":CROSS";
    const auto at = [&](int read, const std::string& what) { script += "," + std::to_string(read) + ":" + what; };
    at(kRaise, "TRIANGLE");
    at(kShutter, "CROSS");
    at(kLower, "TRIANGLE");
    at(kWalk, "LSUP*" + std::to_string(kWalkReads));
    at(kPause, "SELECT");
    at(kMenu, "START");
    for (const char* button : {"L1", "L2", "R1", "R2", "START", "SELECT"}) at(kReset, std::string(button) + "*90");
    return script;
}

// The stages of play with the player in the room: the photograph taken
// with the camera raised (the photograph's phase), and play again.
const std::vector<TestProgram::Stage> kPlayerStages = {
    {"the photograph", "gphase: 32 -> 33"},
    {"play again after the photograph", "gphase: 33 -> 32"},
};

// The port's pause menu over play, which the test closes.
const TestProgram::Stage kPauseOpen = {"the pause menu", "gphase: 32 -> 44"};

std::vector<TestProgram::Stage> RoadStages(bool player) {
    std::vector<TestProgram::Stage> stages = TestSynthDisc::BootStages();
    const std::vector<TestProgram::Stage> play = {
        {"the title", "title: top screen up"},
        {"the title menu", "gphase: 15 -> 17"},
        {"a new game", "gphase: 17 -> 51"},
        {"the start of play", "gphase: 9 -> 29"},
        {"the loading", "gphase: 29 -> 30"},
        {"the loading screen's layout", "bin/data/loading_"},
        {"the first room's files", "bin/data/room_1.phf"},
        {"the in-game frame", "gphase: 30 -> 32"},
    };
    stages.insert(stages.end(), play.begin(), play.end());
    if (player) stages.insert(stages.end(), kPlayerStages.begin(), kPlayerStages.end());
    stages.insert(stages.end(), kPauseOpen);
    const std::vector<TestProgram::Stage> end = {
        {"play again after the pause menu", "gphase: 44 -> 32"},
        {"the story menu over play", "gphase: 32 -> 37"},
        {"the HUD's layout under the menu", "bin/data/hud_"},
        {"the soft reset", "Vantor: soft reset"},
        {"the boot again", "gphase: -1 -> 0"},
        {"the controller check again", "gphase: 0 -> 1"},
    };
    stages.insert(stages.end(), end.begin(), end.end());
    return stages;
}

// Whether the disc's file table lists file `number` (an absent file's size
// reads 0xffffffff).
bool DiscHolds(const fs::path& disc, uint32_t number) {
    std::ifstream in(disc / "MURA3.FHD", std::ios::binary);
    const std::vector<uint8_t> fhd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto word = [&](size_t at) -> uint32_t {
        if (at + 4 > fhd.size()) return 0;
        return uint32_t(fhd[at]) | uint32_t(fhd[at + 1]) << 8 | uint32_t(fhd[at + 2]) << 16 | uint32_t(fhd[at + 3]) << 24;
    };
    const uint32_t size = word(word(16) + 4 * size_t(number));
    return number < word(12) && size > 0 && size != 0xFFFFFFFFu;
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

// The screenshot the log names last before `marker`, or an empty path.
fs::path ShotBefore(const std::string& log, const std::string& marker) {
    const size_t at = log.find(marker);
    const std::string tag = "[shot] ";
    const size_t shot = at == std::string::npos ? std::string::npos : log.rfind(tag, at);
    if (shot == std::string::npos) return {};
    const size_t end = log.find('\n', shot);
    return log.substr(shot + tag.size(), end == std::string::npos ? std::string::npos : end - shot - tag.size());
}

// The log's offset just past the first `reached` stages' markers.
size_t PastStages(const std::string& log, const std::vector<TestProgram::Stage>& stages, size_t reached) {
    size_t at = 0;
    for (size_t i = 0; i < reached && i < stages.size(); ++i) {
        const size_t found = log.find(stages[i].marker, at);
        if (found == std::string::npos) break;
        at = found + stages[i].marker.size();
    }
    return at;
}

// When the next stage is a phase change "gphase: A -> B" and the game left
// phase A for another one since the stage before, that whole log line: the
// road went elsewhere and the stage will not come. Otherwise empty.
std::string WentElsewhere(const std::string& log, const std::vector<TestProgram::Stage>& stages, size_t reached) {
    if (reached >= stages.size()) return {};
    const std::string& marker = stages[reached].marker;
    const size_t arrow = marker.find(" -> ");
    if (marker.rfind("gphase: ", 0) != 0 || arrow == std::string::npos) return {};
    const std::string leaving = marker.substr(0, arrow + 4);
    const size_t found = log.find(leaving, PastStages(log, stages, reached));
    const size_t end = found == std::string::npos ? found : log.find('\n', found);
    if (end == std::string::npos) return {};  // none yet, or a line still being written
    const std::string line = log.substr(found, end - found);
    return line == marker ? std::string() : line;
}

// Follows the program through `stages` like TestProgram::WaitForStages, but
// gives up at once when the game takes another way than the next stage's.
struct Road {
    TestProgram::Watch watch;
    std::string elsewhere;  // the phase change taken instead, when it went astray
    std::string Report(const std::vector<TestProgram::Stage>& stages) const {
        if (elsewhere.empty()) return watch.Report(stages);
        return "did not reach " + stages[watch.reached].name + " (\"" + stages[watch.reached].marker +
               "\"): the log shows \"" + elsewhere + "\" instead";
    }
};

Road FollowRoad(pid_t pid, const fs::path& log, const std::vector<TestProgram::Stage>& stages,
                std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        Road road{TestProgram::WaitForStages(pid, log, stages, std::clamp(left, 0ms, std::chrono::milliseconds(1s))), {}};
        if (road.watch.reached == stages.size() || road.watch.ended) return road;
        road.elsewhere = WentElsewhere(road.watch.log, stages, road.watch.reached);
        if (!road.elsewhere.empty() || std::chrono::steady_clock::now() >= deadline) return road;
    }
}

// The screenshot taken at pad read `read` (every 15th frame has one): the
// one before it, or with `after` the one after it.
fs::path ShotOfRead(const fs::path& shots, int read, bool after) {
    const int frame = (read + (after ? 14 : 0)) / 15 * 15;
    char name[32];
    std::snprintf(name, sizeof name, "shot_%05d.png", frame);
    return shots / name;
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

// Pixels that differ clearly between two screenshots of one size; -1 when
// either cannot be read.
int ChangedPixels(const fs::path& a, const fs::path& b) {
    SDL_Surface* x = a.empty() ? nullptr : Vantor_LoadPNG(a.c_str());
    SDL_Surface* y = b.empty() ? nullptr : Vantor_LoadPNG(b.c_str());
    int n = -1;
    if (x && y && x->w == y->w && x->h == y->h) {
        n = 0;
        for (int r = 0; r < x->h; ++r) {
            const uint8_t* p = static_cast<const uint8_t*>(x->pixels) + size_t(r) * size_t(x->pitch);
            const uint8_t* q = static_cast<const uint8_t*>(y->pixels) + size_t(r) * size_t(y->pitch);
            for (int c = 0; c < 4 * x->w; c += 4)
                n += std::abs(p[c] - q[c]) + std::abs(p[c + 1] - q[c + 1]) + std::abs(p[c + 2] - q[c + 2]) > 48;
        }
    }
    if (x) SDL_DestroySurface(x);
    if (y) SDL_DestroySurface(y);
    return n;
}

// The pixels of a screenshot along a row from x0 to x1 that show a colour
// (each channel within 24); -1 when the shot cannot be read.
int PixelsOfColour(const fs::path& png, int x0, int x1, int y, const HUD_LOOK& colour) {
    SDL_Surface* shot = png.empty() ? nullptr : Vantor_LoadPNG(png.c_str());
    if (!shot) return -1;
    int n = 0;
    if (y >= 0 && y < shot->h) {
        const uint8_t* row = static_cast<const uint8_t*>(shot->pixels) + size_t(y) * size_t(shot->pitch);
        for (int x = std::max(x0, 0); x < std::min(x1, shot->w); ++x) {
            const uint8_t* p = row + 4 * x;
            n += std::abs(p[0] - colour.r) <= 24 && std::abs(p[1] - colour.g) <= 24 && std::abs(p[2] - colour.b) <= 24;
        }
    }
    SDL_DestroySurface(shot);
    return n;
}

// Whether a pixel shows the heroine: the synthetic disc dresses her in a
// strong warm red, which neither the room's pale walls nor its floor come
// near.
bool HeroinePixel(const uint8_t* p) { return p[0] > 120 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }

// The heroine's pixels in a screenshot, and the pixels that are hers in one
// of two screenshots but not in the other; -1 when a shot cannot be read.
struct HeroineSight {
    int pixels = -1, moved = -1;
};
HeroineSight Heroine(const fs::path& a, const fs::path& b) {
    SDL_Surface* x = a.empty() ? nullptr : Vantor_LoadPNG(a.c_str());
    SDL_Surface* y = b.empty() ? nullptr : Vantor_LoadPNG(b.c_str());
    HeroineSight sight;
    if (x && y && x->w == y->w && x->h == y->h) {
        sight = {0, 0};
        for (int r = 0; r < x->h; ++r) {
            const uint8_t* p = static_cast<const uint8_t*>(x->pixels) + size_t(r) * size_t(x->pitch);
            const uint8_t* q = static_cast<const uint8_t*>(y->pixels) + size_t(r) * size_t(y->pitch);
            for (int c = 0; c < 4 * x->w; c += 4) {
                sight.pixels += HeroinePixel(p + c);
                sight.moved += HeroinePixel(p + c) != HeroinePixel(q + c);
            }
        }
    }
    if (x) SDL_DestroySurface(x);
    if (y) SDL_DestroySurface(y);
    return sight;
}

TEST(SyntheticDiscRoad, ANewGameReachesPlayAndTheSoftResetReturnsToTheBoot) {
    if (!TestDisplay::Have("xdotool") || !TestDisplay::Have("Xvfb")) {
        GTEST_SKIP() << "xdotool and Xvfb come with scripts/deps.sh";
    }
    const fs::path work = fs::current_path() / "synthetic-disc" / "road";
    ASSERT_TRUE(TestSynthDisc::PrepareRun(work));
    RecordProperty("screenshots", (work / "shots").string());
    // Escape goes to the program's window: no other test's window may have
    // the focus.
    const TestDisplay::PrivateDisplay display(work);
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    const pid_t pid = TestProgram::Start({work.string() + "/",
                                          {{"VANTOR_DATA_DIR", (work / "disc").string()},
                                           {"VANTOR_RENDER_RES", "native"},
                                           {"VANTOR_SHOT_DIR", (work / "shots").string()},
                                           {"VANTOR_SHOT_EVERY", "15"},
                                           {"VANTOR_AUTOPAD", RoadPresses()},
                                           {"DISPLAY", display.name}},
                                          work});
    ASSERT_GT(pid, 0);
    TestProgram::KillGuard running{pid};
    // The player's stages are asked for once the disc holds her model.
    const PLYR_COSTUME_ENT* costume = PlyrGetCostumeMdlDat(0, 0);
    const bool player = costume != nullptr && DiscHolds(work / "disc", costume->mdl);
    const std::vector<TestProgram::Stage> stages = RoadStages(player);
    // Generous: a sanitized build on a software GPU plays a few frames a
    // second.
    const auto limit = 600s;
    const auto start = std::chrono::steady_clock::now();
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(limit - (std::chrono::steady_clock::now() - start));
    };
    // Up to the pause menu, which Escape closes: typed again until play
    // goes on (a key typed while the menu comes up is not seen).
    const size_t pause = size_t(std::find_if(stages.begin(), stages.end(),
                                             [](const TestProgram::Stage& s) { return s.marker == kPauseOpen.marker; }) -
                                stages.begin());
    const std::vector<TestProgram::Stage> to_pause(stages.begin(), stages.begin() + long(pause) + 1);
    Road road = FollowRoad(pid, work / "vantor.log", to_pause, left());
    TestProgram::Watch& watch = road.watch;
    if (watch.reached == to_pause.size()) {
        ASSERT_FALSE(TestDisplay::FocusWindowOf(display, pid).empty());
        const std::vector<TestProgram::Stage> closed(stages.begin(), stages.begin() + long(pause) + 2);
        for (int i = 0; i < 60 && watch.reached < closed.size() && !watch.ended; ++i) {
            ASSERT_TRUE(TestDisplay::Keys(display, {"Escape"}));
            watch = TestProgram::WaitForStages(pid, work / "vantor.log", closed, 2s);
        }
        road = FollowRoad(pid, work / "vantor.log", stages, left());
    }
    const int status = TestProgram::End(pid, watch, SIGTERM);
    running.pid = -1;
    ASSERT_EQ(watch.reached, stages.size()) << road.Report(stages) << "\n" << watch.log;
    EXPECT_EQ(status, 0);
    for (const char* level : {"] [error", "] [critical"})
        EXPECT_EQ(watch.log.find(level), std::string::npos) << watch.log;

    // The title menu shows its first item.
    const fs::path title = ShotAfter(watch.log, "title: menu up on item 0");
    EXPECT_GT(LitPixels(title), 200) << title;
    // The first room fills the frame: its checked floor and coloured walls
    // light far more than the title's words do.
    const fs::path room = ShotBefore(watch.log, "gphase: 32 -> 37");
    const int room_lit = LitPixels(room);
    EXPECT_GT(room_lit, 640 * 448 / 2) << room;
    RecordProperty("room_lit_pixels", room_lit);
    if (!player) {
        RecordProperty("not_reached", "the player in the room, the walk, the finder: the synthetic disc holds no "
                                      "player model yet");
        return;
    }
    // The finder's view (the last sight before the photograph) differs from
    // the room camera's once the camera is down, and the walk changes what
    // the room camera shows of the player. Screenshots are named by frame,
    // one a pad read.
    const fs::path finder = ShotBefore(watch.log, "gphase: 32 -> 33");
    const fs::path before_walk = ShotOfRead(work / "shots", kWalk - 1, false);
    const fs::path after_walk = ShotOfRead(work / "shots", kWalk + kWalkReads, true);
    EXPECT_GT(LitPixels(finder), 640 * 448 / 4) << finder;
    EXPECT_GT(ChangedPixels(finder, before_walk), 2000) << finder << " " << before_walk;
    // The finder's HUD over the view, where its layout puts it: the
    // heroine's health bar (full) and the corner bracket at the top left.
    const SPRT_DAT& bar = hud_sprt[HUD_SPR_HP_BAR];
    const SPRT_DAT& bracket = hud_sprt[HUD_SPR_FRAME];
    EXPECT_GT(PixelsOfColour(finder, bar.x, bar.x + bar.w, bar.y + bar.h / 2, hud_look[HUD_SPR_HP_BAR]), bar.w * 9 / 10)
        << finder;
    EXPECT_GT(PixelsOfColour(finder, bracket.x, bracket.x + bracket.w, bracket.y + 1, hud_look[HUD_SPR_FRAME]),
              bracket.w * 9 / 10)
        << finder;
    EXPECT_GT(ChangedPixels(before_walk, after_walk), 2000) << before_walk << " " << after_walk;
    // The room camera shows the player standing before the walk and after
    // it, and her pixels move with her.
    const HeroineSight before = Heroine(before_walk, after_walk), after = Heroine(after_walk, before_walk);
    EXPECT_GT(before.pixels, 1000) << before_walk;
    EXPECT_GT(after.pixels, 1000) << after_walk;
    EXPECT_GT(before.moved, 500) << before_walk << " " << after_walk;
    RecordProperty("heroine_pixels_before_walk", before.pixels);
    RecordProperty("heroine_pixels_after_walk", after.pixels);
    RecordProperty("heroine_pixels_moved", before.moved);
}

}  // namespace RoadCases
