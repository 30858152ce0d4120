// Mesh streams, resident-mesh draws, shadow episodes and visibility probe
// queries, recorded by a renderer without a device.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "renderer_draw_fixture.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace RendererMeshesCases {

namespace {

using namespace RendererDrawFixture;

// Elements 12 to 14 of a matrix hold the translation and elements 3, 7, 11 and 15 its w column.
// Products are built as MulMatrix4(out, world, view_projection), in that order.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Filled by CollectLog while a MeshTest case runs and emptied in MeshTest::SetUp, so LogCount sees
// only the lines of the current case.
std::vector<std::string> g_log;
void CollectLog(void*, int, SDL_LogPriority, const char* message) { g_log.emplace_back(message); }

// The non-zero word 2 is what makes a stream count as lit here; a state of zeros is drawn unlit.
// Word 10 only makes states with different tags differ in content, so that they get separate
// entries in frame.fragment_lights.
VantorLightState LitState(uint32_t tag) {
    VantorLightState state{};
    state.words[2] = 1;
    state.words[10] = tag;
    return state;
}

// Gives each case a camera, zeroed counters, no shadow episodes and a captured log, all on the
// global g_renderer. The cases then read the recorded commands and vertices straight from
// g_renderer.frame.
class MeshTest : public RecordingTest {
protected:
    // The base set-up runs first because the rest changes the renderer state it prepares. The log
    // is redirected last, so messages from the set-up itself are not collected.
    void SetUp() override {
        RecordingTest::SetUp();
        // A camera looking down -z with a reversed-depth projection.
        const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0.1f, 0};
        // With the identity as view, world and view space are the same. A point (x, y, z) gets
        // clip (x, y, 0.1, -z): at z = -2 the depth is 0.1 / 2 = 0.05, at z = -1 it is 0.1, so
        // nearer points have the larger depth.
        Vantor_RendererSet3DViewProjection(kIdentity, projection);
        g_renderer.stats.counters = WindowCounters{};
        Vantor_RendererShadowReset();
        g_log.clear();
        SDL_SetLogOutputFunction(CollectLog, nullptr);
    }
    // SDL's own output function goes back in before the base tear-down, so later messages no
    // longer reach g_log.
    void TearDown() override {
        SDL_SetLogOutputFunction(SDL_GetDefaultLogOutputFunction(), nullptr);
        RecordingTest::TearDown();
    }

    // One triangle with the given corner data.
    static void Triangle(int stream, const float* p0, const float* normal = nullptr, const float* colour = nullptr,
                         float alpha = 1.0f) {
        static const float p1[3] = {1, 0, -2}, p2[3] = {0, 1, -2};
        // The corners carry pointers, and a null normal or colour stands for a missing one. Only
        // the first corner has the uneven texture coordinates 0.25 and 0.75, by which a case can
        // recognise it in the recorded vertices.
        const VantorMeshCorner corners[3] = {{p0, normal, colour, 0.25f, 0.75f, alpha},
                                             {p1, normal, colour, 1, 0, alpha},
                                             {p2, normal, colour, 0, 1, alpha}};
        Vantor_RendererAppendMeshTriangle(stream, corners);
    }

    // Takes the announced vertex count, which caps what the stream accepts, and returns the
    // stream's id or 0 when the open is refused.
    static int Open(int vertices, const float* matrix = kIdentity, const VantorLightState* light = nullptr) {
        return Vantor_RendererBeginMeshStream(nullptr, vertices, matrix, light, nullptr);
    }

    // Counts lines that contain the text, so a line with several matches still counts once.
    static size_t LogCount(const char* part) {
        size_t n = 0;
        for (const std::string& line : g_log) n += line.find(part) != std::string::npos;
        return n;
    }
};

const float kP0[3] = {0, 0, -2};

// An open needs a positive count of whole triangles, a matrix, a valid camera and no other open
// stream. Each refusal returns 0, which is why 0 can never be a stream id.
TEST_F(MeshTest, OpenRefusesBadCountsAndASecondStream) {
    for (int count : {0, 4, -3}) EXPECT_EQ(Open(count), 0) << count;
    EXPECT_EQ(Vantor_RendererBeginMeshStream(nullptr, 3, nullptr, nullptr, nullptr), 0);
    int marker = 0;
    const int stream = Open(3);
    ASSERT_NE(stream, 0);
    Vantor_RendererSetNextMeshStreamSource(&marker);
    EXPECT_EQ(Open(3), 0);
    // The refused open consumed the source.
    Vantor_RendererAbortMeshStream(stream);
    // This stream records a draw whose mesh_source is null, which shows that the marker did not
    // wait for the next successful open.
    const int next = Open(3);
    ASSERT_NE(next, 0);
    Triangle(next, kP0);
    Vantor_RendererCommitMeshStream(next);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    EXPECT_EQ(g_renderer.frame.draws[0].mesh_source, nullptr);

    // Without a camera nothing opens.
    g_renderer.cameras.valid = false;
    EXPECT_EQ(Open(3), 0);
    g_renderer.cameras.valid = true;
    // Ids wrap past 0.
    VantorRendererTest::SetNextMeshStreamToken(0xFFFFFFFFu);
    // The id comes back as an int, so the largest one reads as -1. Callers have to compare with 0
    // and must not take a negative value for a refusal.
    EXPECT_EQ(static_cast<uint32_t>(Open(3)), 0xFFFFFFFFu);
    AbortActiveMeshStream();
    // After 0xFFFFFFFF the counter skips 0 and continues with 1.
    EXPECT_EQ(Open(3), 1);
    AbortActiveMeshStream();
}

