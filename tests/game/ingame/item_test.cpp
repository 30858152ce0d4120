// The items the characters carry and the soul list: a new game, shared
// items, gaining, losing and using items, the starting stocks, refused
// numbers, and the soul list's count and bonuses before and after a clear.
#include "game/ingame/item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/soul_list.h"
#include "game/outgame/finder.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_mode.h"
#include "game/player/candle_ctrl.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "support/window_fixture.h"

namespace ItemCases {

namespace {

// Gives each test empty item counts, a fresh film and candle, open locks and a player with 500
// maximum health, all held in globals that the item code reads. The global player pointer aims
// into the fixture object, so TearDown must null it before that object is destroyed.
class Item : public testing::Test {
protected:
    void SetUp() override {
        AllPlyrItemInit();
        FilmInit(GetFilmWrk());
        GetCandleControl()->Init();
        plyr_ = PLYR_WRK{};
        plyr_.hp_max = 500;
        ingame_wrk.current_char = 0;
        ingame_wrk.plyr = &plyr_;
        LockTblInit();
        TestWindows::sounds.clear();
    }
    void TearDown() override {
        ingame_wrk.plyr = nullptr;
        ingame_wrk.current_char = 0;
        LockTblInit();
    }
    static void As(int chr) { ingame_wrk.current_char = static_cast<uint8_t>(chr); }
    // ItemGetCnt returns null outside 0 to 68, so pass only valid item numbers here.
    static int Count(int item) { return *ItemGetCnt(item); }
    PLYR_WRK plyr_{};
};

TEST_F(Item, ANewGameKeepsOnlyTheSharedKeyItemsOfEveryCharacter) {
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < ITEM_NUM; ++i) plyr_item_cnt[c][i] = 1;
    AllPlyrItemNewGame();
    // Items 60 to 68 are the shared ones and survive; the lower numbers go back to 0 for all three
    // characters.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < ITEM_NUM; ++i) EXPECT_EQ(plyr_item_cnt[c][i], i >= 60 ? 1 : 0) << c << " " << i;
    void* block;
    // Three characters times 69 items times 2 bytes is 414. The block is the live table itself,
    // not a copy.
    EXPECT_EQ(ItemSaveGet(&block), 414);
    EXPECT_EQ(block, static_cast<void*>(plyr_item_cnt));
}

TEST_F(Item, SettingAnItemStoresForTheCurrentCharacterOrAllAndLimitsToTheMaximum) {
    As(1);
    EXPECT_EQ(ItemSetNum(62, 1, 0), 1) << "shared: all three";
    for (int c = 0; c < 3; ++c) EXPECT_EQ(plyr_item_cnt[c][62], 1);
    // Item 20 is not shared, so with a last argument of 0 only character 1 receives it; the same
    // call with 1 writes to all three.
    EXPECT_EQ(ItemSetNum(20, 1, 0), 1);
    EXPECT_EQ(plyr_item_cnt[0][20], 0);
    EXPECT_EQ(plyr_item_cnt[1][20], 1);
    EXPECT_EQ(ItemSetNum(20, 1, 1), 1) << "told to: all three";
    EXPECT_EQ(plyr_item_cnt[2][20], 1);
    // A result of 0 does not mean that nothing was stored: 150 is kept as 99, and -5 below is kept
    // as 0.
    EXPECT_EQ(ItemSetNum(0, 150, 0), 0) << "cut to 99";
    EXPECT_EQ(Count(0), 99);
    EXPECT_EQ(ItemSetNum(0, -5, 0), 0);
    EXPECT_EQ(Count(0), 0);
}

TEST_F(Item, GainingAndLosingKeepCountsWithinZeroAndTheMaximum) {
    // The results are 1 for the whole amount, -1 for a part and 0 for no change. For {95, 10},
    // gaining would reach 105, so the count stops at 99 with -1, while losing leaves 85 with 1.
    struct Case {
        int have, n, gain, gained, lose, lost;
    } cases[] = {
        {10, 5, 1, 15, 1, 5}, {95, 10, -1, 99, 1, 85}, {99, 1, 0, 99, 1, 98}, {0, 3, 1, 3, 0, 0},
        {5, -100, -1, 0, -1, 99},  // losing a negative count overfills
    };
    for (const Case& c : cases) {
        *ItemGetCnt(0) = int16_t(c.have);
        EXPECT_EQ(ItemGet(0, c.n), c.gain) << c.have << " + " << c.n;
        EXPECT_EQ(Count(0), c.gained) << c.have << " + " << c.n;
        *ItemGetCnt(0) = int16_t(c.have);
        // The count was set back to the starting value first, so the loss is not measured from the
        // gained total.
        EXPECT_EQ(ItemLost(0, c.n), c.lose) << c.have << " - " << c.n;
        EXPECT_EQ(Count(0), c.lost) << c.have << " - " << c.n;
    }
    *ItemGetCnt(5) = 2;
    EXPECT_EQ(ItemUsePossible(5, 2), 1);
    EXPECT_EQ(ItemUsePossible(5, 3), 0);
    // With 2 held, 97 more makes exactly 99 and fits; 98 would make 100.
    EXPECT_EQ(ItemGetPossible(5, 97), 1);
    EXPECT_EQ(ItemGetPossible(5, 98), 0);
    ingame_wrk.lock_tbl[20] = 1;
    EXPECT_EQ(ItemCanUse(5, 1), 0) << "lock 20";
}

TEST_F(Item, NumbersOutsideTheirRangesAreRefused) {
    for (int item : {-1, 69, 1000}) {
        EXPECT_EQ(ItemGetCnt(item), nullptr) << item;
        EXPECT_EQ(ItemSetNum(item, 1, 1), 0) << item;
        EXPECT_EQ(ItemGet(item, 1), 0) << item;
        EXPECT_EQ(ItemLost(item, 1), 0) << item;
        EXPECT_EQ(ItemUse(item, 1), 0) << item;
        EXPECT_EQ(ItemGetPossible(item, 1), 0) << item;
    }
    EXPECT_EQ(ItemUsePossible(69, 0), 1) << "past the table: only nothing is possible";
    EXPECT_EQ(ItemUsePossible(69, 1), 0);
    // A negative number is refused even for an amount of 0, unlike 69 above.
    EXPECT_EQ(ItemUsePossible(-1, 0), 0);
    // Each pair breaks just one bound; tables run from 0 to 15 and difficulties from 0 to 3.
    for (auto [table, difficulty] : {std::pair{16, 0}, {-1, 0}, {0, 4}, {0, -1}})
        EXPECT_EQ(ItemTblReset(table, difficulty), 0) << table << " " << difficulty;
    // Scans the three characters' rows as one run, to show that no refused call wrote to a
    // neighbouring entry. It relies on SetUp leaving the counts at 0.
    EXPECT_EQ(std::count_if(&plyr_item_cnt[0][0], &plyr_item_cnt[0][0] + 3 * ITEM_NUM, [](int16_t v) { return v; }), 0);
    EXPECT_EQ(ItemGetWorldKind(0), 1);
    EXPECT_EQ(ItemGetWorldKind(1), 2);
    EXPECT_EQ(ItemGetWorldKind(7), 3);
}

TEST_F(Item, HealingStopsWhenHealthIsFullAndPlaysItsSoundOnce) {
    plyr_.hp = 400;  // of 500: one item of 30 percent fills it
    *ItemGetCnt(5) = 5;
    // 30 percent of 500 is 150, so the first item takes 400 to the limit and the other two stay
    // unused. The result is -1 because only part of the request was used, and the count drops from
    // 5 to 4.
    EXPECT_EQ(ItemUse(5, 3), -1);
    EXPECT_EQ(Count(5), 4);
    EXPECT_EQ(std::count(TestWindows::sounds.begin(), TestWindows::sounds.end(), (6811u << 16) | 6), 1);
    TestWindows::sounds.clear();
    EXPECT_EQ(ItemUse(5, 1), 0) << "full: nothing used";
    EXPECT_TRUE(TestWindows::sounds.empty());
    // Health is emptied so that the refusal can only come from the missing item, not from full
    // health.
    plyr_.hp = 0;
    EXPECT_EQ(ItemUse(6, 1), 0) << "none held";
    *ItemGetCnt(6) = 2;
    EXPECT_EQ(ItemUse(6, 1), 1);
    EXPECT_EQ(plyr_.hp, 500);
    ingame_wrk.lock_tbl[20] = 1;
    // Health is low and one item is left, so only the lock can stop this use.
    plyr_.hp = 0;
    EXPECT_EQ(ItemUse(6, 1), 0) << "lock 20";
    EXPECT_EQ(Count(6), 1);
}

TEST_F(Item, FilmsLoadTheCameraAndTheCandleOilRelightsTheCandle) {
    *ItemGetCnt(2) = 3;
    EXPECT_EQ(ItemUse(2, 1), 1);
    EXPECT_EQ(FilmGetType(GetFilmWrk()), 2) << "the camera's film";
    EXPECT_EQ(Count(2), 3) << "the camera takes the film from the count";
    CandleControl* candle = GetCandleControl();
    candle->SetPower(4.0f);
    // Stops here if the candle is already lit, since the relighting below would then prove
    // nothing.
    ASSERT_EQ(candle->lit, 0);
    *ItemGetCnt(17) = 1;
    EXPECT_EQ(ItemUse(17, 1), 1);
    EXPECT_EQ(candle->lit, 1) << "an unlit candle is lit";
    EXPECT_FLOAT_EQ(candle->power, 100.0f);
    EXPECT_EQ(Count(17), 0);
    *ItemGetCnt(30) = 1;
    // One is held, so the refusal comes from the kind of item and not from an empty count.
    EXPECT_EQ(ItemUse(30, 1), 0) << "key items are not used";
}

TEST_F(Item, TheStartingStocksSetAllCharacters) {
    ASSERT_EQ(ItemTblReset(2, 1), 1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(plyr_item_cnt[c][0], 50);
        EXPECT_EQ(plyr_item_cnt[c][1], 30);
        EXPECT_EQ(plyr_item_cnt[c][5], 3);
    }
    // A second reset replaces the first one's stocks instead of adding to them: item 0 goes from
    // 50 to 0.
    ASSERT_EQ(ItemTblReset(1, 0), 1);
    EXPECT_EQ(plyr_item_cnt[2][0], 0);
    EXPECT_EQ(plyr_item_cnt[2][5], 8);
    // The last table with the highest difficulty is still accepted.
    ASSERT_EQ(ItemTblReset(15, 3), 1);
    EXPECT_EQ(plyr_item_cnt[1][1], 20);
    // Each entry's id must equal its index, so entries cannot be reordered on their own.
    for (int i = 0; i < ITEM_NUM; ++i) EXPECT_EQ(item_dat[i].id, i);
}

// The clear flags decide how many souls count, so the finder state is reset on both sides of each
// test; a flag left set would change the totals elsewhere.
class SoulList : public testing::Test {
protected:
    void SetUp() override {
        SoulListInit();
        GetFinderStateWrk()->Init();
    }
    void TearDown() override { GetFinderStateWrk()->Init(); }
    static void Have(int from, int to) {
        // The end is excluded: Have(0, 217) marks 0 to 216.
        for (int i = from; i < to; ++i) SoulListSetHave(i);
    }
};

TEST_F(SoulList, BeforeAnyClearOnlyTheFirst33Count) {
    Have(0, 217);
    EXPECT_EQ(SoulListGetNum(), 33);
    EXPECT_EQ(SoulListIsFull(), 0);
    EXPECT_EQ(SoulListGetHaveNum(), 33);
    // Bonuses are numbered 0 to 3, so 4 means that there is none to give.
    EXPECT_EQ(SoulListGetNewBonus(), 4) << "33 reaches no threshold";
    // Marks made before the clear are kept and start to count now, taking the total from 33 to
    // 217. The next test sets clear[0] instead, and either flag is enough.
    GetFinderStateWrk()->clear[1] = 1;
    EXPECT_EQ(SoulListGetNum(), 217);
    EXPECT_EQ(SoulListGetHaveNum(), 217);
    EXPECT_EQ(SoulListBonusIsReached(3), 1);
}

TEST_F(SoulList, TheNewBonusIsTheFirstReachedAndNotGiven) {
    GetFinderStateWrk()->clear[0] = 1;
    Have(0, 150);
    SoulListBonusSet(0);
    SoulListBonusSet(1);
    // 150 souls reach bonuses 0 to 2 but not 3; with 0 and 1 already given, 2 is next.
    EXPECT_EQ(SoulListGetNewBonus(), 2);
    EXPECT_EQ(SoulListBonusIsReached(3), 0);
    SoulListBonusSet(2);
    SoulListBonusSet(3);
    EXPECT_EQ(SoulListGetNewBonus(), 4);
    void* block;
    // The sizes are 217 entries of 2 bytes, and four 32-bit bonus marks.
    EXPECT_EQ(SoulListSaveGet(&block), 434);
    EXPECT_EQ(SoulListBonusSaveGet(&block), 16);
    EXPECT_EQ(static_cast<int32_t*>(block)[3], 1);
}

TEST_F(SoulList, EntriesGroupsAndBonusesOutsideTheirRangesAreRefused) {
    // Tests both edges of each group: 0 to 32, 33 to 169, 170 to 193 and 194 to 216, with -1 for
    // numbers outside.
    const int groups[][2] = {{0, 0}, {32, 0}, {33, 1}, {169, 1}, {170, 2}, {193, 2}, {194, 3}, {216, 3}, {217, -1},
                             {-1, -1}};
    for (const auto& g : groups) EXPECT_EQ(SoulListGetGroup(g[0]), g[1]) << g[0];
    SoulListSetHave(217);
    SoulListSetHave(-1);
    SoulListSetRead(300);
    SoulListBonusSet(4);
    SoulListBonusSet(-1);
    EXPECT_EQ(SoulListIsHave(217), 0);
    EXPECT_EQ(SoulListIsRead(-5), 0);
    EXPECT_EQ(SoulListBonusIsReached(4), 0);
    SoulListSetRead(5);
    EXPECT_EQ(SoulListIsRead(5), 1);
    // Read and have are separate marks, so reading entry 5 does not make it held.
    EXPECT_EQ(SoulListIsHave(5), 0);
    for (int32_t b : soul_list_bonus) EXPECT_EQ(b, 0);
}

}  // namespace

}  // namespace ItemCases
