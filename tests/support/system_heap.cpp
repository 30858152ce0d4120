/*
 * Lays the system heap only while its start is still null.
 */
#include "support/system_heap.h"

#include "game/system/heap.h"

void TestSystemHeapEnsure() {
    HEAP_WRK* heap = GetSystemHeapWrkP();
    if (heap->heap.start == nullptr) heapCtrlInit(heap, 0x137C100, 0xC23F00);
}
