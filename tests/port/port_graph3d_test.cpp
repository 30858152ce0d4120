// The mesh bridge against a renderer without a device: the camera hand-over,
// the light block, static models resident and streamed, texture tracking,
// runtime meshes and effect primitives.
#include "port/port_graph3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <regex>
#include <sstream>

#include "game/graph3d/g3dCore.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gra3dTRI2.h"
#include "game/graph3d/gra3dVu1Light.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/sys_wrk.h"
#include "port/port_graph3d_internal.h"
#include "support/sgd_writer.h"
#include "support/source_tree.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_ots_geometry.h"

namespace {

using namespace RendererDrawFixture;
using TestData::SgdWriter;
namespace LB = VantorRenderer::LightBlock;

// Draws small hand-built SGD models through the mesh bridge without a GPU and checks the recorded
// draw commands and the bridge's caches. The Bridge fixture starts the 3D layer, puts the bridge's
// shared state back to a known start and swaps in a fake factory for resident meshes. The model
// structs write their bytes into console memory, relocate them and keep pointers to the chunks, so
// models that live together need different addresses. RunTo moves the renderer's frame index, from
// which sweeps, retries and streaming periods are measured relative to s_base.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kIdentity4[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// ---- The light block against the shader's uniform block ---------------------------

TEST(LightBlockLayout, MatchesTheShadersBlock) {
    // The GLSL source is read as text and its offsets are compared with the C++ constants, so a
    // change on one side alone fails here without compiling a shader.
    std::ifstream in(TestSource::Path("resources/shaders/glsl/include/lights.glsl"));
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    const std::string glsl = text.str();
    // Two leading vectors, then v[] covering the rest.
    EXPECT_NE(glsl.find("uvec4 header;"), std::string::npos);
    EXPECT_NE(glsl.find("ivec4 counts;"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(glsl, m, std::regex(R"(vec4 v\[(\d+)\];)")));
    EXPECT_EQ(2 + std::stoi(m[1]), LB::kVectors);

    const std::map<std::string, int> want = {
        {"AMBIENT", LB::kAmbient},           {"DIR_DIRECTION", LB::kDirDirection}, {"DIR_HALF", LB::kDirHalf},
        {"DIR_DIFFUSE", LB::kDirDiffuse},     {"DIR_SPECULAR", LB::kDirSpecular},   {"SPOT_POSITION", LB::kSpotPosition},
        {"SPOT_AXIS", LB::kSpotDirection},    {"SPOT_DIFFUSE", LB::kSpotDiffuse},   {"SPOT_SPECULAR", LB::kSpotSpecular},
        {"SPOT_CONE", LB::kSpotCone},         {"POINT_POSITION", LB::kPointPosition},
        {"POINT_DIFFUSE", LB::kPointDiffuse}, {"POINT_SPECULAR", LB::kPointSpecular},
        {"POINT_POWER", LB::kPointPower}};
    std::map<std::string, int> found;
    // Group 1 is the name after L_, group 2 an optional macro parameter and group 3 the first
    // index into v[]. As v[] starts behind two vectors, index 0 in the shader is vector 2 of the
    // block.
    const std::regex define(R"(#define L_(\w+)(\(\w+\))? lights\.v\[(\d+))");
    for (auto it = std::sregex_iterator(glsl.begin(), glsl.end(), define); it != std::sregex_iterator(); ++it)
        found[(*it)[1]] = 2 + std::stoi((*it)[3]);
    // Whole maps are compared: a define missing from the shader, or a matching one added there
    // without an entry in want, fails just as a shifted offset does.
    EXPECT_EQ(found, want);
    // The renderer reads the mode from the third word.
    VantorRenderer::VantorLightState s{};
    s.words[LB::kModeWord] = 7;
    EXPECT_EQ(s.words[2], 7u);
}

// ---- A device-less renderer with the game's 3D layer ------------------------------

class Bridge : public RecordingTest {
protected:
    // The base fixture and the 3D layer come first, then every mode and debug view is switched
    // off, so that a test turns on just what it examines.
    void SetUp() override {
        RecordingTest::SetUp();
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        InitGsRegCache();
        gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
        gra3dMonotoneDrawEnable(0);
        gra3dcamSetPosition(0.0f, 0.0f, -100.0f);
        gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
        gra3dApplyCamera(nullptr, 1, 1);
        Vantor_RendererSetLightingMode(0);
        Vantor_RendererSetResidentMeshes(0);
        Vantor_RendererSetResidentTextures(0);
        Vantor_RendererSetDebugViewFlags(0);
        // A chunk without a usable TEX0 takes the last one seen; a value left by an earlier test
        // would give such a chunk a texture.
        VantorGraph3d::g_last_tex0_valid = false;
        // The tests count frames from here and not from 0, so they hold whatever index the
        // renderer has reached.
        s_base = Vantor_RendererGetFrameIndex();
        // Puts the first sweep at s_base + 64 for every test.
        VantorGraph3d::s_resident_last_sweep = s_base;
        s_creates = 0;
        s_fail_creates = false;
        VantorGraph3dTest::SetResidentMeshFactory(FakeResidentMesh);
    }
    // The handles are kept only in the model map, so they are released before it is cleared; a
    // failed build holds 0 and has nothing to release. Both maps are keyed by file pointer and the
    // tests reuse address 0x1000000, so a leftover entry would pass for the next test's model.
    void TearDown() override {
        for (auto& [file, model] : VantorGraph3d::ResidentModels())
            if (model.mesh) Vantor_RendererReleaseResidentMesh(static_cast<uint32_t>(model.mesh));
        VantorGraph3d::ResidentModels().clear();
        VantorGraph3d::VolatileUntil().clear();
        VantorGraph3d::s_resident_last_sweep = 0;
        VantorGraph3dTest::SetResidentMeshFactory(nullptr);
        RecordingTest::TearDown();
    }

    static inline uint64_t s_base = 0;
    static inline int s_creates = 0;
    static inline bool s_fail_creates = false;
    // Stands in for the creation of GPU buffers. It counts before it looks at s_fail_creates, so
    // s_creates includes failed attempts; 0 reports the failure. The vertex and index data are
    // ignored and only their counts are registered.
    static uint32_t FakeResidentMesh(const void*, uint32_t vertices, const uint32_t*, uint32_t indices) {
        ++s_creates;
        if (s_fail_creates) return 0;
        return VantorRendererTest::RegisterResidentMeshWithoutDevice(vertices, indices);
    }

    // Runs frames until the renderer's frame index is `frame` frames past
    // the test's first.
    static void RunTo(uint64_t frame) {
        // Only goes forward: a frame already reached runs nothing, and RunTo(64) after RunTo(63)
        // runs exactly one frame.
        while (Vantor_RendererGetFrameIndex() < s_base + frame) {
            Vantor_RendererEndFrame();
            Vantor_RendererBeginFrame();
            // Each new frame gets this camera in place of the one from SetUp. Clip z is 0.1 and w
            // is -z, so the model vertices at z = -2 lie in front of it, at depth 0.1 / 2 = 0.05.
            const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0.1f, 0};
            const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            Vantor_RendererSet3DViewProjection(view, projection);
        }
    }

    // Counts mesh draws of one sort, resident or streamed. Commands that are neither resident nor
    // carry a mesh transform are left out of both counts.
    static size_t Draws(bool resident) {
        size_t n = 0;
        for (const DrawCommand& c : g_draws) n += (c.mesh_transform || c.resident) && c.resident == resident;
        return n;
    }
};

// A static model at `address`: unit 1 holds one vertex block of `vertices`
// vertices (position (i, i % 2, -2), normal (0, 0, -1); records for 12) and
// one mesh chunk
// of the given kind and strips.
struct StaticModel {
    SGDFILEHEADER* file = nullptr;
    SGDPROCUNITHEADER* header = nullptr;
    SGDPROCUNITHEADER* mesh = nullptr;

