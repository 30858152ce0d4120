#include "vantor/renderer/gs_layout.h"

#include "support/simd_levels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

using namespace Vantor::GS;

TEST(GsLayout, ColumnTablesMatchTheGsExamples) {
    const uint8_t row0_8[16] = {0, 4, 16, 20, 32, 36, 48, 52, 2, 6, 18, 22, 34, 38, 50, 54};
    for (int x = 0; x < 16; ++x) EXPECT_EQ(kColumnTablePSMT8[0][x], row0_8[x]) << x;
    const uint8_t row2_8[8] = {33, 37, 49, 53, 1, 5, 17, 21};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(kColumnTablePSMT8[2][x], row2_8[x]) << x;
    const uint16_t row0_4[32] = {0, 8,  32, 40, 64, 72, 96, 104, 2, 10, 34, 42, 66, 74, 98,  106,
                                 4, 12, 36, 44, 68, 76, 100, 108, 6, 14, 38, 46, 70, 78, 102, 110};
    for (int x = 0; x < 32; ++x) EXPECT_EQ(kColumnTablePSMT4[0][x], row0_4[x]) << x;

    // Each column table is a permutation of its block.
    std::set<int> seen8, seen4;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) seen8.insert(kColumnTablePSMT8[y][x]);
        for (int x = 0; x < 32; ++x) seen4.insert(kColumnTablePSMT4[y][x]);
    }
    EXPECT_EQ(seen8.size(), 256u);
    EXPECT_EQ(*seen8.rbegin(), 255);
    EXPECT_EQ(seen4.size(), 512u);
    EXPECT_EQ(*seen4.rbegin(), 511);
}

// Every pixel of a page lands on its own storage inside the page, and the
// page is filled completely.
TEST(GsLayout, PageTablesAreBijections) {
    auto check = [](const char* name, int w, int h, int units, auto entry) {
        std::vector<int> hits(units, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int v = entry(x, y);
                ASSERT_GE(v, 0) << name;
                ASSERT_LT(v, units) << name;
                ++hits[v];
            }
        for (int i = 0; i < units; ++i) ASSERT_EQ(hits[i], 1) << name << " unit " << i;
    };
    check("32", 64, 32, 2048, [](int x, int y) { return int(kPageTables.t32[y][x]); });
    check("16", 64, 64, 4096, [](int x, int y) { return kPageTables.t16[y][x] / 2; });
    check("8", 128, 64, 8192, [](int x, int y) { return int(kPageTables.t8[y][x]); });
    check("4", 128, 128, 16384, [](int x, int y) { return int(kPageTables.t4[y][x]); });
}

TEST(GsLayout, AddressesFollowTheArrangements) {
    // 32-bit: block 1 holds x 8..15 of the first block row; the second row
    // pair of a block starts 16 words in.
    EXPECT_EQ(Address32(0, 1, 8, 0), 256);
    EXPECT_EQ(Address32(0, 1, 0, 2), 64);
    EXPECT_EQ(Address32(0, 1, 1, 1), 12);
    EXPECT_EQ(Address32(0, 2, 64, 0), 8192);   // second page of the row
    EXPECT_EQ(Address32(0, 2, 0, 32), 16384);  // next page row
    EXPECT_EQ(Address32(16383, 1, 0, 0), 16383 * 256);
    EXPECT_EQ(Address32(16383, 1, 0, 8), (16383 * 256 + 512) & kGsMemoryMask);  // wraps
    // 16-bit: the halfword of (8, 0) is the second of the column.
    EXPECT_EQ(Address16(0, 1, 8, 0), 2);
    EXPECT_EQ(Address16(0, 1, 0, 8), 256);
    // 8-bit: the buffer width is halved; BW 1 gives 0 pages a row.
    EXPECT_EQ(Address8(0, 4, 128, 0), 8192);
    EXPECT_EQ(Address8(0, 4, 0, 64), 2 * 8192);
    EXPECT_EQ(Address8(0, 1, 0, 64), 0);
    // 4-bit: the lower half of the 128x128 page adds 16 blocks.
    EXPECT_EQ(NibbleAddress4(0, 2, 0, 64), 16 * 512);
    EXPECT_EQ(NibbleAddress4(0, 2, 32, 0), 2 * 512);
    EXPECT_EQ(NibbleAddress4(0, 2, 0, 16), 1 * 512);
}

TEST(GsLayout, ClutEntryPositions) {
    int x, y;
    ClutEntry256(8, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
    ClutEntry256(16, &x, &y);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 0);
    ClutEntry256(255, &x, &y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 15);
    ClutEntry16(0, 11, &x, &y);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 10);
    ClutEntry16(0, 11 + 16, &x, &y);  // CSA bit 4 is ignored
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 10);
}

// The column fast paths against the per-pixel arrangement, for rectangles
// with ragged edges, odd widths and odd origins, on every vector path.
TEST(GsLayout, ColumnPathsAgreeWithPixelAddresses) {
    TestSimd::ForEachLevel({VantorSimd::kPlain, VantorSimd::kSsse3}, [] {
        std::vector<uint8_t> mem(kGsMemorySize);
        std::mt19937 rng(7);
        struct Rect {
            int bp, bw, x, y, w, h;
        };
        const Rect rects[] = {{0, 2, 0, 0, 128, 128}, {32, 4, 5, 3, 150, 37}, {7, 3, 16, 4, 64, 8},
                              {64, 2, 1, 1, 33, 9},    {0, 2, 31, 2, 66, 70},  {0, 4, 2, 1, 190, 23},
                              {16380, 8, 0, 0, 256, 64}};
        for (int psm : {PSMT8, PSMT4}) {
            for (const Rect& r : rects) {
                std::vector<uint8_t> src(static_cast<size_t>(r.w) * r.h);
                for (auto& b : src) b = static_cast<uint8_t>(rng());
                std::fill(mem.begin(), mem.end(), 0);
                GsUploadJob job{psm == PSMT8 ? kKindT8 : kKindT4, r.bp, r.bw, r.x, r.y, r.w, r.h, src.data(),
                                mem.data(), kGsMemorySize};
                WriteUploadRows(job, r.y, r.y + r.h);
                std::vector<uint8_t> back(static_cast<size_t>(r.w) * r.h, 0xEE);
                ReadIndices(mem.data(), psm, back.data(), r.bp, r.bw, r.x, r.y, r.w, r.h);
                for (int y = 0; y < r.h; ++y) {
                    for (int x = 0; x < r.w; ++x) {
                        const int64_t k = int64_t{y} * r.w + x;
                        uint8_t want, stored;
                        if (psm == PSMT8) {
                            want = src[k];
                            const int64_t a = Address8(r.bp, r.bw, r.x + x, r.y + y);
                            if (a >= kGsMemorySize) want = 0;
                            stored = a < kGsMemorySize ? mem[a] : 0;
                        } else {
                            want = (src[k / 2] >> ((k & 1) * 4)) & 15;
                            const int64_t n = NibbleAddress4(r.bp, r.bw, r.x + x, r.y + y);
                            if (n >= kGsMemoryNibbles) want = 0;
                            stored = n < kGsMemoryNibbles ? (mem[n / 2] >> ((n & 1) * 4)) & 15 : 0;
                        }
                        ASSERT_EQ(stored, want) << "psm " << psm << " bp " << r.bp << " at " << x << "," << y;
                        ASSERT_EQ(back[k], want) << "psm " << psm << " bp " << r.bp << " at " << x << "," << y;
                    }
                }
            }
        }
    });
}

}  // namespace
