/*
 * Turns a TEX0 value into RGBA8 pixels, a content hash or a byte range, and tracks which GS bytes
 * a set of uploads has written. The texel and colour-table ranges are worked out by the same two
 * helpers for both the hash and the region query. Decoding fills one shared buffer, rescales the
 * console's alpha and then bleeds colour into transparent texels; the pixels can be moved out
 * afterwards, before the next decode overwrites them. Coverage works on nibble addresses, so an
 * upload in one format can be tested against a texture read in another.
 */
#include "vantor/renderer/gs_texture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "vantor/renderer/gs_memory.h"
#include "vantor/renderer/gs_upload.h"

namespace Vantor::GS {
namespace {

std::vector<uint8_t> g_decoded;

// The copy reads the bit-fields as one 64-bit number without breaking aliasing rules.
uint64_t Tex0Value(const sceGsTex0& tex0) {
    uint64_t v;
    std::memcpy(&v, &tex0, sizeof(v));
    return v;
}

bool IsSupported(int psm) { return UploadKindForPsm(psm) >= 0; }

bool IsIndexed(int psm) {
    return psm == PSMT8 || psm == PSMT8H || psm == PSMT4 || psm == PSMT4HL || psm == PSMT4HH;
}

bool Is4Bit(int psm) { return psm == PSMT4 || psm == PSMT4HL || psm == PSMT4HH; }

// A TBW of 0 counts as one 64-pixel unit, so the table address is never computed with a zero
// width.
int TableWidth(const sceGsTex0& t) { return t.TBW ? static_cast<int>(t.TBW) : 1; }

// Texel range [start, start + length), cut at the end of memory; false when
// there is none.
bool TexelRange(const sceGsTex0& t, int64_t* start, int64_t* length) {
    const int psm = static_cast<int>(t.PSM);
    if (!IsSupported(psm)) return false;
    // TBP0 counts 256-byte blocks. With TBP0 = 16383 the start is 4194048, which leaves 256 bytes,
    // so a 64 x 64 PSMCT32 texture of 16384 bytes is cut to 256. The outputs are written only on
    // success.
    const int64_t s = static_cast<int64_t>(t.TBP0) * 256;
    int64_t len = TextureByteSize(psm, int64_t{1} << t.TW, int64_t{1} << t.TH);
    if (s >= kGsMemorySize || len <= 0) return false;
    len = std::min(len, kGsMemorySize - s);
    *start = s;
    *length = len;
    return true;
}

// The smallest range holding every entry of a 256-entry table at CBP.
bool ClutRange(const sceGsTex0& t, int64_t* start, int64_t* end) {
    // All 256 entries are measured even for 4-bit textures, which use 16 of them, so writes to
    // another CSA's entries can change such a texture's hash too.
    if (!IsIndexed(static_cast<int>(t.PSM))) return false;
    int64_t lo = kGsMemorySize, hi = -1;
    for (int i = 0; i < 256; ++i) {
        int x, y;
        ClutEntry256(i, &x, &y);
        const int64_t a = Address32(t.CBP, TableWidth(t), x, y);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    // Nothing to read when even the lowest entry lies past the end of memory. The end below is
    // exclusive: the highest entry's address plus its 4 bytes.
    if (lo >= kGsMemorySize) return false;
    *start = lo;
    *end = hi + 4;
    return true;
}

// s must lie in 1 to 63; with 0 the right shift would be by 64, which is undefined.
inline uint64_t Rotl(uint64_t v, int s) { return (v << s) | (v >> (64 - s)); }

inline uint64_t ReadWord(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;  // the host is little-endian like the console
}

// Working lists for Bleed, kept per thread so that their capacity is reused from one texture to
// the next.
struct BleedScratch {
    std::vector<uint8_t> filled;
    std::vector<uint32_t> interior, edge, noted, keep;
};

// Gives transparent texels next to opaque ones the average colour of their
// filled neighbours, so that filtering does not pull in black. Alpha stays 0.
void Bleed(uint8_t* px, int w, int h, size_t zeros) {
    const size_t n = static_cast<size_t>(w) * h;
    // With no transparent texel there is nothing to colour, and with no opaque one there is no
    // colour to spread.
    if (zeros == 0 || zeros == n) return;

    thread_local BleedScratch s;
    s.filled.resize(n);
    uint8_t* filled = s.filled.data();
    for (size_t i = 0; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, px + i * 4, 4);
        // The flags must be exactly 0 or 1, since the scan below compares eight of them with a
        // word of ones.
        filled[i] = (v >> 24) != 0;
    }
    s.interior.clear();
    s.edge.clear();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = filled + static_cast<size_t>(y) * w;
        const bool edge_row = y == 0 || y == h - 1;
        for (int x = 0; x < w; ++x) {
            // The bound keeps the 8-byte read inside the row. After a match x moves on by 7 here
            // and by 1 in the loop header.
            if (x + 8 <= w) {  // skip runs of opaque texels a word at a time
                uint64_t word;
                std::memcpy(&word, row + x, 8);
                if (word == 0x0101010101010101ull) {
                    x += 7;
                    continue;
                }
            }
            if (row[x]) continue;
            const uint32_t i = static_cast<uint32_t>(y) * w + x;
            // Border texels go to a list of their own. The order of the two lists does not affect
            // the result: a visit writes only texels whose flag is still 0, and those are left out
            // of the sums.
            if (edge_row || x == 0 || x == w - 1)
                s.edge.push_back(i);
            else
                s.interior.push_back(i);
        }
    }
    // Two passes reach texels up to two steps from an opaque one. In rows that read opaque, A, B,
    // C, the first pass colours A, the second colours B from A, and C keeps its own colour.
    for (int pass = 0; pass < 2 && (!s.interior.empty() || !s.edge.empty()); ++pass) {
        s.noted.clear();
        auto visit = [&](std::vector<uint32_t>& list) {
            s.keep.clear();
            for (uint32_t i : list) {
                const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
                uint32_t r = 0, g = 0, b = 0, count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const int ny = y + dy;
                    if (ny < 0 || ny >= h) continue;
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        if ((dx == 0 && dy == 0) || nx < 0 || nx >= w) continue;
                        const uint32_t j = static_cast<uint32_t>(ny) * w + nx;
                        if (!s.filled[j]) continue;
                        r += px[j * 4], g += px[j * 4 + 1], b += px[j * 4 + 2], ++count;
                    }
                }
                // No filled neighbour yet, so the texel stays listed for the next pass.
                if (count == 0) {
                    s.keep.push_back(i);
                    continue;
                }
                // Integer averages round down: reds of 100 and 201 give 301 / 2 = 150. Byte 3 is
                // not written, which keeps the alpha at 0.
                px[i * 4] = static_cast<uint8_t>(r / count);
                px[i * 4 + 1] = static_cast<uint8_t>(g / count);
                px[i * 4 + 2] = static_cast<uint8_t>(b / count);
                s.noted.push_back(i);
            }
            list.swap(s.keep);
        };
        visit(s.interior);
        visit(s.edge);
        // When a pass colours nothing, the next would see the same flags and do nothing either.
        if (s.noted.empty()) break;
        // Only now, so that a pass reads colours fixed before it.
        for (uint32_t i : s.noted) s.filled[i] = 1;
    }
}

