/*
 * Writes images into the emulated GS memory of the global gsHelper and checks where the bytes
 * land, which neighbours stay untouched and what comes back through the same or another pixel
 * format. The fixture clears that shared memory before its tests, so a count of nonzero bytes
 * measures what a test has written. RandomBytes supplies most source images and NonZero does the
 * counting; the two belong together, because a zero in the source would look like a missed write.
 * Expected values are worked by hand or read straight from mem() at the addresses Address8,
 * Address32 and NibbleAddress4 give.
 */
#include "vantor/renderer/gs_memory.h"

#include "support/simd_levels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace Vantor::GS;

// The fixed seed makes a failure repeatable. Only the low 8 bits of each draw are kept, and OR
// with 0x11 sets the lowest bit of both nibbles, so 0x00 becomes 0x11 and 0x20 becomes 0x31.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng() | 0x11);  // no zero nibble, so writes show
    return v;
}

size_t NonZero(const uint8_t* p, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) count += p[i] != 0;
    return count;
}

// gsHelper outlives a single test, so without the Clear the bytes of an earlier test would be
// counted by the next one.
class GsMemory : public ::testing::Test {
protected:
    void SetUp() override { gsHelper.Clear(); }
    const uint8_t* mem() const { return gsHelper.Data(); }
};

TEST_F(GsMemory, Ct32PageFillsExactlyItsBytes) {
    const auto src = RandomBytes(64 * 32 * 4, 1);
    // 64x32 pixels of 4 bytes are 8192 bytes, exactly one page. The two counts together show that
    // the page has no hole and that nothing spilled into the rest of memory.
    gsHelper.UploadPSMCT32(0, 1, 0, 0, 64, 32, src.data());
    EXPECT_EQ(NonZero(mem(), 8192), 8192u);
    EXPECT_EQ(NonZero(mem() + 8192, kGsMemorySize - 8192), 0u);
    std::vector<uint8_t> back(src.size());
    gsHelper.DownloadPSMCT32(back.data(), 0, 1, 0, 0, 64, 32);
    EXPECT_EQ(back, src);
}

TEST_F(GsMemory, Psmt4OddWidthReadsFiveSourceBytes) {
    // Exactly 5 bytes: reading a sixth would trip the address sanitizer.
    std::vector<uint8_t> src = {0x21, 0x43, 0x65, 0x87, 0x09};
    // Rows are packed without padding: 3x3 pixels are 9 nibbles, low nibble first, so row 1 starts
    // at nibble 3, in the middle of byte 1. The source holds the values 1 to 9 in order.
    gsHelper.UploadPSMT4(0, 2, 0, 0, 3, 3, src.data(), PSMT4);
    std::vector<uint8_t> one(1);
    gsHelper.StorePSMT4(one.data(), 0, 2, 0, 1, 1, 1);
    EXPECT_EQ(one[0], 0x04);  // pixel (0, 1) is the high nibble of byte 1
    std::vector<uint8_t> back(5);
    gsHelper.StorePSMT4(back.data(), 0, 2, 0, 0, 3, 3);
    // The ninth pixel fills only the low nibble of the last byte. Its high nibble is 0 in the
    // source and must still be 0 in the result for the vectors to be equal.
    EXPECT_EQ(back, src);
    // Nine nibbles changed, nothing else.
    size_t nibbles = 0;
    for (int64_t i = 0; i < kGsMemorySize; ++i) nibbles += ((mem()[i] & 15) != 0) + ((mem()[i] >> 4) != 0);
    EXPECT_EQ(nibbles, 9u);
}

