#include "game/file/filetable.h"

#include "vantor/vantor_fonts.h"

#include <cstdio>
#include <cstring>

namespace {

// The installed table: the whole file, never changed once installed.
const uint8_t* g_table = nullptr;
size_t g_table_size = 0;
char g_root[200];
char g_name_buffer[256];

uint32_t ReadU32(size_t pos) {
    const uint8_t* p = g_table + pos;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint32_t Header(size_t byte) { return ReadU32(byte); }

uint32_t Count() { return Header(12); }

// Element n of a table of `width`-byte elements at `offset`, when n is a file
// number below the count and the element lies wholly inside the table's bytes.
bool Element(uint32_t offset, int n, size_t width, size_t* pos) {
    if (!g_table || n < 0 || static_cast<uint32_t>(n) >= Count()) return false;
    const uint64_t at = uint64_t{offset} + uint64_t(static_cast<unsigned>(n)) * width;
    if (at > g_table_size || width > g_table_size - at) return false;
    *pos = static_cast<size_t>(at);
    return true;
}

bool Word(uint32_t offset, int n, uint32_t* value) {
    size_t pos;
    if (!Element(offset, n, 4, &pos)) return false;
    *value = ReadU32(pos);
    return true;
}

// A NUL-terminated string at `offset` that ends inside the table, or null.
const char* StringAt(uint32_t offset) {
    if (offset >= g_table_size) return nullptr;
    const void* end = std::memchr(g_table + offset, 0, g_table_size - offset);
    return end ? reinterpret_cast<const char*>(g_table + offset) : nullptr;
}

bool DirAndName(int n, const char** dir, const char** name) {
    size_t pos;
    if (!Element(Header(28), n, 8, &pos)) return false;
    *dir = StringAt(ReadU32(pos));
    *name = StringAt(ReadU32(pos + 4));
    return *dir && *name;
}

bool HasTable() { return g_table != nullptr; }

// Without the image flag the sizes would come from the sound side's size
// query, which answers nothing: with a name table such files count as absent.
bool SizesAbsent() { return Header(36) == 0 && Header(28) != 0; }

// The size-table element rounded up to a multiple of 16, or false when the
// file does not exist. A size that rounds past the largest int cannot be
// loaded and would read as negative: such a file counts as absent too.
bool RoundedSize(int n, uint32_t* rounded) {
    uint32_t size;
    if (!HasTable() || SizesAbsent()) return false;
    if (!Word(Header(16), n, &size) || size == 0xFFFFFFFFu) return false;
    const uint64_t r = (uint64_t{size} + 15u) & ~uint64_t{15};
    if (r > 0x7FFFFFFFu) return false;
    *rounded = static_cast<uint32_t>(r);
    return true;
}

void WriteFileName(int n, char* buffer, size_t size) {
    const char* dir;
    const char* name;
    if (!HasTable() || Header(28) == 0 || !DirAndName(n, &dir, &name)) {
        std::snprintf(buffer, size, "%s", "error");
        return;
    }
    std::snprintf(buffer, size, "%s%s%s", g_root, dir, name);
}

}  // namespace

void cddatSetHeader(const void* table, size_t size) {
    if (!table || size < CDDAT_HEADER_BYTES) {
        g_table = nullptr;
        g_table_size = 0;
        return;
    }
    g_table = static_cast<const uint8_t*>(table);
    g_table_size = size;
}

void cddatInit(const char* root, const void* table, size_t size) {
    std::snprintf(g_root, sizeof g_root, "%s", root ? root : "");
    cddatSetHeader(table, size);
    VantorFonts::Prepare();
}

int GetFileNum(void) { return HasTable() ? static_cast<int>(Count()) : 0; }

int GetFileSize(int n) {
    uint32_t rounded;
    return RoundedSize(n, &rounded) ? static_cast<int>(rounded) : -1;
}

int GetFileSectorSize(int n) {
    uint32_t rounded;
    return RoundedSize(n, &rounded) ? static_cast<int>((rounded + 2047u) / 2048u) : 0;
}

int GetFileCmpSize(int n) {
    uint32_t word;
    if (!HasTable() || Header(24) == 0 || SizesAbsent() || !Word(Header(24), n, &word)) return 0;
    return static_cast<int>(word >> 1);
}

int cddatIsCmpFile(int n) {
    uint32_t word;
    if (!HasTable() || Header(24) == 0 || !Word(Header(24), n, &word)) return 0;
    return static_cast<int>(word & 1u);
}

int GetFileStartSector(int n) {
    uint32_t sector;
    if (!HasTable() || Header(36) == 0 || Header(32) == 0 || !Word(Header(32), n, &sector)) return 0;
    return static_cast<int>(sector);
}

int GetFileExtLabel(int n) {
    size_t pos;
    if (!HasTable() || Header(20) == 0 || !Element(Header(20), n, 1, &pos)) return 0;
    return g_table[pos];
}

int cddatSearchFileName(const char* name) {
    if (!name || !HasTable() || Header(28) == 0) return -1;
    const uint32_t count = Count();
    size_t pos;
    for (uint32_t n = 0; n < count && n <= 0x7FFFFFFFu; ++n) {
        // Entries past the table's bytes cannot follow: the walk ends there.
        if (!Element(Header(28), static_cast<int>(n), 8, &pos)) break;
        const char* file = StringAt(ReadU32(pos + 4));
        if (file && std::strcmp(file, name) == 0) return static_cast<int>(n);
    }
    return -1;
}

const char* GetFileName(int n) {
    WriteFileName(n, g_name_buffer, sizeof g_name_buffer);
    return g_name_buffer;
}

void GetFileNameBuffer(int n, char* buffer) {
    if (buffer) WriteFileName(n, buffer, sizeof g_name_buffer);
}

extern "C" void Vantor_CdFilePath(int n, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    buffer[0] = '\0';
    if (!HasTable() || Header(28) == 0) return;
    const char* dir;
    const char* name;
    if (!DirAndName(n, &dir, &name)) return;
    std::snprintf(buffer, static_cast<size_t>(size), "%s%s", dir, name);
}
