// GS local memory layout: the GS's page, block and column arrangements per
// pixel format, the per-page offset tables derived from them, and the
// swizzling row writers and rectangle readers that work on the raw 4 MiB
// array. Everything here is pure arithmetic on a caller-supplied buffer;
// GSHelper (gs_memory.h) owns the process-wide memory.
//
// Addresses of the 32-bit and 16-bit arrangements wrap modulo 4 MiB; the
// 8-bit and 4-bit arrangements do not wrap, and their bytes past the end are
// dropped on write and read as 0. No access ever leaves the array.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vantor::GS {

inline constexpr int64_t kGsMemorySize = 4194304;  // bytes
inline constexpr int64_t kGsMemoryMask = kGsMemorySize - 1;
inline constexpr int64_t kGsMemoryNibbles = kGsMemorySize * 2;

// PSM values of the GS.
enum : int {
    PSMCT32 = 0,
    PSMCT24 = 1,
    PSMCT16 = 2,
    PSMCT16S = 10,
    PSMT8 = 19,
    PSMT4 = 20,
    PSMT8H = 27,
    PSMT4HL = 36,
    PSMT4HH = 44,
    PSMZ32 = 48,
    PSMZ24 = 49,
    PSMZ16 = 50,
    PSMZ16S = 58,
};

// Upload kinds: how a DPSM is written.
enum GsUploadKind : int32_t {
    kKindCT32 = 0,
    kKindCT24 = 1,
    kKind16 = 2,
    kKindT8 = 3,
    kKindT8H = 4,
    kKindT4 = 5,
    kKindT4HL = 6,
    kKindT4HH = 7,
};

// -1 for a DPSM that uploads nothing.
int UploadKindForPsm(int psm);

// One image transfer as the writers see it. Shared with the upload workers,
// which each write disjoint 16-row bands of it.
struct GsUploadJob {
    int32_t kind;
    int32_t dbp, dbw, dsax, dsay, rrw, rrh;
    const uint8_t* src;
    uint8_t* mem;
    int64_t mem_size;
};

inline constexpr uint8_t kBlockTablePSMCT32[4][8] = {
    {0, 1, 4, 5, 16, 17, 20, 21},
    {2, 3, 6, 7, 18, 19, 22, 23},
    {8, 9, 12, 13, 24, 25, 28, 29},
    {10, 11, 14, 15, 26, 27, 30, 31},
};
inline constexpr auto& kBlockTablePSMT8 = kBlockTablePSMCT32;

inline constexpr uint8_t kColumnTablePSMCT32[2][8] = {
    {0, 1, 4, 5, 8, 9, 12, 13},
    {2, 3, 6, 7, 10, 11, 14, 15},
};

inline constexpr uint8_t kBlockTablePSMCT16[8][4] = {
    {0, 2, 8, 10},   {1, 3, 9, 11},   {4, 6, 12, 14},  {5, 7, 13, 15},
    {16, 18, 24, 26}, {17, 19, 25, 27}, {20, 22, 28, 30}, {21, 23, 29, 31},
};

inline constexpr uint8_t kColumnTablePSMCT16[2][16] = {
    {0, 2, 8, 10, 16, 18, 24, 26, 1, 3, 9, 11, 17, 19, 25, 27},
    {4, 6, 12, 14, 20, 22, 28, 30, 5, 7, 13, 15, 21, 23, 29, 31},
};

inline constexpr uint8_t kBlockTablePSMT4[4][4] = {
    {0, 2, 8, 10},
    {1, 3, 9, 11},
    {4, 6, 12, 14},
    {5, 7, 13, 15},
};

namespace detail {

// The 8-bit and 4-bit column rule: every other pair of rows has its 4-pixel
// halves swapped, alternating between columns.
constexpr int SwappedX(int x, int y) {
    const int c = y / 4, r = y % 4;
    return (((r / 2) ^ (c % 2)) == 1) ? (x ^ 4) : x;
}

constexpr std::array<std::array<uint8_t, 16>, 16> MakeColumnT8() {
    std::array<std::array<uint8_t, 16>, 16> t{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int c = y / 4, r = y % 4, xs = SwappedX(x, y);
            t[y][x] = static_cast<uint8_t>(64 * c + 16 * ((xs % 8) / 2) + 4 * (xs % 2) + 8 * (r % 2) +
                                           2 * ((xs / 8) % 2) + r / 2);
        }
    }
    return t;
}

constexpr std::array<std::array<uint16_t, 32>, 16> MakeColumnT4() {
    std::array<std::array<uint16_t, 32>, 16> t{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int c = y / 4, r = y % 4, xs = SwappedX(x, y);
            t[y][x] = static_cast<uint16_t>(128 * c + 32 * ((xs % 8) / 2) + 8 * (xs % 2) + 16 * (r % 2) +
                                            2 * ((xs / 8) % 4) + r / 2);
        }
    }
    return t;
}

}  // namespace detail

