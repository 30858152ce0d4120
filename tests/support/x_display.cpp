/*
 * Runs an X server for a test and works on it through shell tools: Xvfb in the background, xdotool
 * for keys and focus, xwd for pictures. The constructor leaves the server's pid and display name
 * in the object, and the later commands are run with that name in front. Focus comes before keys,
 * because Keys names no window.
 */
#include "support/x_display.h"

#include "tools/gamedata/disc_writer.h"
#include "vantor/vantor_png.h"

#include <SDL3/SDL.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

// Xvfb picks a free display number itself and writes it to descriptor 3, here a file. The shell
// writes the background pid before system() returns, so the pid file can be read at once.
PrivateDisplay::PrivateDisplay(const std::filesystem::path& folder) {
    const std::filesystem::path number = folder / "display", pid_file = folder / "xvfb.pid";
    const std::string cmd = "Xvfb -displayfd 3 -r -screen 0 1280x800x24 -nolisten tcp 3>'" + number.string() +
                            "' >/dev/null 2>&1 & echo $! >'" + pid_file.string() + "'";
    if (std::system(cmd.c_str()) != 0) return;
    pid = std::atoi(TestData::ReadText(pid_file).c_str());
    // The server writes its number once it takes connections.
    for (int i = 0; i < 400 && name.empty() && pid > 0 && kill(pid, 0) == 0; ++i) {
        // The newline marks a fully written number: "7\n" becomes ":7", while a bare "7" is read
        // again 50 ms later, for about 20 seconds at most.
        const std::string text = TestData::ReadText(number);
        if (!text.empty() && text.back() == '\n') name = ":" + text.substr(0, text.size() - 1);
        else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

PrivateDisplay::~PrivateDisplay() {
    // After Lose the pid is -1, which kill would take as every process it may signal.
    if (pid > 0) kill(pid, SIGTERM);
}

namespace {

// Whether process `pid` has ended: gone, or a zombie nobody has reaped yet.
bool Ended(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may hold some itself, so the last one ends it;
    // the state letter follows after a space. A process that is gone gives empty text.
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= text.size()) return true;
    return text[name_end + 2] == 'Z' || text[name_end + 2] == 'X';
}

}  // namespace

bool PrivateDisplay::Lose() {
    if (pid <= 0) return false;
    kill(pid, SIGKILL);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The server was started by a shell and is no child of this process, so waitpid cannot be used
    // and its state is polled.
    while (!Ended(pid)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
    return true;
}

bool Keys(const PrivateDisplay& display, const std::vector<std::string>& keys) {
    std::string cmd = "xdotool";
    for (const std::string& k : keys) cmd += " keydown " + k + " sleep 0.2 keyup " + k + " sleep 0.2";
    return std::system(display.On(cmd + " >/dev/null 2>&1").c_str()) == 0;
}

std::string FocusWindowOf(const PrivateDisplay& display, pid_t pid) {
    // With --sync the search blocks until a window matches.
    const std::string window = Output(display.On("xdotool search --sync --onlyvisible --pid " + std::to_string(pid) +
                                                 " 2>/dev/null | head -n1"));
    if (window.empty()) return {};
    const std::string id = window.substr(0, window.find('\n'));
    if (std::system(display.On("xdotool mousemove 1270 790 windowfocus --sync " + id).c_str()) != 0) return {};
    return id;
}

namespace {

uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The 8-bit channel of a pixel value under a colour mask.
uint8_t Channel(uint32_t value, uint32_t mask) {
    // A mask without bits would keep the shift loop from ending. A ten-bit mask has max 1023, so
    // 512 becomes 127.
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return uint8_t(((value & mask) >> shift) * 255 / max);
}

}  // namespace

bool Screenshot(const PrivateDisplay& display, const std::filesystem::path& png, const std::string& window) {
    const std::filesystem::path xwd = png.string() + ".xwd";
    const std::string which = window.empty() ? "-root" : "-id " + window;
    if (std::system(display.On("xwd " + which + " -silent -out '" + xwd.string() + "'").c_str()) != 0) return false;
    std::ifstream in(xwd, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::error_code ec;
    std::filesystem::remove(xwd, ec);
    // A true-colour picture of 24 or 32 bits a pixel, in either byte order.
    if (b.size() < 100) return false;
    // The header's words are big-endian whatever the order of the pixels; the last one read ends
    // at byte 80, within the 100 checked.
    const uint32_t header = Be32(b, 0), width = Be32(b, 16), height = Be32(b, 20), order = Be32(b, 28);
    const uint32_t bits = Be32(b, 44), line = Be32(b, 48), colours = Be32(b, 76);
    const uint32_t masks[3] = {Be32(b, 56), Be32(b, 60), Be32(b, 64)};
    // The pixels follow the header and a colour table of 12 bytes an entry.
    const size_t start = size_t(header) + size_t(colours) * 12, bytes = bits / 8;
    if ((bits != 24 && bits != 32) || width == 0 || height == 0 || b.size() < start + size_t(line) * height ||
        line < width * bytes)
        return false;
    SDL_Surface* shot = SDL_CreateSurface(int(width), int(height), SDL_PIXELFORMAT_ABGR8888);
    if (!shot) return false;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* out = static_cast<uint8_t*>(shot->pixels) + size_t(y) * size_t(shot->pitch);
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &b[start + size_t(y) * line + size_t(x) * bytes];
            uint32_t v = 0;
            // Order 0 has the lowest byte first; otherwise, with four bytes, i = 0 takes p[3].
            for (size_t i = 0; i < bytes; ++i) v |= uint32_t(p[order == 0 ? i : bytes - 1 - i]) << (8 * i);
            for (int c = 0; c < 3; ++c) out[4 * x + size_t(c)] = Channel(v, masks[c]);
            out[4 * x + 3] = 255;
        }
    }
    const bool saved = Vantor_SavePNG(shot, png.c_str());
    SDL_DestroySurface(shot);
    return saved;
}

}  // namespace TestDisplay
