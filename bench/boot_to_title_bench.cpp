// The program started as a player starts it, on the synthetic disc, until
// its title screen is up: the CPU time of the whole process (every thread)
// from its start to that frame, with the driver's shader compilation left
// out. The renderer logs the CPU time its thread spent in building
// pipelines, which is where the driver compiles; the run's time is the
// process's CPU less that ("cpu_s" counts it in, "shader_compile_s" is the
// part left out). The first run starts with an empty driver shader cache;
// its figures are the "cold_" counters. Further counters split the time:
// the game thread (which also records the GPU commands), the software
// driver's threads (its rasterisers and its own unnamed threads), and the
// wall time to the title. The boot's questions are answered by a scripted
// pad, which also skips the company logos at once: their length is the
// game's own and not the start-up's cost. Needs a display (scripts/test.sh
// starts Xvfb).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_folder.h"
#include "support/build_paths.h"
#include "support/synthdisc.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// User and system CPU seconds in a /proc stat file; -1 when it is gone.
double StatCpuSeconds(const fs::path& file) {
    const std::string stat = ReadFile(file);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // Fields 3.. follow the name; utime and stime are fields 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
        if (n == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The boot's answers: the language, then "go on without loading".
std::string Presses() {
    std::string script = "10:CROSS";
    for (int i = 0; i < 60; ++i) script += "," + std::to_string(20 + 6 * i) + (i % 2 == 0 ? ":CROSS" : ":LEFT");
    return script;
}

// CPU seconds of a process at the title: all threads, the driver's shader
// compilation among them (from the log), the game thread, the software GPU
// driver's threads, and the time from start.
struct Boot {
    double cpu = -1, compile = 0, game = 0, driver = 0, wall = 0;
    bool logos_played = false;
};

// The last total of "Vantor SDL_GPU: N pipelines built in X ms of CPU (M in
// all, T ms)" in the log, in seconds.
double PipelineBuildSeconds(const std::string& log) {
    const std::string key = " in all, ";
    const size_t at = log.rfind(key);
    if (at == std::string::npos) return 0;
    return std::strtod(log.c_str() + at + key.size(), nullptr) / 1000.0;
}

// Seconds between two log lines' time stamps ("[YYYY-MM-DD hh:mm:ss.mmm]"
// at the start of the line holding each text); -1 when one is missing.
double SecondsBetween(const std::string& log, const std::string& first, const std::string& second) {
    auto stamp = [&log](const std::string& text) -> double {
        const size_t at = log.find(text);
        if (at == std::string::npos) return -1;
        const size_t line = log.rfind('\n', at);
        const size_t start = line == std::string::npos ? 0 : line + 1;
        if (log.size() < start + 24) return -1;
        const int h = std::atoi(log.c_str() + start + 12), m = std::atoi(log.c_str() + start + 15);
        return h * 3600.0 + m * 60.0 + std::strtod(log.c_str() + start + 18, nullptr);
    };
    const double a = stamp(first), b = stamp(second);
    return a < 0 || b < 0 ? -1 : b - a;
}

Boot Measure(pid_t pid, const std::string& log) {
    Boot b;
    const fs::path proc = "/proc/" + std::to_string(pid);
    b.cpu = StatCpuSeconds(proc / "stat");
    b.compile = PipelineBuildSeconds(log);
    std::string own = ReadFile(proc / "comm");
    if (!own.empty() && own.back() == '\n') own.pop_back();
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(proc / "task", ec)) {
        std::string name = ReadFile(task.path() / "comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        const double cpu = StatCpuSeconds(task.path() / "stat");
        if (cpu < 0) continue;
        const bool main_thread = task.path().filename() == std::to_string(pid);
        if (name == "VantorGame") b.game += cpu;
        // Every thread of the program has a name of its own; those that
        // keep the program's name (other than the main thread) are the
        // driver's, like its rasterisers.
        if (name.rfind("llvmpipe", 0) == 0 || name.rfind("lp:", 0) == 0 || (name == own && !main_thread))
            b.driver += cpu;
    }
    // The logos last 3 x 3 s when they play out; a press skips them.
    b.logos_played = SecondsBetween(log, "gphase: 14 -> 4", "gphase: 4 -> 15") > 2.0;
    return b;
}

// One start to the title; what it cost, cpu -1 when it did not get there.
Boot BootOnce(const fs::path& work, const fs::path& shader_cache) {
    const fs::path user = work / "user";
    std::error_code ec;
    fs::remove_all(user, ec);
    fs::create_directories(user);
    std::ofstream(user / "vantor.ini") << "[window]\nwidth = 640\nheight = 448\n";
    // The child's environment is made before the fork: between fork and exec
    // only async-signal-safe calls may run.
    const std::vector<std::pair<std::string, std::string>> overrides = {
        {"VANTOR_USER_DIR", user.string() + "/"},
        {"VANTOR_DATA_DIR", (work / "disc").string()},
        {"VANTOR_AUTOPAD", Presses()},
        {"VANTOR_RENDER_RES", "native"},
        {"MESA_SHADER_CACHE_DIR", shader_cache.string()},
        {"SDL_AUDIODRIVER", "dummy"},
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [key, value] : overrides) replaced = replaced || entry.rfind(key + "=", 0) == 0;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [key, value] : overrides) env.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string dir = user.string();
    char* const argv[] = {const_cast<char*>(TestBuildPaths::kProgram), nullptr};
    const pid_t pid = fork();
    if (pid < 0) return Boot{};
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        execve(TestBuildPaths::kProgram, argv, envp.data());
        _exit(127);
    }
    Boot boot;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(240);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return boot;
        const std::string log = ReadFile(user / "vantor.log");
        if (log.find("title: top screen up") != std::string::npos) {
            boot = Measure(pid, log);
            boot.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return boot;
}

void boot_to_title(benchmark::State& state) {
    const bool display = std::getenv("DISPLAY") != nullptr;
    // A temporary folder, never the working directory (which may be the
    // checkout).
    const BenchData::Folder temporary("boot-to-title");
    const fs::path work = temporary.path() / "boot_to_title";
    const fs::path cache = work / "shader-cache";
    Boot cold{0, 0, 0, 0, 0};
    if (display) {
        std::error_code ec;
        fs::remove_all(work, ec);
        fs::create_directories(cache);
        if (temporary.path().empty() || !TestSynthDisc::Generate(work / "disc")) state.SkipWithError("the synthetic disc was not written");
        cold = BootOnce(work, cache);
        if (cold.cpu < 0) state.SkipWithError("the program did not reach the title");
    }
    Boot total{0, 0, 0, 0, 0};
    int runs = 0, logos_played = 0;
    for (auto _ : state) {
        // Without a display there is nothing to start: the run reports 0.
        const Boot b = display ? BootOnce(work, cache) : Boot{0, 0, 0, 0, 0};
        if (b.cpu < 0) {
            state.SkipWithError("the program did not reach the title");
            break;
        }
        state.SetIterationTime(b.cpu - b.compile);
        total.cpu += b.cpu, total.compile += b.compile, total.game += b.game, total.driver += b.driver;
        total.wall += b.wall;
        logos_played += b.logos_played ? 1 : 0;
        ++runs;
    }
    const double n = runs ? runs : 1;
    state.counters["cpu_s"] = total.cpu / n;
    state.counters["shader_compile_s"] = total.compile / n;
    state.counters["game_thread_s"] = total.game / n;
    state.counters["driver_threads_s"] = total.driver / n;
    state.counters["wall_s"] = total.wall / n;
    // Runs in which the logos played out: their length is in that run's time.
    state.counters["logos_played"] = logos_played;
    state.counters["cold_cpu_s"] = cold.cpu;
    state.counters["cold_shader_compile_s"] = cold.compile;
    state.counters["cold_game_thread_s"] = cold.game;
}

BENCHMARK(boot_to_title)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
