#include "vantor/vantor_allocator.h"

#include <malloc.h>

namespace {

// Blocks of this size and more get a mapping of their own, given back to the
// system when freed. Left to itself the C library raises this line to the
// largest block freed so far (the start-up frees blocks of several MiB), and
// from then on the large buffers that come and go in long play (the graphics
// driver's, a MiB every few minutes) are carved from its arenas, where the
// space they leave behind can stay resident. Fixed here, such a block costs
// a mapping and its page faults each time it comes: played beside the
// library's own choice for thirty minutes (the allocator thresholds'
// benchmark), a frame's time does not show it.
constexpr int kOwnMappingBytes = 512 * 1024;
// Free space at the top of an arena is given back past this much. Fixing the
// line above fixes this one too, at 128 KiB unless set: every frame would
// then give back and fault in again the pages of the driver's frame blocks.
// This is what the library itself would have chosen after the start-up.
constexpr int kTrimBytes = 32 * 1024 * 1024;

}  // namespace

extern "C" void Vantor_AllocatorSetThresholds(void) {
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kTrimBytes);
}
