// IOP memory: an arena and a small pool for the EE's requests, both mapped
// at low host addresses so that IOP addresses fit in 32 bits.
#include "ps2/iop_host_internal.h"

#include "vantor/vantor_log.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace {

// Hands out zeroed IOP memory from two regions, a low pool of at most 128 KiB and an arena of at
// most 4 MiB. Both are reserved during static initialisation, with one attempt each, and then
// carved from the front by a bump counter. A table of 32 records remembers every carved block, so
// a freed one is reused whole instead of going back to its region. Requests the pool cannot serve
// fall back to the arena. The table and counters change only under TableLock().
constexpr uintptr_t kMiB = 0x100000;
constexpr uintptr_t kLowStart = 4 * kMiB;
constexpr uintptr_t kLowEnd = 16 * kMiB;
constexpr int kBlockCount = 32;

struct Block {
    // Null marks an unused record. Once set it stays set, so at most 32 distinct blocks are ever
    // carved from both regions together.
    char* address;
    int32_t capacity;
    int32_t in_use;
};

Block iop_blocks[kBlockCount];
char* iop_arena;
int32_t iop_arena_size;
int32_t iop_arena_used;
char* iop_low_pool;
int32_t iop_low_pool_size;
int32_t iop_low_used;
bool s_arena_tried;
bool s_low_tried;

// Maps s bytes exactly at a, or nothing.
char* MapAt(uintptr_t a, size_t s) {
    // Without MAP_FIXED the address is only a hint: the kernel leaves existing mappings alone but
    // may choose another place, hence the comparison below.
    void* p = mmap(reinterpret_cast<void*>(a), s, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    if (reinterpret_cast<uintptr_t>(p) != a) {
        munmap(p, s);
        return nullptr;
    }
    return static_cast<char*>(p);
}

char* MapLow(size_t s) {
    if (s + kLowStart > kLowEnd) return nullptr;
    for (uintptr_t a = kLowStart; a + s <= kLowEnd; a += kMiB)
        if (char* p = MapAt(a, s)) return p;
    return nullptr;
}

void IopLowPoolInit() {
    if (s_low_tried) return;
    s_low_tried = true;
    for (size_t s : {size_t{128} * 1024, size_t{64} * 1024}) {
        if (char* p = MapLow(s)) {
            iop_low_pool = p;
            iop_low_pool_size = static_cast<int32_t>(s);
            return;
        }
    }
    Vantor_LogPrintf("iop: no free memory below 16MB for the EE->IOP heap; it uses the main arena\n");
}

void IopArenaInit() {
    if (s_arena_tried) return;
    s_arena_tried = true;
    for (size_t s : {4 * kMiB, 2 * kMiB}) {
        if (char* p = MapLow(s)) {
            iop_arena = p;
            iop_arena_size = static_cast<int32_t>(s);
            return;
        }
    }
    // Past the low range any free 16 MiB step will do. The last one tried is 0xEF000000, so the 4
    // MiB still end below 4 GB.
    for (uintptr_t a = 16 * kMiB; a < 0xF0000000u; a += 16 * kMiB) {
        if (char* p = MapAt(a, 4 * kMiB)) {
            iop_arena = p;
            iop_arena_size = static_cast<int32_t>(4 * kMiB);
            return;
        }
    }
    if (auto* p = static_cast<char*>(std::calloc(1, 4 * kMiB))) {
        iop_arena = p;
        iop_arena_size = static_cast<int32_t>(4 * kMiB);
        if (reinterpret_cast<uintptr_t>(p) > 0xFFFFFFFFu)
            Vantor_LogPrintf("iop: arena at %p is above 4GB -- IOP addresses will truncate\n", static_cast<void*>(p));
    }
}

// Runs before the game starts, while low addresses are still free.
struct IopArenaEarlyReserve {
    IopArenaEarlyReserve() {
        std::lock_guard lock(VantorIop::TableLock());
        // The pool goes first and gets the lower address: with the whole range free it lands at 4
        // MiB and the arena at 5 MiB.
        IopLowPoolInit();
        IopArenaInit();
    }
} s_early_reserve;

int RoundUp64(int size) { return (size + 63) & ~63; }

bool InLowPool(const char* p) { return iop_low_pool && p >= iop_low_pool && p < iop_low_pool + iop_low_pool_size; }

Block* FreeRecord() {
    for (auto& b : iop_blocks)
        if (!b.address) return &b;
    return nullptr;
}

}  // namespace

