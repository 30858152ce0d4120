#include "game/file/load_service.h"

#include "game/file/cmp.h"
#include "ps2/libcdvd.h"
#include "ps2/libsd.h"
#include "vantor/vantor_file.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_path_internal.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kMissingLines = 256;
constexpr uint64_t kMaxDecodeTemp = uint64_t{64} << 20;

std::atomic<int> s_missing_lines{0};

bool HasName(const char* name) { return name && name[0]; }

// Temporaries are kept per thread and grow to the largest size asked for, so
// that a stream of loads does not map and fault in fresh pages every time.
struct Temp {
    explicit Temp(uint64_t n, int slot) {
        if (n == 0 || n > uint64_t(INT32_MAX)) return;
        thread_local std::vector<uint8_t> kept[2];
        std::vector<uint8_t>& v = kept[slot];
        if (v.size() < n) {
            v.clear();
            v.shrink_to_fit();
            try {
                v.resize(size_t(n));
            } catch (const std::bad_alloc&) {
                return;
            }
        }
        data = v.data();
    }
    uint8_t* get() const { return data; }
    explicit operator bool() const { return data != nullptr; }
    uint8_t* data = nullptr;
};

// A loose file of the data folder: n bytes from the offset, the part past
// its end as 0 bytes.
bool NamedRead(const char* name, int32_t offset, uint8_t* buffer, int32_t n) {
    if (!HasName(name) || !buffer) return false;
    // Data without an extracted tree skips the search for loose files.
    if (!VantorPath::DataFolderMayHold(name)) return false;
    sceCdlFILE record;
    if (!sceCdSearchFile(&record, name)) return false;
    const uint64_t from = uint64_t(std::max(offset, 0));
    const uint64_t size = record.size;
    const uint64_t k = from < size ? std::min<uint64_t>(uint64_t(n), size - from) : 0;
    if (k > 0 && !sceCdReadFile(name, from, buffer, size_t(k))) return false;
    std::memset(buffer + k, 0, size_t(uint64_t(n) - k));
    return true;
}

// The data image, resolved once: the data folder does not change while the
// game runs. Never destroyed: the loader may still read while the game
// thread ends the process with exit().
const char* ImagePath() {
    static const std::string& path = *new std::string([] {
        char resolved[1024];
        return Vantor_PathResolveData("\\IMG_BD.BIN;1", resolved, sizeof resolved) ? std::string(resolved)
                                                                                   : std::string();
    }());
    return path.empty() ? nullptr : path.c_str();
}

// Each thread keeps its own stream on the image open, so that a stream of
// loads is not an open and a close per file.
struct ImageStream {
    Vantor_File* file = nullptr;
    ~ImageStream() { Vantor_FileCloseHandle(file); }
};

bool ImageRead(int32_t sector, uint8_t* buffer, int32_t n) {
    if (!buffer || sector < 0) return false;
    if (n == 0) return true;
    thread_local ImageStream stream;
    const char* image = ImagePath();
    if (!image) return false;
    if (!stream.file) stream.file = Vantor_FileOpen(image, "rb");
    if (!stream.file || Vantor_FileSeek(stream.file, int64_t(sector) * kSceCdSectorSize, 0) != 0) return false;
    size_t got = 0;
    while (got < size_t(n)) {
        const size_t k = Vantor_FileRead(stream.file, buffer + got, size_t(n) - got);
        if (k == 0) break;
        got += k;
    }
    return got == size_t(n);
}

int32_t ReadI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Decodes a container of `stored` bytes into capacity bytes of destination;
// what the decoded data leaves free is 0.
bool Decode(uint8_t* stored, int32_t stored_size, uint8_t* destination, int32_t capacity) {
    if (!stored || !destination || capacity < 0 || stored_size < int32_t(sizeof(CMP_HEADER))) return false;
    const int32_t decoded = ReadI32(stored), block = ReadI32(stored + 8), count = ReadI32(stored + 12);
    if (count <= 0 || block <= 0 || ReadI32(stored + 16) <= 0 || decoded < 0 || decoded > capacity) return false;
    CMP_Init(stored);
    const uint64_t span = uint64_t(block) * uint64_t(count);
    int n;
    if (span <= uint64_t(capacity)) {
        n = CMP_Decode(stored, uint32_t(stored_size), destination, uint32_t(capacity));
    } else {
        if (span > kMaxDecodeTemp) return false;
        const Temp temp(span, 1);
        if (!temp) return false;
        n = CMP_Decode(stored, uint32_t(stored_size), temp.get(), uint32_t(span));
        if (n >= 0) std::memcpy(destination, temp.get(), size_t(std::min(capacity, n)));
    }
    if (n < 0) return false;
    if (n < capacity) std::memset(destination + n, 0, size_t(capacity - n));
    return true;
}

