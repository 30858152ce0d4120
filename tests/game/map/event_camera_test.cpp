// The event camera: the fixed shot after a request and the setters.
#include "game/map/event_camera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/graph3d/gra3d.h"
#include "game/map/map_camera.h"
#include "support/camera_room.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace EventCameraCases {

namespace {

using namespace TestData;
using Vec = std::array<float, 4>;

void ExpectAt(const float* got, const Vec& want, const char* what, float tol = 1e-3f) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

class EventCamera : public ::testing::Test {
protected:
    void TearDown() override {
        EventCameraCut();
    }
    // One frame of the room camera while the event camera holds the view.
    void Frame() { MapCamNormalCameraCtrl(1); }
    CameraRoom room_;
};

TEST_F(EventCamera, ABareRequestLooksAtTheRoomOrigin) {
    EventCameraReq();
    EXPECT_EQ(MapCamGetEventCameraFlg(), 1);
    Frame();
    ExpectAt(gra3dcamGetPosition(), CameraRoom::World(0, 0, -5000), "position");
    ExpectAt(gra3dcamGetTarget(), CameraRoom::World(0, 0, 0), "target");
    EXPECT_FLOAT_EQ(gra3dGetCamera()->fov, 0.7683707f);
    EXPECT_EQ(map_camera_ctrl.normal_ran, 0);

    EventCameraSetWorldFlg(5);
    EXPECT_EQ(event_camera_ctrl.world, 1);
    const float at[4] = {1, 2, 3, 1};
    EventCameraSetPosition(at);
    Frame();
    ExpectAt(gra3dcamGetPosition(), {1, 2, 3, 1}, "world position");

    // A linked target is left where the previous camera put it.
    EventCameraSetTargetObjId(2, 4);
    const float there[4] = {50, 60, 70, 1};
    EventCameraSetTarget(there);
    EventCameraSetTargetObjId(2, 4);
    gra3dcamSetTarget(CameraRoom::World(9, 9, 9).data(), 1);
    Frame();
    ExpectAt(gra3dcamGetTarget(), CameraRoom::World(9, 9, 9), "linked target", 1e-2f);

    EventCameraCut();
    EXPECT_EQ(MapCamGetEventCameraFlg(), 0);
    EXPECT_EQ(event_camera_ctrl.world, 0);
    EXPECT_EQ(event_camera_ctrl.tgt_obj_kind, -1);
}

TEST_F(EventCamera, TheChangeFlagIsRaisedOnlyWhileTheEventCameraRuns) {
    EventCameraSetChgFlg(0);
    EventCameraSetChgFlg(1);
    EXPECT_EQ(EventCameraGetChgFlg(), 0);
    EventCameraSetChgFlg(2);
    EXPECT_EQ(EventCameraGetChgFlg(), 2);
    EventCameraReq();
    EXPECT_EQ(EventCameraGetChgFlg(), 0);
    EventCameraSetChgFlg(1);
    EXPECT_EQ(EventCameraGetChgFlg(), 1);
    EventCameraSetChgFlg(0);
    EXPECT_EQ(EventCameraGetChgFlg(), 0);
}

}  // namespace

}  // namespace EventCameraCases
