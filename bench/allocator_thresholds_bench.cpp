// What the process's allocator thresholds cost a frame, and what they keep
// off the resident memory: the soak benchmark's idle play in the synthetic
// disc's first room (bench_room_round.h), unpaced, once with the thresholds
// the process entry fixes ("fixed") and once with the C library's own choice
// ("library"). Each row runs in a fresh copy of this program, started with
// the thresholds fixed before anything else or left alone; the two rows of a
// screen run side by side, at the same time, so that whatever else the
// machine does falls on both. The screens: the renderer's own window and GPU
// device (as the program draws) and a renderer without a device.
//
// Rows: the median frame (the Time column), the worst 1 % of frames and the
// slowest, the minor page faults per frame (and the major faults in all), the
// CPU time a frame takes in the process's threads (user and system), and the
// resident memory when the count starts, half-way and at its end. A first
// round, not counted, makes what is made once. VANTOR_BENCH_ALLOCATOR_FRAMES
// sets how many frames are counted: 30 by default (a check that every row
// runs), 54000 for thirty minutes of play at 30 frames a second.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "bench_play.h"
#include "bench_room_round.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_allocator.h"

extern char** environ;

namespace {

// In a row's copy: "<fixed|library> <window|none> <frames> <result file>".
constexpr const char* kRowVariable = "VANTOR_BENCH_ALLOCATOR_ROW";
constexpr const char* kFramesVariable = "VANTOR_BENCH_ALLOCATOR_FRAMES";
constexpr int kDefaultFrames = 30;

using Results = std::map<std::string, double>;

struct Row {
    std::string thresholds;  // "fixed" or "library"
    std::string screen;      // "window" or "none"
    int frames = kDefaultFrames;
    std::string out;
};

Row ReadRow(const char* text) {
    Row row;
    std::istringstream in(text ? text : "");
    in >> row.thresholds >> row.screen >> row.frames >> row.out;
    return row;
}

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Ms(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

// The frame time at fraction `q` of the sorted times.
double Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size() - 1) + 0.5))];
}

void WriteResults(const std::string& path, const Results& results, const std::string& error) {
    std::ofstream out(path);
    if (!error.empty()) out << "error " << error << "\n";
    for (const auto& [name, value] : results) out << name << " " << value << "\n";
}

// The row's play, in its own copy of the program: its results, or the
// reason it could not play in `error`.
Results PlayRow(benchmark::State& state, const Row& row, std::string* error) {
    const bool window = row.screen == "window";
    const std::string name = "allocator-" + row.thresholds + "-" + row.screen;
    Results results;
    if (BenchPlay::StartPlay(state, name.c_str(),
                             window ? TestSynthDisc::Screen::kWindow : TestSynthDisc::Screen::kNone) == nullptr) {
        *error = "play did not start";
        return results;
    }
    if (window && !(VantorRenderer::g_renderer.device.gpu && VantorRenderer::g_renderer.device.window)) {
        *error = "the renderer's window and GPU device did not start";
        return results;
    }
    BenchRoom::Prepare();
    // The first round, whole unless fewer frames are counted.
    int played = 0;
    auto first = [&] {
        TestSynthDisc::PlayFrame();
        return row.frames >= BenchRoom::kRoundFrames || ++played < row.frames;
    };
    if (!BenchRoom::Round(0, first)) {
        *error = "the camera did not come up and go down";
        return results;
    }
    std::vector<double> times;
    times.reserve(size_t(row.frames));
    double half_mib = 0;
    auto counted = [&] {
        const auto start = std::chrono::steady_clock::now();
        TestSynthDisc::PlayFrame();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (int(times.size()) == row.frames / 2) half_mib = ResidentMiB();
        return int(times.size()) < row.frames;
    };
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const double start_mib = ResidentMiB();
    for (int round = 1; int(times.size()) < row.frames; ++round) {
        if (!BenchRoom::Round(round, counted)) {
            *error = "the camera did not come up and go down in every round";
            return results;
        }
    }
    getrusage(RUSAGE_SELF, &after);
    const double frames = double(times.size());
    std::sort(times.begin(), times.end());
    results["frames"] = frames;
    results["median_ms"] = Quantile(times, 0.5);
    results["worst1pc_ms"] = Quantile(times, 0.99);
    results["max_ms"] = times.back();
    results["minflt_per_frame"] = double(after.ru_minflt - before.ru_minflt) / frames;
    results["majflt"] = double(after.ru_majflt - before.ru_majflt);
    results["user_ms_per_frame"] = (Ms(after.ru_utime) - Ms(before.ru_utime)) / frames;
    results["sys_ms_per_frame"] = (Ms(after.ru_stime) - Ms(before.ru_stime)) / frames;
    results["rss_start_mib"] = start_mib;
    results["rss_half_mib"] = half_mib;
    results["rss_end_mib"] = ResidentMiB();
    return results;
}

