/*
 * Checks how ghost data is found by kind and id: the record rows, the 16-bit flag words that are
 * saved, and the slot holding a ghost. Ids outside a kind's range are tried on each of them and
 * must give a null pointer, -1, 0 or no write at all. Record tables, flag words and slots are
 * global, so the cases clear or scope what they set.
 */
#include <gtest/gtest.h>

#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_slot.h"
#include "support/ene_record.h"

namespace EneDatCases {

TEST(EneDat, RecordsExistOnlyWhereATableGivesThem) {
    EXPECT_EQ(GetEneDatP(0, 0), nullptr) << "no row is built in";
    EXPECT_EQ(EneDatGetMdlId(0, 0), -1);
    {
        // The tables live in this inner block because the last check needs them destroyed: their
        // rows must stop being found once they go.
        TestEne::Table t0(0, 3);
        TestEne::Table t2(2, 2);
        t0[2].Set<int16_t>(ENE_DAT_MDL, 28).Set<int32_t>(ENE_DAT_VOICE, 77);
        t0.Install();
        t2[1].Set<int16_t>(ENE_DAT_MDL, 5);
        t2.Install();
        ASSERT_NE(GetEneDatP(0, 2), nullptr);
        EXPECT_EQ(GetEneDatP(0, 2) - GetEneDatP(0, 0), 2 * ENE_DAT_SIZE);
        // Kind 2 rows have their own size, so a row's address depends on the kind as well as the
        // id.
        EXPECT_EQ(GetEneDatP(2, 1) - GetEneDatP(2, 0), ENE_DAT2_SIZE);
        EXPECT_EQ(EneDatGetMdlId(0, 2), 28);
        EXPECT_EQ(EneDatGetAdpcmNo(0, 2), 77);
        // Row 1 was given no voice number, and an unset one reads as -1, just as a missing row
        // does.
        EXPECT_EQ(EneDatGetAdpcmNo(0, 1), -1);
        EXPECT_EQ(EneDatGetMdlId(2, 1), 5);
        EXPECT_EQ(GetEneDatP(0, 3), nullptr) << "past the given rows";
        EXPECT_EQ(GetEneDatP(0, -1), nullptr);
        EXPECT_EQ(GetEneDatP(1, 0), nullptr) << "kind 1 has no rows";
        EXPECT_EQ(GetEneDatP(3, 0), nullptr);
        EXPECT_EQ(EneDatGetMdlId(3, 0), -1);
    }
    EXPECT_EQ(GetEneDatP(0, 0), nullptr) << "a table's rows leave with it";
}

TEST(EneIdFlg, WordsPerKindSaveAsBlocksAndRefuseBadIds) {
    EnemyWrkClear();
    EneIdFlgSet(0, 389, ENE_ID_DEFEATED | ENE_ID_FIRST_PHOTO | 0x1000);
    EneIdFlgSet(1, 111, ENE_ID_PHOTO);
    EneIdFlgSet(2, 230, ENE_ID_JOB);
    EXPECT_EQ(EneIdFlgCheck(0, 389, 0xffff), ENE_ID_DEFEATED | ENE_ID_FIRST_PHOTO | 0x1000);
    EXPECT_EQ(EneIdFlgCheck(0, 389, ENE_ID_RELEASED), 0);
    EneIdFlgReset(0, 389);
    EXPECT_EQ(EneIdFlgCheck(0, 389, 0xffff), ENE_ID_FIRST_PHOTO | 0x1000) << "bits 12-15 stay";

    // Outside a kind's table: refused, nothing written past it.
    EneIdFlgSet(0, 390, 0xffff);
    EneIdFlgSet(1, 112, 0xffff);
    EneIdFlgSet(2, 231, 0xffff);
    EneIdFlgSet(3, 0, 0xffff);
    EXPECT_EQ(EneIdFlgCheck(0, 390, 0xffff), 0);
    EXPECT_EQ(EneIdFlgCheck(3, 0, 0xffff), 0);

    // The sizes are two bytes for each id: 390 x 2 = 780, 112 x 2 = 224 and 231 x 2 = 462.
    struct Block {
        int (*get)(void**);
        int bytes;
        int last;
        uint16_t word;
    } blocks[] = {{EneIdFlgSaveGet0, 780, 389, ENE_ID_FIRST_PHOTO | 0x1000},
                  {EneIdFlgSaveGet1, 224, 111, ENE_ID_PHOTO},
                  {EneIdFlgSaveGet2, 462, 230, ENE_ID_JOB}};
    for (const Block& b : blocks) {
        void* p = nullptr;
        EXPECT_EQ(b.get(&p), b.bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(static_cast<uint16_t*>(p)[b.last], b.word) << b.bytes;
        // Had a refused write at id 390, 112 or 231 run on into another kind's block, it could
        // show up here as a non-zero first word.
        EXPECT_EQ(static_cast<uint16_t*>(p)[0], 0) << b.bytes;
    }
    EnemyWrkClear();
    EXPECT_EQ(EneIdFlgCheck(2, 230, 0xffff), 0);
}

// Slots 3 and 5 hold the same kind and id, so the lower one must win. Slot 0 has the same id under
// another kind and must not match.
TEST(EneSlot, LookupsFindTheFirstUsedSlotOfAKindAndId) {
    for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
    EXPECT_EQ(GetEneWrkBuffer(), 0);
    ene_wrk[3].state = 2, ene_wrk[3].kind = 1, ene_wrk[3].id = 7, ene_wrk[3].pos[0] = 12.0f;
    ene_wrk[5].state = 3, ene_wrk[5].kind = 1, ene_wrk[5].id = 7;
    ene_wrk[0].state = 3, ene_wrk[0].kind = 0, ene_wrk[0].id = 7;
    // Slot 0 is taken now, so the lowest free slot is 1.
    EXPECT_EQ(GetEneWrkBuffer(), 1);
    EXPECT_EQ(SearchEneWrkNo(1, 7), 3);
    EXPECT_EQ(EneGetWrk(1, 7), &ene_wrk[3]);
    EXPECT_EQ(EneGetState(1, 7), 2);
    EXPECT_EQ(EneGetState(2, 7), 0);
    EXPECT_EQ(EneGetWrk(2, 7), nullptr);
    float out[4] = {};
    EXPECT_EQ(EneGetPos(out, 1, 7), 1);
    EXPECT_EQ(out[0], 12.0f);
    out[0] = -1.0f;
    // A failed lookup returns 0 and leaves the caller's vector as it was.
    EXPECT_EQ(EneGetPos(out, 1, 8), 0);
    EXPECT_EQ(out[0], -1.0f);
    // State 3 counts as active and state 2 does not, though the slot is in use. Indexes 16 and -1
    // lie just outside the table and answer false.
    EXPECT_TRUE(IsActEnemy(5));
    EXPECT_FALSE(IsActEnemy(3));
    EXPECT_FALSE(IsActEnemy(16));
    EXPECT_FALSE(IsActEnemy(-1));
    ene_wrk[3].state = 0;  // a free slot is never found
    EXPECT_EQ(SearchEneWrkNo(1, 7), 5);
    for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
}

}  // namespace EneDatCases
