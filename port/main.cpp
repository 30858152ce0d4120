// Process entry: fix how the C library hands out large blocks, open the log,
// hand the host what it takes from the game, then hand the game to the host.
#include <malloc.h>

#include "port/port_start.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_log.h"

int GameMain(void);

namespace {

// Blocks of this size and more get a mapping of their own, given back to the
// system when freed. Left to itself the C library raises this line to the
// largest block freed so far (the start-up frees blocks of several MiB), and
// from then on the large buffers that come and go in long play (the graphics
// driver's, a MiB every few minutes) are carved from its arenas, whose freed
// space stays resident: memory then rose a step at a time for as long as the
// game ran.
constexpr int kOwnMappingBytes = 512 * 1024;
// Free space at the top of an arena is given back past this much. Fixing the
// line above fixes this one too, at 128 KiB unless set: every frame would
// then give back and fault in again the pages of the driver's frame blocks.
// This is what the library itself would have chosen after the start-up.
constexpr int kTrimBytes = 32 * 1024 * 1024;

}  // namespace

int main() {
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kTrimBytes);
    Vantor_LogInit();
    Vantor_PortStart();
    return Vantor_HostMain(GameMain);
}
