// The movie player's console upload packets: one 16 x 16 image transfer per
// macroblock, column by column, as a DMA chain (full screen) or a VIF packet
// (movie textures), and the walk that performs a full-screen chain's
// uploads when no movie is live.
#include "game/mpeg/playpss.h"

#include "vantor/renderer/gs_upload.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_video.h"

#include <cstring>

namespace {

enum : uint64_t { kTagCnt = 1, kTagRef = 3, kTagEnd = 7 };
// The four addresses have to stay consecutive and in this order: ReadGifData uses the distance
// from kBitbltbuf as the index into Noted.
enum : uint64_t { kBitbltbuf = 0x50, kTrxpos = 0x51, kTrxreg = 0x52, kTrxdir = 0x53 };
constexpr uint64_t kAplusD = 0x0E;
constexpr uint64_t kImage = 2;
// A macroblock is 16 x 16 pixels of 4 bytes, 1,024 bytes or 64 quadwords of 16 bytes.
constexpr int kMacroblockQwords = 64;
// Bounds the walk if a chain has no end tag. A full-screen chain needs 1 + 2 * 1,120 + 1 = 2,242
// tags.
constexpr int kMaxTags = 16384;
constexpr uint32_t kVifNop = 0;
constexpr uint32_t kVifDirect = 0x50000000;

// Writes one quadword at a time without a bounds check, so the caller's buffer has to hold the
// whole packet: 64 + 96 * 1,120 + 16 = 107,600 bytes for a full screen.
struct Writer {
    uint64_t* q;
    void Put(uint64_t low, uint64_t high) {
        q[0] = low;
        q[1] = high;
        q += 2;
    }
};

uint64_t DmaTag(uint64_t id, uint64_t qwc, uint64_t address = 0) {
    // The quadword count fills the low 16 bits, the id starts at bit 28 and the address at bit 32.
    // The mask keeps bit 63 clear, which would select the scratchpad.
    return qwc | id << 28 | (address & 0x7FFFFFFF) << 32;
}

// Fills the upper half of a DMA tag with two VIF codes. The count in DIRECT has to match the
// quadwords that the tag transfers.
uint64_t VifPair(uint32_t second) { return uint64_t(kVifNop) | uint64_t(second) << 32; }

uint64_t GifTag(uint64_t nloop, bool eop, uint64_t flg, uint64_t nreg) {
    return nloop | uint64_t(eop) << 15 | flg << 58 | nreg << 60;
}

uint64_t Bitbltbuf(int gs_addr, int width_in_64) {
    // The pixel format field stays 0, which is 32-bit colour, and the width counts units of 64
    // pixels.
    return uint64_t(gs_addr & 0x3FFF) << 32 | uint64_t(width_in_64 & 0x3F) << 48;
}

uint64_t Trxpos(int x, int y) { return uint64_t(x & 0x7FF) << 32 | uint64_t(y & 0x7FF) << 48; }

uint64_t Trxreg(int w, int h) { return uint64_t(w & 0xFFF) | uint64_t(h & 0xFFF) << 32; }

// Per macroblock: the register quadwords and the image tag (4 quadwords).
void PutMacroblockRegisters(Writer& out, int x, int y, bool last) {
    out.Put(GifTag(2, false, 0, 1), kAplusD);
    out.Put(Trxpos(x, y), kTrxpos);
    // TRXDIR has to come last, since writing it starts the transfer with the registers as they are
    // then. Buffer and block size are set once ahead of all blocks; only the position changes.
    out.Put(0, kTrxdir);
    out.Put(GifTag(kMacroblockQwords, last, kImage, 0), 0);
}

// Only whole macroblocks count: 100 x 50 gives 6 * 3 = 18. A side below 16 gives 0, so the
// callers' loops never divide by a row count of zero.
int MacroblockCount(int w, int h) { return w >= 16 && h >= 16 ? (w / 16) * (h / 16) : 0; }

// Registers noted from A+D writes while walking a chain.
struct Noted {
    // Values last from one image to the next, because the chain sets BITBLTBUF and TRXREG only
    // once.
    uint64_t value[4];
    bool seen[4];
    bool Complete() const { return seen[0] && seen[1] && seen[2] && seen[3]; }
};

void Upload(const Noted& regs, const void* pixels) {
    sceGsLoadImage image;
    std::memset(&image, 0, sizeof image);
    std::memcpy(&image.bitbltbuf, &regs.value[0], 8);
    std::memcpy(&image.trxpos, &regs.value[1], 8);
    std::memcpy(&image.trxreg, &regs.value[2], 8);
    std::memcpy(&image.trxdir, &regs.value[3], 8);
    Vantor_GsUpload(&image, pixels);
}

// Reads the GIF tags of one DMA tag's data; returns the quadwords of image
// data announced for the next tag (0 when none).
int ReadGifData(const uint64_t* data, int qwc, Noted& regs) {
    int i = 0;
    while (i < qwc) {
        const uint64_t tag = data[2 * i];
        const uint64_t registers = data[2 * i + 1];
        ++i;
        const int nloop = int(tag & 0x7FFF);
        const int flg = int(tag >> 58 & 3);
        // The field has 4 bits, so 16 registers are coded as 0.
        const int nreg = int(tag >> 60) == 0 ? 16 : int(tag >> 60);
        // The pixels are not in this data but behind the next DMA tag, so reading stops here and
        // passes the expected size on.
        if (flg == int(kImage)) return nloop;
        if (flg != 0) continue;
        for (int n = 0; n < nloop * nreg && i < qwc; ++n, ++i) {
            // Each register descriptor takes 4 bits and the list repeats every nreg quadwords. An
            // A+D quadword holds the value in its low half and the register address in its high
            // half.
            if ((registers >> (4 * (n % nreg)) & 0xF) != kAplusD) continue;
            const uint64_t address = data[2 * i + 1] & 0xFF;
            if (address >= kBitbltbuf && address <= kTrxdir) {
                regs.value[address - kBitbltbuf] = data[2 * i];
                regs.seen[address - kBitbltbuf] = true;
            }
        }
    }
    return 0;
}

}  // namespace

