/*
 * Runs the disc generator through the shell and prepares folders around its output. ProcessDisc
 * keeps one disc per name for the process, while PrepareRun rebuilds a work folder at each call;
 * both rely on Generate to tell whether the disc was written. The boot stages and the press script
 * are data for following and steering a run.
 */
#include "support/synthdisc.h"

#include "support/build_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace TestSynthDisc {

bool Generate(const std::filesystem::path& folder, const std::filesystem::path& iso) {
    std::string cmd = std::string("'") + TestBuildPaths::kSynthDisc + "'";
    if (!iso.empty()) cmd += " --iso '" + iso.string() + "'";
    cmd += " '" + folder.string() + "' >/dev/null";
    // A zero exit status is not enough: the files asked for must exist too.
    return std::system(cmd.c_str()) == 0 && std::filesystem::exists(folder / "IMG_BD.BIN") &&
           (iso.empty() || std::filesystem::exists(iso));
}

const std::filesystem::path& ProcessDisc(const char* name) {
    // Each written once, and removed as the process ends.
    struct Disc {
        std::filesystem::path folder;
        ~Disc() {
            std::error_code ec;
            if (!folder.empty()) std::filesystem::remove_all(folder, ec);
        }
    };
    static std::map<std::string, Disc> discs;
    auto [at, added] = discs.try_emplace(name);
    if (added) {
        at->second.folder = std::filesystem::current_path() / name / ("disc-" + std::to_string(getpid()));
        // A failure is remembered as an empty path: later calls return it without trying again,
        // and the destructor skips it.
        if (!Generate(at->second.folder)) at->second.folder.clear();
    }
    return at->second.folder;
}

bool PrepareRun(const std::filesystem::path& work) {
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    std::filesystem::create_directories(work / "shots", ec);
    if (!Generate(work / "disc")) return false;
    std::ofstream ini(work / "vantor.ini");
    ini << "[window]\nwidth = 640\nheight = 448\n";
    // Flushing here brings a failed write into the result.
    return bool(ini.flush());
}

const std::vector<TestProgram::Stage>& BootStages() {
    static const std::vector<TestProgram::Stage> stages = {
        {"the game entry", "Vantor: game entry running"},
        {"the controller check", "gphase: 0 -> 1"},
        {"the language choice", "gphase: 1 -> 2"},
        {"the shared data", "gphase: 3 -> 13"},
        {"the automatic load", "gphase: 13 -> 14"},
        {"the logos", "gphase: 14 -> 4"},
        {"the title request", "gphase: 4 -> 15"},
    };
    return stages;
}

// For example, first 100, count 3, every 20 gives "50:CROSS,100:CROSS,120:LEFT,140:CROSS".
std::string AnswerPresses(int first, int count, int every) {
    std::string script = std::to_string(first / 2) + ":CROSS";
    for (int i = 0; i < count; ++i) {
        script += ",";
        script += std::to_string(first + i * every) + (i % 2 == 0 ? ":CROSS" : ":LEFT");
    }
    return script;
}

}  // namespace TestSynthDisc
