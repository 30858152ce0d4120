// Film grain sheet, viewfinder surround and room glow, on a renderer
// without a device.
#include <cstring>
#include <set>

#include "renderer_draw_fixture.h"

namespace {

using namespace RendererDrawFixture;

TEST(FilmGrain, SheetSizeFollowsTheRenderSize) {
    EXPECT_EQ(FilmGrainSheetSize(1280, 720), 2048);
    EXPECT_EQ(FilmGrainSheetSize(1024, 768), 1024);
    EXPECT_EQ(FilmGrainSheetSize(640, 448), 1024);
    EXPECT_EQ(FilmGrainSheetSize(512, 300), 512);
    EXPECT_EQ(FilmGrainSheetSize(0, 0), 512);
    EXPECT_EQ(FilmGrainSheetSize(3840, 2160), 2048);
}

TEST(FilmGrain, SheetIsDeterministicPerStrengths) {
    std::vector<uint8_t> a, b, c;
    FilmGrainTexels(64, 128, 90, &a);
    FilmGrainTexels(64, 128, 90, &b);
    FilmGrainTexels(64, 120, 90, &c);
    ASSERT_EQ(a.size(), 64u * 64u * 4u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    // alpmx 128: palette entries 0..127, alpha 0 to 254 in steps of 2.
    std::set<int> alphas;
    for (size_t i = 0; i < a.size(); i += 4) {
        EXPECT_EQ(a[i], a[i + 1]);
        EXPECT_EQ(a[i], a[i + 2]);
        EXPECT_LT(a[i], 90);
        alphas.insert(a[i + 3]);
    }
    EXPECT_EQ(*alphas.begin() % 2, 0);
    EXPECT_LE(*alphas.rbegin(), 254);
    for (int alpha : alphas) EXPECT_EQ(alpha % 2, 0) << alpha;
    EXPECT_GT(alphas.size(), 100u);

    // alpmx 0: every texel is palette entry 0 (alpha 0).
    FilmGrainTexels(512, 0, 200, &a);
    for (size_t i = 0; i < a.size(); i += 4) {
        ASSERT_EQ(a[i + 3], 0);
        ASSERT_EQ(a[i], a[0]);
    }
}

TEST(FilmGrain, BeginWithoutDeviceDrawsTheGamesSheet) {
    VantorRendererTest::StartWithoutDevice();
    EXPECT_EQ(Vantor_RendererFilmGrainBegin(128, 64), 0);
    EXPECT_FALSE(g_renderer.film_grain.active);
    Vantor_RendererFilmGrainEnd();
}

class FinderMaskTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        Vantor_RendererSetFinderMask(1, 0.75f, 0.45f, 0.55f, 1.0f);
    }
    // The viewfinder slot, given a fake texture as a frame begin would.
    void GiveSlotTexture() {
        const int32_t slot = DeclareCaptureSlot(0xFFFFFFFDu, 640, 448);
        ASSERT_GE(slot, 0);
        g_renderer.captures.slots[slot].texture = MakeFakeTexture(0, 0);
        g_renderer.captures.slots[slot].texture_width = 1280;
        g_renderer.captures.slots[slot].texture_height = 720;
    }
};

TEST_F(FinderMaskTest, SurroundOnlyWhereTheViewExceedsTheClearRectangle) {
    // The first frame only declares the slot.
    g_view_extend_x = 1.2444f;
    Vantor_RendererDrawFinderMask(128, 0, 0);
    EXPECT_TRUE(g_draws.empty());
    GiveSlotTexture();

    struct Case {
        float ex, ey, scale;
        bool drawn;
    };
    // A view exactly the 640x448 frame (aspect "original", or a 10:7
    // window) shows no surround at scale 1; a 16:9 view and a 4:3 window
    // under "auto" (taller by 1.0714) do.
    const Case cases[] = {{1.0f, 1.0f, 1.0f, false},
                          {1.2444f, 1.0f, 1.0f, true},
                          {1.0f, 1.0714f, 1.0f, true},
                          {1.0f, 1.0f, 0.5f, true}};
    for (const Case& c : cases) {
        g_draws.clear();
        g_renderer.captures.points.clear();
        g_view_extend_x = c.ex;
        g_view_extend_y = c.ey;
        Vantor_RendererSetFinderMask(1, 0.75f, 0.45f, 0.55f, c.scale);
        Vantor_RendererDrawFinderMask(128, 0, 0);
        ASSERT_EQ(g_draws.size(), c.drawn ? 1u : 0u) << c.ex << " " << c.ey << " " << c.scale;
        if (!c.drawn) continue;
        const DrawCommand& command = g_draws[0];
        EXPECT_TRUE(command.finder_mask);
        EXPECT_EQ(command.scissor[2], 0);
        EXPECT_FLOAT_EQ(command.finder_params[0][2], 320.0f * c.scale);
        EXPECT_FLOAT_EQ(command.finder_params[1][1], 0.45f);
        EXPECT_FLOAT_EQ(command.finder_params[1][2], 32.0f * 0.75f / (640.0f * c.ex));
        EXPECT_FLOAT_EQ(Vertex(command, 0).r, 0.55f);
        ASSERT_EQ(g_renderer.captures.points.size(), 1u);
        EXPECT_TRUE(g_renderer.captures.points[0].every_present);
        EXPECT_EQ(g_renderer.captures.points[0].draw_index, 0u);
        EXPECT_EQ(g_renderer.captures.points[0].source_slot, -1);
    }
    // Off, or nothing to do.
    g_draws.clear();
    g_view_extend_x = 1.2444f;
    g_view_extend_y = 1.0f;
    Vantor_RendererSetFinderMask(1, 0.0f, 0.0f, 0.0f, 1.0f);
    Vantor_RendererDrawFinderMask(128, 0, 0);
    Vantor_RendererSetFinderMask(0, 0.75f, 0.45f, 0.55f, 1.0f);
    Vantor_RendererDrawFinderMask(128, 0, 0);
    Vantor_RendererSetFinderMask(1, 0.75f, 0.45f, 0.55f, 1.0f);
    Vantor_RendererDrawFinderMask(0, 0, 0);
    EXPECT_TRUE(g_draws.empty());
}

