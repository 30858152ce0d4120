// The built program finds the game's data in each of its forms and logs
// where it lies; without any data it says so and keeps running.
#include "support/gamedata.h"

#include <gtest/gtest.h>

#include "support/program.h"

#include <signal.h>

namespace {

using namespace TestData;

// Runs the program until its game entry has run and returns the log.
std::string RunOnce(const TempDir& user, const std::string& data_dir, const fs::path& cwd) {
    const pid_t pid = TestProgram::Start({user.folder(), {{"VANTOR_DATA_DIR", data_dir}}, cwd});
    EXPECT_GT(pid, 0);
    if (pid <= 0) return {};
    const std::string log = TestProgram::WaitForLog(user.path() / "vantor.log", "Vantor: game entry running");
    EXPECT_EQ(TestProgram::Stop(pid, SIGTERM), 0);
    return log;
}

TEST(ProgramData, FindsEachFormOfTheData) {
    TempDir work;
    MakeDataFolder(work.path() / "folder");
    const std::vector<uint8_t> table = BuildTable(TableSpec{});
    WriteFile(work.path() / "tree/MURA3.FHD", table);
    fs::create_directories(work.path() / "tree/bin/data");
    MakeDataFolder(work.path() / "src");
    ASSERT_TRUE(MakeIso(work.path() / "src", work.path() / "game.iso"));

    const std::string root = work.path().string();
    // VANTOR_DATA_DIR always names a folder; a disc image is chosen in the
    // settings file (or on the game-files screen).
    struct Form {
        std::string data_dir, ini_folder, expected;
    } forms[] = {
        {root + "/folder", "", "Vantor paths: archive = " + root + "/folder/IMG_BD.BIN"},
        {root + "/tree", "", "Vantor paths: no IMG_BD.BIN (or IMG_BD.BIN;1) in the data root"},
        {"", root + "/game.iso", "Vantor paths: archive = disc:/IMG_BD.BIN"},
    };
    for (const Form& form : forms) {
        TempDir user;
        if (!form.ini_folder.empty()) WriteText(user.path() / "vantor.ini", "[paths]\ndata_folder = " + form.ini_folder + "\n");
        const std::string log = RunOnce(user, form.data_dir, work.path());
        const std::string& expected = form.expected;
        EXPECT_NE(log.find("Vantor paths: user   = " + user.folder()), std::string::npos) << log;
        EXPECT_NE(log.find("Vantor paths: data   = "), std::string::npos) << log;
        EXPECT_NE(log.find(expected), std::string::npos) << log;
        EXPECT_EQ(log.find("Vantor paths: warning"), std::string::npos) << log;
    }
}

TEST(ProgramData, WithoutDataItSaysSoAndKeepsRunning) {
    TempDir user, cwd;
    const std::string log = RunOnce(user, "", cwd.path());
    EXPECT_NE(log.find("Vantor paths: no MURA3.FHD with IMG_BD.BIN or bin/data found near the executable"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Vantor: game entry running"), std::string::npos) << log;
}

}  // namespace
