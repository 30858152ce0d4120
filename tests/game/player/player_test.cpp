// The three character records: their saved layout, save and load, the
// mode rule, start-up and the new-game reset, the frame's gates and its
// crawl dispatch, the nearest ghosts, the status of each frame and the
// mash input.
#include "game/player/player.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "game/enemy/ene_dat.h"
#include "game/map/MapFog.h"
#include "game/photo/photo_mode.h"
#include "game/system/gphase.h"
#include "player_fixture.h"

namespace PlayerCases {

using Work = PlayerFixture::Player;

uint64_t Word(const void* base, size_t at) {
    uint64_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(base) + at, 8);
    return v;
}

TEST_F(Work, RecordLayoutAndTheSaveBlock) {
    EXPECT_EQ(sizeof(PLYR_WRK), 880u);
    EXPECT_EQ(offsetof(PLYR_WRK, mode), 324u);
    EXPECT_EQ(offsetof(PLYR_WRK, ladder), 864u);
    void* block = nullptr;
    EXPECT_EQ(PlyrWrkSaveGet(&block), 2640);
    EXPECT_EQ(block, static_cast<void*>(plyr_wrk));
}

TEST_F(Work, ASavedBlockHoldsNoPointersAndALoadStartsClean) {
    static const uint8_t ladder[144] = {};
    for (PLYR_WRK& w : plyr_wrk) {
        w.mdl = reinterpret_cast<CharPlayerModel*>(&w);
        w.acs[1] = reinterpret_cast<AcsModel*>(&w);
        w.mdl_fx = reinterpret_cast<PLYR_MDL_FX*>(&w);
        w.ladder = ladder;
        w.anime = 7;
        w.danger_se = 0;
        w.move_flags = w.move_flags_prev = ~0ull;
    }
    PlyrWrkSavePrepare();
    for (const PLYR_WRK& w : plyr_wrk)
        for (size_t at : {624u, 632u, 640u, 648u, 656u, 760u, 864u}) EXPECT_EQ(Word(&w, at), 0u) << at;
    PlyrWrkSaveFinish();
    EXPECT_EQ(plyr_wrk[2].ladder, ladder);
    EXPECT_NE(plyr_wrk[0].mdl, nullptr);

    // A load from a card: the block came back with the pointers of this run
    // (or of none); the current pointer is rebuilt from the number.
    ingame_wrk.current_char = 2;
    ingame_wrk.plyr = nullptr;
    plyr_wrk[2].danger_se = 5;
    PlyrLoadRestore();
    EXPECT_EQ(PlyrGetCurWrk(), &plyr_wrk[2]);
    for (const PLYR_WRK& w : plyr_wrk) {
        EXPECT_EQ(w.mdl, nullptr);
        EXPECT_EQ(w.acs[1], nullptr);
        EXPECT_EQ(w.mdl_fx, nullptr);
        EXPECT_EQ(w.ladder, nullptr);
    }
    const PLYR_WRK& cur = plyr_wrk[2];
    EXPECT_EQ(cur.anime, 255);
    EXPECT_EQ(cur.danger_se, 0);
    EXPECT_EQ(cur.move_flags, 0xfffffffffffc0400ull);
    EXPECT_EQ(cur.move_flags_prev, 0xfffffffffffc0400ull);

    ingame_wrk.current_char = 7;  // a damaged save
    PlyrLoadRestore();
    EXPECT_EQ(PlyrGetCurNo(), 0);
    EXPECT_EQ(PlyrGetCurWrk(), &plyr_wrk[0]);
}

TEST_F(Work, DeathIsLeftOnlyForNormal) {
    PLYR_WRK& w = W();
    EXPECT_EQ(PlyrSetMode(PLYR_MODE_DEATH, nullptr), PLYR_MODE_NORMAL);
    EXPECT_EQ(PlyrSetMode(PLYR_MODE_RECOIL, nullptr), PLYR_MODE_DEATH);
    EXPECT_EQ(w.mode, PLYR_MODE_DEATH);
    EXPECT_EQ(w.mode_prev, PLYR_MODE_NORMAL);
    EXPECT_EQ(PlyrSetMode(PLYR_MODE_NORMAL, &w), PLYR_MODE_DEATH);
    EXPECT_EQ(w.mode, PLYR_MODE_NORMAL);
    EXPECT_EQ(w.mode_prev, PLYR_MODE_DEATH);
    EXPECT_EQ(PlyrSetMode(PLYR_MODE_DOOR, &plyr_wrk[1]), PLYR_MODE_NORMAL);
    EXPECT_EQ(plyr_wrk[1].mode, PLYR_MODE_DOOR);
}