    // The block always holds data for 12 vertices while its header announces `vertices`, so a test
    // can let strips pass the announced end and still stay inside written memory.
    StaticModel(uint32_t address, uint8_t kind, const std::vector<uint8_t>& strips, int16_t vertices,
                const std::vector<std::vector<float>>& colours = {}) {
        SgdWriter w(true, 3);
        w.Coordinates({-1, -1});
        w.Materials(1);
        std::vector<std::array<float, 3>> records;
        for (int i = 0; i < 12; ++i) {
            records.push_back({float(i), float(i % 2), -2});
            records.push_back({0, 0, -1});
        }
        w.Unit(1, {SgdWriter::StaticHeader(records, 0, vertices), SgdWriter::StaticMesh(kind, strips, colours)});
        file = w.Place(address);
        EXPECT_EQ(sgdRemap(file, static_cast<uint32_t>(w.bytes().size())), 1);
        // A constructor cannot use ASSERT, so after a failed relocation it leaves header and mesh
        // null and does not follow offsets that are not pointers yet.
        if (!sgdIsRemapped(file)) return;
        header = sgdGetProcUnit(sgdGetUnit(file, 1), SGD_CHUNK_VUVN, 0);
        mesh = sgdGetProcUnit(sgdGetUnit(file, 1), SGD_CHUNK_MESH, 0);
    }
    void Draw() const { Vantor_Graph3dDrawPresetMesh(file, header, mesh, kIdentity4); }
};

// ---- Camera -------------------------------------------------------------------------

TEST_F(Bridge, CameraDepthRemap) {
    GRA3DCAMERA camera{};
    camera.type = 0;
    camera.nearClip = 1.0f;
    camera.farClip = 100.0f;
    for (int i = 0; i < 4; ++i) camera.viewClip[i][i] = 1.0f;
    camera.viewClip[2][3] = 1.0f;  // clip w = view depth
    camera.viewClip[3][3] = 0.0f;
    // Cleared so that a true value afterwards can only come from the call below.
    g_renderer.cameras.valid = false;
    Vantor_Graph3dApplyCamera(&camera, kIdentity4);
    ASSERT_TRUE(g_renderer.cameras.valid);
    EXPECT_FLOAT_EQ(g_renderer.cameras.projection[4 * 2 + 2], -1.0f / 99.0f);
    EXPECT_FLOAT_EQ(g_renderer.cameras.projection[4 * 3 + 2], 100.0f / 99.0f);
    // The depth is reversed. At 1 the result is (-1 + 100) / 99 = 1 over w = 1, so the near plane
    // gives 1; at 100 it is (-100 + 100) / 99 = 0, so the far plane gives 0.
    for (float depth : {1.0f, 100.0f}) {
        const float z = depth * g_renderer.cameras.projection[10] + g_renderer.cameras.projection[14];
        const float w = depth * g_renderer.cameras.projection[11] + g_renderer.cameras.projection[15];
        EXPECT_NEAR(z / w, depth == 1.0f ? 1.0f : 0.0f, 1e-6f);
    }

    // near >= far: the generic remap (w - z) / 2 of each row.
    camera.nearClip = 100.0f;
    // Near now equals far, which would make the divisor far - near zero. Row 2 has w = 1 and z =
    // 3, so the generic remap gives (1 - 3) / 2 = -1; row 3 has 0 in both and stays 0.
    camera.viewClip[2][2] = 3.0f;
    Vantor_Graph3dApplyCamera(&camera, kIdentity4);
    EXPECT_FLOAT_EQ(g_renderer.cameras.projection[4 * 2 + 2], 0.5f * 1.0f - 0.5f * 3.0f);
    EXPECT_FLOAT_EQ(g_renderer.cameras.projection[4 * 3 + 2], 0.0f);

    // Not finite: no call, the renderer keeps its camera.
    g_renderer.cameras.valid = false;
    float view[4][4];
    std::memcpy(view, kIdentity4, sizeof view);
    // The view is broken first, while the camera is still finite; the next call pairs a broken
    // camera with a good view. Each refusal thus has a single cause.
    view[1][2] = kNaN;
    Vantor_Graph3dApplyCamera(&camera, view);
    camera.viewClip[0][0] = kNaN;
    Vantor_Graph3dApplyCamera(&camera, kIdentity4);
    Vantor_Graph3dApplyCamera(nullptr, kIdentity4);
    EXPECT_FALSE(g_renderer.cameras.valid);
}

// ---- Light block ---------------------------------------------------------------------

G3DLIGHT Light(int type, float x) {
    // A light with white diffuse at (x, 0, 10). The fixed z is what the tests look for in the
    // packed block, and the range of 100 reaches the origin easily.
    G3DLIGHT l;
    g3dutilSetLightDefault(&l, type);
    l.position[0] = x, l.position[1] = 0, l.position[2] = 10;
    for (int i = 0; i < 3; ++i) l.diffuse[i] = 1;
    l.range = 100;
    l.nearDistance = 100;
    l.intensity = 1;
    return l;
}

// Fills and switches on `count` consecutive library lights, placed at x = 0, 1, 2 and so on. With
// first = 3 and count = 20 these are ids 3 to 22.
void EnableLibraryLights(int first, int count, int type) {
    GRA3DLIGHTSTATUS on = {1, 0, 0, 0, 0, {}};
    for (int i = 0; i < count; ++i) {
        const G3DLIGHT l = Light(type, float(i));
        gra3dSetLight(first + i, &l);
        gra3dSetLightStatus(first + i, &on);
    }
}

// The return value is the mode word, and 0 means that no block is used. Library ids and console
// slots are separate numberings: gra3dSetLight fills the library, g3dLightEnable switches a
// console slot.
TEST_F(Bridge, LightBlockModes) {
    using VantorGraph3d::BuildFragmentLightState;
    VantorRenderer::VantorLightState s;
    SGDMATERIAL m = {};
    for (int i = 0; i < 4; ++i) m.diffuse[i] = 1, m.specular[i] = 1;
    gra3dSetMaterial(&m);
    EnableLibraryLights(3, 20, G3D_LIGHT_POINT);
    g3dLightEnable(3, 1);  // a console point slot on, no spot slot

    Vantor_RendererSetLightingMode(0);
    EXPECT_EQ(BuildFragmentLightState(&s, kIdentity4), 0u);
    Vantor_RendererSetLightingMode(1);
    EXPECT_EQ(BuildFragmentLightState(&s, kIdentity4), 0u);  // no spot on

    Vantor_RendererSetLightingMode(2);
    // Mode 2 takes the points straight from the library: 20 are enabled, the block has room for
    // 16, so the count stops at 16.
    ASSERT_EQ(BuildFragmentLightState(&s, kIdentity4), 7u);
    EXPECT_EQ(s.words[LB::kModeWord], 7u);
    EXPECT_EQ(s.words[LB::kKindsWord], 2u);
    EXPECT_EQ(s.words[LB::kLitWord], 1u);
    EXPECT_EQ(static_cast<int32_t>(s.words[LB::kSpotCountWord]), 0);
    EXPECT_EQ(static_cast<int32_t>(s.words[LB::kPointCountWord]), 16);
    float v[4];
    // The last of the 16 slots must hold a real light, recognised by the z of 10 that Light gives
    // each of them.
    VantorRenderer::GetLightVector(s, LB::kPointPosition + 15, v);
    EXPECT_EQ(v[2], 10.0f);
    EXPECT_EQ(BuildFragmentLightState(nullptr, kIdentity4), 0u);

    // Two enabled points: slots 2..15 are empty.
    for (int i = 5; i < 23; ++i) gra3dLightEnable(i, 0);
    // Ids 5 to 22 are off, so only 3 and 4 remain. A null matrix is accepted here and still gives
    // a block.
    ASSERT_EQ(BuildFragmentLightState(&s, nullptr), 7u);
    EXPECT_EQ(static_cast<int32_t>(s.words[LB::kPointCountWord]), 2);
    // s still held 16 points from the build before, so zeros here show that unused slots are
    // rewritten and not merely left out of the count.
    for (int k = 2; k < 16; ++k) {
        for (int part : {LB::kPointPosition, LB::kPointDiffuse, LB::kPointSpecular, LB::kPointPower}) {
            VantorRenderer::GetLightVector(s, part + k, v);
            EXPECT_EQ(v[0] + v[1] + v[2] + v[3], 0.0f) << part << " " << k;
        }
    }

    // Spots on in mode 1: spots per fragment, the console's three point
    // slots as its images hold them.
    EnableLibraryLights(30, 2, G3D_LIGHT_SPOT);
    // Mode 1 gave nothing earlier because no spot slot was on. Switching on console slot 6 changes
    // that; the two library spots alone are not what the mode asks for.
    g3dLightEnable(6, 1);
    Vantor_RendererSetLightingMode(1);
    // Mode 1 packs all three console point slots, so the count is 3 although this test switched on
    // only slot 3. The positions must be bit-for-bit those of the snapshot.
    ASSERT_EQ(BuildFragmentLightState(&s, kIdentity4), 2u);
    EXPECT_EQ(static_cast<int32_t>(s.words[LB::kSpotCountWord]), 2);
    EXPECT_EQ(static_cast<int32_t>(s.words[LB::kPointCountWord]), 3);
    GRA3DVU1LIGHTSNAPSHOT snap;
    gra3dSnapshotVu1Lighting(&snap);
    for (int k = 0; k < 3; ++k) {
        VantorRenderer::GetLightVector(s, LB::kPointPosition + k, v);
        EXPECT_EQ(std::memcmp(v, snap.pointPosition[k], 16), 0);
        VantorRenderer::GetLightVector(s, LB::kPointPower + k, v);
        EXPECT_EQ(v[0], snap.pointPower[k]);
    }

    // The debug views switch the block off.
    Vantor_RendererSetDebugViewFlags(8);
    EXPECT_EQ(BuildFragmentLightState(&s, kIdentity4), 0u);
}

// ---- Static models ---------------------------------------------------------------------

TEST_F(Bridge, StaticChunkStreamsWhenResidentMeshesAreOff) {
    // A strip of n vertices gives n - 2 triangles, and the streamed path writes each corner out:
    // (4 - 2) * 3 = 6 vertices. The factory must not be asked at all.
    const StaticModel model(0x1000000, 0x10, {4}, 8);
    model.Draw();
    ASSERT_EQ(Draws(false), 1u);
    EXPECT_EQ(s_creates, 0);
    const DrawCommand& c = g_draws.back();
    EXPECT_EQ(c.vertex_count, 6u);  // two triangles of one strip of four
    EXPECT_EQ(c.mesh_source, model.mesh);

    // A strip that runs past the vertex block ends the walk; the strips
    // before it still draw.
    g_draws.clear();
    // The first strip uses vertices 0 to 2 and the second would need 3 to 8, nine in all where the
    // header announces 8. The data exists up to 12, so the announced count has to stop the walk.
    const StaticModel longer(0x1010000, 0x10, {3, 6}, 8);
    longer.Draw();
    ASSERT_EQ(Draws(false), 1u);
    EXPECT_EQ(g_draws.back().vertex_count, 3u);

    // Missing arguments, an unknown kind or an unrelocated file: nothing.
    g_draws.clear();
    // The list was emptied above, so the final count of 0 covers all three calls together.
    Vantor_Graph3dDrawPresetMesh(model.file, model.header, model.mesh, nullptr);
    Vantor_Graph3dDrawPresetMesh(model.file, nullptr, model.mesh, kIdentity4);
    // Turns the file's pointers back into offsets while header and mesh still point at real
    // chunks, so the refusal has to come from the state of the file.
    sgdRemapInverse(longer.file);
    Vantor_Graph3dDrawPresetMesh(longer.file, longer.header, longer.mesh, kIdentity4);
    EXPECT_EQ(Draws(false), 0u);
}

// With flag 4 the vertex colour is replaced by white; r, g and b at exactly 1 show that neither
// lighting nor prelit colours get in.
TEST_F(Bridge, FlatColourViewDrawsWhite) {
    const StaticModel model(0x1000000, 0x10, {3}, 8);
    Vantor_RendererSetDebugViewFlags(4);
    model.Draw();
    ASSERT_EQ(Draws(false), 1u);
    const SpriteVertex& v = Vertex(g_draws.back(), 0);
    EXPECT_EQ(v.r, 1.0f);
    EXPECT_EQ(v.g, 1.0f);
    EXPECT_EQ(v.b, 1.0f);
}

// Two draws of the same chunk must share one build. The resident form keeps the 4 vertices of the
// strip once and uses 6 indices for its two triangles, where the streamed form writes 6 vertices.
TEST_F(Bridge, ResidentMeshIsBuiltOnceAndDrawnByRange) {
    Vantor_RendererSetResidentMeshes(1);
    const StaticModel model(0x1000000, 0x10, {4}, 8);
    model.Draw();
    model.Draw();
    EXPECT_EQ(s_creates, 1);
    EXPECT_EQ(Draws(false), 0u);
    ASSERT_GE(Draws(true), 1u);
    const auto& ranges = VantorGraph3d::ResidentModels()[model.file].units;
    ASSERT_EQ(ranges.count(model.mesh), 1u);
    EXPECT_EQ(ranges.at(model.mesh).vertexCount, 4u);
    EXPECT_EQ(ranges.at(model.mesh).indexCount, 6u);
}

TEST_F(Bridge, ResidentSweepAndRelease) {
    Vantor_RendererSetResidentMeshes(1);
    const StaticModel model(0x1000000, 0x10, {4}, 8);
    const StaticModel other(0x1010000, 0x10, {4}, 8);
    auto& models = VantorGraph3d::ResidentModels();
    // Sweeps are started by drawing, once 64 frames have passed since the last one, which is why
    // each RunTo is followed by a draw.
    RunTo(63);
    model.Draw();
    EXPECT_EQ(VantorGraph3d::s_resident_last_sweep, s_base);  // +63: no sweep
    RunTo(64);
    model.Draw();
    EXPECT_EQ(VantorGraph3d::s_resident_last_sweep, s_base + 64);

    RunTo(100);
    model.Draw();  // last use 100
    RunTo(1900);
    // Another model is drawn to start the sweep, since drawing `model` itself would renew its last
    // use and hide whether it had expired.
    other.Draw();
    EXPECT_EQ(models.count(model.file), 1u);  // 100 + 1800 is not before 1900
    // The draw at 1900 has just swept, so the next sweep would not come before 1964. Setting the
    // mark back makes the sweep happen at 1901, the first frame in which 100 + 1800 lies in the
    // past.
    VantorGraph3d::s_resident_last_sweep = s_base;
    RunTo(1901);
    other.Draw();
    EXPECT_EQ(models.count(model.file), 0u);
    EXPECT_EQ(models.count(other.file), 1u);
}

// The failure in frame 500 blocks new attempts until 500 + 150 = 650, and the model is streamed
// meanwhile. The draw at 649 must therefore not even call the factory.
TEST_F(Bridge, FailedBuildIsRetriedAfter150Frames) {
    Vantor_RendererSetResidentMeshes(1);
    const StaticModel model(0x1000000, 0x10, {4}, 8);
    s_fail_creates = true;
    RunTo(500);
    model.Draw();
    EXPECT_EQ(s_creates, 1);
    EXPECT_EQ(Draws(false), 1u);  // streamed instead
    RunTo(649);
    model.Draw();
    EXPECT_EQ(s_creates, 1);
    // Cleared only after the draw at 649, so that the factory can succeed on the first attempt
    // after the wait.
    s_fail_creates = false;
    RunTo(650);
    model.Draw();
    EXPECT_EQ(s_creates, 2);
    EXPECT_EQ(Draws(true), 1u);
}

TEST_F(Bridge, ModelRebuiltEveryFrameIsStreamedFor300Frames) {
    Vantor_RendererSetResidentMeshes(1);
    const StaticModel model(0x1000000, 0x10, {4}, 8);
    RunTo(10);
    model.Draw();
    EXPECT_EQ(s_creates, 1);
    RunTo(11);
    // A mesh built in frame 10 and invalidated in frame 11 counts as one that changes every frame,
    // so it is streamed until 11 + 300 = 311. In frame 311 itself it may be resident again.
    Vantor_Graph3dInvalidateSkinCache(model.file);  // built in the frame before
    EXPECT_EQ(VantorGraph3d::VolatileUntil()[model.file], s_base + 311);
    model.Draw();
    EXPECT_EQ(s_creates, 1);
    // The command list starts afresh with each frame: the resident draw of frame 10 is no longer
    // in it.
    EXPECT_EQ(Draws(true), 0u);
    EXPECT_EQ(Draws(false), 1u);
    RunTo(311);
    model.Draw();
    EXPECT_EQ(s_creates, 2);

    // A UV change drops the mesh; the next draw rebuilds it.
    RunTo(400);
    // The mesh dates from frame 311, so dropping it in frame 400 does not mark the model as
    // changing every frame, and the draw in this same frame may build it again.
    Vantor_Graph3dNotifyUVChange(model.file);
    EXPECT_EQ(VantorGraph3d::VolatileUntil().count(model.file), 0u);
    model.Draw();
    EXPECT_EQ(s_creates, 3);
}

// ---- Texture tracking ---------------------------------------------------------------

constexpr uint64_t kTex0 = (uint64_t{1} << 14) | (uint64_t{3} << 26) | (uint64_t{1} << 30);  // 8x2, PSM 0, TBW 1

// A textured static mesh chunk (kind 0x12, one strip of 3) whose GS list
// holds `tex0` in the fixed slot (bytes 56..71).
SgdWriter::Chunk TexturedMesh(uint64_t tex0) {
    // Writes the chunk by hand because the bridge reads its fields at fixed offsets. The sink
    // starts at chunk byte 8, so a field at chunk byte n sits at index n - 8; the kind goes to
    // byte 13 and the strip count to byte 14.
    TestData::ByteSink b;  // from chunk byte 8
    b.Put<uint32_t>(1).Put<uint8_t>(0).Put<uint8_t>(0x12).Put<uint8_t>(1).Zero(1);
    b.Zero(4).Put<int16_t>(0).Put<int16_t>(18);  // u filled below; strips at 72
    // GS list entries are pairs, the value first and then the number of the register it goes to,
    // here 0x06.
    b.Zero(56 - 24).Put<uint64_t>(tex0).Put<uint64_t>(0x06);
    b.Put<uint32_t>(0x6C030000u);
    for (int k = 0; k < 3; ++k) b.Floats({128, 128, 128});
    // The offset of the UV data is counted in 4-byte words from chunk byte 12. The strip part ends
    // at 72 + 4 + 36 = 112, which gives (112 - 12) / 4 = 25.
    const int16_t u = static_cast<int16_t>((b.bytes.size() + 8 - 12) / 4);
    b.Put<uint32_t>(0x6D030000u);
    for (int k = 0; k < 3; ++k) b.Floats({0.5f * k, 0.5f});
    // Fills the field at chunk byte 20, left 0 above because the position was not known until the
    // strip had been written.
    std::memcpy(&b.bytes[20 - 8], &u, 2);
    return {SGD_CHUNK_MESH, b.bytes};
}

struct TexturedModel {
    SGDFILEHEADER* file = nullptr;
    SGDPROCUNITHEADER* header = nullptr;
    SGDPROCUNITHEADER* mesh = nullptr;
    SGDTRI2FILEHEADER* tri2 = nullptr;