TEST_F(GsMemory, PartialFormatsKeepTheRestOfTheWord) {
    const auto base = RandomBytes(16 * 16 * 4, 2);
    gsHelper.UploadPSMCT32(0, 1, 0, 0, 16, 16, base.data());
    const auto rgb = RandomBytes(16 * 16 * 3, 3);
    // The source has 3 bytes a pixel while memory keeps 4, so pixel i comes from rgb[i * 3] and
    // lands in the word read back at back[i * 4]. Byte 3 must still hold the value from the 32-bit
    // upload.
    gsHelper.UploadPSMCT24(0, 1, 0, 0, 16, 16, rgb.data());
    std::vector<uint8_t> back(base.size());
    gsHelper.DownloadPSMCT32(back.data(), 0, 1, 0, 0, 16, 16);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(0, std::memcmp(&back[i * 4], &rgb[i * 3], 3)) << i;
        ASSERT_EQ(back[i * 4 + 3], base[i * 4 + 3]) << i;
    }
    const auto alpha = RandomBytes(16 * 16, 4);
    // PSMT8H is the opposite case: one source byte a pixel goes into byte 3 of the word, and the
    // three colour bytes must survive.
    gsHelper.UploadPSMT8(0, 1, 0, 0, 16, 16, alpha.data(), PSMT8H);
    std::vector<uint8_t> after(base.size());
    gsHelper.DownloadPSMCT32(after.data(), 0, 1, 0, 0, 16, 16);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(0, std::memcmp(&after[i * 4], &back[i * 4], 3)) << i;
        ASSERT_EQ(after[i * 4 + 3], alpha[i]) << i;
    }
    // PSMT4HL / PSMT4HH touch one nibble of byte 3 each.
    const std::vector<uint8_t> lo(128, 0xAA), hi(128, 0x55);
    // 256 pixels at two a byte need 128 bytes. The low nibble becomes 0xA and the high one 0x5,
    // giving 0x5A; with the two formats swapped the result would be 0xA5.
    gsHelper.UploadPSMT4(0, 1, 0, 0, 16, 16, lo.data(), PSMT4HL);
    gsHelper.UploadPSMT4(0, 1, 0, 0, 16, 16, hi.data(), PSMT4HH);
    gsHelper.DownloadPSMCT32(after.data(), 0, 1, 0, 0, 16, 16);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(0, std::memcmp(&after[i * 4], &back[i * 4], 3)) << i;
        ASSERT_EQ(after[i * 4 + 3], 0x5A) << i;
    }
}

TEST_F(GsMemory, EightBitDropsPastTheEndWhile32BitWraps) {
    // Page 511 is the last; the image's lower half would lie in page 512.
    const auto t8 = RandomBytes(128 * 128, 5);
    // Block 16352 is 511 * 32, the start of the last page. An 8-bit page is 128x64 pixels, so
    // 128x128 needs two pages and only the first 128 * 64 bytes have a place.
    gsHelper.UploadPSMT8(16352, 2, 0, 0, 128, 128, t8.data(), PSMT8);
    EXPECT_EQ(NonZero(mem() + kGsMemorySize - 8192, 8192), 8192u);
    EXPECT_EQ(NonZero(mem(), kGsMemorySize - 8192), 0u);
    std::vector<uint8_t> back(t8.size());
    gsHelper.StorePSMT8(back.data(), 16352, 2, 0, 0, 128, 128);
    EXPECT_EQ(0, std::memcmp(back.data(), t8.data(), 128 * 64));
    EXPECT_EQ(NonZero(back.data() + 128 * 64, 128 * 64), 0u);  // past the end reads as 0

    gsHelper.Clear();
    const auto c32 = RandomBytes(64 * 64 * 4, 6);
    gsHelper.UploadPSMCT32(16352, 1, 0, 0, 64, 64, c32.data());
    EXPECT_EQ(NonZero(mem(), 8192), 8192u);  // rows 32-63 wrapped to page 0
    std::vector<uint8_t> back32(c32.size());
    // The download wraps in the same way as the upload, so the full image returns although its
    // halves lie at opposite ends of memory.
    gsHelper.DownloadPSMCT32(back32.data(), 16352, 1, 0, 0, 64, 64);
    EXPECT_EQ(back32, c32);
}

