// The built program and its settings file across restarts: a first run
// writes the commented defaults, and what the program or the player changes
// is there at the next start.
#include "support/gamedata.h"
#include "support/program.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace TestData;

const fs::path kGolden = TestSource::Path("tests/vantor/golden/vantor.ini");

// Runs the program until `marker` is in its log and returns the log; the
// program must then end with `status`.
std::string RunUntil(const TempDir& user, const fs::path& cwd, const std::string& marker,
                     const std::vector<std::pair<std::string, std::string>>& env = {}, int status = 0) {
    // The log of the run before must not answer for this one.
    fs::remove(user.path() / "vantor.log");
    std::vector<std::pair<std::string, std::string>> all = {{"VANTOR_DATA_DIR", ""}};
    all.insert(all.end(), env.begin(), env.end());
    const pid_t pid = TestProgram::Start({user.folder(), all, cwd});
    EXPECT_GT(pid, 0);
    if (pid <= 0) return {};
    const std::string log = TestProgram::WaitForLog(pid, user.path() / "vantor.log", marker);
    EXPECT_EQ(TestProgram::Stop(pid, SIGTERM), status);
    EXPECT_NE(log.find(marker), std::string::npos) << log;
    return log;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(ConfigProgram, SettingsSurviveRestarts) {
    TempDir user, empty, work;
    const bool display = std::getenv("DISPLAY") != nullptr;
    const std::string started = "Vantor: game entry running";

    // A first run without game data writes every default and nothing else.
    // Without a window system the game-files screen cannot ask, and without
    // a file table the game stops (its message box cannot open either).
    RunUntil(user, empty.path(), "could not be read from the game-data folder", {{"SDL_VIDEO_DRIVER", "dummy"}},
             1);
    const fs::path ini = user.path() / "vantor.ini";
    EXPECT_EQ(ReadText(ini), ReadText(kGolden));

    // The player edits the file; the next run finds the data beside it and
    // writes the folder back, keeping the player's change.
    std::string text = ReadText(ini);
    Replace(text, "\nwidth = 1280\n", "\nwidth = 1000\n");
    Replace(text, "\ncross = key:Space, pad:a\n", "\ncross = key:Return\n");
    WriteText(ini, text);
    MakeDataFolder(work.path() / "data");
    // Found from the working directory, the folder is stored as found.
    const std::string data = "./data/";
    std::string log = RunUntil(user, work.path(), started);
    EXPECT_NE(log.find("Vantor paths: data   = " + data + "  (discovered)"), std::string::npos) << log;
    text = ReadText(ini);
    EXPECT_NE(text.find("\ndata_folder = " + data + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nwidth = 1000\n"), std::string::npos);
    EXPECT_NE(text.find("\ncross = key:Return\n"), std::string::npos);

    // The next run takes the folder from the file and opens its window at the
    // stored size.
    log = RunUntil(user, work.path(), display ? "Vantor gpu: window " : started);
    EXPECT_NE(log.find("Vantor paths: data   = " + data + "  (from vantor.ini)"), std::string::npos) << log;
    if (display) {
        EXPECT_NE(log.find("Vantor gpu: window 1000x896 "), std::string::npos) << log;
    }
    EXPECT_EQ(ReadText(ini), text);
}

}  // namespace