    // Unit 0 carries the texture as a TRI2 image and unit 1 the mesh that samples it. The default
    // height of 2 rows matches the 8x2 texture that kTex0 describes, so the upload covers it
    // completely.
    TexturedModel(uint32_t address, uint64_t tex0, uint16_t imageHeight = 2) {
        SgdWriter w(true, 3);
        w.Coordinates({-1, -1});
        w.Materials(1);
        TestData::Tri2Image image;
        image.h = imageHeight;
        w.Unit(0, {SgdWriter::Tri2({TestData::Tri2File({image})})});
        std::vector<std::array<float, 3>> records;
        for (int i = 0; i < 3; ++i) records.push_back({float(i), float(i % 2), -2}), records.push_back({0, 0, -1});
        w.Unit(1, {SgdWriter::StaticHeader(records, 0, 3), TexturedMesh(tex0)});
        file = w.Place(address);
        EXPECT_EQ(sgdRemap(file, static_cast<uint32_t>(w.bytes().size())), 1);
        header = sgdGetProcUnit(sgdGetUnit(file, 1), SGD_CHUNK_VUVN, 0);
        mesh = sgdGetProcUnit(sgdGetUnit(file, 1), SGD_CHUNK_MESH, 0);
        auto* chunk = reinterpret_cast<uint8_t*>(sgdGetProcUnit(sgdGetUnit(file, 0), SGD_CHUNK_TRI2, 0));
        // The TRI2 file header begins 16 bytes into its chunk.
        tri2 = reinterpret_cast<SGDTRI2FILEHEADER*>(chunk + 16);
    }
    // What the 3D layer does for the model in one frame.
    void Frame() const {
        // The model has to be made current before the texture load, and the load has to come
        // before the draw: the bridge ties an upload to the current model and captures it when
        // that model draws.
        gra3dsgdSetData(file);
        gra3dLoadTRI2FileToVRAM(1, tri2, 1);
        Vantor_Graph3dDrawPresetMesh(file, header, mesh, kIdentity4);
    }
};

TEST(Graph3dTex0, ReadingAChunksTex0) {
    using VantorGraph3d::ByteView;
    uint8_t chunk[96] = {};
    const ByteView view{chunk, sizeof chunk};
    auto put = [&](int at, uint64_t v) { std::memcpy(chunk + at, &v, 8); };
    // The 16-bit field at byte 22 gives the end of the GS data in words, 20 * 4 = 80. The chunk is
    // still all zero, so the first read finds no TEX0.
    const int16_t words = 20;  // GS data up to byte 80
    std::memcpy(chunk + 22, &words, 2);
    uint64_t out = 0;
    EXPECT_FALSE(VantorGraph3d::ReadPresetUnitTex0(view, &out));
    // Two pairs outside the fixed slot: the later wins.
    const uint64_t later = kTex0 | 5;
    // Each pair is 16 bytes, the value at 24 with its register at 32 and the next at 40 and 48.
    // The low bits added to kTex0 make the candidates distinguishable.
    put(24, kTex0), put(32, 0x06);
    put(40, later), put(48, 0x07);
    ASSERT_TRUE(VantorGraph3d::ReadPresetUnitTex0(view, &out));
    EXPECT_EQ(out, later);
    // The fixed slot wins over the scan.
    put(56, kTex0 | 9), put(64, 0x06);
    ASSERT_TRUE(VantorGraph3d::ReadPresetUnitTex0(view, &out));
    EXPECT_EQ(out, kTex0 | 9);
    // PSM 1 (24-bit) is never taken; neither without GS data.
    const uint64_t psm1 = kTex0 | (uint64_t{1} << 20);
    // Both the fixed slot and the later pair now hold an implausible format, so the search falls
    // back to the pair at 24, which still has the plain kTex0.
    put(56, psm1);
    put(40, psm1);
    ASSERT_TRUE(VantorGraph3d::ReadPresetUnitTex0(view, &out));
    EXPECT_EQ(out, kTex0);
    EXPECT_FALSE(VantorGraph3d::PlausibleTex0(psm1));
    // The pairs are still in the bytes; only the length says that there is no GS data, and that
    // has to be enough.
    const int16_t none = 0;
    std::memcpy(chunk + 22, &none, 2);
    EXPECT_FALSE(VantorGraph3d::ReadPresetUnitTex0(view, &out));

    // Runtime chunks: bytes 40..47 first, unchecked register.
    std::memset(chunk, 0, sizeof chunk);
    // Byte 48, where a register number would stand, is 0 here, and the value is taken all the
    // same.
    put(40, kTex0 | 3);
    ASSERT_TRUE(VantorGraph3d::ReadRuntimeUnitTex0(view, &out));
    EXPECT_EQ(out, kTex0 | 3);
    // A proper register number does not rescue an implausible value.
    put(40, psm1), put(48, 0x06);
    EXPECT_FALSE(VantorGraph3d::ReadRuntimeUnitTex0(view, &out));
}

class BridgeTextures : public Bridge {
protected:
    void SetUp() override {
        Bridge::SetUp();
        Vantor_RendererSetResidentTextures(1);
    }
    // Index 0 is the binding used outside monochrome mode. The lookup creates an empty entry for a
    // model the bridge does not know yet.
    static VantorGraph3d::ResidentTextureBinding& Binding(const TexturedModel& m) {
        return VantorGraph3d::ResidentModels()[m.file].bindings[0];
    }
};

TEST_F(Bridge, ChunkWithoutTex0UsesThePreviousOne) {
    const TexturedModel textured(0x1000000, kTex0);
    const TexturedModel bare(0x1010000, 0);  // no plausible TEX0
    gra3dsgdSetData(bare.file);
    gra3dLoadTRI2FileToVRAM(1, bare.tri2, 1);
    // SetUp declared the last TEX0 invalid and this chunk has none of its own, so this first draw
    // shows what untextured looks like.
    Vantor_Graph3dDrawPresetMesh(bare.file, bare.header, bare.mesh, kIdentity4);
    ASSERT_EQ(Draws(false), 1u);
    SDL_GPUTexture* const untextured = g_draws.back().texture;
    textured.Frame();
    ASSERT_EQ(Draws(false), 2u);
    SDL_GPUTexture* const texture = g_draws.back().texture;
    EXPECT_NE(texture, untextured);
    // The same chunk again, now after a textured one: it must take over the TEX0 that the textured
    // chunk left behind.
    Vantor_Graph3dDrawPresetMesh(bare.file, bare.header, bare.mesh, kIdentity4);
    ASSERT_EQ(Draws(false), 3u);
    EXPECT_EQ(g_draws.back().texture, texture);
}

TEST_F(BridgeTextures, CapturedOnTheFirstDrawAndSkippedFromTheNextFrame) {
    const TexturedModel model(0x1000000, kTex0);
    RunTo(1);
    model.Frame();
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), 1u);
    ASSERT_TRUE(Binding(model).captured);
    // Bindings are looked up by the full TEX0 value, so a chunk with another value would need an
    // entry of its own.
    EXPECT_EQ(Binding(model).map.count(kTex0), 1u);
    const DrawCommand& first = g_draws.back();

    RunTo(2);
    model.Frame();
    // The upload count belongs to the current frame. Frame 1 counted one, so 0 here means that the
    // load was called but wrote nothing.
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), 0u);  // skipped
    EXPECT_EQ(g_draws.back().texture, first.texture);
}