TEST_F(GsMemory, ClutEntriesAndCsa) {
    // A 16x16 table image whose pixel (x, y) is R = x, G = y.
    std::vector<uint8_t> table(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &table[(y * 16 + x) * 4];
            // With the position stored as the colour, a looked-up texel tells which table pixel it
            // was read from.
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 0x77, p[3] = 0x40;
        }
    gsHelper.UploadPSMCT32(100, 1, 0, 0, 16, 16, table.data());

    // Bits 3 and 4 of an 8-bit index trade places in the table: 8 is found at (0, 1), 16 at (8,
    // 0), while 0 and 255 keep their places at (0, 0) and (15, 15).
    const uint8_t indices[4] = {8, 16, 0, 255};
    gsHelper.UploadPSMT8(0, 2, 0, 0, 4, 1, indices, PSMT8);
    uint8_t rgba[16];
    gsHelper.DownloadImagePSMT8(rgba, 0, 2, 0, 0, 4, 1, 100, 1, PSMT8);
    const uint8_t want[16] = {0, 1, 0x77, 0x40, 8, 0, 0x77, 0x40, 0, 0, 0x77, 0x40, 15, 15, 0x77, 0x40};
    EXPECT_EQ(0, std::memcmp(rgba, want, 16));

    const uint8_t packed[1] = {0x70};  // indices 0 and 7
    gsHelper.UploadPSMT4(0, 2, 0, 0, 2, 1, packed, PSMT4);
    uint8_t rgba4[8];
    gsHelper.DownloadImagePSMT4(rgba4, 0, 2, 0, 0, 2, 1, 100, 1, 11, PSMT4);
    EXPECT_EQ(rgba4[0], 8);  // entry 0 of CSA 11 is pixel (8, 10)
    EXPECT_EQ(rgba4[1], 10);
    EXPECT_EQ(rgba4[4], 15);  // entry 7 is pixel (15, 10)
    EXPECT_EQ(rgba4[5], 10);
}

// Indexed textures to colours, on every vector path, against the index
// and table entry each pixel names by its address.
TEST_F(GsMemory, IndexedTexturesReadTheirTableEntriesOnEveryPath) {
    // The odd size puts rows of the 4-bit image at odd nibbles: 77 * 37 is 2849 pixels, rounded up
    // to 1425 bytes. The 8-bit image stays in page 0, the 4-bit one in page 2 and the table starts
    // at block 200, so no upload overwrites another.
    constexpr int kW = 77, kH = 37, kCbp = 200;
    const auto table = RandomBytes(16 * 16 * 4, 30);
    gsHelper.UploadPSMCT32(kCbp, 1, 0, 0, 16, 16, table.data());
    const auto indices8 = RandomBytes(kW * kH, 31);
    const auto indices4 = RandomBytes((kW * kH + 1) / 2, 32);
    gsHelper.UploadPSMT8(0, 2, 3, 5, kW, kH, indices8.data(), PSMT8);
    gsHelper.UploadPSMT4(64, 2, 1, 2, kW, kH, indices4.data(), PSMT4);
    // Fetches a table colour by address alone, so the expected value doesn't pass through the
    // download code being checked.
    auto entry = [&](int x, int y) {
        uint32_t colour;
        std::memcpy(&colour, mem() + Address32(kCbp, 1, x, y), 4);
        return colour;
    };
    // The uploads are done once before this; the body only reads, so the levels are all compared
    // against the same memory.
    TestSimd::ForEachLevel({VantorSimd::kPlain, VantorSimd::kSsse3}, [&] {
        std::vector<uint32_t> rgba8(kW * kH), rgba4(kW * kH);
        gsHelper.DownloadImagePSMT8(rgba8.data(), 0, 2, 3, 5, kW, kH, kCbp, 1, PSMT8);
        gsHelper.DownloadImagePSMT4(rgba4.data(), 64, 2, 1, 2, kW, kH, kCbp, 1, 13, PSMT4);
        std::vector<uint8_t> stored(kW * kH);
        gsHelper.StorePSMT8(stored.data(), 0, 2, 3, 5, kW, kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const int k = y * kW + x;
                const int i8 = mem()[Address8(0, 2, 3 + x, 5 + y)];
                const int64_t n = NibbleAddress4(64, 2, 1 + x, 2 + y);
                // The nibble address halved is the byte, and its lowest bit picks the high nibble.
                const int i4 = (mem()[n / 2] >> ((n & 1) * 4)) & 15;
                int ex, ey;
                ClutEntry256(i8, &ex, &ey);
                ASSERT_EQ(rgba8[k], entry(ex, ey)) << x << "," << y;
                ASSERT_EQ(stored[k], indices8[k]) << x << "," << y;
                ClutEntry16(i4, 13, &ex, &ey);
                ASSERT_EQ(rgba4[k], entry(ex, ey)) << x << "," << y;
            }
        }
    });
}

