// Synthetic game data for tests: file tables, data images, extracted trees
// and ISO 9660 images (made with xorriso), plus a child-process runner for
// tests of state that is computed once per process.
#pragma once

#include <SDL3/SDL_log.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TestData {

namespace fs = std::filesystem;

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

struct TableFile {
    uint32_t size = 0;
    uint32_t stored_word = 0;  // bit 0 compressed, bits 1-31 stored size
    uint32_t sector = 0;
    uint8_t label = 0;
    std::string dir;
    std::string name;
};

// A file table; files not listed are absent (size 0xFFFFFFFF).
struct TableSpec {
    uint32_t count = 7724;
    std::map<uint32_t, TableFile> files;
    bool labels = true;
    bool cmp_sizes = true;
    bool names = true;
    bool sectors = true;
    uint32_t image_flag = 1;
};

std::vector<uint8_t> BuildTable(const TableSpec& spec);

// Byte offsets of the tables inside what BuildTable makes.
struct TableLayout {
    uint32_t sizes, labels, cmp_sizes, names, sectors;
};
TableLayout LayoutOf(const std::vector<uint8_t>& table);

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes);
void WriteText(const fs::path& path, const std::string& text);
std::vector<uint8_t> ReadFile(const fs::path& path);
std::string ReadText(const fs::path& path);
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

// Runs xorriso to make an ISO 9660 image of `source` (names kept in their
// case, ";1" versions, no Rock Ridge or Joliet). True on success.
bool MakeIso(const fs::path& source, const fs::path& iso);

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
