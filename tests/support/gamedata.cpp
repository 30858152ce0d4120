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
    char tmpl[] = "/tmp/vantor-data-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    path_ = dir ? fs::path(dir) : fs::temp_directory_path() / "vantor-data-fallback";
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    if (bytes.size() < at + 4) bytes.resize(at + 4);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

static uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

std::vector<uint8_t> BuildTable(const TableSpec& spec) {
    const uint32_t n = spec.count;
    std::vector<uint8_t> t(48, 0);
    PutU32(t, 0, 0x46484400);
    PutU32(t, 12, n);
    PutU32(t, 36, spec.image_flag);
    const uint32_t sizes = 48;
    const uint32_t labels = sizes + 4 * n;
    const uint32_t cmp = labels + ((n + 3) & ~3u);
    const uint32_t names = cmp + 4 * n;
    const uint32_t sectors = names + 8 * n;
    const uint32_t strings = sectors + 4 * n;
    t.resize(strings, 0);
    PutU32(t, 16, sizes);
    PutU32(t, 20, spec.labels ? labels : 0);
    PutU32(t, 24, spec.cmp_sizes ? cmp : 0);
    PutU32(t, 28, spec.names ? names : 0);
    PutU32(t, 32, spec.sectors ? sectors : 0);
    for (uint32_t i = 0; i < n; ++i) PutU32(t, sizes + 4 * i, 0xFFFFFFFFu);
    // One empty string serves every absent file's directory and name.
    const uint32_t empty = static_cast<uint32_t>(t.size());
    t.push_back(0);
    for (uint32_t i = 0; i < n; ++i) {
        PutU32(t, names + 8 * i, empty);
        PutU32(t, names + 8 * i + 4, empty);
    }
    for (const auto& [i, f] : spec.files) {
        PutU32(t, sizes + 4 * i, f.size);
        t[labels + i] = f.label;
        PutU32(t, cmp + 4 * i, f.stored_word);
        PutU32(t, sectors + 4 * i, f.sector);
        const uint32_t dir = static_cast<uint32_t>(t.size());
        t.insert(t.end(), f.dir.begin(), f.dir.end());
        t.push_back(0);
        const uint32_t name = static_cast<uint32_t>(t.size());
        t.insert(t.end(), f.name.begin(), f.name.end());
        t.push_back(0);
        PutU32(t, names + 8 * i, dir);
        PutU32(t, names + 8 * i + 4, name);
    }
    return t;
}

TableLayout LayoutOf(const std::vector<uint8_t>& table) {
    return {GetU32(table, 16), GetU32(table, 20), GetU32(table, 24), GetU32(table, 28), GetU32(table, 32)};
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text) {
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const fs::path& path) {
    const std::vector<uint8_t> b = ReadFile(path);
    return std::string(b.begin(), b.end());
}

std::string StoredDataFolder(const fs::path& user_folder) {
    const fs::path ini = user_folder / "vantor.ini";
    if (!fs::exists(ini)) return "(no file)";
    const VantorConfig::IniTable table = VantorConfig::ParseIni(ReadText(ini));
    const char* value = VantorConfig::Lookup(table, "paths", "data_folder");
    return value ? value : "(no key)";
}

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

bool MakeIso(const fs::path& source, const fs::path& iso) {
    const std::string cmd = "xorriso -outdev '" + iso.string() +
                            "' -compliance lowercase:no_force_dots -rockridge off -joliet off -map '" +
                            source.string() + "' / -commit >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 && fs::exists(iso);
}

void RunIsolated(const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

LogCapture::LogCapture() { SDL_SetLogOutputFunction(&LogCapture::Output, this); }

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
