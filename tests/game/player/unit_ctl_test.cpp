// The unit functions: direction numbers, the sticks and the d-pad aim
// under the options, the sight cone and what the camera sees.
#include "game/player/unit_ctl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/graph3d/gra3d.h"
#include "player_fixture.h"

namespace UnitCtlCases {

using PlayerFixture::kPi;
using Unit = PlayerFixture::Player;

// Kinds 0, 1 and 2 cut the circle into four, eight and two sectors centred on their directions,
// and kind 9 separates negative from positive angles. A sector's lower edge belongs to it: with
// four sectors pi/4 is already 1, and -3 pi/4 is 3 while slightly less is 2.
TEST_F(Unit, DirectionNumbersOfAngles) {
    struct Row {
        float rot;
        int kind, dir;
    } rows[] = {
        {0.0f, 0, 0},       {kPi / 2, 1, 2},     {-kPi / 2, 0, 3}, {0.0f, 2, 0},   {kPi, 2, 1},
        {kPi / 4, 0, 1},    {-3 * kPi / 4, 0, 3}, {-3 * kPi / 4 - 0.01f, 0, 2}, {-kPi / 4, 1, 7}, {-0.1f, 9, 1}, {0.1f, 9, 0},
        {kPi - 0.01f, 1, 4},
    };
    for (const Row& r : rows) EXPECT_EQ(ConvertRot2Dir(r.rot, r.kind), r.dir) << r.rot << " kind " << r.kind;
}

// The angle comes from atan2(x - 128, 127 - y), with 0 for a stick pushed away. Since y is
// measured from 127, a stick held fully right reads slightly more than pi/2 but still gives
// direction 2. The last row is offset by 32 and -23, a length of about 39, hence no direction.
TEST_F(Unit, WalkingStickAnglesAndDirections) {
    struct Row {
        int x, y;
        float rot;
        int dir;
    } rows[] = {
        {128, 128, UNIT_NO_ROT, UNIT_NO_DIR},
        {128, 0, 0.0f, 0},
        {255, 128, std::atan2(127.0f, -1.0f), 2},
        {0, 128, std::atan2(-128.0f, -1.0f), 6},
        {128, 255, kPi, 4},
        {160, 150, UNIT_NO_ROT, UNIT_NO_DIR},  // inside the dead zone of 50
    };
    for (const Row& r : rows) {
        Stick(r.x, r.y);
        EXPECT_NEAR(GetStickRot(STICK_WALK), r.rot, 1e-5f) << r.x << "," << r.y;
        EXPECT_EQ(GetStickDir8(STICK_WALK), r.dir) << r.x << "," << r.y;
    }
    EXPECT_EQ(GetStickRot(STICK_NONE), UNIT_NO_ROT);
    EXPECT_EQ(GetStickDir8(7), UNIT_NO_DIR);
}

// With this film option set the d-pad aims, and its pressure acts as a switch: 48 and 200 both
// give full deflection, while 1 leaves the axis at its centre.
TEST_F(Unit, AimByTheDpadPressureAndThePointOfView) {
    OPTION_WRK* opt = GetOptionWrk();
    opt->change_film = 1;
    uint8_t x = 0, y = 0;
    pad_wrk[0].pressure[0] = 1;  // right, too light
    GetStickRaw(STICK_AIM, &x, &y);
    EXPECT_EQ(x, 128);
    pad_wrk[0].pressure[0] = 48;
    GetStickRaw(STICK_AIM, &x, &y);
    EXPECT_EQ(x, 255);
    pad_wrk[0].pressure[0] = 200;
    GetStickRaw(STICK_AIM, &x, &y);
    EXPECT_EQ(x, 255);
    pad_wrk[0].pressure[0] = 0;

    // Reversed point of view: an aim pushed away reads as towards the player.
    opt->change_film = 0;
    opt->point_of_view = 1;
    Stick(128, 0);
    // The absolute value is taken because pi and -pi are the same direction.
    EXPECT_NEAR(std::fabs(GetStickRot(STICK_AIM)), kPi, 1e-5f);
    opt->point_of_view = 0;
    EXPECT_NEAR(GetStickRot(STICK_AIM), 0.0f, 1e-5f);
    // With the camera raised the other stick walks.
    pad_wrk[0].analog[0] = 255;
    pad_wrk[0].analog[1] = 128;
    EXPECT_EQ(GetStickDir8(STICK_FINDER_WALK), 2);
}

// The cone argument is the full width, so pi/2 reaches 45 degrees to each side, exactly where the
// edge point lies. The small additions keep rounding from deciding the result. A distance of 0
// switches the distance limit off.
TEST_F(Unit, SightConeEdgesAndDistance) {
    const float viewer[4] = {0, 0, 0, 1};
    const float edge[4] = {std::sin(kPi / 4) * 10, 0, std::cos(kPi / 4) * 10, 1};
    EXPECT_EQ(OutSightChk(edge, viewer, 0.0f, kPi / 2 + 1e-5f, 10.0f + 1e-4f), 0);
    EXPECT_EQ(OutSightChk(edge, viewer, 0.0f, kPi / 2 - 0.01f, 0.0f), 1);
    const float far[4] = {0, 0, 1000, 1};
    EXPECT_EQ(OutSightChk(far, viewer, 0.0f, 1.0f, 0.0f), 0);  // no distance limit
    EXPECT_EQ(OutSightChk(far, viewer, 0.0f, 1.0f, 999.0f), 1);
    const float behind[4] = {0, 0, -5, 1};
    EXPECT_EQ(RotRngChk(viewer, behind, 0.0f, kPi), 1);
    float rot[3];
    const float below[4] = {3, -4, 0, 1};
    // The target is 3 along +x and at y -4: the yaw is pi/2, and the negative height gives a
    // positive pitch of about 0.93.
    UnitGetTrgtRot(viewer, below, rot, 3);
    EXPECT_NEAR(rot[0], std::atan2(4.0f, 3.0f), 1e-5f);
    EXPECT_NEAR(rot[1], kPi / 2, 1e-5f);
}

TEST_F(Unit, WhatTheCameraSees) {
    gra3dcamSetPosition(0.0f, 0.0f, 0.0f);
    gra3dcamSetTarget(0.0f, 0.0f, 10.0f, 1);
    // The limit of 300 counts as seen, and only a point past it is refused.
    const float at300[4] = {0, 0, 300.0f, 1}, past[4] = {0, 0, 300.01f, 1}, behind[4] = {0, 0, -10, 1};
    EXPECT_EQ(IsPosInView(at300), 1);
    EXPECT_EQ(IsPosInView(past), 0);
    EXPECT_EQ(IsPosInView(behind), 0);
    // Near, in front and within 90 degrees, yet off the screen's side.
    const float near_side[4] = {10.0f, 0, 100.0f, 1}, far_side[4] = {250.0f, 0, 100.0f, 1};
    EXPECT_EQ(IsPosInView(near_side), 1);
    EXPECT_EQ(IsPosInView(far_side), 0);
}

// The direction stays the same in both calls and only its frame count moves from 1 to 2, so the
// count decides whether the trigger fires. A d-pad press fires for its own side alone.
TEST_F(Unit, DirectionTriggersFireOnTheFirstFrameOnly) {
    pad_wrk[0].stick_dir[0] = 4;
    pad_wrk[0].dir_frames[0] = 1;
    EXPECT_EQ(GetDirTrg(STICK_NONE), 1);
    pad_wrk[0].dir_frames[0] = 2;
    EXPECT_EQ(GetDirTrg(STICK_NONE), 0);
    Pressed(PAD_LEFT);
    EXPECT_EQ(GetDirTrg(STICK_FILM_L), 1);
    EXPECT_EQ(GetDirTrg(STICK_FILM_R), 0);
    EXPECT_EQ(GetDirTrg(STICK_LOOK), 0);
}

}  // namespace UnitCtlCases