TEST_F(BridgeTextures, AnUploadInBetweenBlocksTheCapture) {
    const TexturedModel model(0x1000000, kTex0);
    RunTo(1);
    gra3dsgdSetData(model.file);
    gra3dLoadTRI2FileToVRAM(1, model.tri2, 1);
    const uint32_t texel = 0xFF00FF00u;
    // A capture needs the model's own load to be the last upload before its draw. This single
    // texel breaks that, so frame 1 keeps nothing and frame 2, without the extra write, loads
    // again and captures.
    GsWrite(0, 100, 1, 0, 0, 1, 1, &texel);
    Vantor_Graph3dDrawPresetMesh(model.file, model.header, model.mesh, kIdentity4);
    EXPECT_FALSE(Binding(model).captured);
    RunTo(2);
    model.Frame();
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), 1u);  // not skipped
    EXPECT_TRUE(Binding(model).captured);
}

TEST_F(BridgeTextures, UncoveredTexturesNeverBind) {
    // The texture is 8x4; the TRI2 image writes 8x2.
    const TexturedModel model(0x1000000, (kTex0 & ~(uint64_t{15} << 30)) | (uint64_t{2} << 30));
    // The height field goes from 1 to 2, so the texture has 4 rows and the image fills only rows 0
    // and 1. Three frames show that the model keeps uploading, with the binding marked failed
    // instead of captured.
    for (uint64_t f = 1; f <= 3; ++f) {
        RunTo(f);
        model.Frame();
        EXPECT_EQ(Vantor_GsGetUploadCountLive(), 1u);
    }
    EXPECT_FALSE(Binding(model).captured);
    EXPECT_TRUE(Binding(model).failed);
}

