// The clear record and the extras slots: counting clears and what they open,
// the ghost-list and mission rules, buying and what a bought extra grants,
// the gallery entries, the clear rank and rewards, and the play records'
// blocks through the save registry.
#include "game/outgame/finder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "game/ingame/ingame_wrk.h"
#include "game/ingame/soul_list.h"
#include "game/menu/doc_flag.h"
#include "game/outgame/mission.h"
#include "game/outgame/GameClear.h"
#include "game/photo/photo_mode.h"
#include "game/system/mc_save.h"

namespace FinderCases {

namespace {

// The records under test are global, so each one is put back to its empty state before and after a
// test.
class Finder : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        GetFinderStateWrk()->Init();
        GetFinderSlotWrk()->Init();
        TitleMenuItemOpenInit();
        DocFlagInit();
        GetLensWrk()->Init();
        SoulListInit();
        MissionWrkInit();
        ClearRewardSetOpened(0, 0);
        // Runs after Init so the endings it keeps are the cleared ones; an older copy would make
        // an ending count as already seen.
        GameClearKeepFinderFlags();
        ingame_wrk.points = 0;
        ingame_wrk.difficulty = 0;
    }
    // Counts a clear as the clear event does.
    static void ClearOn(int difficulty) {
        ingame_wrk.difficulty = difficulty;
        // The endings and the open difficulties are taken down before Clear changes them, because
        // the rewards show only what this clear made new.
        GameClearKeepFinderFlags();
        ClearRewardSetOpened(TitleMenuIsItemOpen(2), TitleMenuIsItemOpen(3));
        GetFinderStateWrk()->Clear(difficulty);
    }
    static std::set<int> SlotsIn(int state) {
        std::set<int> out;
        for (int s = 0; s < FINDER_SLOT_NUM; ++s)
            if (GetFinderSlotWrk()->slot[s] == state) out.insert(s);
        return out;
    }
    static std::set<int> Rewards() {
        std::set<int> out;
        for (int r = 0; r < CLEAR_REWARD_NUM; ++r)
            if (ClearRewardIsOpen(r)) out.insert(r);
        return out;
    }
};

TEST_F(Finder, AFirstClearOnNormalOpensHardNineSlotsAndTheFirstRewards) {
    ClearOn(DIFFICULTY_NORMAL);
    EXPECT_EQ(GetFinderStateWrk()->GetClearTotal(), 1);
    EXPECT_TRUE(FinderStateHasAny());
    EXPECT_EQ(TitleMenuIsItemOpen(2), 1);
    EXPECT_EQ(TitleMenuIsItemOpen(3), 0);
    EXPECT_EQ(SlotsIn(FINDER_SLOT_OPEN), (std::set<int>{0, 4, 8, 10, 14, 18, 22, 28, 29}));
    EXPECT_EQ(Rewards(), (std::set<int>{0, 1, 2, 3, 4, 5, 9}));
    EXPECT_EQ(ClearRewardCount(0, 9), 7);
    EXPECT_EQ(ClearRewardCount(-5, 20), 7) << "numbers outside 0..9 are skipped";

    // A second clear, on Hard: six more slots, Nightmare, rewards 6 and 9.
    ClearOn(DIFFICULTY_HARD);
    EXPECT_EQ(TitleMenuIsItemOpen(3), 1);
    EXPECT_EQ(SlotsIn(FINDER_SLOT_OPEN),
              (std::set<int>{0, 4, 8, 10, 14, 18, 22, 28, 29, 1, 5, 9, 11, 15, 19}));
    EXPECT_EQ(Rewards(), (std::set<int>{6, 9}));
    EXPECT_FALSE(ClearRewardAny(0, 5));

    // A third, on Nightmare: six more and slot 31.
    ClearOn(DIFFICULTY_NIGHTMARE);
    // Of 33 slots, 9 + 6 + 6 + 1 = 22 are open after three clears, which leaves these 11.
    EXPECT_EQ(SlotsIn(FINDER_SLOT_LOCKED), (std::set<int>{3, 7, 13, 17, 21, 24, 25, 26, 27, 30, 32}));
    EXPECT_EQ(Rewards(), (std::set<int>{9}));
    // A fourth clear shows reward 9 only for a first Nightmare clear.
    ClearOn(DIFFICULTY_EASY);
    EXPECT_EQ(Rewards(), (std::set<int>{}));
    // With the Nightmare count back at 0 the total falls from 4 to 3, so the next clear is again
    // the fourth but a first on Nightmare.
    GetFinderStateWrk()->clear[DIFFICULTY_NIGHTMARE] = 0;
    ClearOn(DIFFICULTY_NIGHTMARE);
    EXPECT_EQ(Rewards(), (std::set<int>{9}));
}

