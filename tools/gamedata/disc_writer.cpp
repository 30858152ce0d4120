/*
 * Serialises the file table to little-endian bytes, moves whole files to and from disk, and drives
 * xorriso through the shell to make images. BuildTable and LayoutOf are two ends of one format:
 * the first writes the table offsets into the header and the second reads them back. The text
 * functions and both MakeIso forms are thin layers over the byte functions and RunXorriso.
 */
#include "tools/gamedata/disc_writer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace TestData {

// Grows the buffer when the four bytes would pass its end; the gap is filled with zeros.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    if (bytes.size() < at + 4) bytes.resize(at + 4);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Unlike PutU32 this does not check the size: at + 4 must lie within the buffer.
uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at) {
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
    // Labels take one byte each, so their table is rounded up to keep the following ones on 4-byte
    // boundaries. With n = 5 the tables start at 48, 68, 76, 96 and 136, and the strings at 156.
    const uint32_t cmp = labels + ((n + 3) & ~3u);
    const uint32_t names = cmp + 4 * n;
    const uint32_t sectors = names + 8 * n;
    const uint32_t strings = sectors + 4 * n;
    t.resize(strings, 0);
    PutU32(t, 16, sizes);
    // Switching a table off only zeroes its header offset. Its space stays reserved and filled, so
    // the other offsets do not depend on the flags.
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
    // Listed files overwrite the absent defaults. Their numbers must be below n, since each one
    // indexes the fixed-size tables; only the strings are appended.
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

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered data, so a late write error shows in the stream state tested
    // next. A folder that could not be made shows there too, as a failed open.
    out.close();
    return static_cast<bool>(out);
}

bool WriteText(const fs::path& path, const std::string& text) {
    return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A file that cannot be opened reads as empty, the same as one with no bytes.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const fs::path& path) {
    const std::vector<uint8_t> b = ReadFile(path);
    return std::string(b.begin(), b.end());
}

namespace {

// xorriso's own report is kept beside the image and shown when it fails.
bool RunXorriso(const std::string& maps, const fs::path& iso) {
    std::error_code ec;
    // The old image goes first, so that finding one afterwards means this run made it.
    fs::remove(iso, ec);
    const fs::path report = iso.string() + ".xorriso.log";
    const std::string cmd = "xorriso -outdev '" + iso.string() +
                            "' -compliance lowercase:no_force_dots -rockridge off -joliet off " + maps +
                            " -commit >'" + report.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    if (status == 0 && fs::exists(iso)) {
        fs::remove(report, ec);
        return true;
    }
    std::fprintf(stderr, "xorriso failed (status %d) making %s:\n%s\n", status, iso.c_str(), ReadText(report).c_str());
    return false;
}

}  // namespace

bool MakeIso(const fs::path& source, const fs::path& iso) {
    return RunXorriso("-map '" + source.string() + "' /", iso);
}

bool MakeIso(const std::vector<fs::path>& files, const fs::path& iso) {
    std::string maps;
    // Each file is mapped under its bare name, whatever folder it comes from.
    for (const fs::path& f : files) maps += " -map '" + f.string() + "' '/" + f.filename().string() + "'";
    return RunXorriso(maps, iso);
}

}  // namespace TestData
