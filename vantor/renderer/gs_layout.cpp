/*
 * Moves pixel rectangles between tightly packed linear buffers and GS memory, whose pixels are
 * spread over pages, blocks and 64-byte columns. WriteUploadRows clips a range of rows to the job
 * and hands it to the writer for the job's kind; Read32, Read24, Read16 and ReadIndices go the
 * other way. Where a rectangle covers whole columns, the 32-bit, 8-bit and 4-bit paths move them
 * at once, and the ragged edges go pixel by pixel through the address functions. Both routes must
 * agree on every address, so a layout change has to be made in both. The functions keep no state
 * of their own between calls.
 */
#include "vantor/renderer/gs_layout.h"

#include "vantor/vantor_simd.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Vantor::GS {

// Formats that share a kind are written by the same routine with the same addressing. The result
// -1 marks a format without an upload path.
int UploadKindForPsm(int psm) {
    switch (psm) {
    case PSMCT32:
    case PSMZ32: return kKindCT32;
    case PSMCT24:
    case PSMZ24: return kKindCT24;
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S: return kKind16;
    case PSMT8: return kKindT8;
    case PSMT8H: return kKindT8H;
    case PSMT4: return kKindT4;
    case PSMT4HL: return kKindT4HL;
    case PSMT4HH: return kKindT4HH;
    default: return -1;
    }
}

namespace {

// Meant for v >= 0, since division truncates towards zero. For a span 10..60 and m = 16, RoundUp
// gives 16 and RoundDown(60) gives 48, which leaves the columns at 16 and 32.
constexpr int64_t RoundUp(int64_t v, int64_t m) { return (v + m - 1) / m * m; }
constexpr int64_t RoundDown(int64_t v, int64_t m) { return v / m * m; }

// Byte addresses of the 64-byte columns along one 4-row group (y a multiple
// of 4) of the 8-bit (16-pixel columns) or 4-bit (32-pixel columns)
// arrangement; each column's 4 rows fill it completely. The part fixed by the
// rows is worked out once, each column's page and block by shifts and one
// table look-up.
template <int kColumnWidth>
struct ColumnRow {
    int64_t fixed;
    const uint8_t* blocks;
    ColumnRow(int64_t bp, int64_t bw, int64_t y) {
        if (kColumnWidth == 16) {
            // bp counts 256-byte blocks and a page has 8192 bytes. bw counts units of 64 pixels
            // while a page here is 128 wide, hence bw / 2 pages per row of pages. The last term
            // picks one of a block's four columns: y = 20 gives 64.
            fixed = 256 * bp + 8192 * ((y / 64) * (bw / 2)) + 64 * ((y / 4) % 4);
            blocks = kBlockTablePSMT8[(y / 16) % 4];
        } else {
            // A 4-bit page is 128 rows high and its lower 64 rows start 4096 bytes in. With bp 0,
            // y = 68 gives 4096 + 64 = 4160, on row 0 of the block table.
            fixed = 256 * bp + 8192 * ((y / 128) * (bw / 2)) + 4096 * ((y / 64) % 2) + 64 * ((y / 4) % 4);
            blocks = kBlockTablePSMT4[(y / 16) % 4];
        }
    }
    // x >= 0, a multiple of the column width.
    int64_t Base(int64_t x) const {
        // The shift by 7 finds the page, the masked shift the block within it: for 16-pixel
        // columns, x = 144 is page 1, block entry 1. The result isn't wrapped or bounded, so
        // callers compare it with the memory size.
        return kColumnWidth == 16 ? fixed + 8192 * (x >> 7) + 256 * blocks[(x >> 4) & 7]
                                  : fixed + 8192 * (x >> 7) + 256 * blocks[(x >> 5) & 3];
    }
};

// Column (de)swizzles. In a column of the 8-bit and 4-bit arrangements the
// four rows are interleaved byte by byte (nibble by nibble), and the rows of
// one half have their 4-pixel groups swapped; `odd` says which half.
#if defined(__SSE2__)

inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
// Unaligned access, since rows of any width can start at any address.
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// Exchanges neighbouring 4-byte groups, so bytes 0-3 trade with 4-7 and 8-11 with 12-15. Doing it
// twice restores the input, which lets swizzle and unswizzle share SwapRowHalves.
inline __m128i SwapHalves(__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)); }

// Rows 0 and 1 of an odd column, rows 2 and 3 of an even one, have their
// 4-pixel groups swapped.
inline void SwapRowHalves(bool odd, __m128i& a, __m128i& b, __m128i& c, __m128i& d) {
    if (odd) {
        a = SwapHalves(a);
        b = SwapHalves(b);
    } else {
        c = SwapHalves(c);
        d = SwapHalves(d);
    }
}

inline void StoreRows(uint8_t* r0, uint8_t* r1, uint8_t* r2, uint8_t* r3, __m128i a, __m128i b, __m128i c, __m128i d) {
    Store(r0, a);
    Store(r1, b);
    Store(r2, c);
    Store(r3, d);
}

