// The over-the-shoulder camera from end to end, without a device: switched
// on by the settings file, it takes over the room camera of a loaded room
// whose scenery the map drew the frame before, pulls in against the wall
// behind the player, and follows a slider step on the options menu's Camera
// page on the next frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/map/MapDraw.h"
#include "game/map/MapPut.h"
#include "game/map/map_camera.h"
#include "port/port_graph3d.h"
#include "support/camera_room.h"
#include "support/child.h"
#include "support/gamedata.h"
#include "support/graph3d_layer.h"
#include "support/map_files.h"
#include "support/menu_documents.h"
#include "support/menu_host.h"
#include "support/sound_system.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_ots_geometry.h"
#include "vantor/vantor_over_shoulder.h"
#include "vantor/vantor_rml_options.h"
#include "vantor/vantor_rml_options_internal.h"
#include "vantor/vantor_rmlui.h"

namespace PortOverShoulderRoomCases {

namespace {

using namespace TestData;

TestSound::System over_shoulder_room_files([](TestSound::DataSet& set) {
    set.Add(7303 + 7 * kZoneRoom, ZoneRoomModel());
    set.Add(7305 + 7 * kZoneRoom, Phf({{"room", ZoneRoomContainer()}}));
});

// One in-game frame of the camera and the room scene.
void Frame() {
    CameraMain();
    MapPutDrawFlagClear();
    MapDrawAll();
    MapPutDraw(0);
}

float Boom() {
    Vantor_OverShoulderDebug d;
    Vantor_OverShoulderGetDebug(&d);
    return d.boom;
}

void InTheRoom() {
    // The settings file switches the camera on, its pivot 10 above her feet.
    TempDir user;
    {
        std::ofstream ini(user.path() / "vantor.ini");
        ini << "[over_shoulder_camera]\nenabled = 1\nheight = 10\n";
    }
    setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
    Vantor_ConfigLoad();
    Vantor_ConfigApply();
    ASSERT_EQ(Vantor_OverShoulderEnabled(), 1);

    ASSERT_TRUE(over_shoulder_room_files.Start());
    StartGraph3d();
    Vantor_Graph3dSetBridge(PortGraph3d::Bridge());
    ASSERT_TRUE(ZoneRoomPlayStart());

    // She stands in zone 1 facing +z, her back 2 from the front wall at z -10.
    PLYR_WRK& player = StartCameras(kZoneRoom);
    const float at[4] = {kZoneRoomOffset[0] - 6, kZoneRoomOffset[1], kZoneRoomOffset[2] - 8, 1};
    std::copy(at, at + 4, player.pos);

    Frame();  // the room draws: its scenery is recorded
    EXPECT_EQ(Vantor_OverShoulderActive(), 1);
    Frame();
    ASSERT_EQ(Vantor_OverShoulderActive(), 1);
    EXPECT_GT(Vantor_OtsGeomPieceCount(), 0);
    // Along the boom, tilted 8 degrees: the thick ray's sample 1 off its axis
    // meets the wall first.
    const float tilt = 8.0f * 0.0174532925f;
    const float wall = (2.0f - std::sin(tilt)) / std::cos(tilt);
    EXPECT_NEAR(Boom(), wall - 1.1f, 1e-2f);
    const float* eye = gra3dcamGetPosition();
    EXPECT_LT(eye[2], player.pos[2]);  // behind her
    EXPECT_GT(eye[2], kZoneRoomOffset[2] - 10.0f);  // short of the wall
    const float x = eye[0];

    // A step of the shoulder offset slider on the Camera page.
    ASSERT_TRUE(TestMenuHost::Start());
    ASSERT_EQ(Vantor_RmlOptionsOpen(0), 1);
    VantorRml::Frame();
    TestMenuDocuments::Press(SDLK_Q);  // the last page: Camera
    VantorRmlOptionsTest::SelectRow(9);
    TestMenuDocuments::Press(SDLK_RIGHT);
    Vantor_OverShoulderSettings s;
    Vantor_OverShoulderGetSettings(&s);
    EXPECT_EQ(s.side, 3.75f);
    Frame();
    EXPECT_NEAR(gra3dcamGetPosition()[0] - x, 0.25f, 1e-3f);
    Vantor_RmlOptionsClose();
    TestMenuHost::Stop();

    Vantor_Graph3dSetBridge(nullptr);
    ASSERT_TRUE(ZoneRoomPlayEnd());
}

// The settings file is read once a process, and the loaded room keeps the
// load queue's threads: the case runs in a child started for it.
TEST_CHILD_ACTION("over-shoulder-room", InTheRoomInChild) {
    InTheRoom();
    return TestChild::ChecksStatus();
}

TEST(OverShoulderRoom, SettingsSwitchItOnAndItFramesTheRoomFromBehind) {
    EXPECT_TRUE(TestChild::Passed("over-shoulder-room"));
}

}  // namespace

}  // namespace PortOverShoulderRoomCases