struct BlockGeometry {
    int w, h;
    bool whole;  // a block's pixels fill all of its bytes
};

// Sizes are in pixels per 256-byte block: 8 x 8 at 4 bytes, 16 x 8 at 2, 16 x 16 at 1, 32 x 16 at
// half a byte. The 24-bit and high formats use the 8 x 8 arrangement but leave some of each
// pixel's 4 bytes alone. A zero width marks a format without geometry.
BlockGeometry GeometryOf(int psm) {
    switch (psm) {
    case PSMCT32:
    case PSMZ32: return {8, 8, true};
    case PSMCT24:
    case PSMZ24:
    case PSMT8H:
    case PSMT4HL:
    case PSMT4HH: return {8, 8, false};
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S: return {16, 8, true};
    case PSMT8: return {16, 16, true};
    case PSMT4: return {32, 16, true};
    default: return {0, 0, false};
    }
}

// Calls fn(x0, y0, x1, y1, entirely_inside) for every block cell that
// overlaps the rectangle, with the overlap [x0, x1) x [y0, y1). Stops when fn
// returns false.
template <typename Fn>
bool ForEachCell(const BlockGeometry& g, int64_t x, int64_t y, int64_t w, int64_t h, Fn&& fn) {
    const int64_t xe = x + w, ye = y + h;
    // Dividing and multiplying rounds down to the cell's edge. With x = 10, w = 10 and cells 8
    // wide, the cells start at 8 and 16 and the overlaps are [10, 16) and [16, 20), neither of
    // them a full cell.
    for (int64_t cy = y / g.h * g.h; cy < ye; cy += g.h) {
        for (int64_t cx = x / g.w * g.w; cx < xe; cx += g.w) {
            const int64_t ox0 = std::max(cx, x), oy0 = std::max(cy, y);
            const int64_t ox1 = std::min(cx + g.w, xe), oy1 = std::min(cy + g.h, ye);
            const bool inside = ox0 == cx && oy0 == cy && ox1 == cx + g.w && oy1 == cy + g.h;
            if (!fn(ox0, oy0, ox1, oy1, inside)) return false;
        }
    }
    return true;
}

