// The sky layer: its pack is ready on the first draw after its load; the
// layer then draws a grid of quads in the listed areas (or beside a listed
// neighbour), never in the dream world, scrolling its texture even while a
// downward look hides it.
#include "game/effect/effect_sora.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/effect/effect.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "support/graph3d_layer.h"
#include "support/map_room.h"
#include "support/system_heap.h"
#include "tests/game/effect/screen_filter_fixture.h"

namespace effect_sora_testCases {

using namespace ScreenFilterFixture;

TEST(EffSora, WithoutItsFileNothingIsLoadedOrReady) {
    TestSystemHeapEnsure();
    EffSoraLoadReq();  // no file table here: size none
    EXPECT_EQ(sora_pk, nullptr);
    EXPECT_EQ(sora_load_id, -1);
    EXPECT_EQ(EffSoraIsLoadEnd(), 0);
    EXPECT_EQ(sora_ready, 0);
}

TEST(EffSora, APackWithoutALoadRunningIsReadyAndTheReleaseClearsIt) {
    TestSystemHeapEnsure();
    sora_pk = EFFECT_MALLOC(64);
    ASSERT_NE(sora_pk, nullptr);
    sora_load_id = -1;
    EXPECT_EQ(EffSoraIsLoadEnd(), 1);
    EXPECT_EQ(sora_ready, 1);
    EffSoraRelease();
    EXPECT_EQ(sora_pk, nullptr);
    EXPECT_EQ(sora_load_id, -1);
    EXPECT_EQ(sora_ready, 0);
}

TEST(EffSora, TheTextureNamedFollowsItsNumberAndTheTableListsFiveAreas) {
    EffSoraTexSend(1);
    EXPECT_EQ(sora_tex0, SORA_TEX0_1);
    EffSoraTexSend(7);
    EXPECT_EQ(sora_tex0, SORA_TEX0);
    for (const int area : {6, 9, 10, 34, 35}) EXPECT_EQ(EffObjBufTblIsSet(area), 1) << area;
    for (const int area : {-1, 0, 5, 36}) EXPECT_EQ(EffObjBufTblIsSet(area), 0) << area;
}

class SoraLayer : public ScreenFilterTest {
protected:
    void SetUp() override {
        ScreenFilterTest::SetUp();
        TestSystemHeapEnsure();
        TestData::StartGraph3d(0.0f, 0.0f, -100.0f);  // level, looking along +z
        TestData::MapNoRooms();
        world = ingame_wrk.world;
        ingame_wrk.world = 0;
        MapAreaNoSet(6);
        EffSoraRelease();
        sora_pk = EFFECT_MALLOC(64);
        ASSERT_NE(sora_pk, nullptr);
        std::memset(sora_pk, 0, 64);
        sora_scroll = 0;
    }
    void TearDown() override {
        EffSoraRelease();
        ingame_wrk.world = world;
        MapAreaNoSet(-1);
        TestData::MapNoRooms();
        ScreenFilterTest::TearDown();
    }
    // The quads one frame of the layer draws.
    size_t Frame() {
        const size_t before = Draws();
        EffSoraDraw();
        return Draws() - before;
    }
    uint8_t world = 0;
};

TEST_F(SoraLayer, ThePackIsMarkedReadyFirstAndTheLayerDrawsFromTheNextFrame) {
    EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(sora_ready, 1);
    EXPECT_EQ(sora_scroll, 0) << "nothing stepped before the pack is ready";
    const size_t quads = Frame();
    ASSERT_GT(quads, 0u);
    EXPECT_LE(quads, 22u * 22u);
    EXPECT_EQ(sora_cur, &sora_dat);
    EXPECT_EQ(sora_scroll, 1);
    // Each cell spans 355 sixteenths of a texel of the 128-texel texture
    // both ways, with the layer's alpha, and goes with the sky camera.
    const DrawCommand& d = g_renderer.frame.draws.back();
    float u_lo = 1e9f, u_hi = -1e9f, v_lo = 1e9f, v_hi = -1e9f;
    for (uint32_t i = 0; i < d.vertex_count; ++i) {
        const SpriteVertex& v = Vertex(d, i);
        u_lo = std::min(u_lo, v.u), u_hi = std::max(u_hi, v.u);
        v_lo = std::min(v_lo, v.v), v_hi = std::max(v_hi, v.v);
        EXPECT_NEAR(v.a * 128.0f, 90.0f, 0.5f);
    }
    EXPECT_NEAR((u_hi - u_lo) * 128.0f, 355.0f / 16.0f, 0.01f);
    EXPECT_NEAR((v_hi - v_lo) * 128.0f, 355.0f / 16.0f, 0.01f);
    EXPECT_TRUE(d.wrap);
    EXPECT_EQ(d.blend_mode, kBlendNormal);
}

TEST_F(SoraLayer, OnlyListedAreasOrTheirNeighboursShowTheSkyAndNeverTheDreamWorld) {
    Frame();  // ready
    ingame_wrk.world = 1;
    EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(sora_cur, nullptr);
    ingame_wrk.world = 0;
    MapAreaNoSet(-1);
    EXPECT_EQ(Frame(), 0u);
    MapAreaNoSet(5);
    EXPECT_EQ(Frame(), 0u) << "area 5 is not listed and no neighbour is resident";
    TestData::MapResidentRoom(0, 5);
    TestData::MapResidentRoom(1, 9);
    EXPECT_GT(Frame(), 0u) << "the neighbour in the other buffer is listed";
    EXPECT_EQ(sora_scroll, 1) << "the scroll runs only while the layer is drawn";
}

TEST_F(SoraLayer, ALookDownwardHidesTheSkyButTheScrollRunsAndWraps) {
    Frame();  // ready
    TestData::StartGraph3d(0.0f, -100.0f, -10.0f);  // high above, looking steeply down
    sora_scroll = sora_dat.period - 1;
    EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(sora_scroll, 0) << "wrapped after one period";
    EXPECT_EQ(sora_cur, &sora_dat);
}

}  // namespace effect_sora_testCases
