// Textures from GS memory on a real device (Mesa's software Vulkan under the
// test display): what a present writes into each texture is read back and
// compared with the texels the GS module decodes, for textures whose rows
// need padding and for batches past 32 MiB; one such texture drawn on the
// screen; and the live movie's texture, cleared and then given a decoded
// picture in its top-left corner.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/device_skip.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "renderer_draw_fixture.h"
#include "support/child.h"
#include "vantor/renderer/gs_texture.h"
#include "vantor/vantor_video.h"

namespace {

using namespace RendererDrawFixture;

TEST(RendererTextureDevice, PresentsWriteExactlyTheTexelsOfGsMemory) {
    TEST_CASE_APART();
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    Vantor_GsClear();
    Vantor_RendererBeginFrame();
    ASSERT_NE(g_renderer.device.gpu, nullptr);

    std::vector<sceGsTex0> textures;
    // 32-bit textures of 1, 8 and 32 texels a row: rows padded to 256 bytes.
    std::vector<uint32_t> gradient(32 * 16);
    for (size_t i = 0; i < gradient.size(); ++i) gradient[i] = 0x80000000u | static_cast<uint32_t>(i * 0x010203u);
    GsWrite(0, 0, 1, 0, 0, 32, 16, gradient.data());
    textures.push_back(Tex0(0, 0, 1, 0, 0));
    textures.push_back(Tex0(0, 0, 1, 3, 1));
    textures.push_back(Tex0(0, 0, 1, 5, 4));
    // Two 4-bit 2048x2048 pictures with their own colour tables: 16 MiB each
    // decoded, so the uploads need two batches.
    std::vector<uint8_t> nibbles(2048 * 2048 / 2);
    for (size_t i = 0; i < nibbles.size(); ++i) nibbles[i] = static_cast<uint8_t>(i * 7 + (i >> 11));
    GsWrite(20, 2048, 32, 0, 0, 2048, 2048, nibbles.data());
    std::vector<uint32_t> clut(16 * 16);
    for (size_t i = 0; i < clut.size(); ++i) clut[i] = 0x80000000u | static_cast<uint32_t>(i * 0x0F0D0Bu);
    GsWrite(0, 64, 1, 0, 0, 16, 16, clut.data());
    textures.push_back(Tex0(20, 2048, 32, 11, 11, 64));
    textures.push_back(Tex0(20, 2048, 32, 11, 11, 96));
    GsWrite(0, 96, 1, 0, 0, 8, 2, clut.data() + 100);

    const float quad[8] = {0, 0, 64, 0, 0, 64, 64, 64};
    const float texels[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    for (const sceGsTex0& tex0 : textures) {
        Vantor_RendererDrawTexturedQuad(&tex0, nullptr, quad, texels, 128, 128, 128, 128);
    }
    ASSERT_EQ(g_renderer.frame.draws.size(), textures.size());
    EXPECT_EQ(g_renderer.texture_uploads.pending.size(), textures.size());
    Vantor_RendererEndFrame();
    EXPECT_TRUE(g_renderer.texture_uploads.pending.empty());
    for (const DrawCommand& draw : g_renderer.frame.draws) EXPECT_NE(draw.texture, g_renderer.device.white_texture);

    for (const sceGsTex0& tex0 : textures) {
        const TextureEntry* entry = Vantor_RendererResolveTexture(&tex0);
        ASSERT_NE(entry, nullptr);
        const uint8_t* decoded = Vantor_GsDownloadTexture(&tex0, nullptr);
        ASSERT_NE(decoded, nullptr);
        const std::vector<uint8_t> want(decoded, decoded + size_t{entry->width} * entry->height * 4);
        const std::vector<uint8_t> got = ReadTexture(entry->texture, entry->width, entry->height);
        ASSERT_EQ(got.size(), want.size()) << entry->width << "x" << entry->height;
        EXPECT_TRUE(got == want) << entry->width << "x" << entry->height;
    }

    // A texture that is already resident is not uploaded again.
    Vantor_RendererBeginFrame();
    Vantor_RendererDrawTexturedQuad(&textures[1], nullptr, quad, texels, 128, 128, 128, 128);
    EXPECT_TRUE(g_renderer.texture_uploads.pending.empty());
    Vantor_RendererEndFrame();
}

// A texture from GS memory drawn through the sprite pass: each quarter of the
// quad shows its quarter of the texels, and the pixels around the quad keep
// the background.
TEST(RendererTextureDevice, ATextureFromGsMemoryFillsItsQuadAndNothingElse) {
    TEST_CASE_APART();
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    Vantor_GsClear();
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    ASSERT_NE(g_renderer.device.gpu, nullptr);

    // 16x16 texels in four 8x8 quarters: red, green, blue, white (ABGR).
    const uint32_t colours[4] = {0x800000FFu, 0x8000FF00u, 0x80FF0000u, 0x80FFFFFFu};
    std::vector<uint32_t> texels(16 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) texels[y * 16 + x] = colours[(y / 8) * 2 + x / 8];
    }
    GsWrite(0, 0x800, 1, 0, 0, 16, 16, texels.data());
    const sceGsTex0 tex0 = Tex0(0, 0x800, 1, 4, 4);

    Vantor_RendererBeginFrame();
    const float quad[8] = {200, 100, 328, 100, 200, 228, 328, 228};
    const float uv[8] = {0, 0, 16, 0, 0, 16, 16, 16};
    Vantor_RendererDrawTexturedQuad(&tex0, nullptr, quad, uv, 128, 128, 128, 128);
    Vantor_RendererEndFrame();

    std::vector<uint8_t> screen(640 * 448 * 4, 0);
    ASSERT_EQ(Vantor_RendererReadbackScreen(screen.data(), 640, 0, 0, 640, 448, 640, 448), 1);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &screen[(static_cast<size_t>(y) * 640 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> want[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const int centres[4][2] = {{232, 132}, {296, 132}, {232, 196}, {296, 196}};
    for (int i = 0; i < 4; ++i) {
        const std::vector<int> got = pixel(centres[i][0], centres[i][1]);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[i][c], 2) << "quarter " << i << " channel " << c;
    }
    const std::vector<int> background = pixel(10, 10);
    const int around[4][2] = {{196, 164}, {332, 164}, {264, 96}, {264, 232}};
    for (const auto& at : around) EXPECT_EQ(pixel(at[0], at[1]), background) << at[0] << "," << at[1];
}

TEST(RendererTextureDevice, TheMovieTextureHoldsThePublishedPicture) {
    TEST_CASE_APART();
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    constexpr int kAddr = 0x2300;
    Vantor_RendererBeginFrame();
    ASSERT_NE(g_renderer.device.gpu, nullptr);
    Vantor_VideoEnd();
    Vantor_VideoBegin(kAddr);
    std::vector<uint8_t> picture(320 * 240 * 4);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 13 + (i >> 10));
    uint8_t* staging = Vantor_VideoBeginFrame(320, 240);
    ASSERT_NE(staging, nullptr);
    std::memcpy(staging, picture.data(), picture.size());
    Vantor_VideoEndFrame();

    const sceGsTex0 movie = Tex0(0, kAddr, 8, 9, 8);
    const float quad[8] = {0, 0, 640, 0, 0, 448, 640, 448};
    const float texels[8] = {0, 0, 320, 0, 0, 240, 320, 240};
    Vantor_RendererDrawTexturedQuad(&movie, nullptr, quad, texels, 128, 128, 128, 128);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    SDL_GPUTexture* texture = g_renderer.frame.draws[0].texture;
    Vantor_RendererEndFrame();
    EXPECT_TRUE(g_renderer.texture_uploads.pending.empty());

    const std::vector<uint8_t> got = ReadTexture(texture, 512, 256);
    ASSERT_EQ(got.size(), 512u * 256 * 4);
    bool picture_ok = true, rest_clear = true;
    for (size_t y = 0; y < 256; ++y) {
        for (size_t x = 0; x < 512 * 4; ++x) {
            const uint8_t texel = got[y * 512 * 4 + x];
            if (y < 240 && x < 320 * 4) {
                picture_ok = picture_ok && texel == picture[y * 320 * 4 + x];
            } else {
                rest_clear = rest_clear && texel == 0;
            }
        }
    }
    EXPECT_TRUE(picture_ok);
    EXPECT_TRUE(rest_clear);
    Vantor_VideoEnd();
}

}  // namespace