// Calls fn(word, bit) for the mask bit of every nibble of the pixels in
// [x0, x1) x [y0, y1) of one block. Stops when fn returns false.
template <typename Fn>
bool ForEachNibbleBit(int psm, int bp, int bw, int64_t x0, int64_t y0, int64_t x1, int64_t y1, Fn&& fn) {
    for (int64_t py = y0; py < y1; ++py) {
        for (int64_t px = x0; px < x1; ++px) {
            int64_t a;
            const int count = PixelNibbles(psm, bp, bw, px, py, &a);
            for (int k = 0; k < count; ++k) {
                // A block has 512 nibbles, so the remainder is the nibble's place in its block.
                // Nibble 700 gives bit 188, which is bit 60 of word 2.
                const int64_t bit = (a + k) % 512;
                if (!fn(bit / 64, uint64_t{1} << (bit % 64))) return false;
            }
        }
    }
    return true;
}

}  // namespace

// The buffer moves with its storage, so a pointer from the last decode stays valid as long as the
// returned vector keeps it. Assigning a fresh vector makes the shared one certainly empty.
std::vector<uint8_t> TakeDownloadedTexture() {
    std::vector<uint8_t> out = std::move(g_decoded);
    g_decoded = std::vector<uint8_t>();
    return out;
}

// Four lanes take 32 bytes a round and are folded together with different rotations; the remainder
// goes in by words, then by bytes. A null pointer or a length below 1 hashes as no data. A result
// can be passed as the next seed to chain several ranges.
uint64_t HashBytes(const void* data, int64_t length, uint64_t seed) {
    constexpr uint64_t K1 = 0x9E3779B97F4A7C15ull, K2 = 0xBF58476D1CE4E5B9ull, K3 = 0x94D049BB133111EBull;
    constexpr uint64_t kFnvBasis = 0xCBF29CE484222325ull, kFnvPrime = 0x100000001B3ull;
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t n = length > 0 && p ? static_cast<uint64_t>(length) : 0;
    // A seed of 0 is replaced by a fixed basis, so it gives the same hash as passing that basis.
    const uint64_t s = seed ? seed : kFnvBasis;
    uint64_t l1 = s ^ K1, l2 = s ^ K2, l3 = s ^ K3, l4 = s + K1;
    for (; n >= 32; n -= 32, p += 32) {
        l1 = (l1 ^ ReadWord(p)) * K1;
        l2 = (l2 ^ ReadWord(p + 8)) * K2;
        l3 = (l3 ^ ReadWord(p + 16)) * K3;
        l4 = (l4 ^ ReadWord(p + 24)) * K1;
    }
    uint64_t h = l1 ^ Rotl(l2, 17) ^ Rotl(l3, 34) ^ Rotl(l4, 51);
    for (; n >= 8; n -= 8, p += 8) h = (h ^ ReadWord(p)) * K1;
    for (; n > 0; --n, ++p) h = (h ^ *p) * kFnvPrime;
    // The closing shifts and multiplications spread the last bytes over the whole word.
    h ^= h >> 33;
    h *= K2;
    h ^= h >> 29;
    h *= K3;
    h ^= h >> 32;
    return h;
}

// One bit for each of the 16384 blocks of 256 bytes that make up 4 MiB.
UploadCoverage::UploadCoverage() : blocks_(16384 / 64, 0) {}

void UploadCoverage::Clear() {
    std::fill(blocks_.begin(), blocks_.end(), 0);
    partial_.clear();
}

