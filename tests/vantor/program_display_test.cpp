// The program and its display: the display server going away under the
// running program.
#include "support/program.h"
#include "support/x_display.h"
#include "tools/gamedata/disc_writer.h"

#include <gtest/gtest.h>

#include "support/device_skip.h"

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
    kill(display.pid, SIGKILL);
    display.pid = -1;
    const int status = TestProgram::Stop(pid, 0);  // signal 0: only waits
    guard.pid = -1;
    EXPECT_EQ(status, 1) << "1: a display lost; a negative status is the signal that ended it";
    const std::string log = TestData::ReadText(user / "vantor.log");
    EXPECT_NE(log.find("Vantor host: lost the display " + display.name + "; exiting"), std::string::npos) << log;
    for (const auto& entry : fs::directory_iterator(reports))
        ADD_FAILURE() << "a sanitizer report: " << entry.path() << "\n" << TestData::ReadText(entry.path());
}

}  // namespace
