// Follows a program started with TestProgram::Start through the stages its
// log names, within a time-out of the test's choosing, and notices when it
// ends on its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace TestProgram {

struct Stage {
    std::string name;    // how a failure names it
    std::string marker;  // the log text that shows it was reached
};

struct Watch {
    size_t reached = 0;   // stages reached, in order
    bool ended = false;   // the program ended by itself
    int status = 0;       // then: its exit status, or -signal
    std::string log;
    // "reached every stage", or what did not happen and why.
    std::string Report(const std::vector<Stage>& stages) const;
};

// Waits until the log holds the stages' markers one after the other, or the
// program ends, or `limit` has passed.
Watch WaitForStages(pid_t pid, const std::filesystem::path& log, const std::vector<Stage>& stages,
                    std::chrono::milliseconds limit);

// Ends a watched program: its own status when it already ended, else what
// Stop(pid, sig) returns.
int End(pid_t pid, const Watch& watch, int sig);

}  // namespace TestProgram
