// A process killed while it saves its settings leaves the old file or the
// new one, never a mix or a cut one.
#include "vantor/vantor_config.h"

#include "vantor/vantor_config_internal.h"

#include "support/gamedata.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using namespace TestData;

// In a child: writes the two texts it alternates between, then saves them
// one after the other for ever, writing a byte to `ready` after each save.
[[noreturn]] void SaveForEver(const TempDir& user, int ready) {
    setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
    Vantor_ConfigLoad();
    // A long file: the write and its sync take a while.
    Vantor_ConfigTitle& title = vantor_config.title;
    for (; title.scene_count < VANTOR_TITLE_SCENES_MAX; ++title.scene_count) {
        title.scenes[title.scene_count] = title.scenes[title.scene_count - 1];
    }
    std::string texts[2];
    for (int i = 0; i < 2; ++i) {
        vantor_config.window_width = 1000 + i;
        texts[i] = VantorConfig::SettingsText();
        WriteText(user.path() / ("expected-" + std::to_string(i)), texts[i]);
    }
    for (int n = 0;; ++n) {
        vantor_config.window_width = 1000 + n % 2;
        if (!Vantor_ConfigSave()) _exit(3);
        const char byte = 1;
        if (write(ready, &byte, 1) != 1) _exit(4);
    }
}

TEST(ConfigKill, AKillDuringSavesLeavesAWholeFile) {
    TempDir user;
    int seen[2] = {0, 0};
    for (int round = 0; round < 24; ++round) {
        int pipe_fds[2];
        ASSERT_EQ(pipe(pipe_fds), 0);
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipe_fds[0]);
            SaveForEver(user, pipe_fds[1]);
        }
        close(pipe_fds[1]);
        // Let it finish a varying number of saves, then kill it in the next.
        const int saves = 1 + round * 7 % 13;
        int got = 0;
        char byte;
        while (got < saves && read(pipe_fds[0], &byte, 1) == 1) ++got;
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(pipe_fds[0]);
        ASSERT_EQ(got, saves) << "the saving child stopped early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const std::string file = ReadText(user.path() / "vantor.ini");
        const std::string a = ReadText(user.path() / "expected-0");
        const std::string b = ReadText(user.path() / "expected-1");
        ASSERT_FALSE(a.empty());
        ASSERT_TRUE(file == a || file == b) << "round " << round << ": " << file.size() << " bytes";
        ++seen[file == a ? 0 : 1];
    }
    // Both versions turned up: the kills did land between different saves.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