// Packs four rows of 16 pixels into one column. With a to d as the rows after the swap, the first
// 16 bytes are a0 c0 a8 c8 a1 c1 a9 c9, then b0 d0 b8 d8 b1 d1 b9 d9; each further 16 bytes hold
// the next two pixels of both 8-pixel halves.
void SwizzleColumn8(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, const uint8_t* r3, bool odd,
                    uint8_t* dst) {
    __m128i a = Load(r0), b = Load(r1), c = Load(r2), d = Load(r3);
    SwapRowHalves(odd, a, b, c, d);
    const __m128i p0l = _mm_unpacklo_epi8(a, c), p0h = _mm_unpackhi_epi8(a, c);
    const __m128i p1l = _mm_unpacklo_epi8(b, d), p1h = _mm_unpackhi_epi8(b, d);
    // Brings pixel n and pixel n + 8 of a row pair side by side, as a column stores them.
    const __m128i q0a = _mm_unpacklo_epi16(p0l, p0h), q0b = _mm_unpackhi_epi16(p0l, p0h);
    const __m128i q1a = _mm_unpacklo_epi16(p1l, p1h), q1b = _mm_unpackhi_epi16(p1l, p1h);
    Store(dst, _mm_unpacklo_epi64(q0a, q1a));
    Store(dst + 16, _mm_unpackhi_epi64(q0a, q1a));
    Store(dst + 32, _mm_unpacklo_epi64(q0b, q1b));
    Store(dst + 48, _mm_unpackhi_epi64(q0b, q1b));
}

// Even 16-bit words to the low half, odd ones to the high half.
inline __m128i SplitWords(__m128i v) {
    // Words 0 1 2 3 4 5 6 7 become 0 2 1 3 4 6 5 7 after the first two shuffles and 0 2 4 6 1 3 5
    // 7 after the last.
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0));
}

// Undoes SwizzleColumn8 step by step in reverse: it regroups the 8-byte halves by row pair, sorts
// the words back into pixel order, separates the two rows and swaps the groups last.
void UnswizzleColumn8(const uint8_t* src, bool odd, uint8_t* r0, uint8_t* r1, uint8_t* r2, uint8_t* r3) {
    const __m128i o0 = Load(src), o1 = Load(src + 16), o2 = Load(src + 32), o3 = Load(src + 48);
    const __m128i q0a = SplitWords(_mm_unpacklo_epi64(o0, o1)), q1a = SplitWords(_mm_unpackhi_epi64(o0, o1));
    const __m128i q0b = SplitWords(_mm_unpacklo_epi64(o2, o3)), q1b = SplitWords(_mm_unpackhi_epi64(o2, o3));
    const __m128i p0l = _mm_unpacklo_epi64(q0a, q0b), p0h = _mm_unpackhi_epi64(q0a, q0b);
    const __m128i p1l = _mm_unpacklo_epi64(q1a, q1b), p1h = _mm_unpackhi_epi64(q1a, q1b);
    // In each word the low byte belongs to the upper row of the pair and the high byte to the
    // lower one. The pack saturates signed words, so without the mask or shift a word above 255
    // would be clamped instead of cut.
    const __m128i lo = _mm_set1_epi16(0x00FF);
    __m128i a = _mm_packus_epi16(_mm_and_si128(p0l, lo), _mm_and_si128(p0h, lo));
    __m128i c = _mm_packus_epi16(_mm_srli_epi16(p0l, 8), _mm_srli_epi16(p0h, 8));
    __m128i b = _mm_packus_epi16(_mm_and_si128(p1l, lo), _mm_and_si128(p1h, lo));
    __m128i d = _mm_packus_epi16(_mm_srli_epi16(p1l, 8), _mm_srli_epi16(p1h, 8));
    SwapRowHalves(odd, a, b, c, d);
    StoreRows(r0, r1, r2, r3, a, b, c, d);
}

#if defined(__x86_64__)
// The same with byte shuffles: every 16 bytes of the column hold 4 pixels of
// each row, which one shuffle groups as 2-pixel words per row; two rounds of
// unpacking then transpose them into rows.
__attribute__((target("ssse3"))) inline void UnswizzleColumn8Ssse3(const uint8_t* src, bool odd, uint8_t* r0,
                                                                    uint8_t* r1, uint8_t* r2, uint8_t* r3) {
    // The column's first 16 bytes come out as pixels 0, 1, 8, 9 of row 0, then of rows 1, 2 and 3.
    // The caller must have checked that the processor has SSSE3.
    const __m128i group = _mm_setr_epi8(0, 4, 2, 6, 8, 12, 10, 14, 1, 5, 3, 7, 9, 13, 11, 15);
    const __m128i s0 = _mm_shuffle_epi8(Load(src), group), s1 = _mm_shuffle_epi8(Load(src + 16), group);
    const __m128i s2 = _mm_shuffle_epi8(Load(src + 32), group), s3 = _mm_shuffle_epi8(Load(src + 48), group);
    const __m128i l01 = _mm_unpacklo_epi16(s0, s1), l23 = _mm_unpacklo_epi16(s2, s3);
    const __m128i h01 = _mm_unpackhi_epi16(s0, s1), h23 = _mm_unpackhi_epi16(s2, s3);
    __m128i a = _mm_unpacklo_epi32(l01, l23), b = _mm_unpackhi_epi32(l01, l23);
    __m128i c = _mm_unpacklo_epi32(h01, h23), d = _mm_unpackhi_epi32(h01, h23);
    SwapRowHalves(odd, a, b, c, d);
    StoreRows(r0, r1, r2, r3, a, b, c, d);
}
#endif

