/*
 * Holds the GS memory array and moves pixel rectangles in and out of it. Uploads choose an upload
 * kind and pass through one checked entry that hands a job to RunUploadJob, while reads call the
 * layout's rectangle readers directly. The image downloads take their colour table from the same
 * array as the indices, so both must be uploaded before the call. A rectangle that fails the check
 * is dropped without an error and leaves the destination untouched. The two free functions at the
 * end only compute sizes and positions and read no GS memory.
 */
#include "vantor/renderer/gs_memory.h"

#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "vantor/renderer/gs_upload.h"
#include "vantor/vantor_simd.h"

namespace Vantor::GS {

GSHelper gsHelper;

namespace {

// The address helpers index their tables with x % n and y % n, which would turn negative for
// negative input. There is no upper limit here, because the layout code wraps or drops what lies
// past the end.
bool Usable(int bp, int bw, int x, int y, int w, int h) {
    return bp >= 0 && bw >= 0 && x >= 0 && y >= 0 && w >= 1 && h >= 1;
}

// Colour-table entries as stored (4 bytes R, G, B, A). Entries lie in the
// wrapping 32-bit arrangement, so every one of them is inside the memory.
void ReadClut256(const uint8_t* mem, int cbp, int cbw, uint32_t* out) {
    // Entries are not in plain row order: 0-7 fill row 0, 8-15 go below them at (0, 1), 16-23
    // return to row 0 at x = 8, and entry 32 starts at (0, 2).
    for (int i = 0; i < 256; ++i) {
        int x, y;
        ClutEntry256(i, &x, &y);
        std::memcpy(&out[i], mem + Address32(cbp, cbw, x, y), 4);
    }
}

// csa picks one of 16 small tables, each 8 wide and 2 high. With csa = 3, entry 0 is at (8, 2) and
// entry 8 at (8, 3); csa = 16 lands on the same place as 0.
void ReadClut16(const uint8_t* mem, int cbp, int cbw, int csa, uint32_t* out) {
    for (int i = 0; i < 16; ++i) {
        int x, y;
        ClutEntry16(i, csa, &x, &y);
        std::memcpy(&out[i], mem + Address32(cbp, cbw, x, y), 4);
    }
}

// Texel lookups are the bulk of a texture readback: a 16-entry table fits in
// four byte-shuffle registers, a 256-entry one is looked up four texels a store.
#if defined(__x86_64__)
__attribute__((target("ssse3"))) void MapClut16Ssse3(const uint8_t* idx, size_t n, const uint32_t* clut,
                                                      uint8_t* dst) {
    // Splits the table by channel, so that planes[c][i] is byte c of entry i and one shuffle looks
    // up a channel for 16 pixels at once.
    alignas(16) uint8_t planes[4][16];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c) planes[c][i] = static_cast<uint8_t>(clut[i] >> (8 * c));
    const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[0]));
    const __m128i g = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[1]));
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[2]));
    const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(planes[3]));
    const __m128i low = _mm_set1_epi8(0x0F);
    size_t i = 0;
    for (; i + 16 <= n; i += 16, dst += 64) {
        // The shuffle writes 0 for a selector byte with its top bit set, so the mask keeps each
        // selector within 0-15.
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(idx + i)), low);
        const __m128i pr = _mm_shuffle_epi8(r, v), pg = _mm_shuffle_epi8(g, v);
        const __m128i pb = _mm_shuffle_epi8(b, v), pa = _mm_shuffle_epi8(a, v);
        // Two rounds of interleaving rebuild the pixels: bytes pair up as RG and BA, then 16-bit
        // pairs join as RGBA. The four stores hold pixels 0-3, 4-7, 8-11 and 12-15.
        const __m128i rg_lo = _mm_unpacklo_epi8(pr, pg), rg_hi = _mm_unpackhi_epi8(pr, pg);
        const __m128i ba_lo = _mm_unpacklo_epi8(pb, pa), ba_hi = _mm_unpackhi_epi8(pb, pa);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi16(rg_lo, ba_lo));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_unpackhi_epi16(rg_lo, ba_lo));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), _mm_unpacklo_epi16(rg_hi, ba_hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 48), _mm_unpackhi_epi16(rg_hi, ba_hi));
    }
    // Handles the last n % 16 pixels, with the same masking as the vector loop.
    for (; i < n; ++i, dst += 4) std::memcpy(dst, &clut[idx[i] & 15], 4);
}

#endif

