// Aiming with the camera raised and finder mode: the aiming point's box and
// its return, the stick's dead zone, the held limits, entering the finder,
// the automatic turn and the finder's field of view.
#include "game/player/plyr_finder_move.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/enemy/enemy.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/item.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "player_fixture.h"

namespace PlyrFinderMoveCases {

using PlayerFixture::kDeg;

// Fixture that starts each test already in finder mode with the aiming point at its centre, 320 by
// 224. Tests about entering the finder clear those flags first.
class FinderMove : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        GetPhotoModeWrk()->Init();
        W().finder_cx = 320.0f;
        W().finder_cy = 224.0f;
        W().flags |= PLYR_FLG_FINDER;
    }
    void TearDown() override {
        // One test adds a lens function, which must not stay for the next.
        GetLensWrk()->Init();
        Player::TearDown();
    }
    // The aim stick under the default options (the walking stick's bytes).
    static void Aim(int x, int y) { Stick(x, y); }
};

TEST_F(FinderMove, TheAimingPointStaysInItsBoxAndReturnsExactly) {
    // Full pushes along both axes, a diagonal that loads both limits at once, and a weaker slanted
    // one.
    const int pushes[][2] = {{127, 0}, {-128, 0}, {0, 127}, {0, -128}, {127, 127}, {-90, 60}};
    for (const auto& p : pushes) {
        for (int i = 0; i < 60; ++i) {
            PlyrFinderPointMove(float(p[0]), float(p[1]));
            ASSERT_GE(W().finder_cx, FINDER_POINT_X_MIN);
            ASSERT_LE(W().finder_cx, FINDER_POINT_X_MAX);
            ASSERT_GE(W().finder_cy, FINDER_POINT_Y_MIN);
            ASSERT_LE(W().finder_cy, FINDER_POINT_Y_MAX);
        }
        // With the stick released, 60 frames must bring the point home. The comparison is exact,
        // so the return has to land on the centre and not stop near it or swing around it.
        for (int i = 0; i < 60; ++i) PlyrFinderPointMove(0.0f, 0.0f);
        EXPECT_EQ(W().finder_cx, 320.0f) << p[0] << "," << p[1];
        EXPECT_EQ(W().finder_cy, 224.0f) << p[0] << "," << p[1];
    }
    PlyrFinderPointMove(127.0f, 0.0f);
    EXPECT_GT(W().finder_cx, 320.0f) << "right moves right";
    // The stick's y grows upward while the finder's y grows downward, hence the smaller value.
    PlyrFinderPointMove(0.0f, 127.0f);
    EXPECT_LT(W().finder_cy, 224.0f) << "up moves up";
}

TEST_F(FinderMove, AStickExactlyFiftyOffCountsWithRateZero) {
    EXPECT_EQ(PlyrFinderStickRate(49, 1.0f), 0.0f);
    EXPECT_EQ(PlyrFinderStickRate(50, 1.0f), 0.0f);
    EXPECT_EQ(PlyrFinderStickRate(-50, 1.0f), 0.0f);
    // The rate is the part beyond 50 divided by 78, the distance from 50 to 128: 127 gives 77 /
    // 78, and -128 gives -1 times the factor 2.
    EXPECT_FLOAT_EQ(PlyrFinderStickRate(127, 1.0f), 77.0f / 78.0f);
    EXPECT_FLOAT_EQ(PlyrFinderStickRate(-128, 2.0f), -2.0f);
    // At exactly 50 the aiming point already moves.
    PlyrFinderPointMove(50.0f, 0.0f);
    EXPECT_GT(W().finder_cx, 320.0f);
}

