/*
 * Loads ghosts from a four-row record table and drives the whole enemy update, calling EnemyMain
 * once for each frame. A case changes the ghost, the player or the frame counter between calls and
 * reads back health, action, alpha, position, paralysis timers and camera displays. Changed table
 * rows are installed before Start, because a ghost takes its starting values when it is loaded.
 * Some results take two calls, since one stage only requests what a later one uses.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/effect/effect_ene.h"
#include "game/effect/effect_ene_particle.h"
#include "game/effect/effect_host.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_draw.h"
#include "game/enemy/ene_frame.h"
#include "game/enemy/ene_eff.h"
#include "game/enemy/ene_mahi.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_slot.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/mission.h"
#include "game/system/sys_wrk.h"
#include "support/ene_alg_asm.h"
#include "support/ene_record.h"
#include "support/ghost_model.h"
#include "support/system_heap.h"

namespace EneFrameCases {

class EneFrame : public ::testing::Test {
protected:
    // Difficulty and start mode are fixed because the tests count on exact health: with these
    // settings a record value of 1000 gives a ghost 500.
    EneFrame() : saved_(ingame_wrk.plyr), diff_(ingame_wrk.difficulty), mode_(title_start_flg.start_mode) {
        ingame_wrk.plyr = &P_;
        P_.pos[3] = 1.0f;
        ingame_wrk.difficulty = 0;
        title_start_flg.start_mode = 1;
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        EnemyMainInit();
        for (int i = 0; i < 4; ++i) {
            // Offset 8 is the third float of the position, so the ghosts stand at z 50, 50 away
            // from the player at the origin.
            table_[i].Set<uint16_t>(ENE_DAT_HP, 1000).Set<float>(ENE_DAT_POS + 8, 50.0f);
        }
        table_.Install();
    }
    // The last update runs without ghosts and before the player pointer is put back, so it still
    // sees the fixture's player.
    ~EneFrame() override {
        EnemyReleaseAll();
        EnemyMain();  // forgets the gauge's ghost
        ingame_wrk.plyr = saved_;
        ingame_wrk.difficulty = diff_;
        title_start_flg.start_mode = mode_;
        EnemyWrkClear();
    }
    // Loads a ghost and sets both alpha factors to 128, which leaves alpha unscaled: with blink at
    // 128, a factor of 64 gives an alpha of 64.
    ENE_WRK& Start(short id) {
        EXPECT_EQ(EneLoadStart(0, id), 1);
        ENE_WRK& e = *EneGetWrk(0, id);
        e.alpha_fac = 128;
        e.blink_prm[0] = 128;
        return e;
    }
    // Opens up rootMove, the motion that the update adds to the ghost's position on each frame.
    TestEne::GhostModel& Model(ENE_WRK& e) { return *static_cast<TestEne::GhostModel*>(e.model); }
    PLYR_WRK* saved_;
    int32_t diff_, mode_;
    PLYR_WRK P_{};
    TestEne::Table table_{0, 4};
    TestEne::GhostModels models_;
};

TEST_F(EneFrame, TwoHitsDefeatWithActionsByReaction) {
    ENE_WRK& e = Start(0);
    ASSERT_EQ(e.hp, 500);
    // The kill count is global and carries over between tests, so only its change is checked.
    const int kills = GetFinderModeWrk()->kills;
    // A hit needs both parts: the amount in dmg_pending and the flag. The update takes 300 from
    // 500, then clears the amount and keeps it in dmg_last.
    e.dmg_pending = 300;
    e.flags |= ENE_FLG_HIT;
    EnemyMain();
    EXPECT_EQ(e.hp, 200);
    EXPECT_EQ(e.act_no, 1) << "a reaction below 2 starts no action";
    EXPECT_FALSE(e.flags & ENE_FLG_DAMAGED);
    EXPECT_EQ(e.dmg_last, 300);
    EXPECT_EQ(e.dmg_pending, 0);

    e.hp = 500;
    e.dmg_pending = 300;
    e.dmg_react = 2;
    e.flags |= ENE_FLG_HIT;
    EnemyMain();
    EXPECT_EQ(e.act_no, 3);
    EXPECT_TRUE(e.flags & ENE_FLG_DAMAGED);

    // dmg_react is still 2, but 200 - 300 goes below zero: health stops at 0, and the defeat
    // action 4 is started instead of the damage action 3.
    e.dmg_pending = 300;
    e.flags |= ENE_FLG_HIT;
    EnemyMain();
    EXPECT_EQ(e.hp, 0);
    EXPECT_EQ(e.act_no, 4);
    EXPECT_EQ(GetFinderModeWrk()->kills, kills + 1);
    EXPECT_FALSE(e.flags & ENE_FLG_HIT);
    EXPECT_EQ(e.state, 3) << "a defeated ghost keeps its slot";
}

// Two seconds are 60 frames here, so frame 60 is the first to add health. The record's 7.5 is cut
// to 5 a frame, and from then on health rises each frame, not once every two seconds.
TEST_F(EneFrame, RegenerationWaitsItsSecondsThenAddsAtMostFive) {
    table_[1].Set<uint32_t>(ENE_DAT_FLAGS, 0x10).Set<int32_t>(ENE_DAT_REGEN_SEC, 2).Set<float>(ENE_DAT_REGEN, 7.5f);
    table_.Install();
    ENE_WRK& e = Start(1);
    e.hp = 480;
    for (int i = 0; i < 59; ++i) EnemyMain();
    EXPECT_EQ(e.hp, 480) << "not before 2 seconds";
    EnemyMain();
    EXPECT_EQ(e.hp, 485);
    EnemyMain();
    EXPECT_EQ(e.hp, 490);
    // Ten more steps of 5 would make 540, so the top of 500 is reached on the way.
    for (int i = 0; i < 10; ++i) EnemyMain();
    EXPECT_EQ(e.hp, 500) << "never past the maximum";
    e.hp = 400;
    e.flags |= ENE_FLG_DAMAGED;
    EnemyMain();
    EXPECT_EQ(e.hp, 400) << "damaged ghosts do not regenerate";
    // The wait is dropped as well, so the frames counted so far are lost.
    EXPECT_EQ(e.regen_cnt, 0);
}

// Record distances are scaled by 0.2: near 1 becomes 0.2 and far 9999 becomes 1999.8. The fade
// takes 4 units inside each edge, so 2.2 is halfway up from the near edge and 1997.8 halfway down
// to the far one, both 0.5.
TEST_F(EneFrame, DistanceBandFadesInAndOut) {
    table_[2].Set<uint32_t>(ENE_DAT_FLAGS, 0x1).Set<float>(ENE_DAT_NEAR, 1.0f).Set<float>(ENE_DAT_FAR, 9999.0f);
    // With the ghost at the origin the player's z is the distance itself.
    table_[2].Set<float>(ENE_DAT_POS + 8, 0.0f);
    table_.Install();
    ENE_WRK& e = Start(2);
    struct Case {
        float d, rate;
    } cases[] = {{0.1f, 0.0f}, {2.2f, 0.5f}, {4.2f, 1.0f}, {1000.0f, 1.0f}, {1995.8f, 1.0f},
                 {1997.8f, 0.5f}, {1999.8f, 0.0f}, {3000.0f, 0.0f}};
    for (const Case& c : cases) {
        P_.pos[2] = c.d;
        EnemyMain();
        EXPECT_NEAR(e.alpha_rate, c.rate, 2e-3f) << c.d;
    }
    P_.pos[2] = 100.0f;
    e.alpha_fac = 64;
    EnemyMain();
    EXPECT_EQ(e.alpha, 64);
}

// Paralysis state 0 stops movement, damage and alpha, but its own timer keeps counting: 10 is 7
// after three frames and runs out after seven more. The queued hit is not lost and lands on the
// frame after that.
TEST_F(EneFrame, ParalysisZeroFreezesButTimersAndLinksRun) {
    ENE_WRK& e = Start(0);
    Model(e).rootMove[2] = 1.0f;
    EnemyMain();
    const float z = e.pos[2];
    EXPECT_NE(z, 50.0f) << "the root motion moves it";
    GetSysWrk()->frame_count = 200;
    EneMahi0Req(&e, 10);
    e.dmg_pending = 100;
    e.flags |= ENE_FLG_HIT;
    // The factor is changed so that an unchanged alpha proves the fade is frozen too.
    e.alpha_fac = 10;
    const uint8_t alpha = e.alpha;
    for (int i = 0; i < 3; ++i) EnemyMain();
    EXPECT_EQ(e.pos[2], z);
    EXPECT_EQ(e.hp, 500);
    EXPECT_EQ(e.alpha, alpha);
    EXPECT_EQ(e.mahi_time[0], 7);
    EXPECT_FLOAT_EQ(e.mahi_color[1], 0.95f);
    EXPECT_EQ(e.mahi_rate, 0.0f);
    for (int i = 0; i < 7; ++i) EnemyMain();
    EXPECT_FALSE(e.flags & ENE_FLG_MAHI0) << "the timer ran out";
    EnemyMain();
    EXPECT_EQ(e.hp, 400) << "then the damage lands";
}

// While shot_taken is set the timer stays at 5, yet the hit takes 500 to 450 and the ghost moves.
// State 2 does not freeze the ghost as state 0 does.
TEST_F(EneFrame, ShotFlagKeepsDamageAndMotionButStopsTimers) {
    ENE_WRK& e = Start(0);
    Model(e).rootMove[2] = 1.0f;
    EneMahi2Req(&e, 5);
    P_.shot_taken = 1;
    const float z = e.pos[2];
    e.dmg_pending = 50;
    e.flags |= ENE_FLG_HIT;
    EnemyMain();
    EXPECT_EQ(e.hp, 450);
    EXPECT_NE(e.pos[2], z);
    EXPECT_EQ(e.mahi_time[2], 5);
    P_.shot_taken = 0;
    EnemyMain();
    EXPECT_EQ(e.mahi_time[2], 4);
}

// The route jobs run before the update moves the ghost, so their step is the
// running motion's root move of this frame: walking 2 a frame toward a node
// 20 higher at z 100, the ghost climbs a straight slope to the node's height
// and arrives within 7 of it.
TEST_F(EneFrame, RouteJobsStepByTheRunningMotionAndEaseToTheNodeHeight) {
    // Static, because the ghost's three route pointers go on pointing into it.
    static const ENE_ALG_NODE route[3] = {
        {0x0000, {}, {0, -20, 100, 1}}, {0x0000, {}, {0, -20, 200, 1}}, {0x8000, {}, {}}};
    struct Case {
        int op;
        // Up is negative y. For 0x76 there are 48 left to the node from z 52, so the first step of
        // 2 rises by 20 x 2 / 48, about 0.83.
        float first_y;  // after the first step from z 52: 2 / l of the 20 to climb
        int frames;     // until it arrives
    } cases[] = {{0x76, -20.0f * 2.0f / 48.0f, 21}, {0xC4, -20.0f * 2.0f / 52.0f, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        TestEne::AlgAsm alg;
        // The script repeats the route job once a frame until the ghost arrives. Job 0xC4 jumps to
        // a label on arrival, which sets register 0 to 9, while 0x76 moves route_cur on by itself,
        // so arrival is detected differently for the two.
        TestEne::AlgAsm& script = alg.Script(0, 0, 1).Label("loop").U8(c.op);
        if (c.op == 0x76) {
            script.U16(0).U16(0);
        } else {
            script.To("arrived");
        }
        script.U8(0x01).U8(1).U8(0x00).To("loop").Label("arrived").U8(0x2A).U8(0).U8(9).U8(0x01).U8(255);
        alg.Install();
        ENE_WRK& e = Start(0);
        e.route = e.route_cur = e.route_prev = route;
        Model(e).rootMove[2] = 2.0f;
        EnemyMain();  // the script's start waits a frame; the motion moves on
        ASSERT_NEAR(e.pos[2], 52.0f, 1e-4f);
        EXPECT_EQ(e.pos[1], 0.0f);
        EnemyMain();
        EXPECT_NEAR(e.pos[1], c.first_y, 1e-4f);
        int frames = 1;
        const auto arrived = [&] { return c.op == 0x76 ? e.route_cur != route : e.alg.reg[0] == 9; };
        // The limit of 40 ends the loop when the ghost never arrives, and the frame count check
        // below then fails.
        while (!arrived() && frames < 40) {
            if (c.op == 0x76) {
                // Height is linear in the distance left: at z 76 half of the 48 remains, so y is
                // -10.
                EXPECT_NEAR(e.pos[1], -20.0f + 20.0f * (100.0f - e.pos[2]) / 48.0f, 1e-3f) << frames;
            }
            EnemyMain();
            ++frames;
        }
        // Counting from z 52, frame 21 starts at z 92 and steps to 94, 6 from the node and so
        // within 7. Frame 20 had ended 8 away. On the straight slope, 6 left means y = -17.5.
        EXPECT_EQ(frames, c.frames) << "the frame that starts 8 short of the node arrives";
        EXPECT_LT(e.pos[1], -16.0f) << "most of the way up";
        EXPECT_EQ(e.route_cur, c.op == 0x76 ? route + 1 : route) << "only the walk moves on";
        // Frees ghost 0 so that Start can load it again for the next job.
        EnemyReleaseAll();
    }
}

TEST_F(EneFrame, TheLatestStampPicksTheColour) {
    ENE_WRK& e = Start(0);
    // Requests are stamped with the frame counter, so the test sets it by hand to give each
    // request a different age.
    GetSysWrk()->frame_count = 100;
    EneMahi1Req(&e, 50, 0.3f);
    GetSysWrk()->frame_count = 101;
    EneMahi2Req(&e, 50);
    EnemyMain();
    EXPECT_FLOAT_EQ(e.mahi_color[0], 0.1f);
    EXPECT_FLOAT_EQ(e.mahi_rate, 0.3f) << "state 2 keeps state 1's rate";
    GetSysWrk()->frame_count = 102;
    // State 1 was already running, but asking again renews its stamp, and 102 beats state 2's 101.
    EneMahi1Req(&e, 50, 0.3f);
    EnemyMain();
    EXPECT_FLOAT_EQ(e.mahi_color[0], 1.0f);
    EXPECT_FLOAT_EQ(e.mahi_color[2], 0.85f);
}

TEST_F(EneFrame, CameraDisplaysFollowTheNearestGhost) {
    FILAMENT_WRK* glow = GetPhotoModeWrk244();
    PHOTO_WRK_4BC* gauge = GetPhotoModeWrk4bc();
    // Non-zero values are put in first, so that an update without ghosts can be seen to clear
    // them.
    glow->battle = glow->autolv = 1.0f;
    EnemyMain();
    EXPECT_EQ(EneGetGaugeTarget(), nullptr);
    EXPECT_EQ(glow->battle, 0.0f);
    EXPECT_EQ(glow->autolv, 0.0f);

    ENE_WRK& far = Start(0);
    ENE_WRK& near = Start(1);
    near.pos[2] = 20.0f;  // both 50 away until moved
    near.hp = 250;
    EnemyMain();
    EXPECT_EQ(EneGetGaugeTarget(), &near);
    // Health over maximum: 250 of 500.
    EXPECT_FLOAT_EQ(gauge->shown, 0.5f);
    EXPECT_GT(glow->autolv, 0.0f);
    // The flagged ghost is 50 away and the other 20, so the circle outranks distance.
    far.flags |= ENE_FLG_FINDER_CIRCLE;
    EnemyMain();
    EXPECT_EQ(EneGetGaugeTarget(), &far) << "inside the finder circle first";
    EXPECT_FLOAT_EQ(gauge->target, 1.0f);
}

TEST_F(EneFrame, TheChargeDisplayFadesInForAPhotographableGhost) {
    PHOTO_WRK_1E8* charge = GetPhotoModeWrk1e8();
    // The display is shared by the whole program, so it is set back to its start before and after
    // the checks.
    charge->Init();
    ENE_WRK& e = Start(0);
    EnemyMain();
    EXPECT_GT(charge->fade.delta, 0) << "fading in";
    EXPECT_EQ(GetPhotoModeWrk180()->flags & 0x20, 0) << "shot-state bit 5 clear";
    charge->Main(600);  // the camera work steps the fade
    EXPECT_GT(charge->fade.value, 0);
    // The sign of delta is the direction of the fade, so it turns negative at once although the
    // value is still above 0.
    e.flags |= ENE_FLG_NO_DAMAGE;
    EnemyMain();
    EXPECT_LT(charge->fade.delta, 0) << "a ghost that cannot be photographed fades it out";
    EXPECT_NE(GetPhotoModeWrk180()->flags & 0x20, 0);
    charge->Init();
}

// The depth test spans two frames: EnemyMain asks for it, EneBlinkCapture carries it out during
// drawing, and the next EnemyMain turns the result into the view flag. The flag is therefore one
// frame behind.
TEST_F(EneFrame, DepthTestsRunOncePerDrawnFrame) {
    ENE_WRK& e = Start(0);
    // The camera 100 behind the ghost, looking at it.
    const GRA3DCAMERA camera = *gra3dGetCamera();
    gra3dcamSetPosition(e.pos[0], e.pos[1], e.pos[2] - 100.0f);
    gra3dcamSetTarget(e.pos[0], e.pos[1], e.pos[2], 1);
    // Moving the camera does not refresh the matrix by itself here, so it is worked out again
    // before the ghost is projected to the screen.
    gra3dCalcWorldScreenMatrix(gra3dGetCamera()->worldScreen, gra3dGetCamera(), 1);
    EnemyMain();
    EXPECT_EQ(e.judge_req, 1);
    EXPECT_EQ(e.judge.len, 1);
    EXPECT_FALSE(e.flags & ENE_FLG_IN_VIEW) << "the last frame's test had not run";
    EneBlinkCapture();
    EXPECT_EQ(e.judge_req, 0);
    EXPECT_EQ(e.judge.visible[0], 1) << "on screen, nothing in front";
    EnemyMain();
    EXPECT_TRUE(e.flags & ENE_FLG_IN_VIEW);
    *gra3dGetCamera() = camera;

    // Drawing: a hidden ghost is skipped; the aura sway moves per draw.
    const float phase = e.aura_phase;
    e.flags |= ENE_FLG_HIDE;
    EnemyDrawOne(&e, 0);
    EXPECT_EQ(e.aura_phase, phase);
    e.flags &= ~ENE_FLG_HIDE;
    EnemyDrawOne(&e, 0);
    EXPECT_EQ(e.aura_phase, phase + 2.0f);
    EnemyDrawOne(&e, 0x200);  // the second pass draws only flagged ghosts
    EXPECT_EQ(e.aura_phase, phase + 2.0f);

    // Aura record 0 is off: the ghost is drawn plainly; record 1 brackets
    // the model with the work frame (redirected here, without a frame).
    std::vector<uint8_t> rec(e.cmn, e.cmn + ENE_DAT_SIZE);
    const uint8_t* kept = e.cmn;
    // The record is read-only through the ghost, so it is pointed at a copy whose aura number can
    // be changed.
    e.cmn = rec.data();
    eff_host_work_num = 0;
    rec[ENE_DAT_AURA] = 0;
    EnemyDrawOne(&e, 0);
    EXPECT_EQ(eff_host_work_num, 0);
    rec[ENE_DAT_AURA] = 1;
    EnemyDrawOne(&e, 0);
    // Put back before the assertion, which leaves the test when it fails and would otherwise leave
    // the ghost pointing into the destroyed copy.
    e.cmn = kept;
    ASSERT_EQ(eff_host_work_num, 1);
    EXPECT_EQ(eff_host_work_fbp[0], 11200);
    EXPECT_EQ(eff_host_redirect, 0) << "the bracket is closed";
}

TEST_F(EneFrame, LinkedGhostsFollowTheirLeader) {
    // Ghost 1 copies position and rotation from ghost 0; ghost 0 hands its
    // paralysis and speed to its linked ghost 1.
    table_[0].Set<uint32_t>(ENE_DAT_FLAGS, 0x80000).Set<int16_t>(ENE_DAT_LINK, 1);
    table_[1].Set<uint32_t>(ENE_DAT_FLAGS, 0x20000 | 0x40000).Set<int16_t>(ENE_DAT_LINK, 0);
    table_.Install();
    ENE_WRK& leader = Start(0);
    ENE_WRK& linked = Start(1);
    leader.pos[0] = 33.0f, leader.rot[1] = 0.5f, leader.alpha_fac = 77;
    GetSysWrk()->frame_count = 300;
    EneMahi1Req(&leader, 20, 0.3f);
    linked.alpha = 128;
    // The linked ghost starts in state 2 and the leader in state 1, so one update has to show both
    // sides of the handover: state 1 begins and state 2 ends.
    EneMahi2Req(&linked, 20);
    TestSystemHeapEnsure();
    // The ended state throws off a particle burst, so the heap and particle lists must be ready,
    // and empty for the count of 1 to mean anything.
    EffectEneReleaseAll();
    EneDmgParticleListsInit();
    EnemyMain();
    EXPECT_FLOAT_EQ(linked.pos[0], 33.0f);
    EXPECT_FLOAT_EQ(linked.rot[1], leader.rot[1]);
    EXPECT_EQ(linked.alpha_fac, 77);
    EXPECT_TRUE(linked.flags & ENE_FLG_MAHI1);
    EXPECT_FALSE(linked.flags & ENE_FLG_MAHI2) << "a state the leader lacks ends";
    EXPECT_EQ(EffectEndParticleList.count, 1) << "the ended state's burst";
    EffectEneReleaseAll();
    // Handed over, then counted by the linked ghost's own update.
    EXPECT_EQ(linked.mahi_time[1], leader.mahi_time[1] - 1);
    // The stamp is handed over unchanged, so the two ghosts agree on how recent the state is.
    EXPECT_EQ(linked.mahi_stamp[1], leader.mahi_stamp[1]);
}

}  // namespace EneFrameCases
