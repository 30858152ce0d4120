// The program and its display: the display server going away under the
// running program, and the error box the program shows before it stops.
#include "support/program.h"
#include "support/x_display.h"
#include "tools/gamedata/disc_writer.h"

#include <gtest/gtest.h>

#include "support/device_skip.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A sanitizer's options with its reports sent to files at `path` (none are
// written by a build without the sanitizers).
std::string ReportsTo(const char* variable, const fs::path& path) {
    const char* given = std::getenv(variable);
    const std::string options = given != nullptr ? given : "";
    return options + (options.empty() ? "" : ":") + "log_path=" + path.string();
}

// The program ends at once, with status 1 and a log line naming the display
// it lost, and without the exit teardown that would free the renderer while
// the game thread presents: no crash and no sanitizer report.
TEST(ProgramDisplay, ALostDisplayEndsTheProgramWithoutItsTeardown) {
    if (!std::getenv("DISPLAY") || !TestDisplay::Have("Xvfb")) VANTOR_SKIP_WITHOUT_DEVICE() << "no X server";
    const fs::path user = fs::path(std::getenv("VANTOR_USER_DIR")) / "program-display";
    const fs::path shots = user / "shots", reports = user / "reports";
    fs::remove_all(user);
    fs::create_directories(shots);
    fs::create_directories(reports);
    // A server of its own: the one the other tests share stays up.
    TestDisplay::PrivateDisplay display(user);
    ASSERT_FALSE(display.name.empty()) << "the test's own X server did not start";
    const pid_t pid = TestProgram::Start({user.string() + "/",
                                          {{"DISPLAY", display.name},
                                           {"VANTOR_DATA_DIR", ""},
                                           {"VANTOR_SHOT_DIR", shots.string()},
                                           {"VANTOR_SHOT_EVERY", "5"},
                                           {"ASAN_OPTIONS", ReportsTo("ASAN_OPTIONS", reports / "asan")},
                                           {"UBSAN_OPTIONS", ReportsTo("UBSAN_OPTIONS", reports / "ubsan")}},
                                          user});
    ASSERT_GT(pid, 0);
    TestProgram::KillGuard guard{pid};
    // Frames are presented (the game-files screen asks for the data).
    TestProgram::WaitForLog(pid, user / "vantor.log", "[shot] ");
    ASSERT_TRUE(display.Lose()) << "the test's X server did not end";
    const int status = TestProgram::Stop(pid, 0);  // signal 0: only waits
    guard.pid = -1;
    EXPECT_EQ(status, 1) << "1: a display lost; a negative status is the signal that ended it";
    const std::string log = TestData::ReadText(user / "vantor.log");
    EXPECT_NE(log.find("Vantor host: lost the display " + display.name + "; exiting"), std::string::npos) << log;
    for (const auto& entry : fs::directory_iterator(reports))
        ADD_FAILURE() << "a sanitizer report: " << entry.path() << "\n" << TestData::ReadText(entry.path());
}

// A running process's parent and whether it has ended (gone, or a zombie
// nobody has reaped yet).
struct ProcessState {
    pid_t parent = -1;
    bool ended = true;
};
ProcessState StateOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos || name_end + 4 >= text.size()) return {};
    ProcessState s;
    s.ended = text[name_end + 2] == 'Z' || text[name_end + 2] == 'X';
    s.parent = pid_t(std::atol(text.c_str() + name_end + 4));
    return s;
}

// The first process whose parent is `pid`, or -1.
pid_t ChildOf(pid_t pid) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t p = pid_t(std::atol(name.c_str()));
        if (StateOf(p).parent == pid) return p;
    }
    return -1;
}

template <class Done>
bool WaitFor(Done done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Without its file table the program shows an error box and waits for it:
// told to end meanwhile, it ends, and the box (its helper process) goes
// with it.
TEST(ProgramDisplay, TheErrorBoxGoesWithTheProgramOnSigterm) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    const fs::path user = fs::path(std::getenv("VANTOR_USER_DIR")) / "program-box";
    const fs::path empty = user / "empty";
    fs::remove_all(user);
    fs::create_directories(empty);
    const pid_t pid = TestProgram::Start({user.string() + "/", {{"VANTOR_DATA_DIR", empty.string()}}, user});
    ASSERT_GT(pid, 0);
    TestProgram::KillGuard guard{pid};
    TestProgram::WaitForLog(pid, user / "vantor.log", "could not be read");
    pid_t box = -1;
    ASSERT_TRUE(WaitFor([&] { return (box = ChildOf(pid)) > 0; }, std::chrono::seconds(60))) << "no error box";
    TestProgram::KillGuard box_guard{box};
    EXPECT_EQ(TestProgram::Stop(pid, SIGTERM), 0);
    guard.pid = -1;
    EXPECT_TRUE(WaitFor([&] { return StateOf(box).ended; }, std::chrono::seconds(30)))
        << "the error box outlived the program";
    if (StateOf(box).ended) box_guard.pid = -1;
}

}  // namespace