// 32 packed pixels (low nibble first) to 32 bytes.
inline void Expand4(__m128i v, __m128i* pixels0to15, __m128i* pixels16to31) {
    // The shift works on 16-bit lanes and pulls bits in from the neighbouring byte; the mask
    // removes them. The byte 0xB3 yields the pixels 3 and 11.
    const __m128i m = _mm_set1_epi8(0x0F);
    const __m128i lo = _mm_and_si128(v, m), hi = _mm_and_si128(_mm_srli_epi16(v, 4), m);
    *pixels0to15 = _mm_unpacklo_epi8(lo, hi);
    *pixels16to31 = _mm_unpackhi_epi8(lo, hi);
}

// Takes 16 packed bytes per row and fills one column. The rows are widened to a byte per pixel
// first, so that a 4-pixel group is again 4 bytes and SwapRowHalves works as for 8-bit data.
void SwizzleColumn4(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, const uint8_t* r3, bool odd,
                    uint8_t* dst) {
    __m128i aa, ab, ba, bb, ca, cb, da, db;
    Expand4(Load(r0), &aa, &ab);
    Expand4(Load(r1), &ba, &bb);
    Expand4(Load(r2), &ca, &cb);
    Expand4(Load(r3), &da, &db);
    SwapRowHalves(odd, aa, ba, ca, da);
    SwapRowHalves(odd, ab, bb, cb, db);
    // Rows 0 and 2 share bytes (row 2 in the high nibble), as do rows 1 and 3.
    const __m128i m02a = _mm_or_si128(aa, _mm_slli_epi16(ca, 4)), m02b = _mm_or_si128(ab, _mm_slli_epi16(cb, 4));
    // Expanded bytes are at most 15, so shifting whole words by 4 can't spill into the next byte.
    const __m128i m13a = _mm_or_si128(ba, _mm_slli_epi16(da, 4)), m13b = _mm_or_si128(bb, _mm_slli_epi16(db, 4));
    // Gather the four 8-pixel groups of each pixel position together.
    const __m128i l02 = _mm_unpacklo_epi8(m02a, m02b), h02 = _mm_unpackhi_epi8(m02a, m02b);
    const __m128i l13 = _mm_unpacklo_epi8(m13a, m13b), h13 = _mm_unpackhi_epi8(m13a, m13b);
    // Writing pN for pixel N of a row pair, the order is now p0 p8 p16 p24 p1 p9 p17 p25 and so
    // on. The stores below then alternate 8 bytes of rows 0 and 2 with 8 bytes of rows 1 and 3.
    const __m128i t02lo = _mm_unpacklo_epi8(l02, h02), t02hi = _mm_unpackhi_epi8(l02, h02);
    const __m128i t13lo = _mm_unpacklo_epi8(l13, h13), t13hi = _mm_unpackhi_epi8(l13, h13);
    Store(dst, _mm_unpacklo_epi64(t02lo, t13lo));
    Store(dst + 16, _mm_unpackhi_epi64(t02lo, t13lo));
    Store(dst + 32, _mm_unpacklo_epi64(t02hi, t13hi));
    Store(dst + 48, _mm_unpackhi_epi64(t02hi, t13hi));
}

// Interleaving the two halves of 32 bytes five times brings them back to their order.
// SwizzleColumn4 does two such rounds, and the three here complete the cycle, giving pixels 0-15
// and 16-31.
inline void Ungather4(__m128i tlo, __m128i thi, __m128i* ma, __m128i* mb) {
    const __m128i u = _mm_unpacklo_epi8(tlo, thi), v = _mm_unpackhi_epi8(tlo, thi);
    const __m128i rl = _mm_unpacklo_epi8(u, v), rh = _mm_unpackhi_epi8(u, v);
    *ma = _mm_unpacklo_epi8(rl, rh);
    *mb = _mm_unpackhi_epi8(rl, rh);
}

// Writes the four rows' 32 indices (one byte each).
void UnswizzleColumn4(const uint8_t* src, bool odd, uint8_t* r0, uint8_t* r1, uint8_t* r2, uint8_t* r3) {
    const __m128i o0 = Load(src), o1 = Load(src + 16), o2 = Load(src + 32), o3 = Load(src + 48);
    __m128i m02a, m02b, m13a, m13b;
    // Low 8-byte halves hold rows 0 and 2, high halves rows 1 and 3, as SwizzleColumn4 stored
    // them.
    Ungather4(_mm_unpacklo_epi64(o0, o1), _mm_unpacklo_epi64(o2, o3), &m02a, &m02b);
    Ungather4(_mm_unpackhi_epi64(o0, o1), _mm_unpackhi_epi64(o2, o3), &m13a, &m13b);
    // Rows 0 and 1 sit in the low nibbles, rows 2 and 3 in the high ones. The results stay one
    // byte per pixel, unlike the packed rows that SwizzleColumn4 takes.
    const __m128i m = _mm_set1_epi8(0x0F);
    __m128i aa = _mm_and_si128(m02a, m), ab = _mm_and_si128(m02b, m);
    __m128i ca = _mm_and_si128(_mm_srli_epi16(m02a, 4), m), cb = _mm_and_si128(_mm_srli_epi16(m02b, 4), m);
    __m128i ba = _mm_and_si128(m13a, m), bb = _mm_and_si128(m13b, m);
    __m128i da = _mm_and_si128(_mm_srli_epi16(m13a, 4), m), db = _mm_and_si128(_mm_srli_epi16(m13b, 4), m);
    SwapRowHalves(odd, aa, ba, ca, da);
    SwapRowHalves(odd, ab, bb, cb, db);
    Store(r0, aa), Store(r0 + 16, ab);
    Store(r1, ba), Store(r1 + 16, bb);
    Store(r2, ca), Store(r2 + 16, cb);
    Store(r3, da), Store(r3 + 16, db);
}

