// Photo slots: the captured 384 x 128 picture packed into one of 16 slots
// of 54,112 bytes (lossless sliding-window packing when small enough, else
// the block-transform codec at the first quality that fits, else a blank
// photo) and unpacked again. The slot and thumbnail areas are stored data
// that the album copies byte for byte. Game thread only.
#pragma once

#include <cstdint>

// Console addresses of the photo areas.
constexpr uint32_t PHOTO_CAPTURE_ADDR = 0x10EF000;  // the captured picture
constexpr uint32_t PHOTO_WORK_OFFSET = 0x30000;     // packing work after a picture
constexpr uint32_t PHOTO_EXPAND_ADDR = 0x117B000;   // the unpacked picture shown
constexpr uint32_t PHOTO_THUMB_ADDR = 0x1207000;    // 16 thumbnails of 4,096 bytes
constexpr uint32_t PHOTO_SLOT_ADDR = 0x1217000;     // 16 slots
constexpr int PHOTO_PIC_BYTES = 196608;
constexpr int PHOTO_WORK_SIZE = 196640;
constexpr float PHOTO_PACK_RATIO = 0.274f;

// Slot methods.
enum : int32_t {
    PHOTO_SLIDE = 0,
    PHOTO_CODEC = 1,
    PHOTO_BLANK = 2,
};

// Packs the picture at console address `picture` into slot n (0..15) of the
// slot area at console address `area`; other slot numbers pack nothing.
void CompressData(uint32_t picture, uint32_t area, int n);
void CompPhotoFromWorkArea(int n);
// Unpacks slot n (255: the photo the decoder was asked for) into `target`.
void UncompressData(uint32_t area, int n, uint32_t target);
// The sliding-window packing alone: the packed size, the ratio into `ratio`.
// `slot` holds 32 + size + size / 8 + 1 bytes.
int SlideEncodeHeader(const void* data, void* slot, int size, float* ratio);
// Unpacks a method-0 slot into a picture of 196,608 bytes; a packed size
// beyond the slot's data unpacks as a blank picture. 1 when it unpacked.
int SlideDecodeHeader(const void* slot, void* target);
void UncompressPhoto(int n);
// Copies a w x h block at screen (x, y) of a graphics page to console
// memory: page row y / 2, rows padded to a multiple of 64 pixels.
void CopyScreenToBuffer2(int page, uint32_t target, int spare, int x, int y, int w, int h);