// Cells fully covered in a format that fills its blocks set one bit; the others add their nibbles
// to a mask. Marks only accumulate until Clear.
void UploadCoverage::Mark(int psm, int bp, int bw, int x, int y, int w, int h) {
    const BlockGeometry g = GeometryOf(psm);
    if (w < 1 || h < 1 || g.w == 0 || bp < 0 || bw < 0 || x < 0 || y < 0) return;
    ForEachCell(g, x, y, w, h, [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool inside) {
        int64_t first;
        PixelNibbles(psm, bp, bw, x0, y0, &first);
        // Cells past the end of memory are skipped here, and Marked counts them as covered, so
        // they do not make a texture fail.
        if (first >= kGsMemoryNibbles) return true;
        const uint32_t block = static_cast<uint32_t>(first / 512);
        if (g.whole && inside) {
            blocks_[block / 64] |= uint64_t{1} << (block % 64);
            return true;
        }
        NibbleMask& mask = partial_[block];
        return ForEachNibbleBit(psm, bp, bw, x0, y0, x1, y1, [&](int64_t word, uint64_t bit) {
            mask[word] |= bit;
            return true;
        });
    });
}

bool UploadCoverage::Marked(int psm, int bp, int bw, int x, int y, int w, int h) const {
    // An empty rectangle needs no bytes and is covered; a format without geometry or a negative
    // argument is not.
    if (w < 1 || h < 1) return true;
    const BlockGeometry g = GeometryOf(psm);
    if (g.w == 0 || bp < 0 || bw < 0 || x < 0 || y < 0) return false;
    return ForEachCell(g, x, y, w, h, [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool) {
        int64_t first;
        PixelNibbles(psm, bp, bw, x0, y0, &first);
        if (first >= kGsMemoryNibbles) return true;
        const uint32_t block = static_cast<uint32_t>(first / 512);
        // A whole-block bit answers for any format. Otherwise each nibble the pixels use must be
        // in the mask, so a block filled by several partial uploads passes as well.
        if (blocks_[block / 64] & (uint64_t{1} << (block % 64))) return true;
        const auto it = partial_.find(block);
        if (it == partial_.end()) return false;
        const NibbleMask& mask = it->second;
        return ForEachNibbleBit(psm, bp, bw, x0, y0, x1, y1,
                                [&](int64_t word, uint64_t bit) { return (mask[word] & bit) != 0; });
    });
}

void UploadCoverage::Add(const sceGsLoadImage& image) {
    Mark(static_cast<int>(image.bitbltbuf.DPSM), static_cast<int>(image.bitbltbuf.DBP),
         static_cast<int>(image.bitbltbuf.DBW), static_cast<int>(image.trxpos.DSAX),
         static_cast<int>(image.trxpos.DSAY), static_cast<int>(image.trxreg.RRW), static_cast<int>(image.trxreg.RRH));
}

bool UploadCoverage::Covers(const sceGsTex0& t) const {
    const int psm = static_cast<int>(t.PSM);
    if (!Marked(psm, static_cast<int>(t.TBP0), static_cast<int>(t.TBW), 0, 0, 1 << t.TW, 1 << t.TH)) return false;
    if (!IsIndexed(psm)) return true;
    const int cbp = static_cast<int>(t.CBP), cbw = TableWidth(t);
    if (Is4Bit(psm)) {
        const int csa = static_cast<int>(t.CSA);
        // A 4-bit table is 16 entries in an 8 x 2 patch. CSA 5 gives x = 8 and y = 4, and the
        // pattern repeats after 16 values.
        return Marked(PSMCT32, cbp, cbw, 8 * (csa % 2), 2 * ((csa / 2) % 8), 8, 2);
    }
    return Marked(PSMCT32, cbp, cbw, 0, 0, 16, 16);
}

}  // namespace Vantor::GS

using namespace Vantor::GS;

