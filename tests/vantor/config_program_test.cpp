// The built program and its settings file across restarts: a first run
// writes the commented defaults, and what the program or the player changes
// is there at the next start.
#include "support/gamedata.h"
#include "support/program.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>

namespace {

using namespace TestData;

const fs::path kGolden = TestSource::Path("tests/vantor/golden/vantor.ini");

// Runs the program until `marker` is in its log and returns the log.
std::string RunUntil(const TempDir& user, const fs::path& cwd, const std::string& marker) {
    // The log of the run before must not answer for this one.
    fs::remove(user.path() / "vantor.log");
    // Without the port menus a run without game data goes on to the game entry
    // instead of waiting on the game-files screen.
    const pid_t pid = TestProgram::Start({user.folder(), {{"VANTOR_DATA_DIR", ""}, {"VANTOR_RMLUI", "0"}}, cwd});
    EXPECT_GT(pid, 0);
    if (pid <= 0) return {};
    const std::string log = TestProgram::WaitForLog(user.path() / "vantor.log", marker);
    EXPECT_EQ(TestProgram::Stop(pid, SIGTERM), 0);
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
    RunUntil(user, empty.path(), started);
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