#else  // portable versions through the column tables

// The table covers an even and an odd column, 8 rows in all. An odd one uses rows 4-7, and 64 is
// subtracted because dst already points at that column. The group swap is part of the table.
void SwizzleColumn8(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, const uint8_t* r3, bool odd,
                    uint8_t* dst) {
    const uint8_t* rows[4] = {r0, r1, r2, r3};
    const int base_row = odd ? 4 : 0;
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 16; ++x) dst[kColumnTablePSMT8[base_row + r][x] - 64 * (base_row / 4)] = rows[r][x];
}

void UnswizzleColumn8(const uint8_t* src, bool odd, uint8_t* r0, uint8_t* r1, uint8_t* r2, uint8_t* r3) {
    uint8_t* rows[4] = {r0, r1, r2, r3};
    const int base_row = odd ? 4 : 0;
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 16; ++x) rows[r][x] = src[kColumnTablePSMT8[base_row + r][x] - 64 * (base_row / 4)];
}

void SwizzleColumn4(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, const uint8_t* r3, bool odd,
                    uint8_t* dst) {
    const uint8_t* rows[4] = {r0, r1, r2, r3};
    const int base_row = odd ? 4 : 0;
    for (int r = 0; r < 4; ++r) {
        for (int x = 0; x < 32; ++x) {
            // Table entries count nibbles here, 128 to a column.
            const int n = kColumnTablePSMT4[base_row + r][x] - 128 * (base_row / 4);
            const uint8_t v = (rows[r][x / 2] >> ((x & 1) * 4)) & 15;
            // Replaces one nibble and keeps the other, which belongs to a different row of the
            // same column.
            dst[n / 2] = (n & 1) ? static_cast<uint8_t>((dst[n / 2] & 0x0F) | (v << 4))
                                 : static_cast<uint8_t>((dst[n / 2] & 0xF0) | v);
        }
    }
}

// Reads each pixel from its nibble position and, like the vector version, writes one byte per
// pixel.
void UnswizzleColumn4(const uint8_t* src, bool odd, uint8_t* r0, uint8_t* r1, uint8_t* r2, uint8_t* r3) {
    uint8_t* rows[4] = {r0, r1, r2, r3};
    const int base_row = odd ? 4 : 0;
    for (int r = 0; r < 4; ++r) {
        for (int x = 0; x < 32; ++x) {
            const int n = kColumnTablePSMT4[base_row + r][x] - 128 * (base_row / 4);
            rows[r][x] = (src[n / 2] >> ((n & 1) * 4)) & 15;
        }
    }
}

#endif

// ---- writers -------------------------------------------------------------

void WriteRow32(const GsUploadJob& j, int64_t y, int64_t bytes_per_pixel) {
    // Source rows are packed without padding, so the row pitch is the width times the pixel size.
    const int64_t x0 = j.dsax, xe = x0 + j.rrw;
    const uint8_t* s = j.src + (y - j.dsay) * j.rrw * bytes_per_pixel;
    uint8_t* const mem = j.mem;
    // Only three bytes of each 32-bit word are written; the fourth keeps its value, which may hold
    // indices of the 8H, 4HL or 4HH formats.
    if (bytes_per_pixel == 3) {
        for (int64_t x = x0; x < xe; ++x, s += 3) std::memcpy(mem + Address32(j.dbp, j.dbw, x, y), s, 3);
        return;
    }
    int64_t x = x0;
    // Single pixels up to the next multiple of 8, where a column begins.
    for (; x < xe && (x & 7); ++x, s += 4) std::memcpy(mem + Address32(j.dbp, j.dbw, x, y), s, 4);
    // Eight pixels of a row fill four word pairs 16 bytes apart within one
    // 64-byte column.
    const int64_t row_word = 64 * int64_t{j.dbp} + 2048 * ((y / 32) * j.dbw);
    // Word offsets of this row's pixels within a page; row_word adds the base and the row of
    // pages, at 2048 words a page.
    const uint16_t* table = kPageTables.t32[y % 32];
    for (; x + 8 <= xe; x += 8, s += 32) {
        // At x = 72 this is page 1 plus entry 8. The factor 4 turns words into bytes, and the mask
        // wraps a column past the end round to the start of memory.
        uint8_t* d = mem + (((row_word + 2048 * (x / 64) + table[x % 64]) * 4) & kGsMemoryMask);
        std::memcpy(d, s, 8);
        std::memcpy(d + 16, s + 8, 8);
        std::memcpy(d + 32, s + 16, 8);
        std::memcpy(d + 48, s + 24, 8);
    }
    for (; x < xe; ++x, s += 4) std::memcpy(mem + Address32(j.dbp, j.dbw, x, y), s, 4);
}

