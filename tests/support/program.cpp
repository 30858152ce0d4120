/*
 * Runs the built program as a child process and watches it from outside, through its log file and
 * its exit status. Start spawns it with an edited copy of the test's environment and returns its
 * pid, or -1 when the spawn fails. WaitForLog polls the log for a marker and only peeks at the
 * child's state, so an ended child stays for Stop to collect. Stop signals the child and reaps it;
 * KillGuard does so with SIGKILL when it is destroyed holding a pid.
 */
#include "support/program.h"

#include "support/build_paths.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace TestProgram {

namespace {

// The "=" is part of the match, so an option named FOO drops "FOO=1" but keeps "FOOBAR=1".
bool Overridden(const std::string& entry, const Options& options) {
    if (entry.rfind("VANTOR_USER_DIR=", 0) == 0 || entry.rfind("VANTOR_SINGLE_THREAD=", 0) == 0) return true;
    for (const auto& [name, value] : options.env) {
        if (entry.rfind(name + "=", 0) == 0) return true;
    }
    return false;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

pid_t Start(const Options& options) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        if (!Overridden(*e, options)) env_text.push_back(*e);
    }
    env_text.push_back("VANTOR_USER_DIR=" + options.user_dir);
    for (const auto& [name, value] : options.env) {
        // An empty value unsets the variable: the inherited entry was dropped above and none
        // replaces it.
        if (!value.empty()) env_text.push_back(name + "=" + value);
    }
    // Taken only once env_text is complete, since a later push_back could move the strings and
    // leave these pointers dangling.
    std::vector<char*> envp;
    for (std::string& v : env_text) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Ignored signals and the signal mask survive an exec, so both are reset here; otherwise the
    // child could inherit a state in which SIGINT or SIGTERM does nothing.
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char* argv[] = {const_cast<char*>(TestBuildPaths::kProgram), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, TestBuildPaths::kProgram, &actions, &attr, argv, envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string WaitForLog(pid_t pid, const std::filesystem::path& log, const std::string& marker) {
    // The renderer builds its common pipelines before the first frame, which
    // takes a while on a software GPU of a busy machine; but one test's
    // waits together stay within a bound, so that a program that never gets
    // there fails its test rather than the whole run.
    static const ::testing::TestInfo* test = nullptr;
    // Kept across calls and renewed only when the running test changes, so a second wait in one
    // test gets just the time the first left.
    static std::chrono::steady_clock::time_point deadline;
    const ::testing::TestInfo* current = ::testing::UnitTest::GetInstance()->current_test_info();
    if (current != test) {
        test = current;
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTestWaitSeconds);
    }
    for (;;) {
        // Whether it has ended, leaving it to Stop to collect.
        siginfo_t info{};
        // Checked before the log is read, so lines written just before the exit are still seen.
        // With WNOHANG a running child also gives 0, hence the si_pid test on the zeroed info.
        const bool ended = waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
        std::string text = ReadAll(log);
        if (text.find(marker) != std::string::npos) return text;
        if (ended) {
            ADD_FAILURE() << "the program ended (" << (info.si_code == CLD_EXITED ? "status " : "signal ")
                          << info.si_status << ") before its log showed \"" << marker << "\"\n"
                          << text;
            return text;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "the program's log did not show \"" << marker << "\" within the test's "
                          << kTestWaitSeconds << " s\n"
                          << text;
            return text;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

KillGuard::~KillGuard() {
    if (pid > 0) Stop(pid, SIGKILL);
}

// Gives the exit status (0 to 255), the negated signal number (-9 for SIGKILL), or 1000, outside
// both ranges, when the child outlasted the 30 seconds and had to be killed.
int Stop(pid_t pid, int sig) {
    kill(pid, sig);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return 1000;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace TestProgram