TEST(GsMemoryFunctions, TextureByteSizeAndPixelNibbles) {
    EXPECT_EQ(TextureByteSize(PSMT4, 1, 1), 1);
    // Nine 4-bit pixels round up to 5 bytes. The sizes are those of the packed image, not of the
    // words it occupies: PSMT8H counts one byte a pixel and PSMZ24 three. The unknown format 3
    // gives 0.
    EXPECT_EQ(TextureByteSize(PSMT4, 3, 3), 5);
    EXPECT_EQ(TextureByteSize(3, 64, 64), 0);
    EXPECT_EQ(TextureByteSize(PSMZ24, 2, 2), 12);
    EXPECT_EQ(TextureByteSize(PSMCT16S, 2, 2), 8);
    EXPECT_EQ(TextureByteSize(PSMT8H, 2, 2), 4);

    struct Case {
        int psm, count;
        int64_t address;
    };
    // Pixel (1, 0) of each format at BP 0, BW 2.
    const Case cases[] = {{PSMCT32, 8, 8},   {PSMCT24, 6, 8},   {PSMT8H, 2, 14},   {PSMT4HL, 1, 14},
                          {PSMT4HH, 1, 15},  {PSMCT16, 4, 8},   {PSMZ16S, 4, 8},   {PSMT8, 2, 8},
                          {PSMT4, 1, 8},     {PSMZ32, 8, 8},    {3, 0, -1}};
    for (const Case& c : cases) {
        int64_t address = -1;
        EXPECT_EQ(PixelNibbles(c.psm, 0, 2, 1, 0, &address), c.count) << c.psm;
        EXPECT_EQ(address, c.address) << c.psm;
    }
}

// The game uploads 4-bit and 8-bit images as 32-bit ones and reads them in
// another format: whole pages must survive a trip through either view.
TEST_F(GsMemory, WholePagesRoundTripAcrossFormats) {
    // Known answer: the four bytes of 32-bit pixel (0, 0) are 8-bit pixels
    // (0, 0), (4, 2), (8, 0) and (12, 2).
    const uint8_t word[4] = {0xA1, 0xB2, 0xC3, 0xD4};
    gsHelper.UploadPSMCT32(0, 1, 0, 0, 1, 1, word);
    uint8_t px;
    const int xs[4] = {0, 4, 8, 12}, ys[4] = {0, 2, 0, 2};
    for (int i = 0; i < 4; ++i) {
        // BW 2 in the 8-bit view matches BW 1 in the 32-bit one, because the 8-bit formats count
        // half the buffer width in pages.
        gsHelper.StorePSMT8(&px, 0, 2, xs[i], ys[i], 1, 1);
        EXPECT_EQ(px, word[i]) << i;
    }

    struct View {
        int psm, w, h, bw;
    };
    // One page in each arrangement.
    const View t8{PSMT8, 128, 64, 2}, t4{PSMT4, 128, 128, 2}, c16{PSMCT16, 64, 64, 1}, c32{PSMCT32, 64, 32, 1};
    auto upload = [](const View& v, int bp, const uint8_t* src) {
        switch (v.psm) {
        case PSMT8: gsHelper.UploadPSMT8(bp, v.bw, 0, 0, v.w, v.h, src, PSMT8); break;
        case PSMT4: gsHelper.UploadPSMT4(bp, v.bw, 0, 0, v.w, v.h, src, PSMT4); break;
        case PSMCT16: gsHelper.UploadPSMCT16(bp, v.bw, 0, 0, v.w, v.h, src); break;
        default: gsHelper.UploadPSMCT32(bp, v.bw, 0, 0, v.w, v.h, src); break;
        }
    };
    auto store = [](const View& v, int bp, uint8_t* dst) {
        switch (v.psm) {
        case PSMT8: gsHelper.StorePSMT8(dst, bp, v.bw, 0, 0, v.w, v.h); break;
        case PSMT4: gsHelper.StorePSMT4(dst, bp, v.bw, 0, 0, v.w, v.h); break;
        case PSMCT16: gsHelper.StorePSMCT16(dst, bp, v.bw, 0, 0, v.w, v.h); break;
        default: gsHelper.DownloadPSMCT32(dst, bp, v.bw, 0, 0, v.w, v.h); break;
        }
    };
    const std::pair<View, View> pairs[] = {{t8, c32}, {t4, c32}, {t4, t8}, {c16, c32}, {t8, c16}};
    int seed = 10;
    for (const auto& [a, b] : pairs) {
        // Both starts are page-aligned (1184 is page 37). Formats order the blocks inside a page
        // differently, so only a whole page is sure to cover the same bytes in two views.
        for (int bp : {0, 32 * 37}) {
            gsHelper.Clear();
            const auto image = RandomBytes(8192, seed++);
            upload(a, bp, image.data());
            EXPECT_EQ(NonZero(mem() + bp * 256, 8192), 8192u);
            std::vector<uint8_t> other(8192);
            store(b, bp, other.data());
            // Without this Clear the first upload would still be in memory, and the final
            // comparison would pass even if the second upload wrote nothing.
            gsHelper.Clear();
            upload(b, bp, other.data());
            std::vector<uint8_t> back(8192);
            store(a, bp, back.data());
            EXPECT_EQ(back, image) << a.psm << " via " << b.psm << " at " << bp;
        }
    }
}