// Two rows of 32-bit pixels at a time: a 64-byte column holds 8 pixels of an
// even row and the 8 below them, in alternating pairs, so each column is four
// whole 16-byte stores with no per-pixel address work.
void WriteRows32(const GsUploadJob& j, int64_t ya, int64_t yb) {
#if defined(__SSE2__)
    const int64_t x0 = j.dsax, xe = x0 + j.rrw;
    const int64_t xa = RoundUp(x0, 8), xb = RoundDown(xe, 8);
    const int64_t src_stride = int64_t{j.rrw} * 4;
    int64_t y = ya;
    while (y < yb) {
        // The pair path needs at least one whole column, an even y and a second row inside the
        // range. Rows 3 to 8, for example, go as 3 alone, 4-5, 6-7 and 8 alone.
        if (xa >= xb || (y & 1) || y + 1 >= yb) {
            WriteRow32(j, y, 4);
            ++y;
            continue;
        }
        const uint8_t* s0 = j.src + (y - j.dsay) * src_stride;
        // Pixels left and right of the whole columns, for both rows.
        for (int r = 0; r < 2; ++r) {
            const uint8_t* s = s0 + r * src_stride;
            for (int64_t x = x0; x < xa; ++x)
                std::memcpy(j.mem + Address32(j.dbp, j.dbw, x, y + r), s + (x - x0) * 4, 4);
            for (int64_t x = xb; x < xe; ++x)
                std::memcpy(j.mem + Address32(j.dbp, j.dbw, x, y + r), s + (x - x0) * 4, 4);
        }
        const int64_t row_word = 64 * int64_t{j.dbp} + 2048 * ((y / 32) * j.dbw);
        // The even row's table serves both rows, because the row below lies 8 bytes further on in
        // the same columns.
        const uint16_t* table = kPageTables.t32[y % 32];
        const uint8_t* a = s0 + (xa - x0) * 4;
        const uint8_t* b = a + src_stride;
        for (int64_t x = xa; x < xb; x += 8, a += 32, b += 32) {
            uint8_t* d = j.mem + (((row_word + 2048 * (x / 64) + table[x % 64]) * 4) & kGsMemoryMask);
            const __m128i a0 = Load(a), a1 = Load(a + 16), b0 = Load(b), b1 = Load(b + 16);
            // Each 16-byte store joins two pixels of the upper row with the two beneath them.
            Store(d, _mm_unpacklo_epi64(a0, b0));
            Store(d + 16, _mm_unpackhi_epi64(a0, b0));
            Store(d + 32, _mm_unpacklo_epi64(a1, b1));
            Store(d + 48, _mm_unpackhi_epi64(a1, b1));
        }
        y += 2;
    }
#else
    for (int64_t y = ya; y < yb; ++y) WriteRow32(j, y, 4);
#endif
}

void WriteRow16(const GsUploadJob& j, int64_t y) {
    const uint8_t* s = j.src + (y - j.dsay) * j.rrw * 2;
    for (int64_t x = j.dsax, xe = x + j.rrw; x < xe; ++x, s += 2)
        std::memcpy(j.mem + Address16(j.dbp, j.dbw, x, y), s, 2);
}

// Writes pixels xa up to but not including xb of one row. Unlike the masked 32-bit columns, an
// address past the end of memory is dropped.
void WriteSpan8(const GsUploadJob& j, int64_t y, int64_t xa, int64_t xb) {
    const uint8_t* s = j.src + (y - j.dsay) * j.rrw + (xa - j.dsax);
    for (int64_t x = xa; x < xb; ++x, ++s) {
        const int64_t a = Address8(j.dbp, j.dbw, x, y);
        if (a < j.mem_size) j.mem[a] = *s;
    }
}

// The index goes into the top byte of a 32-bit word, so 24-bit colour in the same words is
// preserved.
void WriteRow8H(const GsUploadJob& j, int64_t y) {
    const uint8_t* s = j.src + (y - j.dsay) * j.rrw;
    for (int64_t x = j.dsax, xe = x + j.rrw; x < xe; ++x, ++s) j.mem[Address32(j.dbp, j.dbw, x, y) + 3] = *s;
}

// The nibbles run on from row to row without padding. At a width of 5, the second row starts at
// nibble 5, the high half of byte 2.
inline uint8_t SourceNibble(const GsUploadJob& j, int64_t x, int64_t y) {
    const int64_t k = (y - j.dsay) * j.rrw + (x - j.dsax);
    return (j.src[k >> 1] >> ((k & 1) * 4)) & 15;
}

