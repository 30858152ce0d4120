// Child processes for tests that must not share the parent's threads: the
// test program is started again and, instead of its tests, runs one named
// action. A forked copy of a process keeps none of its threads (the load
// queue's loader, the sound side), so work that needs them runs this way.
#pragma once

#include <filesystem>
#include <string>

namespace TestChild {

// An action run in the child; its result becomes the child's exit status.
using Action = int (*)(const std::string& argument);

// Registers an action under a name; returns true (for static initialisers).
bool Register(const char* name, Action action);

// Starts this test program again to run the action `name` with `argument`,
// with the same environment (the user folder included); waits for it and
// returns its wait status, or -1 when it could not be started.
int Run(const char* name, const std::string& argument = {});

// Runs the action as Run does in the user folder `user` (VANTOR_USER_DIR),
// made afresh: the child's settings, log and cards are its own. `settings`,
// when not empty, is written as the folder's settings file first. Returns
// the child's exit status, or -1 when it could not be started or did not
// exit by itself.
int RunInUserFolder(const char* name, const std::string& argument, const std::filesystem::path& user,
                    const char* settings = "");

// Runs the action as Run does; true when the child exited with status 0.
bool Passed(const char* name, const std::string& argument = {});

// For an action that checks with GoogleTest's assertions (they print their
// failures in the child): 1 after a failed check, else 0.
int ChecksStatus();

// For a case that needs a process of its own (a GPU device, a renderer that
// starts once per process): when this process runs more than one case, runs
// the current case again alone in a fresh copy of the test program, records
// a failure if it failed there, and returns true, so the caller returns. In
// a process that runs only this case, returns false and the case runs here.
bool CaseApart();

// True when the current case will run apart (CaseApart would start a copy):
// a fixture's SetUp and TearDown then leave the device alone in this process.
bool RunsApart();

// Called first by the test entry: when this process was started as a child,
// runs its action, stores the exit status and returns true.
bool Dispatch(int* exit_status);

}  // namespace TestChild

// First statement of a case that must run in a process of its own.
#define TEST_CASE_APART()                  \
    do {                                   \
        if (TestChild::CaseApart()) return; \
    } while (0)

// Defines and registers a child action: int body(const std::string& argument).
#define TEST_CHILD_ACTION(name, function)                                        \
    static int function(const std::string& argument);                           \
    static const bool function##_registered = TestChild::Register(name, function); \
    static int function([[maybe_unused]] const std::string& argument)
