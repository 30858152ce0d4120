// The 28 locks shared between play modules, kept in the in-game work record.
// Bit 0 of each byte is the lock's flag, bits 1..7 a counter that wraps when
// raised; lowered at 0 it stays 0, and the log says so once for each lock.
#pragma once

constexpr int LOCK_TBL_MAX = 28;

void LockTblInit();
void LockTblSet(int id);
void LockTblReset(int id);
int IsLockTblSet(int id);
void LockTblInc(int id);
void LockTblDec(int id);
int IsLockTblCnt(int id);
int IsLockTblOn(int id);