TEST_F(Work, StartUpAndTheNewGameResetKeepOnlyTheEquipment) {
    for (const PLYR_WRK& w : plyr_wrk) {
        EXPECT_EQ(w.anime, 255);
        EXPECT_FLOAT_EQ(w.radius, 4.8f);
        EXPECT_EQ(w.hp, w.hp_max);
        EXPECT_GT(w.hp_max, 0);
    }
    EXPECT_GE(plyr_wrk[0].idle_time, 90);
    EXPECT_LE(plyr_wrk[0].idle_time, 210);
    for (PLYR_WRK& w : plyr_wrk) {
        w.cam_lv_charge = 1;
        w.cam_lv_range = 2;
        w.cam_lv_finder = 3;
        w.costume = 4;
        w.acs_on = 5;
        w.costume_sub = 6;
        w.flash_num = 7;
        w.hp = 1;
    }
    PlyrSetCurrent(2);
    PlyrWrkInitKeepEquip();
    EXPECT_EQ(PlyrGetCurNo(), 0);
    for (const PLYR_WRK& w : plyr_wrk) {
        EXPECT_EQ(w.cam_lv_charge, 1);
        EXPECT_EQ(w.cam_lv_range, 2);
        EXPECT_EQ(w.cam_lv_finder, 3);
        EXPECT_EQ(w.costume, 4);
        EXPECT_EQ(w.acs_on, 5);
        EXPECT_EQ(w.costume_sub, 0);
        EXPECT_EQ(w.flash_num, 0);
        EXPECT_EQ(w.hp, w.hp_max);
    }
    PlyrSetCurrent(3);  // ignored
    EXPECT_EQ(PlyrGetCurNo(), 0);
    EXPECT_EQ(GetPlyrWrk(3), nullptr);
    EXPECT_EQ(GetPlyrWrk(-1), nullptr);
}

TEST_F(Work, FrameGatesDeathRunsUnderTheLock) {
    PLYR_WRK& w = W();
    w.ene_wait = 5;
    LockTblSet(2);
    PlayerMain();
    EXPECT_EQ(w.ene_wait, 5);  // locked: nothing ran
    w.mode = PLYR_MODE_DEATH;
    PlayerMain();
    EXPECT_EQ(w.ene_wait, 4);  // a death completes under the lock
    LockTblReset(2);

    w.mode = PLYR_MODE_NORMAL;
    GetGPhaseCtrl()->request = 34;  // a door opens
    PlayerMain();
    EXPECT_EQ(w.ene_wait, 4);
    GetGPhaseCtrl()->request = -1;
    w.mdl_ready = 0;
    PlayerMain();
    EXPECT_EQ(w.ene_wait, 4);
    w.mdl_ready = 1;
    w.shot_taken = 1;
    EXPECT_EQ(PlayerMain(), 1);
    PlyrClear234();
    EXPECT_EQ(PlayerMain(), 0);
}

