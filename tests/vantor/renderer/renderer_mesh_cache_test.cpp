// The mesh arenas and the mesh cache's budgets, identities and eviction
// order, on a renderer without a device (arena pages without buffers).
#include <cstring>
#include <vector>

#include "renderer_draw_fixture.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace RendererMeshCacheCases {

namespace {

using namespace RendererDrawFixture;

constexpr uint64_t kMiB = 1ull << 20;

uint64_t g_fake_now = 1000;
uint64_t FakeCounter() { return g_fake_now; }
uint64_t FakeFrequency() { return 1000000; }

TEST(MeshArenas, PagesAreRefusedBeyondTheArenaBudget) {
    ReleaseMeshArena(g_renderer.mesh_cache.vertex_arena);
    ReleaseMeshArena(g_renderer.mesh_cache.index_arena);
    AppendMeshArenaPage(g_renderer.mesh_cache.vertex_arena, 64 * kMiB, nullptr);
    AppendMeshArenaPage(g_renderer.mesh_cache.index_arena, 32 * kMiB, nullptr);
    EXPECT_TRUE(MeshArenaPageAllowed(32 * kMiB));   // 96 MiB held
    EXPECT_FALSE(MeshArenaPageAllowed(64 * kMiB));  // more than 64 MiB held
    EXPECT_FALSE(MeshArenaPageAllowed(16));
    AppendMeshArenaPage(g_renderer.mesh_cache.index_arena, 16, nullptr);
    EXPECT_FALSE(MeshArenaPageAllowed(32 * kMiB));  // 96 MiB + 16
    ReleaseMeshArena(g_renderer.mesh_cache.vertex_arena);
    ReleaseMeshArena(g_renderer.mesh_cache.index_arena);
    AppendMeshArenaPage(g_renderer.mesh_cache.vertex_arena, 64 * kMiB, nullptr);
    EXPECT_TRUE(MeshArenaPageAllowed(64 * kMiB));  // exactly 64 MiB held
    ReleaseMeshArena(g_renderer.mesh_cache.vertex_arena);
    EXPECT_EQ(MeshArenaBytes(), 0u);
}

TEST(MeshArenas, BestFitSlicesAndMergedReleases) {
    MeshArena arena{SDL_GPU_BUFFERUSAGE_VERTEX, "test", {}, 0};
    MeshArenaSlice none;
    EXPECT_FALSE(AllocateMeshArenaSlice(arena, 16, &none));  // no page
    AppendMeshArenaPage(arena, 1024, nullptr);
    MeshArenaPage& page = arena.pages.front();
    MeshArenaSlice a, b, c;
    ASSERT_TRUE(AllocateMeshArenaSlice(arena, 1, &a));
    EXPECT_EQ(a.size, 16u);
    EXPECT_EQ(a.offset, 0u);
    ASSERT_TRUE(AllocateMeshArenaSlice(arena, 40, &b));
    EXPECT_EQ(b.size, 48u);
    ASSERT_TRUE(AllocateMeshArenaSlice(arena, 16, &c));
    EXPECT_FALSE(AllocateMeshArenaSlice(arena, 0, &none));
    EXPECT_FALSE(AllocateMeshArenaSlice(arena, 2048, &none));
    // Three adjacent slices given back in any order leave one free range.
    FreeMeshArenaSlice(&b);
    FreeMeshArenaSlice(&a);
    FreeMeshArenaSlice(&c);
    EXPECT_EQ(c.page, nullptr);
    ASSERT_EQ(page.free_ranges.size(), 1u);
    EXPECT_EQ(page.free_ranges[0].size, 1024u);

    // Free ranges of 64, 32 and 32 bytes: 20 bytes take the first 32.
    page.free_ranges = {{0, 64}, {128, 32}, {256, 32}};
    MeshArenaSlice d;
    ASSERT_TRUE(AllocateMeshArenaSlice(arena, 20, &d));
    EXPECT_EQ(d.offset, 128u);
    EXPECT_EQ(d.size, 32u);
    ASSERT_EQ(page.free_ranges.size(), 2u);
    EXPECT_EQ(page.free_ranges[1].offset, 256u);
    // A slice beyond its page is not given back.
    MeshArenaSlice beyond{&page, 1020, 16};
    FreeMeshArenaSlice(&beyond);
    EXPECT_EQ(page.free_ranges.size(), 2u);
    ReleaseMeshArena(arena);
}

class MeshCacheTest : public RecordingTest {
protected:
    void SetUp() override {
        VantorRendererTest::SetMeshCacheClock(FakeCounter, FakeFrequency);
        RecordingTest::SetUp();
        g_renderer.mesh_cache.available = true;
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
        const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0};
        Vantor_RendererSet3DViewProjection(view, projection);
    }
    void TearDown() override {
        RecordingTest::TearDown();
        g_renderer.mesh_cache.available = false;
        VantorRendererTest::SetMeshCacheClock(nullptr, nullptr);
    }
    void NextFrame() {
        Vantor_RendererEndFrame();
        Vantor_RendererBeginFrame();
    }
    int Draw(uint64_t owner, uint64_t id) {
        const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const float texcoords[6] = {0, 0, 1, 0, 0, 1};
        const float normals[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        const uint32_t indices[3] = {0, 1, 2};
        const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        return Vantor_RendererDrawIndexedMesh(owner, id, 1, 1, nullptr, positions, texcoords, normals, nullptr, 3,
                                              indices, 3, world, nullptr, nullptr);
    }
};

TEST_F(MeshCacheTest, ProbesReserveWithinTheFrameBudget) {
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(0, 1, 1, 1, 3), 0);  // no owner
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(7, 1, 1, 3, 3), 0);  // no such kind
    // 17,476 kind-1 vertices are 2,097,120 build bytes: within 2 MiB.
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(7, 1, 1, 1, 17476), 0);
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(7, 1, 1, 1, 17476), 0);  // reserved already
    NextFrame();
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(7, 1, 1, 1, 17477), -2);
    NextFrame();
    for (uint64_t id = 1; id <= 4; ++id) EXPECT_EQ(Vantor_RendererHasIndexedMesh(7, id, 1, 1, 3), 0) << id;
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(7, 5, 1, 1, 3), -2);  // a fifth reservation
    NextFrame();
    // One millisecond after the frame's first probe, once one is reserved.
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(7, 1, 1, 1, 3), 0);
    g_fake_now += 1000;
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(7, 2, 1, 1, 3), -2);
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(7, 3, 1, 1, 0), -2);
}

