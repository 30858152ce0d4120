// TRI2 files: the image walks, GS uploads, measuring and page rebuilds.
#include "game/graph3d/gra3dTRI2.h"

#include <cstring>

#include "game/graph3d/g3dDma.h"
#include "ps2/eekernel.h"
#include "vantor/renderer/gs_memory.h"
#include "vantor/vantor_graph3d.h"

namespace {

uint8_t* Bytes(void* p) { return static_cast<uint8_t*>(p); }

// N leaves out the 16-byte header, so callers add 1 for the full size. The copy avoids assuming
// alignment.
uint32_t FileQwords(const void* file) {
    uint16_t n;
    std::memcpy(&n, static_cast<const uint8_t*>(file) + 12, 2);
    return n;
}

uint32_t ImageQwords(const uint8_t* image) {
    uint16_t n;
    std::memcpy(&n, image + 80, 2);
    // The low 15 bits are the GIF tag's loop count, one qword each; bit 15 is its end flag and
    // must not enter the size.
    return n & 0x7FFF;
}

// Calls f(image) for every image the writing walk of one file takes: the
// first when N >= 8, each further one while its qword offset is below N - 8.
template <class F>
void ForEachImage(uint8_t* file, F f) {
    const uint32_t n = FileQwords(file);
    // Skips N below 8, which also keeps the unsigned n - 8 further down from wrapping.
    if ((n & 0xFFF8) == 0) return;
    for (uint32_t at = 1;;) {
        uint8_t* image = file + 16 * at;
        f(image);
        // Six qwords are the 96-byte image record. With N 518 and 512 qwords of pixels, the offset
        // goes from 1 to 519, past 510, and the walk ends.
        at += 6 + ImageQwords(image);
        if (at >= n - 8) break;
    }
}

// The bytes the GS transfer of an image reads from its pixel data.
int64_t TransferBytes(const uint8_t* image) {
    uint64_t bitbltbuf, trxreg;
    std::memcpy(&bitbltbuf, image + 16, 8);
    std::memcpy(&trxreg, image + 48, 8);
    // Bits 56 to 61 of BITBLTBUF hold the destination format, which sets how many bytes each pixel
    // takes.
    const int psm = static_cast<int>((bitbltbuf >> 56) & 0x3F);
    const int64_t w = static_cast<int64_t>(trxreg & 0xFFF), h = static_cast<int64_t>((trxreg >> 32) & 0xFFF);
    return w && h ? Vantor::GS::TextureByteSize(psm, w, h) : 0;
}

}  // namespace

// Repeats the ForEachImage walk with bounds checks, so the two stop conditions must stay the same.
// Each size is checked before the data behind it is read.
int gra3dCheckTRI2Run(const void* first, uint64_t bytes, int count) {
    if (count < 0) return 0;
    const auto* file = static_cast<const uint8_t*>(first);
    for (int i = 0; i < count; ++i) {
        if (bytes < 16) return 0;
        const uint32_t n = FileQwords(file);
        // Computed in 64 bits and compared with the bytes left, which shrink file by file.
        const uint64_t fileBytes = 16ull * (n + 1);
        if (fileBytes > bytes) return 0;
        if ((n & 0xFFF8) != 0) {
            // Every image the walks take lies within the file.
            for (uint32_t at = 1;;) {
                if (16ull * at + 96 > fileBytes) return 0;
                const uint8_t* image = file + 16 * at;
                const uint32_t q = ImageQwords(image);
                if (16ull * (at + 6 + q) > fileBytes) return 0;
                // The transfer takes its length from the rectangle and format, not from the tag,
                // so it is checked against the pixel data separately.
                if (TransferBytes(image) > 16ll * q) return 0;
                at += 6 + q;
                if (at >= n - 8) break;
            }
        }
        file += fileBytes;
        bytes -= fileBytes;
    }
    return 1;
}

void gra3dLoadTRI2FileToVRAM(int count, SGDTRI2FILEHEADER* first, int /*mode*/) {
    // Asked once for the whole run, so either every file's images are written or none are; the
    // packets are queued in both cases.
    const int bound = Vantor_Graph3dTextureUploadBound(first);
    uint8_t* file = Bytes(first);
    for (int i = 0; i < count; ++i) {
        const uint32_t n = FileQwords(file);
        g3dDmaAddPacket(file, static_cast<int>(n + 1));
        if (!bound) {
            ForEachImage(file, [](uint8_t* image) {
                sceGsExecLoadImage(reinterpret_cast<sceGsLoadImage*>(image), image + 96);
            });
        }
        file += 16 * (n + 1);
    }
    if (!bound) Vantor_Graph3dNoteTextureUpload(first);
}

void gra3dHostForEachTRI2Image(int count, SGDTRI2FILEHEADER* first, void (*visit)(sceGsLoadImage* image, void* context),
                               void* context) {
    uint8_t* file = Bytes(first);
    for (int i = 0; i < count; ++i) {
        ForEachImage(file, [&](uint8_t* image) { visit(reinterpret_cast<sceGsLoadImage*>(image), context); });
        file += 16 * (FileQwords(file) + 1);
    }
}