TEST_F(FinderMove, HeldByAGhostTurningStopsTwentyFiveDegreesEitherSide) {
    // Status 4 is the held state; the turning limits are measured from held_ref_yaw and not from
    // 0.
    W().status = 4;
    W().held_ref_yaw = 0.5f;
    W().rot[1] = 0.5f;
    for (int dir : {255, 0}) {
        // The stick's bytes rest at 128, so 255 is full right and 0 full left.
        Aim(dir, 128);
        for (int i = 0; i < 200; ++i) {
            PlyrFinderMoveCtrl();
            // PlyrFinderMoveCtrl sets just the turning speed, so the test adds it to the angle
            // itself. The limit has to come from that speed shrinking in time.
            W().rot[1] += W().rot_speed[1];  // the movement's update
        }
        // 25 degrees are about 0.436, so the yaw ends near 0.936 and then, after crossing the
        // whole range, near 0.064.
        EXPECT_NEAR(W().rot[1], 0.5f + (dir ? 25.0f : -25.0f) * kDeg, 1e-4f);
    }
    W().status = 0;
    Aim(128, 0);  // full up: the pitch stops at 60 degrees
    // The pitch needs no added update here: the control changes view_pitch itself.
    for (int i = 0; i < 200; ++i) PlyrFinderMoveCtrl();
    EXPECT_NEAR(W().view_pitch, 60.0f * kDeg, 1e-4f);
}

TEST_F(FinderMove, EnteringTwiceDoesNothingTheSecondTime) {
    // The fixture already is in finder mode, and a start would then be ignored.
    W().flags &= ~PLYR_FLG_FINDER_ANY;
    // Off centre on purpose: the first start puts the point back to 320, while the second must
    // leave 333 alone.
    W().finder_cx = 330.0f;
    PlyrFinderModeStart();
    EXPECT_EQ(W().flags & PLYR_FLG_FINDER_ANY, PLYR_FLG_FINDER_START);
    EXPECT_EQ(W().finder_cx, 320.0f);
    EXPECT_EQ(PlyrGetFinderState(), 2);
    W().finder_cx = 333.0f;
    PlyrFinderModeStart();
    EXPECT_EQ(W().finder_cx, 333.0f);
    // The state stays at 2, raising, until the animation's end flag is set; PlyrFinderStartEnd
    // then makes it 1.
    W().flags |= PLYR_FLG_ANIME_END;
    PlyrFinderStartEnd();
    EXPECT_EQ(PlyrGetFinderState(), 1);
    PlyrFinderModeCancel();
    EXPECT_TRUE(PlyrIsFinderModeOff());
}

// The raise and lower animes by the heroine's pose: the plain pair, with a
// carried item, in the cat's view, and held by a ghost by the arm or neck.
TEST_F(FinderMove, RaisingAndLoweringPlayThePosesPair) {
    // A row sets the inputs that choose the pair: bit 25 of move_flags for a carried item, bit 2
    // of view_bits for the cat's view, or a hold kind. Held with a kind other than 1 and 4, the
    // plain pair is used.
    struct Case {
        const char* pose;
        uint64_t move_flags;
        uint32_t view_bits;
        int hold_kind;  // -1 not held
        int raise, lower;
    } const cases[] = {
        {"standing", 0, 0, -1, 105, 106},
        {"carrying", 1ull << 25, 0, -1, 150, 151},
        {"cat's view", 0, 2, -1, 173, 174},
        {"held, kind 4", 0, 0, 4, 101, 102},
        {"held, kind 1", 0, 0, 1, 103, 104},
        {"held, other kind", 0, 0, 2, 105, 106},
    };
    for (const Case& c : cases) {
        // Without this the start would count as a second one and play nothing.
        W().flags &= ~PLYR_FLG_FINDER_ANY;
        W().anime = 0;
        W().move_flags = c.move_flags;
        W().view_bits = c.view_bits;
        // The hold kind matters together with status 4 and a damage mode, so the three are set as
        // one.
        W().status = c.hold_kind >= 0 ? 4 : 0;
        W().mode = c.hold_kind >= 0 ? PLYR_MODE_DMG_START : 0;
        W().hold_kind = c.hold_kind >= 0 ? c.hold_kind : 0;
        PlyrFinderModeStart();
        EXPECT_EQ(W().anime, c.raise) << c.pose;
        PlyrFinderModeEnd();
        EXPECT_EQ(W().anime, c.lower) << c.pose;
        // Drops the finder at once, without waiting for the lowering animation, so that the next
        // row starts clean.
        PlyrFinderModeCancel();
    }
    W().status = 0;
    W().mode = 0;
}

