#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_job_move.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/ene_alg_asm.h"
#include "support/ene_record.h"
#include "support/window_fixture.h"
#include "vantor/vantor_rand.h"

namespace EneJobMoveCases {

constexpr float kPi = 3.14159265f;

// One ghost in slot 0 facing +z at the origin; the player at (0, 0, 100).
class EneJobMove : public ::testing::Test {
protected:
    EneJobMove() : saved_(ingame_wrk.plyr), rec_(0) {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        EnemyWrkClear();
        ingame_wrk.plyr = &P_;
        P_.pos[0] = 0, P_.pos[1] = 0, P_.pos[2] = 100, P_.pos[3] = 1;
        TestWindows::sounds.clear();
        ene_circle_cnt = 0;
    }
    ~EneJobMove() override {
        ingame_wrk.plyr = saved_;
        Vantor_RandScript(nullptr, 0);
        EnemyWrkClear();
    }
    ENE_WRK& Start() {
        asm_.Install();
        ENE_WRK& w = TestEne::PlaceGhost(0, rec_, 0);
        w.frame_step = 1.0f;
        EneActSet(&w, 1);
        return w;
    }
    static void Frame(ENE_WRK& w) { EneAlgCtrl(&w); }
    PLYR_WRK P_{};
    PLYR_WRK* saved_;
    TestEne::Record rec_;
    TestEne::AlgAsm asm_;
};

float Horizontal(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

TEST_F(EneJobMove, SideWarpTakesTheSideNearerThePlayerThePlusSideOnATie) {
    // 0x73 mode 5 then a halt.
    asm_.Script(0, 0, 1).U8(0x73).U8(5).U16(0).U16(0).U8(0).U8(0).U8(0x01).U8(255);
    ENE_WRK& w = Start();
    P_.pos[0] = -50;  // on the ghost's -x side
    P_.pos[1] = -7;
    Frame(w);
    EXPECT_NEAR(w.pos[0], -20.0f, 1e-4f);
    EXPECT_NEAR(w.pos[1], -7.0f, 1e-4f);  // the player's height
    EXPECT_EQ(TestWindows::sounds, std::vector<uint32_t>{0x1A9D0006u});

    EneActSet(&w, 1);
    w.pos[0] = 0;
    P_.pos[0] = 0;  // straight ahead: a tie
    Frame(w);
    EXPECT_NEAR(w.pos[0], 20.0f, 1e-4f);
}

TEST_F(EneJobMove, WarpHidesForTheGivenFramesAndRestoresTheAlpha) {
    asm_.Script(0, 0, 1).U8(0x73).U8(8).U16(50).U16(50).U8(30).U8(30).U8(0x2A).U8(0).U8(1).U8(0x01).U8(255);
    asm_.Script(0, 0, 2).U8(0x73).U8(0).U16(50).U16(50).U8(0).U8(30).U8(0x2A).U8(0).U8(2).U8(0x01).U8(255);
    ENE_WRK& w = Start();
    w.alpha_fac = 90;
    P_.rot[1] = kPi / 2;  // facing +x
    Frame(w);
    EXPECT_NEAR(w.pos[0], 10.0f, 1e-3f);  // 50 x 0.2 ahead of the player
    EXPECT_NEAR(w.pos[2], 100.0f, 1e-3f);
    EXPECT_EQ(TestWindows::sounds, std::vector<uint32_t>{0x1AC90000u});
    int hidden = 0;
    while (w.alpha_fac == 0 && hidden < 100) {
        EXPECT_TRUE(w.flags & ENE_FLG_WARP);
        EXPECT_EQ(w.alg.reg[0], 0);
        ++hidden;
        Frame(w);
    }
    EXPECT_EQ(hidden, 30);
    EXPECT_EQ(w.alpha_fac, 90);
    EXPECT_FALSE(w.flags & ENE_FLG_WARP);
    EXPECT_EQ(w.alg.reg[0], 1);  // the script went on in the same pass

    // t0 = 0: no hiding at all.
    EneActSet(&w, 2);
    Frame(w);
    EXPECT_EQ(w.alpha_fac, 90);
    EXPECT_FALSE(w.flags & ENE_FLG_WARP);
    EXPECT_EQ(w.alg.reg[0], 2);
}

TEST_F(EneJobMove, RouteWalkAdvancesAtUnmarkedNodesAndWraps) {
    // 0x76 with a one-frame wait in a loop.
    asm_.Script(0, 0, 1).Label("loop").U8(0x76).U16(0).U16(0).U8(0x01).U8(1).U8(0x00).To("loop");
    static const ENE_ALG_NODE route[3] = {
        {0x0000, {}, {0, 0, 50, 1}}, {0x0000, {}, {0, 0, 0, 1}}, {0x8000, {}, {}}};
    ENE_WRK& w = Start();
    w.route = w.route_cur = w.route_prev = route;
    w.pos[2] = 45;  // within 7 of node 0
    Frame(w);
    EXPECT_EQ(w.route_cur, route + 1);
    EXPECT_EQ(w.alg.track, 0);
    w.pos[2] = 3;  // within 7 of the last node: back to the first
    for (int i = 0; i < 2 && w.route_cur != route; ++i) Frame(w);
    EXPECT_EQ(w.route_cur, route);
    w.pos[2] = 20;  // far from node 0: turns toward it at 4 degrees a frame
    for (int i = 0; i < 2; ++i) Frame(w);
    EXPECT_EQ(w.route_cur, route);
    EXPECT_NEAR(w.turn_spd, 0.06981317f, 1e-6f);
}

TEST_F(EneJobMove, GoalWalkStepsAFifthOfStepAFrameAndJumpsWithinOneStep) {
    // Goal straight at the player's distance 10 (r 50) on the ghost's side,
    // then walk 5 (step 25) a frame; at the goal: reg[0] = 9.
    asm_.Script(0, 0, 1)
        .U8(0x7B).U8(0).U8(25).U16(50).U16(50).U16(180).U16(180).U16(0)
        .Label("loop").U8(0x7B).U8(1).U8(25).U16(0).U16(0).U16(0).U16(0).To("done")
        .U8(0x01).U8(1).U8(0x00).To("loop")
        .Label("done").U8(0x2A).U8(0).U8(9).U8(0x01).U8(255);
    ENE_WRK& w = Start();
    Frame(w);  // goal at (0, 0, 90): the first step goes to z 5
    EXPECT_NEAR(ene_goal_pos[0][2], 90.0f, 1e-3f);
    EXPECT_NEAR(w.pos[2], 5.0f, 1e-3f);
    int frames = 1;
    while (w.alg.reg[0] != 9 && frames < 40) {
        const float before = w.pos[2];
        Frame(w);
        ++frames;
        if (w.alg.reg[0] != 9) {
            EXPECT_NEAR(w.pos[2] - before, 5.0f, 1e-3f);
        }
    }
    EXPECT_EQ(frames, 18);  // 85 left after the first frame: 17 steps, the last lands
    EXPECT_FLOAT_EQ(w.pos[2], 90.0f);
}

TEST_F(EneJobMove, CircleRampGrowsQuadraticallyAndStopsAtDistance0) {
    asm_.Script(0, 0, 1).Label("loop").U8(0x7C).U8(1).U8(1).U8(1).U16(30).U16(30).U8(0x01).U8(1).U8(0x00).To("loop");
    ENE_WRK& w = Start();
    std::vector<float> steps;
    for (int i = 0; i < 33; ++i) {
        const float before = std::atan2(w.pos[0] - P_.pos[0], w.pos[2] - P_.pos[2]);
        Frame(w);
        const float after = std::atan2(w.pos[0] - P_.pos[0], w.pos[2] - P_.pos[2]);
        steps.push_back(std::remainder(after - before, 2 * kPi));
    }
    EXPECT_NEAR(steps[0], 0.0f, 1e-6f);  // counter 0
    EXPECT_GT(steps[2], 0.0f);
    EXPECT_NEAR(steps[20] / steps[10], 4.0f, 0.05f);  // (20 / 10)^2
    EXPECT_EQ(ene_circle_cnt, 30);
    EXPECT_NEAR(steps[32], steps[31], std::fabs(steps[31]) * 0.02f);  // full speed holds

    EnemyWrkClear();
    ENE_WRK& v = Start();
    v.pos[0] = P_.pos[0], v.pos[2] = P_.pos[2];
    Frame(v);
    EXPECT_EQ(v.pos[0], P_.pos[0]);
    EXPECT_EQ(v.pos[2], P_.pos[2]);
}

TEST_F(EneJobMove, FaceModes) {
    asm_.Script(0, 0, 1).U8(0x72).U8(4).U8(0x01).U8(1).U8(0x72).U8(1).U8(0x01).U8(1).U8(0x72).U8(9).U8(0x01).U8(255);
    ENE_WRK& w = Start();
    w.rot[1] = 0.5f;
    w.rot[2] = 1.0f;
    Frame(w);
    EXPECT_EQ(w.rot[2], 0.0f);
    EXPECT_EQ(w.rot[1], 0.5f);  // mode 4 leaves the yaw
    Frame(w);
    EXPECT_NEAR(std::fabs(w.rot[1]), kPi, 1e-5f);  // away from the player ahead
    const float yaw = w.rot[1];
    Frame(w);
    EXPECT_EQ(w.rot[1], yaw);  // mode 9: nothing
}

}  // namespace EneJobMoveCases
