// The stance camera: its start behind the player, the orbit and the tilt
// under the D-pad, and the pull-in against a line blocker.
#include "game/map/cam_stance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/player/player.h"
#include "game/graph3d/gra3d.h"
#include "game/map/map_camera_approach.h"
#include "support/joint_body.h"
#include "game/system/pad_wrk.h"
#include "support/camera_room.h"

namespace CamStanceCases {

namespace {

using namespace TestData;

class CamStance : public ::testing::Test {
protected:
    CamStance() {
        room_.Load({{24, 1024, {}}}, {RegionSquare(1, 15, 0, 17, 20)});  // a line blocker at x 15..17
        room_.Stand(10, 0, 10);
        const auto head = CameraRoom::World(10, -20, 10);
        body_.Install();
        for (int k = 0; k < 4; ++k) body_.at[k] = head[k];
        pad_wrk[0].held = 0;
    }
    ~CamStance() override {
        pad_wrk[0].held = 0;
        pad_wrk[0].stick_as_dpad = 0;
    }
    void Frames(uint16_t held, int n) {
        pad_wrk[0].held = held;
        for (int i = 0; i < n; ++i) CamStanceMain();
        pad_wrk[0].held = 0;
    }
    CameraRoom room_;
    TestData::JointBody body_{nullptr};
};

TEST_F(CamStance, StartsBehindThePlayer) {
    const struct {
        float facing, turn;
    } cases[] = {{-1.5707964f, 0.0f}, {0.0f, 0.75f}, {3.1415926f, 0.25f}};
    for (const auto& c : cases) {
        CamStanceInit(c.facing);
        EXPECT_NEAR(cam_stance.turn, c.turn, 1e-5f) << c.facing;
        EXPECT_FLOAT_EQ(cam_stance.pitch, -0.29f);
    }
}

TEST_F(CamStance, TwoHundredFramesOfRightMakeOneTurnAndPitchStaysInRange) {
    CamStanceInit(0.0f);
    cam_stance.turn = 0.5f;  // the camera on -x, clear of the blocker
    Frames(PAD_RIGHT, 100);
    EXPECT_NEAR(std::fmin(cam_stance.turn, 1.0f - cam_stance.turn), 0.0f, 1e-3f);  // half a turn on, wrapped
    Frames(PAD_RIGHT, 100);
    EXPECT_NEAR(cam_stance.turn, 0.5f, 1e-3f);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 1);
    Frames(PAD_UP, 100);
    EXPECT_EQ(cam_stance.pitch, 0.0f);
    Frames(PAD_DOWN, 100);
    EXPECT_FLOAT_EQ(cam_stance.pitch, -0.58f);
    // The camera stands on the orbit, 24 above the feet, looking at the base.
    const float* pos = gra3dcamGetPosition();
    EXPECT_NEAR(pos[0] - cam_stance.base[0], -13.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pos[1], room_.Player().pos[1] - 24.0f);
}

TEST_F(CamStance, ALineBlockerPullsTheCameraInAndSwitchesTheFade) {
    CamStanceInit(0.0f);
    cam_stance.turn = 0.0f;  // the wanted point 13 along +x, past the blocker at 5
    ApproachCameraCrossFadeSW(0);
    CamStanceMain();
    EXPECT_NEAR(gra3dcamGetPosition()[0] - cam_stance.base[0], 5.0f, 1e-3f);
    EXPECT_EQ(GetApproachCameraCrossFade(), 1);
    ApproachCameraCrossFadeSW(0);
    CamStanceMain();  // the same distance: no fade
    EXPECT_EQ(GetApproachCameraCrossFade(), 0);
    cam_stance.turn = 0.5f;  // clear of the blocker: out by 8
    CamStanceMain();
    EXPECT_NEAR(gra3dcamGetPosition()[0] - cam_stance.base[0], -13.0f, 1e-3f);
    EXPECT_EQ(GetApproachCameraCrossFade(), 1);
}

}  // namespace

}  // namespace CamStanceCases
