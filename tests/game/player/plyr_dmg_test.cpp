// Health and damage of the current character: the danger loop's bounds,
// lethal damage and the revival item, the burnt-out candle, the hold's
// escape window, the touch attack, the damage camera, the heartbeat and the
// death sequence to game over or revival.
#include "game/player/plyr_dmg.h"

#include <gtest/gtest.h>

#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/effect/effect_mapsky.h"
#include "game/ingame/ingame_internal.h"
#include "game/map/MapSky.h"
#include "game/ingame/item.h"
#include "game/map/map_camera_approach.h"
#include "game/ingame/tattoo_event.h"
#include "game/menu/gameover.h"
#include "game/system/gphase.h"
#include "game/player/plyr_equip.h"
#include "game/player/candle_ctrl.h"
#include "game/player/cat_ctrl.h"
#include "game/player/photo.h"
#include "player_fixture.h"
#include "support/ene_record.h"
#include "support/system_heap.h"

namespace PlyrDmgCases {

// Fixture for the damage tests. Besides the player it resets the phase control, camera, vibration,
// candle, lenses and two item counts, which the code under test reads or writes outside the
// player's record.
class Dmg : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        GetGPhaseCtrl()->Init();
        app_camera = {};
        *PlyrVibState() = {};
        plyr_death_cnt = 0;
        *GetCandleControl() = {};
        // Item 7 is the one that revives and item 8 goes with the lens evasion; a leftover of
        // either would change how a blow ends.
        for (int i : {7, 8}) plyr_item_cnt[0][i] = plyr_item_cnt[1][i] = 0;
        GetLensWrk()->Init();
        // With a maximum of 500 the danger limit is 100, and the health bar target is health
        // divided by 500.
        W().hp_max = W().hp = 500;
    }
    void TearDown() override {
        for (int i : {7, 8}) plyr_item_cnt[0][i] = plyr_item_cnt[1][i] = 0;
        *GetCandleControl() = {};
        GetLensWrk()->Init();
        app_camera = {};
        Player::TearDown();
    }
    // An active ghost in slot 2 at a distance along +x.
    ENE_WRK& Ghost(float dist, uint32_t dat_flags = 0) {
        // Slot 2 is also the number the tests put into hold_ene. A second call reuses the slot, so
        // there is one ghost from here at a time.
        ENE_WRK& e = ene_wrk[2];
        e.state = 3;
        // Both pointers lead into rec_, which belongs to the fixture and therefore outlives their
        // use in the test.
        e.cmn = e.dat = rec_.Bytes().data();
        e.dat_flags = dat_flags;
        e.alg.slot_no = 2;
        e.frame_step = 1.0f;  // the held player's time step
        // Starting from the player's own position and shifting x alone makes the distance exactly
        // dist.
        for (int k = 0; k < 3; ++k) e.pos[k] = W().pos[k];
        e.pos[0] += dist;
        e.pos[3] = 1.0f;
        return e;
    }
    TestEne::Record rec_{0};
};

TEST_F(Dmg, DangerLoopRunsFromAFifthOfTheMaximumDownToOne) {
    W().hp = 101;
    PlyrDangerSeCtrl();
    EXPECT_EQ(W().danger_se, 0);
    W().hp = 100;
    PlyrDangerSeCtrl();
    EXPECT_NE(W().danger_se, 0) << "exactly hp_max / 5";
    // A further call with the health unchanged must neither stop the sound nor lose its handle.
    PlyrDangerSeCtrl();
    EXPECT_NE(W().danger_se, 0) << "keeps playing";
    W().hp = 101;
    PlyrDangerSeCtrl();
    EXPECT_EQ(W().danger_se, 0);
    W().hp = 0;
    PlyrDangerSeCtrl();
    EXPECT_EQ(W().danger_se, 0) << "never at 0";
    W().hp = 1;
    PlyrDangerSeCtrl();
    EXPECT_NE(W().danger_se, 0);
    // Restoring the health stops the sound at once, without waiting for the next PlyrDangerSeCtrl.
    PlyrHpRestore();
    EXPECT_EQ(W().danger_se, 0);
    EXPECT_EQ(W().hp, 500);
}