void allocator_row(benchmark::State& state) {
    const Row row = ReadRow(std::getenv(kRowVariable));
    std::string error = row.frames > 0 ? "" : "no frames to count";
    const Results results = error.empty() ? PlayRow(state, row, &error) : Results{};
    WriteResults(row.out, results, error);
    for (auto _ : state) {
    }
}

// Starts this program again as the row `thresholds` on `screen`, what it
// prints going to `log`; the child's pid, or -1.
pid_t StartRow(const std::string& thresholds, const std::string& screen, int frames, const std::string& out,
               const std::string& log) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind(std::string(kRowVariable) + "=", 0) != 0) env_text.push_back(*e);
    }
    env_text.push_back(std::string(kRowVariable) + "=" + thresholds + " " + screen + " " + std::to_string(frames) +
                       " " + out);
    std::vector<char*> envp;
    for (std::string& v : env_text) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, self, &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

Results ReadResults(const std::string& path, std::string* error) {
    Results results;
    std::ifstream in(path);
    std::string name;
    while (in >> name) {
        if (name == "error") {
            std::getline(in >> std::ws, *error);
        } else {
            in >> results[name];
        }
    }
    if (results.empty() && error->empty()) *error = "the row's copy of the program wrote no results";
    return results;
}

// The two rows of one screen, played side by side once per process; each
// benchmark of the screen reports its own row.
struct Pair {
    Results rows[2];
    std::string errors[2];
};
const char* const kThresholds[2] = {"fixed", "library"};

const Pair& PlayPair(const std::string& screen) {
    static std::map<std::string, Pair> played;
    auto found = played.find(screen);
    if (found != played.end()) return found->second;
    Pair& pair = played[screen];
    const char* frames_text = std::getenv(kFramesVariable);
    const int asked = frames_text ? std::atoi(frames_text) : 0;
    const int frames = asked > 0 ? asked : kDefaultFrames;
    const BenchData::Folder work("allocator");
    pid_t pids[2];
    std::string outs[2], logs[2];
    for (int i = 0; i < 2; ++i) {
        outs[i] = (work.path() / (std::string(kThresholds[i]) + ".txt")).string();
        logs[i] = (work.path() / (std::string(kThresholds[i]) + ".log")).string();
        pids[i] = work.path().empty() ? -1 : StartRow(kThresholds[i], screen, frames, outs[i], logs[i]);
    }
    for (int i = 0; i < 2; ++i) {
        int status = 0;
        if (pids[i] < 0) {
            pair.errors[i] = "the row's copy of the program did not start";
        } else if (waitpid(pids[i], &status, 0) != pids[i] || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            pair.errors[i] = "the row's copy of the program failed (wait status " + std::to_string(status) + ")";
        } else {
            pair.rows[i] = ReadResults(outs[i], &pair.errors[i]);
        }
        if (!pair.errors[i].empty()) {
            std::ifstream log(logs[i]);
            std::fprintf(stderr, "%s row on %s printed:\n%s\n", kThresholds[i], screen.c_str(),
                         std::string(std::istreambuf_iterator<char>(log), {}).c_str());
        }
    }
    return pair;
}

void allocator_thresholds(benchmark::State& state, const std::string& screen, int which) {
    const Pair& pair = PlayPair(screen);
    const auto median = pair.rows[which].find("median_ms");
    const double seconds = median == pair.rows[which].end() ? 0 : median->second / 1e3;
    for (auto _ : state) state.SetIterationTime(seconds);
    if (!pair.errors[which].empty()) {
        state.SkipWithError(pair.errors[which].c_str());
        return;
    }
    for (const auto& [name, value] : pair.rows[which]) {
        if (name != "median_ms") state.counters[name] = value;
    }
}

// In a row's copy only its play is registered, and the thresholds are fixed
// before the start's first allocations, as the process entry fixes them.
const bool registered = [] {
    const char* row = std::getenv(kRowVariable);
    if (row != nullptr) {
        if (ReadRow(row).thresholds == "fixed") Vantor_AllocatorSetThresholds();
        benchmark::RegisterBenchmark("allocator_row", allocator_row)->Iterations(1);
        return true;
    }
    for (const char* screen : {"window", "none"}) {
        for (int which = 0; which < 2; ++which) {
            const std::string name = std::string("allocator_thresholds/") + screen + "/" + kThresholds[which];
            benchmark::RegisterBenchmark(name.c_str(), [screen, which](benchmark::State& state) {
                allocator_thresholds(state, screen, which);
            })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
