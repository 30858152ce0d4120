// Feeds arbitrary bytes, as a photo slot of exactly 54,112 bytes, to the
// step-wise decoder and to the slot unpacking under each method: they must
// finish without reading outside the slot or writing outside the picture,
// and every pixel the block decoder writes carries alpha 1.
#include "game/photo/compress.h"
#include "game/photo/photo_make.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int Vantor_LogPrintf(const char* fmt, ...) { return fmt ? 0 : -1; }

namespace {

// Console memory as the unpacking sees it: the last of the 16 slots, so
// that a read past it lands outside the allocation, and the picture.
constexpr int kLast = 15;
constexpr uint64_t kSlotAt = PHOTO_SLOT_ADDR + uint64_t(kLast) * PHOTO_SLOT_SIZE;
std::vector<uint8_t>* slot_mem;
std::vector<uint8_t>* picture_mem;

}  // namespace

extern "C" char* Vantor_GetHostPointer(uint64_t a) {
    if (a == kSlotAt) return reinterpret_cast<char*>(slot_mem->data());
    if (a == PHOTO_EXPAND_ADDR) return reinterpret_cast<char*>(picture_mem->data());
    abort();  // the unpacking asked for memory it has no business with
}

// The screen side of the slot unit, not reached from the unpacking.
void PK2DKick() {}
int LocalCopyLtoB(int, int, int) { return 0; }
int G2dHostPageReadback(int, void*, int, int) { return 0; }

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

    // The same bytes unpacked as each method, and as they stand.
    std::vector<uint8_t> pic_bytes(PHOTO_PIC_BYTES);
    slot_mem = &slot;
    picture_mem = &pic_bytes;
    const int32_t stored = [&] {
        int32_t m;
        std::memcpy(&m, slot.data() + 4, 4);
        return m;
    }();
    for (int32_t method : {stored, int32_t(PHOTO_SLIDE), int32_t(PHOTO_CODEC), int32_t(PHOTO_BLANK)}) {
        std::memcpy(slot.data() + 4, &method, 4);
        UncompressPhoto(kLast);
        GetPhotoExpand();
        UncompressData(PHOTO_SLOT_ADDR, 255, PHOTO_EXPAND_ADDR);
        if (method >= 0 && method <= 2 && !CheckPhotoExpandEnd()) abort();
    }
    return 0;
}