TEST_F(Dmg, LethalDamageKillsOrUsesTheRevivalItem) {
    W().hp = 40;
    // 40 - 39 leaves 1, the lowest health that is still alive.
    PlyrDamage(&W(), 39.0f);
    EXPECT_EQ(W().hp, 1);
    EXPECT_FLOAT_EQ(GetHudHpWrk()->target, 1.0f / 500.0f);
    // The result tells whether health could be added at all: 1 below the maximum, even for an
    // amount of 0, and 0 when already full.
    EXPECT_EQ(PlyrAddHp(&W(), 0), 1);

    // 1 - 1 would be lethal; the item is spent instead, fills the health to 500 and keeps the
    // death mode from starting.
    plyr_item_cnt[0][7] = 1;
    PlyrDamage(&W(), 1.0f);
    EXPECT_EQ(W().hp, 500) << "the item brings health back";
    EXPECT_EQ(plyr_item_cnt[0][7], 0);
    EXPECT_NE(W().mode, PLYR_MODE_DEATH);
    EXPECT_EQ(PlyrAddHp(&W(), 10), 0) << "nothing added at full health";

    // Damage equal to the health is lethal too: 500 - 500 is 0. The death starts at step 1 and
    // turns locks 15 to 18 on.
    PlyrDamage(&W(), 500.0f);
    EXPECT_EQ(W().mode, PLYR_MODE_DEATH);
    EXPECT_EQ(W().death_step, 1);
    EXPECT_FLOAT_EQ(GetHudHpWrk()->target, 0.0f);
    for (int l : {15, 16, 17, 18}) EXPECT_TRUE(IsLockTblOn(l)) << l;

    // The mode is cleared by hand so that the next blow starts a fresh death. The first step
    // depends on the situation: 1 normally, 4 with hold kind 13, 17 while crawling.
    W().mode = 0;
    W().hold_kind = 13;
    PlyrDamage(&W(), 999.0f);
    EXPECT_EQ(W().death_step, 4) << "in the tattoo hold";
    W().mode = 0;
    // The hold kind is cleared so that the crawl flag alone decides the step.
    W().hold_kind = 0;
    W().flags |= PLYR_FLG_CRAWL;
    PlyrDamage(&W(), 999.0f);
    EXPECT_EQ(W().death_step, 17) << "while crawling";
}

TEST_F(Dmg, BurntOutCandleDoublesTheBlowAndTheGaugeGetsSevenPercent) {
    PlyrSetCurrent(1);
    // W() now means character 1, so the health set by the fixture has to be set again for this
    // one.
    W().hp_max = W().hp = 500;
    W().mdl_ready = 1;
    GetCandleControl()->enabled = GetCandleControl()->lit = 1;  // burnt out: power 0
    const float before = GetAlbumSaveDisp()->fill;
    // Effects are switched on just for this blow, because the test looks for the flash it makes;
    // the old setting is put back right after it.
    const uint32_t effects_on = eff_wrk.effects_on;
    eff_wrk.effects_on = 1;
    W().hit_damage = 30;
    PlyrHitDamage();
    eff_wrk.effects_on = effects_on;
    // The blow of 30 counts as 60, so 500 becomes 440.
    EXPECT_EQ(W().hp, 440);
    // The pending damage is used up, so a later call cannot deal it again.
    EXPECT_EQ(W().hit_damage, 0);
    // Seven percent is taken of the doubled damage: 60 * 0.07 = 4.2, then scaled by the rate of
    // equipment 3.
    EXPECT_NEAR(GetAlbumSaveDisp()->fill - before, 4.2f * PlyrEquip3Rate(255), 1e-4f);
    EXPECT_EQ(W().vib_small, 14) << "15 frames, one used";
    EXPECT_TRUE(EffectIsSlotNo(10)) << "the negative flash of a blow";
    CutEffects(10);
    // With power left the candle no longer doubles: the same 30 takes 440 to 410.
    GetCandleControl()->power = 5.0f;
    W().hit_damage = 30;
    PlyrHitDamage();
    EXPECT_EQ(W().hp, 410);
}

