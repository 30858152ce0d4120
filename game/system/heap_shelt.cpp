/*
 * Keeps one block of the system heap as a holding place: Alloc takes the block, Store copies data
 * in, Restore copies it back out, and the destructor frees it.
 */
#include "game/system/heap.h"

#include <cstring>

CmemShelt::CmemShelt() : buffer(nullptr), size(0), used(0) {}

CmemShelt::CmemShelt(int n) : buffer(nullptr), size(0), used(0) { Alloc(n); }

CmemShelt::~CmemShelt() { Free(); }

void* CmemShelt::Alloc(int n) {
    Free();
    buffer = heapCtrlMalloc(GetSystemHeapWrkP(), n);
    size = buffer ? n : 0;
    used = 0;
    return buffer;
}

void CmemShelt::Free() {
    if (buffer) heapCtrlFree(GetSystemHeapWrkP(), buffer);
    Clear();
}

// Forgets the block without freeing it, so Free has to release it first.
void CmemShelt::Clear() {
    buffer = nullptr;
    size = 0;
    used = 0;
}

void CmemShelt::Store(const void* source, int n) {
    if (n == -1) n = size;
    if (!buffer || !source || n < 0 || n > size) return;
    std::memcpy(buffer, source, static_cast<size_t>(n));
    used = n;
}

void CmemShelt::Restore(void* destination_holder, int n) {
    if (n == -1) n = size;
    if (!buffer || !destination_holder || n < 0 || n > size) return;
    // The argument is the address of a pointer, and the copy goes where that pointer leads.
    void* destination = *static_cast<void**>(destination_holder);
    if (destination) std::memcpy(destination, buffer, static_cast<size_t>(n));
}
