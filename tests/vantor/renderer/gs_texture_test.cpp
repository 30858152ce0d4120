/*
 * Follows a texture from upload to decoded RGBA: Upload writes texels and colour tables into the
 * shared GS memory, Tex describes how to read them, and the download, hash and region functions
 * are checked on that description. The fixture clears the memory, which also returns the module to
 * its state before any upload. HashBytes and UploadCoverage are tested without the fixture, since
 * they work only on the data and objects handed to them. Coverage is asked in a different format
 * from the one marked in places, because formats share the same storage.
 */
#include "vantor/renderer/gs_texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ps2/libgraph.h"
#include "vantor/renderer/gs_memory.h"
#include "vantor/renderer/gs_upload.h"

namespace {

using namespace Vantor::GS;

// TW and TH are powers of two, so tw 3 means 8 texels and 0 means 1. The value starts zeroed
// because the texture hash takes in the whole TEX0, and a stray field would change it.
sceGsTex0 Tex(int psm, int tbp, int tbw, int tw, int th, int tcc, int cbp = 0, int csa = 0) {
    sceGsTex0 t{};
    t.TBP0 = tbp, t.TBW = tbw, t.PSM = psm, t.TW = tw, t.TH = th, t.TCC = tcc, t.CBP = cbp, t.CSA = csa;
    return t;
}

// The image always goes to offset (0, 0) of the buffer at bp; the casts match the short parameters
// of sceGsSetDefLoadImage.
void Upload(int psm, int bp, int bw, int w, int h, const void* src) {
    sceGsLoadImage li;
    sceGsSetDefLoadImage(&li, static_cast<short>(bp), static_cast<short>(bw), static_cast<short>(psm), 0, 0,
                         static_cast<short>(w), static_cast<short>(h));
    Vantor_GsUpload(&li, src);
}

class GsTexture : public ::testing::Test {
protected:
    void SetUp() override { Vantor_GsClear(); }
};

TEST_F(GsTexture, NothingBeforeTheFirstUpload) {
    const sceGsTex0 t = Tex(PSMCT32, 0, 1, 3, 3, 1);
    EXPECT_EQ(Vantor_GetTextureHash(&t), 0u);
    // Starts at a nonzero value to show that a failed download writes 0 to the hash instead of
    // leaving it alone.
    uint64_t hash = 7;
    EXPECT_EQ(Vantor_GsDownloadTexture(&t, &hash), nullptr);
    EXPECT_EQ(hash, 0u);

    const uint32_t px = 0x80FFFFFF;
    // A single uploaded pixel is enough for the 8x8 texture to hash and decode; these calls don't
    // ask for full coverage.
    Upload(PSMCT32, 0, 1, 1, 1, &px);
    EXPECT_NE(Vantor_GetTextureHash(&t), 0u);
    EXPECT_NE(Vantor_GsDownloadTexture(&t, nullptr), nullptr);
    EXPECT_EQ(Vantor_GetTextureHash(nullptr), 0u);
    const sceGsTex0 bad = Tex(3, 0, 1, 3, 3, 1);
    EXPECT_EQ(Vantor_GetTextureHash(&bad), 0u);
    EXPECT_EQ(Vantor_GsDownloadTexture(&bad, nullptr), nullptr);
    const sceGsTex0 wide = Tex(PSMCT32, 0, 1, 13, 3, 1);  // 8192 texels wide
    EXPECT_EQ(Vantor_GsDownloadTexture(&wide, nullptr), nullptr);

    Vantor_GsClear();
    EXPECT_EQ(Vantor_GetTextureHash(&t), 0u);
    EXPECT_EQ(Vantor_GsDownloadTexture(&t, nullptr), nullptr);
}

TEST_F(GsTexture, AlphaConventionAndSixteenBit) {
    // Stored alpha 128, 64, 0, 255 in a 4x1 texture.
    const uint8_t px[16] = {1, 2, 3, 128, 4, 5, 6, 64, 7, 8, 9, 0, 10, 11, 12, 255};
    Upload(PSMCT32, 0, 1, 4, 1, px);
    struct Case {
        int tcc;
        uint8_t alpha[4];
    };
    // With TCC 1 a stored 128 is already opaque: 64 becomes 128, 128 becomes 255, and 255 stays at
    // the limit. With TCC 0 the stored alpha is ignored and the texels all come out opaque.
    for (const Case& c : {Case{1, {255, 128, 0, 255}}, Case{0, {255, 255, 255, 255}}}) {
        const sceGsTex0 t = Tex(PSMCT32, 0, 1, 2, 0, c.tcc);
        const uint8_t* out = Vantor_GsDownloadTexture(&t, nullptr);
        ASSERT_NE(out, nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out[i * 4 + 3], c.alpha[i]) << "tcc " << c.tcc << " texel " << i;
            EXPECT_EQ(out[i * 4], px[i * 4]);  // TH 0: no bleed
        }
    }