inline constexpr auto kColumnTablePSMT8 = detail::MakeColumnT8();
inline constexpr auto kColumnTablePSMT4 = detail::MakeColumnT4();

namespace detail {

// Offsets of every pixel within one page: words for the 32-bit arrangement,
// bytes for 16-bit and 8-bit, nibbles for 4-bit.
struct PageTables {
    uint16_t t32[32][64];
    uint16_t t16[64][64];
    uint16_t t8[64][128];
    uint16_t t4[128][128];
};

constexpr PageTables MakePageTables() {
    PageTables p{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            p.t32[y][x] = static_cast<uint16_t>(64 * kBlockTablePSMCT32[y / 8][x / 8] + 16 * ((y / 2) % 4) +
                                                kColumnTablePSMCT32[y % 2][x % 8]);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            p.t16[y][x] = static_cast<uint16_t>(256 * kBlockTablePSMCT16[y / 8][x / 16] + 64 * ((y / 2) % 4) +
                                                2 * kColumnTablePSMCT16[y % 2][x % 16]);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            p.t8[y][x] =
                static_cast<uint16_t>(256 * kBlockTablePSMT8[y / 16][x / 16] + kColumnTablePSMT8[y % 16][x % 16]);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            p.t4[y][x] = static_cast<uint16_t>(512 * (kBlockTablePSMT4[(y / 16) % 4][x / 32] + 16 * (y / 64)) +
                                               kColumnTablePSMT4[y % 16][x % 32]);
    return p;
}

}  // namespace detail

// Built at compile time, so every thread sees them complete.
inline constexpr detail::PageTables kPageTables = detail::MakePageTables();

// Pixel addresses. All coordinates, base pointers and widths are
// non-negative; results of the wrapping arrangements are already reduced
// modulo 4 MiB, the others may lie at or past the end of memory.
inline int64_t Address32(int64_t bp, int64_t bw, int64_t x, int64_t y) {
    const int64_t word = 64 * bp + 2048 * ((y / 32) * bw + x / 64) + kPageTables.t32[y % 32][x % 64];
    return (word * 4) & kGsMemoryMask;
}
inline int64_t Address16(int64_t bp, int64_t bw, int64_t x, int64_t y) {
    return (256 * bp + 8192 * ((y / 64) * bw + x / 64) + kPageTables.t16[y % 64][x % 64]) & kGsMemoryMask;
}
inline int64_t Address8(int64_t bp, int64_t bw, int64_t x, int64_t y) {
    return 256 * bp + 8192 * ((y / 64) * (bw / 2) + x / 128) + kPageTables.t8[y % 64][x % 128];
}
inline int64_t NibbleAddress4(int64_t bp, int64_t bw, int64_t x, int64_t y) {
    return 512 * bp + 16384 * ((y / 128) * (bw / 2) + x / 128) + kPageTables.t4[y % 128][x % 128];
}

// CLUT entry positions in a PSMCT32 image (CSM1).
inline void ClutEntry256(int i, int* x, int* y) {
    *x = (i % 8) + 8 * ((i / 16) % 2);
    *y = ((i / 8) % 2) + 2 * (i / 32);
}
inline void ClutEntry16(int i, int csa, int* x, int* y) {
    *x = (i % 8) + 8 * (csa % 2);
    *y = (i / 8) + 2 * ((csa / 2) % 4) + 8 * ((csa / 8) % 2);
}

// Writes rows [row_begin, row_end) of the job (absolute GS rows, clipped to
// the job's rectangle).
void WriteUploadRows(const GsUploadJob& job, int64_t row_begin, int64_t row_end);

// Rectangle readers into linear destinations. `mem` is the 4 MiB array.
void Read32(const uint8_t* mem, uint8_t* dst, int64_t bp, int64_t bw, int64_t x0, int64_t y0, int64_t w, int64_t h);
void Read24(const uint8_t* mem, uint8_t* dst, int64_t bp, int64_t bw, int64_t x0, int64_t y0, int64_t w, int64_t h);
void Read16(const uint8_t* mem, uint8_t* dst, int64_t bp, int64_t bw, int64_t x0, int64_t y0, int64_t w, int64_t h);
// One index byte a pixel, by format: PSMT8 from the 8-bit arrangement, PSMT8H
// from byte 3 of the 32-bit one; PSMT4 from the 4-bit arrangement, PSMT4HL /
// PSMT4HH from the low / high nibble of byte 3 (values 0-15).
void ReadIndices(const uint8_t* mem, int psm, uint8_t* dst, int64_t bp, int64_t bw, int64_t x0, int64_t y0, int64_t w,
                 int64_t h);

}  // namespace Vantor::GS
