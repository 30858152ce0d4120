// An X server of a test's own for programs driven by typed keys: other
// tests' windows on a shared display would take the keyboard focus from the
// program's window. Its keys do not repeat: on a busy machine a key held for
// a moment could repeat and act twice.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace TestDisplay {

// Whether a command is on the PATH.
bool Have(const char* tool);
// A command's standard output.
std::string Output(const std::string& cmd);

struct PrivateDisplay {
    pid_t pid = -1;
    std::string name;  // ":N", empty when the server did not start

    explicit PrivateDisplay(const std::filesystem::path& folder);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    // A command line run against this display.
    std::string On(const std::string& cmd) const { return "DISPLAY=" + name + " " + cmd; }
    // Kills the server at once, as a crashed one goes, and waits (up to 30
    // seconds) until it has ended, so that its clients' next requests fail.
    // True when it has; the server is then no longer this object's.
    bool Lose();
};

// Keys to the focused window: each held for a little while, so that the
// game sees it in a frame of its own.
bool Keys(const PrivateDisplay& display, const std::vector<std::string>& keys);

// The first visible window of process `pid`, focused with the pointer
// resting outside it (the screens take the mouse too); empty when none.
std::string FocusWindowOf(const PrivateDisplay& display, pid_t pid);

// What a person sees of a window (by its id), or of the whole screen without
// one, taken with xwd and written as a PNG file. False when it could not be
// taken or written.
bool Screenshot(const PrivateDisplay& display, const std::filesystem::path& png, const std::string& window = {});

}  // namespace TestDisplay
