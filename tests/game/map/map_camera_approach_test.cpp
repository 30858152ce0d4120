// The approach, damage and death cameras and the damage shots: the dolly,
// the follow's distances, shots blocked by walls and the frozen shot timer.
#include "game/enemy/enemy.h"
#include "game/map/map_camera_approach.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/player/player.h"
#include "game/player/unit_ctl.h"
#include "game/graph3d/gra3d.h"
#include "game/map/RegDat.h"
#include "game/map/dmg_cam_shot.h"
#include "support/camera_room.h"
#include "vantor/vantor_rand.h"

namespace MapCameraApproachCases {

namespace {

using namespace TestData;

float Dist(const float* a, const float* b) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

class Approach : public ::testing::Test {
protected:
    Approach() {
        // A fixed room shot: the camera at P + (0, -20, -40) looking at P.
        room_.Load({{1, 1001, CameraZone(0, {0, -20, -40}, {0, 0, 0}, 0.0f, 0.0f, 0.0f)}},
                   {RegionSquare(1, 0, 0, 40, 20)});
        room_.Stand(10, 0, 10);
        ghost_ = ENE_WRK{};
        const auto body = CameraRoom::World(14, -10, 12);
        for (int k = 0; k < 4; ++k) ghost_.pos[k] = ghost_.body_pos[k] = body[k];
        ghost_.state = 3;
        ghost_.hp = 100;
        Vantor_SRand(7);
    }
    CameraRoom room_;
    ENE_WRK ghost_;
};

TEST_F(Approach, DolliesFromFarToNearOver29Frames) {
    // The player's slow step moves time at 0.6 a frame.
    for (float step : {1.0f, 0.6f}) {
        if (step == 1.0f) room_.Player().flags &= ~PLYR_FLG_SLOW_STEP;
        else room_.Player().flags |= PLYR_FLG_SLOW_STEP;
        app_camera.far_dist = 60.0f;
        const auto aim = CameraRoom::World(10, -10, 10);
        ReqPlyrApproachCameraCtrl(5.0f, 20.0f, aim.data());
        PlyrApproachCameraCtrl(0);  // the start: nothing set yet
        EXPECT_NEAR(Dist(app_camera.pos, app_camera.tgt), 60.0f, 1e-3f);
        EXPECT_FLOAT_EQ(app_camera.tgt[1], aim[1] - 5.0f);
        // Toward the room camera's position.
        const auto room = CameraRoom::World(0, -20, -40);
        EXPECT_NEAR(Dist(app_camera.pos, room.data()), std::fabs(60.0f - Dist(app_camera.tgt, room.data())), 1e-2f);
        for (int i = 0; i < 29; ++i) PlyrApproachCameraCtrl(1);
        const float expect = 60.0f - 40.0f * step;  // slow motion covers part of the way
        EXPECT_NEAR(Dist(gra3dcamGetPosition(), app_camera.tgt), expect, 1e-2f) << step;
        EXPECT_EQ(app_camera.step, 1);
    }
}

TEST_F(Approach, DamageNearAimSetsBothDistancesAndFollowsTheMiddle) {
    // The room camera stands at P + (0, -20, -40); an aim 15 in front of it.
    const auto aim = CameraRoom::World(0, -20, -25);
    room_.Player().hold_kind = 0;
    ReqPlyrDamageCameraCtrl(0.0f, 40.0f, 5.0f, aim.data(), &ghost_);
    PlyrApproachCameraCtrl(0);
    EXPECT_FLOAT_EQ(app_camera.near_dist, 15.0f);
    EXPECT_FLOAT_EQ(app_camera.far_dist, 15.0f);
    EXPECT_EQ(app_camera.step, 7);
    float mid[4];
    GetMidPos(mid, room_.Player().pos, ghost_.body_pos);
    EXPECT_NEAR(Dist(gra3dcamGetPosition(), mid), 15.0f, 1e-3f);
    for (int i = 0; i < 10; ++i) PlyrApproachCameraCtrl(1);
    EXPECT_NEAR(Dist(gra3dcamGetPosition(), mid), 15.0f, 1e-3f);
}

TEST_F(Approach, BlockedShotsKeepTheApproachPoseAndKind13FreezesTheTimer) {
    app_camera = {};
    app_camera.ene = &ghost_;
    for (int k = 0; k < 3; ++k) {
        app_camera.pos[k] = 1.0f + k;
        app_camera.tgt[k] = 4.0f + k;
    }
    // A wall across x between the shots behind the player and her.
    room_.Load({{24, 1002, {}}}, {RegionSquare(1, -500, 4.9f, 500, 5.1f)});
    for (int k = 0; k < 4; ++k) room_.Player().pos_prev[k] = room_.Player().pos[k];
    DmgCamShotInit(0, &app_camera);
    EXPECT_EQ(dmg_cam_shot_num, 7);
    EXPECT_EQ(DmgCamShotNext(&app_camera), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(app_camera.shot_pos[k], 1.0f + k);
        EXPECT_FLOAT_EQ(app_camera.shot_tgt[k], 4.0f + k);
    }

    RegDatInit();  // the wall gone
    room_.Load({}, {});
    DmgCamShotInit(13, &app_camera);
    ASSERT_EQ(dmg_cam_shot_num, 1);
    const float time = dmg_cam_time;
    EXPECT_GE(time, 90.0f);
    EXPECT_LE(time, 150.0f);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(DmgCamShotMain(&app_camera), 1);
    EXPECT_EQ(dmg_cam_time, time);
    // The kind 13 shot follows the player: its target is her position plus
    // the turned offset.
    room_.Player().rot[1] = 0.0f;
    DmgCamShotMain(&app_camera);
    EXPECT_NEAR(app_camera.shot_tgt[0] - room_.Player().pos[0], -305.05f, 1e-2f);

    DmgCamShotInit(0, &app_camera);
    const float before = dmg_cam_time;
    DmgCamShotMain(&app_camera);
    EXPECT_FLOAT_EQ(dmg_cam_time, before - 1.0f);
}

TEST_F(Approach, TheDeathShotStandsAtItsHeightAndStays) {
    const auto aim = CameraRoom::World(10, 0, 10);
    const float rot[4] = {0, 0, 0, 0};
    ReqPlyrDeadCameraCtrl(10.0f, 30.0f, 25.0f, aim.data(), rot);
    PlyrApproachCameraCtrl(0);
    EXPECT_EQ(app_camera.step, 21);
    const float* pos = gra3dcamGetPosition();
    EXPECT_FLOAT_EQ(pos[1], aim[1] - 30.0f);
    const std::array<float, 3> at = {pos[0], pos[1], pos[2]};
    PlyrApproachCameraCtrl(1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(gra3dcamGetPosition()[k], at[k]);
}

}  // namespace

}  // namespace MapCameraApproachCases