TEST_F(GsMemory, HugeArgumentsStayInsideMemory) {
    const int w = 300, h = 300;
    // Sized for 4 bytes a pixel, the largest format used below, so the buffers themselves are big
    // enough for each call.
    std::vector<uint8_t> src = RandomBytes(static_cast<size_t>(w) * h * 4, 20);
    std::vector<uint8_t> dst(static_cast<size_t>(w) * h * 4);
    for (int bp : {16383, 16352}) {
        for (int bw : {0, 1, 63}) {
            // Coordinates run up to 2346 from the last block or the last page, with a buffer width
            // of zero among the cases. The loop has no expectations: it passes if no call crashes
            // or trips a sanitizer.
            const int x = 2047, y = 2047;
            gsHelper.UploadPSMCT32(bp, bw, x, y, w, h, src.data());
            gsHelper.UploadPSMCT24(bp, bw, x, y, w, h, src.data());
            gsHelper.UploadPSMCT16(bp, bw, x, y, w, h, src.data());
            gsHelper.UploadPSMT8(bp, bw, x, y, w, h, src.data(), PSMT8);
            gsHelper.UploadPSMT8(bp, bw, x, y, w, h, src.data(), PSMT8H);
            for (int psm : {PSMT4, PSMT4HL, PSMT4HH}) gsHelper.UploadPSMT4(bp, bw, x, y, w, h, src.data(), psm);
            gsHelper.DownloadPSMCT32(dst.data(), bp, bw, x, y, w, h);
            gsHelper.StorePSMCT24(dst.data(), bp, bw, x, y, w, h);
            gsHelper.StorePSMCT16(dst.data(), bp, bw, x, y, w, h);
            gsHelper.StorePSMT8(dst.data(), bp, bw, x, y, w, h);
            gsHelper.StorePSMT4(dst.data(), bp, bw, x, y, w, h);
            gsHelper.DownloadImagePSMT8(dst.data(), bp, bw, x, y, 100, 100, 16383, 63, PSMT8);
            gsHelper.DownloadImagePSMT4(dst.data(), bp, bw, x, y, 100, 100, 16383, 63, 31, PSMT4);
        }
    }
    // Negative values do nothing at all.
    gsHelper.Clear();
    gsHelper.UploadPSMCT32(-1, 1, 0, 0, 8, 8, src.data());
    gsHelper.UploadPSMT8(0, 2, -16, 0, 16, 16, src.data(), PSMT8);
    // The whole request is dropped, not just the rows outside: rows 4 to 15 of this image would
    // fall on y 0 to 11, yet memory must stay zero.
    gsHelper.UploadPSMT4(0, 2, 0, -4, 32, 16, src.data(), PSMT4);
    EXPECT_EQ(NonZero(mem(), kGsMemorySize), 0u);
}

}  // namespace
