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

// --- Capture, thumbnails and drawing -----------------------------------------

// GS pages the photo work draws through.
constexpr int PHOTO_CAPTURE_PAGE = 11200;  // the capture page
constexpr int PHOTO_FLASH_PAGE = 13440;    // the frozen frame under the develop panel
constexpr int PHOTO_FLASH_PAGE_W = 320;    // the frame's copy into it: half width, full height
constexpr int PHOTO_FLASH_PAGE_H = 448;
constexpr int PHOTO_FURN_PAGE = 14560;     // the special-furniture capture
constexpr int PHOTO_THUMB_W = 45;
constexpr int PHOTO_THUMB_H = 15;
constexpr int PHOTO_THUMB_SIZE = 4096;

// The capture of the photo sequence: the last finished frame's photo region
// packed into slot n and its thumbnail made.
void PhotoStepCapture(int n);
// Render the 384 x 256 region at (x, y) reduced to a thumbnail into the
// capture page, or full size into the special-furniture page.
void MakeSmallPhotoV(int x, int y);
void DrawSpecialFurnPhoto(int x, int y);

// Draws a picture of tex_w x tex_h pixels (rows padded to 64) at (x, y) as
// w x h. Types: 1 leaves out an 8-texel border, 2 adds the panel, 3 the
// frame.
void DrawPhotoBuffer(const uint32_t* picture, int tex_w, int tex_h, int shown_w, int shown_h, int type, int x, int y,
                     int w, int h, int alpha);
// The photo asked for with UncompressPhoto, once decoded (the third frame
// after the request); the Addr forms read a buffer in the album's layout
// (thumbnails, then the slots 0x10000 further on).
void DrawPhotoFromWorkArea(int spare, int type, int x, int y, int w, int h, int alpha);
void DrawPhotoFromWorkAreaAddr(uint32_t buffer, int spare, int type, int x, int y, int w, int h, int alpha);
void DrawSPhotoFromSmallPhotoArea(int n, int spare, int type, int x, int y, int alpha);
void DrawSPhotoFromSmallPhotoAreaAddr(uint32_t buffer, int n, int spare, int type, int x, int y, int alpha);
void DrawSPhotoFromSmallPhotoArea2(int n, int spare, int type, int x, int y, int w, int h, int alpha);
void DrawSPhotoFromSmallPhotoAreaAddr2(uint32_t buffer, int n, int spare, int type, int x, int y, int w, int h,
                                       int alpha);
void DrawPhotoPanel(int alpha, int x, int y, int w, int h);

// The develop screen: the panel (modes 0 arm the blur, 1 develop, 2 shown,
// 3 fade out), the frame pieces and the hint picture.
void DispPhotoFrame1(int x, int y, int mode, int alpha);
void DrawPhotoFrame(int x, int y);
void DrawPhotoHinttex(int x, int y, int w, int h, int alpha, const void* hint_file, int variant, int dim);

// The develop panel's counters and its last blur (for tests and tools).
struct PHOTO_DEVELOP_FX {
    int blur;      // frames of blur left
    int blur_len;  // its length
    int fade;      // end fade counter, 0..32
    int strength;  // the last frame's blur strength and contrast
    int contrast;
};
extern PHOTO_DEVELOP_FX photo_develop_fx;
