// The three system heaps in console memory: the IOP heap (work memory of the
// file and sound side, made once), the object heap behind the game's new and
// delete, and the system heap for general game allocations (both emptied by
// every soft reset).
#include "game/system/gamemain.h"

namespace {

constexpr uint32_t kIopHeap = 0x860000;
constexpr int kIopHeapSize = 0x80000;
constexpr uint32_t kObjectHeap = 0x840000;
constexpr int kObjectHeapSize = 0x20000;
constexpr uint32_t kSystemHeap = 0x137C100;
constexpr int kSystemHeapSize = 0xC23F00;  // up to 0x1FA0000

HEAP_WRK s_iop_heap;
HEAP_WRK s_system_heap;

}  // namespace

HEAP_WRK* GetSystemHeapWrkP(void) { return &s_system_heap; }
HEAP_WRK* GetIopHeapWrkP(void) { return &s_iop_heap; }

void* systemGetMem(int size) { return heapCtrlMalloc(&s_iop_heap, size); }
void systemFreeMem(void* address) { heapCtrlFree(&s_iop_heap, address); }

void InitSystemHeap(void) {
    heapCtrlInit(&s_iop_heap, kIopHeap, kIopHeapSize);
    InitCppHeap(kObjectHeap, kObjectHeapSize);
    heapCtrlInit(&s_system_heap, kSystemHeap, kSystemHeapSize);
}

void InitCppAndSystemHeap(void) {
    // The heaps keep their semaphores: a reset empties them and makes none.
    heapCtrlReset(GetCppHeapWrkP(), kObjectHeap, kObjectHeapSize);
    heapCtrlReset(&s_system_heap, kSystemHeap, kSystemHeapSize);
}
