// Peeping views: the request and its view numbers, looking around with the
// sticks within the view's limits, the locks of phase 45 and its steps from
// the fade out through the view to the way back.
#include "game/player/photo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/2d/fade.h"
#include "game/common/lock_tbl.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/gphase.h"
#include "player_fixture.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

// The play frame under phase 45, wrapped (tests/CMakeLists.txt): while `on`
// its update reports no phase change and its draw steps only the screen
// fade; otherwise both pass through.
namespace PeepFrame {
bool on = false;
}  // namespace PeepFrame

extern "C" {
int __real__Z10IngameMainj(unsigned flags);
int __wrap__Z10IngameMainj(unsigned flags) {
    if (!PeepFrame::on) return __real__Z10IngameMainj(flags);
    return 0;
}
void __real__Z13IngameDrawSubj(unsigned flags);
void __wrap__Z13IngameDrawSubj(unsigned flags) {
    if (!PeepFrame::on) return __real__Z13IngameDrawSubj(flags);
    FadeMain();
}
}

namespace PeepCases {

class Peep : public PlayerFixture::Player {
protected:
    // Phase 45's play frame is the stand-in above, its fade drawn by a
    // renderer without a device.
    void SetUp() override {
        Player::SetUp();
        PeepStateClear();
        VantorRendererTest::StartWithoutDevice();
        Vantor_RendererBeginFrame();
        PeepFrame::on = true;
    }
    void TearDown() override {
        PeepFrame::on = false;
        Vantor_RendererEndFrame();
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

class PeepPhase : public Peep {
protected:
    void SetUp() override {
        Peep::SetUp();
        FadeCtrlInit();
        FadeInReq(0, 0, 0, 0);
        FadeMain();
        keys_ = pad_key[0];
        pad_key[0] = PAD_CROSS;
        InitGsRegCache();
        gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
        gra3dcamSetPosition(0.0f, 0.0f, -100.0f);
        gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
        GetGPhaseCtrl()->current = 32;
        PeepingRequest(1);
        GetGPhaseCtrl()->request = -1;
        init_Story_Peeping();
    }
    void TearDown() override {
        pad_key[0] = keys_;
        Pressed(0);
        FadeCtrlInit();
        Peep::TearDown();
    }
    // Phase frames until the state is `state` (or the phase returns); the
    // frames it took, or -1.
    static int RunTo(int state, int max = 30) {
        for (int n = 1; n <= max; ++n) {
            if (one_Story_Peeping() != 0) return PeepStateGet() == state ? n : -1;
            if (PeepStateGet() == state) return n;
        }
        return -1;
    }
    static int RunToEnd(int max = 40) {
        for (int n = 1; n <= max; ++n)
            if (one_Story_Peeping() != 0) return n;
        return -1;
    }
    static bool CameraBit() { return (plyr_wrk[0].view_bits & 1u) != 0; }
    static float CamZ() { return gra3dcamGetPosition()[2]; }
    uint32_t keys_ = 0;
};

TEST_F(PeepPhase, TheViewFadesInLooksAndGoesBackOnConfirm) {
    EXPECT_EQ(PeepStateGet(), 1);
    EXPECT_EQ(IsLockTblCnt(3), 1);
    // The fade out, then the view placed behind a fade in.
    const int out = RunTo(2);
    EXPECT_GE(out, 8);
    EXPECT_LE(out, 10);
    EXPECT_TRUE(CameraBit());
    EXPECT_FLOAT_EQ(W().pos[2], 819.0f) << "the player at the view's place";
    EXPECT_FLOAT_EQ(CamZ(), 834.0f) << "the view's camera";
    EXPECT_EQ(W().anime, 0) << "standing";
    EXPECT_EQ(IsLockTblCnt(3), 1) << "no control while fading in";
    const int in = RunTo(3);
    EXPECT_GE(in, 7);
    EXPECT_LE(in, 10);
    EXPECT_EQ(IsLockTblCnt(3), 0) << "the player looks around";
    EXPECT_EQ(RunTo(4, 20), -1) << "the view holds until confirmed";
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);

    Pressed(PAD_CROSS);
    EXPECT_EQ(one_Story_Peeping(), 0);
    Pressed(0);
    EXPECT_EQ(PeepStateGet(), 4);
    EXPECT_EQ(IsLockTblCnt(3), 1);
    EXPECT_GT(RunTo(5), 0);
    EXPECT_FALSE(CameraBit());
    EXPECT_FLOAT_EQ(CamZ(), -100.0f) << "the camera from before the view";
    const int back = RunToEnd();
    EXPECT_GE(back, 7);
    EXPECT_EQ(GetGPhaseCtrl()->request, 32);
    EXPECT_EQ(GetFadeState(), 1);
    EXPECT_EQ(GetFadeAlpha(0), 0) << "the screen is clear again";
    GetGPhaseCtrl()->target = 32;
    end_Story_Peeping();
    EXPECT_EQ(PeepStateGet(), 0);
    for (int id : {3, 9, 23}) EXPECT_EQ(IsLockTblCnt(id), 0) << id;
}

// A ghost catching the player turns the fade in straight into the look, and
// the next frame ends the look without the fade out: the screen clears and
// phase 32 follows, the state staying at look until the phase's end.
TEST_F(PeepPhase, ACaughtPlayerSkipsTheFades) {
    ASSERT_GT(RunTo(2), 0);
    W().mode = PLYR_MODE_DMG_START;
    EXPECT_EQ(one_Story_Peeping(), 0);
    EXPECT_EQ(PeepStateGet(), 3);
    EXPECT_EQ(IsLockTblCnt(3), 0);
    EXPECT_TRUE(CameraBit());
    EXPECT_EQ(one_Story_Peeping(), 1);
    EXPECT_EQ(PeepStateGet(), 3);
    EXPECT_FALSE(CameraBit());
    EXPECT_EQ(GetGPhaseCtrl()->request, 32);
    EXPECT_EQ(GetFadeAlpha(0), 0);
    EXPECT_EQ(IsLockTblCnt(3), 1) << "control taken again until the phase ends";
    EXPECT_FLOAT_EQ(CamZ(), 834.0f) << "the view's camera is left for the normal camera";
    GetGPhaseCtrl()->target = 32;
    end_Story_Peeping();
    EXPECT_EQ(PeepStateGet(), 0);
    EXPECT_EQ(IsLockTblCnt(3), 0);
}

}  // namespace PeepCases
