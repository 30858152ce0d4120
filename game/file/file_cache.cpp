/*
 * Shares loaded files between users through a fixed table of entries, each pairing a heap buffer
 * with a reference count. Req finds or fills an entry and hands out its buffer while the load may
 * still be running, so a user must wait for IsLoaded, which turns 1 through polling. Each
 * successful Req needs one Release; the last one frees the buffer or leaves that to the cancelled
 * load.
 */
#include "game/file/file_cache.h"

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/system/heap.h"

namespace {

constexpr int kCachePriority = 6;

void FreeBuffer(void* buffer, void*) { heapCtrlFree(GetSystemHeapWrkP(), buffer); }

}  // namespace

FILE_CACHE file_cache;

int FILE_CACHE_ENT::Load(int f) {
    const int32_t bytes = GetFileSize(f);
    void* b = bytes > 0 ? heapCtrlMalloc(GetSystemHeapWrkP(), bytes) : nullptr;
    if (!b) return 0;
    if (FileLoadReqEE(f, b, kCachePriority) < 0) {
        heapCtrlFree(GetSystemHeapWrkP(), b);
        return 0;
    }
    // The entry is filled only after the queue has accepted the request, so a failed load leaves
    // it free.
    buffer = b;
    size = bytes;
    references = 1;
    loaded = 0;
    file = f;
    return 1;
}

int FILE_CACHE_ENT::Poll() {
    if (file < 0 || !buffer || loaded) return 0;
    loaded = FileLoadIsEnd2(file, buffer);
    return 1;
}

int FILE_CACHE_ENT::Release() {
    if (file < 0) return 0;
    if (buffer) {
        // A cancel that finds the request passes the buffer to FreeBuffer. A nonzero result means
        // the load ended without having been polled, so the buffer is freed here.
        if (loaded || FileLoadCancel2(file, buffer, FreeBuffer, nullptr) != 0) FreeBuffer(buffer, nullptr);
    }
    Clear();
    return 1;
}

void FILE_CACHE_ENT::Clear() {
    loaded = 0;
    buffer = nullptr;
    file = -1;
    references = 0;
    size = 0;
}

FILE_CACHE::FILE_CACHE() { ClearAll(); }

void* FILE_CACHE::Req(int f) {
    const int32_t bytes = GetFileSize(f);
    if (bytes <= 0) {
        FileLoadNoteAbsent(f);
        return nullptr;
    }
    for (FILE_CACHE_ENT& e : ent) {
        if (e.file != f) continue;
        ++e.references;
        return e.buffer;
    }
    if (int64_t(UsedSize()) + bytes > kBudget) return nullptr;
    for (FILE_CACHE_ENT& e : ent)
        if (e.file < 0) return e.Load(f) ? e.buffer : nullptr;
    return nullptr;
}

int FILE_CACHE::IsLoaded(int f) {
    for (FILE_CACHE_ENT& e : ent)
        if (e.file == f) return e.loaded;
    return 0;
}

void FILE_CACHE::PollAll() {
    for (FILE_CACHE_ENT& e : ent) e.Poll();
}

void FILE_CACHE::Release(int f) {
    if (f < 0) return;
    for (FILE_CACHE_ENT& e : ent)
        if (e.file == f && --e.references <= 0) e.Release();
}

void FILE_CACHE::ReleaseAll() {
    for (FILE_CACHE_ENT& e : ent) e.Release();
}

void FILE_CACHE::ClearAll() {
    for (FILE_CACHE_ENT& e : ent) e.Clear();
}

int32_t FILE_CACHE::UsedSize() {
    int32_t total = 0;
    for (const FILE_CACHE_ENT& e : ent)
        if (e.file >= 0) total += e.size;
    return total;
}
