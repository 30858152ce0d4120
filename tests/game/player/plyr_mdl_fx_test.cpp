// The model texture-frame effect: the sine rise, the hold, the fade, which
// requests a running envelope refuses, and the pulse a glowing ghost nearby
// starts and its fade once it has gone.
#include "game/player/plyr_mdl_fx.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/enemy/ene_dat.h"
#include "player_fixture.h"
#include "support/ene_record.h"

namespace PlyrMdlFxCases {

// Steps the effect n frames at step 1 and returns the highest level seen.
int Steps(PLYR_MDL_FX& fx, int n) {
    int top = 0;
    for (int i = 0; i < n; ++i) {
        fx.Main(nullptr, 1.0f);
        top = std::max(top, int(fx.level));
    }
    return top;
}

TEST(PlyrMdlFx, SineRisePeaksEarlyAndHandsItsEndLevelToHoldAndFade) {
    PLYR_MDL_FX fx;
    fx.Req(100, 10, 20, 200, 1);
    Steps(fx, 71);
    EXPECT_LT(fx.level, 200);
    fx.Main(nullptr, 1.0f);  // frame 72: 90 degrees of sine
    EXPECT_EQ(fx.level, 200);
    Steps(fx, 28);  // the rise ends at 160 degrees
    EXPECT_EQ(fx.state, PLYR_MDL_FX::HOLD);
    const int end = int(std::trunc((std::sin(160.0 * 3.14159265358979 / 180.0) + 1.0) * 0.5 * 200.0));
    EXPECT_EQ(fx.level, end);
    EXPECT_NEAR(fx.level / 200.0, 0.67, 0.01);

    Steps(fx, 10);  // the hold keeps the level and then hands it to the fade
    EXPECT_EQ(fx.state, PLYR_MDL_FX::FADE);
    EXPECT_EQ(fx.peak, end);
    fx.Main(nullptr, 1.0f);
    EXPECT_EQ(fx.level, int(std::trunc(end * 19.0 / 20.0)));
    Steps(fx, 19);
    EXPECT_EQ(fx.level, 0);
    EXPECT_EQ(fx.state, PLYR_MDL_FX::IDLE);
}

TEST(PlyrMdlFx, RiseZeroHoldsAtZeroAndHoldMinusOneNeverEnds) {
    PLYR_MDL_FX fx;
    fx.Req(0, 3, 10, 128, 1);
    fx.Main(nullptr, 1.0f);
    EXPECT_EQ(fx.state, PLYR_MDL_FX::HOLD);
    EXPECT_EQ(fx.level, 0);
    EXPECT_EQ(Steps(fx, 20), 0) << "the fade runs from 0";
    EXPECT_EQ(fx.state, PLYR_MDL_FX::IDLE);

    fx.Req(4, -1, 10, 128, 1);
    Steps(fx, 500);
    EXPECT_EQ(fx.state, PLYR_MDL_FX::HOLD);
    const int held = fx.level;
    EXPECT_GT(held, 0);
    fx.Req(60, 60, 30, 255, 1);  // another request is refused while it holds
    Steps(fx, 5);
    EXPECT_EQ(fx.state, PLYR_MDL_FX::HOLD);
    EXPECT_EQ(fx.level, held);
    EXPECT_EQ(fx.peak, 128);
}

TEST(PlyrMdlFx, PulseRefusesRequestsAndReqOutFadesFromTheLevel) {
    PLYR_MDL_FX fx;
    fx.ReqPulse(10, 100);
    Steps(fx, 10);
    EXPECT_EQ(fx.state, PLYR_MDL_FX::PULSE_HOLD);
    const int at = fx.level;
    fx.Req(10, 10, 10, 255, 1);
    EXPECT_EQ(fx.state, PLYR_MDL_FX::PULSE_HOLD);
    Steps(fx, 30);
    EXPECT_EQ(fx.level, at) << "the pulse holds";
    fx.ReqOut(4);
    EXPECT_EQ(fx.peak, at);
    Steps(fx, 4);
    EXPECT_EQ(fx.level, 0);
    EXPECT_EQ(fx.state, PLYR_MDL_FX::IDLE);
    fx.Req(0, 0, 0, 5, 9);  // a state past 8 keeps its level
    fx.level = 7;
    Steps(fx, 3);
    EXPECT_EQ(fx.level, 7);
}

class Glow : public PlayerFixture::Player {
protected:
    Glow() : rec_(0) { rec_.Set<uint16_t>(ENE_DAT_TYPE, 26); }
    void Ghost(float dist, int type = 26) {
        rec_.Set<uint16_t>(ENE_DAT_TYPE, uint16_t(type));
        ene_wrk[3].state = 3;
        ene_wrk[3].cmn = rec_.Bytes().data();
        ene_wrk[3].pos[0] = W().pos[0] + dist;
        ene_wrk[3].pos[1] = W().pos[1];
        ene_wrk[3].pos[2] = W().pos[2];
    }
    TestEne::Record rec_;
};

TEST_F(Glow, NearGlowingGhostPulsesAndItsLeavingFadesOverThirtyFrames) {
    PLYR_MDL_FX fx;
    Ghost(60.0f);
    fx.GhostCtrl();
    EXPECT_EQ(fx.state, PLYR_MDL_FX::IDLE) << "60 is not less than 60";
    Ghost(30.0f, 25);
    fx.GhostCtrl();
    EXPECT_EQ(fx.state, PLYR_MDL_FX::IDLE) << "only type 26 glows";
    Ghost(59.0f);
    fx.GhostCtrl();
    EXPECT_EQ(fx.state, PLYR_MDL_FX::PULSE);
    for (int i = 0; i < 60; ++i) {
        fx.Main(nullptr, 1.0f);
        fx.GhostCtrl();
    }
    EXPECT_EQ(fx.state, PLYR_MDL_FX::PULSE_HOLD);
    EXPECT_EQ(fx.peak, 100);
    ene_wrk[3].state = 0;
    fx.GhostCtrl();
    EXPECT_EQ(fx.state, PLYR_MDL_FX::PULSE_FADE);
    EXPECT_EQ(Steps(fx, 29) > 0 && fx.level > 0, true);
    Steps(fx, 1);
    EXPECT_EQ(fx.level, 0);
}

}  // namespace PlyrMdlFxCases
