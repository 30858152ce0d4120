/*
 * Checks the block heap from its plain allocator up to the wrappers built on it. The first tests
 * lay a heap over host memory and compare block addresses and header fields with worked-out
 * values; the later ones go through console address ranges, the object heap and the buffer helper.
 * A 24-byte header sits directly before a block's data, and the free bytes behind a block,
 * alignment gaps included, are counted in the record before them. Several tests end by finding the
 * whole range free again as one piece.
 */
#include "game/system/heap.h"

#include "vantor/vantor_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The system heap for the card-buffer helper: a small heap of its own.

namespace {

// A 64-byte aligned block of host memory to lay heaps over.
struct Arena {
    // The 64 spare bytes cover the rounding, which moves base up by at most 63, so n usable bytes
    // always remain behind it.
    explicit Arena(size_t n) : bytes(n + 64) {
        auto p = reinterpret_cast<uintptr_t>(bytes.data());
        base = reinterpret_cast<char*>((p + 63) & ~uintptr_t{63});
    }
    std::vector<char> bytes;
    // Points into bytes, so it is good only as long as this Arena lives.
    char* base;
};

// Where a heap over `start` puts its first 64-byte aligned block.
char* FirstBlock(char* start) {
    // Room for the header comes first, then the rounding: a start on a 64-byte boundary gives
    // start + 64, with the header at start + 40.
    auto a = reinterpret_cast<uintptr_t>(start) + 24;
    return reinterpret_cast<char*>((a + 63) & ~uintptr_t{63});
}

MY_MALLOC_HEAD* HeaderOf(void* data) { return reinterpret_cast<MY_MALLOC_HEAD*>(static_cast<char*>(data) - 24); }

TEST(MyMalloc, FirstBlockLandsOneAlignmentUnitInWithItsGapRecorded) {
    Arena a(1024);
    MY_MALLOC heap;
    my_mallocInit(&heap, a.base, 1024);
    EXPECT_EQ(my_mallocQueryTotalFreeMem(&heap), 1024);
    void* p = my_mallocMalloc(&heap, 100, 6);
    ASSERT_EQ(p, a.base + 64);
    // The header begins at 64 - 24 = 40, and those 40 bytes belong to the heap record, which acts
    // as the list's first node.
    EXPECT_EQ(heap.free, 40);
    EXPECT_EQ(heap.next, HeaderOf(p));
    EXPECT_EQ(HeaderOf(p)->used, 124);
    EXPECT_EQ(HeaderOf(p)->free, 1024 - 40 - 124);
    EXPECT_EQ(HeaderOf(p)->prev, &heap);
    EXPECT_EQ(my_mallocQueryTotalFreeMem(&heap), 40 + 860);
    // The gap of 40 and the tail of 860 are separated by the block, so only the larger counts
    // here.
    EXPECT_EQ(my_mallocQueryMaxFreeMem(&heap), 860);
}

TEST(MyMalloc, ARequestNeedsOneUnitOfSlack) {
    // n = 40 gives a = 64 and needs 128, though gap 40 + 64 would fit in 127.
    Arena a(256);
    MY_MALLOC heap;
    my_mallocInit(&heap, a.base, 127);
    EXPECT_EQ(my_mallocMalloc(&heap, 40, 6), nullptr);
    my_mallocInit(&heap, a.base, 128);
    EXPECT_EQ(my_mallocMalloc(&heap, 40, 6), a.base + 64);
    EXPECT_EQ(heap.free, 40);
    EXPECT_EQ(heap.next->free, 128 - 40 - 64);
}

TEST(MyMalloc, FreeingInAnyOrderMergesEverythingBack) {
    // Ascending, descending and two mixed orders, so blocks are freed with neighbours still held
    // on both sides, on one side or on neither.
    const int orders[][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}};
    for (const auto& order : orders) {
        Arena a(4096);
        MY_MALLOC heap;
        my_mallocInit(&heap, a.base, 4096);
        void* blocks[4];
        const int sizes[4] = {100, 1, 500, 64};
        for (int i = 0; i < 4; ++i) {
            blocks[i] = my_mallocMalloc(&heap, sizes[i], 6);
            ASSERT_NE(blocks[i], nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 64, 0u);
        }
        char stray;
        my_mallocFree(&heap, &stray);       // begins no block: ignored
        my_mallocFree(&heap, a.base + 65);  // inside a block: ignored
        my_mallocFree(&heap, nullptr);
        for (int i : order) my_mallocFree(&heap, blocks[i]);
        EXPECT_EQ(heap.next, nullptr);
        EXPECT_EQ(my_mallocQueryMaxFreeMem(&heap), 4096);
        EXPECT_EQ(my_mallocQueryTotalFreeMem(&heap), 4096);
    }
}