TEST_F(Finder, EndingRewardsShowOnlyForAnEndingNewToThisClear) {
    FINDER_STATE_WRK* w = GetFinderStateWrk();
    // Kept before ending1 is set, so ending 1 counts as new to this clear.
    GameClearKeepFinderFlags();
    w->ending1 = 1;
    EXPECT_TRUE(ClearRewardIsOpen(8));
    EXPECT_FALSE(ClearRewardIsOpen(7));
    GameClearKeepFinderFlags();  // the next clear sees ending 1 as seen
    EXPECT_FALSE(ClearRewardIsOpen(8));
    EXPECT_FALSE(ClearRewardIsOpen(10));
    EXPECT_FALSE(ClearRewardIsOpen(-1));
    EXPECT_FALSE(ClearRewardAny(5, 4)) << "an empty range";
}

TEST_F(Finder, CountsStopAt99AndABoughtSlotStaysBought) {
    FINDER_STATE_WRK* w = GetFinderStateWrk();
    w->clear[0] = 99;
    GetFinderSlotWrk()->slot[0] = FINDER_SLOT_BOUGHT;
    w->Clear(0);
    EXPECT_EQ(w->clear[0], 99);
    EXPECT_EQ(GetFinderSlotWrk()->slot[0], FINDER_SLOT_BOUGHT);
    w->clear[1] = -5;  // a damaged count
    w->AddClear(1);
    // -5 becomes 0, neither -4 nor 1: the clear only brings a negative count back into range.
    EXPECT_EQ(w->clear[1], 0);
    w->AddClear(4);
    w->AddClear(-1);
    EXPECT_EQ(w->GetClearTotal(), 99);
}

TEST_F(Finder, SlotStatesRiseUnlessForcedAndCountByGroup) {
    FINDER_SLOT_WRK* w = GetFinderSlotWrk();
    w->Set(10, 2);
    // Set only raises a state, so 1 after 2 changes nothing. SetSub with a last argument of 1
    // overrides that and can lower it to 0.
    w->Set(10, 1);
    EXPECT_EQ(w->slot[10], 2);
    w->SetSub(10, 0, 1);
    EXPECT_EQ(w->slot[10], 0);
    w->SetSub(11, 1, 0);
    w->SetForce(12, 1);
    w->Set(40, 2);  // outside: nothing
    // Slots 11 and 12 are the two at 1, and 12 more are at 0, so group 1 has 14 slots.
    EXPECT_EQ(w->Count(1, 1), 2);
    EXPECT_EQ(w->Count(1, 0), 12);
    EXPECT_EQ(w->Count(6, 0), 0);
    EXPECT_EQ(w->Get(-1), 0);
}

TEST_F(Finder, TheGhostListAndTheMissionsPutTheirExtrasOnSale) {
    FinderSlotOpenByCount();
    FinderSlotOpenByMission();
    EXPECT_EQ(SlotsIn(FINDER_SLOT_OPEN), (std::set<int>{}));
    GetFinderStateWrk()->clear[1] = 1;  // the whole ghost list counts after a clear
    // Having 150 ghosts opens four slots; the rest of the list, up to 217, adds 13, 17 and 21.
    for (int i = 0; i < 150; ++i) SoulListSetHave(i);
    FinderSlotOpenByCount();
    EXPECT_EQ(SlotsIn(FINDER_SLOT_OPEN), (std::set<int>{24, 25, 26, 30}));
    for (int i = 150; i < 217; ++i) SoulListSetHave(i);
    FinderSlotOpenByCount();
    EXPECT_EQ(SlotsIn(FINDER_SLOT_OPEN), (std::set<int>{13, 17, 21, 24, 25, 26, 30}));

    for (int g = 0; g < MISSION_GROUP_NUM; ++g)
        for (int n = 0; n < mission_num[g]; ++n) MissionGetRecord(g, n)->rank = 4;
    // Rank 4 on each mission opens two lens extras but not slot 32, which needs more; rank 5
    // throughout opens it along with the rest.
    FinderSlotOpenByMission();
    EXPECT_EQ(GetFinderSlotWrk()->Count(4, FINDER_SLOT_OPEN), 2);  // lenses 2 and 3
    EXPECT_EQ(GetFinderSlotWrk()->slot[32], FINDER_SLOT_LOCKED);
    for (int g = 0; g < MISSION_GROUP_NUM; ++g)
        for (int n = 0; n < mission_num[g]; ++n) MissionGetRecord(g, n)->rank = 5;
    FinderSlotOpenByMission();
    // Exactly the eleven slots that clears on Normal, Hard and Nightmare leave locked.
    EXPECT_EQ(SlotsIn(FINDER_SLOT_OPEN), (std::set<int>{3, 7, 13, 17, 21, 24, 25, 26, 27, 30, 32}));
}

