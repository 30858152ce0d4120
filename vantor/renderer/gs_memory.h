// The emulated GS local memory: one 4 MiB byte array laid out exactly as the
// GS lays out pixels, because the game's own arithmetic depends on it
// (textures sharing pages, 4-bit and 8-bit images uploaded as 32-bit and read
// in another format, colour tables in spare blocks).
//
// Coordinates, base pointers (256-byte blocks) and buffer widths (64-pixel
// units) are non-negative; a negative one makes the call do nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "vantor/renderer/gs_layout.h"

namespace Vantor::GS {

class GSHelper {
public:
    GSHelper();

    void Clear();
    uint8_t* Data() { return mem_.get(); }
    const uint8_t* Data() const { return mem_.get(); }
    static constexpr int64_t Size() { return kGsMemorySize; }

    // Writers from a linear source (rows of w pixels, top row first). They
    // hand the rectangle to the upload engine, which may share it among the
    // "gs-upload" workers.
    void UploadPSMCT32(int bp, int bw, int x, int y, int w, int h, const void* src);
    void UploadPSMCT24(int bp, int bw, int x, int y, int w, int h, const void* src);
    void UploadPSMCT16(int bp, int bw, int x, int y, int w, int h, const void* src);
    // psm 27 writes PSMT8H, anything else PSMT8.
    void UploadPSMT8(int bp, int bw, int x, int y, int w, int h, const void* src, int psm);
    // Two pixels a byte, low nibble first, running on across rows. psm 36
    // writes PSMT4HL, 44 PSMT4HH, anything else PSMT4.
    void UploadPSMT4(int bp, int bw, int x, int y, int w, int h, const void* src, int psm);

    // Readers into a linear destination.
    void DownloadPSMCT32(void* dst, int bp, int bw, int x, int y, int w, int h) const;
    void StorePSMCT24(void* dst, int bp, int bw, int x, int y, int w, int h) const;
    void StorePSMCT16(void* dst, int bp, int bw, int x, int y, int w, int h) const;
    void StorePSMT8(void* dst, int bp, int bw, int x, int y, int w, int h) const;
    // Clears the destination's (w*h + 1) / 2 bytes, then packs two pixels a
    // byte, low nibble first.
    void StorePSMT4(void* dst, int bp, int bw, int x, int y, int w, int h) const;

    // Indexed textures to RGBA (the colour-table entry as stored, alpha
    // included). psm 27 reads the index from byte 3 of the 32-bit
    // arrangement; for the 4-bit reader 36 / 44 read the low / high nibble of
    // byte 3. The table width is irrelevant to where entries lie.
    void DownloadImagePSMT8(void* dst, int tbp, int tbw, int x, int y, int w, int h, int cbp, int cbw,
                            int psm) const;
    void DownloadImagePSMT4(void* dst, int tbp, int tbw, int x, int y, int w, int h, int cbp, int cbw, int csa,
                            int psm) const;

private:
    void Upload(int kind, int bp, int bw, int x, int y, int w, int h, const void* src);

    std::unique_ptr<uint8_t[]> mem_;
};

extern GSHelper gsHelper;

// Bytes of a linear w x h image of the format; 0 for an unsupported one.
int64_t TextureByteSize(int psm, int64_t w, int64_t h);

// Nibbles one pixel occupies (8, 6, 4, 2, 1; 0 for an unsupported format)
// and, when supported, the nibble address of its first nibble.
int PixelNibbles(int psm, int64_t bp, int64_t bw, int64_t x, int64_t y, int64_t* nibble_address);

}  // namespace Vantor::GS
