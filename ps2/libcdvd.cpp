/*
 * Serves disc calls from host files. A search resolves a name in the data folder, records the file
 * in a table and hands out a sector number; sceCdRead and sceCdStStart later turn that number back
 * into a path through the same table. A plain read whose number isn't listed falls through to the
 * disc image, while a stream can only open a listed file. The table and the single open stream
 * share one lock, and the last error, callback and failure count are atomics.
 */
#include "ps2/libcdvd.h"

#include "ps2/iop_host.h"
#include "ps2/libcdvd_internal.h"
#include "vantor/vantor_file.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_prim.h"

#include <atomic>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kPathMax = 1024;

struct ListedFile {
    uint32_t lsn;
    uint32_t size;
    std::string path;
};

// Every file a search found, for the whole run, so that each sector number
// handed out stays readable. The data folder holds a bounded number of files.
std::vector<ListedFile> cd_files;
// Both maps hold indices into cd_files, not pointers, so they stay valid when the vector grows and
// moves its elements.
std::unordered_map<std::string, size_t> cd_files_by_path;
std::unordered_map<uint32_t, size_t> cd_files_by_lsn;  // the first file listed under a number
uint32_t s_next_lsn = kSceCdLooseFileFirstLsn;
Vantor_File* s_stream;
std::atomic<int> s_last_error{0};
std::atomic<sceCdCBFunc> s_callback{nullptr};
std::atomic<int> s_logged_failures{0};

bool IsImagePath(const char* path) {
    return std::strstr(path, "IMG_BD.BIN") != nullptr || std::strstr(path, "img_bd.bin") != nullptr;
}

// The pointer goes into cd_files and a later List can invalidate it, so callers hold TableLock
// until they have copied or finished using the entry.
const ListedFile* FindListedByLsn(uint32_t lsn) {
    const auto it = cd_files_by_lsn.find(lsn);
    return it == cd_files_by_lsn.end() ? nullptr : &cd_files[it->second];
}

const ListedFile* FindListedByPath(const char* path) {
    const auto it = cd_files_by_path.find(path);
    return it == cd_files_by_path.end() ? nullptr : &cd_files[it->second];
}

// Call with TableLock held. emplace leaves an existing key alone, so a second path listed under
// the same number can't displace the first.
void List(uint32_t lsn, uint32_t size, const char* path) {
    cd_files.push_back({lsn, size, path});
    cd_files_by_path.emplace(path, cd_files.size() - 1);
    cd_files_by_lsn.emplace(lsn, cd_files.size() - 1);
}

// The reason for a failure, or null on success.
const char* ReadSectors(uint32_t lsn, uint32_t sectors, void* buffer) {
    if (!buffer) return "null destination";
    // Widened before multiplying: 2097152 sectors make 4294967296 bytes, which would wrap to 0 in
    // 32 bits.
    const size_t bytes = static_cast<size_t>(sectors) * kSceCdSectorSize;
    std::string listed;
    {
        // The path is copied out so that the lock isn't held during the host read.
        std::lock_guard lock(VantorCd::TableLock());
        if (const ListedFile* f = FindListedByLsn(lsn)) listed = f->path;
    }
    // A listed number stands for the start of its file, hence offset 0.
    if (!listed.empty())
        return Vantor_FileReadAt(listed.c_str(), 0, buffer, bytes) ? nullptr : "mapped file short read";
    char image[kPathMax];
    if (!Vantor_PathResolveData("\\IMG_BD.BIN;1", image, sizeof image)) return "IMG_BD.BIN not found";
    const uint64_t offset = static_cast<uint64_t>(lsn) * kSceCdSectorSize;
    return Vantor_FileReadAt(image, offset, buffer, bytes) ? nullptr : "short read past end of image";
}

// Puts tens in the high four bits and units in the low: 59 gives 0x59. Holds for 0 to 99.
uint8_t Bcd(int v) { return static_cast<uint8_t>(((v / 10) << 4) | (v % 10)); }

}  // namespace