// The two modes have separate bindings. Although the first is captured in frame 1, the switch in
// frame 2 meets an empty second one, so the texture has to be uploaded again.
TEST_F(BridgeTextures, MonochromeModeUsesTheSecondBinding) {
    const TexturedModel model(0x1000000, kTex0);
    RunTo(1);
    model.Frame();
    ASSERT_TRUE(Binding(model).captured);
    gra3dMonotoneDrawEnable(1);
    RunTo(2);
    model.Frame();
    EXPECT_EQ(Vantor_GsGetUploadCountLive(), 1u);
    EXPECT_TRUE(VantorGraph3d::ResidentModels()[model.file].bindings[1].captured);
    gra3dMonotoneDrawEnable(0);
}

// ---- Scenery recording ------------------------------------------------------------------

TEST_F(Bridge, SceneryIsRecordedOnlyWhileTheStoreCollects) {
    const StaticModel model(0x1000000, 0x10, {4}, 8);
    const StaticModel broken(0x1010000, 0x10, {4}, 0);  // its block holds no vertex: the decode fails
    Vantor_OtsGeomNextFrame();
    Vantor_OtsGeomSetEnabled(1);
    // The store is enabled, but scenery drawing has not begun; both conditions are needed before a
    // mesh is recorded.
    Vantor_Graph3dOtsRecordPresetMesh(model.file, model.header, model.mesh, kIdentity4);
    EXPECT_EQ(Vantor_OtsGeomHasMesh(model.mesh, model.file), 0);  // not inside scenery drawing

    Vantor_OtsGeomBeginScenery();
    // Recording the same mesh twice adds two pieces, one for each placement, but registers its
    // geometry once.
    for (int i = 0; i < 2; ++i) {
        Vantor_Graph3dOtsRecordPresetMesh(model.file, model.header, model.mesh, kIdentity4);
        Vantor_Graph3dOtsRecordPresetMesh(broken.file, broken.header, broken.mesh, kIdentity4);
    }
    EXPECT_EQ(Vantor_OtsGeomHasMesh(model.mesh, model.file), 1);
    EXPECT_EQ(Vantor_OtsGeomHasMesh(broken.mesh, broken.file), 1);  // registered empty
    // The pieces are counted after the frame change. Two passes over two meshes leave 2 pieces and
    // not 4, since the undecodable mesh is registered without adding any.
    Vantor_OtsGeomNextFrame();
    EXPECT_EQ(Vantor_OtsGeomPieceCount(), 2);  // the empty one is never a piece
    EXPECT_TRUE(g_draws.empty());              // recording draws nothing

    // Invalidating the model makes the store forget it.
    Vantor_Graph3dInvalidateSkinCache(model.file);
    EXPECT_EQ(Vantor_OtsGeomHasMesh(model.mesh, model.file), 0);
    EXPECT_EQ(Vantor_OtsGeomPieceCount(), 0);
    Vantor_OtsGeomSetEnabled(0);
}