// Raising the camera spends the look stick's reading of the frame, standing
// or crawling; the walking stick keeps its own.
TEST_F(FinderMove, EnteringTheFinderCentresTheLookStick) {
    for (uint64_t crawl : {uint64_t{0}, PLYR_FLG_CRAWL}) {
        // Assigning the whole word also removes the finder flags set by the fixture.
        W().flags = crawl;
        pad_wrk[0].analog[0] = 255;
        pad_wrk[0].analog[1] = 3;
        Stick(20, 230);
        PlyrFinderModeStart();
        // If the finder had not been entered, the checks below would say nothing about the look
        // stick.
        ASSERT_NE(W().flags & PLYR_FLG_FINDER_ANY, 0u);
        uint8_t x = 0, y = 0;
        GetStickRaw(STICK_LOOK, &x, &y);
        EXPECT_EQ(x, 128) << crawl;
        EXPECT_EQ(y, 128) << crawl;
        GetStickRaw(STICK_WALK, &x, &y);
        EXPECT_EQ(x, 20) << crawl;
        EXPECT_EQ(y, 230) << crawl;
        PlyrFinderModeCancel();
    }
}

TEST_F(FinderMove, FunctionThreeTurnsOnlyTowardALoneGhost) {
    GetLensWrk()->AddFunc(3);
    // Makes a ghost the turn can pick: active, alive, opaque and in view, with head and body at
    // the same place.
    auto ghost = [](int slot, float x, float z) {
        ENE_WRK& e = ene_wrk[slot];
        e.state = 3;
        e.hp = 10;
        e.alpha = 128;
        e.flags = ENE_FLG_IN_VIEW;
        e.pos[0] = e.head_pos[0] = x;
        e.pos[2] = e.head_pos[2] = z;
        e.pos[3] = e.head_pos[3] = 1.0f;
    };
    // The two stand about 141 and 130 away, both within the 200 that is searched.
    ghost(0, 100.0f, 100.0f);
    ghost(1, -50.0f, 120.0f);
    W().flags &= ~PLYR_FLG_FINDER_ANY;
    PlyrFinderModeStart();
    EXPECT_FALSE(W().move_flags & (1ull << 21)) << "two ghosts within 200: no turn";
    PlyrFinderModeCancel();
    // Removing the second ghost leaves one candidate, and bit 21 of move_flags then marks the turn
    // as running.
    ene_wrk[1].state = 0;
    PlyrFinderModeStart();
    EXPECT_TRUE(W().move_flags & (1ull << 21));
    // The turn is spread over calls. The ghost has equal x and z, which is 45 degrees, and the bit
    // is cleared once it is faced.
    for (int i = 0; i < 10; ++i) FinderViewTurnCtrl();
    EXPECT_NEAR(W().rot[1], 45.0f * kDeg, 1e-4f) << "ten frames face the ghost";
    EXPECT_FALSE(W().move_flags & (1ull << 21));
}

TEST_F(FinderMove, AStrongShutterChanceNarrowsTheView) {
    EXPECT_FLOAT_EQ(FinderViewFov(1.0f, 0.85f), 0.835f);
    // 0.3 above 0.85 narrows the view by the factor 0.7, on top of the zoom: 0.835 * 1.2 * 0.7 is
    // about 0.701.
    EXPECT_FLOAT_EQ(FinderViewFov(1.2f, 0.85f + 0.3f), 0.835f * 1.2f * 0.7f);
    // The same excess of 0.3, now given as the charge's glow, must reach the real camera through
    // FinderViewCameraCtrl.
    GetPhotoModeWrk()->charge.glow = 0.3f;
    FinderViewCameraCtrl();
    EXPECT_NEAR(gra3dcamGetFov(), 0.835f * GetPhotoModeWrk()->GetZoom() * 0.7f, 1e-5f);
}

}  // namespace PlyrFinderMoveCases