// Each write reads the byte first to keep the other nibble. Rows 0 and 2 of a column share bytes,
// as do rows 1 and 3, so row ranges that split a 4-row group must not be written at the same time.
void WriteSpan4(const GsUploadJob& j, int64_t y, int64_t xa, int64_t xb) {
    for (int64_t x = xa; x < xb; ++x) {
        const int64_t n = NibbleAddress4(j.dbp, j.dbw, x, y);
        // Addresses count nibbles, so the limit is twice the size in bytes.
        if (n >= j.mem_size * 2) continue;
        uint8_t& b = j.mem[n >> 1];
        const uint8_t v = SourceNibble(j, x, y);
        b = (n & 1) ? static_cast<uint8_t>((b & 0x0F) | (v << 4)) : static_cast<uint8_t>((b & 0xF0) | v);
    }
}

// As WriteRow8H, but half of the top byte: `high` selects the upper nibble, and the lower one and
// the colour bits are kept.
void WriteRow4H(const GsUploadJob& j, int64_t y, bool high) {
    for (int64_t x = j.dsax, xe = x + j.rrw; x < xe; ++x) {
        uint8_t& b = j.mem[Address32(j.dbp, j.dbw, x, y) + 3];
        const uint8_t v = SourceNibble(j, x, y);
        b = high ? static_cast<uint8_t>((b & 0x0F) | (v << 4)) : static_cast<uint8_t>((b & 0xF0) | v);
    }
}

// Rows of the 8-bit and 4-bit arrangements: whole columns (4 rows of 16 or
// 32 pixels, 64 contiguous bytes) go through the column swizzle, the ragged
// edges pixel by pixel.
template <int kColumnWidth>
void WriteRowsIndexed(const GsUploadJob& j, int64_t ya, int64_t yb) {
    const bool t4 = kColumnWidth == 32;
    const int64_t x0 = j.dsax, xe = x0 + j.rrw;
    int64_t xa = RoundUp(x0, kColumnWidth), xb = RoundDown(xe, kColumnWidth);
    // Packed 4-bit source rows must start on a byte for the column path.
    if (t4 && ((j.rrw & 1) || (x0 & 1))) xa = xb;
    // One row's pixels from..to by single writes; an empty range does nothing, so aligned edges
    // cost no special case.
    auto span = [&](int64_t y, int64_t from, int64_t to) {
        if (t4)
            WriteSpan4(j, y, from, to);
        else
            WriteSpan8(j, y, from, to);
    };
    int64_t y = ya;
    while (y < yb) {
        // Needs a whole column in width and four rows starting at a multiple of 4. Other rows, and
        // the case where xa was set to xb above, go through span.
        if (xa < xb && (y & 3) == 0 && y + 4 <= yb) {
            for (int r = 0; r < 4; ++r) {
                span(y + r, x0, xa);
                span(y + r, xb, xe);
            }
            // Columns alternate every 4 rows, so the half depends on y alone and holds for the
            // whole group.
            const bool odd = ((y / 4) & 1) != 0;
            const ColumnRow<kColumnWidth> column(j.dbp, j.dbw, y);
            // Bytes from one source row to the next, and from one column to the next.
            const int64_t stride = t4 ? j.rrw / 2 : j.rrw, step = t4 ? kColumnWidth / 2 : kColumnWidth;
            // Counted in pixels; for 4-bit data it is even under the test above, so halving it
            // lands on a byte.
            const int64_t first = (y - j.dsay) * j.rrw + (xa - x0);
            const uint8_t* r0 = j.src + (t4 ? first / 2 : first);
            for (int64_t x = xa; x < xb; x += kColumnWidth, r0 += step) {
                const int64_t base = column.Base(x);
                // Columns past the end are left out whole, in line with what span does for single
                // pixels.
                if (base >= j.mem_size) continue;
                if (t4)
                    SwizzleColumn4(r0, r0 + stride, r0 + 2 * stride, r0 + 3 * stride, odd, j.mem + base);
                else
                    SwizzleColumn8(r0, r0 + stride, r0 + 2 * stride, r0 + 3 * stride, odd, j.mem + base);
            }
            y += 4;
        } else {
            span(y, x0, xe);
            ++y;
        }
    }
}

// ---- readers -------------------------------------------------------------