TEST_F(Work, NearestGhostsAndBattle) {
    PLYR_WRK& w = W();
    w.near_dist = 12.0f;
    NearEneInfo(&w);
    EXPECT_EQ(w.near_ene, -1);
    EXPECT_EQ(w.near_dist, 99999.0f);
    EXPECT_EQ(w.near2_ene, -1);
    EXPECT_EQ(w.near2_dist, 99999.0f);
    EXPECT_EQ(w.near_dist_prev, 12.0f);

    static const uint8_t record[ENE_DAT_SIZE] = {};
    auto ghost = [](int slot, uint8_t kind, float z) {
        ene_wrk[slot].state = 3;
        ene_wrk[slot].kind = kind;
        ene_wrk[slot].pos[2] = z;
        ene_wrk[slot].cmn = record;
    };
    ghost(4, 0, 30.0f);
    ghost(2, 1, 30.0f);  // a tie keeps the lower slot
    ghost(7, 2, 8.0f);
    ghost(9, 0, 5.0f);
    ene_wrk[9].dat_flags = 0x1000;  // no nearest choice takes it
    ghost(10, 2, 6.0f);
    ene_wrk[10].cmn = nullptr;  // not present
    ghost(11, 0, 40.0f);
    ene_wrk[11].flags = ENE_FLG_HIDE;  // hidden from drawing only
    NearEneInfo(&w);
    EXPECT_EQ(w.near_ene, 2);
    EXPECT_FLOAT_EQ(w.near_dist, 30.0f);
    EXPECT_EQ(w.near2_ene, 7);
    EXPECT_FLOAT_EQ(w.near2_dist, 8.0f);
    EXPECT_EQ(w.near_dist_prev, 99999.0f);
    ene_wrk[2].state = ene_wrk[4].state = 0;
    NearEneInfo(&w);
    EXPECT_EQ(w.near_ene, 11) << "a ghost hidden from drawing is still the nearest";

    PlyrBattleCheck();
    EXPECT_EQ(PlyrIsBattle(), 1);
    EXPECT_NE(w.flags & PLYR_FLG_BATTLE2, 0u);
    EXPECT_EQ(w.battle_cnt, 1u);
}

// The crawl goes on in the frame in which the damage control ran: by the
// mode and flags that control leaves.
TEST_F(Work, ACrawlInDamageGoesOnAfterTheDamageControl) {
    PlyrSetCurrent(1);  // the crawler
    PLYR_WRK& w = W();
    w.mdl_ready = 1;
    w.crawl_se = -1;
    struct Case {
        const char* name;
        uint8_t anime;  // 121 still playing keeps the recovery
        uint8_t mode_after;
    };
    for (const Case& c : {Case{"recovered", 0, PLYR_MODE_NORMAL}, Case{"still recovering", 121, PLYR_MODE_DMG_RECOVER}}) {
        w.flags = PLYR_FLG_CRAWL_END;
        w.eye_ofs = -10.0f;
        w.mode = PLYR_MODE_DMG_RECOVER;
        w.attack_kind = 7;
        w.anime = c.anime;
        PlayerMain();
        EXPECT_EQ(w.mode, c.mode_after) << c.name;
        EXPECT_FLOAT_EQ(w.eye_ofs, -11.0f) << c.name << ": the rise went on";
    }
}

// One status per case: how it runs down and what it leaves.
TEST_F(Work, EachStatusRunsItsTimeAndEnds) {
    PLYR_WRK& w = W();
    // A plain hold falls back to none when its time is out.
    w.status = 3;
    w.status_time = 2.0f;
    PlyrStatusCtrl();
    EXPECT_EQ(w.status, 3);
    EXPECT_EQ(w.status_prev, 3);
    PlyrStatusCtrl();
    EXPECT_EQ(w.status, 0);
    EXPECT_FLOAT_EQ(w.status_time, 0.0f);

    // Fog: the event fog starts with the status and ends with it.
    MapFogFlg = 0;
    w.status = 2;
    w.status_time = 2.0f;
    PlyrStatusCtrl();
    EXPECT_NE(MapFogFlg & MAP_FOG_EVENT, 0u);
    EXPECT_FLOAT_EQ(MapFogDat[1].dist[0], 75.0f);
    EXPECT_FLOAT_EQ(MapFogDat[1].dist[1], 80.0f);
    EXPECT_EQ(MapFogDat[1].value[0], 50);
    EXPECT_EQ(MapFogDat[1].value[1], 255);
    PlyrStatusCtrl();
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(MapFogFlg & MAP_FOG_EVENT, 0u) << "the fog ended";
    MapFogFlg = 0;

    // Held by a ghost: kept while the ghost is active, whatever the time.
    w.status = 4;
    w.status_time = 1.0f;
    w.hold_ene = 5;
    ene_wrk[5].state = 3;
    PlyrStatusCtrl();
    PlyrStatusCtrl();
    EXPECT_EQ(w.status, 4);
    ene_wrk[5].state = 0;
    w.status_time = 30.0f;
    PlyrStatusCtrl();
    EXPECT_EQ(w.status, 0) << "the ghost is gone";
    EXPECT_FLOAT_EQ(w.status_time, 0.0f);

    // Hand print: its overlay fades out over 10 frames once the time is out.
    PHOTO_MODE_WRK* pm = GetPhotoModeWrk();
    pm->tegata_step = 0;
    w.status = 5;
    w.status_time = 2.0f;
    PlyrStatusCtrl();
    EXPECT_EQ(pm->tegata_step, 0);
    PlyrStatusCtrl();
    EXPECT_EQ(pm->tegata_step, -9);
    EXPECT_EQ(w.status, 5);
    pm->tegata_step = 0;

    // The shot and status timers run by the time step; the previous values
    // are taken at the end.
    w.status = 0;
    w.shot_time = 60.0f;
    w.status_timer2 = 0.5f;
    w.flags = PLYR_FLG_SLOW_STEP;
    w.hp = 77;
    w.view_bits = 6;
    PlyrStatusCtrl();
    EXPECT_FLOAT_EQ(w.shot_time, 59.4f);
    EXPECT_FLOAT_EQ(w.status_timer2, 0.0f);
    EXPECT_EQ(w.hp_prev, 77);
    EXPECT_EQ(w.flags_prev, PLYR_FLG_SLOW_STEP);
    EXPECT_EQ(w.view_bits_prev, 6u);
}

