/*
 * Finds files in a "phf" package by index or by name. Every lookup starts again from Count, which
 * checks the header and the entry table, and reaches a record only through Entry; nothing is
 * remembered between calls. The PhfFind functions for data, size and head turn the name into an
 * index for the matching PhfGet function, where the -1 of an unknown name is refused like any
 * index out of range.
 */
#include "game/file/phf.h"

#include <cstring>

namespace {

constexpr uint32_t kHeader = 16;
constexpr uint32_t kEntry = 32;

int32_t Read32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }

int Count(const void* package, uint32_t size) {
    if (!package || size < kHeader) return -1;
    const uint8_t* p = Bytes(package);
    if (std::memcmp(p, "phf", 4) != 0) return -1;
    const int32_t count = Read32(p + 8);
    // The subtraction cannot wrap, since size is at least 16 here. A package of 112 bytes has room
    // for 96 / 32 = 3 entries, so a count of 4 is refused.
    if (count < 0 || static_cast<uint64_t>(count) * kEntry > size - kHeader) return -1;
    return count;
}

// The entry's record when its name ends inside it and its data lies inside
// the package; the data's offset from the package's start goes to *offset.
const uint8_t* Entry(const void* package, uint32_t size, int index, int64_t* offset) {
    const int count = Count(package, size);
    if (count < 0 || index < 0 || index >= count) return nullptr;
    const uint8_t* p = Bytes(package);
    const uint8_t* e = p + kHeader + static_cast<uint32_t>(index) * kEntry;
    // The strcmp in PhfFindFileIndex relies on this terminator.
    if (!std::memchr(e, 0, PHF_NAME_MAX)) return nullptr;
    // The header word at 12 is the base of the data offsets: base 112 and entry offset 64 give
    // 176.
    const int64_t at = static_cast<int64_t>(Read32(p + 12)) + Read32(e + 24);
    const int32_t length = Read32(e + 28);
    if (at < 0 || length < 0 || at + length > static_cast<int64_t>(size)) return nullptr;
    if (offset) *offset = at;
    return e;
}

}  // namespace

// Covers the header and table only; a bad entry is refused when it is asked for.
int PhfCheck(const void* package, uint32_t size) { return Count(package, size) >= 0; }

int PhfGetFileNum(const void* package, uint32_t size) {
    const int count = Count(package, size);
    return count < 0 ? 0 : count;
}

void* PhfGetFileData(void* package, uint32_t size, int index) {
    int64_t at = 0;
    if (!Entry(package, size, index, &at)) return nullptr;
    return static_cast<uint8_t*>(package) + at;
}

const char* PhfGetFileHead(void* package, uint32_t size, int index) {
    return reinterpret_cast<const char*>(Entry(package, size, index, nullptr));
}

int PhfGetFileSize(const void* package, uint32_t size, int index) {
    const uint8_t* e = Entry(package, size, index, nullptr);
    return e ? Read32(e + 28) : 0;
}

int PhfFindFileIndex(const void* package, uint32_t size, const char* name) {
    if (!name) return -1;
    const int count = Count(package, size);
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = Entry(package, size, i, nullptr);
        // A refused record is skipped without ending the search, and the first of several equal
        // names wins.
        if (e && std::strcmp(reinterpret_cast<const char*>(e), name) == 0) return i;
    }
    return -1;
}

void* PhfFindFileData(void* package, uint32_t size, const char* name) {
    return PhfGetFileData(package, size, PhfFindFileIndex(package, size, name));
}

int PhfFindFileSize(const void* package, uint32_t size, const char* name) {
    return PhfGetFileSize(package, size, PhfFindFileIndex(package, size, name));
}

const char* PhfFindFileHead(void* package, uint32_t size, const char* name) {
    return PhfGetFileHead(package, size, PhfFindFileIndex(package, size, name));
}