    // Red sits in the low five bits, blue in bits 10 to 14 and alpha in bit 15. 0x801F is full red
    // with alpha set, 0x7C00 full blue with alpha clear, and a full five-bit channel expands to
    // 255.
    const uint16_t c16[2] = {0x801F, 0x7C00};
    Upload(PSMCT16, 40, 1, 2, 1, c16);
    const sceGsTex0 t16 = Tex(PSMCT16, 40, 1, 1, 0, 1);
    const uint8_t* out = Vantor_GsDownloadTexture(&t16, nullptr);
    ASSERT_NE(out, nullptr);
    const uint8_t want[8] = {255, 0, 0, 255, 0, 0, 255, 0};
    EXPECT_EQ(0, std::memcmp(out, want, 8));

    const uint8_t rgb[3] = {9, 8, 7};
    Upload(PSMCT24, 80, 1, 1, 1, rgb);
    const sceGsTex0 t24 = Tex(PSMCT24, 80, 1, 0, 0, 1);
    out = Vantor_GsDownloadTexture(&t24, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[3], 255);  // alpha 128 as stored
    // Taking the texture hands over the buffer, 4 bytes for one texel, and leaves nothing for a
    // second call. The checks through out therefore come first.
    EXPECT_EQ(TakeDownloadedTexture().size(), 4u);
    EXPECT_TRUE(TakeDownloadedTexture().empty());
}

TEST_F(GsTexture, BleedFillsTwoRingsOfTransparentTexels) {
    // Left half opaque red, right half transparent black.
    for (int width : {4, 8}) {
        std::vector<uint8_t> px(static_cast<size_t>(width) * 4 * 4, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < width / 2; ++x) {
                px[(y * width + x) * 4] = 200;
                px[(y * width + x) * 4 + 3] = 128;
            }
        Upload(PSMCT32, 0, 1, width, 4, px.data());
        const sceGsTex0 t = Tex(PSMCT32, 0, 1, width == 4 ? 2 : 3, 2, 1);
        const uint8_t* out = Vantor_GsDownloadTexture(&t, nullptr);
        ASSERT_NE(out, nullptr);
        for (int y = 0; y < 4; ++y) {
            for (int x = width / 2; x < width; ++x) {
                const uint8_t* p = out + (y * width + x) * 4;
                // Only colour spreads; alpha stays 0. At width 4 both transparent columns are
                // within reach, at width 8 columns 4 and 5 turn red while 6 and 7 stay black.
                // Column 7 also shows that red doesn't wrap round from column 0.
                const bool bled = x < width / 2 + 2;
                EXPECT_EQ(p[0], bled ? 200 : 0) << width << ": " << x << "," << y;
                EXPECT_EQ(p[3], 0) << width << ": " << x << "," << y;
            }
        }
    }
}

