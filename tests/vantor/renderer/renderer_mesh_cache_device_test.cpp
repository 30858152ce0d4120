// The mesh cache on a real device (Mesa's software Vulkan under the test
// display): an entry is uploaded into the arenas by the present that first
// draws it and drawn from there; an entry without data blocks its key.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/device_skip.h"

#include <cstdlib>
#include <vector>

#include "renderer_draw_fixture.h"
#include "support/child.h"

namespace {

using namespace RendererDrawFixture;

// The build budget of a frame is measured on this clock: held still, so a
// slow machine (or a sanitized build) does not run a frame out of time.
uint64_t StillCounter() { return 1; }
uint64_t StillFrequency() { return 1000000; }

class MeshCacheDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
        if (TestChild::RunsApart()) return;  // the case starts the device in a copy
        VantorRendererTest::SetMeshCacheClock(StillCounter, StillFrequency);
        ASSERT_TRUE(StartRendererOnDevice());
        ASSERT_TRUE(g_renderer.mesh_cache.available);
        ResetGsState();
        g_renderer.gs.ztst = kDepthGequal;
    }
    void TearDown() override {
        if (TestChild::RunsApart()) return;
        VantorRendererTest::SetMeshCacheClock(nullptr, nullptr);
    }
    void Begin() {
        Vantor_RendererBeginFrame();
        // Clip w is the depth z; clip z 0.5.
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0};
        Vantor_RendererSet3DViewProjection(view, projection);
    }
    // A red pair of triangles (both windings) over the middle of the frame.
    int Draw(uint64_t id, const uint32_t* indices) {
        const float positions[9] = {-4, -4, 2, 4, -4, 2, 0, 4, 2};
        const float texcoords[6] = {0, 0, 0, 0, 0, 0};
        const float normals[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        const float colours[12] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
        const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        return Vantor_RendererDrawIndexedMesh(5, id, 1, 1, nullptr, positions, texcoords, normals, colours, 3,
                                              indices, 6, world, nullptr, nullptr);
    }
};

TEST_F(MeshCacheDevice, EntriesAreUploadedOnceAndDrawnFromTheArenas) {
    TEST_CASE_APART();
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 1};
    Begin();
    ASSERT_EQ(Vantor_RendererHasIndexedMesh(5, 1, 1, 1, 3), 0);
    ASSERT_EQ(Draw(1, indices), 1);
    std::shared_ptr<MeshCacheEntry> entry = g_renderer.frame.draws.back().mesh_entry;
    Vantor_RendererEndFrame();
    EXPECT_TRUE(entry->resident);
    EXPECT_NE(entry->vertex_buffer, nullptr);
    std::vector<uint8_t> screen = ReadScreen();
    const uint8_t* centre = &screen[(224 * 640 + 320) * 4];
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 40);

    // Drawn again from the arenas, without a new build.
    Begin();
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(5, 1, 1, 1, 3), 1);
    ASSERT_EQ(Draw(1, indices), 1);
    EXPECT_EQ(g_renderer.frame.draws.back().mesh_entry, entry);
    Vantor_RendererEndFrame();
    screen = ReadScreen();
    EXPECT_GT(screen[(224 * 640 + 320) * 4], 200);
    entry.reset();
}

TEST_F(MeshCacheDevice, AnEntryWithoutDataBlocksItsKeyFor120Frames) {
    TEST_CASE_APART();
    const uint32_t outside[6] = {3, 4, 5, 3, 5, 4};  // every triangle left out
    Begin();
    ASSERT_EQ(Vantor_RendererHasIndexedMesh(5, 2, 1, 1, 3), 0);
    ASSERT_EQ(Draw(2, outside), 1);
    EXPECT_EQ(g_renderer.frame.draws.back().mesh_entry->dropped_triangles, 2u);
    const uint64_t disabled_in = g_renderer.mesh_cache.frame;
    Vantor_RendererEndFrame();
    for (int n = 1; n < 120; ++n) {
        Begin();
        EXPECT_EQ(Vantor_RendererHasIndexedMesh(5, 2, 1, 1, 3), -2) << n;
        Vantor_RendererEndFrame();
    }
    Begin();
    EXPECT_EQ(g_renderer.mesh_cache.frame, disabled_in + 120);
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(5, 2, 1, 1, 3), 0);
    Vantor_RendererEndFrame();
}

