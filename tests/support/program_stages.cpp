/*
 * Polls a child process and its log file together: each round takes the exit state, rereads the
 * whole log and counts how many stage markers appear in order. The outcome is a Watch, which
 * Report turns into a failure text and End uses to decide whether a signal is still needed.
 */
#include "support/program_stages.h"

#include "support/program.h"

#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace TestProgram {

namespace {

std::string ReadLog(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// How far the log gets through the stages, each found after the one before.
size_t Reached(const std::string& log, const std::vector<Stage>& stages) {
    size_t at = 0, n = 0;
    for (const Stage& s : stages) {
        const size_t found = log.find(s.marker, at);
        if (found == std::string::npos) break;
        // The next search starts past this marker, so two stages with the same marker need it
        // twice in the log.
        at = found + s.marker.size();
        ++n;
    }
    return n;
}

}  // namespace

std::string Watch::Report(const std::vector<Stage>& stages) const {
    if (reached >= stages.size()) return "reached every stage";
    std::string text = "did not reach " + stages[reached].name + " (\"" + stages[reached].marker + "\")";
    if (ended) text += "; the program ended with status " + std::to_string(status);
    else text += " within the time-out";
    return text;
}

Watch WaitForStages(pid_t pid, const std::filesystem::path& log, const std::vector<Stage>& stages,
                    std::chrono::milliseconds limit) {
    Watch w;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // The exit is polled before the log is read, so text written just before the end still
        // counts. A successful waitpid also reaps the child, so the status must be kept here: no
        // later wait can fetch it.
        const bool ended = waitpid(pid, &status, WNOHANG) == pid;
        w.log = ReadLog(log);
        w.reached = Reached(w.log, stages);
        if (ended) {
            w.ended = true;
            w.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return w;
        }
        if (w.reached == stages.size() || std::chrono::steady_clock::now() >= deadline) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Once the child is reaped its pid may be reused, so an ended program gets no signal.
int End(pid_t pid, const Watch& watch, int sig) { return watch.ended ? watch.status : Stop(pid, sig); }

}  // namespace TestProgram
