/*
 * Translates between the console addresses stored in game records and host memory, where main RAM
 * is one mapped block and the scratchpad a static array. Both directions rest on the same range
 * tests, which work on offsets from a region's start. The first translation of a window address
 * sets the block up if nothing has done so yet; later calls of the setup clear the regions but
 * keep their place, so host pointers stay valid. Failing to get the block ends the process with a
 * message.
 */
#include "vantor/vantor_memory.h"

#include "vantor/vantor_log.h"
#include "vantor/vantor_message_box.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace VantorMemory;

char* ps2_fallback_ram = nullptr;
int ps2_memory_initialized = 0;
alignas(64) unsigned char ps2_scratchpad[kScratchSize];

namespace {

// Page-aligned, zero-filled on first touch: console alignments (the heaps'
// 64-byte blocks, DMA quadwords) then hold for host pointers too.
void* MapBlock(size_t count, size_t size) {
    void* p = mmap(nullptr, count * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}
// Takes the size as fixed, so it fits just blocks of kMainSize bytes.
void UnmapBlock(void* p) { munmap(p, kMainSize); }

void* (*g_alloc)(size_t, size_t) = MapBlock;

// Drops the mirror bits, then measures from the window's start: 0x20400010 becomes 0x00400010 and
// gives 0x10. An address below the base wraps round to a huge value, so InWindow needs a single
// comparison.
inline uint64_t WindowOffset(uint64_t a) { return (a & ~kMirrorMask) - kMainBase; }
inline bool InWindow(uint64_t a) { return WindowOffset(a) < kMainSize; }
inline bool InScratchpad(uint64_t a) { return a - kScratchBase < kScratchSize; }
inline bool InBlock(uint64_t a) {
    const uint64_t block = reinterpret_cast<uint64_t>(ps2_fallback_ram);
    return ps2_fallback_ram && a - block < kMainSize;
}

// Without the main-RAM block no game record can be reached: running on would
// only turn every stored address into a wild host pointer.
[[noreturn]] void StopWithoutMemory() {
    const char* text =
        "Vantor could not reserve the 77 MiB it needs for the game's main memory. "
        "Close other programs and start it again.";
    Vantor_LogPrintf("***ERR!! Vantor PS2 RAM: %s\n", text);
    Vantor_LogFlush();
    std::fprintf(stderr, "Vantor: %s\n", text);
    Vantor_ShowErrorBox(text);
    std::exit(EXIT_FAILURE);
}

}  // namespace

namespace VantorMemoryTest {
// Low blocks are released with munmap whichever allocator made them, so a replacement that may
// return low addresses has to hand out mappings.
void SetAllocator(void* (*alloc)(size_t, size_t)) { g_alloc = alloc ? alloc : MapBlock; }
}  // namespace VantorMemoryTest

extern "C" {

void Vantor_InitPs2Memory(void) {
    if (ps2_memory_initialized) {
        if (ps2_fallback_ram) std::memset(ps2_fallback_ram, 0, kMainSize);
        std::memset(ps2_scratchpad, 0, sizeof ps2_scratchpad);
        return;
    }

    // Host pointers into the block must never look like console addresses, so
    // the block has to lie above the window; hold low blocks back and retry.
    void* held[8];
    int held_count = 0;
    char* block = nullptr;
    // Keeping a low block mapped forces the next attempt to another address. Up to eight are held;
    // if the ninth is low as well, it is used after a warning.
    for (int attempt = 0; attempt < 9; ++attempt) {
        auto* p = static_cast<char*>(g_alloc(kMainSize, 1));
        if (!p) {
            Vantor_LogPrintf("Vantor PS2 RAM allocation FAILED (%u bytes)\n", static_cast<unsigned>(kMainSize));
            break;
        }
        if (reinterpret_cast<uint64_t>(p) > kMainEnd - 1) {
            block = p;
            break;
        }
        if (held_count < 8) {
            held[held_count++] = p;
            continue;
        }
        Vantor_LogPrintf("Vantor PS2 RAM: could not place block outside 0x%08x..0x%08x -- address translation is "
                         "unreliable\n",
                         static_cast<unsigned>(kMainBase), static_cast<unsigned>(kMainEnd));
        block = p;
    }
    for (int i = 0; i < held_count; ++i) UnmapBlock(held[i]);

    if (block) {
        ps2_fallback_ram = block;
        Vantor_LogPrintf("Vantor PS2 RAM: %u bytes at %p (EE 0x%08x..0x%08x)\n", static_cast<unsigned>(kMainSize),
                         static_cast<void*>(block), static_cast<unsigned>(kMainBase), static_cast<unsigned>(kMainEnd));
    }
    // Set even when no block was found, so that a translation made during the exit does not start
    // another allocation.
    ps2_memory_initialized = 1;
    std::memset(ps2_scratchpad, 0, sizeof ps2_scratchpad);
    if (!block) StopWithoutMemory();
}

char* Vantor_GetHostPointer(uint64_t a) {
    if (a == 0) return nullptr;
    if (InScratchpad(a)) return reinterpret_cast<char*>(ps2_scratchpad) + (a - kScratchBase);
    if (ps2_fallback_ram) {
        // The block test comes first: a pointer already inside the block must pass unchanged even
        // if its value also looks like a window address.
        if (InBlock(a) || !InWindow(a)) return reinterpret_cast<char*>(a);
        return ps2_fallback_ram + WindowOffset(a);
    }
    if (!InWindow(a) || ps2_memory_initialized) return reinterpret_cast<char*>(a);
    Vantor_InitPs2Memory();
    return ps2_fallback_ram ? ps2_fallback_ram + WindowOffset(a) : reinterpret_cast<char*>(a);
}

// A zero address counts as success and stores 0. On failure *out is left as it was.
int Vantor_TryGetHostPointer(uint64_t a, uint64_t* out) {
    if (!out) return 0;
    if (a == 0) {
        *out = 0;
        return 1;
    }
    if (InScratchpad(a)) {
        *out = reinterpret_cast<uint64_t>(ps2_scratchpad) + (a - kScratchBase);
        return 1;
    }
    if (InBlock(a)) {
        *out = a;
        return 1;
    }
    if (!InWindow(a)) return 0;
    if (!ps2_fallback_ram) {
        if (ps2_memory_initialized) return 0;
        Vantor_InitPs2Memory();
        if (!ps2_fallback_ram) return 0;
    }
    *out = reinterpret_cast<uint64_t>(ps2_fallback_ram) + WindowOffset(a);
    return 1;
}

// Gives the address without mirror bits, so a mirrored address does not survive a round trip:
// 0x20400010 comes back as 0x00400010.
uint64_t Vantor_GetPs2Address(const void* p) {
    if (!p) return 0;
    const uint64_t a = reinterpret_cast<uint64_t>(p);
    if (InBlock(a)) return a - reinterpret_cast<uint64_t>(ps2_fallback_ram) + kMainBase;
    const uint64_t scratch = reinterpret_cast<uint64_t>(ps2_scratchpad);
    if (a - scratch < kScratchSize) return a - scratch + kScratchBase;
    return 0;
}

bool Vantor_IsPs2Address(uint64_t a) { return InWindow(a) || InScratchpad(a); }

// For a pointer 0x3FF0 bytes into the scratchpad the address is 0x70003FF0 and the result 0x10.
// The 0 for a foreign pointer lies below both ranges and falls through.
uint64_t Vantor_Ps2BytesFrom(const void* p) {
    const uint64_t a = Vantor_GetPs2Address(p);
    if (a >= kMainBase && a < kMainEnd) return kMainEnd - a;
    if (a >= kScratchBase && a < kScratchBase + kScratchSize) return kScratchBase + kScratchSize - a;
    return 0;
}

}  // extern "C"
