/*
 * Reads placement entries in place from a position file held in memory. Each public call goes
 * through Entries, which checks the whole file again, so no state is kept between calls and a
 * damaged file logs a line every time. Returned entries point into the caller's buffer and last
 * only as long as it does.
 */
#include "game/map/PosFile.h"

#include <cstddef>
#include <cstring>

#include "game/map/map_file_check.h"
#include "vantor/vantor_log.h"

namespace {

constexpr uint32_t kEntries = 16;
constexpr size_t kNameMax = 27;
constexpr size_t kNameSize = sizeof(POS_FILE_ENT::name);

// Entry i's name, reached by bytes: entries need not lie on a word boundary.
const char* Name(void* file, int32_t i) {
    return static_cast<const char*>(file) + kEntries + size_t(i) * sizeof(POS_FILE_ENT) +
           offsetof(POS_FILE_ENT, name);
}

// The entries of a position file, null for a refused one (*count 0).
POS_FILE_ENT* Entries(void* file, uint32_t size, int32_t* count) {
    *count = 0;
    if (file == nullptr) return nullptr;
    MapFileCheck c(file, size);
    int32_t n = 0;
    if (size >= 8) std::memcpy(&n, c.At(4), sizeof n);
    bool ok = size >= 8 && c.Fits(kEntries, n, sizeof(POS_FILE_ENT));
    // Runs only once the entries are known to fit. A terminator within the 28 bytes lets
    // PosFileForEach run strchr over a name without leaving its entry.
    for (int32_t i = 0; ok && i < n; ++i) ok = std::memchr(Name(file, i), 0, kNameSize) != nullptr;
    if (!ok) {
        Vantor_LogPrintf("PosFile: position file %p (%u bytes) is damaged\n", file, size);
        return nullptr;
    }
    *count = n;
    return reinterpret_cast<POS_FILE_ENT*>(static_cast<uint8_t*>(file) + kEntries);
}

}  // namespace

int PosFileGetNum(void* file, uint32_t size) {
    int32_t n;
    Entries(file, size, &n);
    return n;
}

POS_FILE_ENT* PosFileGetEnt(void* file, uint32_t size, int index) {
    int32_t n;
    POS_FILE_ENT* e = Entries(file, size, &n);
    return e != nullptr && index >= 0 && index < n ? &e[index] : nullptr;
}

int PosFileForEach(void* file, uint32_t size, const char* name, POS_FILE_FUNC func, void* user) {
    int32_t n;
    POS_FILE_ENT* e = Entries(file, size, &n);
    if (e == nullptr) return -1;
    if (func == nullptr) return -2;
    if (name == nullptr || std::strlen(name) > kNameMax) return -3;
    const size_t len = std::strlen(name);
    for (int32_t i = 0; i < n; ++i) {
        const char* dot = std::strchr(Name(file, i), '.');
        // With `name` "door", an entry called "a.door01" matches and "a.b.door" does not, as only
        // the first dot counts. An entry without a dot is skipped.
        if (dot != nullptr && std::strncmp(dot + 1, name, len) == 0 && func(&e[i], user) != 0) break;
    }
    return 0;
}
