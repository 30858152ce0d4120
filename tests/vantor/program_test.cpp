// The built program, started as a player would start it: with no game data
// it must come up, log its banner and end cleanly when told to quit.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts the program with its own user folder and default signal handling.
pid_t Start(const fs::path& user_dir) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("VANTOR_USER_DIR=", 0) == 0 || v.rfind("VANTOR_SINGLE_THREAD=", 0) == 0) continue;
        env_text.push_back(v);
    }
    env_text.push_back("VANTOR_USER_DIR=" + user_dir.string() + "/");
    std::vector<char*> envp;
    for (auto& v : env_text) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char* argv[] = {const_cast<char*>(VANTOR_PROGRAM_PATH), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, VANTOR_PROGRAM_PATH, nullptr, &attr, argv, envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    return pid;
}

// Waits, with a generous bound, until the log shows that the game thread runs.
bool WaitForGameThread(const fs::path& log) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadAll(log).find("Vantor: game entry running") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int WaitExit(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 3000; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return 1000;
}

TEST(Program, StartsWithoutGameDataAndQuitsCleanlyOnSignals) {
    const fs::path base = fs::path(std::getenv("VANTOR_USER_DIR"));
    for (int sig : {SIGTERM, SIGINT}) {
        const fs::path user = base / ("program-" + std::to_string(sig));
        fs::create_directories(user);
        const pid_t pid = Start(user);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitForGameThread(user / "vantor.log")) << ReadAll(user / "vantor.log");
        kill(pid, sig);
        EXPECT_EQ(WaitExit(pid), 0) << "signal " << sig;

        const std::string log = ReadAll(user / "vantor.log");
        EXPECT_NE(log.find("======== Vantor"), std::string::npos);
        EXPECT_NE(log.find("user dir  : " + user.string() + "/"), std::string::npos);
    }
}

}  // namespace
