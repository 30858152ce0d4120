// The door table and the door state words.
#include "game/ingame/DoorStat.h"

#include <cstring>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/pack.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"

namespace {

// Finds door records by door number in a loaded table and keeps a word of state bits for each
// record index. The setters and getters go from the number through DoorStatGetNo to an index, and
// from there to a word. The words live apart from the table: loading or freeing it leaves them as
// they are, and DoorStatClear zeroes them. Since they are tied to record positions, saved words
// fit only a table with the same record order.
uint32_t door_stat_wrk[DOOR_STAT_WORD_NUM];
void* door_stat_block = nullptr;  // the heap block of the loaded table
const uint8_t* door_stat_dat = nullptr;
uint32_t door_stat_size = 0;
bool door_stat_past_logged = false;

// Records of the table that lie inside it; 0 when they are too small.
int DoorStatNum() {
    if (door_stat_dat == nullptr) return 0;
    const int num = EcbGetNum(door_stat_dat, door_stat_size);
    const int size = EcbGetSize(door_stat_dat, door_stat_size);
    if (num <= 0 || size < int(sizeof(DOOR_STAT_DAT)) || size % int(alignof(DOOR_STAT_DAT)) != 0) return 0;
    // Reaching the last record shows that the ones before it fit too. Larger records are accepted
    // if 4-byte aligned: a size of 68 passes, while 60 is too short and 66 would misalign the
    // second record.
    if (EcbGetData(door_stat_dat, num - 1, door_stat_size) == nullptr) return 0;
    return num;
}

// The index must be below DoorStatNum, which the callers here ensure first.
const DOOR_STAT_DAT* DoorStatRec(int i) {
    return static_cast<const DOOR_STAT_DAT*>(EcbGetData(door_stat_dat, i, door_stat_size));
}

uint32_t& DoorStatWord(int n) {
    const int i = DoorStatGetNo(n);
    return door_stat_wrk[i < 0 ? 0 : 1 + i];
}

}  // namespace

void DoorStatLoad() {
    // Dropping the old table first keeps a reload from leaking its block, and a failed load then
    // leaves no table at all.
    DoorStatFree();
    const int size = GetFileSize(DOOR_STAT_FILE);
    if (size <= 0) return;
    door_stat_block = heapCtrlMalloc(GetSystemHeapWrkP(), size);
    if (door_stat_block == nullptr) {
        Vantor_LogPrintf("***ERR!! door table: no heap block of %d bytes\n", size);
        return;
    }
    std::memset(door_stat_block, 0, size_t(size));
    if (LoadReq(DOOR_STAT_FILE, door_stat_block) == -1) {
        DoorStatFree();
        return;
    }
    DoorStatSetTable(door_stat_block, uint32_t(size));
}

void DoorStatFree() {
    // A table given directly to DoorStatSetTable has no block here, so it is forgotten but not
    // freed.
    if (door_stat_block != nullptr) heapCtrlFree(GetSystemHeapWrkP(), door_stat_block);
    door_stat_block = nullptr;
    DoorStatSetTable(nullptr, 0);
}

void DoorStatEnd() {}

void DoorStatClear() { std::memset(door_stat_wrk, 0, sizeof door_stat_wrk); }

void DoorStatSetTable(const void* data, uint32_t size) {
    if (reinterpret_cast<uintptr_t>(data) % alignof(DOOR_STAT_DAT) != 0) data = nullptr;
    door_stat_dat = static_cast<const uint8_t*>(data);
    door_stat_size = data != nullptr ? size : 0;
    // A new table may log its own warning again.
    door_stat_past_logged = false;
}

const DOOR_STAT_DAT* DoorStatGetData(int n) {
    const int i = DoorStatGetNo(n);
    return i < 0 ? nullptr : DoorStatRec(i);
}

int DoorStatGetNo(int n) {
    for (int i = 0, num = DoorStatNum(); i < num; ++i) {
        // The first record with the number wins, so a later duplicate is not reached. Index 255
        // maps to the last word, 256; a first match at index 256 counts as missing.
        if (DoorStatRec(i)->number != n) continue;
        if (i < DOOR_STAT_REC_MAX) return i;
        if (!door_stat_past_logged)
            Vantor_LogPrintf("<<<Warning door table: records past index %d have no state word\n", DOOR_STAT_REC_MAX - 1);
        door_stat_past_logged = true;
        return -1;
    }
    return -1;
}

uint32_t* DoorStatGetWrk(int n) { return &DoorStatWord(n); }

void DoorStatSetLock(int n, int v) {
    uint32_t& w = DoorStatWord(n);
    // Replaces the low three bits and keeps the rest: a value of 9 is stored as 1.
    w = (w & ~DOOR_STAT_LOCK) | (uint32_t(v) & DOOR_STAT_LOCK);
}

int DoorStatGetLock(int n) { return int(DoorStatWord(n) & DOOR_STAT_LOCK); }

void DoorStatSetKnown(int n, int flag) {
    uint32_t& w = DoorStatWord(n);
    w = flag != 0 ? w | DOOR_STAT_KNOWN : w & ~DOOR_STAT_KNOWN;
}

int DoorStatIsKnown(int n) { return (DoorStatWord(n) & DOOR_STAT_KNOWN) != 0 ? -1 : 0; }

void DoorStatSetNoUse(int n, int v) {
    uint32_t& w = DoorStatWord(n);
    w = v != 0 ? w | DOOR_STAT_NO_USE : w & ~DOOR_STAT_NO_USE;
}

int DoorStatIsNoUse(int n) { return (DoorStatWord(n) & DOOR_STAT_NO_USE) != 0 ? -1 : 0; }

void DoorStatClearKnownAll() {
    // Starts at 1 so that the shared word 0 keeps its bits. Doors 1000-1999 lose the mark too,
    // until DoorStatApply sets it again.
    for (int i = 1; i < DOOR_STAT_WORD_NUM; ++i) door_stat_wrk[i] &= ~DOOR_STAT_KNOWN;
}

void DoorStatApply() {
    const int num = DoorStatNum();
    // Works by index, not by number, so duplicate records are each marked and word 0 is not
    // touched.
    for (int i = 0; i < num && i < DOOR_STAT_REC_MAX; ++i) {
        const int n = DoorStatRec(i)->number;
        if (n >= 1000 && n <= 1999) door_stat_wrk[1 + i] |= DOOR_STAT_KNOWN;
    }
}

void DoorStatSetKnownSys() { DoorStatApply(); }

uint32_t DoorStatGetFlag(uint32_t mask) { return door_stat_wrk[0] & mask; }

namespace {

int DoorMarkCollect(int mark, int* out, bool numbers) {
    int n = 0;
    // The limit is on matches, not on the index: in a table of 300 records a match at index 290 is
    // still listed. The output needs room for 256 values.
    for (int i = 0, num = DoorStatNum(); i < num && n < DOOR_STAT_REC_MAX; ++i) {
        const DOOR_STAT_DAT* d = DoorStatRec(i);
        if (d->mark == mark) out[n++] = numbers ? d->number : i;
    }
    return n;
}

}  // namespace

int DoorGetMarkDoors(int mark, int* out) { return DoorMarkCollect(mark, out, true); }
int DoorGetMarkDoorNos(int mark, int* out) { return DoorMarkCollect(mark, out, false); }

// Hands out the live array, not a copy, so bytes written through the pointer change the door
// states directly.
int DoorStatSaveGet(void** out) {
    *out = door_stat_wrk;
    return sizeof door_stat_wrk;
}
