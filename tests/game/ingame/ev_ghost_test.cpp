// The event ghost tables: registering, deleting and asking per area with
// the area guard, the area change between two sets, and the preload wait.
#include "game/enemy/enemy.h"
#include "game/enemy/ene_slot.h"
#include "game/ingame/ev_ghost.h"

#include <gtest/gtest.h>

#include <vector>

namespace ev_ghost_testCases {

// Exercises the per-area ghost tables and the current set that an area change builds from them.
// Registering and deleting edit ev_ghost_tbl, EvGhostAreaChange copies an area's list into
// ev_ghost_ctrl, and ghosts that drop out of the set lose their slot in ene_wrk. An id of -1 ends
// a list in both. The tests fill slots by hand after the area change, standing in for the loading,
// and then watch their states. Tables and slots are global, so they are reset before and after
// each test.
class EvGhosts : public ::testing::Test {
protected:
    void SetUp() override {
        EvGhostTblInit();
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
    }
    void TearDown() override { SetUp(); }

    static std::vector<int> Ids(const EV_GHOST_TBL* t) {
        std::vector<int> out;
        for (int i = 0; i < EV_GHOST_TBL_NUM && t[i].id != -1; ++i) out.push_back(t[i].id);
        return out;
    }
    // A slot held by the ghost in the given state, as the ghost unit leaves it.
    static ENE_WRK& Slot(int slot, int kind, int id, int state) {
        ENE_WRK& e = ene_wrk[slot];
        e.kind = uint8_t(kind);
        e.id = uint16_t(id);
        e.state = state;
        return e;
    }
};

TEST_F(EvGhosts, AnAreaHoldsSevenAndDeletingKeepsTheOrder) {
    for (int id = 1; id <= 8; ++id) EvGhostTblRegist(4, 0, id, 0);
    EXPECT_EQ(Ids(ev_ghost_tbl[4]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << "the eighth is ignored";
    EXPECT_FALSE(EvGhostTblExist(4, 0, 8));
    EXPECT_FALSE(EvGhostTblExist(4, 1, 3)) << "another kind";
    EvGhostTblDelete(4, 0, 3);
    EXPECT_EQ(Ids(ev_ghost_tbl[4]), (std::vector<int>{1, 2, 4, 5, 6, 7}));
    // The later entries move up to close the gap, which frees the last place. Ghost 8, refused
    // before, can then be added at the end.
    EXPECT_EQ(ev_ghost_tbl[4][6].id, -1);
    EvGhostTblDelete(4, 0, 9);  // not listed
    EXPECT_EQ(Ids(ev_ghost_tbl[4]).size(), 6u);
    EvGhostTblRegist(4, 0, 8, 0);
    EXPECT_EQ(Ids(ev_ghost_tbl[4]), (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
}

TEST_F(EvGhosts, AreasOutsideTheTablesAreRefused) {
    // Valid areas run from 0 to 59, so 60 is the first one past the end.
    for (int area : {-1, 60, 1000}) {
        EvGhostTblRegist(area, 0, 5, 0);
        EvGhostTblDelete(area, 0, 5);
        EXPECT_FALSE(EvGhostTblExist(area, 0, 5)) << area;
    }
    EvGhostTblRegist(59, 0, 5, 0);
    EXPECT_TRUE(EvGhostTblExist(59, 0, 5));
    // Changing to such an area empties the set and releases the old ghosts.
    EvGhostAreaChange(59);
    // Ghost 5 becomes active in slot 0, so that the change to area 60 has something to release.
    Slot(0, 0, 5, 3);
    EvGhostAreaChange(60);
    EXPECT_EQ(ev_ghost_ctrl[0].id, -1);
    EXPECT_EQ(ene_wrk[0].state, 0);
}

TEST_F(EvGhosts, AnAreaChangeKeepsSharedGhostsAndReleasesTheOthers) {
    EvGhostTblRegist(1, 0, 10, 0);
    EvGhostTblRegist(1, 0, 11, 0);
    EvGhostTblRegist(2, 0, 11, 0);
    EvGhostTblRegist(2, 0, 12, 0);
    EvGhostAreaChange(1);
    EXPECT_EQ(Ids(ev_ghost_ctrl), (std::vector<int>{10, 11}));
    Slot(0, 0, 10, 3);
    ENE_WRK& shared = Slot(1, 0, 11, 3);
    // A marker that would be lost if the slot were cleared or filled anew during the change.
    shared.hp = 77;
    EvGhostAreaChange(2);
    EXPECT_EQ(Ids(ev_ghost_ctrl), (std::vector<int>{11, 12}));
    EXPECT_EQ(ene_wrk[0].state, 0) << "not listed in the new area: released";
    EXPECT_EQ(shared.state, 3) << "listed in both: kept as it was";
    EXPECT_EQ(shared.hp, 77);
    EXPECT_EQ(SearchEneWrkNo(0, 11), 1) << "no second slot";
}

TEST_F(EvGhosts, ThePreloadWaitWalksTheHeadOfTheSet) {
    EvGhostTblRegist(3, 0, 20, EV_GHOST_PRELOAD);
    EvGhostTblRegist(3, 0, 21, 0);
    EvGhostTblRegist(3, 0, 22, EV_GHOST_PRELOAD);
    EvGhostAreaChange(3);
    // State 1 is still loading and holds the wait; state 2 is loaded and ends it.
    Slot(0, 0, 20, 1);
    EXPECT_FALSE(EvGhostPreloadIsEnd());
    ene_wrk[0].state = 2;
    EXPECT_TRUE(EvGhostPreloadIsEnd());
    // Ghost 22 has the flag and is loading, but ghost 21 before it has no flag, so the walk never
    // gets to 22.
    Slot(1, 0, 22, 1);
    EXPECT_TRUE(EvGhostPreloadIsEnd()) << "the walk stops at the first ghost without the flag";

    // Releasing the set empties it.
    EvGhostCtrlReleaseAll();
    EXPECT_EQ(ev_ghost_ctrl[0].id, -1);
    EXPECT_EQ(ene_wrk[0].state, 0);
    EXPECT_EQ(ev_ghost_tbl[3][0].id, 20) << "the table stays";
}

TEST_F(EvGhosts, TheSaveBlockIsTheWholeTableAndInitKeepsKinds) {
    void* block = nullptr;
    // 60 areas of seven entries at 12 bytes each: 60 * 7 * 12 = 5040.
    EXPECT_EQ(EvGhostTblSaveGet(&block), 5040);
    EXPECT_EQ(block, static_cast<void*>(ev_ghost_tbl));
    EvGhostTblRegist(7, 2, 3, 1);
    // Resets only the id, which is enough to mark the entry free; kind and flags keep their old
    // values until the next registration.
    EvGhostTblInit();
    EXPECT_EQ(ev_ghost_tbl[7][0].id, -1);
    EXPECT_EQ(ev_ghost_tbl[7][0].kind, 2);
    EXPECT_EQ(ev_ghost_tbl[7][0].flags, 1);
}

}  // namespace ev_ghost_testCases
