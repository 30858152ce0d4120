// The room camera on a real device (Mesa's software Vulkan under the test
// display): a room of three prelit surfaces loads through the load queue
// into its room buffer with two camera zones, and each frame the camera,
// the room and the put list draw as the in-game frame does; the picture
// read back shows the shot of the zone the player stands in.
#include "game/map/map_camera.h"

#include <gtest/gtest.h>

#include "support/ingame_tables.h"
#include "support/child.h"
#include "support/device_skip.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "game/file/fileload.h"
#include "game/player/player.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/mmanage.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapDraw.h"
#include "game/map/MapEff.h"
#include "game/map/MapLBuff.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/photo/photo_obj.h"
#include "port/port_graph3d.h"
#include "support/camera_room.h"
#include "support/graph3d_layer.h"
#include "support/map_files.h"
#include "support/map_room.h"
#include "support/model_writer.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_graph3d.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MapCameraDeviceCases {

namespace {

using namespace TestData;
using Rgb = std::array<int, 3>;

constexpr int kRoom = kZoneRoom;
constexpr std::array<float, 3> kOffset = kZoneRoomOffset;
constexpr std::array<float, 3> kFloor = kZoneFloor, kBack = kZoneBack, kFront = kZoneFront;

// One in-game frame of the camera and the room scene; the picture presented.
std::vector<uint8_t> Frame() {
    Vantor_RendererBeginFrame();
    CameraMain();
    MapPutDrawFlagClear();
    MapDrawAll();
    MapPutDraw(0);
    Vantor_RendererEndFrame();
    return RendererDrawFixture::ReadScreen();
}

Rgb Pixel(const std::vector<uint8_t>& screen, int x, int y) {
    const uint8_t* p = &screen[4 * (640 * static_cast<size_t>(y) + x)];
    return {p[0], p[1], p[2]};
}

// Prelit 128 shows as full intensity, 0 as none.
void ExpectColour(const Rgb& got, const std::array<float, 3>& prelit, const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], prelit[c] > 0 ? 255 : 0, 24) << what << " channel " << c;
}

TestSound::System camera_room_files([](TestSound::DataSet& set) {
    set.Add(7303 + 7 * kRoom, ZoneRoomModel());
    set.Add(7305 + 7 * kRoom, Phf({{"room", ZoneRoomContainer()}}));
});

// The renderer keeps its device and its state for the rest of the process,
// and the program's other cases draw without one: the case runs in a child
// started for it.
void ViewFollowsTheZones() {
    ASSERT_TRUE(camera_room_files.Start());
    ASSERT_TRUE(RendererDrawFixture::StartRendererOnDevice());
    StartGraph3d();
    Vantor_Graph3dSetBridge(PortGraph3d::Bridge());
    Vantor_RendererSetDebugViewFlags(8);  // prelit colours only

    ASSERT_TRUE(ZoneRoomPlayStart());
    ASSERT_EQ(MapLoadCheckDisp(0), 1);
    ASSERT_FLOAT_EQ(MapLoadBuff[0].offset[2], kOffset[2]);

    // The player stands off the zones' diagonals: a point on the diagonal
    // between corners 0 and 2 lies in neither half of a zone.
    PLYR_WRK& player = StartCameras(kRoom);
    auto stand = [&](float x, float z) {
        const float at[4] = {kOffset[0] + x, kOffset[1], kOffset[2] + z, 1};
        std::copy(at, at + 4, player.pos);
    };

    stand(-6, 2);
    std::vector<uint8_t> screen = Frame();
    EXPECT_EQ(MapCamGetCurType(), 1);
    ExpectColour(Pixel(screen, 320, 224), kBack, "zone 1, centre");
    ExpectColour(Pixel(screen, 320, 430), kFloor, "zone 1, low");
    screen = Frame();  // a continuing shot holds
    ExpectColour(Pixel(screen, 320, 224), kBack, "zone 1, second frame");

    stand(7, -3);
    screen = Frame();
    ExpectColour(Pixel(screen, 320, 224), kFront, "zone 2, centre");
    ExpectColour(Pixel(screen, 320, 430), kFloor, "zone 2, low");

    Vantor_RendererSetDebugViewFlags(0);
    Vantor_Graph3dSetBridge(nullptr);
    ASSERT_TRUE(ZoneRoomPlayEnd());
}

TEST_CHILD_ACTION("map-camera-device", ViewFollowsTheZonesInChild) {
    ViewFollowsTheZones();
    return TestChild::ChecksStatus();
}

TEST(MapCameraDevice, TheViewFollowsTheRoomsCameraZones) {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    EXPECT_TRUE(TestChild::Passed("map-camera-device"));
}

}  // namespace

}  // namespace MapCameraDeviceCases
