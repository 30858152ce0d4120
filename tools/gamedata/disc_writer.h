// The game's disc files: the file table "MURA3.FHD", plain files written and
// read whole, and ISO 9660 images (made with xorriso). Shared by the tests
// and the synthetic disc generator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace TestData {

namespace fs = std::filesystem;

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
uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at);

// Writes make the parent folders; false when the file could not be written.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes);
bool WriteText(const fs::path& path, const std::string& text);
std::vector<uint8_t> ReadFile(const fs::path& path);
std::string ReadText(const fs::path& path);

// Runs xorriso to make an ISO 9660 image of `source` (names kept in their
// case, ";1" versions, no Rock Ridge or Joliet). True on success.
bool MakeIso(const fs::path& source, const fs::path& iso);
// The same for an image whose root holds just the given files.
bool MakeIso(const std::vector<fs::path>& files, const fs::path& iso);

}  // namespace TestData