// Steps 3 to 5 of a serve: the bytes counted as served, or -1 when the file
// was found nowhere.
int Read(const Vantor_FileLoadRequest& r, uint8_t* destination, int32_t n) {
    if (!r.compressed) {
        if (NamedRead(r.plain_name, r.offset, destination, n)) return n;
        if (ImageRead(r.sector, destination, n)) return n;
        return -1;
    }
    if (r.table_size > 0 && NamedRead(r.compressed_name, r.offset, destination, r.table_size)) return r.total;
    if (n <= 0) return -1;
    const Temp temp(uint64_t(n), 0);
    if (!temp) return -1;
    if (r.offset == 0 && NamedRead(r.plain_name, 0, temp.get(), n) && Decode(temp.get(), n, destination, r.table_size))
        return n;
    if (ImageRead(r.sector, temp.get(), n) && Decode(temp.get(), n, destination, r.table_size)) return n;
    return -1;
}

const char* Text(const char* s) { return s ? s : ""; }

}  // namespace

extern "C" {

int Vantor_FileLoadServe(const Vantor_FileLoadRequest* request) {
    if (!request) return 0;
    const Vantor_FileLoadRequest& r = *request;
    const int32_t n = std::max(r.bytes, 0);
    uint8_t* destination = nullptr;
    if (r.sound_memory) {
        const uint32_t length = uint32_t(r.table_size != 0 ? r.table_size : n);
        destination = Vantor_SpuRamPointer(uint32_t(r.destination), length);
        if (!destination) {
            SDL_Log("Vantor file load: SPU address %x + %x is outside SPU RAM [%s]\n", unsigned(uint32_t(r.destination)),
                    unsigned(length), Text(r.plain_name));
            return 0;
        }
    } else {
        uint64_t host = 0;
        destination = reinterpret_cast<uint8_t*>(
            uintptr_t(Vantor_TryGetHostPointer(r.destination, &host) ? host : r.destination));
    }
    if (destination && r.sound_memory) {
        // The mixer may be playing from sound memory: the bytes are read
        // aside and copied in under its lock, never written while it reads.
        const size_t span = size_t(r.compressed ? std::max(r.table_size, 0) : n);
        std::vector<uint8_t> staging;
        try {
            staging.resize(span);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        const int served = Read(r, staging.data(), n);
        if (served < 0) std::fill(staging.begin(), staging.end(), 0);
        if (r.bytes > 0 || served >= 0) Vantor_SpuRamWrite(uint32_t(r.destination), staging.data(), uint32_t(span));
        if (served >= 0) return served;
    } else if (destination) {
        const int served = Read(r, destination, n);
        if (served >= 0) return served;
        if (r.bytes > 0) std::memset(destination, 0, size_t(r.compressed ? std::max(r.table_size, 0) : n));
    }
    if (s_missing_lines.load() < kMissingLines) {
        ++s_missing_lines;
        SDL_Log("Vantor file load missing: file_no[%d] sector[%d] size[%x] cmp[%d] raw_size[%x] [%s] [%s]\n", r.file,
                r.sector, unsigned(n), r.compressed, unsigned(r.table_size), Text(r.plain_name),
                Text(r.compressed_name));
    }
    return n;
}

int Vantor_FileLoadReadData(const Vantor_FileLoadRequest* request, void* buffer, int* size_out) {
    const int served = request && buffer ? Read(*request, static_cast<uint8_t*>(buffer), std::max(request->bytes, 0)) : -1;
    if (size_out) *size_out = served >= 0 ? served : 0;
    return served >= 0 ? 1 : 0;
}

}  // extern "C"
