// The built program, started as a player would start it: with no game data
// it must come up, log its banner, ask for the game's files (or, without the
// port's menus, draw its frames) and end cleanly when told to quit.
#include "support/program.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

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
        const std::string log = TestProgram::WaitForLog(user / "vantor.log", "Vantor: no game files found");
        EXPECT_NE(log.find("Vantor: no game files found; asking the player for them"), std::string::npos) << log;
        EXPECT_EQ(TestProgram::Stop(pid, sig), 0) << "signal " << sig;
        EXPECT_NE(log.find("======== Vantor"), std::string::npos);
        EXPECT_NE(log.find("user dir  : " + user.string() + "/"), std::string::npos);
    }
}

TEST(Program, OpensItsWindowDrawsAndWritesScreenshots) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path user = fs::path(std::getenv("VANTOR_USER_DIR")) / "program-window";
    const fs::path shots = user / "shots";
    fs::create_directories(shots);
    // Without the game-files screen the game entry's frames draw at once.
    const pid_t pid = TestProgram::Start({user.string() + "/",
                                          {{"VANTOR_DATA_DIR", ""},
                                           {"VANTOR_RMLUI", "0"},
                                           {"VANTOR_SHOT_DIR", shots.string()},
                                           {"VANTOR_SHOT_EVERY", "5"}},
                                          user});
    ASSERT_GT(pid, 0);
    const std::string log = TestProgram::WaitForLog(user / "vantor.log", "[shot] ");
    EXPECT_EQ(TestProgram::Stop(pid, SIGTERM), 0);
    for (const char* line : {"Vantor gpu: vulkan on ", "Vantor gpu: swapchain ", "Vantor gpu: window 1280x896 ",
                             "Vantor gpu: hdr mode 0, active 0, 10-bit scene 0"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_NE(log.find("[shot] " + shots.string() + "/shot_00005.png"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(shots / "shot_00005.png"));
    // The shot holds the frame's picture: its red swatch on the dark ground.
    SDL_Surface* shot = Vantor_LoadPNG((shots / "last.png").c_str());
    ASSERT_NE(shot, nullptr) << SDL_GetError();
    auto pixel = [shot](int x, int y) { return static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4; };
    EXPECT_NEAR(pixel(70, 70)[0], 220, 2);
    EXPECT_NEAR(pixel(70, 70)[1], 40, 2);
    EXPECT_NEAR(pixel(20, 20)[2], 40, 2);
    SDL_DestroySurface(shot);
}

}  // namespace