TEST_F(GsTexture, IndexedDecodeHashAndRegion) {
    // A 16x16 PSMT8 texture of index i = x + 16y at block 0; its table at
    // block 64 has entry i = (i, 255 - i, 1, 128).
    std::vector<uint8_t> idx(256);
    for (int i = 0; i < 256; ++i) idx[i] = static_cast<uint8_t>(i);
    Upload(PSMT8, 0, 2, 16, 16, idx.data());
    std::vector<uint8_t> table(256 * 4);
    for (int i = 0; i < 256; ++i) {
        int x, y;
        // The table has to be stored in the order the lookup expects: entry 8 goes to (0, 1) and
        // entry 16 to (8, 0). Written in plain row order, those entries would decode to each
        // other's colours.
        ClutEntry256(i, &x, &y);
        uint8_t* p = &table[(y * 16 + x) * 4];
        p[0] = static_cast<uint8_t>(i), p[1] = static_cast<uint8_t>(255 - i), p[2] = 1, p[3] = 128;
    }
    Upload(PSMCT32, 64, 1, 16, 16, table.data());

    const sceGsTex0 t = Tex(PSMT8, 0, 2, 4, 4, 1, 64);
    uint64_t hash = 0;
    const uint8_t* out = Vantor_GsDownloadTexture(&t, &hash);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(hash, Vantor_GetTextureHash(&t));
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(out[i * 4], i);
        ASSERT_EQ(out[i * 4 + 1], 255 - i);
        ASSERT_EQ(out[i * 4 + 3], 255);
    }

    // The hash covers the whole TEX0 value and the table.
    sceGsTex0 other = t;
    // TFX alters no byte in memory, so only the TEX0 value can make this hash differ.
    other.TFX = 1;
    EXPECT_NE(Vantor_GetTextureHash(&other), hash);
    const uint32_t changed = 0x01020304;
    // Overwrites just entry 0 of the table; the texels and t are unchanged, yet the hash must
    // move.
    Upload(PSMCT32, 64, 1, 1, 1, &changed);
    EXPECT_NE(Vantor_GetTextureHash(&t), hash);

    int first = -1, count = -1;
    Vantor_GetTextureGsRegion(&t, &first, &count);
    EXPECT_EQ(first, 0);
    // The region is one range from the first texel byte to the end of the table, so it includes
    // the unused gap between them.
    EXPECT_EQ(count, 64 * 256 + 1024);  // texels 0..255, table at 16384..17407
    const sceGsTex0 direct = Tex(PSMCT32, 10, 1, 3, 3, 1);
    Vantor_GetTextureGsRegion(&direct, &first, &count);
    EXPECT_EQ(first, 2560);
    EXPECT_EQ(count, 256);
    const sceGsTex0 bad = Tex(3, 10, 1, 3, 3, 1);
    Vantor_GetTextureGsRegion(&bad, &first, &count);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 0);
    const sceGsTex0 end = Tex(PSMCT32, 16383, 1, 6, 6, 1);  // cut at the end of memory
    Vantor_GetTextureGsRegion(&end, &first, &count);
    EXPECT_EQ(first, 16383 * 256);
    // A 64x64 texture would need 16384 bytes, but only the last block of 256 remains, and the
    // range is cut rather than wrapped.
    EXPECT_EQ(count, 256);
}

TEST(GsTextureHash, HashBytesStripesAndTail) {
    std::vector<uint8_t> data(75);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    const uint64_t h = HashBytes(data.data(), 75, 0);
    // These constants pin the exact result, so any change to the hash definition breaks them even
    // if it still tells inputs apart.
    EXPECT_EQ(h, 0xF31C5BD963F4B4C3ull);  // computed independently from the definition
    EXPECT_EQ(HashBytes(data.data(), 75, 12345), 0xD367C3B16522C66Cull);
    EXPECT_EQ(h, HashBytes(data.data(), 75, 0xCBF29CE484222325ull));  // seed 0 is the FNV basis
    EXPECT_NE(h, HashBytes(data.data(), 74, 0));
    for (size_t i : {0u, 31u, 32u, 70u}) {  // a stripe byte, a word byte, a tail byte
        data[i] ^= 1;
        EXPECT_NE(HashBytes(data.data(), 75, 0), h) << i;
        // Restores the byte, so each round differs from the original data in a single bit.
        data[i] ^= 1;
    }
    // A negative length counts as empty, the same as a null pointer with length 0.
    EXPECT_EQ(HashBytes(data.data(), -5, 0), HashBytes(nullptr, 0, 0));
}

