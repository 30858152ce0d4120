// The accessory model's fade and joint matrix, the accessory fade records,
// and when the character's model is drawn.
#include "game/player/plyr_mdl.h"

#include <gtest/gtest.h>

#include "game/common/lock_tbl.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/player/acs_model.h"
#include "player_fixture.h"

namespace PlyrMdlCases {

TEST(AcsModelFade, StepMinusTenFrom128ReachesZeroAfterThirteenCallsAndStays) {
    AcsModel m;
    m.fade_step = -10.0f;
    // Twelve steps give 128 - 120 = 8. The thirteenth would give -2 and is held at 0, and the step
    // of 300 is held at 128 in the same way.
    for (int i = 0; i < 12; ++i) m.FadeStep();
    EXPECT_FLOAT_EQ(m.alpha, 8.0f);
    m.FadeStep();
    EXPECT_FLOAT_EQ(m.alpha, 0.0f);
    m.FadeStep();
    EXPECT_FLOAT_EQ(m.alpha, 0.0f);
    m.fade_step = 300.0f;
    m.FadeStep();
    EXPECT_FLOAT_EQ(m.alpha, 128.0f);
}

TEST(AcsModelFade, JointMatrixIsFlippedInYAndZ) {
    AcsModel m;
    float out[4][4];
    m.GetWorldMatrix(out);
    EXPECT_FLOAT_EQ(out[1][1], 1.0f) << "no joint: the unit matrix";
    SGDCOORDINATE c{};
    // Numbers the elements 1 to 16 along the rows, so row 2 holds 9, 10, 11, 12. Its second and
    // third values come back negated, while the first column and the corner 16 are unchanged.
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) c.world[r][k] = float(r * 4 + k + 1);
    m.SetCoord(&c);
    m.GetWorldMatrix(out);
    EXPECT_FLOAT_EQ(out[2][0], 9.0f);
    EXPECT_FLOAT_EQ(out[2][1], -10.0f);
    EXPECT_FLOAT_EQ(out[2][2], -11.0f);
    EXPECT_FLOAT_EQ(out[3][3], 16.0f);
}

class Mdl : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        W().acs[1] = &held_;
        W().mdl = &body_;
    }
    void TearDown() override {
        // The pointers lead to members of this fixture, so they are cleared for every character
        // before the members are destroyed.
        for (PLYR_WRK& w : plyr_wrk) w.acs[1] = nullptr, w.mdl = nullptr;
        Player::TearDown();
    }
    AcsModel held_;
    CharPlayerModel body_{&plyr_wrk[0]};
};

TEST_F(Mdl, FadeSnapsWaitsThenRunsToItsEndLevel) {
    held_.alpha = 40.0f;
    // Part 1 starts at 128, waits 30 frames and then goes to 0 in 10. One call snaps it to the
    // start, 30 more use up the wait, and five fade calls give 128 - 128 * 5 / 10 = 64.
    PlyrSet280Req(1, 128, 30, 0, 10);
    PlyrAcsFadeCtrl(1);
    EXPECT_FLOAT_EQ(held_.alpha, 128.0f) << "snapped to the start";
    for (int i = 0; i < 30; ++i) PlyrAcsFadeCtrl(1);
    EXPECT_FLOAT_EQ(held_.alpha, 128.0f) << "waited";
    EXPECT_EQ(W().acs_fade[1].state, PLYR_ACS_ST_FADE);
    for (int i = 0; i < 5; ++i) PlyrAcsFadeCtrl(1);
    EXPECT_NEAR(held_.alpha, 64.0f, 1e-3f);
    for (int i = 0; i < 5; ++i) PlyrAcsFadeCtrl(1);
    EXPECT_EQ(W().acs_fade[1].state, PLYR_ACS_ST_DONE);
    // The tenth fade call already sets the done state; the level is read after one call more,
    // which must leave it at the end value.
    PlyrAcsFadeCtrl(1);
    EXPECT_FLOAT_EQ(held_.alpha, 0.0f);

    PlyrSet280Req(1, 0, 0, 0, 0);  // out at once
    // Set after the request, so that only the fade control can bring it to 0. With no wait and no
    // fade time, a single call does it all.
    held_.alpha = 128.0f;
    PlyrAcsFadeCtrl(1);
    EXPECT_FLOAT_EQ(held_.alpha, 0.0f);
    EXPECT_EQ(W().acs_fade[1].state, PLYR_ACS_ST_DONE);
    PlyrSet280Req(3, 0, 0, 0, 0);  // no such part
}

TEST_F(Mdl, CrawlingAndTheHideLockStopTheBody) {
    EXPECT_EQ(PlyrMdlDrawAble(), 1);
    W().flags |= PLYR_FLG_CRAWL;
    EXPECT_EQ(PlyrMdlDrawAble(), 0);
    // A wait set up by hand. Its timer gains one on each call that runs the fades, which shows how
    // far PlyrMdlDraw got.
    W().acs_fade[1] = {PLYR_ACS_ST_WAIT, 0.0f, 0.0f, 100.0f, 0.0f, 10.0f};
    PlyrMdlDraw(&W(), 0);
    EXPECT_FLOAT_EQ(W().acs_fade[1].timer, 0.0f) << "nothing at all while crawling";
    // Lifted before the lock is taken, so that the lock alone hides the body.
    W().flags &= ~PLYR_FLG_CRAWL;
    LockTblInc(6);
    EXPECT_EQ(PlyrMdlDrawAble(), 0);
    PlyrMdlDraw(&W(), 0);
    EXPECT_FLOAT_EQ(W().acs_fade[1].timer, 1.0f) << "hidden: only the fades run";
    PlyrMdlDraw(&W(), 0x200);
    EXPECT_FLOAT_EQ(W().acs_fade[1].timer, 1.0f) << "not in the camera pass";
    // The lock still holds, and before this a call with pass 0 ran the fades, so only the
    // readiness can stop them now.
    W().mdl_ready = 0;
    PlyrMdlDraw(&W(), 0);
    EXPECT_FLOAT_EQ(W().acs_fade[1].timer, 1.0f) << "not before the model is ready";
}

}  // namespace PlyrMdlCases
