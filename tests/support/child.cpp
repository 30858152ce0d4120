/*
 * Starts the running test program again through /proc/self/exe with a changed environment and
 * waits for it to end. The parent puts an action's name and argument into two environment
 * variables; in the new process Dispatch reads them, finds the action in the table that Register
 * fills and hands back its result as the exit status. Spawn is the shared path: it gives a raw
 * wait status or -1, which Run passes on unchanged and the other callers decode.
 */
#include "support/child.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/gamedata/disc_writer.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_log_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

extern char** environ;

namespace TestChild {

namespace {

constexpr const char* kNameVar = "VANTOR_TEST_CHILD";
constexpr const char* kArgumentVar = "VANTOR_TEST_CHILD_ARG";

// The table is a local static, made on first use, because Register is called from static
// initialisers of other source files, whose order is not fixed.
std::map<std::string, Action>& Actions() {
    static std::map<std::string, Action> actions;
    return actions;
}

// A child opens the log in the same user folder anew, which moves this
// process's log file aside: it is put back where Vantor_LogPath() names it.
void KeepOwnLog(const struct stat& before) {
    const char* path = Vantor_LogPath();
    struct stat now;
    // Inode and device identify the file whatever it is called now, since a rename keeps both; if
    // the path still leads to the same file there is nothing to put back.
    if (!path || !*path || (stat(path, &now) == 0 && now.st_ino == before.st_ino && now.st_dev == before.st_dev)) return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), ec)) {
        struct stat s;
        if (stat(entry.path().c_str(), &s) == 0 && s.st_ino == before.st_ino && s.st_dev == before.st_dev) {
            // The rename replaces whatever log the child left under this name.
            std::filesystem::rename(entry.path(), path, ec);
            return;
        }
    }
}

bool HasPrefix(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

// Starts this program again with the given arguments and extra variables;
// the variables named by `drop` (prefixes) are left out of the environment.
int Spawn(std::vector<std::string> args, std::vector<std::string> extra, std::initializer_list<const char*> drop) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool dropped = false;
        // Matching by prefix without the "=" lets one entry drop a family: VANTOR_TEST_CHILD also
        // removes VANTOR_TEST_CHILD_ARG.
        for (const char* prefix : drop) dropped = dropped || HasPrefix(*e, prefix);
        if (!dropped) env.emplace_back(*e);
    }
    for (std::string& e : extra) env.push_back(std::move(e));
    std::vector<char*> envp;
    // Pointers are taken only once env is complete, because a later push_back could move the
    // strings and leave them dangling.
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    std::vector<char*> argv{exe};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child writes to the same streams, so text still buffered here would otherwise appear
    // after the child's output.
    std::fflush(stdout);
    std::fflush(stderr);
    // Only a log this process has open is kept: opening it here would fix
    // this process's user folder for the cases that run after.
    struct stat log {};
    const char* log_path = VantorLogTest::IsOpen() ? Vantor_LogPath() : nullptr;
    const bool has_log = log_path && *log_path && stat(log_path, &log) == 0;
    pid_t pid = 0;
    if (posix_spawn(&pid, exe, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (has_log) KeepOwnLog(log);
    return status;
}

}  // namespace

bool Register(const char* name, Action action) {
    Actions()[name] = action;
    return true;
}

int Run(const char* name, const std::string& argument) {
    return Spawn({}, {std::string(kNameVar) + "=" + name, std::string(kArgumentVar) + "=" + argument},
                 {kNameVar});  // both variables
}

int RunInUserFolder(const char* name, const std::string& argument, const std::filesystem::path& user,
                    const char* settings) {
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
    std::filesystem::create_directories(user, ec);
    // Settings that cannot be written end the call with -1 before any child starts.
    if (settings != nullptr && *settings != '\0' && !TestData::WriteText(user / "vantor.ini", settings)) return -1;
    const int status = Spawn({},
                             {std::string(kNameVar) + "=" + name, std::string(kArgumentVar) + "=" + argument,
                              "VANTOR_USER_DIR=" + user.string() + "/"},
                             {kNameVar, "VANTOR_USER_DIR="});
    // A child killed by a signal has no exit status, so it is reported as -1 too.
    return status == -1 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
}

// The count covers the cases selected by the filter. A copy started by CaseApart selects exactly
// one, so this is false there and the restarts end.
bool RunsApart() { return ::testing::UnitTest::GetInstance()->test_to_run_count() > 1; }

bool CaseApart() {
    if (!RunsApart()) return false;
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string full = std::string(info.test_suite_name()) + "." + info.name();
    // The copy writes no report of its own and runs nothing but this case.
    const int status = Spawn({"--gtest_filter=" + full}, {}, {"GTEST_", kNameVar});
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << full << " failed in its own process (wait status " << status << "); its output is above";
    }
    // True even after a failure: the case has already run in the copy, and its body must not run
    // here as well.
    return true;
}

bool Passed(const char* name, const std::string& argument) {
    const int status = Run(name, argument);
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A child action runs outside any test case, and GoogleTest collects failed checks made there in
// the ad hoc result.
int ChecksStatus() { return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ? 1 : 0; }

bool Dispatch(int* exit_status) {
    const char* name = std::getenv(kNameVar);
    // Without the variable this is an ordinary test run, and exit_status is left untouched.
    if (!name) return false;
    const char* argument = std::getenv(kArgumentVar);
    const auto it = Actions().find(name);
    if (it == Actions().end()) {
        std::fprintf(stderr, "no child action named %s\n", name);
        *exit_status = 2;
        return true;
    }
    *exit_status = it->second(argument ? argument : "");
    std::fflush(stdout);
    std::fflush(stderr);
    return true;
}

}  // namespace TestChild