// Shaking a ghost off: the large motor runs, and each new direction of a
// fully pushed stick takes a further frame off the status.
TEST_F(Work, MashingWithANewDirectionShortensTheShakeOff) {
    PLYR_WRK& w = W();
    Stick(0, 0);  // the last direction counted: up-left
    PlyrMashStep();
    w.status = 1;
    w.status_time = 10.0f;
    Stick(255, 128);  // right, fully
    PlyrStatusCtrl();
    EXPECT_FLOAT_EQ(w.status_time, 8.0f);
    EXPECT_EQ(pad_wrk[0].large_motor_level, 255);
    PlyrStatusCtrl();
    EXPECT_FLOAT_EQ(w.status_time, 7.0f) << "the same direction counts once";
    Stick(128, 0);  // up
    PlyrStatusCtrl();
    EXPECT_FLOAT_EQ(w.status_time, 5.0f);
    Stick(128, 128);
    PlyrStatusCtrl();
    EXPECT_FLOAT_EQ(w.status_time, 4.0f);
}

TEST_F(Work, MashInputByStickDeflectionOrTankButtons) {
    struct Case {
        int x, y;
        uint8_t pad_id;
        int8_t control;
        uint16_t held;
        int input;
    };
    const Case cases[] = {
        {177, 128, 0x79, 0, 0, 0},     // 49 from the centre
        {178, 128, 0x79, 0, 0, 1},     // 50
        {1, 128, 0x79, 0, 0, 1},       // 126 to the left
        {0, 128, 0x79, 0, 0, 2},       // 127 to the left
        {128, 255, 0x79, 0, 0, 2},     // down
        {0, 128, 0x73, 0, 0, 0},       // not in analog mode
        {128, 128, 0x73, 1, PAD_DOWN, 1},  // tank controls: a direction button
        {128, 128, 0x79, 0, PAD_DOWN, 0},  // not with the other controls
    };
    for (const Case& c : cases) {
        Stick(c.x, c.y);
        pad_wrk[0].pad_id = c.pad_id;
        PlyrOpt()->player_control = c.control;
        Held(c.held);
        EXPECT_EQ(PlyrGetMashInput(), c.input) << c.x << "," << c.y << " id " << int(c.pad_id);
    }
    PlyrOpt()->player_control = 0;
    Held(0);
    pad_wrk[0].pad_id = 0x79;

    // A step: only a full deflection in a direction not counted last.
    Stick(128, 255);
    PlyrMashStep();
    Stick(1, 128);
    EXPECT_EQ(PlyrMashStep(), 0) << "126 is not full";
    Stick(0, 128);
    EXPECT_EQ(PlyrMashStep(), 1);
    EXPECT_EQ(PlyrMashStep(), 0);
    Stick(0, 0);
    EXPECT_EQ(PlyrMashStep(), 1) << "up-left";
}

}  // namespace PlayerCases
