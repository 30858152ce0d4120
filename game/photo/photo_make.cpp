// Photo slots: packing a captured picture into its slot and unpacking it.
#include "game/photo/photo_make.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "game/file/cmp.h"
#include "game/photo/compress.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

namespace {

// The first 32 bytes are the header: word 1 names the method and, for method 0, word 0 gives the
// packed size. That leaves 54,112 - 32 = 54,080 bytes.
constexpr int kSlotData = PHOTO_SLOT_SIZE - 32;  // packed bytes a slot holds
constexpr int kPageW = 640, kPageH = 224;

bool SlotNoOk(int n, const char* what) {
    if (n >= 0 && n < 16) return true;
    Vantor_LogPrintf("<<<Warning photo slot %d ignored (%s)\n", n, what);
    return false;
}

int32_t Word(const uint8_t* p, int w) {
    int32_t v;
    std::memcpy(&v, p + 4 * w, 4);
    return v;
}

void SetWord(uint8_t* p, int w, int32_t v) { std::memcpy(p + 4 * w, &v, 4); }

// For the methods that complete within a single UncompressData call; the codec case does not come
// through here.
void Finished() {
    photo_expand.state = 2;
    photo_expand.step = 0;
}

}  // namespace

int SlideEncodeHeader(const void* data, void* slot, int size, float* ratio) {
    uint8_t* s = static_cast<uint8_t*>(slot);
    SetWord(s, 1, PHOTO_SLIDE);
    const int packed = SlideEncode(data, s + 32, size);
    SetWord(s, 0, packed);
    if (ratio) *ratio = float(packed) / float(size);
    return packed;
}

int SlideDecodeHeader(const void* slot, void* target) {
    const uint8_t* s = static_cast<const uint8_t*>(slot);
    const int packed = Word(s, 0);
    // The size comes from stored data, so it is checked before it can lead the decoder past the
    // end of the slot.
    if (packed < 0 || packed > kSlotData) {
        Vantor_LogPrintf("<<<Warning photo slot: packed size %d beyond the slot, shown blank\n", packed);
        std::memset(target, 0, PHOTO_PIC_BYTES);
        return 0;
    }
    if (SlideDecode(s + 32, target, packed, PHOTO_PIC_BYTES) < 0) return 0;
    return 1;
}

void CompressData(uint32_t picture, uint32_t area, int n) {
    if (!SlotNoOk(n, "pack")) return;
    const uint32_t* pic = reinterpret_cast<const uint32_t*>(Vantor_GetHostPointer(picture));
    uint8_t* work = reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(picture + PHOTO_WORK_OFFSET));
    // The encoder needs length + length / 8 + 1 bytes: more than the work
    // holds for a picture that does not pack, so it packs into a scratch.
    std::vector<uint8_t> scratch(32 + PHOTO_PIC_BYTES + PHOTO_PIC_BYTES / 8 + 1);
    const int length = SlideEncodeHeader(pic, scratch.data(), PHOTO_PIC_BYTES, nullptr);
    // Cutting the copy short loses nothing that is kept: the sliding-window result stands only up
    // to 0.274 x 196,608, about 53,870 bytes, which with its header fits a slot. Anything longer
    // is overwritten below.
    std::memcpy(work, scratch.data(), size_t(std::min(32 + length, PHOTO_WORK_SIZE)));
    if (float(length) / float(PHOTO_PIC_BYTES) > PHOTO_PACK_RATIO) {
        bool fits = false;
        for (int q = 1; q <= 4 && !fits; ++q) {
            // Each try starts from a refilled work area, so no bytes of the sliding-window result
            // or of an earlier quality end up in the slot.
            std::memset(work, 0xFF, PHOTO_WORK_SIZE);
            fits = CompressFile(pic, work, PHOTO_WORK_SIZE, q) < PHOTO_PACK_RATIO;
        }
        // Only the method word changes. The rest of the last try is still copied into the slot,
        // but unpacking a blank photo does not read it.
        if (!fits) SetWord(work, 1, PHOTO_BLANK);
    }
    std::memcpy(Vantor_GetHostPointer(area + uint32_t(n) * PHOTO_SLOT_SIZE), work, PHOTO_SLOT_SIZE);
}

void CompPhotoFromWorkArea(int n) { CompressData(PHOTO_CAPTURE_ADDR, PHOTO_SLOT_ADDR, n); }

void UncompressData(uint32_t area, int n, uint32_t target) {
    if (n == 255) n = GetPhotoExpandNo();
    if (!SlotNoOk(n, "unpack")) return;
    const uint8_t* slot = reinterpret_cast<const uint8_t*>(Vantor_GetHostPointer(area + uint32_t(n) * PHOTO_SLOT_SIZE));
    uint32_t* out = reinterpret_cast<uint32_t*>(Vantor_GetHostPointer(target));
    switch (Word(slot, 1)) {
        case PHOTO_CODEC:
            for (int i = 0; i < 30; ++i) ExpandFile(slot, out);
            break;
        case PHOTO_BLANK:
            std::memset(out, 0, PHOTO_PIC_BYTES);
            Finished();
            break;
        case PHOTO_SLIDE:
            SlideDecodeHeader(slot, out);
            Finished();
            break;
        default:
            // An unknown method leaves the target and the decoder's state as they were and logs
            // nothing.
            return;
    }
    Vantor_LogPrintf("photo: slot %d unpacked (method %d)\n", n, Word(slot, 1));
}

void UncompressPhoto(int n) { ReqPhotoExpand(n); }

void CopyScreenToBuffer2(int page, uint32_t target, int, int x, int y, int w, int h) {
    PK2DKick();
    LocalCopyLtoB(3, 1, page);
    // The whole page is read back first, 640 x 224 x 4 = 573,440 bytes, which ends exactly where
    // the thumbnails begin. It replaces any unpacked photo held at this address.
    uint32_t* temp = reinterpret_cast<uint32_t*>(Vantor_GetHostPointer(PHOTO_EXPAND_ADDR));
    G2dHostPageReadback(page, temp, kPageW, kPageH);
    uint32_t* out = reinterpret_cast<uint32_t*>(Vantor_GetHostPointer(target));
    // Rows are padded to 64 pixels: w 384 stays 384, w 45 becomes 64. The padding itself is not
    // written.
    const int stride = ((w - 1) / 64 + 1) * 64;
    for (int r = 0; r < h; ++r) {
        // The page has one row for two screen lines, so y 96 starts at row 48, while h already
        // counts page rows. Pixels off the page leave the target untouched.
        const int row = y / 2 + r;
        if (row < 0 || row >= kPageH) continue;
        for (int c = 0; c < w; ++c) {
            const int col = x + c;
            if (col >= 0 && col < kPageW) out[r * stride + c] = temp[row * kPageW + col];
        }
    }
}
