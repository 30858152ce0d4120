// The shot: the spirit charge building on the ghosts in the finder, the
// reload, the film a shot uses, and the judgement's damage, finishing,
// bonuses and points.
#include "game/photo/finder_photo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/enemy.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/ingame/soul_list.h"
#include "game/outgame/mission.h"
#include "game/photo/finder_charge.h"
#include "game/photo/finder_judge.h"
#include "game/photo/photo_dat.h"
#include "game/photo/photo_file.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_equip.h"
#include "game/player/plyr_param.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/system_heap.h"

namespace FinderShotCases {

// Drives the shot code through real global records and checks the numbers that come out: charge,
// damage, points, films used and the photo request. The fixture clears the player, ghost and photo
// records, arms the camera and puts the globals it saved back afterwards. A case places ghosts,
// usually marks them as charging, then calls either the judgement directly or the controls that
// read the pad and lead to it. The pure formulas and the soul list are checked without the
// fixture. Cases that change pad bindings, the phase request or equipment levels must put them
// back themselves, as the fixture does not.
class Shot : public ::testing::Test {
protected:
    // The records are saved before they are cleared, and the current player is chosen before P()
    // is used, since P() returns whichever record is current. A case that switches character must
    // therefore set the flags and near_dist again.
    void SetUp() override {
        TestSystemHeapEnsure();
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        // The copy is as long as saved_, three records, while the clear below takes the size of
        // plyr_wrk. The two lengths must stay equal for the restore to be whole.
        std::memcpy(static_cast<void*>(saved_), plyr_wrk, sizeof saved_);
        std::memset(static_cast<void*>(plyr_wrk), 0, sizeof plyr_wrk);
        std::memset(static_cast<void*>(ene_wrk), 0, sizeof ene_wrk);
        EnemyWrkClear();
        LockTblInit();
        title_start_flg = {};
        points_ = ingame_wrk.points;
        plyr_ = ingame_wrk.plyr;
        char_ = ingame_wrk.current_char;
        ingame_wrk.points = 0;
        PlyrSetCurrent(0);
        pm = GetPhotoModeWrk();
        pm->Init();
        pm->reload.ready = 1;
        ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
        ItemSetNum(film_item_no[0], 10, 1);
        ItemSetNum(film_item_no[1], 10, 1);
        // Step and slot start at -1 so that a later step of 0 or a filed slot shows that the shot
        // set them.
        photo_wrk.step = -1;
        photo_wrk.def.slot = -1;
        // The charge control reads this stored distance, not the ghosts' own, so it has to be
        // within range here. Only the case that calls NearEneInfo replaces it with a distance
        // worked out from positions.
        P().near_dist = 30.0f;
        P().flags = PLYR_FLG_FINDER;
    }
    void TearDown() override {
        for (int t = 0; t < FILM_TYPE_NUM; ++t) ItemSetNum(film_item_no[t], 0, 1);
        ItemSetNum(PHOTO_CAMERA_ITEM, 0, 1);
        // The ghosts' cmn pointers lead into this fixture's rec_, so the records are cleared
        // before the fixture goes away.
        std::memset(static_cast<void*>(ene_wrk), 0, sizeof ene_wrk);
        std::memcpy(static_cast<void*>(plyr_wrk), saved_, sizeof saved_);
        ingame_wrk.points = points_;
        ingame_wrk.plyr = plyr_;
        ingame_wrk.current_char = char_;
        title_start_flg = {};
        EnemyWrkClear();
        pm->Init();
    }
    static PLYR_WRK& P() { return *PlyrGetCurWrk(); }
    // An active ghost in the finder and within range, its record giving
    // `base` points.
    ENE_WRK& Ghost(int slot, int hp, int base = 200, uint8_t kind = 0) {
        ENE_WRK& e = ene_wrk[slot];
        e.state = 3;
        e.kind = kind;
        e.id = uint16_t(slot);
        e.hp = e.hp_max = hp;
        // A divisor of 1 leaves the damage undivided, so a case can work it out from steps, film
        // power and chance alone.
        e.dmg_divisor = 1.0f;
        e.dist = 30.0f;
        e.finder_dist = 50.0f;
        // This assigns the flags and drops earlier ones. Charging and chance flags have to be
        // added after the ghost is placed.
        e.flags = ENE_FLG_IN_RANGE;
        std::memset(rec_[slot], 0, sizeof rec_[slot]);
        // The points are stored low byte first: 200 becomes C8 00 and 60000 becomes 60 EA. A base
        // above 65535 would lose its upper bits.
        rec_[slot][ENE_DAT_POINTS] = uint8_t(base);
        rec_[slot][ENE_DAT_POINTS + 1] = uint8_t(base >> 8);
        e.cmn = rec_[slot];
        return e;
    }
    // Bit 4 is the flag the charge control sets on a ghost it charges on. The judgement deals
    // damage only to ghosts that carry it, so cases that skip the charging set it by hand.
    static void Charging(ENE_WRK& e) { e.flags |= 1ull << 4; }
    PHOTO_MODE_WRK* pm = nullptr;
    PLYR_WRK saved_[3];
    uint32_t points_ = 0;
    PLYR_WRK* plyr_ = nullptr;
    int char_ = 0;
    uint8_t rec_[ENE_WRK_MAX][ENE_DAT_SIZE];
};

TEST(ShotDamage, CeilOfStepsPowerChanceRateFactorOverDefence) {
    const int powers[] = {3, 10, 14, 18, 25};
    const float chances[] = {1.5f, 1.25f, 1.0f};
    for (int p : powers) {
        for (float c : chances) {
            // Two main steps and one sub step: (2 + 1 + 1) x ...
            EXPECT_EQ(PlyrShotDamage(2, 1, p, c, 1.0f, 1.0f, 1.0f), int(std::ceil(4.0f * float(p) * c))) << p << " " << c;
            // With no steps the step factor is still 1. Power 3 at chance 1.5 gives 3 x 1.5 x 0.85
            // x 0.5 / 3 = 0.64, which rounds up to 1.
            EXPECT_EQ(PlyrShotDamage(0, 0, p, c, 0.85f, 0.5f, 3.0f), int(std::ceil(float(p) * c * 0.85f * 0.5f / 3.0f)))
                << p << " " << c;
        }
    }
    EXPECT_EQ(PlyrShotDamage(10, 0, 0, 1.5f, 1.0f, 1.0f, 1.0f), 0) << "real camera: film power 0";
    EXPECT_EQ(PlyrShotDamage(0, 0, 10, 1.25f, 1.0f, 1.0f, 3.0f), 5) << "4.17 rounds up";
    // 1001 x 25 x 1.5 = 37537.5 rounds up to 37538, which as a signed 16-bit value is -27998. The
    // wrap is part of the expected result.
    EXPECT_EQ(PlyrShotDamage(1000, 0, 25, 1.5f, 1.0f, 1.0f, 1.0f), int(int16_t(37538))) << "kept as 16 bits";
}

TEST(ShotPoints, FinishingFormulaRoundingAndTheCap) {
    EXPECT_EQ(PlyrShotPoints(1.0f, 100, 200, 0), 300);   // 100 x 200 x 5 / 1000 + 200
    // 50 x 200 x 5 / 1000 = 50. The last argument is the hit points left, and the base is added
    // only when it is 0.
    EXPECT_EQ(PlyrShotPoints(1.0f, 50, 200, 50), 50);    // not finished: no base
    EXPECT_EQ(PlyrShotPoints(1.15f, 7, 3, 20), 1);       // 0.12 rounds up
    for (int level = 2; level <= 4; ++level) {
        const float m = 1.0f + 0.3f * float(level - 1);
        // The multiplier is widened to double before the product, as a float slightly above its
        // decimal value can push the ceiling up by one point. For level 3 the product is about 80.
        EXPECT_EQ(PlyrShotPoints(m, 100, 100, 50), int(std::ceil(double(m) * 10000.0 * 5 / 1000))) << level;
    }
    EXPECT_EQ(PlyrShotFinalPoints(99999), 99999);
    EXPECT_EQ(PlyrShotFinalPoints(150000), 99999);
    // Read as unsigned, -5 is 4294967291, far above the cap, so a negative total comes out as
    // 99999 and not as 0.
    EXPECT_EQ(PlyrShotFinalPoints(-5), 99999) << "compared unsigned";
}

TEST_F(Shot, HundredDamageOnHundredHitPointsFinishesWithBonusSeven) {
    GetFilmWrk()->type = 1;  // power 10
    // Nine main steps with power 10 give (9 + 0 + 1) x 10 = 100, exactly the ghost's hit points,
    // so nothing remains and the ghost is finished.
    pm->charge.main_steps = 9;
    ENE_WRK& e = Ghost(0, 100);
    Charging(e);
    PlyrShotJudge(0);
    EXPECT_EQ(e.dmg_pending, 100);
    EXPECT_EQ(pm->w288.finished, 1);
    EXPECT_TRUE(P().flags & (1ull << 7));
    EXPECT_TRUE(EneIdFlgCheck(0, 0, 4));
    // The bonus array counts from 0, so bonus 7 is at index 6.
    EXPECT_EQ(pm->w288.bonus[6], 1) << "bonus 7: remaining 0";
    EXPECT_EQ(pm->w288.points, PlyrShotPoints(1.15f, 100, 200, 0));
    // The multiplier covers the base as well: 1.15 x (100 + 200) = 345, not 115 + 200.
    EXPECT_EQ(pm->w288.points, 345);
    // The running total was set to 0 in SetUp, so it equals this one shot's points.
    EXPECT_EQ(ingame_wrk.points, 345u);
    EXPECT_EQ(GetFinderModeWrk()->score >= 345, true);
    EXPECT_TRUE(EneIdFlgCheck(0, 0, 1) && EneIdFlgCheck(0, 0, 0x8000));
    EXPECT_EQ(pm->charge.main_steps, 0) << "no chain: the charge is cleared";
}

TEST_F(Shot, TwoFinishedGhostsEachGetBonusElevenAndNine) {
    GetFilmWrk()->type = 1;
    // The charge gives 100 damage to each ghost, more than either the 50 or the 80 hit points. The
    // bonus entries count ghosts, so both reach 2.
    pm->charge.main_steps = 9;
    Charging(Ghost(0, 50));
    Charging(Ghost(1, 80));
    PlyrShotJudge(0);
    EXPECT_EQ(pm->w288.finished, 2);
    EXPECT_EQ(pm->w288.charged, 2);
    EXPECT_EQ(pm->w288.bonus[10], 2) << "bonus 11 for each";
    EXPECT_EQ(pm->w288.bonus[8], 2) << "bonus 9 for each";
}

TEST_F(Shot, WithoutChargeNoDamageButTheGhostIsMarked) {
    GetFilmWrk()->type = 4;
    // Charge steps alone deal no damage: the ghost was never marked as charging, so the judgement
    // only records that it was photographed.
    pm->charge.main_steps = 3;
    ENE_WRK& e = Ghost(0, 100);
    PlyrShotJudge(0);
    EXPECT_EQ(e.dmg_pending, 0);
    EXPECT_EQ(pm->w288.points, 0);
    EXPECT_TRUE(e.flags & (1ull << 34));
    EXPECT_TRUE(EneIdFlgCheck(0, 0, 1));
}

TEST_F(Shot, TheRealCameraDealsNothingAndStartsNoChain) {
    *pm->GetModePtr() = PHOTO_MODE_REAL;
    pm->charge.main_steps = 5;
    ENE_WRK& e = Ghost(0, 100);
    // The ghost gets the strong chance and the charging flag, the same pair that starts a chain in
    // the finder case below, so the mode is what holds the chain back here.
    e.flags |= ENE_FLG_CHANCE2;
    Charging(e);
    PlyrShotJudge(0);
    EXPECT_EQ(e.dmg_pending, 0);
    EXPECT_FALSE(e.flags & ENE_FLG_NEXT_BIG);
}

TEST_F(Shot, AStrongChanceInTheFinderStartsAChain) {
    GetFilmWrk()->type = 0;
    // With 1000 hit points the ghost survives the 5 damage (3 x 1.5 = 4.5, rounded up), so the
    // reaction checked is that of a living ghost.
    ENE_WRK& e = Ghost(0, 1000);
    e.flags |= ENE_FLG_CHANCE2;
    Charging(e);
    PlyrShotJudge(0);
    EXPECT_EQ(e.dmg_pending, int(std::ceil(1.0f * 3.0f * 1.5f)));
    EXPECT_EQ(e.dmg_react, 3) << "the chain-starting hit answers with reaction 3";
}

TEST_F(Shot, ALensOfRateZeroDealsAndScoresNothingButMarks) {
    GetFilmWrk()->type = 1;
    pm->charge.main_steps = 9;
    ENE_WRK& e = Ghost(0, 100);
    Charging(e);
    ASSERT_EQ(GetLensWrk()->GetSelRate(), 0.0f);  // no lens selected
    // The argument 1 makes this a lens shot, which brings in the selected lens's rate. At rate 0
    // the same charge that finishes a 100 point ghost with a plain shot gives nothing.
    PlyrShotJudge(1);
    EXPECT_EQ(e.dmg_pending, 0);
    EXPECT_EQ(pm->w288.total, 0);
    EXPECT_TRUE(EneIdFlgCheck(0, 0, 1));
}

TEST_F(Shot, PointsNeverExceedTheCap) {
    GetFilmWrk()->type = 4;
    pm->charge.main_steps = 39;
    Charging(Ghost(0, 10, 60000));
    PlyrShotJudge(0);
    // The total keeps the uncapped sum, and only the points taken from it are limited to 99999.
    EXPECT_GT(pm->w288.total, 99999);
    EXPECT_EQ(pm->w288.points, 99999);
}

TEST_F(Shot, TwoGhostsChargeTwiceAsFastAsOne) {
    ENE_WRK& a = Ghost(0, 100);
    PlyrShotChargeCtrl();
    const int one = pm->charge.main;
    EXPECT_GT(one, 0);
    EXPECT_TRUE(a.flags & (1ull << 4));
    // The charge goes back to 0 while the first ghost stays in place, so the second reading covers
    // one frame with two ghosts and can be compared with the first.
    pm->charge.Init();
    Ghost(1, 100);
    PlyrShotChargeCtrl();
    EXPECT_EQ(pm->charge.main, 2 * one);
}

TEST_F(Shot, TheNearestGhostAtTheShotRangeStopsAllCharging) {
    ENE_WRK& a = Ghost(0, 100);
    a.flags |= 1ull << 4;
    // A distance equal to the range already counts as out of reach. The gate then also takes the
    // charging flag off the ghosts.
    P().near_dist = PlyrGetShotRange(255, 255);
    PlyrShotChargeCtrl();
    EXPECT_EQ(pm->charge.main, 0);
    EXPECT_FALSE(a.flags & (1ull << 4));
    P().near_dist = 30.0f;
    a.dist = 500.0f;  // farther than the range but the nearest is within
    PlyrShotChargeCtrl();
    EXPECT_GT(pm->charge.main, 0);
}

// The gate reads the nearest ghost as the player frame finds it: one that
// no nearest-ghost choice takes (0x1000 of its own flags) standing close
// opens nothing for a ghost beyond the range; one hidden from drawing
// still counts.
TEST_F(Shot, AGhostTheNearestChoicesIgnoreOpensNoChargeForAFartherOne) {
    const float range = PlyrGetShotRange(255, 255);
    ENE_WRK& far = Ghost(0, 100);
    // The cleared player record stands at the origin, so this z value is the ghost's distance: 50
    // beyond the range.
    far.pos[2] = range + 50.0f;
    ENE_WRK& near = Ghost(1, 100);
    near.pos[2] = 10.0f;
    near.flags = 0;  // not in range itself
    near.dat_flags = 0x1000;
    // This has to run before the charge control, as it replaces the 30 that SetUp stored in
    // near_dist. Without it the gate would be open whatever the ghosts' positions.
    NearEneInfo(&P());
    PlyrShotChargeCtrl();
    EXPECT_EQ(pm->charge.main, 0) << "the nearest ghost the choices take is beyond the range";

    near.dat_flags = 0;
    near.flags = ENE_FLG_HIDE;  // drawn hidden, but there
    NearEneInfo(&P());
    PlyrShotChargeCtrl();
    EXPECT_GT(pm->charge.main, 0);
}

TEST_F(Shot, FunctionEightWithTheBattleGaugeFillsAtOnce) {
    GetLensWrk()->AddFunc(8);
    pm->w180.gauge = 0.5f;
    Ghost(0, 100);
    PlyrShotChargeCtrl();
    // The main charge is counted in units of PLYR_CHARGE_UNIT for each step, so a full charge is
    // the step maximum times that unit.
    EXPECT_EQ(pm->charge.main, PlyrGetChargeMax(255, 255) * PLYR_CHARGE_UNIT);
    EXPECT_EQ(pm->charge.percent, 100);
}

TEST_F(Shot, DrainAndABigReactionFreezeTheCharge) {
    pm->charge.main = 100;
    PlyrShotChargeCtrl();  // no ghost: drains 5 for character 0
    EXPECT_EQ(pm->charge.main, 95);
    ENE_WRK& big = Ghost(0, 100);
    big.dmg_react = 3;
    big.act_no = 3;  // in the damage action: the chain goes on
    PlyrShotChargeCtrl();
    EXPECT_EQ(pm->charge.main, 95);
    // The drain is also called directly, to show that it holds the charge itself while the big
    // reaction lasts.
    pm->charge.Drain(0);
    EXPECT_EQ(pm->charge.main, 95);
}

TEST_F(Shot, ReloadTimeByFilmAndCharacter) {
    const struct {
        int ch, film, time;
    } cases[] = {{0, 0, 21}, {0, 4, 42}, {1, 0, 30}, {1, 4, 60}, {2, 0, 15}, {2, 4, 30}};
    for (const auto& c : cases) {
        PlyrSetCurrent(c.ch);
        GetFilmWrk()->type = uint8_t(c.film);
        PHOTO_CHARGER r{};
        PhotoChargerSetup(&r);
        EXPECT_EQ(r.time, c.time) << c.ch << " " << c.film;
        EXPECT_EQ(r.count, c.time);
        // The count falls by one with each call, so for a time of 21 the first 20 calls leave it
        // unready and the next one makes it ready.
        for (int i = 0; i < c.time - 1; ++i) PhotoChargerWork(&r, 0);
        EXPECT_FALSE(PhotoChargerIsReady(&r));
        PhotoChargerWork(&r, 0);
        EXPECT_TRUE(PhotoChargerIsReady(&r));
    }
    *pm->GetModePtr() = PHOTO_MODE_REAL;
    // The reload is emptied first, so the time of 10 can only come from the call below.
    pm->reload = {};
    pm->SetSub220Rate();
    EXPECT_EQ(pm->reload.time, 10);
}

TEST_F(Shot, AShotUsesAFilmUnlessFunctionSevenOutsideMissions) {
    GetFilmWrk()->type = 0;
    // The count is copied out of the pointer at once. From 10 it goes to 9, stays at 9 under
    // function 7, and falls to 8 in a mission although function 7 is still on.
    const int16_t before = *ItemGetCnt(film_item_no[0]);
    EXPECT_EQ(PlyrFinderShotCanTake(), 1);
    EXPECT_EQ(*ItemGetCnt(film_item_no[0]), before - 1);
    GetLensWrk()->AddFunc(7);
    EXPECT_EQ(PlyrFinderShotCanTake(), 1);
    EXPECT_EQ(*ItemGetCnt(film_item_no[0]), before - 1);
    title_start_flg.start_mode = 2;
    EXPECT_EQ(PlyrFinderShotCanTake(), 1);
    EXPECT_EQ(*ItemGetCnt(film_item_no[0]), before - 2) << "missions always use a film";
    pm->reload.ready = 0;
    pm->charge.sub_mode = 1;
    EXPECT_EQ(PlyrFinderShotCanTake(), 0) << "reloading";
    // A refused shot also ends the hold for the sub charge.
    EXPECT_EQ(pm->charge.sub_mode, 0);
}

TEST_F(Shot, AShotJudgesFilesThePhotoAndRequestsThePhotoPhase) {
    GetFilmWrk()->type = 1;
    pm->charge.main_steps = 9;
    Charging(Ghost(0, 100));
    // The photo list is emptied first, so the new photo is number 0 and the count is exactly 1.
    InitPhotoWrk();
    PlyrFinderShot(0);
    EXPECT_EQ(GetFilePhotoNum(), 1);
    EXPECT_EQ(GetPhotoData(0)->score, 345u);
    EXPECT_EQ(photo_wrk.step, 0) << "the photo sequence started";
    EXPECT_EQ(photo_wrk.def.slot, GetFilePhotoAdrNo(0)) << "the capture goes to the slot the photo was filed with";
    EXPECT_EQ(P().shot_taken, 1);
    EXPECT_FLOAT_EQ(P().shot_time, 60.0f);
}

TEST_F(Shot, RaisedOnAGhostTheCameraChargesShootsScoresAndRequestsThePhoto) {
    GetFilmWrk()->type = 1;
    ENE_WRK& e = Ghost(0, 1000);
    // Entries 6 and 7 are the two bindings of the shutter. They are kept here and put back below,
    // as TearDown does not touch the pad.
    const uint32_t keys[2] = {pad_key[6], pad_key[7]};
    pad_key[6] = PAD_R1;
    pad_key[7] = 0;
    pad_wrk[0].pressed = 0;
    GetGPhaseCtrl()->request = -1;
    for (int i = 0; i < 60; ++i) EXPECT_EQ(PlyrFinderShotCtrl(), 0);
    EXPECT_GE(pm->charge.main_steps, 1) << "the charge built on the ghost";
    // The expected damage has to be worked out before the shot, which clears the charge it depends
    // on.
    const int expect = PlyrShotDamage(pm->charge.main_steps, 0, 10, 1.0f, 1.0f, 1.0f, 1.0f);
    const int16_t films = *ItemGetCnt(film_item_no[1]);
    pad_wrk[0].pressed = PAD_R1;
    EXPECT_EQ(PlyrFinderShotCtrl(), 1);
    pad_wrk[0].pressed = 0;
    pad_key[6] = keys[0];
    pad_key[7] = keys[1];
    EXPECT_EQ(e.dmg_pending, expect);
    EXPECT_GT(pm->w288.points, 0);
    EXPECT_EQ(*ItemGetCnt(film_item_no[1]), films - 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 33);
    EXPECT_EQ(pm->charge.main, 0);
    EXPECT_FALSE(PhotoChargerIsReady(&pm->reload)) << "reloading";
    GetGPhaseCtrl()->request = -1;
}

TEST_F(Shot, ALensEightShotSpendsAllStonesOtherLensesTheirCost) {
    LENS_WRK* l = GetLensWrk();
    const uint32_t keys[2] = {pad_key[19], pad_key[20]};
    pad_key[19] = PAD_L1;
    pad_key[20] = 0;
    const struct {
        int lens, left;
    } cases[] = {{8, 0}, {1, 7 - lens_dat[1].cost}};
    for (const auto& c : cases) {
        // Each shot starts a reload, so the camera is made ready again for every round, and the
        // stones are refilled below for the same reason.
        pm->reload.ready = 1;
        l->AddHave(c.lens, 0);
        ASSERT_EQ(l->SetEquip(0, c.lens, 0), 1);
        l->SetSel(0, 0);
        // A stone is worth 100 charge, so 700 is seven stones. Lens 8 leaves 0, lens 1 leaves 7
        // less its cost.
        l->stone[0].charge = 700;
        pad_wrk[0].pressed = PAD_L1;
        EXPECT_EQ(PlyrFinderLensShotCheck(), 1) << c.lens;
        EXPECT_EQ(l->GetStoneNum(0), c.left) << c.lens;
    }
    pad_wrk[0].pressed = 0;
    l->stone[0].charge = 0;
    pad_wrk[0].pressed = PAD_L1;
    EXPECT_EQ(PlyrFinderLensShotCheck(), 0) << "no stones: the lens is not usable";
    pad_wrk[0].pressed = 0;
    pad_key[19] = keys[0];
    pad_key[20] = keys[1];
}

TEST_F(Shot, CharacterOneHoldsTheShutterToChargeTheSubAndShootsOnRelease) {
    PlyrSetCurrent(1);
    // The switch to character 1 makes P() return another record, cleared in SetUp, so the finder
    // flag and the distance are set again.
    P().flags = PLYR_FLG_FINDER;
    P().near_dist = 30.0f;
    const uint8_t equip = plyr_equip_lv[5];
    plyr_equip_lv[5] = 1;
    pm->w180.gauge = 1.0f;
    GetFilmWrk()->type = 1;
    Ghost(0, 1000);
    const uint32_t keys[2] = {pad_key[6], pad_key[7]};
    pad_key[6] = PAD_R1;
    pad_key[7] = 0;
    GetGPhaseCtrl()->request = -1;
    pad_wrk[0].held = PAD_R1;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(PlyrFinderShotCtrl(), 0);
    EXPECT_EQ(pm->charge.sub_mode, 1);
    // The first frame charged the main charge before the hold began; the
    // sub charge then catches up with it and stops there.
    EXPECT_GT(pm->charge.main, 0);
    EXPECT_EQ(pm->charge.sub, pm->charge.main);
    // Dropping the held button is what fires the shot here; no press is ever set in this case.
    pad_wrk[0].held = 0;
    EXPECT_EQ(PlyrFinderShotCtrl(), 1) << "released: the shot";
    EXPECT_EQ(GetGPhaseCtrl()->request, 33);
    EXPECT_EQ(pm->charge.sub_mode, 0);
    GetGPhaseCtrl()->request = -1;
    pad_key[6] = keys[0];
    pad_key[7] = keys[1];
    plyr_equip_lv[5] = equip;
}

// A photographed ghost's soul entries: collected, and the first listed as
// a kind-84 subject; the list holds 15, later ghosts take its last entry.
TEST(ShotSouls, EntriesAreCollectedAndListedWithinFifteen) {
    // This case has no fixture, so it empties the soul list itself before and after.
    SoulListInit();
    PHOTO_SUBJECT list[PHOTO_SUBJECT_MAX] = {};
    int count = PlyrShotListSoul(list, 0, 5, -1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(list[0].number, 5);
    EXPECT_EQ(list[0].kind, PHOTO_SUBJECT_SOUL);
    EXPECT_EQ(SoulListIsHave(5), 1);
    count = PlyrShotListSoul(list, count, -1, 7);
    EXPECT_EQ(count, 1) << "no soul of its own: not listed";
    EXPECT_EQ(SoulListIsHave(7), 1) << "the second entry is collected";
    count = PlyrShotListSoul(list, count, 9, 10);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(list[1].number, 9);
    EXPECT_EQ(SoulListIsHave(10), 1);
    // Sixteen souls follow the two already listed. 100 to 112 fill entries 2 to 14, then 113, 114
    // and 115 each overwrite entry 14.
    for (int soul = 100; soul < 116; ++soul) count = PlyrShotListSoul(list, count, soul, -1);
    EXPECT_EQ(count, PHOTO_SUBJECT_MAX);
    EXPECT_EQ(list[13].number, 111);
    EXPECT_EQ(list[14].number, 115) << "the last entry goes to the latest ghost";
    // Soul 113 was overwritten in the subject list but stays collected, as the two are kept apart.
    EXPECT_EQ(SoulListIsHave(113), 1);
    SoulListInit();
}

TEST_F(Shot, TheShutterCheckShootsOnAFreshPressWhenAShotMayBeTaken) {
    GetFilmWrk()->type = 1;
    Ghost(0, 1000);
    const uint32_t keys[2] = {pad_key[6], pad_key[7]};
    pad_key[6] = PAD_R1;
    pad_key[7] = PAD_CROSS;
    GetGPhaseCtrl()->request = -1;
    pad_wrk[0].pressed = 0;
    pad_wrk[0].held = PAD_R1;
    EXPECT_EQ(PlyrFinderShutterCheck(), 0) << "held, not pressed";
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);
    // The return value reports the press and not the shot, so the phase request and shot_taken are
    // what tell the two apart.
    pm->reload.ready = 0;
    pad_wrk[0].pressed = PAD_CROSS;
    EXPECT_EQ(PlyrFinderShutterCheck(), 1) << "the press counts while reloading";
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "but no shot";
    EXPECT_EQ(P().shot_taken, 0);
    pm->reload.ready = 1;
    InitPhotoWrk();
    // The other binding is used this time, so both entries are shown to work as the shutter.
    pad_wrk[0].pressed = PAD_R1;
    EXPECT_EQ(PlyrFinderShutterCheck(), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 33);
    EXPECT_EQ(P().shot_taken, 1);
    EXPECT_EQ(GetFilePhotoNum(), 1);
    pad_wrk[0].pressed = pad_wrk[0].held = 0;
    pad_key[6] = keys[0];
    pad_key[7] = keys[1];
    GetGPhaseCtrl()->request = -1;
}

}  // namespace FinderShotCases
