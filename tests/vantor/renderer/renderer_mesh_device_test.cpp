// 3D meshes on a real device (Mesa's software Vulkan under the test display):
// one cube drawn resident and streamed gives the same picture, and the
// visibility probes answer from the depth the frames drew.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/device_skip.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "renderer_draw_fixture.h"
#include "support/child.h"

namespace {

using namespace RendererDrawFixture;

// Camera at z = 4 looking down -z; reversed depth near/(-z).
constexpr float kView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -4, 1};
constexpr float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kProjection[16] = {1.2f, 0, 0, 0, 0, 1.7f, 0, 0, 0, 0, 0, -1, 0, 0, 0.1f, 0};

// A unit cube (-1..1) of 24 vertices, one colour per face, 36 indices.
struct Cube {
    float positions[24][3];
    float normals[24][3];
    float colours[24][4];
    uint32_t indices[36];
};

Cube MakeCube() {
    Cube cube{};
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const float tints[6][3] = {{0.9f, 0.1f, 0.1f}, {0.1f, 0.9f, 0.1f}, {0.1f, 0.1f, 0.9f},
                               {0.9f, 0.9f, 0.1f}, {0.1f, 0.9f, 0.9f}, {0.9f, 0.1f, 0.9f}};
    for (int f = 0; f < 6; ++f) {
        const float* n = faces[f];
        // Two axes spanning the face.
        const float a[3] = {n[1] != 0 || n[2] != 0 ? 1.0f : 0.0f, n[0] != 0 ? 1.0f : 0.0f, 0};
        const float b[3] = {n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0]};
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c) {
            const int v = 4 * f + c;
            for (int i = 0; i < 3; ++i) {
                cube.positions[v][i] = n[i] + corners[c][0] * a[i] + corners[c][1] * b[i];
                cube.normals[v][i] = n[i];
                cube.colours[v][i] = tints[f][i];
            }
            cube.colours[v][3] = 1.0f;
        }
        const uint32_t base = 4 * f;
        const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        for (int i = 0; i < 6; ++i) cube.indices[6 * f + i] = quad[i];
    }
    return cube;
}

// Turned about y and x so that three faces show, placed at the origin.
void CubeMatrix(float out[16]) {
    const float cy = std::cos(0.6f), sy = std::sin(0.6f), cx = std::cos(0.4f), sx = std::sin(0.4f);
    const float yaw[16] = {cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1};
    const float pitch[16] = {1, 0, 0, 0, 0, cx, sx, 0, 0, -sx, cx, 0, 0, 0, 0, 1};
    MulMatrix4(out, yaw, pitch);
}

class MeshDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
        if (TestChild::RunsApart()) return;  // the case starts the device in a copy
        ASSERT_TRUE(StartRendererOnDevice());
        ResetGsState();
        g_renderer.gs.ztst = kDepthGequal;
        cube_ = MakeCube();
        CubeMatrix(matrix_);
    }

    void BeginFrame() {
        Vantor_RendererBeginFrame();
        ResetGsState();
        g_renderer.gs.ztst = kDepthGequal;
        Vantor_RendererSet3DViewProjection(kView, kProjection);
    }

    void DrawStreamed() {
        const int stream = Vantor_RendererBeginMeshStream(nullptr, 36, matrix_, nullptr, nullptr);
        ASSERT_NE(stream, 0);
        for (int t = 0; t < 12; ++t) {
            VantorMeshCorner corners[3];
            for (int i = 0; i < 3; ++i) {
                const uint32_t v = cube_.indices[3 * t + i];
                corners[i] = {cube_.positions[v], cube_.normals[v], cube_.colours[v], 0.0f, 0.0f, 1.0f};
            }
            Vantor_RendererAppendMeshTriangle(stream, corners);
        }
        Vantor_RendererCommitMeshStream(stream);
    }

    uint32_t CreateResident() {
        struct Record {
            float u, v, zero[2];
            float position[4];
            float normal[4];
        };
        std::vector<Record> records(24);
        for (int v = 0; v < 24; ++v) {
            records[v] = {0, 0, {0, 0}, {cube_.positions[v][0], cube_.positions[v][1], cube_.positions[v][2], 1},
                          {cube_.normals[v][0], cube_.normals[v][1], cube_.normals[v][2], 0}};
        }
        return Vantor_RendererCreateResidentMesh(records.data(), 24, cube_.indices, 36);
    }

    // The cube's faces drawn as six units of one mesh, in index order.
    void DrawResident(uint32_t mesh) {
        for (uint32_t f = 0; f < 6; ++f) {
            ASSERT_EQ(Vantor_RendererDrawResidentMesh(static_cast<int>(mesh), 4 * f, 4, 6 * f, 6, &cube_.colours[4 * f][0],
                                                      nullptr, matrix_, nullptr, nullptr),
                      1);
        }
    }

    static std::vector<uint8_t> Screen() {
        std::vector<uint8_t> screen(640 * 448 * 4, 0);
        EXPECT_EQ(Vantor_RendererReadbackScreen(screen.data(), 640, 0, 0, 640, 448, 640, 448), 1);
        return screen;
    }

    Cube cube_;
    float matrix_[16];
};

