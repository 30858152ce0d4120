// The photo codec: an 8 x 8 block transform with one quantisation table
// scaled by a quality of 1..4, zigzag order and a variable-length code for
// values and runs of zeros, one bit stream per colour channel (blue, green,
// red; alpha is not kept). A 384 x 128 picture packs into a photo slot; the
// decoder unpacks a slot in 24 steps of 16 rows of one channel. Slots are
// kept in saves and the album, so the stream is a stored format. Game
// thread only.
#pragma once

#include <cstdint>

constexpr int PHOTO_PIC_W = 384;
constexpr int PHOTO_PIC_H = 128;
constexpr int PHOTO_SLOT_SIZE = 54112;  // one photo slot
constexpr int PHOTO_EXPAND_STEPS = 24;

// The codec header: the first 32 bytes of a block-coded slot.
struct PHOTO_CODEC_HEADER {
    int32_t size;       // end of the red stream, a multiple of 16
    int32_t method;     // 1
    int32_t fill[2];    // 0xFFFFFFFF
    int32_t stream[3];  // offsets of the blue, green and red streams
    int32_t quality;    // read back as the signed byte at offset 28
};
static_assert(sizeof(PHOTO_CODEC_HEADER) == 32);

// The decoder's request: state 0 requested, 1 running, 2 finished; the next
// step; the photo number.
struct PHOTO_EXPAND {
    uint8_t state;
    uint8_t step;
    uint8_t no;
};
extern PHOTO_EXPAND photo_expand;

// The tables of quality q: quantum[i][j] = 1 + q x m[i][j].
void InitCompress(int q);
extern int32_t quantum[8][8];

// Packs the picture into `slot` (`size` bytes, filled with 0xFF by the
// caller) at quality q; returns the packed size over `size`. Nothing is
// written past `size`: a stream that does not fit is cut there (and its
// ratio is above 1).
float CompressFile(const uint32_t* picture, uint8_t* slot, int size, int q);
// One decode step of `slot` (54,112 bytes) into the picture. Reads stay
// inside the slot: a stream offset outside it reads as an empty stream and
// a stream that runs past its end reads zeros.
void ExpandFile(const uint8_t* slot, uint32_t* picture);

void ReqPhotoExpand(int n);
void InitPhotoExpand(int n);
int GetPhotoExpand();  // the state; a requested decode becomes running
int CheckPhotoExpandEnd();
int GetPhotoExpandNo();
