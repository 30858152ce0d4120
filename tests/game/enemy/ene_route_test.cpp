/*
 * Checks the geometry ghosts move and look by: stepping along route nodes, crossing of line
 * segments, the view triangle and turning toward a point. Turning takes two parts, a request that
 * sets the speed and the target, and a step called once a frame that moves the yaw until it gets
 * there. The turn cases and the player view check read the player through ingame_wrk.plyr, so they
 * point it at their own and put it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/common/utility.h"
#include "game/enemy/ene_route.h"
#include "game/enemy/ene_sight.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/ingame/ingame_wrk.h"
#include "support/joint_body.h"
#include "game/system/sys_wrk.h"

namespace EneRouteCases {

constexpr float kDeg = 3.14159265f / 180.0f;

TEST(EneRoute, NextWrapsToTheFirstNodeAndNearestPicksTheClosest) {
    ENE_WRK w{};
    const ENE_ALG_NODE* r = ene_alg_tbl[0];
    ASSERT_NE(r, nullptr);
    for (int i = 1; i < ENE_ALG_ROUTE_NUM; ++i) EXPECT_EQ(ene_alg_tbl[i], nullptr) << i;
    w.route = w.route_cur = w.route_prev = r;
    EneAlgNext(&w);
    EXPECT_EQ(w.route_cur, r + 1);
    EXPECT_EQ(w.route_prev, r);
    // Node 9 is the last of this route, so the next step goes back to the first, and route_prev
    // keeps the node just left.
    w.route_cur = r + 9;
    EXPECT_EQ(EneAlgGetCur(&w), 0x4000u);
    EneAlgNext(&w);
    EXPECT_EQ(w.route_cur, r);
    EXPECT_EQ(w.route_prev, r + 9);

    // Nodes 1 and 9 share a point: the first of equal distances wins.
    w.pos[0] = 46, w.pos[1] = -85, w.pos[2] = 130;
    EneAlgNearest(&w);
    EXPECT_EQ(w.route_cur, r + 1);
    w.pos[0] = 9, w.pos[1] = -9, w.pos[2] = 170;
    EneAlgNearest(&w);
    EXPECT_EQ(EneAlgGetCur(&w), 0x1000u);

    EXPECT_EQ(EneAlgGetCur(nullptr), 0u);
    ENE_WRK none{};
    EneAlgNext(&none);  // no route: nothing moves
    EXPECT_EQ(none.route_cur, nullptr);
    ASSERT_NE(EneAlgActGet(0), nullptr);
    EXPECT_EQ(EneAlgActGet(0)->b, 0);
    EXPECT_EQ(EneAlgActGet(0)->se, (7035 << 16) | 13);
    EXPECT_EQ(EneAlgActGet(1), nullptr);
}

TEST(EneSight, SegmentsMeetWhenTheyTouchOrCross) {
    struct Case {
        LINE_T a, b;
        int meet;
    } cases[] = {
        {{0, 0, 10, 0}, {10, 0, 10, 10}, 1},   // a shared end point
        {{0, 0, 10, 10}, {0, 10, 10, 0}, 1},   // crossing
        {{0, 0, 10, 0}, {0, 1, 10, 1}, 0},     // parallel side by side
        {{0, 0, 10, 0}, {5, 0, 15, 0}, 1},     // overlapping on one line
        {{0, 0, 4, 0}, {5, 0, 15, 0}, 0},      // on one line, apart
        {{0, 0, 10, 10}, {6, 0, 10, 3}, 0},    // boxes overlap, b lies on one side
        {{0, 0, 10, 0}, {5, -5, 5, -1}, 0},    // b stops short of a
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineIntersect(&c.a, &c.b), c.meet) << c.b.x0 << "," << c.b.y0;
        // Swapping the two must not change the answer, which catches a check that tests the ends
        // of only one segment.
        EXPECT_EQ(LineIntersect(&c.b, &c.a), c.meet);
    }
    const LINE_T l{0, 0, 10, 0};
    const POINT_T above{5, 2}, below{5, -2}, on{3, 0}, above2{1, 7};
    // Points mirrored in the line must give opposite values, and a point on it 0.
    EXPECT_EQ(LineSide(&above, &l), -LineSide(&below, &l));
    EXPECT_NE(LineSide(&above, &l), 0);
    EXPECT_EQ(LineSide(&on, &l), 0);
    EXPECT_EQ(EneLineStraddle(&l, &above, &above2), 0);
    EXPECT_EQ(EneLineStraddle(&l, &above, &below), 1);
    EXPECT_EQ(EneLineStraddle(&l, &above, &on), 1);
}

TEST(EneSight, ViewTriangleSeesStrictlyInsideAndNothingAtNinetyDegrees) {
    const float pos[4] = {100, 0, 100, 1};
    const float ahead[4] = {100, -30, 150, 1};  // height plays no part
    EXPECT_TRUE(CheckEneView(pos, ahead, 0.0f, 100.0f, 30 * kDeg));
    EXPECT_FALSE(CheckEneView(pos, ahead, 0.0f, 40.0f, 30 * kDeg)) << "beyond the range";
    EXPECT_FALSE(CheckEneView(pos, ahead, 3.14159265f, 100.0f, 30 * kDeg)) << "behind";
    EXPECT_FALSE(CheckEneView(pos, ahead, 0.0f, 100.0f, 90 * kDeg));
    EXPECT_FALSE(CheckEneView(pos, ahead, 0.0f, 100.0f, 120 * kDeg));
    // A point on the far edge is outside.
    const float edge[4] = {100, 0, 200, 1}, inner[4] = {100, 0, 199.5f, 1};
    // From z 100 with a range of 100 the far edge lies at z 200, so 200 is out and 199.5 is in.
    EXPECT_FALSE(CheckEneView(pos, edge, 0.0f, 100.0f, 45 * kDeg));
    EXPECT_TRUE(CheckEneView(pos, inner, 0.0f, 100.0f, 45 * kDeg));
    // Turned toward a point to the side, the yaw the turning code aims with.
    const float side[4] = {160, 0, 100, 1};
    float r[4] = {};
    GetTrgtRot(pos, side, r, 2);
    EXPECT_TRUE(CheckEneView(pos, side, r[1], 100.0f, 10 * kDeg));
    // The same yaw with its sign turned looks the opposite way, so this fails if the view check
    // and GetTrgtRot disagree on the direction of rotation.
    EXPECT_FALSE(CheckEneView(pos, side, -r[1], 100.0f, 10 * kDeg));
    // Without a model the ghost's head yaw is 0: it looks along +z at the
    // player's head.
    ENE_WRK w{};
    PLYR_WRK player{};
    PLYR_WRK* const saved = ingame_wrk.plyr;
    ingame_wrk.plyr = &player;
    {
        // Kept in its own block so that it is gone before plyr is put back.
        TestData::JointBody body(&player);
        body.Install();
        body.at[0] = 5, body.at[1] = -20, body.at[2] = 50;
        EXPECT_TRUE(EneViewPlyrCheck(100.0f, 30 * kDeg, &w));
        body.at[2] = -50;
        EXPECT_FALSE(EneViewPlyrCheck(100.0f, 30 * kDeg, &w));
    }
    ingame_wrk.plyr = saved;
}

class EneTurn : public ::testing::Test {
protected:
    EneTurn() : saved_(ingame_wrk.plyr), mode_(GetSysWrk()->video_mode) {
        ingame_wrk.plyr = &player_;
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        player_.pos[0] = 100, player_.pos[2] = 0;  // 90 degrees to the side
        w_.frame_step = 1.0f;
    }
    ~EneTurn() override {
        ingame_wrk.plyr = saved_;
        GetSysWrk()->video_mode = mode_;
    }
    // Returns the yaw gained without wrapping it, so the turns measured with it must not cross 180
    // degrees.
    float TurnFrames(int frames) {
        const float start = w_.rot[1];
        for (int i = 0; i < frames; ++i) EneYawTurnStep(&w_);
        return w_.rot[1] - start;
    }
    PLYR_WRK* saved_;
    uint8_t mode_;
    PLYR_WRK player_{};
    ENE_WRK w_{};
};

TEST_F(EneTurn, TimedTurnSpreadsFortyDegreesOverItsFramesAndStopsAtTheTarget) {
    EneTurnReq(&w_, 30);
    EXPECT_EQ(w_.alg.track, 1);
    EXPECT_NEAR(TurnFrames(30), 40 * kDeg, 1e-4f);
    // 40 degrees in 30 frames is 1.33 a frame, so the 50 left take 38 frames and the other 22 must
    // add nothing.
    EXPECT_NEAR(TurnFrames(60), 50 * kDeg, 1e-4f) << "stops on the player's bearing";
    EXPECT_NEAR(w_.rot[1], 90 * kDeg, 1e-4f);

    // Half the ghost's time: half the turn.
    w_ = {};
    w_.frame_step = 0.5f;
    EneTurnReq(&w_, 30);
    EXPECT_NEAR(TurnFrames(30), 20 * kDeg, 1e-4f);

    // PAL frames cover more ground each.
    w_ = {};
    w_.frame_step = 1.0f;
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    EneTurnReq(&w_, 30);
    // 1.2 is 60 over 50, the ratio of NTSC to PAL frame rates: 1.6 degrees a frame instead of 1.33
    // turns the same angle in the same time.
    EXPECT_NEAR(w_.turn_spd, 1.2f * 40 * kDeg / 30, 1e-6f);
}

TEST_F(EneTurn, ImmediateTurnsAndStop) {
    w_.rot[0] = 0.4f;
    // A count of 0 turns at once to face the player and clears the tilt; 254 below does the same
    // toward turn_pt.
    EneTurnReq(&w_, 0);
    EXPECT_FLOAT_EQ(w_.rot[0], 0.0f);
    EXPECT_NEAR(w_.rot[1], 90 * kDeg, 1e-5f);
    EXPECT_EQ(w_.turn_spd, 0.0f);

    w_.turn_pt[0] = -50, w_.turn_pt[2] = 0;
    w_.rot[2] = 0.3f;
    EneTurnReq(&w_, 254);
    EXPECT_NEAR(std::fabs(w_.rot[1]), 90 * kDeg, 1e-5f);
    EXPECT_LT(w_.rot[1], 0.0f);
    EXPECT_FLOAT_EQ(w_.rot[2], 0.0f);

    EneTurnReq(&w_, 10);
    EXPECT_GT(w_.turn_spd, 0.0f);
    // 255 stops a turn: the speed goes to 0 and the target becomes the present yaw, so later steps
    // have nothing left to do.
    EneTurnReq(&w_, 255);
    EXPECT_EQ(w_.alg.track, 0);
    EXPECT_EQ(w_.turn_spd, 0.0f);
    EXPECT_EQ(w_.turn_tgt[1], w_.rot[1]);
    EXPECT_EQ(TurnFrames(10), 0.0f);
}

TEST(EneJoint, WithoutTheModelOrJointTheOutputStays) {
    ENE_WRK w{};
    float out[4] = {1, 2, 3, 4};
    EneGetJointPos(&w, 2, out, nullptr);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[3], 4.0f);
    // With no model there is no joint to read, so the rotation is 0 and the output above keeps the
    // caller's values.
    EXPECT_EQ(EneGetJointRot(&w, 2, 1), 0.0f);
}

}  // namespace EneRouteCases
