// Texture naming by TEX0 without a device: the TEX0 and content caches, their
// invalidation by GS writes, font banks, pending uploads and what the first
// present does with textures still waiting.
#include <gtest/gtest.h>

#include "renderer_draw_fixture.h"

namespace {

using namespace RendererDrawFixture;

class RendererTextures : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        // The base class has to run first, since its clear leaves the range consumed here. The
        // counters are reset only after this, because dropping TEX0 records counts as
        // invalidations and the tests expect exact numbers.
        Vantor_GsConsumePendingUploads(InvalidateTex0CacheRange, nullptr);  // the clear forgets every TEX0
        g_renderer.stats.counters = WindowCounters{};
        // Uploads left over from an earlier test would shift the indices and sizes the tests
        // check.
        g_pending_texture_uploads.clear();
    }
};

// An 8-bit 16x16 texture at `tbp` with its 256-entry table at block 0.
// (Every test of this file uses textures of its own: the content cache
// outlives a test.)
sceGsTex0 IndexedTexture(int tbp, std::vector<uint8_t>* clut_out = nullptr) {
    std::vector<uint8_t> indices(16 * 16);
    // The 256 texels use each of the 256 indices once, so a change to any single table entry
    // changes the picture.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i);
    GsWrite(19, tbp, 1, 0, 0, 16, 16, indices.data());
    std::vector<uint32_t> clut(256);
    // Entry i is a grey with i in all three colour bytes, such as 0x80030303 for entry 3, and the
    // GS alpha of 0x80 stands for opaque.
    for (uint32_t i = 0; i < 256; ++i) clut[i] = 0x80000000u | i * 0x010101u;
    GsWrite(0, 0, 1, 0, 0, 16, 16, clut.data());
    // The caller gets the exact bytes of the table, 256 entries of 4 bytes, to send them again
    // unchanged.
    if (clut_out) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(clut.data());
        clut_out->assign(bytes, bytes + 1024);
    }
    return Tex0(19, tbp, 1, 4, 4, 0);
}

TEST_F(RendererTextures, NothingBeforeTheFirstUpload) {
    const sceGsTex0 tex0 = Tex0(0, 0, 1, 3, 3);
    // The TEX0 is well formed, but nothing has been written to GS memory yet. The lookup returns
    // null without creating a texture or queueing an upload, just as it does for a null TEX0.
    EXPECT_EQ(GetTexture(&tex0), nullptr);
    EXPECT_EQ(GetTexture(nullptr), nullptr);
    EXPECT_EQ(Vantor_RendererResolveTexture(nullptr), nullptr);
    EXPECT_EQ(g_renderer.stats.counters.texture_creates, 0);
    EXPECT_TRUE(g_pending_texture_uploads.empty());
}

TEST_F(RendererTextures, ALookupDecodesOnceThenHitsTheTex0Cache) {
    // Width and height are given as powers of two: 3 and 1 mean 8 by 2 texels.
    const sceGsTex0 tex0 = UploadSolidTexture(0, 3, 1, 0x80102030);
    TextureEntry* entry = GetTexture(&tex0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 8u);
    EXPECT_EQ(entry->height, 2u);
    EXPECT_EQ(g_renderer.stats.counters.texture_downloads, 1);
    EXPECT_EQ(g_renderer.stats.counters.texture_creates, 1);
    ASSERT_EQ(g_pending_texture_uploads.size(), 1u);
    // The lookup creates the texture at once but only queues its pixels, 8 * 2 * 4 = 64 bytes. The
    // upload names the same texture and key as the entry.
    const PendingTextureUpload& upload = g_pending_texture_uploads[0];
    EXPECT_EQ(upload.texture, entry->texture);
    EXPECT_EQ(upload.key, entry->key);
    EXPECT_EQ(upload.pixels.size(), 8u * 2 * 4);
    // The lowest byte of 0x80102030 is red, so the first byte is 0x30. The GS alpha 0x80 is
    // expanded to 255.
    EXPECT_EQ(upload.pixels[0], 0x30);
    EXPECT_EQ(upload.pixels[3], 255);

    bool hit = false;
    EXPECT_EQ(GetTexture(&tex0, &hit), entry);
    EXPECT_TRUE(hit);
    EXPECT_EQ(Vantor_RendererResolveTexture(&tex0), entry);
    // Three lookups were made: the first missed, and the two after it hit. Resolving for a caller
    // outside goes through the same cache and is counted too.
    EXPECT_EQ(g_renderer.stats.counters.tex0_lookups, 3);
    EXPECT_EQ(g_renderer.stats.counters.tex0_hits, 2);
    EXPECT_EQ(g_renderer.stats.counters.texture_downloads, 1);
}

