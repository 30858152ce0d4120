// Sleep flags: each pair stored once in 16 entries, a = 0 free, clearing by
// pair, the wake to side 1 and the night change request.
#include "game/ingame/sleep_flg.h"

#include "game/ingame/story_movie.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "support/running_phase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace SleepFlgTestCases {

class SleepFlg : public ::testing::Test {
protected:
    void SetUp() override {
        SleepFlgClearAll();
        MapAreaSideSet(0);
        ingame_wrk.world = 0;
    }
    // Runs the check in normal play in a house room; 1 when it asked for
    // the night change phase.
    static int NightChanges() {
        TestPhase::Running normal(32);
        const int area = MapAreaNoGet();
        MapAreaNoSet(47);
        GetGPhaseCtrl()->request = -1;
        ScnTestIngameMain();
        const int asked = GetGPhaseCtrl()->request == 35 ? 1 : 0;
        GetGPhaseCtrl()->request = -1;
        MapAreaNoSet(area);
        return asked;
    }
};

TEST_F(SleepFlg, APairIsStoredOnceAndA17thPairIsIgnored) {
    SleepFlgSet(3, 7);
    SleepFlgSet(3, 7);
    EXPECT_EQ(sleep_flg[0].a, 3);
    EXPECT_EQ(sleep_flg[1].a, 0);
    for (int16_t i = 1; i < 16; ++i) SleepFlgSet(4, i);
    SleepFlgSet(9, 9);  // the 17th
    for (const SLEEP_FLG& f : sleep_flg) EXPECT_NE(f.a, 9);
    EXPECT_EQ(SleepFlgClear(4, 1), 1);
    SleepFlgSet(9, 9);  // the freed entry takes it
    EXPECT_EQ(sleep_flg[1].a, 9);
    void* block;
    EXPECT_EQ(SleepFlgSaveGet(&block), 64);
    EXPECT_EQ(block, static_cast<void*>(sleep_flg));
}

TEST_F(SleepFlg, ClearingAnAbsentPairGivesMinus1AndChangesNothing) {
    SleepFlgSet(2, 5);
    EXPECT_EQ(SleepFlgClear(2, 6), -1);
    EXPECT_EQ(sleep_flg[0].a, 2);
    EXPECT_EQ(sleep_flg[0].b, 5);
    EXPECT_EQ(SleepFlgClear(2, 5), 0);
    EXPECT_EQ(sleep_flg[0].b, 0);
}

TEST_F(SleepFlg, AnEntryWithA0IsFreeAndCountsAsClear) {
    sleep_flg[0] = {0, 8};
    EXPECT_EQ(SleepFlgSideWake(), 1);
    EXPECT_EQ(MapAreaSideGet(), 1);
    EXPECT_EQ(SleepFlgSideWake(), 0);  // side 1 already
    MapAreaSideSet(0);
    SleepFlgSet(1, 1);
    EXPECT_EQ(sleep_flg[0].a, 1);  // the first free entry
    EXPECT_EQ(SleepFlgSideWake(), 0);
}

struct NightCase {
    int world, side;
    bool asleep;
    int requests;
};

class SleepNight : public SleepFlg, public ::testing::WithParamInterface<NightCase> {};

TEST_P(SleepNight, TheNightChangeIsRequestedOnlyInTheDreamWorldOnSide0WithNothingAsleep) {
    const NightCase c = GetParam();
    ingame_wrk.world = uint8_t(c.world);
    MapAreaSideSet(c.side);
    if (c.asleep) SleepFlgSet(1, 2);
    EXPECT_EQ(NightChanges(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Cases, SleepNight,
                         ::testing::Values(NightCase{1, 0, false, 1}, NightCase{0, 0, false, 0},
                                           NightCase{1, 1, false, 0}, NightCase{1, 0, true, 0}));

}  // namespace SleepFlgTestCases