TEST(GsCoverage, WholeBlocksAndNibbles) {
    UploadCoverage cov;
    cov.Mark(PSMCT32, 0, 1, 0, 0, 8, 8);
    EXPECT_TRUE(cov.Marked(PSMCT32, 0, 1, 2, 3, 4, 4));
    EXPECT_TRUE(cov.Marked(PSMT8, 0, 2, 0, 0, 16, 4));  // the same block's bytes in another view
    // The ninth column belongs to the next block, which was never marked. An empty rectangle, as
    // in the following check, counts as marked.
    EXPECT_FALSE(cov.Marked(PSMCT32, 0, 1, 0, 0, 9, 8));
    EXPECT_TRUE(cov.Marked(PSMCT32, 0, 1, 0, 0, 0, 8));
    EXPECT_FALSE(cov.Marked(3, 0, 1, 0, 0, 1, 1));

    UploadCoverage rgb;
    rgb.Mark(PSMCT24, 0, 1, 0, 0, 8, 8);
    // A 24-bit mark leaves byte 3 of each word open, so the 32-bit view isn't covered until PSMT8H
    // has marked that byte too.
    EXPECT_FALSE(rgb.Marked(PSMCT32, 0, 1, 0, 0, 8, 8));
    EXPECT_TRUE(rgb.Marked(PSMCT24, 0, 1, 0, 0, 8, 8));
    EXPECT_FALSE(rgb.Marked(PSMT8H, 0, 1, 0, 0, 1, 1));
    rgb.Mark(PSMT8H, 0, 1, 0, 0, 8, 8);
    EXPECT_TRUE(rgb.Marked(PSMCT32, 0, 1, 0, 0, 8, 8));  // the nibble masks now fill the block
    rgb.Clear();
    EXPECT_FALSE(rgb.Marked(PSMCT24, 0, 1, 0, 0, 8, 8));

    // Past the end of memory nothing is recorded and nothing is asked.
    UploadCoverage far;
    far.Mark(PSMT8, 16383, 2, 0, 0, 32, 32);
    // Rows 16 to 31 lie in a block beyond the last one, so there is nothing left to find unmarked
    // and the answer is true.
    EXPECT_TRUE(far.Marked(PSMT8, 16383, 2, 0, 16, 16, 16));
}

TEST(GsCoverage, CoversNeedsTheColourTable) {
    UploadCoverage cov;
    sceGsLoadImage texels;
    sceGsSetDefLoadImage(&texels, 0, 2, SCE_GS_PSMT8, 0, 0, 64, 64);
    cov.Add(texels);
    const sceGsTex0 t8 = Tex(PSMT8, 0, 2, 6, 6, 1, 200);
    // The texels are present but the table at block 200 isn't, and an indexed texture needs both.
    EXPECT_FALSE(cov.Covers(t8));
    sceGsLoadImage table;
    sceGsSetDefLoadImage(&table, 200, 1, SCE_GS_PSMCT32, 0, 0, 16, 16);
    cov.Add(table);
    EXPECT_TRUE(cov.Covers(t8));

    // A 4-bit texture needs only its 8x2 strip of the table.
    UploadCoverage cov4;
    sceGsLoadImage t4img;
    sceGsSetDefLoadImage(&t4img, 0, 2, SCE_GS_PSMT4, 0, 0, 32, 32);
    cov4.Add(t4img);
    sceGsLoadImage strip;
    // CSA 11 reads its 16 colours from (8, 10), exactly this strip. CSA 10 would need the strip at
    // (0, 10), which was not uploaded.
    sceGsSetDefLoadImage(&strip, 300, 1, SCE_GS_PSMCT32, 8, 10, 8, 2);
    cov4.Add(strip);
    EXPECT_TRUE(cov4.Covers(Tex(PSMT4, 0, 2, 5, 5, 1, 300, 11)));
    EXPECT_FALSE(cov4.Covers(Tex(PSMT4, 0, 2, 5, 5, 1, 300, 10)));
    EXPECT_FALSE(cov4.Covers(Tex(PSMT4, 0, 2, 6, 5, 1, 300, 11)));  // wider than uploaded
}

}  // namespace