TEST_F(RecordingTest, RoomGlowDrawsNothingInItsFirstFrame) {
    g_room_glow_requested = false;
    const VantorRoomGlow request{{255, 200, 160, 128}, 64, 89.6f, 62.72f, {1.4f, 2.044f, 2.38f}};
    Vantor_RendererDrawRoomGlow(&request);
    EXPECT_TRUE(g_room_glow_requested);  // the next frame begin makes the buffers
    EXPECT_TRUE(g_draws.empty());
    EXPECT_TRUE(g_room_glow_requests.empty());
}

TEST(RoomGlow, BufferSize) {
    uint32_t w = 0, h = 0;
    RoomGlowSize(1280, 720, &w, &h);
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 180u);
    RoomGlowSize(641, 449, &w, &h);
    EXPECT_EQ(w, 161u);
    EXPECT_EQ(h, 113u);
    RoomGlowSize(7680, 4320, &w, &h);  // 1920x1080 scaled to a longer side of 1280
    EXPECT_EQ(w, 1280u);
    EXPECT_EQ(h, 720u);
}

TEST(RoomGlow, PassBlocks) {
    const VantorRoomGlow request{{255, 300, -5, 128}, 64, 89.6f, 62.72f, {1.4f, 0.0f, 2.38f}};
    float blocks[60];
    ASSERT_TRUE(RoomGlowBlocks(request, 1280, 896, 320, 224, 1.0f, 1.0f, blocks));
    // a4 = (320 - 179.2) / 640 = 0.22: 2 render pixels per frame pixel / 0.22.
    const float px = 1280.0f / 640.0f / 0.22f;
    EXPECT_FLOAT_EQ(blocks[0], 1.0f / 1280.0f);
    EXPECT_NEAR(blocks[2], px, 1e-4);
    EXPECT_EQ(blocks[4], 5.0f);  // ceil(9.09 / 2)
    EXPECT_FLOAT_EQ(blocks[8], 1.0f);
    EXPECT_FLOAT_EQ(blocks[9], 1.0f);  // clamped to 255
    EXPECT_FLOAT_EQ(blocks[10], 0.0f);
    // Horizontal pass of the first radius, then vertical.
    const float sx = 1.4f * 0.994987f / 0.22f * 320.0f / 640.0f;
    EXPECT_FLOAT_EQ(blocks[12], 1.0f / 320.0f);
    EXPECT_NEAR(blocks[14], sx, 1e-4);
    EXPECT_EQ(blocks[15], 1.0f);
    EXPECT_EQ(blocks[16], std::ceil(3.0f * sx));
    EXPECT_FLOAT_EQ(blocks[21], 1.0f / 224.0f);
    EXPECT_FLOAT_EQ(blocks[23], 64.0f * 8.0f / 128.0f);
    // A radius of 0 blurs with no taps.
    EXPECT_EQ(blocks[28 + 4], 0.0f);
    EXPECT_EQ(blocks[36 + 4], 0.0f);
    // Insets that leave nothing of the picture skip the passes.
    VantorRoomGlow wide = request;
    wide.inset_x = 160.0f;
    EXPECT_FALSE(RoomGlowBlocks(wide, 1280, 896, 320, 224, 1.0f, 1.0f, blocks));
}

}  // namespace