TEST_F(MeshDevice, ResidentAndStreamedCubesGiveTheSamePixels) {
    TEST_CASE_APART();
    const uint32_t mesh = CreateResident();
    ASSERT_NE(mesh, 0u);
    EXPECT_EQ(ResidentMeshCount(), 1u);
    EXPECT_EQ(ResidentMeshBytes(), 24u * 48 + 36u * 4);

    BeginFrame();
    DrawResident(mesh);
    EXPECT_EQ(g_renderer.frame.draws.size(), 1u);  // the six units merged
    Vantor_RendererEndFrame();
    const std::vector<uint8_t> resident = Screen();

    BeginFrame();
    DrawStreamed();
    Vantor_RendererEndFrame();
    const std::vector<uint8_t> streamed = Screen();

    size_t covered = 0, different = 0;
    for (size_t i = 0; i < resident.size(); i += 4) {
        covered += resident[i] + resident[i + 1] + resident[i + 2] > 0;
        for (int c = 0; c < 3; ++c) different += resident[i + c] != streamed[i + c];
    }
    EXPECT_GT(covered, 640u * 448 / 10);   // the cube fills a good part of the frame
    EXPECT_LT(covered, 640u * 448 * 9 / 10);
    EXPECT_EQ(different, 0u);

    Vantor_RendererReleaseResidentMesh(mesh);
    BeginFrame();
    Vantor_RendererEndFrame();
    EXPECT_EQ(ResidentMeshCount(), 0u);
    EXPECT_EQ(ResidentMeshBytes(), 0u);
}

TEST_F(MeshDevice, CastersGoIntoTheAtlasAndReceiversShowTheShadow) {
    TEST_CASE_APART();
    BeginFrame();
    Vantor_RendererShadowSaveCamera();
    Vantor_RendererShadowBeginCaster();
    DrawStreamed();
    Vantor_RendererShadowEndCaster();
    Vantor_RendererShadowRestoreCamera();
    Vantor_RendererShadowSetStrength(0.5f);
    // A wall behind the cube, filling the frame, drawn and then drawn again
    // as the shadow's receiver.
    const float wall[18] = {-9, -9, -3, 9, -9, -3, 9, 9, -3, -9, -9, -3, 9, 9, -3, -9, 9, -3};
    Vantor_RendererDrawMeshTriangles(nullptr, wall, nullptr, nullptr, 6, kIdentityMatrix);
    Vantor_RendererShadowBeginReceiver();
    Vantor_RendererDrawMeshTriangles(nullptr, wall, nullptr, nullptr, 6, kIdentityMatrix);
    Vantor_RendererShadowEndReceiver();
    int32_t episodes = 0, casters = 0, receivers = 0, valid = 0;
    Vantor_RendererGetShadowStats(&episodes, &casters, &receivers, &valid);
    EXPECT_EQ(episodes, 1);
    EXPECT_EQ(casters, 1);
    EXPECT_EQ(receivers, 1);
    EXPECT_EQ(valid, 0);
    Vantor_RendererEndFrame();
    Vantor_RendererGetShadowStats(nullptr, nullptr, nullptr, &valid);
    EXPECT_EQ(valid, 1);  // the atlas pass drew the caster

    // The caster is not drawn in the scene: the white wall shows, darker
    // where the cube's shadow falls, never the cube's colours.
    const std::vector<uint8_t> screen = Screen();
    const uint8_t* centre = &screen[(224 * 640 + 320) * 4];
    const uint8_t* corner = &screen[(10 * 640 + 10) * 4];
    EXPECT_GT(corner[0], 200);
    EXPECT_LT(centre[0], corner[0]);
    EXPECT_NEAR(centre[0], centre[1], 8);
    EXPECT_NEAR(centre[1], centre[2], 8);
}

TEST_F(MeshDevice, ProbesSeeWhatTheCubeHides) {
    TEST_CASE_APART();
    const float hidden[3] = {0, 0, -3};   // behind the cube
    const float visible[3] = {0, 0, 2};   // between the cube and the camera
    const float beside[3] = {5.0f, 3.5f, -3};  // behind, but off the cube
    int answers[3] = {-1, -1, -1};
    BeginFrame();
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(0, hidden), -1);
    DrawStreamed();
    Vantor_RendererEndFrame();
    for (int frame = 0; frame < 200 && (answers[0] < 0 || answers[1] < 0 || answers[2] < 0); ++frame) {
        BeginFrame();
        answers[0] = Vantor_RendererQueryPointOccluded(0, hidden);
        answers[1] = Vantor_RendererQueryPointOccluded(1, visible);
        answers[2] = Vantor_RendererQueryPointOccluded(2, beside);
        DrawStreamed();
        Vantor_RendererEndFrame();
    }
    EXPECT_EQ(answers[0], 1);
    EXPECT_EQ(answers[1], 0);
    EXPECT_EQ(answers[2], 0);
    EXPECT_TRUE(g_renderer.visibility.supported);

    // A frame without the query drops the answer.
    BeginFrame();
    Vantor_RendererEndFrame();
    BeginFrame();
    EXPECT_EQ(Vantor_RendererQueryPointOccluded(0, hidden), -1);
    Vantor_RendererEndFrame();
}

}  // namespace
