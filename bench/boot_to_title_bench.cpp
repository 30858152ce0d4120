// The program started as a player starts it, on the synthetic disc, until
// its title screen is up: the CPU time of the whole process (every thread)
// from its start to that frame. The driver's shader compilation is left out
// of the measured runs by the driver's own shader cache, which one run
// before them fills; that first run's time, with the compilation, is the
// counter "cold_cpu_s". Counters split the time: the game thread (which
// also records the GPU commands), the software driver's own threads, and
// the wall time to the title. The boot's two questions are answered by a
// scripted pad. Needs a display (scripts/test.sh starts Xvfb).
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

// CPU seconds of a process at the title: all threads, the game thread, the
// software GPU driver's threads, and the time from start.
struct Boot {
    double cpu = -1, game = 0, driver = 0, wall = 0;
};

Boot Measure(pid_t pid) {
    Boot b;
    const fs::path proc = "/proc/" + std::to_string(pid);
    b.cpu = StatCpuSeconds(proc / "stat");
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(proc / "task", ec)) {
        std::string name = ReadFile(task.path() / "comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        const double cpu = StatCpuSeconds(task.path() / "stat");
        if (cpu < 0) continue;
        if (name == "VantorGame") b.game += cpu;
        if (name.rfind("llvmpipe", 0) == 0 || name.rfind("lp:", 0) == 0) b.driver += cpu;
    }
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
    char* const argv[] = {const_cast<char*>(VANTOR_PROGRAM_PATH), nullptr};
    const pid_t pid = fork();
    if (pid < 0) return Boot{};
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        execve(VANTOR_PROGRAM_PATH, argv, envp.data());
        _exit(127);
    }
    Boot boot;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(240);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return boot;
        if (ReadFile(user / "vantor.log").find("title: top screen up") != std::string::npos) {
            boot = Measure(pid);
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
    const fs::path work = fs::current_path() / "boot_to_title";
    const fs::path cache = work / "shader-cache";
    Boot cold{0, 0, 0, 0};
    if (display) {
        std::error_code ec;
        fs::remove_all(work, ec);
        fs::create_directories(cache);
        const std::string cmd = std::string("'") + VANTOR_SYNTHDISC_PATH + "' '" + (work / "disc").string() + "' >/dev/null";
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("the synthetic disc was not written");
        cold = BootOnce(work, cache);
        if (cold.cpu < 0) state.SkipWithError("the program did not reach the title");
    }
    Boot total{0, 0, 0, 0};
    int runs = 0;
    for (auto _ : state) {
        // Without a display there is nothing to start: the run reports 0.
        const Boot b = display ? BootOnce(work, cache) : Boot{0, 0, 0, 0};
        if (b.cpu < 0) {
            state.SkipWithError("the program did not reach the title");
            break;
        }
        state.SetIterationTime(b.cpu);
        total.cpu += b.cpu, total.game += b.game, total.driver += b.driver, total.wall += b.wall;
        ++runs;
    }
    const double n = runs ? runs : 1;
    state.counters["cpu_s"] = total.cpu / n;
    state.counters["game_thread_s"] = total.game / n;
    state.counters["driver_threads_s"] = total.driver / n;
    state.counters["wall_s"] = total.wall / n;
    state.counters["cold_cpu_s"] = cold.cpu;
    state.counters["cold_game_thread_s"] = cold.game;
}

BENCHMARK(boot_to_title)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
