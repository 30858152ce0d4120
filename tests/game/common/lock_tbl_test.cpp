#include "game/common/lock_tbl.h"

#include <gtest/gtest.h>

#include "game/ingame/ingame_wrk.h"

namespace {

TEST(LockTbl, FlagAndCounter) {
    LockTblInit();
    LockTblInc(3);
    LockTblInc(3);
    LockTblDec(3);
    EXPECT_EQ(IsLockTblOn(3), 1);
    EXPECT_EQ(IsLockTblCnt(3), 1);
    EXPECT_EQ(IsLockTblSet(3), 0);

    LockTblSet(3);
    LockTblReset(3);  // the counter stays
    EXPECT_EQ(IsLockTblCnt(3), 1);
    LockTblDec(3);
    EXPECT_EQ(IsLockTblOn(3), 0);

    LockTblSet(27);
    for (int i = 0; i < 128; ++i) LockTblInc(27);
    EXPECT_EQ(IsLockTblCnt(27), 0);  // the 7-bit counter wrapped
    EXPECT_EQ(IsLockTblSet(27), 1);
    EXPECT_EQ(ingame_wrk.lock_tbl[27], 1);

    LockTblSet(256 + 5);  // ids are taken as a byte
    EXPECT_EQ(IsLockTblSet(5), 1);
    LockTblSet(28);  // outside the table: nothing
    EXPECT_EQ(IsLockTblOn(28), 0);
    EXPECT_EQ(ingame_wrk.pad2[0], 0);
    LockTblInit();
    EXPECT_EQ(IsLockTblOn(27), 0);
}

}  // namespace
