// For modules whose own records are not in place yet: a save block getter
// over a zero-filled record of the block's saved size, so that save files
// keep their layout until the record itself arrives.
#pragma once

#include <cstdint>

#define SAVE_BLOCK_STANDIN(getter, bytes)           \
    int getter(void** out) {                        \
        alignas(16) static uint8_t record[bytes];   \
        *out = record;                              \
        return bytes;                               \
    }
