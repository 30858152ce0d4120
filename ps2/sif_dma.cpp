// SIF DMA and commands: plain copies that have finished when the call returns.
#include "ps2/sifrpc.h"

#include "ps2/iop_host.h"
#include "vantor/vantor_log.h"

#include <atomic>
#include <cstring>

namespace {

// Counts dropped transfers across all threads, so that only the first eight are logged.
std::atomic<int> s_dropped_logs{0};

// The size must be positive before the casts to size_t, where a negative one would become huge.
bool Valid(const SifDmaDescriptor& d) { return d.src && d.dest && d.size > 0; }

}  // namespace

extern "C" {

int sceSifSendCmd(uint32_t, void*, int, void* src, void* dest, int size) {
    if (src && dest && size > 0) std::memcpy(dest, src, static_cast<size_t>(size));
    return 1;
}

// Gives the same answer for every id, as no transfer is still running once its id is returned.
int sceSifDmaStat(uint32_t) { return -1; }

int sceSifSetDmaIntr(const SifDmaDescriptor* descriptors, int count, SifDmaIntrFn done, void* argument) {
    for (int i = 0; descriptors && i < count; ++i)
        if (Valid(descriptors[i]))
            std::memcpy(descriptors[i].dest, descriptors[i].src, static_cast<size_t>(descriptors[i].size));
    // Runs on the caller's thread, after the copies and before the return, even when nothing was
    // copied.
    if (done) done(argument);
    return 1;
}

uint32_t sceSifSetDma(const SifDmaDescriptor* descriptors, int count) {
    for (int i = 0; descriptors && i < count; ++i) {
        const SifDmaDescriptor& d = descriptors[i];
        if (!Valid(d)) continue;
        // A bare offset is not a host address, so copying to it would write to unmapped memory.
        if (Vantor_IopMemIsBareOffset(d.dest)) {
            if (s_dropped_logs.fetch_add(1) < 8)
                Vantor_LogPrintf("sceSifSetDma: dst=%p size=%#x is not mapped IOP memory -- transfer dropped\n", d.dest,
                                 static_cast<unsigned>(d.size));
            continue;
        }
        std::memcpy(d.dest, d.src, static_cast<size_t>(d.size));
    }
    // Every call returns this id, even if entries were skipped or dropped.
    return 1;
}

void* sceSifAllocIopHeap(int size) { return Vantor_IopAllocIopHeap(size); }

void sceSifFreeIopHeap(void* address) { Vantor_IopFreeSysMemory(address); }

}  // extern "C"
