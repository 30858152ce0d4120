// Sight: the view and distance rates, the viewfinder frame and the ghosts
// the finder marks, and the camera's parameter tables per character.
#include "game/player/plyr_sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "game/enemy/enemy.h"
#include "game/graph3d/gra3d.h"
#include "game/player/plyr_equip.h"
#include "game/player/plyr_param.h"
#include "player_fixture.h"
#include "support/flat_camera.h"

namespace PlyrSightCases {

using PlayerFixture::kDeg;

// A camera at the origin whose screen is the world's x and y moved to the
// frame centre (320, 224), the character in the finder facing +z.
class Sight : public PlayerFixture::Player {
protected:
    // The base fixture is set up first because the lines below write into the character it
    // prepares. The aiming point then goes to the screen centre, where a world point at x 0, y 0
    // lands, so a world offset equals its distance on screen from the aiming point.
    void SetUp() override {
        Player::SetUp();
        camera_ = std::make_unique<TestData::FlatCamera>();
        W().flags |= PLYR_FLG_FINDER;
        W().finder_cx = 320.0f;
        W().finder_cy = 224.0f;
    }
    // Undone in reverse order, so the camera is gone before the base fixture ends.
    void TearDown() override {
        camera_.reset();
        Player::TearDown();
    }
    // An active ghost whose head is at (x, y, z), `dist` from the player.
    static ENE_WRK& Ghost(int slot, float x, float y, float z, float dist) {
        // Fills only the state, the head position and the distance. Flags, data flags and kind
        // keep what the slot held, so a test sets those itself after the call. The distance is
        // stored apart from the position, and the two need not agree.
        ENE_WRK& e = ene_wrk[slot];
        e.state = 3;
        e.head_pos[0] = x;
        e.head_pos[1] = y;
        e.head_pos[2] = z;
        e.head_pos[3] = 1.0f;
        e.dist = dist;
        return e;
    }
    // Puts a point on the ground at an angle from +z, turning towards +x for positive degrees. At
    // 15 degrees and radius 100 it is about (25.9, 0, 96.6).
    static void At(float* pt, float deg, float r) {
        pt[0] = r * std::sin(deg * kDeg);
        pt[1] = 0.0f;
        pt[2] = r * std::cos(deg * kDeg);
        pt[3] = 1.0f;
    }
    std::unique_ptr<TestData::FlatCamera> camera_;
};

// The cone argument is the angle to one side, not the full width: with 30, a point 15 degrees off
// gives 1 - 15/30 = 0.5 on either side. At 30 and beyond the rate stays 0 and does not go
// negative.
TEST_F(Sight, ViewRateFallsLinearlyToTheEdgeOfTheCone) {
    const struct {
        float off, rate;
    } cases[] = {{0.0f, 1.0f}, {15.0f, 0.5f}, {-15.0f, 0.5f}, {30.0f, 0.0f}, {45.0f, 0.0f}, {180.0f, 0.0f}};
    for (const auto& c : cases) {
        float pt[4];
        At(pt, c.off, 100.0f);
        EXPECT_NEAR(PlyrViewRate(30.0f, pt), c.rate, 1e-5f) << c.off;
        EXPECT_NEAR(PlyrCamViewRate(30.0f, pt), c.rate, 1e-5f) << c.off;
    }
    // Facing yaw 3.0, a point at yaw -3.0: the difference wraps to 2 pi - 6.
    W().rot[1] = 3.0f;
    float pt[4];
    At(pt, -3.0f / kDeg, 50.0f);
    // x is the cone in radians, about 0.524, and d the wrapped difference, about 0.283, so the
    // expected rate is about 0.46. Without the wrap the difference would be 6 and the rate 0. Only
    // the character has turned, so the camera's rate is not asked for here.
    const float x = 30.0f * kDeg, d = 2.0f * PlayerFixture::kPi - 6.0f;
    EXPECT_NEAR(PlyrViewRate(30.0f, pt), (x - d) / x, 1e-4f);
}

// Up to the near distance of 10 the rate is full, and from there it falls to 0 at 20, so 15 gives
// (20 - 15) / 10 = 0.5. The points lie straight ahead, so bit 0 stays set throughout, while bit 1
// drops as soon as the far distance itself is reached.
TEST_F(Sight, DistanceRatesAndTheCombinedChecks) {
    const struct {
        float d, rate;
        int bits;
    } cases[] = {{5.0f, 1.0f, 3}, {15.0f, 0.5f, 3}, {20.0f, 0.0f, 1}, {25.0f, 0.0f, 1}};
    for (const auto& c : cases) {
        const float pt[4] = {0.0f, 0.0f, c.d, 1.0f};
        EXPECT_FLOAT_EQ(PlyrDistRate(10.0f, 20.0f, pt), c.rate) << c.d;
        EXPECT_FLOAT_EQ(PlyrCamDistRate(10.0f, 20.0f, pt), c.rate) << c.d;
        // Starts at a value no distance can have, which shows that the check writes the distance
        // even when the point is out of range.
        float d = -1.0f;
        EXPECT_EQ(PlyrViewDistCheck(10.0f, 20.0f, 30.0f, pt, &d), c.bits) << c.d;
        EXPECT_FLOAT_EQ(d, c.d);
        EXPECT_FLOAT_EQ(PlyrViewDistRate2(10.0f, 20.0f, 30.0f, pt), PlyrViewDistRate(10.0f, 20.0f, 30.0f, pt));
    }
    float pt[4];
    // Half the cone and half the distance band: the two rates multiply, 0.5 x 0.5 = 0.25.
    At(pt, 15.0f, 15.0f);
    EXPECT_NEAR(PlyrViewDistRate(10.0f, 20.0f, 30.0f, pt), 0.25f, 1e-5f);
}

TEST_F(Sight, TheFrameBorderCountsAsInside) {
    float x = 0.0f, y = 0.0f;
    // On screen this is (320 + 260, 224 - 164) = (580, 60), a corner of the frame. The next point
    // lies half a unit further right and is already outside.
    const float border[4] = {260.0f, -164.0f, 50.0f, 1.0f};
    EXPECT_EQ(FrameInsideChk(border, &x, &y), 1);
    EXPECT_FLOAT_EQ(x, 580.0f);
    EXPECT_FLOAT_EQ(y, 60.0f);
    const float past[4] = {260.5f, 0.0f, 50.0f, 1.0f};
    EXPECT_EQ(FrameInsideChk(past, &x, &y), 0);
    W().finder_cx = 330.0f;  // the frame follows the aiming point
    EXPECT_EQ(FrameInsideChk(past, &x, &y), 1);

    float r = 0.0f;
    // The aiming point is still at x 330 here, so the screen point (350, 264) is 20 and 40 away
    // from it. From the old centre the first offset would be 30.
    const float side[4] = {30.0f, 40.0f, 100.0f, 1.0f};
    EXPECT_EQ(PlyrFinderTargetCheck(120.0f, 200.0f, side, &r), 1);
    EXPECT_FLOAT_EQ(r, std::hypot(20.0f, 40.0f));
    // The flat camera gives this the same screen position as the point before, so only its depth
    // can make the check refuse it.
    const float behind[4] = {30.0f, 40.0f, -100.0f, 1.0f};
    EXPECT_EQ(PlyrFinderTargetCheck(120.0f, 200.0f, behind, &r), 0);
}

TEST_F(Sight, GhostsBecomeCapturableOnlyOnceTheFinderHasSettled) {
    W().finder_settle = 2;  // as the player frame leaves it before the finder
    ENE_WRK& e = Ghost(0, 10.0f, 0.0f, 100.0f, 50.0f);
    // Bits 4 and 35 are set beforehand to show that the finder step clears marks left from an
    // earlier frame.
    e.flags = ENE_FLG_CHANCE2 | (1ull << 4) | (1ull << 35);
    PlyrFinderCtrl();
    EXPECT_TRUE(e.flags & (1ull << 9)) << "in the frame";
    EXPECT_TRUE(e.flags & (1ull << 10)) << "inside the finder radius";
    EXPECT_FLOAT_EQ(e.finder_dist, 10.0f);
    EXPECT_FLOAT_EQ(e.scr_pos[0], 330.0f);
    EXPECT_FALSE(e.flags & (1ull << 6)) << "nothing is capturable on the first finder frame";
    EXPECT_FALSE(e.flags & ((1ull << 4) | (1ull << 35)));
    int frames = 1;
    // The limit of five frames ends the loop if the ghost never becomes capturable, and the
    // expectation on bit 6 then fails instead of the test hanging.
    while (!(e.flags & (1ull << 6)) && frames < 5) {
        PlyrFinderCtrl();
        ++frames;
    }
    EXPECT_EQ(W().finder_settle, 0);
    EXPECT_TRUE(e.flags & (1ull << 6));
    EXPECT_TRUE(e.flags & ENE_FLG_IN_RANGE) << "50 is within character 0's range 80";
    EXPECT_GE(frames, 2);

    // The check is now called directly, with the finder already settled. Range is judged afresh on
    // each call: 90 is beyond 80 but within 120. Being capturable does not depend on it, so bit 6
    // stays set.
    e.dist = 90.0f;
    PlyrFinderEneCheck();
    EXPECT_TRUE(e.flags & (1ull << 6));
    EXPECT_FALSE(e.flags & ENE_FLG_IN_RANGE) << "beyond the shot range";
    plyr_wrk[0].cam_lv_range = 3;  // range 120
    PlyrFinderEneCheck();
    EXPECT_TRUE(e.flags & ENE_FLG_IN_RANGE);
}

TEST_F(Sight, TheCheckSkipsGhostsOutOfSightExcludedOrNotPhotographable) {
    W().finder_settle = 0;
    ENE_WRK& own = Ghost(0, 0.0f, 0.0f, 60.0f, 60.0f);
    // This ghost has no chance flag, so the data flag alone has to carry it through to the range
    // mark.
    own.dat_flags = 1u << 5;  // its own capture flag: capturable at once
    ENE_WRK& far = Ghost(1, 0.0f, 0.0f, 250.0f, 250.0f);
    far.flags = ENE_FLG_CHANCE1;
    ENE_WRK& excluded = Ghost(2, 0.0f, 0.0f, 60.0f, 60.0f);
    excluded.flags = ENE_FLG_CHANCE1 | (1ull << 20);
    ENE_WRK& blocked = Ghost(3, 0.0f, 0.0f, 60.0f, 60.0f);
    blocked.flags = ENE_FLG_CHANCE1 | ENE_FLG_NO_DAMAGE;
    // On screen it is at x 470, inside the frame but 150 from the aiming point. Its stored
    // distance of 15, not its head position, is what brings it within reach.
    ENE_WRK& edge = Ghost(4, 150.0f, 0.0f, 100.0f, 15.0f);  // outside the radius, close to the player
    edge.flags = ENE_FLG_CHANCE1;
    PlyrFinderEneCheck();
    EXPECT_TRUE(own.flags & ENE_FLG_IN_RANGE);
    EXPECT_FALSE(far.flags & (1ull << 9)) << "beyond the 200-unit sight";
    EXPECT_FALSE(excluded.flags & (1ull << 9));
    EXPECT_TRUE(blocked.flags & (1ull << 9));
    EXPECT_FALSE(blocked.flags & (1ull << 6)) << "bit 16 ends the check";
    EXPECT_FALSE(edge.flags & (1ull << 10));
    EXPECT_TRUE(edge.flags & ENE_FLG_IN_RANGE) << "within 20.4 of the player";
    // The mark from the first check is still set at this point, so the second check has to take it
    // away.
    edge.kind = 2;
    PlyrFinderEneCheck();
    EXPECT_FALSE(edge.flags & ENE_FLG_IN_RANGE) << "not for an object-like ghost";
}

// The settle count serves as the witness: a full step would lower it from 2. The movement flags
// are cleared even though the step stops early.
TEST_F(Sight, TheFinderStepStopsWhileShakingOffOrLocked) {
    W().finder_settle = 2;
    W().status = 1;
    W().move_flags = 0xF;
    PlyrFinderCtrl();
    EXPECT_EQ(W().move_flags, 0u);
    EXPECT_EQ(W().finder_settle, 2);
    W().status = 0;
    LockTblInc(3);
    PlyrFinderCtrl();
    EXPECT_EQ(W().finder_settle, 2);
}

// No fixture resets the player work here, so the test clears it at both ends; otherwise its levels
// would leak into other tests. An argument of 255 selects the current character or that
// character's stored level, so (255, 255) reads character 1 at charge level 2.
TEST(PlyrParam, TablesByCharacterAndLevel) {
    std::memset(static_cast<void*>(plyr_wrk), 0, sizeof plyr_wrk);
    ingame_wrk.current_char = 1;
    plyr_wrk[1].cam_lv_charge = 2;
    plyr_wrk[1].cam_lv_range = 7;  // a stored level above 3 reads as 3
    EXPECT_EQ(PlyrGetChargeMax(255, 255), 9);
    EXPECT_FLOAT_EQ(PlyrGetShotRange(255, 255), 140.0f);
    EXPECT_EQ(PlyrGetChargeSpeed(255, 255), 90);
    EXPECT_EQ(PlyrGetCamLvRange(1), 3);
    for (int lv = 0; lv < 4; ++lv) EXPECT_EQ(PlyrGetChargeMax(2, lv), 1);
    EXPECT_EQ(PlyrGetChargeDrain(), 0);
    EXPECT_FLOAT_EQ(PlyrGetChargeScale(), 1.0f);
    EXPECT_FLOAT_EQ(PlyrGetEneWinRate(), 0.85f);
    EXPECT_FLOAT_EQ(PlyrGetFinderRadius(0, 3), 125.0f);
    EXPECT_FLOAT_EQ(PlyrGetFinderRadius(2, 0), 87.5f);
    EXPECT_EQ(PlyrMdlGetHpMax(2, 1), 13000);
    EXPECT_FLOAT_EQ(PlyrGetChargeStepRate(9), 1.0f);
    ingame_wrk.current_char = 0;
    EXPECT_FLOAT_EQ(PlyrGetChargeStepRate(0), 1.9f);
    EXPECT_FLOAT_EQ(PlyrGetChargeStepRate(4), 0.5f);
    EXPECT_EQ(PlyrGetChargeSpeedEquip(2), 60);
    // Five raises from level 0 stop at the top level, 3.
    for (int i = 0; i < 5; ++i) PlyrCamLvFinderUp(0);
    EXPECT_EQ(PlyrGetCamLvFinder(0), 3);
    PlyrCamLvChargeUp(9);  // ignored
    EXPECT_EQ(plyr_wrk[0].cam_lv_charge, 0);
    std::memset(static_cast<void*>(plyr_wrk), 0, sizeof plyr_wrk);
}

}  // namespace PlyrSightCases