// ---- Runtime meshes -------------------------------------------------------------------------

// A runtime model: unit 1 holds a vertex block of `count` vertices (24-byte
// records (i, i % 2, -2 / 0, 0, -1) from byte 56) and the given mesh chunks.
struct RuntimeModel {
    SGDFILEHEADER* file = nullptr;
    SGDPROCUNITHEADER* header = nullptr;
    std::vector<SGDPROCUNITHEADER*> meshes;

    // The counterpart of TexturedMesh for runtime chunks, again written from chunk byte 8 with the
    // kind at byte 13.
    static SgdWriter::Chunk Mesh(uint8_t kind, const std::vector<int32_t>& strips) {
        TestData::ByteSink b;  // from chunk byte 8
        b.Put<uint32_t>(1).Put<uint8_t>(0).Put<uint8_t>(kind).Put<uint8_t>(static_cast<uint8_t>(strips.size()));
        b.Zero(1).Zero(64 - 16);
        // The strip table starts at byte 64 with 8 bytes a strip, the vertex count in the second
        // word.
        for (int32_t v : strips) b.Put<uint32_t>(0).Put<int32_t>(v);
        b.Zero(12);
        // Each strip's UVs follow one leading word. u grows by 0.25 a vertex, so a drawn vertex
        // can be traced back to its place in the strip.
        for (int32_t v : strips) {
            b.Put<uint32_t>(0);
            for (int k = 0; k < v; ++k) b.Floats({0.25f * k, 1});
        }
        return {SGD_CHUNK_MESH, b.bytes};
    }

