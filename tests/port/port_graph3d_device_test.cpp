// A synthetic SGD room drawn through the mesh bridge on a real device (Mesa's
// software Vulkan under the test display): kept resident and streamed, the
// picture is the same; a wall lit by the renderer's lighting shader from the
// bridge's light block shows the colours the CPU lighting gives.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gra3dVu1Light.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/sys_wrk.h"
#include "port/port_graph3d.h"
#include "port/port_graph3d_internal.h"
#include "support/sgd_writer.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_memory.h"

namespace {

using namespace RendererDrawFixture;
using TestData::SgdWriter;

// Camera at z = 6 looking down -z; reversed depth near/(-z).
constexpr float kView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -6, 1};
constexpr float kProjection[16] = {1.2f, 0, 0, 0, 0, 1.7f, 0, 0, 0, 0, 0, -1, 0, 0, 0.1f, 0};
const float kPlace[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.3f, -0.2f, 0, 1}};

// A static model whose unit 1 holds strips of corners, each with a normal and a
// prelit colour.
struct StripModel {
    SGDFILEHEADER* file = nullptr;
    SGDPROCUNITHEADER* header = nullptr;
    SGDPROCUNITHEADER* mesh = nullptr;

    StripModel(const std::vector<std::array<float, 3>>& corners, const std::vector<std::array<float, 3>>& normals,
               const std::vector<uint8_t>& strips, const std::vector<std::vector<float>>& colours) {
        SgdWriter w(true, 3);
        w.Coordinates({-1, -1});
        w.Materials(1);
        std::vector<std::array<float, 3>> records;
        for (size_t i = 0; i < corners.size(); ++i) {
            records.push_back(corners[i]);
            records.push_back(normals[i]);
        }
        const auto count = static_cast<int16_t>(corners.size());
        w.Unit(1, {SgdWriter::StaticHeader(records, 0, count), SgdWriter::StaticMesh(0x10, strips, colours)});
        file = w.Place(0x1000000);
        EXPECT_EQ(sgdRemap(file, static_cast<uint32_t>(w.bytes().size())), 1);
        header = sgdGetProcUnit(sgdGetUnit(file, 1), SGD_CHUNK_VUVN, 0);
        mesh = sgdGetProcUnit(sgdGetUnit(file, 1), SGD_CHUNK_MESH, 0);
    }
};

// A floor strip and a back wall strip with prelit colours per corner.
StripModel Room() {
    const std::array<float, 3> up = {0, 1, 0}, front = {0, 0, 1};
    return StripModel({{-3, -2, 2}, {3, -2, 2}, {-3, -2, -3}, {3, -2, -3},  // floor
                       {-3, -2, -3}, {3, -2, -3}, {-3, 3, -3}, {3, 3, -3}},  // wall
                      {up, up, up, up, front, front, front, front}, {4, 4},
                      {{128, 40, 40}, {40, 128, 40}, {40, 40, 128}, {128, 128, 40},
                       {90, 90, 90}, {30, 60, 90}, {120, 20, 90}, {60, 120, 120}});
}

std::vector<uint8_t> DrawRoomFrame(const StripModel& room, bool resident, size_t* resident_draws) {
    Vantor_RendererSetResidentMeshes(resident ? 1 : 0);
    Vantor_RendererBeginFrame();
    ResetGsState();
    g_renderer.gs.ztst = kDepthGequal;
    Vantor_RendererSet3DViewProjection(kView, kProjection);
    Vantor_Graph3dDrawPresetMesh(room.file, room.header, room.mesh, kPlace);
    *resident_draws = 0;
    for (const DrawCommand& c : g_renderer.frame.draws) *resident_draws += c.resident;
    Vantor_RendererEndFrame();
    std::vector<uint8_t> screen(640 * 448 * 4, 0);
    EXPECT_EQ(Vantor_RendererReadbackScreen(screen.data(), 640, 0, 0, 640, 448, 640, 448), 1);
    return screen;
}

// The renderer on its device and the 3D layer started.
bool StartGraph3dOnDevice() {
    if (!StartRendererOnDevice()) return false;
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    InitGsRegCache();
    gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
    return true;
}