TEST_F(Finder, BoughtCameraExtrasGrantTheirFunctionsLensesAndDocumentsOnce) {
    // Written straight into the slots, bypassing FinderSlotBuy, so nothing is granted until
    // StartMenuOptionApplyBought runs.
    for (int s = 26; s <= 32; ++s) GetFinderSlotWrk()->slot[s] = FINDER_SLOT_BOUGHT;
    StartMenuOptionApplyBought();
    LENS_WRK* lens = GetLensWrk();
    for (int f = 5; f <= 8; ++f) {
        // HaveFunc tells whether the function is owned and GetFunc whether it is switched on; a
        // first grant does both.
        EXPECT_EQ(lens->HaveFunc(f), 1) << f;
        EXPECT_EQ(lens->GetFunc(f), 1) << f;
    }
    // Lenses go to characters 0 and 2; character 1 gets none.
    for (int l : {2, 3, 5})
        for (int chr = 0; chr < 3; ++chr) EXPECT_EQ(lens->IsHave(l, chr), chr != 1 ? 1 : 0) << l << " " << chr;
    for (int doc : {90, 91, 94, 100, 101, 102, 103}) EXPECT_EQ(DocFlagGet(doc), DOC_NEW) << doc;

    // The player switched function 6 off and read document 90: a second
    // grant changes neither.
    lens->ClearFunc(6);
    DocFlagSetRead(90);
    StartMenuOptionApplyBought();
    EXPECT_EQ(lens->GetFunc(6), 0);
    EXPECT_EQ(DocFlagGet(90), DOC_READ);
}

TEST_F(Finder, BuyingNeedsASlotOnSaleAndPointsThatCoverItsPrice) {
    FINDER_SLOT_WRK* w = GetFinderSlotWrk();
    ingame_wrk.points = 100000;
    EXPECT_EQ(FinderSlotBuy(29), 0) << "locked";
    w->Open(29);
    // Slot 29 costs 5000, so 4999 falls one short. A refusal leaves both slot and points as they
    // were.
    ingame_wrk.points = 4999;
    EXPECT_EQ(FinderSlotBuy(29), 0);
    EXPECT_EQ(w->slot[29], FINDER_SLOT_OPEN);
    EXPECT_EQ(ingame_wrk.points, 4999u);
    ingame_wrk.points = 0x80000000u;  // a damaged balance, negative taken as signed
    // As an unsigned number 0x80000000 is 2147483648 and would cover the price; read as signed it
    // is negative and buys nothing.
    EXPECT_EQ(FinderSlotBuy(29), 0);
    ingame_wrk.points = 5000;
    EXPECT_EQ(FinderSlotBuy(29), 1);
    EXPECT_EQ(w->slot[29], FINDER_SLOT_BOUGHT);
    EXPECT_EQ(ingame_wrk.points, 0u);
    // Buying grants the extra at once, with no separate call to StartMenuOptionApplyBought.
    EXPECT_EQ(GetLensWrk()->HaveFunc(5), 1);
    EXPECT_EQ(DocFlagGet(100), DOC_NEW);
    ingame_wrk.points = 100000;
    EXPECT_EQ(FinderSlotBuy(29), 0) << "already bought";
    EXPECT_EQ(FinderSlotBuy(33), 0);
}

