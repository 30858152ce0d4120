// Feeds arbitrary bytes, as a photo slot of exactly 54,112 bytes, to the
// step-wise decoder: it must finish in its 24 steps without reading outside
// the slot, and every pixel it writes carries alpha 1.
#include "game/photo/compress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int Vantor_LogPrintf(const char* fmt, ...) { return fmt ? 0 : -1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the slot: a read past it lands outside the allocation.
    std::vector<uint8_t> slot(PHOTO_SLOT_SIZE, 0);
    std::memcpy(slot.data(), data, size < slot.size() ? size : slot.size());
    std::vector<uint32_t> picture(PHOTO_PIC_W * PHOTO_PIC_H);
    ReqPhotoExpand(0);
    GetPhotoExpand();
    for (int i = 0; i < PHOTO_EXPAND_STEPS; ++i) ExpandFile(slot.data(), picture.data());
    if (!CheckPhotoExpandEnd()) abort();
    for (uint32_t px : picture)
        if (px >> 24 != 1) abort();
    return 0;
}