TEST_F(RendererTextures, Tex0ValuesDifferingAnywhereGetTheirOwnTexture) {
    const sceGsTex0 tex0 = IndexedTexture(64);
    sceGsTex0 other_cld = tex0;
    // Only the CLD field differs, and both values name the same indices and table. The key covers
    // the whole TEX0, so the two get separate entries and neither can return the other's texture.
    other_cld.CLD = 1;
    TextureEntry* a = GetTexture(&tex0);
    TextureEntry* b = GetTexture(&other_cld);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->texture, b->texture);
    EXPECT_NE(a->key, b->key);
    EXPECT_EQ(g_renderer.stats.counters.texture_creates, 2);
}

TEST_F(RendererTextures, GsWritesInvalidateByRangeAndResentTexelsReuseTheEntry) {
    std::vector<uint8_t> clut;
    const sceGsTex0 tex0 = IndexedTexture(96, &clut);
    // This texture lies at block 8192, far from the indices at 96 and the table at 0, to show that
    // a write drops only the records it overlaps.
    const sceGsTex0 far_away = UploadSolidTexture(8192, 3, 3, 0x80FFFFFF);
    TextureEntry* entry = GetTexture(&tex0);
    TextureEntry* far_entry = GetTexture(&far_away);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(far_entry, nullptr);
    EXPECT_EQ(g_renderer.stats.counters.texture_downloads, 2);

    // A write of nothing erases nothing.
    InvalidateTex0CacheRange(0, 0, nullptr);
    EXPECT_EQ(g_renderer.stats.counters.texture_invalidations, 0);

    // The same colour-table bytes sent again: the TEX0 record goes, the
    // content is found again, nothing is decoded.
    GsWrite(0, 0, 1, 0, 0, 16, 16, clut.data());
    // Starting at true shows that the lookup really writes false. The write touched only the
    // colour table, so a record must watch its table's range as well as that of its indices.
    // Finding the content needs no decode, which means it is recognised from the GS bytes.
    bool hit = true;
    EXPECT_EQ(GetTexture(&tex0, &hit), entry);
    EXPECT_FALSE(hit);
    EXPECT_EQ(g_renderer.stats.counters.texture_invalidations, 1);
    EXPECT_EQ(g_renderer.stats.counters.content_hits, 1);
    EXPECT_EQ(g_renderer.stats.counters.texture_downloads, 2);
    EXPECT_EQ(GetTexture(&far_away), far_entry);  // elsewhere in GS memory: untouched
    EXPECT_EQ(g_renderer.stats.counters.tex0_hits, 1);

    // One table entry changed: new content, a new texture.
    const uint32_t changed = 0x80FF00FF;
    // A single texel at column 3 of the table is replaced. The new bytes match no known content,
    // so this costs the third decode and the third texture.
    GsWrite(0, 0, 1, 3, 0, 1, 1, &changed);
    TextureEntry* recoloured = GetTexture(&tex0);
    ASSERT_NE(recoloured, nullptr);
    EXPECT_NE(recoloured, entry);
    EXPECT_EQ(g_renderer.stats.counters.texture_downloads, 3);
    EXPECT_EQ(g_renderer.stats.counters.texture_creates, 3);
    EXPECT_EQ(entry->width, 16u);  // the old entry stays valid
}

