// Starts the built program as a player would, in its own user folder and with
// default signal handling, and stops it with a signal.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace TestProgram {

struct Options {
    std::string user_dir;                                  // VANTOR_USER_DIR, with its trailing '/'
    std::vector<std::pair<std::string, std::string>> env;  // set (an empty value removes the variable)
    std::filesystem::path cwd;                             // empty: the test's own
};

// -1 when the program could not be started.
pid_t Start(const Options& options);

// The log text once it holds `marker`. Fails the test, naming the marker,
// when the program `pid` ends first or when the test's waits have taken
// kTestWaitSeconds in all (a sanitized program on a busy software GPU may
// take a minute to start); the log's text so far is returned then.
constexpr int kTestWaitSeconds = 240;
std::string WaitForLog(pid_t pid, const std::filesystem::path& log, const std::string& marker);

// Sends `sig` and returns the exit status, or -signal when it died of one, or
// 1000 when it had to be killed after a generous time-out.
int Stop(pid_t pid, int sig);

// Kills the program when it goes out of scope, unless `pid` has been set to
// -1 (the test stopped it itself): a failed step ends a test early, and the
// program must not outlive it.
struct KillGuard {
    pid_t pid;
    ~KillGuard();
};

}  // namespace TestProgram
