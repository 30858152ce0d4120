// The built program, started as a player would start it: with no game data
// it must come up, log its banner, ask for the game's files and end cleanly
// when told to quit; with data it boots the game in its window.
#include "support/program.h"
#include "tools/gamedata/sound_data.h"
#include "support/sound_system.h"

#include "game/sound/snd_ctrl.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/device_skip.h"

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vantor/vantor_png.h"

namespace {

namespace fs = std::filesystem;

TEST(Program, StartsWithoutGameDataAndQuitsCleanlyOnSignals) {
    const fs::path base = fs::path(std::getenv("VANTOR_USER_DIR"));
    for (int sig : {SIGTERM, SIGINT}) {
        const fs::path user = base / ("program-" + std::to_string(sig));
        fs::create_directories(user);
        const pid_t pid = TestProgram::Start({user.string() + "/", {{"VANTOR_DATA_DIR", ""}}, user});
        ASSERT_GT(pid, 0);
        const std::string log = TestProgram::WaitForLog(pid, user / "vantor.log", "Vantor: no game files found");
        EXPECT_NE(log.find("Vantor: no game files found; asking the player for them"), std::string::npos) << log;
        EXPECT_EQ(TestProgram::Stop(pid, sig), 0) << "signal " << sig;
        EXPECT_NE(log.find("======== Vantor"), std::string::npos);
        EXPECT_NE(log.find("user dir  : " + user.string() + "/"), std::string::npos);
    }
}

TEST(Program, BootsTheGameInItsWindowAndWritesScreenshots) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    const fs::path user = fs::path(std::getenv("VANTOR_USER_DIR")) / "program-window";
    const fs::path shots = user / "shots";
    const fs::path data = user / "data";
    fs::create_directories(shots);
    TestSound::DataSet set;
    set.Add(SND_DEFAULT_BANK, TestSound::LoopingSample(TestSound::Sine(8 * 28, 32, 6000)));
    set.Add(SND_DEFAULT_BANK + 1, TestSound::HxdHeader({TestSound::Record(0, 0x21, 0, 128)}));
    set.Write(data);
    const pid_t pid = TestProgram::Start({user.string() + "/",
                                          {{"VANTOR_DATA_DIR", data.string()},
                                           {"VANTOR_RMLUI", "0"},
                                           {"VANTOR_SHOT_DIR", shots.string()},
                                           {"VANTOR_SHOT_EVERY", "5"}},
                                          user});
    ASSERT_GT(pid, 0);
    const std::string log = TestProgram::WaitForLog(pid, user / "vantor.log", "[shot] ");
    EXPECT_EQ(TestProgram::Stop(pid, SIGTERM), 0);
    for (const char* line : {"Vantor: game entry running", "gphase: 0 -> 1", "Vantor gpu: vulkan on ",
                             "Vantor gpu: swapchain ", "Vantor gpu: window 1280x896 ",
                             "Vantor gpu: hdr mode 0, active 0, 10-bit scene 0"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_NE(log.find("[shot] " + shots.string() + "/shot_00005.png"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(shots / "shot_00005.png"));
    // Nothing draws on the boot screens yet: the frame is the renderer's
    // own, presented at the window's size.
    SDL_Surface* shot = Vantor_LoadPNG((shots / "last.png").c_str());
    ASSERT_NE(shot, nullptr) << SDL_GetError();
    EXPECT_GT(shot->w, 0);
    EXPECT_GT(shot->h, 0);
    SDL_DestroySurface(shot);
}

}  // namespace