uint32_t* setLoadImageTags(uint32_t* packet, sceIpuRGB32* macroblocks, int x, int y, int w, int h, int gs_addr) {
    Vantor_VideoBegin(gs_addr);
    Writer out{reinterpret_cast<uint64_t*>(packet)};
    out.Put(DmaTag(kTagCnt, 3), 0);
    out.Put(GifTag(2, false, 0, 1), kAplusD);
    out.Put(Bitbltbuf(gs_addr, 10), kBitbltbuf);
    out.Put(Trxreg(16, 16), kTrxreg);
    const int count = MacroblockCount(w, h);
    const int rows = h / 16;
    for (int k = 0; k < count; ++k) {
        out.Put(DmaTag(kTagCnt, 4), 0);
        // Blocks run down each column first. At 640 x 448 there are 28 rows, so k = 30 lands in
        // column 1, row 2, at x + 16, y + 32.
        PutMacroblockRegisters(out, x + 16 * (k / rows), y + 16 * (k % rows), k == count - 1);
        sceIpuRGB32* block = macroblocks + k;
        // The tag's address field has only 31 bits, so the upper half carries the full host
        // pointer, which loadImage reads. Texture packets hold VIF codes there, so loadImage must
        // not be given one.
        out.Put(DmaTag(kTagRef, kMacroblockQwords, Vantor_GetPs2Address(block)), uint64_t(uintptr_t(block)));
    }
    out.Put(DmaTag(kTagEnd, 0), 0);
    return reinterpret_cast<uint32_t*>(out.q);
}

int setLoadTexTags(uint32_t* packet, sceIpuRGB32* macroblocks, int x, int y, int w, int h, int gs_addr) {
    Vantor_VideoBegin(gs_addr);
    Writer out{reinterpret_cast<uint64_t*>(packet)};
    out.Put(DmaTag(kTagCnt, 3), VifPair(kVifDirect | 3));
    out.Put(GifTag(2, false, 0, 1), kAplusD);
    // The buffer width is rounded up to units of 64 pixels: w = 100 gives 2.
    out.Put(Bitbltbuf(gs_addr, (w + 63) / 64), kBitbltbuf);
    out.Put(Trxreg(16, 16), kTrxreg);
    const int count = MacroblockCount(w, h);
    const int rows = h / 16;
    for (int k = 0; k < count; ++k) {
        out.Put(DmaTag(kTagCnt, 4), VifPair(kVifDirect | 4));
        PutMacroblockRegisters(out, x + 16 * (k / rows), y + 16 * (k % rows), k == count - 1);
        out.Put(DmaTag(kTagRef, kMacroblockQwords, Vantor_GetPs2Address(macroblocks + k)),
                VifPair(kVifDirect | kMacroblockQwords));
    }
    // No end tag is written, so the returned size alone marks the packet's end. A 256 x 128
    // texture has 128 macroblocks and gives 12,352 bytes.
    return int(reinterpret_cast<uint8_t*>(out.q) - reinterpret_cast<uint8_t*>(packet));
}

void loadImage(uint32_t* packet) {
    if (!packet || Vantor_VideoIsLive()) return;
    const uint64_t* q = reinterpret_cast<const uint64_t*>(packet);
    Noted regs{};
    int image_qwords = 0;
    for (int tags = 0; tags < kMaxTags; ++tags) {
        const uint64_t tag = q[0];
        const int qwc = int(tag & 0xFFFF);
        const uint64_t id = tag >> 28 & 7;
        const uint64_t* data;
        const uint64_t* next;
        if (id == kTagCnt || id == kTagEnd) {
            data = q + 2;
            next = q + 2 + 2 * size_t(qwc);
        } else if (id == kTagRef) {
            data = reinterpret_cast<const uint64_t*>(uintptr_t(q[1]));
            next = q + 2;
        } else {
            return;
        }
        // The previous tag announced an image, so this tag's data is pixels and must not be parsed
        // as GIF tags. The count is cleared even if the upload is skipped, so that the next tag is
        // parsed again.
        if (image_qwords > 0) {
            if (regs.Complete() && qwc >= image_qwords && data) Upload(regs, data);
            image_qwords = 0;
        } else if (data) {
            image_qwords = ReadGifData(data, qwc, regs);
        }
        if (id == kTagEnd) return;
        q = next;
    }
}