TEST_F(MeshCacheTest, EntriesAreBuiltFromReservationsAndGoStaleWithTheirOwner) {
    EXPECT_EQ(Draw(9, 1), 0);  // no reservation
    ASSERT_EQ(Vantor_RendererHasIndexedMesh(9, 1, 1, 1, 3), 0);
    ASSERT_EQ(Draw(9, 1), 1);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    EXPECT_TRUE(g_renderer.frame.draws[0].mesh);
    ASSERT_NE(g_renderer.frame.draws[0].mesh_entry, nullptr);
    EXPECT_EQ(g_renderer.frame.draws[0].mesh_entry->index_count, 3u);
    EXPECT_EQ(MeshCacheBytes(), 2u * (3 * 48 + 3 * 4));
    EXPECT_EQ(MeshCacheEntriesWaiting(), 1u);
    NextFrame();
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(9, 1, 1, 1, 3), 1);  // built, not yet uploaded
    EXPECT_EQ(Draw(9, 1), 1);
    const MeshCacheEntry fresh = *g_renderer.frame.draws[0].mesh_entry;
    NextFrame();

    // Invalidation makes the owner's entries stale: probes miss.
    Vantor_RendererInvalidateMeshCache(9);
    EXPECT_EQ(Vantor_RendererHasIndexedMesh(9, 1, 1, 1, 3), 0);
    MeshCacheEntry stale = fresh;
    MeshCacheEntry recent = fresh;
    recent.key.generation = 1;
    recent.last_used = 100;
    stale.last_used = 1000;
    EXPECT_TRUE(PreferMeshCacheVictim(stale, recent));  // stale goes first whatever its use
    EXPECT_FALSE(PreferMeshCacheVictim(recent, stale));
    MeshCacheEntry older = recent;
    older.last_used = 50;
    EXPECT_TRUE(PreferMeshCacheVictim(older, recent));
    EXPECT_FALSE(PreferMeshCacheVictim(recent, recent));
    // Twice: generation 1 is stale too.
    Vantor_RendererInvalidateMeshCache(9);
    MeshCacheEntry current = recent;
    current.key.generation = 2;
    current.last_used = 0;
    EXPECT_TRUE(PreferMeshCacheVictim(recent, current));
}

