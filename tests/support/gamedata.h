// Synthetic game data for tests: temporary folders, patterned data images
// and a small data set, over the shared disc writers, plus a child-process
// runner for tests of state that is computed once per process.
#pragma once

#include "tools/gamedata/disc_writer.h"

#include <SDL3/SDL_log.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TestData {

// A temporary folder removed with everything in it when destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    // The path as text with one trailing '/'.
    std::string folder() const { return path_.string() + "/"; }

private:
    fs::path path_;
};

// The [paths] data_folder of the settings file in a user folder: "(no file)"
// without one, "(no key)" when it does not hold the key.
std::string StoredDataFolder(const fs::path& user_folder);
// A sparse file of `size` bytes whose byte i is Pattern(i).
void WritePatternFile(const fs::path& path, uint64_t size);
uint8_t Pattern(uint64_t i);

// A data set in `folder`: MURA3.FHD listing one movie-sized file at sector
// 100 and the table file itself, and a patterned IMG_BD.BIN of 64 sectors.
// Returns the table bytes.
std::vector<uint8_t> MakeDataFolder(const fs::path& folder);

// Runs `body` in a forked child and expects it to end without a failed
// assertion: state computed once per process starts fresh every time.
void RunIsolated(const std::function<void()>& body);

// Collects everything sent through SDL_Log while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    bool Contains(const std::string& text) const;
    std::string All() const;

private:
    std::vector<std::string> lines_;
    static void Output(void* user, int category, SDL_LogPriority priority, const char* message);
};

}  // namespace TestData