    // The vertex block goes in front of the given chunks, and meshes[i] belongs to chunks[i].
    RuntimeModel(uint32_t address, int16_t count, const std::vector<SgdWriter::Chunk>& chunks) {
        SgdWriter w(false, 3);
        w.Coordinates({-1, -1});
        w.Materials(1);
        TestData::ByteSink h;
        h.Put<int16_t>(count).Put<int16_t>(0).Put<uint8_t>(2).Put<uint8_t>(1).Zero(2).Zero(56 - 16);
        for (int i = 0; i < count; ++i) h.Floats({float(i), float(i % 2), -2, 0, 0, -1});
        std::vector<SgdWriter::Chunk> unit = {{SGD_CHUNK_VUVN, h.bytes}};
        unit.insert(unit.end(), chunks.begin(), chunks.end());
        w.Unit(1, unit);
        file = w.Place(address);
        EXPECT_EQ(sgdRemap(file, static_cast<uint32_t>(w.bytes().size())), 1);
        header = sgdGetProcUnit(sgdGetUnit(file, 1), SGD_CHUNK_VUVN, 0);
        for (size_t i = 0; i < chunks.size(); ++i)
            meshes.push_back(sgdGetProcUnit(sgdGetUnit(file, 1), SGD_CHUNK_MESH, static_cast<int>(i)));
    }
};

TEST_F(Bridge, RuntimeKindsThatDraw) {
    // 0x80: unskinned records; 0x02: skinned and textured, read through the
    // address table, here pointed at floats in console memory.
    const RuntimeModel model(0x1000000, 4, {RuntimeModel::Mesh(0x80, {4}), RuntimeModel::Mesh(0x02, {4})});
    Vantor_Graph3dDrawRuntimeMesh(model.file, model.header, model.meshes[0], kIdentity4);
    ASSERT_EQ(Draws(false), 1u);
    EXPECT_EQ(g_draws.back().vertex_count, 6u);
    EXPECT_EQ(Vertex(g_draws.back(), 0).x, 0.0f);

    static const float vertices[4][4] = {{0, 0, -3, 1}, {1, 0, -3, 1}, {0, 1, -3, 1}, {1, 1, -3, 1}};
    static const float normal[4] = {0, 0, -1, 0};
    // The address table holds 32-bit console addresses, so the floats must be copied into console
    // memory. Four positions take 64 bytes and end well before the normal at 0x1100100.
    TestData::PlaceBytes(0x1100000, TestData::Bytes(reinterpret_cast<const uint8_t*>(vertices),
                                                    reinterpret_cast<const uint8_t*>(vertices) + sizeof vertices));
    TestData::PlaceBytes(0x1100100, TestData::Bytes(reinterpret_cast<const uint8_t*>(normal),
                                                    reinterpret_cast<const uint8_t*>(normal) + sizeof normal));
    // The table starts at byte 48 and the unskinned records at 56. Its four 8-byte entries end at
    // byte 80 and so overwrite record 0, which is why the 0x80 chunk is drawn first.
    auto* table = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(model.header) + 48);
    // An entry is a position address followed by a normal address. Vertex 3 has its position at
    // 0x1100030, and all four share one normal.
    for (int i = 0; i < 4; ++i) table[2 * i] = 0x1100000 + 16 * i, table[2 * i + 1] = 0x1100100;
    Vantor_Graph3dDrawRuntimeMesh(model.file, model.header, model.meshes[1], kIdentity4);
    ASSERT_EQ(Draws(false), 2u);
    EXPECT_EQ(Vertex(g_draws.back(), 0).u, 0.0f);
    EXPECT_EQ(Vertex(g_draws.back(), 2).u, 0.5f);

    // A vertex whose address does not translate drops its triangles only.
    table[2 * 3] = 0x7FFFFFF0;
    // Vertex 3 belongs only to the second triangle of the strip, so the first one, three vertices,
    // is still drawn.
    Vantor_Graph3dDrawRuntimeMesh(model.file, model.header, model.meshes[1], kIdentity4);
    EXPECT_EQ(g_draws.back().vertex_count, 3u);

    // Kind 0x10 is not a runtime kind.
    reinterpret_cast<uint8_t*>(model.meshes[0])[13] = 0x10;
    // The kind was changed in place at byte 13 of a chunk that drew before, so nothing but the
    // kind can be the reason that no command is added.
    const size_t before = g_draws.size();
    Vantor_Graph3dDrawRuntimeMesh(model.file, model.header, model.meshes[0], kIdentity4);
    EXPECT_EQ(g_draws.size(), before);
}

TEST_F(Bridge, PostChunksShareTheSkinnedVertices) {
    const RuntimeModel model(0x1000000, 4, {RuntimeModel::Mesh(0x00, {3}), RuntimeModel::Mesh(0x00, {3})});
    float pairs[4][2][4];
    // The y of 5 occurs only in these pairs, as the records of the block have 0 or 1; finding it
    // in a draw proves where the vertices came from.
    for (int i = 0; i < 4; ++i) {
        const float p[4] = {float(i), 5, -4, 1}, n[4] = {0, 0, -1, 0};
        std::memcpy(pairs[i][0], p, 16);
        std::memcpy(pairs[i][1], n, 16);
    }
    Vantor_Graph3dDrawRuntimeMeshPost(model.file, model.header, model.meshes[0], kIdentity4, pairs);
    // A null pointer means that the vertices handed over for the previous chunk are used again.
    Vantor_Graph3dDrawRuntimeMeshPost(model.file, model.header, model.meshes[1], kIdentity4, nullptr);
    ASSERT_EQ(Draws(false), 2u);
    EXPECT_EQ(Vertex(g_draws[0], 0).y, 5.0f);
    EXPECT_EQ(Vertex(g_draws[1], 0).y, 5.0f);

    // After a UV change the table is read (all 0 here): nothing to draw.
    Vantor_Graph3dNotifyUVChange(model.file);
    // The notice dropped the kept vertices, so the same null call no longer finds them and the
    // count stays at 2.
    Vantor_Graph3dDrawRuntimeMeshPost(model.file, model.header, model.meshes[1], kIdentity4, nullptr);
    EXPECT_EQ(Draws(false), 2u);
}

TEST_F(Bridge, RuntimeStripsBeyondTheBlockAndLightingPerFragment) {
    // Five vertices against strips of 3 and 4, seven in all.
    const RuntimeModel model(0x1000000, 5, {RuntimeModel::Mesh(0x80, {3, 4})});
    SGDMATERIAL m = {};
    for (int i = 0; i < 3; ++i) m.diffuse[i] = 1;
    m.diffuse[3] = 64;
    gra3dSetMaterial(&m);
    // Works the material set above into the lighting data, so it has to follow gra3dSetMaterial
    // and come before the draw.
    gra3dCalcVu1MaterialDataDirectional(nullptr);
    Vantor_RendererSetLightingMode(2);
    Vantor_Graph3dDrawRuntimeMesh(model.file, model.header, model.meshes[0], kIdentity4);
    ASSERT_EQ(Draws(false), 1u);
    EXPECT_EQ(g_draws.back().vertex_count, 3u);  // the second strip would pass vertex 5
    const SpriteVertex& v = Vertex(g_draws.back(), 0);
    // In mode 2 the light is added per fragment, so the vertex carries no colour of its own. Its
    // alpha still comes from the material, 64 / 128 = 0.5.
    EXPECT_EQ(v.r + v.g + v.b, 0.0f);
    EXPECT_FLOAT_EQ(v.a, 0.5f);
}