extern "C" {

void* Vantor_IopAllocSysMemory(int, int size, void*) {
    if (size <= 0) return nullptr;
    std::lock_guard lock(VantorIop::TableLock());
    IopArenaInit();
    size = RoundUp64(size);
    for (auto& b : iop_blocks) {
        // First fit without splitting: a 64-byte request may take a freed 4096-byte block, which
        // keeps its full capacity. Freed pool blocks qualify here too.
        if (b.address && !b.in_use && b.capacity >= size) {
            b.in_use = 1;
            std::memset(b.address, 0, static_cast<size_t>(size));
            return b.address;
        }
    }
    Block* rec = FreeRecord();
    if (rec && iop_arena_used + static_cast<int64_t>(size) <= iop_arena_size) {
        *rec = {iop_arena + iop_arena_used, size, 1};
        iop_arena_used += size;
        std::memset(rec->address, 0, static_cast<size_t>(size));
        return rec->address;
    }
    Vantor_LogPrintf("iop: out of IOP memory (%d bytes)\n", size);
    return nullptr;
}

void* Vantor_IopAllocIopHeap(int size) {
    if (size < 1) return nullptr;
    {
        std::lock_guard lock(VantorIop::TableLock());
        IopLowPoolInit();
        size = RoundUp64(size);
        for (auto& b : iop_blocks) {
            if (b.address && !b.in_use && InLowPool(b.address) && b.capacity >= size) {
                b.in_use = 1;
                std::memset(b.address, 0, static_cast<size_t>(size));
                return b.address;
            }
        }
        Block* rec = FreeRecord();
        if (iop_low_pool && rec && iop_low_used + size <= iop_low_pool_size) {
            *rec = {iop_low_pool + iop_low_used, size, 1};
            iop_low_used += size;
            std::memset(rec->address, 0, static_cast<size_t>(size));
            return rec->address;
        }
    }
    Vantor_LogPrintf("iop: EE->IOP heap from the main arena (%d bytes)\n", size);
    // The lock's scope has ended by now, because this call takes the same non-recursive mutex
    // again.
    return Vantor_IopAllocSysMemory(1, size, nullptr);
}

void Vantor_IopFreeSysMemory(void* address) {
    if (!address) return;
    std::lock_guard lock(VantorIop::TableLock());
    for (auto& b : iop_blocks) {
        if (b.address == address) {
            // Address and capacity stay, which lets the allocators find the block again.
            b.in_use = 0;
            return;
        }
    }
}

int Vantor_IopQueryMaxFreeMemSize(void) { return 0x200000; }
int Vantor_IopQueryTotalFreeMemSize(void) { return 0x200000; }

int Vantor_IopMemIsBareOffset(const void* address) {
    auto a = reinterpret_cast<uintptr_t>(address);
    if (a == 0 || !iop_arena) return 0;
    if (a < kLowStart) return 1;
    // Must come before the arena comparison, since a pool below the arena would otherwise count as
    // bare. With a 128 KiB pool at 0x400000 and the arena at 0x500000, 0x410000 gives 0 and
    // 0x4F0000 gives 1.
    if (InLowPool(static_cast<const char*>(address))) return 0;
    return a < reinterpret_cast<uintptr_t>(iop_arena) ? 1 : 0;
}

}  // extern "C"
