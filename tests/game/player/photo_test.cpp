// Peeping views: the request and its view numbers, looking around with the
// sticks within the view's limits, and the locks of phase 45.
#include "game/player/photo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/common/lock_tbl.h"
#include "game/system/gphase.h"
#include "player_fixture.h"

namespace PeepCases {

class Peep : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        PeepStateClear();
    }
    void TearDown() override {
        PeepStateClear();
        GetGPhaseCtrl()->request = -1;
        GetGPhaseCtrl()->current = GetGPhaseCtrl()->target = -1;
        Player::TearDown();
    }
    // The aiming stick is the left one in the default layout; the other
    // stick shifts the eye.
    static void Aim(int x, int y) { Stick(x, y); }
    static void Shift(int x, int y) {
        pad_wrk[0].analog[0] = uint8_t(x);
        pad_wrk[0].analog[1] = uint8_t(y);
    }
    static void Load(int view) {
        PeepingRequest(view);
        PeepPivotSet();
        PEEP_WRK* w = PeepGetWrk();
        w->look_rot[0] = w->look_rot[1] = 0.0f;
        w->shift[0] = w->shift[1] = w->lean[0] = w->lean[1] = 0.0f;
    }
};

TEST_F(Peep, ARequestLoadsItsViewOrKeepsTheLastOne) {
    EXPECT_EQ(PeepingRequest(1), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 45);
    ASSERT_NE(PeepGetView(), nullptr);
    EXPECT_FLOAT_EQ(PeepGetView()->plyr_pos[2], 819.0f);
    EXPECT_FLOAT_EQ(PeepGetView()->look_pitch, 20.0f * 3.14159265f / 180.0f);
    PeepingRequest(-1);
    EXPECT_FLOAT_EQ(PeepGetView()->plyr_pos[2], 819.0f) << "a negative view reuses the last";
    PeepingRequest(4);
    EXPECT_FLOAT_EQ(PeepGetView()->plyr_pos[2], 819.0f) << "a view past the table too";
    PeepingRequest(0);
    EXPECT_FLOAT_EQ(PeepGetView()->plyr_rot[1], 3.14159265f / 2.0f);
    EXPECT_EQ(PeepStateGet(), 0);
}

TEST_F(Peep, View2TurnsButNeverShiftsTheEye) {
    Load(2);
    PEEP_WRK* w = PeepGetWrk();
    Aim(0, 0);
    Shift(0, 0);
    for (int i = 0; i < 200; ++i) PeepLookCtrl();
    EXPECT_GT(w->look_rot[0], 0.0f);
    EXPECT_GT(w->look_rot[1], 0.0f);
    EXPECT_EQ(w->lean[0], 0.0f);
    EXPECT_EQ(w->lean[1], 0.0f);
    EXPECT_EQ(w->shift[0], 0.0f);
    EXPECT_EQ(w->shift[1], 0.0f);
}

TEST_F(Peep, AHeldStickSlowsOverTheLastThirtyPercentAndStopsAtTheLimit) {
    Load(3);
    const float limit = PeepGetView()->look_pitch;
    PEEP_WRK* w = PeepGetWrk();
    Aim(128, 0);  // up
    float last = 0.0f, first_step = 0.0f, late_step = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        PeepLookCtrl();
        const float step = w->look_rot[0] - last;
        if (i == 0) first_step = step;
        if (last > 0.9f * limit && late_step == 0.0f) late_step = step;
        last = w->look_rot[0];
    }
    EXPECT_NEAR(first_step, 0.10471975f / 10.0f, 1e-6f);
    EXPECT_GT(late_step, 0.0f);
    EXPECT_LT(late_step, first_step * 0.5f) << "slowed near the limit";
    EXPECT_LE(w->look_rot[0], limit);
    EXPECT_NEAR(w->look_rot[0], limit, 1e-3f);
    EXPECT_LT(w->lean[1], 0.0f) << "past half the limit the eye leans";
    EXPECT_GE(w->lean[1], -PeepGetView()->shift_v);
    // With lock 3 on the sticks do nothing.
    LockTblInc(3);
    Aim(128, 255);
    PeepLookCtrl();
    EXPECT_EQ(w->look_rot[0], last);
    LockTblDec(3);
}

TEST_F(Peep, OnlyAViewEnteredFromTheNormalPhaseTakesTheLocks) {
    GetGPhaseCtrl()->current = 30;
    init_Story_Peeping();
    EXPECT_EQ(PeepStateGet(), 0);
    EXPECT_EQ(IsLockTblCnt(3), 0);
    GetGPhaseCtrl()->current = 32;
    init_Story_Peeping();
    EXPECT_EQ(PeepStateGet(), 1);
    for (int id : {3, 9, 23}) EXPECT_EQ(IsLockTblCnt(id), 1) << id;
    GetGPhaseCtrl()->target = 32;
    end_Story_Peeping();
    EXPECT_EQ(PeepStateGet(), 0);
    for (int id : {3, 9, 23}) EXPECT_EQ(IsLockTblCnt(id), 0) << id;
}

}  // namespace PeepCases
