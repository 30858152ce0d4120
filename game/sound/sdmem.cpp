/*
 * Hands out sound memory from a fixed table of nodes and marks taken voices in two bit masks.
 * Allocation and release work on one list that starts at the head node; a block's own bytes are
 * followed by the free gap it looks after, so there is no separate free list. SPUMemoryInit has to
 * run first, since it creates the semaphore the heap calls wait on and gives the head all the free
 * memory. The voice functions take no lock and do not touch the heap.
 */
#include "game/sound/sdmem.h"

#include "ps2/eekernel.h"

#include <cstring>

namespace {

constexpr int kNodes = 50;
constexpr int kCoreVoices = 24;
constexpr uint32_t kAlign = 64;
constexpr uint32_t kEffectBoundary = 0x20000;

// In list order, start + size + free of a node is the start of the next one, and each split and
// release keeps that sum intact. A node with used 0 is an empty table entry, not free memory.
struct SpuMemNode {
    uint32_t used;
    uint32_t start;
    uint32_t size;
    uint32_t free;
    SpuMemNode* next;
};

SpuMemNode spu_mem_node[kNodes];
int spu_mem_sema = -1;
uint32_t spu_voice_bits[2];

struct HeapLock {
    HeapLock() { Vantor_WaitSema(spu_mem_sema); }
    ~HeapLock() { Vantor_SignalSema(spu_mem_sema); }
};

SpuMemNode* FreeSlot() {
    for (SpuMemNode& n : spu_mem_node)
        if (!n.used) return &n;
    return nullptr;
}

// Unlinks the first block after the head that `match` accepts, giving its
// memory to the block before it.
template <typename Match>
int Release(Match match) {
    HeapLock lock;
    SpuMemNode* prev = &spu_mem_node[0];
    for (SpuMemNode* n = prev->next; n; prev = n, n = n->next) {
        if (!match(*n)) continue;
        // The block before takes over both the released bytes and the gap behind them, so
        // neighbouring free space merges without a separate pass.
        prev->free += n->size + n->free;
        prev->next = n->next;
        std::memset(n, 0, sizeof *n);
        return 1;
    }
    return 0;
}

bool ValidCore(int core) { return core == 0 || core == 1; }

}  // namespace

void SPUMemoryInit(uint32_t start, uint32_t size) {
    std::memset(spu_mem_node, 0, sizeof spu_mem_node);
    // The semaphore is created once; a second initialisation resets only the table.
    if (spu_mem_sema < 0) {
        EeSemaParam param{};
        param.initCount = 1;
        param.maxCount = 1;
        spu_mem_sema = Vantor_CreateSema(&param);
    }
    // The head describes the reserved low memory; it is never released, so
    // its slot stays taken.
    SpuMemNode& head = spu_mem_node[0];
    head.used = 1;
    head.start = 0;
    head.size = start;
    head.free = size;
    head.next = nullptr;
}

uint32_t GetSPUMemory(uint32_t size) {
    if (size > UINT32_MAX - (kAlign - 1)) return 0;
    // Rounds up to a multiple of 64: 100 becomes 163 & ~63 = 128. The check above keeps the
    // addition from wrapping.
    const uint32_t n = (size + kAlign - 1) & ~(kAlign - 1);
    HeapLock lock;
    SpuMemNode* best = nullptr;
    for (SpuMemNode* node = &spu_mem_node[0]; node; node = node->next)
        if (node->free >= n && (!best || node->free < best->free)) best = node;
    if (!best) return 0;
    SpuMemNode* slot = FreeSlot();
    if (!slot) return 0;
    slot->used = 1;
    slot->start = best->start + best->size;
    slot->size = n;
    slot->free = best->free - n;
    slot->next = best->next;
    // The new block sits at the front of the gap and takes over what is left of it, so the node
    // before it has none.
    best->free = 0;
    best->next = slot;
    return slot->start;
}

int ReleaseSPUMemory(uint32_t address) {
    return Release([address](const SpuMemNode& n) { return n.start == address; });
}

uint32_t GetSPUEffectMemory(uint32_t size) {
    HeapLock lock;
    SpuMemNode* winner = nullptr;
    uint32_t win_top = 0, win_boundary = 0;
    for (SpuMemNode* node = &spu_mem_node[0]; node; node = node->next) {
        const uint64_t end = uint64_t(node->start) + node->size;
        const uint64_t top = end + node->free;
        const uint64_t boundary = top & ~uint64_t(kEffectBoundary - 1);
        if (node->free > size && boundary >= end + size) {
            winner = node;
            win_top = uint32_t(top);
            win_boundary = uint32_t(boundary);
        }
    }
    if (!winner) return 0;
    // A full node table leaves the heap as it was.
    SpuMemNode* slot = FreeSlot();
    if (!slot) return 0;
    slot->used = 1;
    // With a gap from 0x5000 to 0x50000 and a size of 0x8000, the boundary is 0x40000: the block
    // starts at 0x38000, has 0x10000 free behind it, leaves 0x33000 before it, and the result is
    // 0x3FFFF.
    slot->start = win_boundary - size;
    slot->size = size;
    slot->free = win_top - win_boundary;
    slot->next = winner->next;
    winner->free -= size + (win_top - win_boundary);
    winner->next = slot;
    return win_boundary - 1;
}

int ReleaseSPUEffectMemory(uint32_t end_address) {
    return Release([end_address](const SpuMemNode& n) { return uint64_t(n.start) + n.size == uint64_t(end_address) + 1; });
}

uint32_t SPUQueryMaxFreeSize(void) {
    HeapLock lock;
    uint32_t most = 0;
    for (const SpuMemNode* node = &spu_mem_node[0]; node; node = node->next)
        if (node->free > most) most = node->free;
    return most;
}

uint32_t SPUQueryTotalFreeSize(void) {
    HeapLock lock;
    uint32_t total = 0;
    for (const SpuMemNode* node = &spu_mem_node[0]; node; node = node->next) total += node->free;
    return total;
}

void PrintBufferState(void) {}

void InitSPUVoice(void) { spu_voice_bits[0] = spu_voice_bits[1] = 0; }

void InitSPUVoiceCore(int core) {
    if (ValidCore(core)) spu_voice_bits[core] = 0;
}

int GetSPUVoiceCore(int core) {
    if (!ValidCore(core)) return -1;
    for (int v = 0; v < kCoreVoices; ++v) {
        if (!(spu_voice_bits[core] & (1u << v))) {
            spu_voice_bits[core] |= 1u << v;
            return v;
        }
    }
    return -1;
}

void FreeSPUVoiceCore(int core, int voice) {
    if (!ValidCore(core) || voice < 0 || voice >= kCoreVoices) return;
    spu_voice_bits[core] &= ~(1u << voice);
}

// Counts by taking voices until each core refuses, then gives back just those, so the masks end as
// they began.
int GetFreeVoiceNum(void) {
    int taken[2][kCoreVoices];
    int count[2] = {0, 0};
    for (int core = 0; core < 2; ++core)
        for (int v; (v = GetSPUVoiceCore(core)) >= 0;) taken[core][count[core]++] = v;
    for (int core = 0; core < 2; ++core)
        for (int k = 0; k < count[core]; ++k) FreeSPUVoiceCore(core, taken[core][k]);
    return count[0] + count[1];
}