// Runs a hold of kind 3 through its start and escape windows, pressing the
// escape key on the given frames of the hit mode.
class Hold : public Dmg {
protected:
    // Returns the frame, counted from 1, on which the hit mode was left, or 0 if it lasted all 30.
    // The ghost and the hold are set up anew, but flags and health carry over from an earlier run.
    int Run(std::initializer_list<int> presses) {
        Ghost(5.0f);
        W().attack_kind = 3;
        W().hold_ene = 2;
        W().hold_kind = 3;
        W().hit_damage = 50;
        W().anime = 255;
        W().mode = PLYR_MODE_DMG_START;
        pad_key[6] = PAD_CROSS;
        // The first call moves from the start mode to the hit mode and picks escape_start, which
        // varies from 14 to 19.
        PlyrDamageCtrl();
        EXPECT_EQ(W().mode, PLYR_MODE_DMG_HIT);
        EXPECT_GE(W().escape_start, 14);
        EXPECT_LT(W().escape_start, 20);
        // The picked start is replaced by fixed numbers so that the presses can be placed exactly:
        // from 14 with a length of 4 the window covers frames 14 to 17.
        W().escape_start = 14;
        W().escape_len = 4;
        for (int f = 1; f <= 30; ++f) {
            Pressed(0);
            for (int p : presses)
                if (p == f) Pressed(PAD_CROSS);
            PlyrDamageCtrl();
            if (W().mode != PLYR_MODE_DMG_HIT) return f;
        }
        return 0;
    }
};

TEST_F(Hold, LensTwoEvasionNeedsExactlyOnePressInTheFirstWindow) {
    // Item 8 and lens function 2 are both given before the run, so that the evasion is open to the
    // player.
    plyr_item_cnt[0][8] = 1;
    GetLensWrk()->AddFunc(2);
    // The single press on frame 15 is counted at once, but the mode does not change until frame
    // 30.
    EXPECT_EQ(Run({15}), 30) << "decided once both windows are over";
    EXPECT_EQ(W().mode, PLYR_MODE_RECOIL) << "shaken off";
    EXPECT_EQ(W().escape_cnt, 1);
    EXPECT_NE(W().flags & (1ull << 16), 0u);
    // A successful evasion cancels the 50 points of damage that the hold had pending.
    EXPECT_EQ(W().hp, 500);
    EXPECT_EQ(ene_wrk[2].hold_time, 0.0f);

    // The first run left bit 16 set in the flags; without clearing them the next run would not
    // start from a plain state.
    W().flags = 0;
    // 14 and 17 are the first and the last frame of the window, so both count, and the hold then
    // deals its 50.
    EXPECT_EQ(Run({14, 17}), 30);
    EXPECT_EQ(W().escape_cnt, 2);
    EXPECT_EQ(W().mode, PLYR_MODE_DMG_HELD) << "two presses fail";
    EXPECT_EQ(W().hp, 450);

    W().flags = 0;
    W().hp = 500;
    // 13 and 18 lie one frame before and one after the window. No counted press fails just as two
    // do.
    EXPECT_EQ(Run({13, 18}), 30);
    EXPECT_EQ(W().escape_cnt, 0) << "both outside the window";
    EXPECT_EQ(W().mode, PLYR_MODE_DMG_HELD);
}

// The recoveries that wait for her animations play on her loaded model
// (tests/game/graph3d/char_scr_waits_test.cpp).
TEST_F(Hold, TheHoldEndsWhenItsGhostIsGone) {
    plyr_item_cnt[0][8] = 1;
    GetLensWrk()->AddFunc(2);
    // Without a press the hold succeeds, which is the state this test starts from.
    EXPECT_EQ(Run({}), 30);
    ASSERT_EQ(W().mode, PLYR_MODE_DMG_HELD);
    // State 0 takes the holding ghost out of play; the next damage step must let the player go and
    // not wait for it.
    ene_wrk[2].state = 0;
    PlyrDamageCtrl();
    EXPECT_EQ(W().mode, PLYR_MODE_NORMAL);
}

TEST_F(Dmg, TouchAttackNeedsTheFlagReachAndOverlappingHeights) {
    // In y the player reaches from pos to 15 less and the ghost from pos to 10 less, so the
    // heights overlap throughout. Each refusal below therefore comes from one other condition.
    W().joint2_pos[1] = W().pos[1] - 15.0f;
    ENE_WRK& e = Ghost(4.5f, 0x80);
    e.head_pos[1] = e.pos[1] - 10.0f;
    PlyrEneTouchCheck();
    EXPECT_EQ(W().attack_kind, 0) << "reach 4";
    // 3.5 is inside the reach of 4, which leaves the missing flag as the reason.
    e.pos[0] = W().pos[0] + 3.5f;
    e.dat_flags = 0;
    PlyrEneTouchCheck();
    EXPECT_EQ(W().attack_kind, 0) << "no touch flag";
    e.dat_flags = 0x80;
    W().ene_wait = 1;
    PlyrEneTouchCheck();
    EXPECT_EQ(W().attack_kind, 0) << "waiting";
    W().ene_wait = 0;
    PlyrEneTouchCheck();
    // A touch goes straight into the hit mode with its own attack and hold kinds.
    EXPECT_EQ(W().attack_kind, 9);
    EXPECT_EQ(W().hold_kind, 12);
    EXPECT_EQ(W().mode, PLYR_MODE_DMG_HIT);
}

