// The live movie's texture without a device: which TEX0 values name it, the
// clearing upload once per movie, pictures taken from the hand-off, size
// changes and the draws that use it.
#include <gtest/gtest.h>

#include "renderer_draw_fixture.h"
#include "vantor/vantor_video.h"

namespace {

using namespace RendererDrawFixture;

constexpr int kAddr = 0x2300;

class RendererMovieTexture : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        g_pending_texture_uploads.clear();
        Vantor_VideoEnd();
    }
    void TearDown() override {
        Vantor_VideoEnd();
        g_pending_texture_uploads.clear();
        RecordingTest::TearDown();
    }
    static void Publish(int32_t w, int32_t h, uint8_t value) {
        uint8_t* pixels = Vantor_VideoBeginFrame(w, h);
        ASSERT_NE(pixels, nullptr);
        std::memset(pixels, value, size_t(w) * size_t(h) * 4);
        Vantor_VideoEndFrame();
    }
    static std::vector<const PendingTextureUpload*> MovieUploads() {
        std::vector<const PendingTextureUpload*> out;
        for (const PendingTextureUpload& u : g_pending_texture_uploads)
            if (u.key == kVideoTextureHash) out.push_back(&u);
        return out;
    }
};

TEST_F(RendererMovieTexture, OnlyA32Or24BitTextureAtTheLiveAddressIsTheMovie) {
    const sceGsTex0 movie = Tex0(0, kAddr, 10, 10, 9);
    EXPECT_FALSE(NamesLiveMovie(movie));  // nothing live yet
    Vantor_VideoBegin(kAddr);
    EXPECT_TRUE(NamesLiveMovie(movie));
    EXPECT_TRUE(NamesLiveMovie(Tex0(1, kAddr, 10, 10, 9)));
    EXPECT_FALSE(NamesLiveMovie(Tex0(2, kAddr, 10, 10, 9)));
    EXPECT_FALSE(NamesLiveMovie(Tex0(19, kAddr, 10, 10, 9)));
    EXPECT_FALSE(NamesLiveMovie(Tex0(0, kAddr + 32, 10, 10, 9)));
    // A caller that keeps resolved textures never gets the movie.
    EXPECT_EQ(Vantor_RendererResolveTexture(&movie), nullptr);
    const uint64_t lookups = g_renderer.stats.counters.tex0_lookups;
    EXPECT_NE(GetTexture(&movie), nullptr);
    EXPECT_EQ(g_renderer.stats.counters.tex0_lookups, lookups);  // the TEX0 cache is not asked
}

TEST_F(RendererMovieTexture, ANewMovieStartsClearedOnceAndShowsEachPictureOnce) {
    Vantor_VideoBegin(kAddr);
    const sceGsTex0 movie = Tex0(0, kAddr, 10, 10, 9);
    TextureEntry* entry = GetTexture(&movie);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 1024u);
    EXPECT_EQ(entry->height, 512u);
    EXPECT_EQ(GetTexture(&movie), entry);  // a second lookup in the frame
    auto uploads = MovieUploads();
    ASSERT_EQ(uploads.size(), 1u);  // one clearing upload, not two
    EXPECT_EQ(uploads[0]->texture, entry->texture);
    EXPECT_EQ(uploads[0]->width, 1024u);
    EXPECT_EQ(uploads[0]->pixels, std::vector<uint8_t>(1024 * 512 * 4, 0));

    // A smaller picture is written at its own size (the top-left corner).
    Publish(640, 448, 0x5C);
    EXPECT_EQ(GetTexture(&movie), entry);
    EXPECT_EQ(GetTexture(&movie), entry);  // taken once
    uploads = MovieUploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1]->width, 640u);
    EXPECT_EQ(uploads[1]->height, 448u);
    EXPECT_EQ(uploads[1]->pixels, std::vector<uint8_t>(640 * 448 * 4, 0x5C));

    // A picture larger than the texture is dropped.
    Publish(1100, 16, 0x11);
    GetTexture(&movie);
    EXPECT_EQ(MovieUploads().size(), 2u);

    // The next movie, at the same address after an end, is cleared again.
    Vantor_VideoEnd();
    Vantor_VideoBegin(kAddr);
    EXPECT_EQ(GetTexture(&movie), entry);
    uploads = MovieUploads();
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[2]->pixels, std::vector<uint8_t>(1024 * 512 * 4, 0));
}

TEST_F(RendererMovieTexture, ANewSizeMakesANewTextureAndDropsTheOldUploads) {
    Vantor_VideoBegin(kAddr);
    const sceGsTex0 large = Tex0(0, kAddr, 10, 10, 9);
    TextureEntry* entry = GetTexture(&large);
    ASSERT_NE(entry, nullptr);
    SDL_GPUTexture* old_texture = entry->texture;
    Publish(320, 240, 0x21);
    GetTexture(&large);
    ASSERT_EQ(MovieUploads().size(), 2u);

    const sceGsTex0 small = Tex0(0, kAddr, 8, 9, 8);
    TextureEntry* resized = GetTexture(&small);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->width, 512u);
    EXPECT_EQ(resized->height, 256u);
    EXPECT_NE(resized->texture, old_texture);
    const auto uploads = MovieUploads();
    ASSERT_EQ(uploads.size(), 1u);  // only the new texture's clearing
    EXPECT_EQ(uploads[0]->texture, resized->texture);
    EXPECT_EQ(uploads[0]->width, 512u);

    const sceGsTex0 huge = Tex0(0, kAddr, 10, 13, 9);
    EXPECT_EQ(GetTexture(&huge), nullptr);
}

TEST_F(RendererMovieTexture, ADrawOnTheMovieKeepsItsTextureWhileAPictureWaits) {
    Vantor_VideoBegin(kAddr);
    const sceGsTex0 movie = Tex0(0, kAddr, 10, 10, 9);
    const float quad[8] = {0, 0, 640, 0, 0, 448, 640, 448};
    const float texels[8] = {0, 0, 640, 0, 0, 448, 640, 448};
    Publish(640, 448, 0x70);
    Vantor_RendererDrawTexturedQuad(&movie, nullptr, quad, texels, 128, 128, 128, 128);
    ASSERT_EQ(g_draws.size(), 1u);
    SDL_GPUTexture* texture = g_draws[0].texture;
    EXPECT_NE(texture, nullptr);
    EXPECT_EQ(MovieUploads().size(), 2u);  // clearing, then the picture
    ShowUnwrittenTexturesWhite(TextureUploadResult{});
    EXPECT_EQ(g_draws[0].texture, texture);
}

}  // namespace