namespace VantorCd {

std::recursive_mutex& TableLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace VantorCd

extern "C" {

int sceCdInit(int) { return 1; }
int sceCdMmode(int) { return 1; }
int sceCdSeek(uint32_t) { return 1; }
int sceCdStInit(uint32_t, uint32_t, void*) { return 1; }
int sceCdSync(int) { return 0; }
int sceCdBreak(void) { return 1; }
int sceCdDiskReady(int) { return 2; }
int sceCdGetDiskType(void) { return 20; }
int sceCdGetError(void) { return s_last_error.load(); }

sceCdCBFunc sceCdCallback(sceCdCBFunc function) { return s_callback.exchange(function); }

int sceCdRead(uint32_t lsn, uint32_t sectors, void* buffer, sceCdRMode*) {
    const char* failure;
    {
        // Other IOP threads may run while the host reads.
        VantorIop::RunLockReleased released;
        failure = ReadSectors(lsn, sectors, buffer);
    }
    // Stored before the callback runs, so a callback that asks sceCdGetError sees this read's
    // result.
    s_last_error.store(failure ? 1 : 0);
    if (failure && s_logged_failures.fetch_add(1) < 8)
        Vantor_LogPrintf("cd: read failed (%s) lsn=%u sectors=%u offset=%llu buf=%p\n", failure, lsn, sectors,
                         static_cast<unsigned long long>(lsn) * kSceCdSectorSize, buffer);
    // Runs after failed reads too, with the same reason 1, and outside the scope that released the
    // run lock.
    if (sceCdCBFunc cb = s_callback.load()) cb(1);
    return failure ? 0 : 1;
}

int sceCdReadFile(const char* path, uint64_t offset, void* buffer, size_t size) {
    char resolved[kPathMax];
    // The tests short-circuit, so resolved is used only once it has been filled in.
    int ok = path && buffer && Vantor_PathResolveData(path, resolved, sizeof resolved) &&
             Vantor_FileReadAt(resolved, offset, buffer, size);
    s_last_error.store(ok ? 0 : 1);
    return ok ? 1 : 0;
}

int sceCdSearchFile(sceCdlFILE* record, const char* name) {
    if (!record || !name) return 0;
    char resolved[kPathMax];
    if (!Vantor_PathResolveData(name, resolved, sizeof resolved)) return 0;
    const int64_t size = Vantor_FileSize(resolved);
    // Refuses empty files and sizes that don't fit the record's 32-bit field; 4294967295 is the
    // largest accepted.
    if (size <= 0 || size >= (int64_t{1} << 32)) return 0;
    uint32_t lsn = 0;
    {
        // Held across lookup and listing, so two threads searching for one new path can't give it
        // two numbers.
        std::lock_guard lock(VantorCd::TableLock());
        // A file searched again keeps the number it was listed under, so
        // every record handed out can be read by its number.
        if (const ListedFile* f = FindListedByPath(resolved)) {
            lsn = f->lsn;
        } else {
            // The image keeps number 0, so its sectors count from its own start: sector 3 isn't
            // listed and reads byte 6144. Loose files take 0x71000000, 0x71000001 and so on.
            if (!IsImagePath(resolved)) lsn = s_next_lsn++;
            List(lsn, static_cast<uint32_t>(size), resolved);
        }
    }
    std::memset(record, 0, sizeof *record);
    record->lsn = lsn;
    record->size = static_cast<uint32_t>(size);
    // Copies at most 1023 bytes; the memset above supplies the terminating zero.
    std::strncpy(record->name, name, sizeof record->name - 1);
    return 1;
}

int sceCdStStart(uint32_t lsn, sceCdRMode*) {
    std::lock_guard lock(VantorCd::TableLock());
    Vantor_FileCloseHandle(s_stream);
    // Cleared before the lookup, so a failed start leaves no stream and sceCdStRead returns 0.
    s_stream = nullptr;
    const ListedFile* f = FindListedByLsn(lsn);
    if (!f) return 0;
    s_stream = Vantor_FileOpen(f->path.c_str(), "rb");
    return s_stream ? 1 : 0;
}

int sceCdStRead(uint32_t sectors, void* buffer, uint32_t, uint32_t* error) {
    if (error) *error = 0;
    std::lock_guard lock(VantorCd::TableLock());
    if (!buffer || !s_stream || sectors == 0) return 0;
    const size_t want = static_cast<size_t>(sectors) * kSceCdSectorSize;
    size_t got = 0;
    // A short host read is continued until the request is filled or a read yields nothing.
    while (got < want) {
        size_t n = Vantor_FileRead(s_stream, static_cast<char*>(buffer) + got, want - got);
        if (n == 0) break;
        got += n;
    }
    // Counts whole sectors only: 5000 bytes give 2, though the remaining 904 are in the buffer as
    // well.
    return static_cast<int>(got / kSceCdSectorSize);
}

int sceCdStStop(void) {
    std::lock_guard lock(VantorCd::TableLock());
    Vantor_FileCloseHandle(s_stream);
    s_stream = nullptr;
    return 1;
}

int sceCdReadClock(sceCdCLOCK* clock) {
    if (!clock) return 0;
    std::memset(clock, 0, sizeof *clock);
    Vantor_DateTime now{};
    if (!Vantor_GetLocalTime(&now)) {
        clock->stat = 0x80;
        return 0;
    }
    int year = now.year - 2000;
    // Clamps to two digits for Bcd: 1999 becomes 0 and 2100 becomes 99.
    year = year < 0 ? 0 : (year > 99 ? 99 : year);
    clock->second = Bcd(now.second);
    clock->minute = Bcd(now.minute);
    clock->hour = Bcd(now.hour);
    clock->day = Bcd(now.day);
    clock->month = Bcd(now.month);
    clock->year = Bcd(year);
    return 1;
}

}  // extern "C"