TEST_F(Dmg, DamageCameraByHoldKind) {
    ENE_WRK& e = Ghost(10.0f);
    // The ghost stands 10 away along x, so an aim_x of 5 is the middle between the two, and 0 is
    // the player.
    struct Row {
        int kind;
        float lift, dmg_time;
        float aim_x;  // relative to the player
    };
    for (Row r : {Row{0, 25, 0, 5}, Row{10, 12.8f, 0, 5}, Row{14, 20, 135, 5}, Row{7, 20, 54, 5},
                  Row{9, 28, 60, 0}, Row{12, 18, 0, 0}}) {
        // Cleared for each row, so that req can come from this call alone.
        app_camera = {};
        W().hold_kind = uint8_t(r.kind);
        PlyrDamageCameraReq(&e);
        EXPECT_EQ(app_camera.req, 1) << r.kind;
        EXPECT_FLOAT_EQ(app_camera.lift, r.lift) << r.kind;
        // The time is written even when it is 0: the row for kind 12 follows one that left 60.
        EXPECT_FLOAT_EQ(W().dmg_time, r.dmg_time) << r.kind;
        EXPECT_NEAR(app_camera.aim[0] - W().pos[0], r.aim_x, 1e-4f) << r.kind;
    }
    for (int kind : {13, 16}) {
        app_camera = {};
        // -5 is a time no row above produces, so finding it again proves that kinds 13 and 16
        // leave dmg_time alone.
        W().dmg_time = -5.0f;
        W().hold_kind = uint8_t(kind);
        PlyrDamageCameraReq(&e);
        EXPECT_EQ(app_camera.req, 0) << kind;
        EXPECT_FLOAT_EQ(W().dmg_time, -5.0f);
    }
}

TEST_F(Dmg, HeartbeatPauseAndStrengthByDistance) {
    struct Row {
        float dist;
        int pause, degree;
    };
    // Between distances 12 and 120 the pause rises from 0 to 90 and the strength falls from 255 to
    // 127. At 66, halfway, that gives 45 and 255 - 64 = 191. Nearer than 12 and farther than 120
    // the end values hold.
    for (Row r : {Row{12, 0, 255}, Row{5, 0, 255}, Row{120, 90, 127}, Row{66, 45, 191}, Row{150, 90, 127}}) {
        *PlyrVibState() = {};
        Ghost(r.dist);
        PlyrVibCheck();
        EXPECT_EQ(PlyrVibState()->time0, r.pause) << r.dist;
        EXPECT_EQ(PlyrVibState()->degree, r.degree) << r.dist;
        EXPECT_EQ(PlyrVibState()->time1, 17) << "one pulse frame used";
    }
    *PlyrVibState() = {};
    Ghost(161.0f);
    PlyrVibCheck();
    EXPECT_EQ(PlyrVibState()->time1, 0) << "none beyond 160";
    // At distance 12 the pulse would be at its strongest, so the flag 0x1000 is what silences it.
    Ghost(12.0f, 0x1000);
    PlyrVibCheck();
    EXPECT_EQ(PlyrVibState()->time1, 0) << "a quiet ghost";
}

// Steps the death sequence until it reports its end; the frames it took.
int RunDeath(int limit, std::vector<int>* steps) {
    for (int f = 1; f <= limit; ++f) {
        // The step is noted before the call and only when it has changed, so the list holds each
        // step once in order, without the one the last call leads to.
        if (steps->empty() || steps->back() != PlyrGetCurWrk()->death_step)
            steps->push_back(PlyrGetCurWrk()->death_step);
        // Returns before the locks are checked, because the call that reports the end has already
        // released them.
        if (PlyrDeathCtrl() == 1) return f;
        for (int l : {15, 16, 17, 18}) EXPECT_TRUE(IsLockTblOn(l)) << "until step 14";
    }
    return -1;
}