// Six vertices are announced and four triangles appended. The first and third are kept, the NaN
// one takes up no room, and the fourth finds the stream full: 4 submitted, 2 clipped, 6 vertices.
TEST_F(MeshTest, StreamVerticesAndCounts) {
    int marker = 0;
    Vantor_RendererSetNextMeshStreamSource(&marker);
    const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    const int stream = Open(6, matrix);
    ASSERT_NE(stream, 0);
    // Colour channels are limited to 0..2 and alpha to 0..1, with NaN becoming 1. So (5, NaN, -1)
    // with alpha 3 is stored as (2, 1, 0) with alpha 1.
    const float colour[3] = {5.0f, kNaN, -1.0f};
    Triangle(stream, kP0, nullptr, colour, 3.0f);
    const float bad[3] = {0, kNaN, 0};
    Triangle(stream, bad);  // dropped: a position that is no number
    Triangle(stream, kP0, nullptr, nullptr, kNaN);
    Triangle(stream, kP0);  // dropped: beyond the announced count
    // Neither an abort with id 0 nor a commit with another stream's id may close the open stream;
    // the commit with the right id still has to find it.
    Vantor_RendererAbortMeshStream(0);
    Vantor_RendererCommitMeshStream(stream + 1);
    Vantor_RendererCommitMeshStream(stream);
    Vantor_RendererCommitMeshStream(stream);  // stale id: nothing
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    const DrawCommand& c = g_renderer.frame.draws[0];
    EXPECT_EQ(c.vertex_count, 6u);
    EXPECT_TRUE(c.mesh_clipped);
    EXPECT_TRUE(c.mesh_transform);
    EXPECT_TRUE(c.depth_test);
    EXPECT_EQ(c.depth_compare, kDepthGequal);
    EXPECT_FALSE(c.mesh || c.resident || c.fragment_lit);
    EXPECT_EQ(c.mesh_source, &marker);
    EXPECT_EQ(c.texture, g_renderer.device.white_texture);
    EXPECT_EQ(std::memcmp(c.world_matrix, matrix, sizeof matrix), 0);
    float clip[16];
    // The comparison is bytewise, so the expected matrix must come from the same function with the
    // same operand order as the recorded one.
    MulMatrix4(clip, matrix, g_renderer.cameras.view_projection);
    EXPECT_EQ(std::memcmp(c.clip_matrix, clip, sizeof clip), 0);
    const SpriteVertex& v = Vertex(c, 0);
    EXPECT_EQ(v.u, 0.25f);
    EXPECT_EQ(v.v, 0.75f);
    EXPECT_EQ(v.normal[0], 0.0f);  // not lit: no normal
    EXPECT_EQ(v.r, 2.0f);
    EXPECT_EQ(v.g, 1.0f);
    EXPECT_EQ(v.b, 0.0f);
    EXPECT_EQ(v.a, 1.0f);
    // Vertices stay in local space and the command's clip matrix places them. Had the world matrix
    // been applied, z would be -2 * 2 + 3 = -1.
    EXPECT_EQ(v.z, -2.0f);
    EXPECT_EQ(v.w, 1.0f);
    // Vertex 3 is the first corner of the second kept triangle, the one appended after the dropped
    // NaN triangle.
    EXPECT_EQ(Vertex(c, 3).r, 1.0f);  // no colour: white
    EXPECT_EQ(Vertex(c, 3).a, 1.0f);  // NaN alpha
    EXPECT_EQ(g_renderer.stats.counters.mesh_triangles_submitted, 4);
    EXPECT_EQ(g_renderer.stats.counters.mesh_triangles_clipped, 2);
    EXPECT_EQ(g_renderer.stats.counters.direct_stream_vertices, 6u);
}

