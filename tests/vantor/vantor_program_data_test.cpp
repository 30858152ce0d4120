// The built program finds the game's data in each of its forms, logs where
// it lies and starts without asking; without any data it asks for it on the
// game-files screen, or, with the port menus off, says so and stops. With a
// data set that holds the default sound bank it boots to the title.
#include "support/gamedata.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/device_skip.h"

#include "support/program.h"
#include "tools/gamedata/sound_data.h"
#include "support/sound_system.h"

#include "game/sound/snd_ctrl.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace TestData;

// Runs the program until its log holds `marker` and returns the log.
std::string RunOnce(const TempDir& user, const std::string& data_dir, const fs::path& cwd,
                    const std::vector<std::pair<std::string, std::string>>& env = {},
                    const std::string& marker = "Vantor: game entry running") {
    std::vector<std::pair<std::string, std::string>> all = {{"VANTOR_DATA_DIR", data_dir}};
    all.insert(all.end(), env.begin(), env.end());
    const pid_t pid = TestProgram::Start({user.folder(), all, cwd});
    EXPECT_GT(pid, 0);
    if (pid <= 0) return {};
    const std::string log = TestProgram::WaitForLog(pid, user.path() / "vantor.log", marker);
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
        EXPECT_EQ(log.find("asking the player"), std::string::npos) << log;
    }
}

TEST(ProgramData, WithoutDataItAsksForIt) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    TempDir user, cwd;
    const fs::path shots = user.path() / "shots";
    fs::create_directories(shots);
    // Frames go on while the screen asks: a few are presented.
    const std::string log =
        RunOnce(user, "", cwd.path(), {{"VANTOR_SHOT_DIR", shots.string()}, {"VANTOR_SHOT_EVERY", "5"}}, "[shot] ");
    EXPECT_NE(log.find("Vantor: no game files found; asking the player for them"), std::string::npos) << log;
    EXPECT_NE(log.find("[shot] "), std::string::npos) << log;
    // The screen says that it takes the keys, and the menu host nothing else.
    const size_t ready = log.find("Vantor RmlUi: the game-files screen takes input");
    EXPECT_NE(ready, std::string::npos) << log;
    EXPECT_EQ(log.find("Vantor RmlUi:"), ready) << log;
    EXPECT_EQ(log.find("Vantor RmlUi:", ready + 1), std::string::npos) << log;
    EXPECT_EQ(log.find("game-files screen is unavailable"), std::string::npos) << log;
    EXPECT_EQ(log.find("Vantor: game entry running"), std::string::npos) << log;
}

TEST(ProgramData, WithoutDataOrPortMenusItSaysSoAndStops) {
    TempDir user, cwd;
    // The dummy video driver has no message box, which would wait for a click.
    const pid_t pid =
        TestProgram::Start({user.folder(), {{"VANTOR_DATA_DIR", ""}, {"VANTOR_RMLUI", "0"}, {"SDL_VIDEO_DRIVER", "dummy"}},
                            cwd.path()});
    ASSERT_GT(pid, 0);
    const std::string log = TestProgram::WaitForLog(pid, user.path() / "vantor.log", "could not be read");
    EXPECT_EQ(TestProgram::Stop(pid, SIGTERM), 1);
    EXPECT_NE(log.find("Vantor: the game-files screen is unavailable; starting without game files"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Vantor: The game's file table (MURA3.FHD) could not be read from the game-data folder"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Vantor: game entry running"), std::string::npos) << log;
}

// VANTOR_DATA_DIR wins over whatever the game-files screen could store, so
// a folder without the game is not asked about: the game stops at its file
// table with a message that names the variable, and the settings file keeps
// what it held.
TEST(ProgramData, AnEnvironmentFolderWithoutTheGameStopsNamingTheVariable) {
    TempDir user, cwd, empty;
    const std::string ini = "[paths]\ndata_folder =\n";
    WriteText(user.path() / "vantor.ini", ini);
    // The dummy video driver has no message box, which would wait for a click.
    const pid_t pid = TestProgram::Start(
        {user.folder(), {{"VANTOR_DATA_DIR", empty.folder()}, {"SDL_VIDEO_DRIVER", "dummy"}}, cwd.path()});
    ASSERT_GT(pid, 0);
    const std::string log = TestProgram::WaitForLog(pid, user.path() / "vantor.log", "could not be read");
    EXPECT_EQ(TestProgram::Stop(pid, SIGTERM), 1);
    EXPECT_EQ(log.find("asking the player"), std::string::npos) << log;
    EXPECT_EQ(log.find("game-files screen"), std::string::npos) << log;
    EXPECT_NE(log.find("Vantor: The game's file table (MURA3.FHD) could not be read from " + empty.folder() +
                       ", the folder that VANTOR_DATA_DIR names"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("data_folder in vantor.ini"), std::string::npos) << log;
    EXPECT_EQ(ReadText(user.path() / "vantor.ini"), ini);
}

// A wait for a line the program never writes ends as soon as the program
// does, and names the line.
TEST(ProgramData, AWaitEndsWithTheProgram) {
    static TempDir user, cwd;
    static pid_t pid = -1;
    static std::string log;
    pid = TestProgram::Start({user.folder(), {{"VANTOR_DATA_DIR", ""}, {"VANTOR_RMLUI", "0"}, {"SDL_VIDEO_DRIVER", "dummy"}},
                              cwd.path()});
    ASSERT_GT(pid, 0);
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(log = TestProgram::WaitForLog(pid, user.path() / "vantor.log", "a line never written"),
                            "the program ended (status 1) before its log showed \"a line never written\"");
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(TestProgram::kTestWaitSeconds));
    EXPECT_NE(log.find("could not be read"), std::string::npos) << log;
    EXPECT_EQ(TestProgram::Stop(pid, SIGTERM), 1);
}

// With the game's default sound bank the boot chain runs to the title: the
// controller check, the language choice, the shared data, the automatic load
// (answered by scripted presses: go on without the card) and the logos.
TEST(ProgramData, BootsThroughTheBootChainToTheTitle) {
    TempDir user, cwd, data;
    TestSound::DataSet set;
    set.Add(SND_DEFAULT_BANK, TestSound::LoopingSample(TestSound::Sine(8 * 28, 32, 6000)));
    set.Add(SND_DEFAULT_BANK + 1, TestSound::HxdHeader({TestSound::Record(0, 0x21, 0, 128)}));
    set.Write(data.path());
    std::string script;
    for (int i = 0; i < 60; ++i)
        script += std::to_string(40 + 12 * i) + (i % 2 == 0 ? ":CROSS," : ":LEFT,");
    const std::string log = RunOnce(user, data.folder(), cwd.path(), {{"VANTOR_AUTOPAD", script}}, "gphase: 4 -> 15");
    size_t at = 0;
    for (const char* change : {"gphase: -1 -> 0", "gphase: 0 -> 1", "gphase: 1 -> 2", "gphase: 2 -> 3",
                               "gphase: 3 -> 13", "gphase: 13 -> 14", "gphase: 14 -> 4", "gphase: 4 -> 15"}) {
        at = log.find(change, at);
        ASSERT_NE(at, std::string::npos) << change << "\n" << log;
    }
}

}  // namespace
