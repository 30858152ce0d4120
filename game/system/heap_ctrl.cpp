/*
 * Hands out memory from heaps that two threads share, each guarded by a semaphore kept in its
 * HEAP_WRK. heapCtrlInit makes that semaphore, so it must run before any other heapCtrl call on
 * the same heap; those calls hold it for their whole length. The heap private to this unit backs
 * the new and delete functions, so InitCppHeap has to come before the first of those.
 */
#include "game/system/heap.h"

#include "ps2/eekernel.h"
#include "vantor/vantor_memory.h"

namespace {

// The loader thread and the game thread share heaps, so every operation runs
// under the heap's semaphore.
class HeapLock {
public:
    explicit HeapLock(HEAP_WRK* heap) : sema_(heap->sema) { Vantor_WaitSema(sema_); }
    ~HeapLock() { Vantor_SignalSema(sema_); }
    HeapLock(const HeapLock&) = delete;
    HeapLock& operator=(const HeapLock&) = delete;

private:
    int sema_;
};

HEAP_WRK s_cpp_heap;

}  // namespace

void heapCtrlInit(HEAP_WRK* heap, uint32_t console_address, int size) {
    EeSemaParam param{};
    // A count that starts at 1 and cannot pass 1 admits one holder at a time.
    param.maxCount = 1;
    param.initCount = 1;
    heap->sema = Vantor_CreateSema(&param);
    heap->count = 0;
    my_mallocInit(&heap->heap, Vantor_GetHostPointer(console_address), size);
}

// Rebuilds the heap but keeps the semaphore from heapCtrlInit, since another thread may be waiting
// on it.
void heapCtrlReset(HEAP_WRK* heap, uint32_t console_address, int size) {
    HeapLock lock(heap);
    heap->count = 0;
    my_mallocInit(&heap->heap, Vantor_GetHostPointer(console_address), size);
}

void* heapCtrlMalloc(HEAP_WRK* heap, int size, int, int, int) {
    HeapLock lock(heap);
    void* p = my_mallocMalloc(&heap->heap, size, 6);
    if (p) ++heap->count;
    return p;
}

void heapCtrlFree(HEAP_WRK* heap, void* address, int, int, int) {
    HeapLock lock(heap);
    my_mallocFree(&heap->heap, address);
}

int heapCtrlMemSize(HEAP_WRK* heap) {
    HeapLock lock(heap);
    return my_mallocQueryTotalFreeMem(&heap->heap);
}

int heapCtrlQueryMaxOneSize(HEAP_WRK* heap) {
    HeapLock lock(heap);
    return my_mallocQueryMaxFreeMem(&heap->heap);
}

void InitCppHeap(uint32_t console_address, int size) { heapCtrlInit(&s_cpp_heap, console_address, size); }

HEAP_WRK* GetCppHeapWrkP(void) { return &s_cpp_heap; }

// A null from the allocator is passed on to the caller; nothing is thrown here.
void* operator_new(size_t size) { return heapCtrlMalloc(&s_cpp_heap, static_cast<int>(size)); }
void* operator_new_array(size_t size) { return heapCtrlMalloc(&s_cpp_heap, static_cast<int>(size)); }
void operator_delete(void* address) { heapCtrlFree(&s_cpp_heap, address); }
void operator_delete_array(void* address) { heapCtrlFree(&s_cpp_heap, address); }