TEST_F(Dmg, DeathRunsItsStepsToGameOverOrRevival) {
    PlyrDeathStart(1);
    std::vector<int> steps;
    // The terms add up to 165 frames, well under the limit of 400, so a stuck sequence would show
    // as -1.
    EXPECT_EQ(RunDeath(400, &steps), 1 + 20 + 24 + 20 + 60 + 40);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 11, 13, 14}));
    EXPECT_EQ(W().death_step, 15);
    EXPECT_EQ(W().hp, 0);
    EXPECT_EQ(GetGPhaseCtrl()->request, 10) << "the game over is asked for";
    for (int l : {15, 16, 17, 18}) EXPECT_FALSE(IsLockTblOn(l)) << l;
    EXPECT_EQ(PlyrDeathCtrl(), 0) << "15 waits for game over";

    // Locks, phase request and mode are put back before the second death; otherwise the request of
    // 10 from the first would still be there at the end.
    LockTblInit();
    GetGPhaseCtrl()->Init();
    // Has to follow LockTblInit, which would clear the count again. This run then ends in step 16
    // with full health, not in 15.
    LockTblInc(24);
    W().mode = 0;
    PlyrDeathStart(17);
    steps.clear();
    // Starting from the crawling step saves the 20 frames of the first sum: 145 in all.
    EXPECT_EQ(RunDeath(400, &steps), 1 + 24 + 20 + 60 + 40);
    EXPECT_EQ(W().death_step, 16);
    EXPECT_EQ(W().hp, 500);
    EXPECT_EQ(PlyrDeathIsRevived(), 0);
    // Reaching step 16 is not yet the revival; one more call takes the step to 0 and lets
    // PlyrDeathIsRevived answer 1.
    PlyrDeathCtrl();
    EXPECT_EQ(PlyrDeathIsRevived(), 1);
    EXPECT_EQ(W().death_step, 0);
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "a revival asks for no game over";
    EXPECT_EQ(W().mode, PLYR_MODE_DEATH) << "left through the animation reset";
}

TEST_F(Dmg, TattooHoldDeathWaitsForTheEffectToStop) {
    // The ghost sits in slot 2, which hold_ene names as the holder; the death then starts at the
    // tattoo hold's own step.
    Ghost(3.0f).id = 77;
    W().hold_ene = 2;
    PlyrDeathStart(4);
    ingame_draw_flags = 0;
    InitEffects();
    // The heap has to exist before the sky effect and its work are requested below.
    TestSystemHeapEnsure();
    tattoo_ev_wrk.sky = EffMapSkyReq(W().pos);
    ASSERT_NE(tattoo_ev_wrk.sky, nullptr);
    // A sky that is drawn and in the middle of stopping.
    auto* work = static_cast<EFF_MAP_SKY_WRK*>(EFFECT_MALLOC(sizeof(EFF_MAP_SKY_WRK)));
    ASSERT_NE(work, nullptr);
    work->ready = 1;
    // The work now hangs on the effect, and the test does not free it itself.
    tattoo_ev_wrk.sky->pnt[1] = work;
    GetMapSkyData()->ready = 1;
    // A stop that is requested but not finished keeps the sequence waiting: after 300 frames it is
    // still in step 10.
    GetMapSky()->stop_state = MAP_SKY_STOP_REQUESTED;
    std::vector<int> steps;
    EXPECT_EQ(RunDeath(300, &steps), -1);
    EXPECT_EQ(W().death_step, 10);
    EXPECT_EQ(ene_wrk[2].alg.act_req, 1) << "the holding ghost is asked for action 1";
    EXPECT_TRUE(IsLockTblOn(3));
    // With the sky stopped, one frame leaves step 10 and the remaining 20 are spent in step 14, 21
    // in all.
    GetMapSky()->stop_state = MAP_SKY_STOP_STOPPED;
    steps.clear();
    EXPECT_EQ(RunDeath(100, &steps), 1 + 20) << "step 9 left 20 of step 14's 40 frames";
    EXPECT_EQ(steps, (std::vector<int>{10, 14}));
    EXPECT_EQ(tattoo_ev_wrk.sky, nullptr) << "the dream's sky released";
    EXPECT_FALSE(EffectIsSlotNo(18));
    EXPECT_EQ(GetMapSkyData()->ready, 0) << "the sky itself released";
    EXPECT_EQ(ene_wrk[2].state, 0) << "every ghost released";
}

}  // namespace PlyrDmgCases
