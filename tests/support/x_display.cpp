#include "support/x_display.h"

#include "tools/gamedata/disc_writer.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace TestDisplay {

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

std::string Output(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

PrivateDisplay::PrivateDisplay(const std::filesystem::path& folder) {
    const std::filesystem::path number = folder / "display", pid_file = folder / "xvfb.pid";
    const std::string cmd = "Xvfb -displayfd 3 -r -screen 0 1280x800x24 -nolisten tcp 3>'" + number.string() +
                            "' >/dev/null 2>&1 & echo $! >'" + pid_file.string() + "'";
    if (std::system(cmd.c_str()) != 0) return;
    pid = std::atoi(TestData::ReadText(pid_file).c_str());
    // The server writes its number once it takes connections.
    for (int i = 0; i < 400 && name.empty() && pid > 0 && kill(pid, 0) == 0; ++i) {
        const std::string text = TestData::ReadText(number);
        if (!text.empty() && text.back() == '\n') name = ":" + text.substr(0, text.size() - 1);
        else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

PrivateDisplay::~PrivateDisplay() {
    if (pid > 0) kill(pid, SIGTERM);
}

bool Keys(const PrivateDisplay& display, const std::vector<std::string>& keys) {
    std::string cmd = "xdotool";
    for (const std::string& k : keys) cmd += " keydown " + k + " sleep 0.2 keyup " + k + " sleep 0.2";
    return std::system(display.On(cmd + " >/dev/null 2>&1").c_str()) == 0;
}

std::string FocusWindowOf(const PrivateDisplay& display, pid_t pid) {
    const std::string window = Output(display.On("xdotool search --sync --onlyvisible --pid " + std::to_string(pid) +
                                                 " 2>/dev/null | head -n1"));
    if (window.empty()) return {};
    const std::string id = window.substr(0, window.find('\n'));
    if (std::system(display.On("xdotool mousemove 1270 790 windowfocus --sync " + id).c_str()) != 0) return {};
    return id;
}

}  // namespace TestDisplay