TEST_F(RendererTextures, SizesUpTo4096AreDecoded) {
    UploadSolidTexture(0, 6, 0, 0x80ABCDEF);
    // The size fields are exponents: 12 gives 4096 texels and 13 gives 8192, which is refused.
    // Only 64 texels were uploaded, so the limit depends on the stated size and not on how much
    // was written.
    const sceGsTex0 widest = Tex0(0, 0, 1, 12, 0);
    const sceGsTex0 too_wide = Tex0(0, 0, 1, 13, 0);
    const TextureEntry* entry = GetTexture(&widest);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 4096u);
    EXPECT_EQ(GetTexture(&too_wide), nullptr);
}

TEST_F(RendererTextures, FontBanksFollowTheirGsBytes) {
    const sceGsTex0 tex0 = UploadSolidTexture(0, 3, 3, 0x80123456);
    Vantor_RendererSetFontTexture(6, &tex0);  // no such bank
    EXPECT_EQ(g_renderer.stats.counters.font_creates, 0);
    Vantor_RendererSetFontTexture(2, &tex0);
    Vantor_RendererSetFontTexture(2, &tex0);
    // Selects count calls, including the refused one for bank 6. Of the two calls for bank 2, the
    // first creates its texture and the second finds it unchanged.
    EXPECT_EQ(g_renderer.stats.counters.font_selects, 3);
    EXPECT_EQ(g_renderer.stats.counters.font_creates, 1);
    EXPECT_EQ(g_renderer.stats.counters.font_hits, 1);
    const uint32_t texel = 0x80000000;
    // One changed texel inside the bank's range is enough. The next select drops the old bank and
    // builds it again, even though the TEX0 is the same.
    GsWrite(0, 0, 1, 0, 0, 1, 1, &texel);
    Vantor_RendererSetFontTexture(2, &tex0);
    EXPECT_EQ(g_renderer.stats.counters.font_invalidations, 1);
    EXPECT_EQ(g_renderer.stats.counters.font_creates, 2);
}

TEST_F(RendererTextures, UnwrittenTexturesDrawWhiteAndWrittenOnesLeaveThePendingList) {
    const float quad[8] = {0, 0, 8, 0, 0, 8, 8, 8};
    const float texels[8] = {0, 0, 8, 0, 0, 8, 8, 8};
    const sceGsTex0 a = UploadSolidTexture(0, 3, 3, 0x80654321);
    const sceGsTex0 b = UploadSolidTexture(64, 3, 3, 0x80FF0000);
    Vantor_RendererDrawTexturedQuad(&a, nullptr, quad, texels, 128, 128, 128, 128);
    Vantor_RendererDrawTexturedQuad(&b, nullptr, quad, texels, 128, 128, 128, 128);
    // Each draw already refers to its texture although neither has pixels on the device yet.
    ASSERT_EQ(g_pending_texture_uploads.size(), 2u);
    SDL_GPUTexture* texture_a = g_draws[0].texture;
    SDL_GPUTexture* texture_b = g_draws[1].texture;
    // A movie picture waiting never whitens a draw.
    g_pending_texture_uploads.push_back({kVideoTextureHash, g_draws[0].texture, 1, 1, std::vector<uint8_t>(4)});

    TextureUploadResult written;
    // The same texture stands here twice because two waiting uploads target it: its own and the
    // movie entry added above.
    written.textures = {texture_a, texture_a};
    ShowUnwrittenTexturesWhite(written);
    EXPECT_EQ(g_draws[0].texture, texture_a);
    // The second texture is not among the written ones, so its draw would sample undefined
    // contents. It gets the white texture instead, and its stored size changes to match.
    EXPECT_EQ(g_draws[1].texture, g_renderer.device.white_texture);
    EXPECT_EQ(g_draws[1].texture_width, 1);

    CommitTextureUploads(written);
    // Three uploads were waiting. Both for the first texture are gone, and the second stays queued
    // for a later present.
    ASSERT_EQ(g_pending_texture_uploads.size(), 1u);
    EXPECT_EQ(g_pending_texture_uploads[0].texture, texture_b);
    // An upload that wrote nothing must remove nothing, or the pixels would be lost before
    // reaching the device.
    CommitTextureUploads(TextureUploadResult{});
    EXPECT_EQ(g_pending_texture_uploads.size(), 1u);
    written.textures = {texture_b};
    CommitTextureUploads(written);
    EXPECT_TRUE(g_pending_texture_uploads.empty());
}

}  // namespace