TEST_F(Finder, GalleryEntriesFollowTheirSlotsAndEndings) {
    // Entries 4 and 5 are open from the start, without slot or ending.
    EXPECT_EQ(StartMenuGalleryIsOpen(4), 1);
    EXPECT_EQ(StartMenuGalleryIsOpen(5), 1);
    for (int e : {0, 1, 2, 3, 6, -1}) EXPECT_EQ(StartMenuGalleryIsOpen(e), 0) << e;
    // On sale isn't enough: entry 0 stays shut with slot 24 open, while entry 1 opens because slot
    // 25 is bought. Ending 1 opens entry 3 and leaves 2 shut.
    GetFinderSlotWrk()->slot[24] = FINDER_SLOT_OPEN;
    GetFinderSlotWrk()->slot[25] = FINDER_SLOT_BOUGHT;
    GetFinderStateWrk()->ending1 = 1;
    EXPECT_EQ(StartMenuGalleryIsOpen(0), 0);
    EXPECT_EQ(StartMenuGalleryIsOpen(1), 1);
    EXPECT_EQ(StartMenuGalleryIsOpen(2), 0);
    EXPECT_EQ(StartMenuGalleryIsOpen(3), 1);
}

struct RankCase {
    PLAY_TIME time;
    int rank;
};

class ClearRank : public testing::TestWithParam<RankCase> {};

TEST_P(ClearRank, APlayTimeWithinAThresholdsSecondsTakesItsRank) {
    EXPECT_EQ(ClearRankGet(&GetParam().time), GetParam().rank);
}

// Times read hours, minutes, seconds and a part below the second, which is ignored. 3:30:00 plus
// 29 still makes rank 0, and 3:30:01 makes rank 1. Likewise 15:00:00 is still rank 4 and 15:00:01
// is rank 5.
INSTANTIATE_TEST_SUITE_P(Times, ClearRank,
                         testing::Values(RankCase{{0, 0, 0, 0}, 0}, RankCase{{3, 30, 0, 29}, 0},
                                         RankCase{{3, 30, 1, 0}, 1}, RankCase{{4, 0, 0, 29}, 1},
                                         RankCase{{6, 0, 1, 0}, 3}, RankCase{{15, 0, 0, 29}, 4},
                                         RankCase{{15, 0, 1, 0}, 5}, RankCase{{99, 59, 59, 29}, 5}));

// --- Save blocks ---------------------------------------------------------------

TEST_F(Finder, TheRecordsBlocksRoundTripThroughThePlayFile) {
    // Init works in place, so this pointer still reaches the live record after Reset and the load.
    FINDER_STATE_WRK* state = GetFinderStateWrk();
    state->clear[0] = 2;
    state->clear[3] = 99;
    state->ending0 = 1;
    state->clear_save = 1;
    GetFinderSlotWrk()->slot[0] = 2;
    GetFinderSlotWrk()->slot[32] = 1;
    *MissionGetRecord(9, 0) = {5, 12345};
    MissionGroupSetOpen(3);
    DocFlagSet(163);

    void* block = nullptr;
    ASSERT_EQ(FinderStateSaveGet(&block), 16);
    uint8_t bytes[16];
    // The block opens with one byte for each of the four difficulties, then the endings;
    // clear_save is at 12.
    std::memcpy(bytes, block, 16);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[3], 99);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[12], 1);
    // 33 slots of 4 bytes make 132, so slot 32 starts at byte 128.
    ASSERT_EQ(FinderSlotSaveGet(&block), 132);
    int32_t last;
    std::memcpy(&last, static_cast<uint8_t*>(block) + 128, 4);
    EXPECT_EQ(last, 1);

    const int size = GetMemoryCardDataSize(0, 2);
    std::vector<uint8_t> file(size_t(size), 0);
    SetMemoryCardSaveDataToBuff(file.data(), 0, 2);
    const FINDER_STATE_WRK state_saved = *state;
    const FINDER_SLOT_WRK slots_saved = *GetFinderSlotWrk();
    const MISSION_SAVE missions_saved = mission_save;
    std::vector<uint8_t> docs_saved(doc_flag, doc_flag + DOC_NUM);
    // Emptied in between, so what matches below can only have come from the file.
    Reset();
    ASSERT_EQ(DevelopMemoryCardLoadData(file.data(), 0, 2, size), 1);
    EXPECT_EQ(std::memcmp(state, &state_saved, sizeof state_saved), 0);
    EXPECT_EQ(std::memcmp(GetFinderSlotWrk(), &slots_saved, sizeof slots_saved), 0);
    EXPECT_EQ(std::memcmp(&mission_save, &missions_saved, sizeof missions_saved), 0);
    EXPECT_EQ(std::vector<uint8_t>(doc_flag, doc_flag + DOC_NUM), docs_saved);
    EXPECT_EQ(MissionGetRecord(9, 0)->value, 12345);
}

}  // namespace

}  // namespace FinderCases