// The renderer keeps its device for the rest of the process, and the
// program's other cases draw without one: each device case runs in a child
// started for it.
void ResidentAndStreamedRooms() {
    ASSERT_TRUE(StartGraph3dOnDevice());
    Vantor_RendererSetDebugViewFlags(8);  // prelit colours only
    const StripModel room = Room();

    size_t residentDraws = 0;
    const std::vector<uint8_t> resident = DrawRoomFrame(room, true, &residentDraws);
    EXPECT_EQ(residentDraws, 1u);
    const std::vector<uint8_t> streamed = DrawRoomFrame(room, false, &residentDraws);
    EXPECT_EQ(residentDraws, 0u);

    size_t covered = 0, different = 0;
    for (size_t i = 0; i < resident.size(); i += 4) {
        covered += resident[i] + resident[i + 1] + resident[i + 2] > 0;
        for (int c = 0; c < 3; ++c) different += resident[i + c] != streamed[i + c];
    }
    EXPECT_GT(covered, 640u * 448 / 4);
    EXPECT_EQ(different, 0u);
    Vantor_Graph3dInvalidateSkinCache(room.file);
}

TEST_CHILD_ACTION("graph3d-device-rooms", ResidentAndStreamedRoomsInChild) {
    ResidentAndStreamedRooms();
    return TestChild::ChecksStatus();
}

TEST(Graph3dDevice, ResidentAndStreamedRoomsGiveTheSamePixels) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("graph3d-device-rooms"));
}

// An unlit wall in the plane z = 0 facing +z, x -3..3, y -2..2, seen
// through an orthographic camera that maps x -4..4 and y -2.8..2.8 to the
// 640x448 screen, so that the world point of every pixel centre is known.
constexpr float kUnit = 8.0f / 640;  // world units a pixel
constexpr float kFlatView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kOrtho[16] = {0.25f, 0, 0, 0, 0, 1 / 2.8f, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 1};
const float kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

StripModel Wall() {
    const std::array<float, 3> front = {0, 0, 1};
    return StripModel({{-3, -2, 0}, {3, -2, 0}, {-3, 2, 0}, {3, 2, 0}}, {front, front, front, front}, {4},
                      std::vector<std::vector<float>>(4, {0, 0, 0}));
}

// Ambient, one directional light, one point light and one spot light, in
// the light table and in the core slots the model walkers would fill, with
// their images built for a plain material: what a walker leaves in force
// when it calls the bridge.
void InstallSmallLightSet() {
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1};
    gra3dSetAmbient(ambient);
    gra3dLightEnableAll(0);
    G3DLIGHT sun;
    g3dutilSetLightDefault(&sun, G3D_LIGHT_DIRECTIONAL);
    const float sunColour[4] = {0.2f, 0.15f, 0.1f, 1}, sunDirection[4] = {0.3f, 0.4f, 1, 0};
    std::copy(sunColour, sunColour + 4, sun.diffuse);
    std::copy(sunDirection, sunDirection + 4, sun.direction);
    G3DLIGHT point;
    g3dutilSetLightDefault(&point, G3D_LIGHT_POINT);
    const float pointColour[4] = {0.1f, 0.2f, 0.15f, 1}, pointAt[4] = {1.2f, 0.6f, 1.5f, 1};
    std::copy(pointColour, pointColour + 4, point.diffuse);
    std::copy(pointAt, pointAt + 4, point.position);
    point.range = point.nearDistance = 2.0f;
    point.intensity = 1.0f;
    G3DLIGHT spot;
    g3dutilSetLightDefault(&spot, G3D_LIGHT_SPOT);
    const float spotColour[4] = {0.2f, 0.1f, 0.25f, 1}, spotAt[4] = {-1.2f, -0.4f, 2.5f, 1},
                spotAxis[4] = {0.1f, 0, 1, 0};
    std::copy(spotColour, spotColour + 4, spot.diffuse);
    std::copy(spotAt, spotAt + 4, spot.position);
    std::copy(spotAxis, spotAxis + 4, spot.direction);
    spot.range = spot.nearDistance = 3.0f;
    spot.intensity = 0.8f;  // the cone's edge, as a squared cosine
    gra3dSetLight(0, &sun);
    gra3dSetLight(3, &point);
    gra3dSetLight(30, &spot);
    for (int i : {0, 3, 30}) gra3dLightEnable(i, 1);
    gra3dApplyLight();
    gra3dSetValidLightId(G3D_LIGHT_POINT, 0, 0);
    gra3dSetValidLightId(G3D_LIGHT_SPOT, 0, 0);
    g3dSetVu1LightData(nullptr, nullptr, nullptr);
    static SGDMATERIAL material;
    material = {};
    const float diffuse[4] = {0.8f, 0.7f, 0.6f, 128}, specular[4] = {0.4f, 0.4f, 0.4f, 0};
    for (int a = 0; a < 3; ++a) material.ambient[a] = 1;
    std::copy(diffuse, diffuse + 4, material.diffuse);
    std::copy(specular, specular + 4, material.specular);
    gra3dSetMaterial(&material);
    gra3dCalcVu1MaterialDataDirectional(nullptr);
    gra3dCalcVu1MaterialDataPoint(nullptr);
    gra3dCalcVu1MaterialDataSpot(nullptr);
}

