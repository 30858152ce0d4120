// The random ghosts: trigger kinds, waits, choices and their triggers, area
// changes and the refused inputs of events and saves.
#include "game/enemy/random_ghost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/common/lock_tbl.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_slot.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/player/candle_ctrl.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/ene_record.h"
#include "support/ghost_model.h"
#include "vantor/vantor_rand.h"

namespace RandomGhostCases {

namespace {

// The generator value whose draw GetRandValIByF(n) turns into k.
uint32_t Draw(int k, int n) { return static_cast<uint32_t>((k + 0.5) / n * 2147483520.0); }

class RandGhost : public ::testing::Test {
protected:
    RandGhost() : saved_(ingame_wrk.plyr) {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        ingame_wrk.plyr = &player_;
        player_.pos[3] = 1.0f;
        EnemyMainInit();
        for (int i = 0; i < 20; ++i) table1_[i].Set<uint16_t>(ENE_DAT_HP, 100);
        table1_.Install();
        // The candle and the item count are globals that change which trigger kind is drawn, so
        // both are cleared before and after each case.
        GetCandleControl()->lit = 0;
        *ItemGetCnt(8) = 0;
    }
    ~RandGhost() override {
        Vantor_RandScript(nullptr, 0);
        // Ghosts go while the record table and models, which are members, still exist. The members
        // are destroyed only after this body.
        EnemyReleaseAll();
        RandGhostWrkClear();
        GetCandleControl()->lit = 0;
        *ItemGetCnt(8) = 0;
        ingame_wrk.plyr = saved_;
    }
    static void Script(std::vector<uint32_t> v) { Vantor_RandScript(v.data(), static_cast<int>(v.size())); }
    // Area 3 on with set 0 (ghost 0, weight 100) and current.
    static void AreaThreeWithSetZero() {
        // The set has to be on before the area change, since the change is what chooses and loads
        // the ghost.
        RandGhostOn(3, 0);
        RandGhostAreaChange(3);
    }
    PLYR_WRK* saved_;
    PLYR_WRK player_{};
    TestEne::Table table1_{1, 20};
    TestEne::GhostModels models_;
};

TEST_F(RandGhost, TriggerKindByRollItemAndZones) {
    struct Case {
        bool item;
        int area;  // 2 has zones, 5 none
        int roll, kind;
    } cases[] = {
        {true, 2, 19, 0},  {true, 2, 20, 1},  {true, 2, 40, 2},  {true, 2, 50, 3},  {true, 2, 99, 3},
        {false, 2, 34, 0}, {false, 2, 35, 1}, {false, 2, 49, 1}, {false, 2, 50, 3},
        {true, 5, 69, 0},  {true, 5, 70, 1},  {true, 5, 85, 2},  {false, 5, 84, 0}, {false, 5, 99, 1},
    };
    for (const Case& c : cases) {
        RandGhostAreaChange(static_cast<short>(c.area));
        *ItemGetCnt(8) = c.item ? 1 : 0;
        // No case expects 7, so a call that leaves the kind alone cannot pass by luck.
        rand_ghost_wrk.trig_kind = 7;
        // Draw aims at the middle of a step: roll 20 of 100 becomes 0.205 of the range, so
        // rounding cannot push it to 19 or 21.
        Script({Draw(c.roll, 100)});
        RandGhostKindSet();
        EXPECT_EQ(rand_ghost_wrk.trig_kind, c.kind) << c.item << " area " << c.area << " roll " << c.roll;
    }
    // The topmost draw gives 100, past every band: the kind stays.
    Script({0x7FFFFFFFu});
    RandGhostKindSet();
    // 1 is what the last case of the table left behind, so it shows that nothing was written.
    EXPECT_EQ(rand_ghost_wrk.trig_kind, 1);
}

TEST_F(RandGhost, ALitCandleDrawsTheTimerKindAndTheShortWait) {
    RandGhostAreaChange(2);
    *ItemGetCnt(8) = 1;
    GetCandleControl()->lit = 1;
    // With the item in an area with zones a roll of 60 would give kind 3. Getting 0 shows that the
    // lit candle overrides the bands.
    Script({Draw(60, 100)});
    RandGhostKindSet();
    EXPECT_EQ(rand_ghost_wrk.trig_kind, 0);
    RandGhostTimeSet(-1);
    EXPECT_EQ(rand_ghost_wrk.timer, 600.0f);
    RandGhostTimeSet(50);
    EXPECT_EQ(rand_ghost_wrk.timer, 600.0f) << "whatever is asked";
    GetCandleControl()->lit = 0;
    RandGhostTimeSet(50);
    EXPECT_EQ(rand_ghost_wrk.timer, 50.0f);
    // The lowest, a middle and the topmost draw. The waits run from 2700 to 4050, and the upper
    // end may be met here, while the seeded loop below stays under it.
    for (uint32_t v : {0u, 0x3FFFFFFFu, 0x7FFFFFFFu}) {
        Script({v});
        RandGhostTimeSet(-1);
        EXPECT_GE(rand_ghost_wrk.timer, 2700.0f) << v;
        EXPECT_LE(rand_ghost_wrk.timer, 4050.0f) << v;
        // A drawn wait is a whole number of frames, with no fraction left over.
        EXPECT_EQ(rand_ghost_wrk.timer, std::trunc(rand_ghost_wrk.timer));
    }
    Vantor_SRand(11);
    for (int i = 0; i < 200; ++i) {
        RandGhostTimeSet(-1);
        ASSERT_GE(rand_ghost_wrk.timer, 2700.0f);
        ASSERT_LT(rand_ghost_wrk.timer, 4050.0f);
    }
}

TEST_F(RandGhost, TheChoiceIsLoadedAndStartedByItsTriggerOnly) {
    AreaThreeWithSetZero();
    ASSERT_EQ(rand_ghost_wrk.sel, &rand_ghost_set[0].dat[0]);
    ENE_WRK* g = EneGetWrk(1, 0);
    ASSERT_NE(g, nullptr) << "loaded at once";
    EXPECT_EQ(g->state, 2);
    EXPECT_EQ(g->rg_info.sel, rand_ghost_wrk.sel);
    rand_ghost_wrk.trig_kind = 2;
    // Set above zero to show that a matching kind alone is not enough.
    rand_ghost_wrk.timer = 5.0f;
    EXPECT_EQ(RandGhostAppearReq(2), 0) << "the wait has not run out";
    rand_ghost_wrk.timer = 0.0f;
    EXPECT_EQ(RandGhostAppearReq(1), 0) << "another kind";
    EXPECT_EQ(g->state, 2);
    // The ghost keeps a trigger kind of its own, taken when it was chosen. It has to match as
    // well, so changing the global kind alone would not start it.
    g->rg_info.trig_kind = 2;
    player_.rot[1] = 0.0f;
    EXPECT_EQ(RandGhostAppearReq(2), 1);
    EXPECT_EQ(g->state, 3);
    // Raised camera: 16 units ahead of the player, facing the player.
    EXPECT_NEAR(g->pos[2], 16.0f, 1e-3f);
    // Half a turn may come out as plus or minus pi, hence the absolute value.
    EXPECT_NEAR(std::fabs(g->rot[1]), 3.14159265f, 1e-3f);
    EXPECT_EQ(rand_ghost_wrk.follow, rand_ghost_set[0].dat[0].follow);
    EXPECT_GE(rand_ghost_wrk.timer, 2700.0f) << "a new wait";
    // Its one entry is present: nothing is chosen, and the frame asks again.
    EXPECT_EQ(rand_ghost_wrk.sel_no, -1);
    RandGhostMain();
    EXPECT_EQ(rand_ghost_wrk.reselect, 1);
}

TEST_F(RandGhost, AnExpiredTimerStartsItsGhostFarOffFacingThePlayer) {
    AreaThreeWithSetZero();
    rand_ghost_wrk.trig_kind = 0;
    EneGetWrk(1, 0)->rg_info.trig_kind = 0;
    // One frame of wait: the first step counts it down to 0, and the second finds it expired and
    // fires.
    RandGhostTimeSet(1);
    RandGhostMain();
    EXPECT_EQ(rand_ghost_wrk.timer, 0.0f);
    EXPECT_EQ(EneGetState(1, 0), 2);
    RandGhostMain();
    ASSERT_EQ(EneGetState(1, 0), 3) << "the expiry fires the timer trigger";
    const ENE_WRK* g = EneGetWrk(1, 0);
    const float d = std::hypot(g->pos[0], g->pos[2]);
    EXPECT_GE(d, 60.0f);
    EXPECT_LE(d, 100.0f);
    // The player stands at the origin, so the heading from the ghost is the angle of its negated
    // position.
    float back = std::atan2(-g->pos[0], -g->pos[2]) - g->rot[1];
    // The remainder folds the difference into half a turn either way, so headings a full turn
    // apart count as equal.
    EXPECT_NEAR(std::remainder(back, 6.2831853f), 0.0f, 1e-3f);
}

TEST_F(RandGhost, LockTwentyThreeLetsOnlyTheDoorTriggerThrough) {
    AreaThreeWithSetZero();
    rand_ghost_wrk.timer = 0.0f;
    // A global count, so it needs the matching decrement at the end or the lock would hold in
    // later cases.
    LockTblInc(23);
    rand_ghost_wrk.trig_kind = 0;
    // Answers 1 although the ghost stays in state 2, so the result alone does not tell that a
    // ghost has appeared.
    EXPECT_EQ(RandGhostAppearReq(0), 1);
    EXPECT_EQ(EneGetState(1, 0), 2) << "held back";
    EXPECT_EQ(rand_ghost_wrk.timer, 0.0f) << "and nothing redrawn";
    rand_ghost_wrk.trig_kind = 1;
    EneGetWrk(1, 0)->rg_info.trig_kind = 1;
    EXPECT_EQ(RandGhostAppearReq(1), 1);
    EXPECT_EQ(EneGetState(1, 0), 3);
    LockTblDec(23);
}

TEST_F(RandGhost, AnAreaChangeStopsTheWarningMusicAndDrawsANewWait) {
    AreaThreeWithSetZero();
    // Only the numbers are set and no stream was started. The area change goes by these fields.
    rand_ghost_wrk.music_no = 40, rand_ghost_wrk.music = 7;
    rand_ghost_wrk.timer = 0.0f;
    RandGhostAreaChange(4);
    EXPECT_EQ(rand_ghost_wrk.music, -1);
    EXPECT_EQ(rand_ghost_wrk.music_no, -1);
    EXPECT_GE(rand_ghost_wrk.timer, 2700.0f);
    EXPECT_EQ(EneGetState(1, 0), 0) << "a ghost loaded but not started goes";
    // Without music an expired wait stays expired.
    rand_ghost_wrk.timer = 0.0f;
    RandGhostAreaChange(5);
    // The new wait above came from stopping the music. An area change alone must not delay a ghost
    // that is already due.
    EXPECT_EQ(rand_ghost_wrk.timer, 0.0f);
    EXPECT_EQ(rand_ghost_wrk.cur_area, 5);
}

TEST_F(RandGhost, AnActiveGhostStaysOnlyInItsStayAreasOrUpToItsFollowLimit) {
    RandGhostOn(3, 30);  // ghost 67 stays in areas 1, 3, 7 and 32
    // The fixture's table has 20 records and ghost 67 needs a larger one, installed before the
    // area change loads it.
    TestEne::Table big{1, 70};
    for (int i = 0; i < 70; ++i) big[i].Set<uint16_t>(ENE_DAT_HP, 100);
    big.Install();
    RandGhostAreaChange(3);
    ENE_WRK* g = EneGetWrk(1, 67);
    ASSERT_NE(g, nullptr);
    EnemyStart(SearchEneWrkNo(1, 67));
    ASSERT_EQ(g->state, 3);
    RandGhostAreaChange(7);
    EXPECT_EQ(EneGetState(1, 67), 3) << "a stay area";
    RandGhostAreaChange(8);
    EXPECT_EQ(EneGetState(1, 67), 0);

    // A surviving entry counts the changes up to its limit.
    RAND_GHOST_DAT survivor = rand_ghost_set[0].dat[0];
    survivor.survive = 1;
    RandGhostOn(3, 0);
    RandGhostAreaChange(3);
    g = EneGetWrk(1, 0);
    ASSERT_NE(g, nullptr);
    EnemyStart(SearchEneWrkNo(1, 0));
    // The entry is a local copy, so the game's own table stays as it is. It has to live until the
    // ghost is gone, which happens within this case.
    g->rg_info.sel = &survivor;
    // Starts at 1 with a limit of 3: area 9 makes it 2 and the ghost stays, area 10 reaches 3 and
    // it goes.
    g->rg_info.follow_cnt = 1, g->rg_info.follow_max = 3;
    RandGhostAreaChange(9);
    EXPECT_EQ(g->state, 3);
    EXPECT_EQ(g->rg_info.follow_cnt, 2);
    RandGhostAreaChange(10);
    EXPECT_EQ(EneGetState(1, 0), 0) << "the third area";
}

TEST_F(RandGhost, AZoneTriggerBringsTheAlternativeGhostToTheNearestSpot) {
    RandGhostOn(2, 0);
    *ItemGetCnt(8) = 1;
    Script({Draw(60, 100)});  // kind 3 with the ring and zones
    RandGhostAreaChange(2);
    ASSERT_EQ(rand_ghost_wrk.trig_kind, 3);
    ENE_WRK* g = EneGetWrk(1, 5);
    ASSERT_NE(g, nullptr) << "set 0's alternative id";
    // The alternative replaces the set's usual ghost. The two are not loaded together.
    EXPECT_EQ(EneGetWrk(1, 0), nullptr);
    // About 7.8 units from the spot at (-34, 185): 6 in x and 5 in z.
    player_.pos[0] = -40.0f, player_.pos[2] = 190.0f;
    rand_ghost_wrk.timer = 0.0f;
    ASSERT_EQ(RandGhostAppearReq(3), 1);
    ASSERT_EQ(g->state, 3);
    EXPECT_EQ(g->rg_info.zone, &rand_ghost_zone_tbl[2][1]) << "label 11025 lies nearer";
    EXPECT_FLOAT_EQ(g->pos[0], -34.0f);
    EXPECT_FLOAT_EQ(g->pos[2], 185.0f);
    EXPECT_NEAR(g->rot[1], 3.14159265f / 2.0f, 1e-5f) << "its 90 degrees";
}

TEST_F(RandGhost, ALitCandleBringsTheCandleGhostAndCrawlingSendsItAway) {
    // Sized so that the candle ghost's id is the last valid index.
    TestEne::Table table0{0, RAND_GHOST_CANDLE_ID + 1};
    table0[RAND_GHOST_CANDLE_ID].Set<uint16_t>(ENE_DAT_HP, 100);
    table0.Install();
    AreaThreeWithSetZero();
    ASSERT_NE(EneGetWrk(1, 0), nullptr);
    // Long enough not to expire here, and it makes the faster count visible: 1000 - 2.5 is 997.5.
    rand_ghost_wrk.timer = 1000.0f;
    GetCandleControl()->lit = 1;
    RandGhostMain();
    EXPECT_EQ(rand_ghost_wrk.candle_ghost, RAND_GHOST_CANDLE_ID);
    EXPECT_EQ(EneGetWrk(1, 0), nullptr) << "the random ghosts make way";
    EXPECT_EQ(EneGetState(0, RAND_GHOST_CANDLE_ID), 3);
    EXPECT_EQ(rand_ghost_wrk.timer, 997.5f) << "the wait runs 2.5 times as fast";
    // The candle is still lit, so it is the crawling alone that sends the ghost away.
    player_.flags |= PLYR_FLG_CRAWL;
    RandGhostMain();
    EXPECT_EQ(rand_ghost_wrk.candle_ghost, -1);
    EXPECT_EQ(EneGetState(0, RAND_GHOST_CANDLE_ID), 0);
    player_.flags = 0;
    GetCandleControl()->lit = 0;
}

TEST_F(RandGhost, ActiveRandomGhostsLeaveWhenTheirAreaGoesOffOrThePlayerCrawls) {
    for (bool crawl : {false, true}) {
        // Run anew in each round, because the first one switches the area off.
        AreaThreeWithSetZero();
        EnemyStart(SearchEneWrkNo(1, 0));
        ASSERT_EQ(EneGetState(1, 0), 3);
        if (crawl) player_.flags |= PLYR_FLG_CRAWL;
        else RandGhostOff(3);
        RandGhostMain();
        EXPECT_EQ(EneGetState(1, 0), 0) << crawl;
        player_.flags = 0;
        // Leaves the area, so that entering area 3 in the next round is a real change that chooses
        // a ghost again.
        RandGhostAreaChange(-1);
    }
}

TEST_F(RandGhost, RefusedAreasAndSetIndices) {
    RandGhostOn(60, 0);
    RandGhostOn(-1, 0);
    RandGhostOff(-1);
    RandGhostOff(60);
    // Both out-of-range calls must leave the table alone, and no neighbouring entry may be written
    // either.
    for (const RAND_GHOST_AREA& a : rand_ghost_area) EXPECT_EQ(a.set, -1);
    RandGhostOn(3, 32);
    EXPECT_EQ(rand_ghost_area[3].set, -1) << "a set past the table is none";
    EXPECT_EQ(rand_ghost_area[3].off, 0);
    // A loaded save with set 99 chooses nothing.
    void* block = nullptr;
    ASSERT_EQ(RandGhostSaveGet(&block), 480);
    auto* areas = static_cast<RAND_GHOST_AREA*>(block);
    // Writing into the save block goes round the check in RandGhostOn, so the area change has to
    // cope with a set past the table by itself.
    areas[3] = RAND_GHOST_AREA{0, {}, 99};
    RandGhostAreaChange(3);
    EXPECT_EQ(rand_ghost_wrk.sel, nullptr);
    for (const ENE_WRK& e : ene_wrk) EXPECT_EQ(e.state, 0);
    // A step with nothing chosen has to get through without using the null selection.
    RandGhostMain();
    RandGhostAreaChange(-1);
    EXPECT_EQ(rand_ghost_wrk.cur_area, -1);
    RandGhostAreaChange(3);
    // An area past the table counts as leaving: the current area turns from 3 to -1 and does not
    // stay at 3.
    RandGhostAreaChange(60);
    EXPECT_EQ(rand_ghost_wrk.cur_area, -1) << "no area";
    EXPECT_EQ(RandGhostAppearReq(0), 0);
}

}  // namespace

}  // namespace RandomGhostCases