TEST(MyMalloc, AFreedHoleIsReusedFirstAndTooLargeRequestsFail) {
    Arena a(1024);
    MY_MALLOC heap;
    my_mallocInit(&heap, a.base, 1024);
    void* p1 = my_mallocMalloc(&heap, 100, 6);
    void* p2 = my_mallocMalloc(&heap, 100, 6);
    void* p3 = my_mallocMalloc(&heap, 100, 6);
    ASSERT_TRUE(p1 && p2 && p3);
    my_mallocFree(&heap, p2);
    // The hole runs from p1's end at 164 to p3's header at 296, and 124 bytes fit at p2's old
    // header, 168.
    EXPECT_EQ(my_mallocMalloc(&heap, 100, 6), p2);
    EXPECT_EQ(my_mallocMalloc(&heap, 2000, 6), nullptr);
    // Shift below 4 still aligns to 16.
    void* small = my_mallocMalloc(&heap, 1, 0);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 16, 0u);
}

TEST(HeapCtrl, ConsoleRangesAllocateAlignedUnderTheSemaphore) {
    HEAP_WRK heap{};
    heapCtrlInit(&heap, 0x860000, 0x1000);
    EXPECT_GT(heap.sema, 0);
    EXPECT_EQ(heap.heap.start, Vantor_GetHostPointer(0x860000));
    char* start = Vantor_GetHostPointer(0x860000);
    void* p = heapCtrlMalloc(&heap, 100, 0, 0, 0);
    EXPECT_EQ(p, FirstBlock(start));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
    // Computed, not fixed at 40, because the host address behind a console address need not be
    // 64-byte aligned.
    const int gap = static_cast<int>(FirstBlock(start) - 24 - start);
    EXPECT_EQ(heapCtrlMemSize(&heap), 0x1000 - 124);
    EXPECT_EQ(heapCtrlQueryMaxOneSize(&heap), 0x1000 - gap - 124);
    heapCtrlFree(&heap, p, 0, 0, 0);
    EXPECT_EQ(heapCtrlQueryMaxOneSize(&heap), 0x1000);
    // Still held when the reset comes: the new, shorter range starts empty regardless of it.
    heapCtrlMalloc(&heap, 100);
    heapCtrlReset(&heap, 0x860000, 0x800);
    EXPECT_EQ(heapCtrlMemSize(&heap), 0x800);
}

TEST(HeapCtrl, TheObjectHeapBacksTheGamesNew) {
    InitCppHeap(0x840000, 0x20000);
    void* a = operator_new(10);
    void* b = operator_new_array(10);
    EXPECT_EQ(a, FirstBlock(Vantor_GetHostPointer(0x840000)));
    // The first block ends at a + 10; adding 24 for the next header and rounding up gives a + 64.
    EXPECT_EQ(static_cast<char*>(b), static_cast<char*>(a) + 64);
    operator_delete(a);
    operator_delete_array(b);
    EXPECT_EQ(heapCtrlQueryMaxOneSize(GetCppHeapWrkP()), 0x20000);
}

TEST(CmemShelt, StoresAndRestoresThroughTheSystemHeap) {
    // The program's other cases may have set up the system heap already: it
    // is theirs again afterwards.
    const HEAP_WRK kept = *GetSystemHeapWrkP();
    heapCtrlInit(GetSystemHeapWrkP(), 0x137C100, 0x10000);
    char source[32] = "work area contents";
    char target[32] = {};
    {
        CmemShelt shelt(32);
        ASSERT_NE(shelt.buffer, nullptr);
        EXPECT_EQ(shelt.size, 32);
        EXPECT_EQ(shelt.used, 0);
        // A length of -1 stands for the whole buffer, here 32 bytes.
        shelt.Store(source, -1);
        EXPECT_EQ(shelt.used, 32);
        char* dest = target;
        shelt.Restore(&dest, -1);
        EXPECT_STREQ(target, "work area contents");
        shelt.Store(source, 4);
        EXPECT_EQ(shelt.used, 4);
        // Replaces the 32-byte buffer while it is held; the check after the scope would fail if
        // the old one stayed allocated.
        EXPECT_NE(shelt.Alloc(16), nullptr);
        EXPECT_EQ(shelt.size, 16);
        EXPECT_LT(heapCtrlMemSize(GetSystemHeapWrkP()), 0x10000);
    }
    // Destruction gave the buffer back.
    EXPECT_EQ(heapCtrlQueryMaxOneSize(GetSystemHeapWrkP()), 0x10000);
    CmemShelt empty;
    EXPECT_EQ(empty.buffer, nullptr);
    // Freeing without a buffer must be harmless.
    empty.Free();
    *GetSystemHeapWrkP() = kept;
}

}  // namespace
