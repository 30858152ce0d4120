// Feeds arbitrary bytes, as a photo slot of exactly 54,112 bytes, to the
// step-wise decoder and to the slot unpacking under each method: they must
// finish without reading outside the slot or writing outside the picture,
// and every pixel the block decoder writes carries alpha 1. The block
// decoder runs once an input (its steps, then the unpacking that finishes
// it): a second full decode of the same bytes would find nothing new.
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
// that a read past it lands outside the allocation, and the picture. The
// buffers live as long as the target: the picture's 192 KiB would be a
// fresh mapping of the sanitizers' allocator for every input, and filling
// fresh pages costs more than the decoding.
constexpr int kLast = 15;
constexpr uint64_t kSlotAt = PHOTO_SLOT_ADDR + uint64_t(kLast) * PHOTO_SLOT_SIZE;
std::vector<uint8_t> slot_mem(PHOTO_SLOT_SIZE);
std::vector<uint8_t> picture_mem(PHOTO_PIC_BYTES);

void SetMethod(int32_t method) { std::memcpy(slot_mem.data() + 4, &method, 4); }

// Whether every pixel carries alpha 1. The target's own loop over the
// 49,152 pixels of its own picture is left out of the coverage and of the
// address checks: tracing its every test and checking its every load would
// cost as much as the decoding, and the loop runs over the picture's pixels
// exactly.
__attribute__((noinline, no_sanitize("coverage", "address"))) bool AllAlphaOne(const uint32_t* picture) {
    uint32_t other = 0;
    for (int i = 0; i < PHOTO_PIC_W * PHOTO_PIC_H; ++i) other |= (picture[i] >> 24) ^ 1;
    return other == 0;
}

}  // namespace

extern "C" char* Vantor_GetHostPointer(uint64_t a) {
    if (a == kSlotAt) return reinterpret_cast<char*>(slot_mem.data());
    if (a == PHOTO_EXPAND_ADDR) return reinterpret_cast<char*>(picture_mem.data());
    abort();  // the unpacking asked for memory it has no business with
}

// The screen side of the slot unit, not reached from the unpacking.
void PK2DKick() {}
int LocalCopyLtoB(int, int, int) { return 0; }
int G2dHostPageReadback(int, void*, int, int) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the slot: a read past it lands outside the allocation.
    std::vector<uint8_t>& slot = slot_mem;
    const size_t n = size < slot.size() ? size : slot.size();
    std::memcpy(slot.data(), data, n);
    std::memset(slot.data() + n, 0, slot.size() - n);
    int32_t stored;
    std::memcpy(&stored, slot.data() + 4, 4);

    // The block decoder a step at a time, as the photo screens run it, and
    // finished by the unpacking of the slot as method 1: the steps before
    // the last leave it running; the unpacking's calls make the last step
    // and then do nothing. Every pixel it writes carries alpha 1; one it
    // leaves unwritten keeps alpha 0.
    SetMethod(PHOTO_CODEC);
    std::memset(picture_mem.data(), 0, picture_mem.size());
    uint32_t* picture = reinterpret_cast<uint32_t*>(picture_mem.data());
    UncompressPhoto(kLast);
    GetPhotoExpand();
    for (int i = 0; i + 1 < PHOTO_EXPAND_STEPS; ++i) {
        ExpandFile(slot.data(), picture);
        if (CheckPhotoExpandEnd()) abort();
    }
    UncompressData(PHOTO_SLOT_ADDR, 255, PHOTO_EXPAND_ADDR);
    if (!CheckPhotoExpandEnd()) abort();
    if (!AllAlphaOne(picture)) abort();

    // The same bytes unpacked as the other methods, and as they stand when
    // that is none of the three (the unpacking then leaves the picture).
    for (int32_t method : {int32_t(PHOTO_SLIDE), int32_t(PHOTO_BLANK), stored}) {
        if (method == stored && method >= 0 && method <= 2) continue;  // unpacked above
        SetMethod(method);
        UncompressPhoto(kLast);
        GetPhotoExpand();
        UncompressData(PHOTO_SLOT_ADDR, 255, PHOTO_EXPAND_ADDR);
        if (method >= 0 && method <= 2 && !CheckPhotoExpandEnd()) abort();
    }
    return 0;
}
