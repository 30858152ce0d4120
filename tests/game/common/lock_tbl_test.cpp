#include "game/common/lock_tbl.h"

#include <gtest/gtest.h>

#include "game/ingame/ingame_wrk.h"
#include "support/child.h"
#include "support/sound_system.h"
#include "vantor/vantor_log.h"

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

// A lock lowered more often than raised stays at a count of 0 with its flag
// as it was, instead of wrapping to a count that holds it for good; the log
// says so once for each lock in the process (a process of its own, so that
// no earlier case has used up a lock's line).
TEST(LockTbl, LoweredAtZeroStaysAtZeroAndIsLoggedOncePerLock) {
    TEST_CASE_APART();
    Vantor_LogInit();
    LockTblInit();
    LockTblSet(9);
    LockTblInc(9);
    for (int i = 0; i < 3; ++i) LockTblDec(9);
    EXPECT_EQ(ingame_wrk.lock_tbl[9], 1) << "the flag kept, the count at 0";
    EXPECT_EQ(IsLockTblCnt(9), 0);
    LockTblDec(3);
    EXPECT_EQ(ingame_wrk.lock_tbl[3], 0);
    LockTblInc(9);
    EXPECT_EQ(IsLockTblCnt(9), 1) << "raised again from 0";
    LockTblDec(9);
    LockTblDec(9);
    EXPECT_EQ(ingame_wrk.lock_tbl[9], 1);
    EXPECT_EQ(TestSound::LogCount("lock 9 lowered with its count at 0"), 1u) << TestSound::LogText();
    EXPECT_EQ(TestSound::LogCount("lock 3 lowered with its count at 0"), 1u);
    EXPECT_EQ(TestSound::LogCount("lowered with its count at 0"), 2u);
    LockTblInit();
}

}  // namespace
