/*
 * Keeps one heap block for album bytes, requested by the first AlbumMemMain call after
 * AlbumMemInit rather than by Init itself.
 */
#include "game/outgame/album_mem.h"

#include "game/system/heap.h"

namespace {

struct ALBUM_MEM {
    int size;
    void* addr;
    int ready;
};
ALBUM_MEM album_mem{};

}  // namespace

void AlbumMemInit(int size, const char*, int) {
    album_mem.size = size;
    album_mem.addr = nullptr;
    album_mem.ready = 0;
}

int AlbumMemMain() {
    // Size 0 needs no block and counts as success; a failed request stays failed until
    // AlbumMemInit runs again.
    if (album_mem.ready) return album_mem.addr != nullptr || album_mem.size == 0 ? 1 : -1;
    if (album_mem.size != 0) album_mem.addr = heapCtrlMalloc(GetSystemHeapWrkP(), album_mem.size);
    album_mem.ready = 1;
    return 0;
}

void* GetAlbumMemAddr() { return album_mem.addr; }

void AlbumMemFree(const char*, int) {
    if (album_mem.addr) heapCtrlFree(GetSystemHeapWrkP(), album_mem.addr);
    album_mem = ALBUM_MEM{};
}
