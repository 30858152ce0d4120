// Room glow, the viewfinder surround and the film grain sheet on a real
// device (Mesa's software Vulkan under the test display): frames are drawn,
// read back and compared.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/device_skip.h"

#include <cstdlib>
#include <vector>

#include "renderer_draw_fixture.h"
#include "support/child.h"

namespace {

using namespace RendererDrawFixture;

// Draws frames of flat quads with and without an effect on a started device and compares the red
// of single pixels read back from the 640x448 picture. SetUp starts the device only where the case
// itself runs, in the copy that TEST_CASE_APART makes. Glow and surround need resources that a
// first frame merely asks for, so their cases spend one frame on the request before the pictures
// that count. The grain case compares renderer state and texture pointers instead of pixels.
class EffectsDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
        if (TestChild::RunsApart()) return;  // the case starts the device in a copy
        ASSERT_TRUE(StartRendererOnDevice());
    }

    static void Quad(float x0, float y0, float x1, float y1, float r, float g, float b) {
        QueueFlatQuad(x0, y0, x1, y1, r, g, b, 1.0f);
    }
    static std::vector<uint8_t> Screen() { return ReadScreen(); }

    // Rows are 640 pixels of four bytes with red first: (212, 224) is byte (224 * 640 + 212) * 4 =
    // 574288. Nothing checks the range, so x and y must lie inside the picture.
    static int Red(const std::vector<uint8_t>& screen, int x, int y) {
        return screen[(static_cast<size_t>(y) * 640 + x) * 4];
    }
};

TEST_F(EffectsDevice, RoomGlowSpreadsLightAroundBrightParts) {
    TEST_CASE_APART();
    const VantorRoomGlow request{{255, 255, 255, 255}, 128, 89.6f, 62.72f, {1.4f, 2.044f, 2.38f}};
    auto frame = [&](bool glow) {
        Vantor_RendererBeginFrame();
        Quad(220, 174, 420, 274, 1.0f, 1.0f, 1.0f);
        if (glow) Vantor_RendererDrawRoomGlow(&request);
        Vantor_RendererEndFrame();
    };
    frame(true);  // the first request makes the buffers for the next frame
    EXPECT_TRUE(g_renderer.room_glow.requested);
    // Beginning this frame makes the buffers asked for above. It draws no glow itself, so it
    // doubles as the reference picture.
    frame(false);
    const std::vector<uint8_t> plain = Screen();
    ASSERT_NE(g_renderer.room_glow.texture[0], nullptr);
    frame(true);
    ASSERT_EQ(g_renderer.room_glow.requests.size(), 1u);
    EXPECT_EQ(g_renderer.frame.draws.back().blend_mode, kBlendAdd);
    const std::vector<uint8_t> glowing = Screen();
    // Column 212 is 8 pixels left of the quad's edge at 220, halfway down its side, so any light
    // there comes from the glow.
    EXPECT_LT(Red(plain, 212, 224), 8);
    EXPECT_GT(Red(glowing, 212, 224), Red(plain, 212, 224) + 8);  // light beyond the quad's edge
    EXPECT_LT(Red(glowing, 20, 20), 8);                            // far away stays dark
}

TEST_F(EffectsDevice, FinderSurroundLeavesTheClearRectangleAlone) {
    TEST_CASE_APART();
    // The scale of 0.5 leaves part of the frame outside the clear rectangle; at 1.0 the rectangle
    // would fill the 640x448 frame and nothing would be darkened.
    Vantor_RendererSetFinderMask(1, 0.75f, 0.6f, 0.55f, 0.5f);
    auto frame = [&](bool finder) {
        Vantor_RendererBeginFrame();
        Quad(0, 0, 640, 448, 0.5f, 0.5f, 0.5f);
        if (finder) Vantor_RendererDrawFinderMask(128, 0, 0);
        Vantor_RendererEndFrame();
    };
    frame(true);  // declares the slot
    frame(false);
    const std::vector<uint8_t> plain = Screen();
    frame(true);
    ASSERT_FALSE(g_renderer.frame.draws.empty());
    EXPECT_TRUE(g_renderer.frame.draws.back().finder_mask);
    const std::vector<uint8_t> masked = Screen();
    EXPECT_NEAR(Red(masked, 320, 224), Red(plain, 320, 224), 2);  // inside the clear rectangle
    EXPECT_LT(Red(masked, 20, 20), Red(plain, 20, 20) - 20);       // outside: darkened
    Vantor_RendererSetFinderMask(1, 0.75f, 0.45f, 0.55f, 1.0f);
}

TEST_F(EffectsDevice, FilmGrainSheetIsMadeForTheRenderSize) {
    TEST_CASE_APART();
    // Begin returns 1 and makes a sheet under setting 2; under setting 1, tried at the end, it
    // returns 0.
    Vantor_RendererSetFilmGrain(2);
    Vantor_RendererBeginFrame();
    EXPECT_EQ(Vantor_RendererFilmGrainBegin(128, 64), 1);
    EXPECT_TRUE(g_renderer.film_grain.active);
    EXPECT_EQ(g_renderer.film_grain.sheet_size,
              FilmGrainSheetSize(g_renderer.frame.render_width, g_renderer.frame.render_height));
    SDL_GPUTexture* sheet = g_renderer.film_grain.sheet;
    EXPECT_EQ(Vantor_RendererFilmGrainBegin(128, 64), 1);
    EXPECT_EQ(g_renderer.film_grain.sheet, sheet);  // the same strengths keep the sheet
    // One changed strength, 128 to 100, is enough to replace the sheet, even within the same open
    // frame.
    EXPECT_EQ(Vantor_RendererFilmGrainBegin(100, 64), 1);
    EXPECT_NE(g_renderer.film_grain.sheet, sheet);
    Vantor_RendererFilmGrainEnd();
    EXPECT_FALSE(g_renderer.film_grain.active);
    Vantor_RendererSetFilmGrain(1);
    EXPECT_EQ(Vantor_RendererFilmGrainBegin(128, 64), 0);
    Vantor_RendererSetFilmGrain(2);
    Vantor_RendererEndFrame();
}

}  // namespace