template <int kColumnWidth, bool kSsse3 = false>
void ReadIndexedColumns(const uint8_t* mem, uint8_t* dst, int64_t bp, int64_t bw, int64_t x0, int64_t y0, int64_t w,
                        int64_t h) {
    const bool t4 = kColumnWidth == 32;
    const int64_t xe = x0 + w, ye = y0 + h;
    const int64_t xa = RoundUp(x0, kColumnWidth), xb = RoundDown(xe, kColumnWidth);
    auto span = [&](int64_t y, int64_t from, int64_t to) {
        // The destination is found from y and x, since the edges and columns of a group aren't
        // visited in linear order.
        uint8_t* d = dst + (y - y0) * w + (from - x0);
        for (int64_t x = from; x < to; ++x, ++d) {
            if (t4) {
                const int64_t n = NibbleAddress4(bp, bw, x, y);
                *d = n < kGsMemoryNibbles ? (mem[n >> 1] >> ((n & 1) * 4)) & 15 : 0;
            } else {
                const int64_t a = Address8(bp, bw, x, y);
                *d = a < kGsMemorySize ? mem[a] : 0;
            }
        }
    };
    int64_t y = y0;
    while (y < ye) {
        if (xa < xb && (y & 3) == 0 && y + 4 <= ye) {
            for (int r = 0; r < 4; ++r) {
                span(y + r, x0, xa);
                span(y + r, xb, xe);
            }
            const bool odd = ((y / 4) & 1) != 0;
            const ColumnRow<kColumnWidth> column(bp, bw, y);
            uint8_t* r0 = dst + (y - y0) * w + (xa - x0);
            for (int64_t x = xa; x < xb; x += kColumnWidth, r0 += kColumnWidth) {
                const int64_t base = column.Base(x);
                uint8_t* const rows[4] = {r0, r0 + w, r0 + 2 * w, r0 + 3 * w};
                // Memory past the end reads as index 0, the same value span gives, so dst is fully
                // written.
                if (base >= kGsMemorySize) {
                    for (auto* row : rows) std::memset(row, 0, kColumnWidth);
                } else if (t4) {
                    UnswizzleColumn4(mem + base, odd, rows[0], rows[1], rows[2], rows[3]);
                } else {
#if defined(__x86_64__) && defined(__SSE2__)
                    // Decided at compile time: only the instance built inside ReadIndexed8Ssse3
                    // contains the SSSE3 call.
                    if constexpr (kSsse3) {
                        UnswizzleColumn8Ssse3(mem + base, odd, rows[0], rows[1], rows[2], rows[3]);
                        continue;
                    }
#endif
                    UnswizzleColumn8(mem + base, odd, rows[0], rows[1], rows[2], rows[3]);
                }
            }
            y += 4;
        } else {
            span(y, x0, xe);
            ++y;
        }
    }
}

#if defined(__x86_64__) && defined(__SSE2__)
// Everything inlined, so the whole loop is built with the shuffle.
__attribute__((target("ssse3"), flatten)) void ReadIndexed8Ssse3(const uint8_t* mem, uint8_t* dst, int64_t bp,
                                                                  int64_t bw, int64_t x0, int64_t y0, int64_t w,
                                                                  int64_t h) {
    // Must be called only after the processor check that ReadIndices makes; elsewhere the
    // instructions would fault.
    ReadIndexedColumns<16, true>(mem, dst, bp, bw, x0, y0, w, h);
}

#endif

}  // namespace

// Writes the part of the job that falls in rows row_begin up to but not including row_end. These
// are destination rows, not rows of the source: with dsay 16 and rrh 32, the range 0..40 writes
// rows 16 to 39.
void WriteUploadRows(const GsUploadJob& j, int64_t row_begin, int64_t row_end) {
    // The 32-bit columns are masked to kGsMemorySize and not checked against mem_size, so a
    // smaller buffer has to be refused here.
    if (!j.src || !j.mem || j.mem_size < kGsMemorySize || j.rrw < 1 || j.rrh < 1) return;
    // The rounding, the shifts and the table indices below hold for non-negative values only.
    if (j.dbp < 0 || j.dbw < 0 || j.dsax < 0 || j.dsay < 0) return;
    const int64_t ya = row_begin < j.dsay ? j.dsay : row_begin;
    // Widened before adding, so the sum can't overflow int.
    const int64_t ye = int64_t{j.dsay} + j.rrh;
    const int64_t yb = row_end > ye ? ye : row_end;
    if (ya >= yb) return;
    switch (j.kind) {
    case kKindCT32: WriteRows32(j, ya, yb); break;
    case kKindCT24:
        for (int64_t y = ya; y < yb; ++y) WriteRow32(j, y, 3);
        break;
    case kKind16:
        for (int64_t y = ya; y < yb; ++y) WriteRow16(j, y);
        break;
    case kKindT8: WriteRowsIndexed<16>(j, ya, yb); break;
    case kKindT8H:
        for (int64_t y = ya; y < yb; ++y) WriteRow8H(j, y);
        break;
    case kKindT4: WriteRowsIndexed<32>(j, ya, yb); break;
    case kKindT4HL:
    case kKindT4HH:
        for (int64_t y = ya; y < yb; ++y) WriteRow4H(j, y, j.kind == kKindT4HH);
        break;
    default: break;
    }
}