// ---- Effect primitives ------------------------------------------------------------------------

TEST_F(Bridge, EffectQuadsAndGouraudTriangles) {
    // The fifth corner and its UV lie far from the rest, so if a count of 5 used them the byte
    // comparison with the quad of 4 would fail.
    const float quad[5][4] = {{-1, -1, 0, 1}, {1, -1, 0, 1}, {-1, 1, 0, 1}, {1, 1, 0, 1}, {9, 9, 9, 1}};
    const float uvs[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {5, 5}};
    Vantor_Graph3dDrawEffectQuad(quad, 4, uvs, 128, 64, 255, 128, kTex0, 100);
    ASSERT_EQ(g_draws.size(), 1u);
    EXPECT_EQ(g_draws[0].vertex_count, 6u);
    Vantor_Graph3dDrawEffectQuad(quad, 5, uvs, 128, 64, 255, 128, kTex0, 100);
    ASSERT_EQ(g_draws.size(), 2u);
    for (uint32_t i = 0; i < 6; ++i) {
        const SpriteVertex& a = Vertex(g_draws[0], i);
        const SpriteVertex& b = Vertex(g_draws[1], i);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
    }
    Vantor_Graph3dDrawEffectQuad(quad, 3, uvs, 128, 128, 128, 128, kTex0, 100);
    EXPECT_EQ(g_draws.back().vertex_count, 3u);

    // One corner that does not project: nothing at all.
    float bad[4][4];
    std::memcpy(bad, quad, sizeof bad);
    // Corners 0 to 2 would still make a good triangle, but an effect quad is dropped whole, unlike
    // a runtime mesh, which loses only the triangles touched.
    bad[3][0] = kNaN;
    const size_t before = g_draws.size();
    Vantor_Graph3dDrawEffectQuad(bad, 4, uvs, 128, 128, 128, 128, kTex0, 100);
    Vantor_Graph3dDrawEffectQuad(quad, 2, uvs, 128, 128, 128, 128, kTex0, 100);
    EXPECT_EQ(g_draws.size(), before);

    const uint8_t colours[145][4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 64}};
    float points[145][4];
    // Every point gets coordinates that project, so a refusal below has to come from the count.
    // Neither 145 nor 10 is a multiple of three.
    for (auto& p : points) std::memcpy(p, quad[0], 16);
    Vantor_Graph3dDrawGouraudTriangles(points, colours, 145);
    Vantor_Graph3dDrawGouraudTriangles(points, colours, 10);
    EXPECT_EQ(g_draws.size(), before);
    // Alpha is scaled by 1 / 128 and capped at 1, so 255 and 128 both give 1 and 64 gives 0.5.
    Vantor_Graph3dDrawGouraudTriangles(quad, colours, 3);
    ASSERT_EQ(g_draws.size(), before + 1);
    EXPECT_EQ(Vertex(g_draws.back(), 0).a, 1.0f);  // 255 capped like 128
    EXPECT_EQ(Vertex(g_draws.back(), 1).a, 1.0f);
    EXPECT_EQ(Vertex(g_draws.back(), 2).a, 0.5f);
}

// ---- Embedded GS images ---------------------------------------------------------------------

// A type 5 chunk: the four transfer registers of an 8x2 32-bit image at
// block 200, the image tag announcing `nloop` quadwords, then the pixels.
TestData::Bytes GsImageChunk(uint32_t nloop, uint32_t dataQwords, uint64_t direction = 0) {
    TestData::ByteSink b;
    // Five quadwords stand before the pixels, four register writes and the image tag. The full 8x2
    // image at 4 bytes a pixel is 64 bytes, so 4 data quadwords, which makes 9.
    const uint32_t count = 5 + dataQwords;
    b.Put<uint32_t>(0).Put<uint32_t>(SGD_CHUNK_GSIMAGE).Put<uint32_t>(count).Put<uint32_t>(0);
    // The destination block is in the bits from 32 and the buffer width in those from 48.
    b.Put<uint64_t>((uint64_t{200} << 32) | (uint64_t{1} << 48)).Put<uint64_t>(0x50);
    b.Put<uint64_t>(0).Put<uint64_t>(0x51);
    // Width in the low half, height in the high half.
    b.Put<uint64_t>(8 | (uint64_t{2} << 32)).Put<uint64_t>(0x52);
    b.Put<uint64_t>(direction).Put<uint64_t>(0x53);
    // The tag's low bits hold the number of quadwords that follow, and the 2 at bit 58 marks them
    // as image data. nloop is separate from dataQwords so that a test can make the two disagree.
    b.Put<uint64_t>(nloop | (uint64_t{2} << 58)).Put<uint64_t>(0);
    // Each pixel carries its own index, so reading one back also shows that it landed in the right
    // place.
    for (uint32_t i = 0; i < 4 * dataQwords; ++i) b.Put<uint32_t>(0xAB000000u + i);
    return b.bytes;
}

TEST_F(Bridge, EmbeddedGsImageIsUploadedOnce) {
    // Returns the number of uploads this chunk caused, as a difference, so earlier ones in the
    // same frame do not count. Each chunk overwrites the one before at the same address.
    auto upload = [](const TestData::Bytes& chunk) {
        const uint64_t before = Vantor_GsGetUploadCountLive();
        Vantor_Graph3dUploadGsImage(static_cast<SGDPROCUNITHEADER*>(TestData::PlaceBytes(0x1200000, chunk)));
        return Vantor_GsGetUploadCountLive() - before;
    };
    EXPECT_EQ(upload(GsImageChunk(4, 4)), 1u);
    uint32_t texel = 0;
    sceGsStoreImage store;
    // Reads back a 1x1 area at x = 1, y = 0 of block 200, the second pixel of the image, which
    // must be 0xAB000001.
    sceGsSetDefStoreImage(&store, 200, 1, 0, 1, 0, 1, 1);
    sceGsExecStoreImage(&store, &texel);
    EXPECT_EQ(texel, 0xAB000001u);
    EXPECT_EQ(upload(GsImageChunk(5, 4)), 0u);      // the tag's data runs past the chunk
    EXPECT_EQ(upload(GsImageChunk(2, 4)), 0u);      // the tag carries less than the image
    EXPECT_EQ(upload(GsImageChunk(4, 4, 1)), 0u);   // a download
    TestData::Bytes wrongType = GsImageChunk(4, 4);
    // Byte 4 is the low byte of the chunk type; the rest of the chunk is the one that uploaded at
    // the start.
    wrongType[4] = 1;
    EXPECT_EQ(upload(wrongType), 0u);
}

}  // namespace