// Lighting mode 2 lights every pixel in the shader from the light block the
// bridge packs; the CPU lighting (what mode 0 gives each vertex) evaluated at
// the world point of a pixel centre must give that pixel's colour. They may
// differ by the 8-bit screen (half a step), by the GPU's float arithmetic
// and by the normal the renderer packs into two components for the
// fragments; beyond this small set they differ by design: with more than
// three point or spot lights the shader lights with up to sixteen of each
// (the strongest around the draw) where the CPU keeps the three the walkers
// chose for the object.
void FragmentLighting() {
    ASSERT_TRUE(StartGraph3dOnDevice());
    const StripModel wall = Wall();
    InstallSmallLightSet();
    GRA3DVU1LIGHTSNAPSHOT snap;
    gra3dSnapshotVu1Lighting(&snap);
    ASSERT_EQ(snap.flags, 3);  // a spot slot and a point slot on

    const int mode = Vantor_RendererGetLightingMode();
    Vantor_RendererSetLightingMode(2);
    Vantor_RendererSetResidentMeshes(0);
    Vantor_RendererBeginFrame();
    ResetGsState();
    g_renderer.gs.ztst = kDepthGequal;
    Vantor_RendererSet3DViewProjection(kFlatView, kOrtho);
    Vantor_Graph3dDrawPresetMesh(wall.file, wall.header, wall.mesh, kIdentity);
    ASSERT_EQ(g_renderer.frame.draws.size(), 1u);
    EXPECT_TRUE(g_renderer.frame.draws[0].fragment_lit);
    Vantor_RendererEndFrame();
    const std::vector<uint8_t> screen = ReadScreen();
    Vantor_RendererSetLightingMode(mode);

    const VantorGraph3d::CpuLighting cpu(kIdentity, 0);
    const float normal[3] = {0, 0, 1};
    int darkest = 255, brightest = 0;
    for (int py = 80; py <= 368; py += 48) {
        for (int px = 100; px <= 540; px += 55) {
            const float at[3] = {(px + 0.5f) * kUnit - 4, 2.8f - (py + 0.5f) * kUnit, 0};
            float want[4];
            cpu.Colour(want, at, normal, nullptr);
            const uint8_t* got = &screen[4 * (640 * py + px)];
            for (int a = 0; a < 3; ++a) {
                SCOPED_TRACE(testing::Message() << "pixel " << px << "," << py << " channel " << a);
                const float expected = std::min(want[a], 1.0f) * 255;
                EXPECT_NEAR(got[a], expected, 2.0);
                darkest = std::min<int>(darkest, got[a]);
                brightest = std::max<int>(brightest, got[a]);
            }
        }
    }
    EXPECT_GT(brightest - darkest, 40);  // the point and the spot light show
    Vantor_Graph3dInvalidateSkinCache(wall.file);
}

TEST_CHILD_ACTION("graph3d-device-lighting", FragmentLightingInChild) {
    FragmentLighting();
    return TestChild::ChecksStatus();
}

TEST(Graph3dDevice, FragmentLightingMatchesTheCpuLighting) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("graph3d-device-lighting"));
}

}  // namespace
