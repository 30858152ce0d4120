/*
 * Carves blocks out of a caller-supplied range, using an address-ordered list of headers that live
 * inside the range itself. Each header records the free space after its block, so allocation
 * splits the first space that fits and freeing hands the space to the previous header.
 * my_mallocInit must run first, and nothing here locks.
 */
#include "game/system/heap.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr intptr_t kHeader = sizeof(MY_MALLOC_HEAD);

// Where a header's free space begins: the heap's start for the anchor, else
// just past the header's used part.
char* FreeStart(MY_MALLOC* heap, MY_MALLOC_HEAD* h) {
    if (h == heap) return heap->start;
    return reinterpret_cast<char*>(h) + h->used;
}

}  // namespace

void my_mallocInit(MY_MALLOC* heap, void* start, int size) {
    heap->prev = nullptr;
    heap->next = nullptr;
    heap->used = 0;
    heap->free = size;
    heap->start = static_cast<char*>(start);
}

void* my_mallocMalloc(MY_MALLOC* heap, int size, int shift) {
    if (size < 0) return nullptr;
    const int s = std::max(shift, 4);
    const intptr_t unit = intptr_t{1} << s;
    const intptr_t a = intptr_t{size} + kHeader;
    // Only a fit test; the block itself takes just a. An exact multiple still gains a full unit:
    // size 40 with shift 6 gives a = 64 and need = 128.
    const intptr_t need = ((a >> s) + 1) << s;
    for (MY_MALLOC_HEAD* h = heap; h; h = h->next) {
        char* e = FreeStart(heap, h);
        uintptr_t d = (reinterpret_cast<uintptr_t>(e) + kHeader + unit - 1) & ~static_cast<uintptr_t>(unit - 1);
        // Alignment padding left before the new header: free space at 0x1000 with unit 64 gives d
        // = 0x1040 and gap = 40.
        intptr_t gap = static_cast<intptr_t>(d - kHeader - reinterpret_cast<uintptr_t>(e));
        if (h->free < need || h->free < gap + a) continue;
        auto* n = reinterpret_cast<MY_MALLOC_HEAD*>(d - kHeader);
        n->prev = h;
        n->next = h->next;
        if (h->next) h->next->prev = n;
        h->next = n;
        n->used = static_cast<int32_t>(a);
        n->free = static_cast<int32_t>(h->free - gap - a);
        h->free = static_cast<int32_t>(gap);
        return reinterpret_cast<void*>(d);
    }
    return nullptr;
}

void my_mallocFree(MY_MALLOC* heap, void* address) {
    if (!address) return;
    for (MY_MALLOC_HEAD* h = heap->next; h; h = h->next) {
        if (reinterpret_cast<char*>(h) + kHeader != address) continue;
        MY_MALLOC_HEAD* p = h->prev;
        p->next = h->next;
        if (h->next) h->next->prev = p;
        // The previous header absorbs the block and its trailing space, so neighbouring free areas
        // merge at once.
        p->free += h->used + h->free;
        return;
    }
}

int my_mallocQueryTotalFreeMem(const MY_MALLOC* heap) {
    int total = 0;
    for (const MY_MALLOC_HEAD* h = heap; h; h = h->next) total += h->free;
    return total;
}

int my_mallocQueryMaxFreeMem(const MY_MALLOC* heap) {
    int best = 0;
    for (const MY_MALLOC_HEAD* h = heap; h; h = h->next) best = std::max(best, static_cast<int>(h->free));
    return best;
}
