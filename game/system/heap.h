// The game's own memory management: one first-fit allocator (my_malloc) over
// fixed ranges of console memory, wrapped in semaphore-guarded heaps
// (HEAP_WRK). Every block has a 24-byte header directly before its data; the
// heap record itself is the anchor of the block list.
#pragma once

#include <cstddef>
#include <cstdint>

struct MY_MALLOC_HEAD {
    MY_MALLOC_HEAD* prev;  // previous header in address order
    MY_MALLOC_HEAD* next;  // next header in address order
    int32_t used;          // requested size + 24
    int32_t free;          // free bytes after the used part, up to the next header
};
static_assert(sizeof(MY_MALLOC_HEAD) == 24);

// The anchor: for it, free counts the bytes from the heap's start to the
// first header.
struct MY_MALLOC : MY_MALLOC_HEAD {
    char* start;
};

struct HEAP_WRK {
    MY_MALLOC heap;
    int32_t count;  // blocks handed out
    int32_t sema;
};

void my_mallocInit(MY_MALLOC* heap, void* start, int size);
// A block aligned to 2^max(shift, 4) bytes, or null.
void* my_mallocMalloc(MY_MALLOC* heap, int size, int shift);
// Addresses that begin no block are ignored.
void my_mallocFree(MY_MALLOC* heap, void* address);
int my_mallocQueryTotalFreeMem(const MY_MALLOC* heap);
int my_mallocQueryMaxFreeMem(const MY_MALLOC* heap);

// The heapCtrl calls hold the heap's semaphore for their whole work and hand
// out 64-byte aligned blocks. The trailing arguments are ignored.
void heapCtrlInit(HEAP_WRK* heap, uint32_t console_address, int size);
void heapCtrlReset(HEAP_WRK* heap, uint32_t console_address, int size);
void* heapCtrlMalloc(HEAP_WRK* heap, int size, int a = 0, int b = 0, int c = 0);
void heapCtrlFree(HEAP_WRK* heap, void* address, int a = 0, int b = 0, int c = 0);
int heapCtrlMemSize(HEAP_WRK* heap);
int heapCtrlQueryMaxOneSize(HEAP_WRK* heap);

// The object heap behind the game's own new and delete.
void InitCppHeap(uint32_t console_address, int size);
HEAP_WRK* GetCppHeapWrkP(void);
void* operator_new(size_t size);
void* operator_new_array(size_t size);
void operator_delete(void* address);
void operator_delete_array(void* address);

// The system heap, set up by the system start.
HEAP_WRK* GetSystemHeapWrkP(void);

// Keeps a copy of a work area in a system-heap buffer and puts it back later.
class CmemShelt {
public:
    CmemShelt();
    explicit CmemShelt(int size);
    virtual ~CmemShelt();

    void* Alloc(int size);
    void Free();
    void Clear();  // forgets the buffer without freeing it
    // n = -1 copies the whole buffer.
    void Store(const void* source, int n);
    // destination_holder is the address of a pointer that holds the
    // destination address.
    void Restore(void* destination_holder, int n);
    void SetUsed(int n) { used = n; }

    void* buffer;
    int32_t size;
    int32_t used;
};