// Copies a rectangle to dst as packed rows of w * 4 bytes, in row pairs where possible and single
// rows otherwise.
void Read32(const uint8_t* mem, uint8_t* dst, int64_t bp, int64_t bw, int64_t x0, int64_t y0, int64_t w, int64_t h) {
    const int64_t xe = x0 + w;
    int64_t y = y0;
#if defined(__SSE2__)
    // Row pairs through whole columns, as the writer does.
    const int64_t xa = RoundUp(x0, 8), xb = RoundDown(xe, 8);
    if (xa < xb) {
        // The loop step and the increment at the end of the body together move on two rows per
        // pair; the odd-row branch skips the second one.
        for (; y + 1 < y0 + h; ++y) {
            if (y & 1) {
                // With a height of 1 the pair loop doesn't run, so the call goes straight to the
                // single-row code and can't recurse further.
                Read32(mem, dst + (y - y0) * w * 4, bp, bw, x0, y, w, 1);
                continue;
            }
            uint8_t* const d0 = dst + (y - y0) * w * 4;
            for (int r = 0; r < 2; ++r) {
                uint8_t* d = d0 + r * w * 4;
                for (int64_t x = x0; x < xa; ++x) std::memcpy(d + (x - x0) * 4, mem + Address32(bp, bw, x, y + r), 4);
                for (int64_t x = xb; x < xe; ++x) std::memcpy(d + (x - x0) * 4, mem + Address32(bp, bw, x, y + r), 4);
            }
            const int64_t row_word = 64 * bp + 2048 * ((y / 32) * bw);
            const uint16_t* table = kPageTables.t32[y % 32];
            uint8_t* a = d0 + (xa - x0) * 4;
            uint8_t* b = a + w * 4;
            for (int64_t x = xa; x < xb; x += 8, a += 32, b += 32) {
                const uint8_t* s = mem + (((row_word + 2048 * (x / 64) + table[x % 64]) * 4) & kGsMemoryMask);
                const __m128i v0 = Load(s), v1 = Load(s + 16), v2 = Load(s + 32), v3 = Load(s + 48);
                // The low halves of the four loads hold the upper row's pixel pairs, the high
                // halves the lower row's.
                Store(a, _mm_unpacklo_epi64(v0, v1));
                Store(a + 16, _mm_unpacklo_epi64(v2, v3));
                Store(b, _mm_unpackhi_epi64(v0, v1));
                Store(b + 16, _mm_unpackhi_epi64(v2, v3));
            }
            ++y;
        }
    }
#endif
    // Takes what the pair loop left: its last row, or all rows if the rectangle holds no whole
    // column or SSE2 is absent.
    for (; y < y0 + h; ++y) {
        uint8_t* d = dst + (y - y0) * w * 4;
        int64_t x = x0;
        for (; x < xe && (x & 7); ++x, d += 4) std::memcpy(d, mem + Address32(bp, bw, x, y), 4);
        const int64_t row_word = 64 * bp + 2048 * ((y / 32) * bw);
        const uint16_t* table = kPageTables.t32[y % 32];
        for (; x + 8 <= xe; x += 8, d += 32) {
            const uint8_t* s = mem + (((row_word + 2048 * (x / 64) + table[x % 64]) * 4) & kGsMemoryMask);
            // Collects the row's four pixel pairs, 16 bytes apart in the column, into 32
            // contiguous bytes.
            std::memcpy(d, s, 8);
            std::memcpy(d + 8, s + 16, 8);
            std::memcpy(d + 16, s + 32, 8);
            std::memcpy(d + 24, s + 48, 8);
        }
        for (; x < xe; ++x, d += 4) std::memcpy(d, mem + Address32(bp, bw, x, y), 4);
    }
}

// Drops the top byte of each word and packs the pixels at 3 bytes each, without row padding.
void Read24(const uint8_t* mem, uint8_t* dst, int64_t bp, int64_t bw, int64_t x0, int64_t y0, int64_t w, int64_t h) {
    for (int64_t y = y0; y < y0 + h; ++y)
        for (int64_t x = x0; x < x0 + w; ++x, dst += 3) std::memcpy(dst, mem + Address32(bp, bw, x, y), 3);
}

void Read16(const uint8_t* mem, uint8_t* dst, int64_t bp, int64_t bw, int64_t x0, int64_t y0, int64_t w, int64_t h) {
    for (int64_t y = y0; y < y0 + h; ++y)
        for (int64_t x = x0; x < x0 + w; ++x, dst += 2) std::memcpy(dst, mem + Address16(bp, bw, x, y), 2);
}

// Gives one byte per index for the five indexed formats; with another psm, dst is left untouched.
void ReadIndices(const uint8_t* mem, int psm, uint8_t* dst, int64_t bp, int64_t bw, int64_t x0, int64_t y0, int64_t w,
                 int64_t h) {
    switch (psm) {
    case PSMT8:
#if defined(__x86_64__) && defined(__SSE2__)
        // Chosen at run time, because the build itself assumes no more than SSE2. Both branches
        // give the same bytes.
        if (VantorSimd::Active() >= VantorSimd::kSsse3) {
            ReadIndexed8Ssse3(mem, dst, bp, bw, x0, y0, w, h);
            break;
        }
#endif
        ReadIndexedColumns<16>(mem, dst, bp, bw, x0, y0, w, h);
        break;
    case PSMT4: ReadIndexedColumns<32>(mem, dst, bp, bw, x0, y0, w, h); break;
    case PSMT8H:
    case PSMT4HL:
    case PSMT4HH: {
        // These formats share the top byte of a 32-bit word. From 0xA7, PSMT8H reads 0xA7, PSMT4HL
        // reads 7 and PSMT4HH reads 10.
        const int shift = psm == PSMT4HH ? 4 : 0;
        const uint8_t mask = psm == PSMT8H ? 0xFF : 0x0F;
        for (int64_t y = y0; y < y0 + h; ++y)
            for (int64_t x = x0; x < x0 + w; ++x, ++dst)
                *dst = (mem[Address32(bp, bw, x, y) + 3] >> shift) & mask;
        break;
    }
    default: break;
    }
}

}  // namespace Vantor::GS