void MapClut(const uint8_t* idx, size_t n, const uint32_t* clut, int entries, uint8_t* dst) {
#if defined(__x86_64__)
    // The SSSE3 routine is compiled for that instruction set regardless of the build flags, so it
    // may run only after this runtime check.
    if (entries == 16 && VantorSimd::Active() >= VantorSimd::kSsse3) {
        MapClut16Ssse3(idx, n, clut, dst);
        return;
    }
#endif
    // Stores are the limit: four entries are gathered into one 16-byte store.
    size_t i = 0;
#if defined(__x86_64__)
    // Needs only SSE2, which every x86-64 CPU has, so there is no runtime check.
    for (; i + 4 <= n; i += 4, dst += 16) {
        const __m128i p0 = _mm_cvtsi32_si128(static_cast<int>(clut[idx[i]]));
        const __m128i p1 = _mm_cvtsi32_si128(static_cast<int>(clut[idx[i + 1]]));
        const __m128i p2 = _mm_cvtsi32_si128(static_cast<int>(clut[idx[i + 2]]));
        const __m128i p3 = _mm_cvtsi32_si128(static_cast<int>(clut[idx[i + 3]]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                         _mm_unpacklo_epi64(_mm_unpacklo_epi32(p0, p1), _mm_unpacklo_epi32(p2, p3)));
    }
#endif
    // The index is not masked here, so a 16-entry table relies on ReadIndices giving values 0-15
    // for the 4-bit formats.
    for (; i < n; ++i, dst += 4) std::memcpy(dst, &clut[idx[i]], 4);
    (void)entries;
}

// Indices are read in strips and mapped through the table, so the scratch
// stays small however large the image.
void DownloadIndexed(const uint8_t* mem, uint8_t* dst, int psm, int tbp, int tbw, int x, int y, int w, int h,
                     const uint32_t* clut, int entries) {
    constexpr int kStrip = 16;
    // One buffer per thread, so concurrent downloads do not share scratch, and its capacity is
    // reused by later calls.
    thread_local std::vector<uint8_t> indices;
    indices.resize(static_cast<size_t>(w) * kStrip);
    for (int64_t row = 0; row < h; row += kStrip) {
        // The last strip may be short: h = 40 gives strips of 16, 16 and 8 rows.
        const int64_t rows = h - row < kStrip ? h - row : kStrip;
        ReadIndices(mem, psm, indices.data(), tbp, tbw, x, y + row, w, rows);
        MapClut(indices.data(), static_cast<size_t>(rows * w), clut, entries, dst + row * w * 4);
    }
}

}  // namespace

// The trailing parentheses zero the array, so reads before the first upload return zeros.
GSHelper::GSHelper() : mem_(new uint8_t[kGsMemorySize]()) {}

void GSHelper::Clear() { std::memset(mem_.get(), 0, kGsMemorySize); }

void GSHelper::Upload(int kind, int bp, int bw, int x, int y, int w, int h, const void* src) {
    if (!src || !mem_ || !Usable(bp, bw, x, y, w, h)) return;
    // The fields are filled by position and most are plain integers, so this order must match
    // GsUploadJob; two swapped values would still compile.
    RunUploadJob({kind, bp, bw, x, y, w, h, static_cast<const uint8_t*>(src), mem_.get(), kGsMemorySize});
}

void GSHelper::UploadPSMCT32(int bp, int bw, int x, int y, int w, int h, const void* src) {
    Upload(kKindCT32, bp, bw, x, y, w, h, src);
}
void GSHelper::UploadPSMCT24(int bp, int bw, int x, int y, int w, int h, const void* src) {
    Upload(kKindCT24, bp, bw, x, y, w, h, src);
}
void GSHelper::UploadPSMCT16(int bp, int bw, int x, int y, int w, int h, const void* src) {
    Upload(kKind16, bp, bw, x, y, w, h, src);
}
void GSHelper::UploadPSMT8(int bp, int bw, int x, int y, int w, int h, const void* src, int psm) {
    // Any psm other than PSMT8H is written as PSMT8.
    Upload(psm == PSMT8H ? kKindT8H : kKindT8, bp, bw, x, y, w, h, src);
}
void GSHelper::UploadPSMT4(int bp, int bw, int x, int y, int w, int h, const void* src, int psm) {
    Upload(psm == PSMT4HL ? kKindT4HL : psm == PSMT4HH ? kKindT4HH : kKindT4, bp, bw, x, y, w, h, src);
}

