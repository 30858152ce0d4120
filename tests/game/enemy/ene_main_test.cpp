/*
 * Takes ghosts through request, start and release, and reads the slot fields after each step. The
 * fixture swaps in its own player, difficulty and start mode and fills twenty kind-0 records; a
 * case that edits a record calls Install again before it asks for the ghost. Slots are in state 1
 * while the model loads, 2 after a plain load, 3 after a start and 0 once emptied. Ghosts are
 * named by kind and id, and SearchEneWrkNo turns that pair into an index in ene_wrk.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_main.h"
#include "game/enemy/ene_route.h"
#include "game/enemy/ene_slot.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/graph3d/char_draw.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "support/ene_record.h"
#include "support/ghost_model.h"

namespace EneMainCases {

class EneSlots : public ::testing::Test {
protected:
    EneSlots() : saved_(ingame_wrk.plyr), diff_(ingame_wrk.difficulty), mode_(title_start_flg.start_mode) {
        ingame_wrk.plyr = &player_;
        player_.pos[0] = 0, player_.pos[1] = -5, player_.pos[2] = 0, player_.pos[3] = 1;
        ingame_wrk.difficulty = 1;
        title_start_flg.start_mode = 1;
        EnemyMainInit();
        for (int i = 0; i < 20; ++i) table0_[i].Set<float>(ENE_DAT_POS + 8, 50.0f).Set<uint16_t>(ENE_DAT_HP, 100);
        table0_.Install();
    }
    ~EneSlots() override {
        // Runs while the table and the models still exist, since members are destroyed after this
        // body, and before the player pointer goes back.
        EnemyReleaseAll();
        ingame_wrk.plyr = saved_;
        ingame_wrk.difficulty = diff_;
        title_start_flg.start_mode = mode_;
        EnemyWrkClear();
    }
    // Creates and starts a kind-0 ghost; its slot.
    int Start(short id) {
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot
        // stand in a function that returns int.
        EXPECT_EQ(EneLoadStart(0, id), 1);
        return SearchEneWrkNo(0, id);
    }
    PLYR_WRK* saved_;
    int32_t diff_, mode_;
    PLYR_WRK player_{};
    TestEne::Table table0_{0, 20};
    TestEne::GhostModels models_;
};

TEST_F(EneSlots, SixteenSlotsAtMostAndReleaseFreesOne) {
    // The ids fill the slots in order, which is why ene_wrk[3] below can stand for ghost 3.
    for (short id = 0; id < 16; ++id) ASSERT_EQ(EneLoadReq(0, id), 1) << id;
    EXPECT_EQ(models_.Live().size(), 16u);
    EXPECT_EQ(EneLoadReq(0, 16), 0) << "the 17th";
    // A repeated request succeeds even with the slots full and must not make a second model, so
    // the count stays at 16.
    EXPECT_EQ(EneLoadReq(0, 3), 1) << "already there";
    EXPECT_EQ(models_.Live().size(), 16u);
    EXPECT_EQ(EneGetState(0, 3), 2);
    EXPECT_NE(CharDrawFind(EneGetWrk(0, 3)), nullptr);
    EneReleaseReq(0, 3);
    EXPECT_EQ(EneGetState(0, 3), 0);
    EXPECT_EQ(CharDrawFind(&ene_wrk[3]), nullptr);
    EXPECT_EQ(models_.Live().size(), 15u);
    EXPECT_EQ(EneLoadReq(0, 16), 1);
    EXPECT_EQ(SearchEneWrkNo(0, 16), 3);
}

TEST_F(EneSlots, CreateFailuresLeaveNoSlotUsed) {
    table0_[1].Set<int16_t>(ENE_DAT_MDL, 47);
    table0_[2].Set<int16_t>(ENE_DAT_MDL, -1);
    table0_.Install();
    EXPECT_EQ(EneLoadReq(0, 1), 0) << "model 47";
    EXPECT_EQ(EneLoadReq(0, 2), 0) << "a negative model";
    EXPECT_EQ(EneLoadReq(0, 25), 0) << "no record";
    EXPECT_EQ(EneLoadReq(1, 0), 0) << "kind 1 has no rows";
    models_.loadResult = 0;
    // Starts at 7 so that the -1 checked below can only have been written by EneWrkCreate.
    int slot = 7;
    EXPECT_EQ(EneWrkCreate(0, 0, &slot), 0);
    EXPECT_EQ(slot, -1);
    EXPECT_TRUE(models_.Live().empty()) << "the failed model is deleted";
    models_.loadResult = 1;
    ingame_wrk.plyr = nullptr;
    EXPECT_EQ(EneLoadReq(0, 0), 0) << "no player";
    EXPECT_EQ(EneLoadStart(0, 0), 0);
    ingame_wrk.plyr = &player_;
    EXPECT_EQ(GetEneWrkBuffer(), 0);
    for (const ENE_WRK& e : ene_wrk) EXPECT_EQ(e.state, 0);
}

TEST_F(EneSlots, StartSetsHitPointsByDifficultyAndTheRoute) {
    table0_[0].Set<uint16_t>(ENE_DAT_HP, 1000).Set<int8_t>(ENE_DAT_ROUTE, 0);
    table0_[1].Set<uint16_t>(ENE_DAT_HP, 1000).Set<uint16_t>(ENE_DAT_HP_MUL, 2).Set<int8_t>(ENE_DAT_ROUTE, 30);
    table0_.Install();
    struct Case {
        // The base of 1000 is halved at difficulty 0, kept at 1, doubled at 2 and tripled at 3; in
        // mode 2, difficulty 3 leaves it at 1000.
        int difficulty, mode, hp;
    } cases[] = {{0, 1, 500}, {1, 1, 1000}, {2, 1, 2000}, {3, 1, 3000}, {3, 2, 1000}};
    for (const Case& c : cases) {
        ingame_wrk.difficulty = c.difficulty;
        title_start_flg.start_mode = c.mode;
        const ENE_WRK& e = ene_wrk[Start(0)];
        EXPECT_EQ(e.state, 3);
        EXPECT_EQ(e.hp_max, c.hp) << c.difficulty << " mode " << c.mode;
        EXPECT_EQ(e.hp, c.hp);
        EXPECT_EQ(e.route, ene_alg_tbl[0]);
        // Empties the slot so that the next case starts a new ghost under its own difficulty.
        EneReleaseReq(0, 0);
    }
    ingame_wrk.difficulty = 1;
    title_start_flg.start_mode = 1;
    const ENE_WRK& e = ene_wrk[Start(1)];
    EXPECT_EQ(e.hp, 2000) << "the multiplier";
    EXPECT_EQ(e.route, nullptr) << "route byte 30 names no route";
    EXPECT_EQ(e.act_no, 1);
    EXPECT_EQ(e.anime_no, 0);
    EXPECT_EQ(e.view_pos, e.head_pos);
    EXPECT_EQ(e.alpha_plain, 128);
    EXPECT_EQ(e.mark_byte, 255);
    EXPECT_EQ(e.target, &player_);
    EXPECT_FLOAT_EQ(e.dmg_divisor, 1.0f);
    EXPECT_FLOAT_EQ(e.pos[2], 50.0f);

    // Kind 2 starts with 100 hit points and no maximum.
    TestEne::Table table2(2, 1);
    ASSERT_EQ(EneLoadStart(2, 0), 1);
    EXPECT_EQ(EneGetWrk(2, 0)->hp, 100);
    EXPECT_EQ(EneGetWrk(2, 0)->hp_max, 0);
    EneReleaseReq(2, 0);  // before its rows go
}

TEST_F(EneSlots, StartPlacementAndFacing) {
    table0_[0].Set<uint16_t>(ENE_DAT_YAW, 90);
    // A yaw of 1000 is not used as an angle but makes the ghost face the player: from x 50 she
    // lies toward -x, so the yaw is -90 degrees. The z of 0 replaces the fixture's 50 to keep that
    // angle exact.
    table0_[1].Set<uint16_t>(ENE_DAT_YAW, 1000).Set<float>(ENE_DAT_POS, 50.0f).Set<float>(ENE_DAT_POS + 8, 0.0f);
    // With this flag the record's own position and its yaw of 45 are not used: the player at the
    // origin has yaw 0, so 10 behind her is z -10 and facing her is yaw 0.
    table0_[2].Set<uint32_t>(ENE_DAT_FLAGS, 0x8000000).Set<uint16_t>(ENE_DAT_YAW, 45);
    table0_[3].Set<uint32_t>(ENE_DAT_FLAGS, 0x2);
    table0_.Install();
    EXPECT_NEAR(ene_wrk[Start(0)].rot[1], 1.5707964f, 1e-5f);
    EXPECT_NEAR(ene_wrk[Start(1)].rot[1], -1.5707964f, 1e-5f) << "faces the player";
    const ENE_WRK& near = ene_wrk[Start(2)];
    EXPECT_NEAR(near.pos[0], 0.0f, 1e-4f);
    EXPECT_NEAR(near.pos[2], -10.0f, 1e-4f) << "10 behind the player's facing";
    EXPECT_NEAR(near.rot[1], 0.0f, 1e-5f) << "and facing her";
    EXPECT_EQ(ene_wrk[Start(3)].alpha_plain, 0) << "invisible outside the finder";
}

TEST_F(EneSlots, LoadingGhostsStartOnceReady) {
    models_.loaded = 0;
    ASSERT_EQ(EneLoadStart(0, 4), 1);
    ENE_WRK& e = *EneGetWrk(0, 4);
    EXPECT_EQ(e.state, 1);
    EXPECT_EQ(e.start_req, 1);
    EXPECT_EQ(CharDrawFind(&e), nullptr);
    // Changes the model this ghost already holds; enemyIsReadyData then finds it loaded and
    // registers the ghost for drawing.
    static_cast<TestEne::GhostModel*>(e.model)->loaded = 1;
    EXPECT_EQ(enemyIsReadyData(&e), 1);
    EXPECT_NE(CharDrawFind(&e), nullptr);

    // Model 30 is never registered on its own.
    models_.loaded = 1;
    table0_[5].Set<int16_t>(ENE_DAT_MDL, 30);
    table0_.Install();
    Start(5);
    EXPECT_EQ(CharDrawFind(EneGetWrk(0, 5)), nullptr);
    EXPECT_EQ(EneGetState(0, 5), 3);
}

TEST_F(EneSlots, ReleaseKeepsEventGhostsAndMarksIdFlags) {
    const int slot = Start(6);
    ENE_WRK& e = ene_wrk[slot];
    e.flags = 0xff;
    // An event ghost of the room the player stands in.
    const int room = MapAreaNoGet(), held = MapLoadBuff[0].room;
    MapAreaNoSet(3);
    MapLoadBuff[0].room = 3;
    EvGhostTblInit();
    EvGhostTblRegist(3, 0, 6, 0);
    // Clears the flags and hit points but keeps the model and the record, which puts the ghost
    // back to state 2, loaded and not started.
    EneRelease(slot, 0);  // as a release request does
    EXPECT_EQ(e.state, 2);
    EXPECT_EQ(e.flags, 0u);
    EXPECT_EQ(e.hp, 0);
    EXPECT_EQ(e.hp_max, 0);
    EXPECT_NE(e.model, nullptr);
    EXPECT_NE(e.dat, nullptr);
    EneReleaseReq(0, 6);
    EXPECT_EQ(e.state, 0);
    EvGhostTblInit();
    MapLoadBuff[0].room = held;
    MapAreaNoSet(room);

    // Released alive: 0x8; released after defeat: 0x4 only.
    EneIdFlgSet(0, 7, 0x3001);
    // 0x3001 is bits 0, 12 and 13; the start clears bit 0 and leaves 0x3000.
    Start(7);
    EXPECT_EQ(EneIdFlgCheck(0, 7, 0xffff), 0x3000) << "bits 12-15 survive a start";
    EneReleaseReq(0, 7);
    EXPECT_EQ(EneIdFlgCheck(0, 7, 0xffff), 0x3000 | ENE_ID_RELEASED);
    Start(8);
    EneIdFlgSet(0, 8, ENE_ID_DEFEATED);
    EneReleaseReq(0, 8);
    EXPECT_EQ(EneIdFlgCheck(0, 8, ENE_ID_DEFEATED | ENE_ID_RELEASED), ENE_ID_DEFEATED);
}

TEST_F(EneSlots, LinkedReleasesFollowWithoutLooping) {
    // Ghosts 10 and 11 name each other and release together; 12 is active
    // in action 4 and stays.
    table0_[10].Set<uint32_t>(ENE_DAT_FLAGS, 0x200000).Set<int16_t>(ENE_DAT_LINK, 11).Set<int16_t>(ENE_DAT_LINK + 2, 12);
    table0_[11].Set<uint32_t>(ENE_DAT_FLAGS, 0x200000).Set<int16_t>(ENE_DAT_LINK, 10);
    table0_.Install();
    Start(10);
    EneLoadReq(0, 11);
    ene_wrk[Start(12)].act_no = 4;
    // The release reaches 11 through the link of 10, and the link of 11 leads back to 10, so
    // following links must end at a ghost already being released. 12 is linked too but stays in
    // state 3.
    EneReleaseReq(0, 10);
    EXPECT_EQ(EneGetState(0, 10), 0);
    EXPECT_EQ(EneGetState(0, 11), 0);
    EXPECT_EQ(EneGetState(0, 12), 3);

    // Type 95 ghosts go when the player stops crawling.
    table0_[13].Set<uint16_t>(ENE_DAT_TYPE, 95);
    table0_.Install();
    Start(13);
    // 0x5f is 95, the type written into record 13 above.
    EneReleaseKind5f();
    EXPECT_EQ(EneGetState(0, 13), 0);
    EXPECT_EQ(EneGetState(0, 12), 3);
}

}  // namespace EneMainCases
