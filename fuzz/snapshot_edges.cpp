// The memory-card checksum rule for the snapshot target, as the game's save
// module states it: the last 4 bytes hold the signed-byte sum of the rest,
// or -1 while that sum is 0. Every byte of the range is read, so a range
// past the input is reported.
#include <cstdint>

#include "game/system/mc_save.h"

bool MemoryCardCheckFileBroken(const void* file, int size) {
    if (size < 4) return false;
    const auto* bytes = static_cast<const uint8_t*>(file);
    uint32_t sum = 0;
    for (int i = 0; i < size - 4; ++i) sum += uint32_t(int32_t(int8_t(bytes[i])));
    const uint32_t stored = bytes[size - 4] | uint32_t(bytes[size - 3]) << 8 | uint32_t(bytes[size - 2]) << 16 |
                            uint32_t(bytes[size - 1]) << 24;
    return stored == sum || (stored == 0xFFFFFFFFu && sum == 0);
}
