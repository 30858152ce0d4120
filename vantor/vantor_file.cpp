/*
 * Reads, writes and seeks through SDL streams, on a host file or on the byte range of one that a
 * registered name stands for. The regions live in one process-wide list, which
 * Vantor_FileMapRegion fills and the calls taking a name search first. Vantor_FileReadAt opens and
 * closes a stream of its own, while Vantor_FileOpen returns a handle that keeps its position and a
 * copy of the region's bounds, so mapping the name again does not move an open handle. The list
 * has no lock, so mapping must be finished before other threads use names.
 */
#include "vantor/vantor_file.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

// region is 1 for a region handle and 0 for a plain file. A plain file has region_offset 0, so
// subtracting it in Vantor_FileTell changes nothing.
struct Vantor_File {
    SDL_IOStream* stream;
    int region;
    uint64_t region_offset;
    uint64_t region_size;
};

namespace {

struct Region {
    std::string name;
    std::string path;
    uint64_t offset;
    uint64_t size;
};

// Written by the data-folder discovery before the game reads any file, only
// read afterwards; never freed, so late readers at exit stay safe.
std::vector<Region>& Regions() {
    static auto* regions = new std::vector<Region>();
    return *regions;
}

// Names match exactly, including case. The pointer is good only until the next region is added,
// which may move the vector's elements.
const Region* FindRegion(const char* name) {
    for (const Region& r : Regions()) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

}  // namespace

extern "C" {

void Vantor_FileMapRegion(const char* name, const char* path, uint64_t offset, uint64_t size) {
    if (!name || !path) return;
    // An existing name is changed in place, so names stay unique and FindRegion's first match is
    // the only one.
    for (Region& r : Regions()) {
        if (r.name == name) {
            r.path = path;
            r.offset = offset;
            r.size = size;
            return;
        }
    }
    Regions().push_back({name, path, offset, size});
}

int Vantor_FileReadAt(const char* name, uint64_t offset, void* buffer, size_t size) {
    if (!name || !buffer) return 0;
    const Region* region = FindRegion(name);
    uint64_t start = offset;
    size_t wanted = size;
    bool cut = false;
    if (region) {
        if (offset >= region->size) {
            wanted = 0;
            // A read of 0 bytes at or past the end is not cut, so it can still succeed.
            cut = size > 0;
        } else if (size > region->size - offset) {
            // The offset is below the region's size here, so the subtraction cannot wrap. In a
            // region of 100 bytes, 20 bytes at offset 90 read 10, and cut makes the result 0.
            wanted = static_cast<size_t>(region->size - offset);
            cut = true;
        }
        start = region->offset + offset;
    }
    SDL_IOStream* io = SDL_IOFromFile(region ? region->path.c_str() : name, "rb");
    if (!io) return 0;
    int ok = 0;
    if (SDL_SeekIO(io, static_cast<Sint64>(start), SDL_IO_SEEK_SET) >= 0) {
        const size_t got = wanted ? SDL_ReadIO(io, buffer, wanted) : 0;
        ok = got == wanted && !cut;
    }
    SDL_CloseIO(io);
    return ok;
}

int64_t Vantor_FileSize(const char* name) {
    if (!name) return -1;
    const Region* region = FindRegion(name);
    // Answers from the registration without opening the host file.
    if (region) return static_cast<int64_t>(region->size);
    SDL_IOStream* io = SDL_IOFromFile(name, "rb");
    if (!io) return -1;
    const Sint64 size = SDL_GetIOSize(io);
    SDL_CloseIO(io);
    return size;
}

Vantor_File* Vantor_FileOpen(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    const Region* region = FindRegion(name);
    // The caller's mode is ignored for a region, so "wb" cannot truncate the image that contains
    // it.
    SDL_IOStream* io = SDL_IOFromFile(region ? region->path.c_str() : name, region ? "rb" : mode);
    if (!io) return nullptr;
    if (region && SDL_SeekIO(io, static_cast<Sint64>(region->offset), SDL_IO_SEEK_SET) < 0) {
        SDL_CloseIO(io);
        return nullptr;
    }
    // malloc pairs with the free in Vantor_FileCloseHandle.
    auto* f = static_cast<Vantor_File*>(std::malloc(sizeof(Vantor_File)));
    if (!f) {
        SDL_CloseIO(io);
        return nullptr;
    }
    *f = Vantor_File{io, region ? 1 : 0, region ? region->offset : 0, region ? region->size : 0};
    return f;
}

size_t Vantor_FileRead(Vantor_File* f, void* buffer, size_t length) {
    if (!f || !f->stream || !buffer) return 0;
    if (f->region) {
        const Sint64 pos = SDL_TellIO(f->stream);
        // Positions are absolute in the host file. For a region at 1000 with 100 bytes, position
        // 1090 leaves 10, so a request for 64 reads 10.
        const Sint64 left = static_cast<Sint64>(f->region_offset + f->region_size) - pos;
        if (pos < static_cast<Sint64>(f->region_offset) || left <= 0) return 0;
        if (static_cast<uint64_t>(left) < length) length = static_cast<size_t>(left);
    }
    return SDL_ReadIO(f->stream, buffer, length);
}

size_t Vantor_FileWrite(Vantor_File* f, const void* buffer, size_t length) {
    if (!f || !f->stream || !buffer) return 0;
    // Region streams were opened with "rb", so writing suits plain files only.
    return SDL_WriteIO(f->stream, buffer, length);
}

int Vantor_FileSeek(Vantor_File* f, int64_t offset, int whence) {
    if (!f || !f->stream) return -1;
    if (!f->region) {
        const SDL_IOWhence from = whence == 1 ? SDL_IO_SEEK_CUR : (whence == 2 ? SDL_IO_SEEK_END : SDL_IO_SEEK_SET);
        return SDL_SeekIO(f->stream, offset, from) < 0 ? -1 : 0;
    }
    // A region handle moves within the region's coordinates and never before
    // its first byte; past its end is allowed, where reads find nothing.
    int64_t base = 0;
    if (whence == 1) {
        // Tell is already relative to the region, so base and offset share the same coordinates.
        base = Vantor_FileTell(f);
        if (base < 0) return -1;
    } else if (whence == 2) {
        base = static_cast<int64_t>(f->region_size);
    }
    int64_t target;
    // Refused before SDL is called, so the position stays put. From the end of a 100-byte region,
    // -10 gives target 90, and -101 fails.
    if (__builtin_add_overflow(base, offset, &target) || target < 0) return -1;
    int64_t position;
    if (__builtin_add_overflow(target, static_cast<int64_t>(f->region_offset), &position)) return -1;
    return SDL_SeekIO(f->stream, position, SDL_IO_SEEK_SET) < 0 ? -1 : 0;
}

int64_t Vantor_FileTell(Vantor_File* f) {
    if (!f || !f->stream) return -1;
    const Sint64 pos = SDL_TellIO(f->stream);
    // After a seek past a region's end this can exceed the region's size.
    return pos < 0 ? -1 : pos - static_cast<int64_t>(f->region_offset);
}

int64_t Vantor_FileStreamSize(Vantor_File* f) {
    if (!f || !f->stream) return -1;
    return f->region ? static_cast<int64_t>(f->region_size) : SDL_GetIOSize(f->stream);
}

void Vantor_FileCloseHandle(Vantor_File* f) {
    if (!f) return;
    if (f->stream) SDL_CloseIO(f->stream);
    std::free(f);
}

}  // extern "C"