void GSHelper::DownloadPSMCT32(void* dst, int bp, int bw, int x, int y, int w, int h) const {
    if (!dst || !Usable(bp, bw, x, y, w, h)) return;
    Read32(mem_.get(), static_cast<uint8_t*>(dst), bp, bw, x, y, w, h);
}
void GSHelper::StorePSMCT24(void* dst, int bp, int bw, int x, int y, int w, int h) const {
    if (!dst || !Usable(bp, bw, x, y, w, h)) return;
    Read24(mem_.get(), static_cast<uint8_t*>(dst), bp, bw, x, y, w, h);
}
void GSHelper::StorePSMCT16(void* dst, int bp, int bw, int x, int y, int w, int h) const {
    if (!dst || !Usable(bp, bw, x, y, w, h)) return;
    Read16(mem_.get(), static_cast<uint8_t*>(dst), bp, bw, x, y, w, h);
}
void GSHelper::StorePSMT8(void* dst, int bp, int bw, int x, int y, int w, int h) const {
    if (!dst || !Usable(bp, bw, x, y, w, h)) return;
    ReadIndices(mem_.get(), PSMT8, static_cast<uint8_t*>(dst), bp, bw, x, y, w, h);
}
void GSHelper::StorePSMT4(void* dst, int bp, int bw, int x, int y, int w, int h) const {
    if (!dst || !Usable(bp, bw, x, y, w, h)) return;
    const int64_t n = int64_t{w} * h;
    uint8_t* out = static_cast<uint8_t*>(dst);
    // The loop below ORs nibbles in, so the output must start at zero. For an odd pixel count the
    // high nibble of the last byte stays 0.
    std::memset(out, 0, static_cast<size_t>((n + 1) / 2));
    std::vector<uint8_t> indices(static_cast<size_t>(n));
    ReadIndices(mem_.get(), PSMT4, indices.data(), bp, bw, x, y, w, h);
    // The first pixel goes in the low nibble: indices 3 and 10 become 0xA3. Rows are not padded to
    // whole bytes, so with w = 3 the second row begins in the high nibble of byte 1.
    for (int64_t k = 0; k < n; ++k) out[k >> 1] |= static_cast<uint8_t>(indices[k] << ((k & 1) * 4));
}

void GSHelper::DownloadImagePSMT8(void* dst, int tbp, int tbw, int x, int y, int w, int h, int cbp, int cbw,
                                  int psm) const {
    // Usable covers only the texture, so the table's base and width are checked separately. The
    // destination receives 4 bytes a pixel, not the one byte that TextureByteSize counts for these
    // formats.
    if (!dst || !Usable(tbp, tbw, x, y, w, h) || cbp < 0 || cbw < 0) return;
    uint32_t clut[256];
    ReadClut256(mem_.get(), cbp, cbw, clut);
    DownloadIndexed(mem_.get(), static_cast<uint8_t*>(dst), psm == PSMT8H ? PSMT8H : PSMT8, tbp, tbw, x, y, w, h,
                    clut, 256);
}

void GSHelper::DownloadImagePSMT4(void* dst, int tbp, int tbw, int x, int y, int w, int h, int cbp, int cbw, int csa,
                                  int psm) const {
    // A negative csa would give negative table coordinates in ClutEntry16.
    if (!dst || !Usable(tbp, tbw, x, y, w, h) || cbp < 0 || cbw < 0 || csa < 0) return;
    uint32_t clut[16];
    ReadClut16(mem_.get(), cbp, cbw, csa, clut);
    const int index_psm = psm == PSMT4HL ? PSMT4HL : psm == PSMT4HH ? PSMT4HH : PSMT4;
    DownloadIndexed(mem_.get(), static_cast<uint8_t*>(dst), index_psm, tbp, tbw, x, y, w, h, clut, 16);
}

int64_t TextureByteSize(int psm, int64_t w, int64_t h) {
    switch (psm) {
    case PSMCT32:
    case PSMZ32: return 4 * w * h;
    case PSMCT24:
    case PSMZ24: return 3 * w * h;
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S: return 2 * w * h;
    case PSMT8:
    case PSMT8H: return w * h;
    case PSMT4:
    case PSMT4HL:
    // Two pixels share a byte, rounded up over the whole image, not per row: 3 x 3 pixels take 5
    // bytes.
    case PSMT4HH: return (w * h + 1) / 2;
    default: return 0;
    }
}

// Returns how many nibbles a pixel covers and stores the address of its first one; an unknown psm
// returns 0 and leaves the output unwritten. Coordinates must be non-negative, as they are not
// checked here.
int PixelNibbles(int psm, int64_t bp, int64_t bw, int64_t x, int64_t y, int64_t* nibble_address) {
    int64_t address = 0;
    int count = 0;
    switch (psm) {
    case PSMCT32:
    case PSMZ32: address = Address32(bp, bw, x, y) * 2, count = 8; break;
    case PSMCT24:
    case PSMZ24: address = Address32(bp, bw, x, y) * 2, count = 6; break;
    // Byte 3 of a 32-bit word is its nibbles 6 and 7, low one first. For the word at byte 4,
    // PSMCT24 covers nibbles 8-13, PSMT4HL is 14 and PSMT4HH is 15.
    case PSMT8H: address = Address32(bp, bw, x, y) * 2 + 6, count = 2; break;
    case PSMT4HL: address = Address32(bp, bw, x, y) * 2 + 6, count = 1; break;
    case PSMT4HH: address = Address32(bp, bw, x, y) * 2 + 7, count = 1; break;
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S: address = Address16(bp, bw, x, y) * 2, count = 4; break;
    case PSMT8: address = Address8(bp, bw, x, y) * 2, count = 2; break;
    // Already in nibbles, so it is not doubled like the byte addresses above. As with PSMT8, the
    // result is not wrapped and may lie past the end of memory.
    case PSMT4: address = NibbleAddress4(bp, bw, x, y), count = 1; break;
    default: return 0;
    }
    if (nibble_address) *nibble_address = address;
    return count;
}

}  // namespace Vantor::GS