// An animated entry whose draw cannot use its upload is streamed with the
// colours the animated-lit shader would give: ambient, a directional light
// and a point light (the spot lane is off by its kind bit), clamped to
// 255/128; alpha the material's. A block without its lit bit gives white.
TEST_F(MeshCacheTest, StreamedAnimatedDrawsAreLitOnTheCpu) {
    VantorLightState lit{};
    lit.words[LightBlock::kKindsWord] = 2;  // points only
    lit.words[LightBlock::kLitWord] = 1;
    lit.words[LightBlock::kSpotCountWord] = 1;
    lit.words[LightBlock::kPointCountWord] = 1;
    const auto set = [&](int k, float x, float y, float z, float w) {
        const float v[4] = {x, y, z, w};
        SetLightVector(lit, k, v);
    };
    set(LightBlock::kAmbient, 16, 32, 64, 0);
    set(LightBlock::kDirDirection, 0, 0, 1, 0);
    set(LightBlock::kDirDiffuse, 64, 0, 0, 64);
    set(LightBlock::kPointPosition, 1, 0, 2, 1);
    set(LightBlock::kPointDiffuse, 0, 128, 0, 0);
    set(LightBlock::kPointSpecular, 0, 0, 200, 0);
    set(LightBlock::kPointPower, 2, 0, 0, 0);
    set(LightBlock::kSpotPosition, 1, 0, 2, 1);
    set(LightBlock::kSpotDiffuse, 1000, 1000, 1000, 0);
    set(LightBlock::kSpotCone, 1, 0, 1, 0);
    VantorLightState unlit = lit;
    unlit.words[LightBlock::kLitWord] = 0;

    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float texcoords[6] = {0, 0, 1, 0, 0, 1};
    const float normals[9] = {0, 0, 1, 0, 0, 2, 0, 0, 1};  // the second one is normalised
    const uint32_t indices[3] = {0, 1, 2};
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};  // moved by x + 1
    for (uint64_t id : {1, 2}) {
        ASSERT_EQ(Vantor_RendererHasIndexedMesh(11, id, 1, 2, 3), 0);
        ASSERT_EQ(Vantor_RendererDrawIndexedMesh(11, id, 1, 2, nullptr, positions, texcoords, normals, nullptr, 3,
                                                 indices, 3, world, id == 1 ? &lit : &unlit, nullptr),
                  1);
        g_renderer.frame.draws.back().mesh_entry->resident = true;
    }
    const size_t first = g_renderer.frame.vertices.size();
    // The frame's animated vertices failed to upload.
    EXPECT_TRUE(RecordMeshCacheUploads(nullptr, true, false, true, false));
    ASSERT_EQ(g_renderer.frame.vertices.size(), first + 6);
    EXPECT_FALSE(g_renderer.frame.draws[g_renderer.frame.draws.size() - 2].mesh);

    // World positions (1, 0, 0), (2, 0, 0), (1, 1, 0): the point light is
    // 2 above the first (t = 2 / 4 * 2 = 1) and at q = 5 from the others
    // (t = 0.8, t^4 = 0.4096).
    const float expected[3][4] = {{80 / 128.0f, 160 / 128.0f, 255 / 128.0f, 0.5f},
                                  {80 / 128.0f, (32 + 0.8f * 128) / 128.0f, (64 + 0.4096f * 200) / 128.0f, 0.5f},
                                  {80 / 128.0f, (32 + 0.8f * 128) / 128.0f, (64 + 0.4096f * 200) / 128.0f, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        const SpriteVertex& v = g_renderer.frame.vertices[first + i];
        EXPECT_NEAR(v.r, expected[i][0], 1e-5f) << i;
        EXPECT_NEAR(v.g, expected[i][1], 1e-5f) << i;
        EXPECT_NEAR(v.b, expected[i][2], 1e-5f) << i;
        EXPECT_NEAR(v.a, expected[i][3], 1e-6f) << i;
        EXPECT_EQ(v.x, positions[3 * i]) << i;  // local positions: the clip matrix places them
        EXPECT_EQ(v.u, texcoords[2 * i]) << i;
        const SpriteVertex& white = g_renderer.frame.vertices[first + 3 + i];
        EXPECT_EQ(white.r, 1.0f);
        EXPECT_EQ(white.g, 1.0f);
        EXPECT_EQ(white.b, 1.0f);
        EXPECT_EQ(white.a, 1.0f);
    }
}

}  // namespace

}  // namespace RendererMeshCacheCases