// An animated entry whose upload is deferred (a fifth one waiting in its
// frame) is streamed, lit on the CPU; drawn from the arenas the next frame,
// the animated-lit shader lights it: the two pictures agree.
TEST_F(MeshCacheDevice, StreamedAnimatedMeshesMatchTheShader) {
    TEST_CASE_APART();
    VantorLightState light{};
    light.words[LightBlock::kKindsWord] = 2;
    light.words[LightBlock::kLitWord] = 1;
    light.words[LightBlock::kPointCountWord] = 1;
    const auto set = [&](int k, float x, float y, float z, float w) {
        const float v[4] = {x, y, z, w};
        SetLightVector(light, k, v);
    };
    set(LightBlock::kAmbient, 20, 30, 40, 0);
    set(LightBlock::kDirDirection, 0, 0, -1, 0);
    set(LightBlock::kDirDiffuse, 40, 20, 0, 128);
    set(LightBlock::kPointPosition, 0, 0, 0, 1);
    set(LightBlock::kPointDiffuse, 0, 60, 30, 0);
    set(LightBlock::kPointSpecular, 10, 10, 10, 0);
    set(LightBlock::kPointPower, 2, 0, 0, 0);
    const auto draw = [&](uint64_t id, float x) {
        const float positions[9] = {-4, -4, 2, 4, -4, 2, 0, 4, 2};
        const float texcoords[6] = {0, 0, 0, 0, 0, 0};
        const float normals[9] = {0, 0, -1, 0, 0, -1, 0, 0, -1};
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 1};
        const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1};
        return Vantor_RendererDrawIndexedMesh(6, id, 1, 2, nullptr, positions, texcoords, normals, nullptr, 3, indices,
                                              6, world, &light, nullptr);
    };
    // Four entries built but not drawn, so still waiting for their upload.
    Begin();
    for (uint64_t id = 1; id <= 4; ++id) {
        ASSERT_EQ(Vantor_RendererHasIndexedMesh(6, id, 1, 2, 3), 0);
        ASSERT_EQ(draw(id, 1000), 1);
        g_renderer.frame.draws.pop_back();
    }
    Vantor_RendererEndFrame();

    Begin();
    for (uint64_t id = 1; id <= 4; ++id) ASSERT_EQ(draw(id, 1000), 1);
    ASSERT_EQ(Vantor_RendererHasIndexedMesh(6, 9, 1, 2, 3), 0);
    ASSERT_EQ(draw(9, 0), 1);
    std::shared_ptr<MeshCacheEntry> entry = g_renderer.frame.draws.back().mesh_entry;
    Vantor_RendererEndFrame();
    EXPECT_FALSE(entry->resident);
    const std::vector<uint8_t> streamed = ReadScreen();

    Begin();
    ASSERT_EQ(draw(9, 0), 1);
    Vantor_RendererEndFrame();
    EXPECT_TRUE(entry->resident);
    const std::vector<uint8_t> shaded = ReadScreen();
    entry.reset();

    const size_t centre = (224 * 640 + 320) * 4;
    for (int a = 0; a < 4; ++a) EXPECT_NEAR(streamed[centre + a], shaded[centre + a], 2) << a;
    // Drawn and lit, not white.
    EXPECT_GT(streamed[centre + 1], 100);
    for (int a = 0; a < 3; ++a) EXPECT_LT(streamed[centre + a], 250) << a;
}

}  // namespace
