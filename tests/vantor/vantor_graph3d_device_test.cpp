// A synthetic SGD room drawn through the mesh bridge on a real device (Mesa's
// software Vulkan under the test display): kept resident and streamed, the
// picture is the same.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/sys_wrk.h"
#include "support/sgd_writer.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_memory.h"

namespace {

using namespace RendererDrawFixture;
using TestData::SgdWriter;

// Camera at z = 6 looking down -z; reversed depth near/(-z).
constexpr float kView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -6, 1};
// Clip w is -z and clip z is a constant 0.1, so nearer points get the greater depth. From the
// camera at 6, the floor's front edge (z = 2) is 4 away and gets 0.1 / 4 = 0.025; the wall (z =
// -3) is 9 away and gets about 0.011.
constexpr float kProjection[16] = {1.2f, 0, 0, 0, 0, 1.7f, 0, 0, 0, 0, 0, -1, 0, 0, 0.1f, 0};
// The last row is the translation: the room moves 0.3 right and 0.2 down, without rotation or
// scaling.
const float kPlace[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.3f, -0.2f, 0, 1}};

// A floor strip and a back wall strip with prelit colours per corner.
struct Room {
    // These pointers are used long after the constructor's local writer is gone, so they must
    // point at the placed copy of the data and not into the writer.
    SGDFILEHEADER* file = nullptr;
    SGDPROCUNITHEADER* header = nullptr;
    SGDPROCUNITHEADER* mesh = nullptr;

    Room() {
        SgdWriter w(true, 3);
        w.Coordinates({-1, -1});
        w.Materials(1);
        const std::vector<std::array<float, 3>> corners = {
            {-3, -2, 2}, {3, -2, 2}, {-3, -2, -3}, {3, -2, -3},  // floor
            {-3, -2, -3}, {3, -2, -3}, {-3, 3, -3}, {3, 3, -3}};  // wall
        std::vector<std::array<float, 3>> records;
        // Each corner is followed by its normal, so 8 corners make 16 entries. The first four face
        // up (floor), the rest face the camera along +z (wall).
        for (size_t i = 0; i < corners.size(); ++i) {
            records.push_back(corners[i]);
            records.push_back(i < 4 ? std::array<float, 3>{0, 1, 0} : std::array<float, 3>{0, 0, 1});
        }
        const std::vector<std::vector<float>> colours = {{128, 40, 40}, {40, 128, 40}, {40, 40, 128}, {128, 128, 40},
                                                         {90, 90, 90},  {30, 60, 90},  {120, 20, 90}, {60, 120, 120}};
        // The header describes 8 vertices from index 0 and the mesh splits them into two strips of
        // 4. The colour list has to hold one entry per vertex, in the same order as the corners.
        w.Unit(1, {SgdWriter::StaticHeader(records, 0, 8), SgdWriter::StaticMesh(0x10, {4, 4}, colours)});
        file = w.Place(0x1000000);
        EXPECT_EQ(sgdRemap(file, static_cast<uint32_t>(w.bytes().size())), 1);
        header = sgdGetProcUnit(sgdGetUnit(file, 1), SGD_CHUNK_VUVN, 0);
        mesh = sgdGetProcUnit(sgdGetUnit(file, 1), SGD_CHUNK_MESH, 0);
    }
};

// Draws one whole frame and returns its pixels as 4 bytes each. Only the resident switch differs
// between calls, so two results can be compared byte by byte.
std::vector<uint8_t> DrawRoomFrame(const Room& room, bool resident, size_t* resident_draws) {
    Vantor_RendererSetResidentMeshes(resident ? 1 : 0);
    Vantor_RendererBeginFrame();
    ResetGsState();
    // The greater-or-equal test matches the reversed depth, where nearer means greater. It is set
    // after the state reset so that the reset can't replace it.
    g_gs_ztst = kDepthGequal;
    Vantor_RendererSet3DViewProjection(kView, kProjection);
    Vantor_Graph3dDrawPresetMesh(room.file, room.header, room.mesh, kPlace);
    *resident_draws = 0;
    // Counted while the frame is still open, from the commands the mesh call has put in g_draws.
    for (const DrawCommand& c : g_draws) *resident_draws += c.resident;
    Vantor_RendererEndFrame();
    std::vector<uint8_t> screen(640 * 448 * 4, 0);
    EXPECT_EQ(Vantor_RendererReadbackScreen(screen.data(), 640, 0, 0, 640, 448, 640, 448), 1);
    return screen;
}

TEST(Graph3dDevice, ResidentAndStreamedRoomsGiveTheSamePixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Vantor_RendererBeginFrame();
    Vantor_RendererEndFrame();
    ASSERT_NE(g_device, nullptr);
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    InitGsRegCache();
    gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
    Vantor_RendererSetDebugViewFlags(8);  // prelit colours only
    const Room room;

    size_t residentDraws = 0;
    const std::vector<uint8_t> resident = DrawRoomFrame(room, true, &residentDraws);
    // The counts prove that the two frames took different paths: both strips go out as 1 resident
    // draw, then 0 when streamed. Without them, equal pixels could mean that the switch did
    // nothing.
    EXPECT_EQ(residentDraws, 1u);
    const std::vector<uint8_t> streamed = DrawRoomFrame(room, false, &residentDraws);
    EXPECT_EQ(residentDraws, 0u);

    size_t covered = 0, different = 0;
    // Alpha is left out of both counts. A pixel is covered when its red, green and blue add up to
    // more than 0; over 71680 of the 286720 must be, or two black frames would pass as the same
    // picture.
    for (size_t i = 0; i < resident.size(); i += 4) {
        covered += resident[i] + resident[i + 1] + resident[i + 2] > 0;
        for (int c = 0; c < 3; ++c) different += resident[i + c] != streamed[i + c];
    }
    EXPECT_GT(covered, 640u * 448 / 4);
    EXPECT_EQ(different, 0u);
    Vantor_Graph3dInvalidateSkinCache(room.file);
}

}  // namespace
