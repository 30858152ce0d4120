/*
 * Provides temporary folders, small generated data files, a forked process for isolated test
 * bodies and a capture of SDL log messages. TempDir and LogCapture hold their resource for the
 * object's lifetime and give it up in the destructor.
 */
#include "support/gamedata.h"

#include "vantor/vantor_config_internal.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace TestData {

TempDir::TempDir() {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char tmpl[] = "/tmp/vantor-data-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    path_ = dir ? fs::path(dir) : fs::temp_directory_path() / "vantor-data-fallback";
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string StoredDataFolder(const fs::path& user_folder) {
    const fs::path ini = user_folder / "vantor.ini";
    // A missing file and a missing key give different texts, so a test can tell them apart.
    if (!fs::exists(ini)) return "(no file)";
    const VantorConfig::IniTable table = VantorConfig::ParseIni(ReadText(ini));
    const char* value = VantorConfig::Lookup(table, "paths", "data_folder");
    return value ? value : "(no key)";
}

// The first term repeats every 256 bytes; the second shifts the values per 2048-byte block, so
// blocks can be told apart. Pattern(0) is 1 and Pattern(2048) is 8.
uint8_t Pattern(uint64_t i) { return static_cast<uint8_t>((i * 131 + (i >> 11) * 7 + 1) & 0xFF); }

void WritePatternFile(const fs::path& path, uint64_t size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (uint64_t i = 0; i < size; ++i) bytes[i] = Pattern(i);
    WriteFile(path, bytes);
}

std::vector<uint8_t> MakeDataFolder(const fs::path& folder) {
    TableSpec spec;
    spec.files[10] = {5000, 5000u << 1, 100, 0, "movie/", "op.pss"};
    spec.files[20] = {1000, 1000u << 1, 2, 0, "", "a.bin"};
    const std::vector<uint8_t> table = BuildTable(spec);
    WriteFile(folder / "MURA3.FHD", table);
    WritePatternFile(folder / "IMG_BD.BIN", 104 * 2048);
    return table;
}

void RunIsolated(const std::function<void()>& body) {
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit skips the exit handlers and static destructors that belong to the parent, and does
        // not flush, hence the flushes before it.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

LogCapture::LogCapture() { SDL_SetLogOutputFunction(&LogCapture::Output, this); }

// This restores SDL's default output, not an earlier capture, so captures should not be nested.
LogCapture::~LogCapture() { SDL_SetLogOutputFunction(SDL_GetDefaultLogOutputFunction(), nullptr); }

void LogCapture::Output(void* user, int, SDL_LogPriority, const char* message) {
    static_cast<LogCapture*>(user)->lines_.push_back(message ? message : "");
}

bool LogCapture::Contains(const std::string& text) const {
    for (const std::string& l : lines_) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string LogCapture::All() const {
    std::string all;
    for (const std::string& l : lines_) all += l + "\n";
    return all;
}

}  // namespace TestData