// Appended corners go into frame.vertices at once, before any commit, while the command appears
// only at the commit. A quad drawn in between would put its own vertices into the same list, so it
// is refused: the size stays 3.
TEST_F(MeshTest, OpenStreamBlocksOtherDrawsAndIsDroppedAtFrameEnd) {
    const int stream = Open(3);
    ASSERT_NE(stream, 0);
    Triangle(stream, kP0);
    const float corners[8] = {0, 0, 10, 0, 0, 10, 10, 10};
    const uint8_t colours[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    Vantor_RendererDrawSolidQuad(corners, colours);
    EXPECT_TRUE(g_renderer.frame.draws.empty());
    EXPECT_EQ(g_renderer.frame.vertices.size(), 3u);
    // Ending the frame takes back the vertices of the uncommitted stream and closes it, so the
    // commit in the next frame meets a stale id and records nothing.
    Vantor_RendererEndFrame();
    EXPECT_EQ(g_renderer.frame.vertices.size(), 0u);
    Vantor_RendererBeginFrame();
    Vantor_RendererCommitMeshStream(stream);
    EXPECT_TRUE(g_renderer.frame.draws.empty());
}

// An infinite matrix does not refuse the open; the triangles are dropped as they are appended and
// counted as clipped. The commit then has no vertices and must leave no empty command behind.
TEST_F(MeshTest, NonFiniteMatrixDropsEveryTriangle) {
    float matrix[16];
    std::memcpy(matrix, kIdentity, sizeof matrix);
    matrix[0] = kInf;
    const int stream = Open(3, matrix);
    ASSERT_NE(stream, 0);
    Triangle(stream, kP0);
    Vantor_RendererCommitMeshStream(stream);
    EXPECT_TRUE(g_renderer.frame.draws.empty());
    EXPECT_TRUE(g_renderer.frame.vertices.empty());
    EXPECT_EQ(g_renderer.stats.counters.mesh_triangles_clipped, 1);
}

// The expected w column is (0, 0, 0, 1), and element 15 is set to 2 here. All 20 streams are drawn
// but only 16 lines appear: the limit silences the message, not the draw.
TEST_F(MeshTest, WrongWColumnIsLoggedSixteenTimesAndDrawn) {
    float matrix[16];
    std::memcpy(matrix, kIdentity, sizeof matrix);
    matrix[15] = 2.0f;
    for (int i = 0; i < 20; ++i) {
        const int stream = Open(3, matrix);
        ASSERT_NE(stream, 0);
        Triangle(stream, kP0);
        Vantor_RendererCommitMeshStream(stream);
    }
    EXPECT_EQ(g_renderer.frame.draws.size(), 20u);
    EXPECT_EQ(LogCount("w column (0, 0, 0, 2)"), 16u);
}

// The expected values come from dividing by |x| + |y| + |z|, folding the lower half outwards and
// mapping -1..1 to 0..1. For (-1, 0, -1) that gives (-0.5, 0), folded to (-1, 0.5), hence (0,
// 0.75). Normals that are zero or contain NaN give (0.5, 0.5), the same as +z.
TEST(MeshNormals, OctahedralEncoding) {
    struct Case {
        float n[3];
        float u, v;
    } cases[] = {
        {{0, 0, 1}, 0.5f, 0.5f},  {{0, 0, -1}, 1.0f, 1.0f}, {{1, 0, 0}, 1.0f, 0.5f},
        {{0, -3, 0}, 0.5f, 0.0f}, {{0, 0, 0}, 0.5f, 0.5f},  {{kNaN, 0, 1}, 0.5f, 0.5f},
        {{-1, 0, -1}, 0.0f, 0.75f},
    };
    for (const Case& c : cases) {
        float out[2];
        EncodeMeshNormal(out, c.n);
        EXPECT_NEAR(out[0], c.u, 1e-6f) << c.n[0] << "," << c.n[1] << "," << c.n[2];
        EXPECT_NEAR(out[1], c.v, 1e-6f) << c.n[0] << "," << c.n[1] << "," << c.n[2];
    }
    float out[2];
    // A null normal is accepted and treated like a zero one.
    EncodeMeshNormal(out, nullptr);
    EXPECT_EQ(out[0], 0.5f);
}

// The six commands are stream, quad, stream, quad, stream, stream. Draws 0 and 2 share light entry
// 0, the state with tag 8 adds entry 1, and the zeroed state adds none, which leaves two entries
// for four streams.
TEST_F(MeshTest, LitStreamsEncodeNormalsAndShareEqualLightStates) {
    const VantorLightState lit = LitState(7);
    const float down[3] = {0, 0, -1};
    for (int i = 0; i < 2; ++i) {
        const int stream = Open(3, kIdentity, &lit);
        ASSERT_NE(stream, 0);
        Triangle(stream, kP0, down);
        Vantor_RendererCommitMeshStream(stream);
        const float corners[8] = {0, 0, 10, 0, 0, 10, 10, 10};
        const uint8_t colours[16] = {};
        Vantor_RendererDrawSolidQuad(corners, colours);  // a quad between them changes nothing
    }
    const VantorLightState other = LitState(8);
    const int stream = Open(3, kIdentity, &other);
    Triangle(stream, kP0, down);
    Vantor_RendererCommitMeshStream(stream);
    // A light pointer that is not null does not make a stream lit by itself. This state is passed
    // but has no lit word, so the draw keeps a normal of 0 although its corners supply one.
    const VantorLightState unlit{};
    const int plain = Open(3, kIdentity, &unlit);
    Triangle(plain, kP0, down);
    Vantor_RendererCommitMeshStream(plain);

    ASSERT_EQ(g_renderer.frame.draws.size(), 6u);
    EXPECT_EQ(g_renderer.frame.fragment_lights.size(), 2u);
    EXPECT_TRUE(g_renderer.frame.draws[0].fragment_lit);
    EXPECT_EQ(g_renderer.frame.draws[0].fragment_light_index, 0u);
    EXPECT_EQ(g_renderer.frame.draws[2].fragment_light_index, 0u);
    EXPECT_EQ(g_renderer.frame.draws[4].fragment_light_index, 1u);
    EXPECT_FALSE(g_renderer.frame.draws[5].fragment_lit);
    // The normal (0, 0, -1) lies at the fold's outer corner and encodes to (1, 1), which cannot be
    // mistaken for the 0 of an unlit vertex.
    EXPECT_EQ(Vertex(g_renderer.frame.draws[0], 0).normal[0], 1.0f);
    EXPECT_EQ(Vertex(g_renderer.frame.draws[0], 0).normal[1], 1.0f);
    EXPECT_EQ(Vertex(g_renderer.frame.draws[5], 0).normal[0], 0.0f);
}

// The call opens, fills and commits in one go, leaving stream_id at 0. Colours are four floats per
// vertex, so alpha is the fourth of them; without colours the vertices are opaque white.
TEST_F(MeshTest, DrawMeshTrianglesIsOneWholeStream) {
    const float positions[9] = {0, 0, -2, 1, 0, -2, 0, 1, -2};
    const float colours[12] = {0.5f, 0.5f, 0.5f, 0.25f, 1, 1, 1, 1, 1, 1, 1, 1};
    Vantor_RendererDrawMeshTriangles(nullptr, positions, nullptr, colours, 3, kIdentity);
    Vantor_RendererDrawMeshTriangles(nullptr, positions, nullptr, nullptr, 3, kIdentity);
    ASSERT_EQ(g_renderer.frame.draws.size(), 2u);
    EXPECT_EQ(Vertex(g_renderer.frame.draws[0], 0).a, 0.25f);
    EXPECT_EQ(Vertex(g_renderer.frame.draws[0], 0).r, 0.5f);
    EXPECT_EQ(Vertex(g_renderer.frame.draws[1], 0).a, 1.0f);
    EXPECT_EQ(g_renderer.mesh_stream.stream_id, 0u);
}

// ---- Resident meshes ----------------------------------------------------------------------------

class ResidentTest : public MeshTest {
protected:
    // The registered mesh has 40 vertices and 60 indices but no buffers, which is enough for range
    // checks and recording. colours_ holds four floats for each of the 40 vertices.
    void SetUp() override {
        MeshTest::SetUp();
        Vantor_RendererSetResidentMeshes(1);
        mesh_ = static_cast<int>(VantorRendererTest::RegisterResidentMeshWithoutDevice(40, 60));
        colours_.assign(40 * 4, 1.0f);
    }
    // Also runs after a case that has released the mesh itself, so releasing an id that is gone
    // has to be harmless.
    void TearDown() override {
        Vantor_RendererReleaseResidentMesh(static_cast<uint32_t>(mesh_));
        MeshTest::TearDown();
    }
    // The colours belong to the range drawn, not to the whole mesh: their first entry goes with
    // first_vertex. Returns 1 when the draw was accepted and 0 when it was refused.
    int Draw(uint32_t first_vertex, uint32_t vertex_count, uint32_t first_index, uint32_t index_count,
             const TextureEntry* texture = nullptr, const float* matrix = kIdentity) {
        return Vantor_RendererDrawResidentMesh(mesh_, first_vertex, vertex_count, first_index, index_count,
                                               colours_.data(), nullptr, matrix, nullptr, texture);
    }
    int mesh_ = 0;
    std::vector<float> colours_;
};

// mesh_range holds first vertex, vertex count, first index and index count. Ranges merge when both
// vertices and indices continue the previous command: (0, 10, 0, 12) and (10, 10, 12, 12) become
// (0, 20, 0, 24), which is 2 units, 1 draw and 24 / 3 = 8 triangles.
TEST_F(ResidentTest, AdjacentRangesMergeAndACapturePointKeepsThemApart) {
    ASSERT_EQ(Draw(0, 10, 0, 12), 1);
    ASSERT_EQ(Draw(10, 10, 12, 12), 1);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    const DrawCommand& merged = g_renderer.frame.draws[0];
    EXPECT_TRUE(merged.resident);
    EXPECT_EQ(merged.mesh_range[0], 0u);
    EXPECT_EQ(merged.mesh_range[1], 20u);
    EXPECT_EQ(merged.mesh_range[2], 0u);
    EXPECT_EQ(merged.mesh_range[3], 24u);
    EXPECT_EQ(g_renderer.frame.mesh_colours.size(), 20u);
    EXPECT_EQ(g_renderer.stats.counters.resident_units, 2);
    EXPECT_EQ(g_renderer.stats.counters.resident_draws, 1);
    EXPECT_EQ(g_renderer.stats.counters.mesh_triangles_submitted, 8);

    // Another texture: two commands.
    TextureEntry texture{reinterpret_cast<SDL_GPUTexture*>(&g_fake_textures[1]), 8, 8, 0};
    // The range continues the merged one at vertex 20 and index 24, so the texture alone is what
    // forces a new command.
    ASSERT_EQ(Draw(20, 10, 24, 12, &texture), 1);
    EXPECT_EQ(g_renderer.frame.draws.size(), 2u);

    // A capture point between two mergeable draws.
    ASSERT_EQ(Draw(30, 5, 36, 6, &texture), 1);
    EXPECT_EQ(g_renderer.frame.draws.size(), 2u);
    // The point is placed after the commands recorded so far. Merging the next draw into the
    // command before it would move that draw to the wrong side of the capture, even though its
    // range and texture fit.
    g_renderer.captures.points.push_back(CapturePoint{g_renderer.frame.draws.size(), 0, -1, false, -1, -2});
    ASSERT_EQ(Draw(35, 5, 42, 6, &texture), 1);
    EXPECT_EQ(g_renderer.frame.draws.size(), 3u);
    // Not adjacent: no merge either.
    ASSERT_EQ(Draw(0, 5, 0, 6, &texture), 1);
    EXPECT_EQ(g_renderer.frame.draws.size(), 4u);
}

// The limits are exact: 31 + 10 = 41 vertices exceed 40, and 50 + 12 = 62 indices exceed 60. A
// refused draw returns 0 and leaves no command behind, whatever the reason.
TEST_F(ResidentTest, RefusalsAndColourClamping) {
    EXPECT_EQ(Draw(31, 10, 0, 12), 0);  // one vertex beyond the mesh
    EXPECT_EQ(Draw(0, 10, 50, 12), 0);  // indices beyond the mesh
    EXPECT_EQ(Draw(0, 10, 0, 10), 0);   // not whole triangles
    EXPECT_EQ(Draw(0, 0, 0, 12), 0);
    EXPECT_EQ(Vantor_RendererDrawResidentMesh(mesh_ + 1, 0, 3, 0, 3, colours_.data(), nullptr, kIdentity, nullptr,
                                              nullptr),
              0);
    const int stream = Open(3);
    EXPECT_EQ(Draw(0, 3, 0, 3), 0);  // a mesh stream is open
    Vantor_RendererAbortMeshStream(stream);
    Vantor_RendererSetResidentMeshes(0);
    EXPECT_EQ(Draw(0, 3, 0, 3), 0);
    Vantor_RendererSetResidentMeshes(1);
    EXPECT_TRUE(g_renderer.frame.draws.empty());

    // Resident colours follow the same limits as streamed ones: 0..2 for the channels, 0..1 for
    // alpha, and 1 for NaN.
    colours_[0] = -1.0f, colours_[1] = kNaN, colours_[2] = 2.5f, colours_[3] = 1.5f;
    ASSERT_EQ(Draw(0, 3, 0, 3), 1);
    const MeshColour& c = g_renderer.frame.mesh_colours[0];
    EXPECT_EQ(c.rgba[0], 0.0f);
    EXPECT_EQ(c.rgba[1], 1.0f);
    EXPECT_EQ(c.rgba[2], 2.0f);
    EXPECT_EQ(c.rgba[3], 1.0f);

    float matrix[16];
    std::memcpy(matrix, kIdentity, sizeof matrix);
    matrix[5] = kNaN;
    const int32_t clipped = g_renderer.stats.counters.mesh_triangles_clipped;
    // A return of 1 means the draw was dealt with, not that something was recorded. The clipped
    // counter rises by 3 / 3 = 1 triangle.
    EXPECT_EQ(Draw(3, 3, 3, 3, nullptr, matrix), 1);  // accepted, skipped
    EXPECT_EQ(g_renderer.frame.draws.size(), 1u);
    EXPECT_EQ(g_renderer.stats.counters.mesh_triangles_clipped, clipped + 1);
}

TEST_F(ResidentTest, ReleasedMeshLivesUntilItsDrawsAreCleared) {
    ASSERT_EQ(Draw(0, 3, 0, 3), 1);
    // A weak pointer watches the mesh without keeping it alive. The release drops the id at once,
    // so the next draw fails, while the recorded command still owns the mesh until the frame's
    // draws are cleared.
    std::weak_ptr<ResidentMesh> held = g_renderer.frame.draws[0].resident_mesh;
    Vantor_RendererReleaseResidentMesh(static_cast<uint32_t>(mesh_));
    EXPECT_FALSE(held.expired());
    EXPECT_EQ(Draw(0, 3, 0, 3), 0);
    Vantor_RendererEndFrame();
    Vantor_RendererBeginFrame();
    EXPECT_TRUE(held.expired());
}

// Runs without a fixture, so it starts the renderer itself and has to release every mesh it
// registers. After 0xFFFFFFFF the search skips 0, which means failure, then 1 and 2, which are in
// use, and settles on 3.
TEST(ResidentIds, CountUpAndWrapToTheFirstFreeId) {
    VantorRendererTest::StartWithoutDevice();
    VantorRendererTest::SetNextResidentMeshId(1);
    EXPECT_EQ(VantorRendererTest::RegisterResidentMeshWithoutDevice(3, 3), 1u);
    EXPECT_EQ(VantorRendererTest::RegisterResidentMeshWithoutDevice(3, 3), 2u);
    VantorRendererTest::SetNextResidentMeshId(0xFFFFFFFFu);
    EXPECT_EQ(VantorRendererTest::RegisterResidentMeshWithoutDevice(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(VantorRendererTest::RegisterResidentMeshWithoutDevice(3, 3), 3u);
    for (uint32_t id : {1u, 2u, 3u, 0xFFFFFFFFu}) Vantor_RendererReleaseResidentMesh(id);
    EXPECT_EQ(ResidentMeshCount(), 0u);
    // Creation checks its input before it needs a device.
    const float vertices[12 * 3] = {};
    // With three vertices of 12 floats each the valid indices are 0 to 2, so index 3 is refused;
    // four indices are not whole triangles.
    const uint32_t beyond[3] = {0, 1, 3}, four[4] = {0, 1, 2, 0};
    EXPECT_EQ(Vantor_RendererCreateResidentMesh(vertices, 3, beyond, 3), 0u);
    EXPECT_EQ(Vantor_RendererCreateResidentMesh(vertices, 3, four, 4), 0u);
}

// ---- Shadow episodes ------------------------------------------------------------------------------

TEST_F(MeshTest, NestedCasterScopesMakeOneEpisodeAndTheSeventeenthNone) {
    Vantor_RendererShadowBeginReceiver();
    int stream = Open(3);
    Triangle(stream, kP0);
    Vantor_RendererCommitMeshStream(stream);
    Vantor_RendererShadowEndReceiver();
    EXPECT_FALSE(g_renderer.frame.draws[0].shadow_receiver);  // no episode yet

    // Only the outermost pair of calls opens and closes the episode. The inner end lowers the
    // depth from 2 to 1, so the stream after it is still a caster of the same episode.
    Vantor_RendererShadowBeginCaster();
    Vantor_RendererShadowBeginCaster();
    stream = Open(3);
    Triangle(stream, kP0);
    Vantor_RendererCommitMeshStream(stream);
    Vantor_RendererShadowEndCaster();
    stream = Open(3);
    Triangle(stream, kP0);
    Vantor_RendererCommitMeshStream(stream);
    Vantor_RendererShadowEndCaster();
    Vantor_RendererShadowEndCaster();  // stays at 0
    EXPECT_EQ(g_renderer.shadows.caster_depth, 0);
    ASSERT_EQ(g_renderer.shadows.episodes.size(), 1u);
    const ShadowEpisode& e = g_renderer.shadows.episodes[0];
    // Draw 0 came before the episode, so the casters are draws 1 and 2, and end_draw is one past
    // the last of them.
    EXPECT_EQ(e.first_draw, 1u);
    EXPECT_EQ(e.end_draw, 3u);
    EXPECT_TRUE(e.has_casters);
    // The episode takes the 3D camera in force as the light's matrix, so a caller sets the light's
    // camera for the caster scope and restores its own afterwards.
    EXPECT_EQ(std::memcmp(e.light_view_projection, g_renderer.cameras.view_projection, sizeof e.light_view_projection),
              0);
    EXPECT_TRUE(g_renderer.frame.draws[1].shadow_caster && g_renderer.frame.draws[2].shadow_caster);
    EXPECT_EQ(g_renderer.frame.draws[2].shadow_episode, 0);

    Vantor_RendererShadowSetStrength(1.5f);
    EXPECT_EQ(g_renderer.shadows.episodes[0].strength, 1.0f);
    Vantor_RendererShadowSetStrength(kNaN);
    EXPECT_EQ(g_renderer.shadows.episodes[0].strength, 0.0f);
    const float plane[4] = {0, 1, 0, 2}, direction[3] = {0, -1, 0}, position[3] = {1, 2, kInf};
    // One coordinate that is not finite makes the whole projector invalid, yet the plane is still
    // stored.
    Vantor_RendererShadowSetProjector(plane, direction, position);
    EXPECT_FALSE(g_renderer.shadows.episodes[0].projector_valid);
    EXPECT_EQ(g_renderer.shadows.episodes[0].projector_plane[3], 2.0f);

    Vantor_RendererShadowBeginReceiver();
    stream = Open(3);
    Triangle(stream, kP0);
    Vantor_RendererCommitMeshStream(stream);
    Vantor_RendererShadowEndReceiver();
    EXPECT_TRUE(g_renderer.frame.draws[3].shadow_receiver);
    EXPECT_EQ(g_renderer.frame.draws[3].shadow_episode, 0);

    // Scopes without any draws count as episodes too, so these fifteen fill the limit of 16.
    for (int i = 1; i < 16; ++i) {
        Vantor_RendererShadowBeginCaster();
        Vantor_RendererShadowEndCaster();
    }
    EXPECT_EQ(g_renderer.shadows.episodes.size(), 16u);
    Vantor_RendererShadowBeginCaster();
    stream = Open(3);
    Triangle(stream, kP0);
    Vantor_RendererCommitMeshStream(stream);
    Vantor_RendererShadowEndCaster();
    EXPECT_EQ(g_renderer.shadows.episodes.size(), 16u);
    EXPECT_FALSE(g_renderer.frame.draws.back().shadow_caster);
    // The refused seventeenth scope leaves no current episode, so the strength must not fall back
    // on the sixteenth.
    Vantor_RendererShadowSetStrength(0.5f);  // no current episode: nothing
    EXPECT_EQ(g_renderer.shadows.episodes[15].strength, 0.0f);

    // valid starts at 1 so that the 0 read back is known to have been written. The two casters are
    // draws 1 and 2; the receiver drawn before any episode and the caster of the refused scope are
    // not counted.
    int32_t episodes = 0, casters = 0, receivers = 0, valid = 1;
    Vantor_RendererGetShadowStats(&episodes, &casters, &receivers, &valid);
    EXPECT_EQ(episodes, 16);
    EXPECT_EQ(casters, 2);
    EXPECT_EQ(receivers, 1);
    EXPECT_EQ(valid, 0);
    Vantor_RendererEndFrame();
    Vantor_RendererBeginFrame();
    Vantor_RendererGetShadowStats(&episodes, &casters, nullptr, nullptr);
    EXPECT_EQ(episodes, 0);
    EXPECT_EQ(casters, 0);
}

// Setting another view and projection adds a second camera to the frame, index 1. Restoring
// selects index 0 again instead of adding a third, and with nothing saved it changes nothing.
TEST_F(MeshTest, SavedCameraIsRestoredAsAFrameCamera) {
    Vantor_RendererShadowRestoreCamera();  // nothing saved
    EXPECT_EQ(g_renderer.cameras.frame_camera, 0);
    Vantor_RendererShadowSaveCamera();
    float light[16];
    std::memcpy(light, kIdentity, sizeof light);
    light[14] = -5.0f;
    Vantor_RendererSet3DViewProjection(light, kIdentity);
    EXPECT_EQ(g_renderer.cameras.frame_camera, 1);
    Vantor_RendererShadowRestoreCamera();
    EXPECT_EQ(g_renderer.cameras.frame_camera, 0);
    EXPECT_EQ(g_renderer.cameras.view[14], 0.0f);
}

// ---- Visibility probes -----------------------------------------------------------------------------

TEST_F(MeshTest, ProbeQueriesAnswerFromTheLastResult) {
    const float ahead[3] = {0.5f, -0.5f, -1.0f};  // clip (0.5, -0.5, 0.1, 1)
    const float behind[3] = {0, 0, 1};
    const float aside[3] = {5, 0, -1};
    // Probe indices run from 0 to 159. The point behind has w = -1 and the one aside has x / w =
    // 5, outside the view; neither may leave a request on its probe.
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(-1, ahead), -1);
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(160, ahead), -1);
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(3, nullptr), -1);
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(4, behind), -1);
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(5, aside), -1);
    EXPECT_FALSE(g_renderer.visibility.probes[4].requested || g_renderer.visibility.probes[5].requested);

    EXPECT_EQ(Vantor_RendererQueryPointOccluded(3, ahead), -1);  // first query: no result
    const VisibilityProbe& probe = g_renderer.visibility.probes[3];
    EXPECT_TRUE(probe.requested);
    // The point's 0.5 maps to (0.5 + 1) / 2 = 0.75 across, and its -0.5 to 0.75 down because y is
    // flipped: 0.75 * 640 = 480 and 0.75 * 448 = 336.
    EXPECT_EQ(probe.x, 480);
    EXPECT_EQ(probe.y, 336);
    EXPECT_NEAR(probe.reference, 0.1f, 1e-6f);

    // A read-back gives the probe a result: nearer depth hides, equal shows.
    g_renderer.visibility.probes[3].has_result = true;
    g_renderer.visibility.probes[3].result_reference = 0.1f;
    g_renderer.visibility.probes[3].depth = 0.5f;
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(3, ahead), 1);
    // Depth is reversed, so a larger stored value is nearer and hides the point. An excess of
    // 0.0000005 lies within the tolerance, which keeps rounding from hiding a point by its own
    // surface.
    g_renderer.visibility.probes[3].depth = 0.1f + 0.0000005f;
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(3, ahead), 0);

    InvalidateVisibilityProbes();  // the view extents changed
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(3, ahead), -1);

    // The aspect setting places the probes anew: the same setting keeps the
    // result, another one drops it.
    int mode;
    float ratio;
    Vantor_RendererGetAspectMode(&mode, &ratio);
    g_renderer.visibility.probes[3].has_result = true;
    const uint64_t generation = g_renderer.visibility.generation;
    Vantor_RendererSetAspectMode(mode, ratio);
    // The generation moves only when the setting really changes, so setting the same aspect every
    // frame costs no results.
    EXPECT_EQ(g_renderer.visibility.generation, generation);
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(3, ahead), 0);
    // Picks a ratio that differs from the current one, whatever that is; the old setting is put
    // back below because it is global.
    Vantor_RendererSetAspectMode(5, ratio == 2.0f ? 2.5f : 2.0f);
    EXPECT_EQ(g_renderer.visibility.generation, generation + 1);
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(3, ahead), -1);
    Vantor_RendererSetAspectMode(mode, ratio);

    // A frame without a query of the probe drops its result.
    g_renderer.visibility.probes[3].has_result = true;
    Vantor_RendererEndFrame();
    Vantor_RendererBeginFrame();
    EXPECT_TRUE(g_renderer.visibility.probes[3].has_result);  // it was requested
    EXPECT_FALSE(g_renderer.visibility.probes[3].requested);
    // No query was made since the last BeginFrame, which had cleared the request, so this frame's
    // end finds the probe unrequested and its result goes.
    Vantor_RendererEndFrame();
    Vantor_RendererBeginFrame();
    EXPECT_FALSE(g_renderer.visibility.probes[3].has_result);
}

TEST(ProbeDownload, PicksThePixelInsideTheRectangle) {
    // The rectangle is x, y, width and height, and each row of the download is 64 floats long,
    // wider than the 3 pixels used. Pixel (102, 51) is therefore at (51 - 50) * 64 + (102 - 100) =
    // 66.
    const int32_t rect[4] = {100, 50, 3, 2};
    std::vector<float> floats(64 * 2, 0.0f);
    floats[64 + 2] = 0.75f;
    VisibilityProbe kept{};
    kept.requested = true;
    kept.x = 102, kept.y = 51;
    float depth = 0.0f;
    ASSERT_TRUE(ProbeDepthFromDownload(kept, rect, floats.data(), 64, &depth));
    EXPECT_EQ(depth, 0.75f);
    // Columns 100 to 102 are inside, so 103 is the first one past the edge.
    kept.x = 103;
    EXPECT_FALSE(ProbeDepthFromDownload(kept, rect, floats.data(), 64, &depth));
    // The pixel is back inside the rectangle, so only the missing request can cause the refusal.
    kept.x = 100;
    kept.requested = false;
    EXPECT_FALSE(ProbeDepthFromDownload(kept, rect, floats.data(), 64, &depth));
}

}  // namespace

}  // namespace RendererMeshesCases
