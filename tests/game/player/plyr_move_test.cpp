// Moving on foot: the stick with its dead length and wobble memory, the
// speed choice, turns of every kind, the camera cuts the player sees (the
// event camera's change among them) and the stick held across one, the
// first-person d-pad and the root motion put into the world.
#include "game/player/plyr_move.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_save.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/event_camera.h"
#include "game/map/map_camera.h"
#include "game/map/map_rectangle.h"
#include "player_fixture.h"
#include "support/map_files.h"

namespace PlyrMoveCases {

using PlayerFixture::kDeg;
using PlayerFixture::kPi;
using Move = PlayerFixture::Player;

TEST_F(Move, StickNeedsItsLengthAndIgnoresWobble) {
    Stick(128 + 29, 128);
    EXPECT_EQ(PlyrGetStickAngle(), UNIT_NO_ROT);
    Stick(128, 0);
    const float ahead = PlyrGetStickAngle();
    EXPECT_NEAR(ahead, 0.0f, 1e-6f);
    Stick(130, 0);  // 0.9 degrees off
    EXPECT_EQ(PlyrGetStickAngle(), ahead);
    Stick(131, 0);  // 1.35 degrees off
    EXPECT_NEAR(PlyrGetStickAngle(), std::atan2(3.0f, 127.0f), 1e-6f);
    pad_wrk[0].pad_id = 0x41;  // digital pad
    EXPECT_EQ(PlyrGetStickAngle(), UNIT_NO_ROT);
    pad_wrk[0].pad_id = 0x79;
    LockTblSet(3);
    EXPECT_EQ(PlyrGetStickAngle(), UNIT_NO_ROT);
}

TEST_F(Move, SpeedByRunButtonInputAndStopPoint) {
    PLYR_WRK& w = W();
    Stick(128, 0);
    EXPECT_EQ(PlyrMoveSpeedCtrl(0.0f), 0);
    EXPECT_EQ(w.move_flags & PLYR_MV_SPEED, PLYR_MV_WALK);
    // A change of gait waits for the next foot: the recorded walk step
    // (none without a model) must differ.
    w.walk_step = 255;
    Held(PAD_SQUARE);
    EXPECT_EQ(PlyrMoveSpeedCtrl(0.0f), 1);
    EXPECT_EQ(w.move_flags & PLYR_MV_SPEED, PLYR_MV_WALK);
    w.walk_step = 1;
    EXPECT_EQ(PlyrMoveSpeedCtrl(0.0f), 1);
    EXPECT_EQ(w.move_flags & PLYR_MV_SPEED, PLYR_MV_RUN);
    LockTblSet(5);  // no running: walks again on the next foot
    w.walk_step = 255;
    PlyrMoveSpeedCtrl(0.0f);
    EXPECT_EQ(w.move_flags & PLYR_MV_SPEED, PLYR_MV_RUN);
    w.walk_step = 1;
    PlyrMoveSpeedCtrl(0.0f);
    EXPECT_EQ(w.move_flags & PLYR_MV_SPEED, PLYR_MV_WALK);
    w.move_flags |= PLYR_MV_RUN;
    w.move_flags &= ~PLYR_MV_WALK;
    LockTblReset(5);
    Held(0);
    Stick(128, 128);
    w.anime = 20;  // the run start stops at once
    PlyrMoveSpeedCtrl(UNIT_NO_ROT);
    EXPECT_EQ(w.move_flags & PLYR_MV_SPEED, 0u);
    w.move_flags |= PLYR_MV_WALK;
    w.anime = 6;  // the walk loop waits for its stop point
    PlyrMoveSpeedCtrl(UNIT_NO_ROT);
    EXPECT_EQ(w.move_flags & PLYR_MV_SPEED, PLYR_MV_WALK);
    w.move_flags |= PLYR_MV_ZONE4 | PLYR_MV_QUICK_TURN;
    PlyrMoveSpeedCtrl(UNIT_NO_ROT);
    EXPECT_EQ(w.move_flags & PLYR_MV_SPEED, PLYR_MV_WALK);
}

TEST_F(Move, TurnKindsFromStanding) {
    PLYR_WRK& w = W();
    w.anime = 0;
    PlyrTurnStart(170.0f * kDeg, &w);
    EXPECT_EQ(w.move_flags & PLYR_MV_TURN, PLYR_MV_TURN_STAND | PLYR_MV_TURN_135 | PLYR_MV_TURN_SIDE0);
    EXPECT_EQ(PlyrAnimeEventNo(), 35);
    EXPECT_FLOAT_EQ(w.turn_len, 3.0f);  // no model: a length of 0 plus 3
    EXPECT_FLOAT_EQ(w.goal_rot[1], 170.0f * kDeg);

    // 50 degrees: standing and a side, no turn animation: a capped turn.
    w.move_flags = 0;
    PlyrTurnStart(-50.0f * kDeg, &w);
    EXPECT_EQ(w.move_flags & PLYR_MV_TURN, 0u);
    EXPECT_FLOAT_EQ(w.rot_speed[1], -0.16929692f);
    w.move_flags = PLYR_MV_ZONE2;
    PlyrTurnStart(2.0f * kDeg, &w);
    EXPECT_FLOAT_EQ(w.rot_speed[1], 2.0f * kDeg);

    // 100 degrees: over 60.
    w.move_flags = 0;
    PlyrTurnStart(-100.0f * kDeg, &w);
    EXPECT_EQ(w.move_flags & PLYR_MV_TURN, PLYR_MV_TURN_STAND | PLYR_MV_TURN_60 | PLYR_MV_TURN_SIDE1);
    EXPECT_EQ(PlyrAnimeEventNo(), 34);

    // Under first-person controls in a zone it is a quick turn that keeps
    // its kind: standing and a side, nothing over 60.
    GetOptionWrk()->player_control = 1;
    w.move_flags = PLYR_MV_ZONE4;
    PlyrTurnStart(50.0f * kDeg, &w);
    EXPECT_EQ(w.move_flags & (PLYR_MV_TURN | PLYR_MV_QUICK_TURN),
              PLYR_MV_TURN_STAND | PLYR_MV_TURN_SIDE0 | PLYR_MV_QUICK_TURN);
    EXPECT_EQ(w.turn_time, 46.0f);
    GetOptionWrk()->player_control = 0;

    // Right after a cut a turn over 135 degrees is a capped one.
    w.move_flags = 0;
    w.cut_settle = 2.0f;
    PlyrTurnStart(170.0f * kDeg, &w);
    EXPECT_EQ(w.move_flags & PLYR_MV_TURN, 0u);
}

TEST_F(Move, QuickTurnTurnsHalfAroundAndEndsOnTheTenthFrame) {
    PLYR_WRK& w = W();
    GetOptionWrk()->player_control = 1;
    w.move_flags = PLYR_MV_ZONE2;
    PlyrTurnStart(kPi, &w);
    EXPECT_NE(w.move_flags & PLYR_MV_QUICK_TURN, 0u);
    EXPECT_EQ(w.turn_time, 45.0f);

    w.move_flags = PLYR_MV_QUICK_TURN;
    w.turn_time = 10.0f;
    w.rot[1] = 0.0f;
    for (int frame = 1; frame <= 9; ++frame) {
        PlyrTankMoveCtrl();
        EXPECT_NE(w.move_flags & PLYR_MV_QUICK_TURN, 0u) << frame;
    }
    EXPECT_NEAR(std::fabs(w.rot[1]), kPi, 1e-5f);
    PlyrTankMoveCtrl();
    EXPECT_EQ(w.move_flags & PLYR_MV_QUICK_TURN, 0u);
    EXPECT_NEAR(std::fabs(w.rot[1]), kPi, 1e-5f);
}

TEST_F(Move, ACameraCutHoldsTheStickUntilItMovesFar) {
    PLYR_WRK& w = W();
    gra3dcamSetPosition(0.0f, 0.0f, -100.0f);  // behind the player: reference yaw 0
    gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
    auto cut = [&]() {
        Stick(128, 0);
        w.move_flags = PLYR_MV_CAM_CUT;
        w.cam_chg_time = PlyrGetCamChgTime();
        w.cam_chg_angle = PlyrGetStickAngle();
        w.goal_rot[1] = 0.0f;
    };
    struct Row {
        int frames, x, y;
        bool taken;
    } rows[] = {
        {6, 240, 67, true},    // 61.8 degrees after 6 frames
        {5, 240, 67, false},   // too soon
        {6, 237, 62, false},   // 59.2 degrees
        {13, 146, 1, true},    // after the hold: over 8 degrees (8.1)
        {13, 133, 1, false},   // 2.3 degrees
    };
    for (const Row& r : rows) {
        cut();
        for (int f = 0; f < r.frames; ++f) w.cam_chg_time = std::max(w.cam_chg_time - 1.0f, 0.0f);
        Stick(r.x, r.y);
        PlyrMoveDirCtrl();
        EXPECT_EQ((w.move_flags & PLYR_MV_CAM_CUT) == 0, r.taken) << r.frames << " " << r.x;
        if (r.taken) EXPECT_NEAR(w.goal_rot[1], PlyrGetStickAngle(), 1e-5f);
        else EXPECT_NEAR(w.goal_rot[1], w.ref_yaw, 1e-5f);
        EXPECT_EQ(w.move_flags & PLYR_MV_TURN, 0u);
    }
}

TEST_F(Move, AnEventCameraChangeCutsOnceAndIsCleared) {
    PLYR_WRK& w = W();
    MDAT_CAM_SP room_camera{};
    void* const kept = map_camera_ctrl.cur_data;
    map_camera_ctrl.cur_data = &room_camera;
    Stick(128, 0);
    EventCameraReq();
    PlyrMapCamCheck();  // the event camera taking the view is a cut of its own
    w.move_flags = 0;
    w.cam_chg_time = 0.0f;
    PlyrMapCamCheck();
    EXPECT_EQ(w.move_flags & PLYR_MV_CAM_CUT, 0u) << "nothing changed";

    EventCameraSetChgFlg(1);  // as the event commands do when they move it
    PlyrMapCamCheck();
    EXPECT_NE(w.move_flags & PLYR_MV_CAM_CUT, 0u) << "the change is a cut";
    EXPECT_FLOAT_EQ(w.cam_chg_time, PlyrGetCamChgTime());
    EXPECT_EQ(EventCameraGetChgFlg(), 0) << "and the flag is cleared";
    w.move_flags = 0;
    PlyrMapCamCheck();
    EXPECT_EQ(w.move_flags & PLYR_MV_CAM_CUT, 0u) << "once";
    EXPECT_FLOAT_EQ(w.cam_chg_time, PlyrGetCamChgTime() - 1.0f);

    EventCameraCut();
    map_camera_ctrl.cur_data = kept;
}

TEST_F(Move, FirstPersonDpadDownTurnsOnceAndSideKeysTurnInPlace) {
    PLYR_WRK& w = W();
    GetOptionWrk()->player_control = 1;
    Held(PAD_DOWN);
    Pressed(PAD_DOWN);
    EXPECT_EQ(PlyrGetDpadDir(1), 4);
    Pressed(0);
    EXPECT_EQ(PlyrGetDpadDir(1), UNIT_NO_DIR);
    EXPECT_EQ(PlyrGetDpadDir(0), 4);
    Held(PAD_UP | PAD_LEFT);
    EXPECT_EQ(PlyrGetDpadDir(1), 7);
    // The stick's down counts on its first frame only.
    Held(0);
    Stick(128, 255);
    pad_wrk[0].stick_dir[0] = 4;
    pad_wrk[0].dir_frames[0] = 1;
    EXPECT_EQ(PlyrGetDpadDir(1), 4);
    pad_wrk[0].dir_frames[0] = 2;
    EXPECT_EQ(PlyrGetDpadDir(1), UNIT_NO_DIR);
    Stick(128, 128);

    Held(PAD_RIGHT);
    PlyrTankMoveCtrl();
    EXPECT_NE(w.move_flags & PLYR_MV_SIDE_TURN, 0u);
    EXPECT_FLOAT_EQ(w.rot_speed[1], 0.07330383f);
    w.anime = 60;
    PlyrMoveUpdate();
    EXPECT_FLOAT_EQ(w.rot[1], 0.07330383f);
    EXPECT_EQ(w.pos[0], 0.0f);  // a side turn turns in place
    // Let go: the side turn ends once the character no longer walks.
    Held(0);
    PlyrTankMoveCtrl();
    EXPECT_NE(w.move_flags & PLYR_MV_SIDE_TURN, 0u);
    w.move_flags &= ~PLYR_MV_SPEED;
    PlyrTankMoveCtrl();
    EXPECT_EQ(w.move_flags & PLYR_MV_SIDE_TURN, 0u);
}

TEST_F(Move, RootMotionGoesAlongTheFacing) {
    PLYR_WRK& w = W();
    w.anime = 25;  // walking with the camera raised: 0.3 a frame forward
    w.rot[1] = kPi / 2;
    PlyrMoveUpdate();
    EXPECT_NEAR(w.pos[0], 0.3f, 1e-5f);
    EXPECT_NEAR(w.pos[2], 0.0f, 1e-5f);
    EXPECT_NEAR(w.motion[0], 0.3f, 1e-5f);
    EXPECT_EQ(w.root_motion[2], 0.0f);  // cleared after use
    w.flags |= PLYR_FLG_SLOW_STEP;
    PlyrMoveUpdate();
    EXPECT_NEAR(w.pos[0], 0.48f, 1e-5f);
    EXPECT_NEAR(w.pos_prev[0], 0.3f, 1e-5f);
    w.move_flags |= PLYR_MV_QUICK_TURN;
    PlyrMoveUpdate();
    EXPECT_NEAR(w.pos[0], 0.48f, 1e-5f);
}

TEST_F(Move, OnADirectionObjectTurnsStayInPlaceAndTheEnterAnimationStarts) {
    PLYR_WRK& w = W();
    // Room 5 with a direction object (kind 0, along yaw 0) on height map 1
    // around the origin.
    TestData::RcbGroup g;
    g.Object("mot_1_0_0", {{-50, -50, 50, 50}});
    const TestData::Bytes rcb = TestData::RcbFile({g});
    TestData::MapResidentRoom(0, 5, {{}, {}, {}, rcb, {}, {}, {}}, 0x1300000);
    void* file = MapLoadGetAreaData(5, 3);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(RcbInit(0.0f, 0.0f, file, uint32_t(rcb.size())), 0);
    MapAreaNoSet(5);
    w.mh_no = 1;
    w.pos[0] = 5.0f;  // off the quads' diagonal
    w.pos[2] = 4.0f;
    ASSERT_EQ(PlyrOnMapDirObj(), 1);

    // Third-person controls choose no turn kind there.
    w.anime = 0;
    PlyrTurnStart(170.0f * kDeg, &w);
    EXPECT_EQ(w.move_flags & PLYR_MV_TURN, 0u);
    // A turn in progress does not move the character.
    w.move_flags = PLYR_MV_TURN_STAND | PLYR_MV_TURN_135 | PLYR_MV_TURN_SIDE0;
    w.anime = 25;
    PlyrMoveUpdate();
    EXPECT_EQ(w.pos[2], 4.0f);
    w.move_flags = 0;
    w.rot[1] = 0.0f;
    PlyrMoveUpdate();
    EXPECT_NEAR(w.pos[2], 4.3f, 1e-5f);

    // Walking onto it along its direction: entering, and the enter animation.
    w.anime = 0;
    w.move_flags = PLYR_MV_WALK;
    w.move_flags_prev = 0;
    EXPECT_EQ(PlyrMapDirAnimeCtrl(), 1);
    EXPECT_EQ(w.move_flags & PLYR_MV_DIR_OBJ, PLYR_MV_ALONG | PLYR_MV_ENTER);
    EXPECT_EQ(w.anime, 38);
    // Turned against a first-kind object on the next frame: it is left;
    // once the animation has ended it is off.
    w.move_flags_prev = w.move_flags;
    w.rot[1] = kPi;
    PlyrMapDirAnimeCtrl();
    EXPECT_EQ(w.move_flags & PLYR_MV_DIR_OBJ, PLYR_MV_AGAINST | PLYR_MV_LEAVE);
    w.move_flags_prev = w.move_flags;
    w.flags |= PLYR_FLG_ANIME_END;
    PlyrMapDirAnimeCtrl();
    EXPECT_EQ(w.move_flags & PLYR_MV_DIR_OBJ, 0u);
    TestData::MapNoRooms();
}

TEST_F(Move, YawJumpsOpenTheDirectionHold) {
    PLYR_WRK& w = W();
    w.goal_rot[1] = 1.0f;
    PlyrMdlYawFunc(0.5f, nullptr);
    EXPECT_EQ(w.dir_hold, 0.0f);
    PlyrMdlYawFunc(-0.6f, nullptr);
    EXPECT_EQ(w.dir_hold, 10.0f);
    EXPECT_EQ(w.dir_hold_goal, 1.0f);
    EXPECT_FLOAT_EQ(w.extra_rot[1], -0.6f);
}

}  // namespace PlyrMoveCases