extern "C" {

// Texels, the TEX0 value and the table range are chained in that order, so the same bytes under
// other texture settings hash differently.
uint64_t Vantor_GetTextureHash(const sceGsTex0* tex0) {
    if (!FirstUploadDone() || !tex0) return 0;
    int64_t start, length;
    if (!TexelRange(*tex0, &start, &length)) return 0;
    const uint8_t* mem = gsHelper.Data();
    uint64_t h = HashBytes(mem + start, length, 0);
    const uint64_t value = Tex0Value(*tex0);
    h = HashBytes(&value, 8, h);
    int64_t clut_start, clut_end;
    if (ClutRange(*tex0, &clut_start, &clut_end)) {
        // The table may run past the end of memory; its start is known to lie inside, so the
        // length stays positive.
        clut_end = std::min(clut_end, kGsMemorySize);
        h = HashBytes(mem + clut_start, clut_end - clut_start, h);
    }
    return h;
}

// The two ranges are joined into one that includes any gap between them: texels at 0 to 1000 and a
// table at 5000 to 6024 give 0 and 6024.
void Vantor_GetTextureGsRegion(const sceGsTex0* tex0, int* first_byte, int* byte_count) {
    if (!first_byte || !byte_count) return;
    *first_byte = 0;
    *byte_count = 0;
    if (!tex0) return;
    int64_t start, length;
    if (!TexelRange(*tex0, &start, &length)) return;
    int64_t lo = start, hi = start + length;
    int64_t clut_start, clut_end;
    if (ClutRange(*tex0, &clut_start, &clut_end)) {
        lo = std::min(lo, clut_start);
        hi = std::max(hi, clut_end);
    }
    *first_byte = static_cast<int>(lo);
    *byte_count = static_cast<int>(hi - lo);
}

const uint8_t* Vantor_GsDownloadTexture(const sceGsTex0* tex0, uint64_t* hash) {
    if (hash) *hash = 0;
    if (!FirstUploadDone() || !tex0) return nullptr;
    const sceGsTex0& t = *tex0;
    const int w = 1 << t.TW, h = 1 << t.TH;
    // Allows TW and TH up to 12. The fields can hold 15, which would mean a side of 32768.
    if (w > 4096 || h > 4096) return nullptr;

    // Taken before the hash, so the download time reported below includes hashing.
    const auto start = std::chrono::steady_clock::now();
    if (hash) *hash = Vantor_GetTextureHash(tex0);
    const size_t texels = static_cast<size_t>(w) * h;
    // May reallocate, which ends the life of the pointer returned by the previous call.
    g_decoded.resize(texels * 4);
    uint8_t* px = g_decoded.data();
    const uint8_t* mem = gsHelper.Data();
    const int psm = static_cast<int>(t.PSM);
    const int tbp = static_cast<int>(t.TBP0), tbw = static_cast<int>(t.TBW);
    switch (psm) {
    case PSMCT32: gsHelper.DownloadPSMCT32(px, tbp, tbw, 0, 0, w, h); break;
    case PSMCT24:
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x, px += 4) {
                std::memcpy(px, mem + Address32(tbp, tbw, x, y), 3);
                // These texels store no alpha; 128 is the console's opaque value and becomes 255
                // below.
                px[3] = 128;
            }
        }
        // The loop moved px to the end, and the alpha step needs it back at the first texel.
        px = g_decoded.data();
        break;
    case PSMCT16:
    case PSMCT16S:
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x, px += 4) {
                uint16_t v;
                std::memcpy(&v, mem + Address16(tbp, tbw, x, y), 2);
                const uint8_t r = v & 31, g = (v >> 5) & 31, b = (v >> 10) & 31;
                // Repeating the top bits fills the 8-bit range: 31 becomes 255 and 16 becomes 132.
                px[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
                px[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
                px[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
                px[3] = (v & 0x8000) ? 128 : 0;
            }
        }
        px = g_decoded.data();
        break;
    case PSMT8:
    case PSMT8H:
        gsHelper.DownloadImagePSMT8(px, tbp, tbw, 0, 0, w, h, static_cast<int>(t.CBP), tbw ? tbw : 1, psm);
        break;
    case PSMT4:
    case PSMT4HL:
    case PSMT4HH:
        gsHelper.DownloadImagePSMT4(px, tbp, tbw, 0, 0, w, h, static_cast<int>(t.CBP), tbw ? tbw : 1,
                                    static_cast<int>(t.CSA), psm);
        break;
    // The shared buffer has already been resized by this point, so an earlier result is gone even
    // though nothing is returned.
    default: return nullptr;
    }

    // The console's alpha runs 0-128.
    size_t zeros = 0;
    // Without TCC the texture is opaque whatever its texels hold. zeros then stays 0 and Bleed
    // returns at once.
    if (!t.TCC) {
        for (size_t i = 0; i < texels; ++i) px[i * 4 + 3] = 255;
    } else {
        for (size_t i = 0; i < texels; ++i) {
            uint32_t v;
            std::memcpy(&v, px + i * 4, 4);
            const uint32_t a = v >> 24;
            // Alpha doubles up to 127, so 64 becomes 128 and 127 becomes 254; 128 and above become
            // 255. Only a stored 0 counts as transparent.
            const uint32_t scaled = a >= 128 ? 255 : a * 2;
            zeros += scaled == 0;
            v = (v & 0x00FFFFFFu) | (scaled << 24);
            std::memcpy(px + i * 4, &v, 4);
        }
    }
    // Textures one texel wide or high are not bled.
    if (t.TW > 0 && t.TH > 0) Bleed(px, w, h, zeros);

    AddDownloadMetrics(texels * 4,
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return px;
}

}  // extern "C"
