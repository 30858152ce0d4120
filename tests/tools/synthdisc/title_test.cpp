// The program on the synthetic disc reaches the title, takes a decide into
// the title menu, and its options item opens the port's options menu over
// the title, as a player works it with the keyboard; a row toggled there
// reaches the settings file. Keys are typed with xdotool and the window is
// captured with xwd, as a person would see it.
#include "support/gamedata.h"
#include "support/program.h"
#include "support/program_stages.h"
#include "support/synthdisc.h"
#include "support/x_display.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace TitleCases {

using namespace TestData;
using namespace std::chrono_literals;

// The options menu's selection colour.
constexpr uint8_t kSelected[3] = {217, 200, 160};

using TestDisplay::Have;
using TestDisplay::Keys;
using TestDisplay::PrivateDisplay;

uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

int Shift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

// Pixels of exactly this colour in an xwd capture of a true-colour window.
int PixelsOf(const fs::path& xwd, const uint8_t rgb[3]) {
    std::ifstream in(xwd, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) return -1;
    const uint32_t header = Be32(b, 0), width = Be32(b, 16), height = Be32(b, 20), order = Be32(b, 28);
    const uint32_t bpp = Be32(b, 44), line = Be32(b, 48), colours = Be32(b, 76);
    const uint32_t masks[3] = {Be32(b, 56), Be32(b, 60), Be32(b, 64)};
    const size_t start = size_t(header) + size_t(colours) * 12;
    if (bpp != 32 || b.size() < start + size_t(line) * height) return -1;
    int n = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &b[start + size_t(y) * line + size_t(x) * 4];
            const uint32_t v = order == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                                          : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
            bool same = true;
            for (int c = 0; c < 3; ++c) same = same && ((v & masks[c]) >> Shift(masks[c])) == rgb[c];
            n += same;
        }
    return n;
}

TEST(SyntheticDiscTitle, TheOptionsItemOpensThePortsOptionsMenuWhoseRowsReachTheSettings) {
    if (!Have("xdotool") || !Have("xwd") || !Have("Xvfb")) {
        GTEST_SKIP() << "xdotool, xwd and Xvfb come with scripts/deps.sh";
    }
    const fs::path work = fs::current_path() / "synthetic-disc" / "title";
    ASSERT_TRUE(TestSynthDisc::PrepareRun(work));
    const PrivateDisplay display(work);
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    // No scripted pad: it would stand in for the keyboard. No VANTOR_*
    // setting override either: with one the settings are not saved.
    const pid_t pid = TestProgram::Start({work.string() + "/",
                                          {{"VANTOR_DATA_DIR", (work / "disc").string()},
                                           {"VANTOR_AUTOPAD", ""},
                                           {"DISPLAY", display.name}},
                                          work});
    ASSERT_GT(pid, 0);
    TestProgram::KillGuard running{pid};
    const std::vector<TestProgram::Stage> up = {{"the language choice", "gphase: 1 -> 2"}};
    TestProgram::Watch watch = TestProgram::WaitForStages(pid, work / "vantor.log", up, 240s);
    ASSERT_EQ(watch.reached, 1u) << watch.Report(up) << "\n" << watch.log;
    const std::string id = TestDisplay::FocusWindowOf(display, pid);
    ASSERT_FALSE(id.empty());

    // A screen that waits for the player takes its key once it is up: the
    // key is typed again until the log shows the next phase. A key typed
    // while the next screen comes up would reach that screen too, so the
    // title's screens, which come up on their own, are waited for first and
    // each takes one key.
    auto until = [&](const std::vector<std::string>& keys, const std::string& marker) {
        const std::vector<TestProgram::Stage> next = {{marker, marker}};
        for (int i = 0; i < 60; ++i) {
            if (!Keys(display, keys)) return std::string("xdotool failed");
            watch = TestProgram::WaitForStages(pid, work / "vantor.log", next, 2s);
            if (watch.reached == 1) return std::string();
            if (watch.ended) break;
        }
        return watch.Report(next) + "\n" + watch.log;
    };
    auto wait = [&](const std::string& marker) {
        const std::vector<TestProgram::Stage> next = {{marker, marker}};
        watch = TestProgram::WaitForStages(pid, work / "vantor.log", next, 60s);
        return watch.reached == 1 ? std::string() : watch.Report(next) + "\n" + watch.log;
    };
    // The game reads the keyboard's state once a frame, and a frame of a
    // sanitized build on a busy machine can outlast a short tap: a key that
    // takes the screen on is held until the log shows its effect.
    auto press = [&](const std::string& key, const std::string& marker) {
        if (std::system(display.On("xdotool keydown " + key + " >/dev/null 2>&1").c_str()) != 0)
            return std::string("xdotool failed");
        const std::string result = wait(marker);
        if (std::system(display.On("xdotool keyup " + key + " >/dev/null 2>&1").c_str()) != 0)
            return std::string("xdotool failed");
        return result;
    };
    // The language (the first), then the question of the automatic load:
    // "go on without loading"; the logos end by themselves.
    ASSERT_EQ(until({"space"}, "gphase: 2 -> 3"), "");
    ASSERT_EQ(until({"space", "Left"}, "gphase: 14 -> 4"), "");
    ASSERT_EQ(wait("gphase: 4 -> 15"), "");
    ASSERT_EQ(wait("title: top screen up"), "");
    ASSERT_EQ(press("space", "gphase: 15 -> 17"), "");
    ASSERT_EQ(wait("title: menu up on item 0"), "");
    // Two steps left from the first item wrap round to options. A held key
    // repeats once its hold outlasts the menu's delay, which a starved test
    // can let happen before it sees the step: the steps are short taps.
    for (int item : {4, 3}) ASSERT_EQ(until({"Left"}, "title: menu on item " + std::to_string(item)), "");
    ASSERT_EQ(press("space", "title: options open the port's options menu"), "");
    EXPECT_EQ(watch.log.find("gphase: 17 -> "), std::string::npos) << watch.log;
    ASSERT_EQ(wait("Vantor RmlUi: the options menu takes input"), "");

    // The menu shows its selected row; the first row of the Game page is the
    // HD fonts switch, which Return toggles and saves.
    int selected = 0;
    for (int i = 0; i < 40 && selected <= 0; ++i) {
        const std::string capture = "xwd -silent -id " + id + " -out '" + (work / "options.xwd").string() + "'";
        ASSERT_EQ(std::system(display.On(capture).c_str()), 0);
        selected = PixelsOf(work / "options.xwd", kSelected);
    }
    EXPECT_GT(selected, 50) << work / "options.xwd";
    ASSERT_TRUE(Keys(display, {"Return"}));
    // A sanitized frame on a busy machine can take seconds: wait as long as
    // for any other effect of a key.
    bool saved = false;
    for (int i = 0; i < 600 && !saved; ++i) {
        saved = ReadText(work / "vantor.ini").find("hd_fonts = 0") != std::string::npos;
        if (!saved) watch = TestProgram::WaitForStages(pid, work / "vantor.log", {{"never", "\x01"}}, 100ms);
    }
    const int status = TestProgram::Stop(pid, SIGTERM);
    running.pid = -1;
    EXPECT_EQ(status, 0);
    EXPECT_NE(ReadText(work / "vantor.ini").find("hd_fonts = 0"), std::string::npos) << ReadText(work / "vantor.ini");
}

}  // namespace TitleCases