// Writes the images to GS memory without queuing packets or asking whether the set is already
// bound.
void gra3dHostLoadTRI2(int count, SGDTRI2FILEHEADER* first) {
    gra3dHostForEachTRI2Image(
        count, first, [](sceGsLoadImage* image, void*) { sceGsExecLoadImage(image, Bytes(image) + 96); }, nullptr);
}

void gra3dGetTRI2SizeData(TRI2SIZEDATA* out, const TRI2SIZEDATA* in, const SGDTRI2FILEHEADER* file) {
    // Working on a copy allows out and in to be the same object, so files can be measured one
    // after another into one record.
    TRI2SIZEDATA s = *in;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file);
    const int32_t n = static_cast<int32_t>(FileQwords(file));
    // Tests before the first image, unlike ForEachImage: with N 8 or 9 nothing is measured, though
    // that walk would visit one image.
    for (int32_t at = 1; at < n - 8;) {
        const uint8_t* image = bytes + 16 * at;
        uint16_t word;
        std::memcpy(&word, image + 20, 2);
        const uint32_t base = word & 0x3FFF;
        const uint8_t width = image[22];
        const uint8_t psm = image[23] & 0x3F;
        const uint32_t q = ImageQwords(image);
        if (base < s.lowBase) s.lowBase = base;
        // The end comes from the image with the highest start, not from the largest end seen; on
        // equal starts the first image counts.
        if (base > s.topBase) {
            uint32_t size = q;
            // For 8-bit and 4-bit formats an odd buffer width doubles the size. 512 qwords are 32
            // blocks, so base 256 ends at 288, or at 320 when doubled.
            if ((psm == 0x13 || psm == 0x14) && (width & 1)) size *= 2;
            s.topSize = size;
            s.topBase = base;
            s.endBlock = base + size / 16;
        }
        at += 6 + static_cast<int32_t>(q);
    }
    *out = s;
}

// 33 blocks give 64 / 32 = 2 pages, and 0 blocks give 0.
int gra3dCalcVRAMPageSize(uint32_t blocks) { return static_cast<int>((blocks + 31) / 32); }

int gra3dGenerateTRI2FileFromVRAM(SGDTRI2FILEHEADER* out, const TRI2SIZEDATA* size) {
    int remaining = size->pageCount;
    int bp = static_cast<int16_t>(size->lowBase);
    int files = 0;
    uint8_t* at = Bytes(out);
    while (remaining > 0) {
        // 63 pages are 32256 qwords, the most whole pages that fit the tag's 15-bit count; 64
        // would need 32768.
        const int k = remaining < 63 ? remaining : 63;
        remaining -= k;
        files += 1;
        alignas(16) sceGsStoreImage store;
        sceGsSetDefStoreImage(&store, static_cast<short>(bp), 1, 0, 0, 0, 64, static_cast<short>(k * 32));
        Vantor_FlushCache(0);
        // Pixels go behind the 16-byte file header and the 96-byte image record, which are filled
        // in after the read-back.
        sceGsExecStoreImage(&store, at + 112);
        sceGsSyncPath(0, 0);

        // Clears just the 112 header bytes; going further would wipe the pixels already stored.
        std::memset(at, 0, 112);
        // N counts the pixel qwords plus six for the record: one page gives 518. The upper half is
        // the file's 0x5000 tag.
        const uint32_t word12 = 0x50000000u | static_cast<uint32_t>(k * 512 + 6);
        std::memcpy(at + 12, &word12, 4);
        const uint64_t regTag = 0x4000000000000001ull;
        std::memcpy(at + 16, &regTag, 8);
        const uint16_t regs = 0xEEEE;
        std::memcpy(at + 24, &regs, 2);
        const uint16_t base = static_cast<uint16_t>(bp & 0x3FFF);
        std::memcpy(at + 36, &base, 2);
        at[38] = 1;
        at[39] = 0;
        at[40] = 0x50;
        at[56] = 0x51;
        // The low 12 bits, 0x040, are the width of 64 pixels; TransferBytes masks off the rest.
        const uint32_t trxreg = 0xDBEEF040u;
        std::memcpy(at + 64, &trxreg, 4);
        const uint16_t height = static_cast<uint16_t>((k * 32) & 0xFE0);
        std::memcpy(at + 68, &height, 2);
        at[72] = 0x52;
        at[88] = 0x53;
        const uint16_t tag = static_cast<uint16_t>(((k * 512) & 0x7FFF) | 0x8000);
        std::memcpy(at + 96, &tag, 2);
        at[103] = 0x08;

        // Equals 16 * (N + 1), so the next file starts where the walks expect it: one page takes
        // 8304 bytes.
        at += 112 + k * 8192;
        bp += k * 32;
    }
    return files;
}
