// The saved furniture rows.
#include "game/ingame/FurnSave.h"

#include <cstring>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/pack.h"
#include "game/player/player.h"
#include "game/ingame/FurnLoad.h"
#include "vantor/vantor_log.h"

namespace {

// The block is static, so it exists whether or not the rows are in use. The row pointers handed
// out point straight into it and change meaning when a new read overwrites it.
alignas(64) uint8_t furn_save_buf[FURN_SAVE_BLOCK_SIZE];
// Opens and closes access for FurnSaveGetBuf and FurnSaveGetNum, and through the latter for the
// row lookups.
bool furn_save_used = false;

// Clears the block before looking at the file, so a missing or refused file leaves zeros rather
// than rows of an earlier load.
void FurnSaveRead() {
    std::memset(furn_save_buf, 0, sizeof furn_save_buf);
    const int size = GetFileSize(FURN_SAVE_FILE);
    // A file of exactly 12288 bytes still fits; one byte more would be written past the end of the
    // block.
    if (size > FURN_SAVE_BLOCK_SIZE) {
        Vantor_LogPrintf("***ERR!! furniture file refused: %d bytes do not fit its 0x3000-byte block\n", size);
        return;
    }
    if (size > 0) LoadReq(FURN_SAVE_FILE, furn_save_buf);
}

}  // namespace

void FurnSaveAlloc() {
    FurnSaveFree();
    furn_save_used = true;
    FurnSaveRead();
}

void FurnSaveLoad() {
    furn_save_used = true;
    FurnSaveRead();
}

void FurnSaveFree() { furn_save_used = false; }

void* FurnSaveGetBuf() { return furn_save_used ? furn_save_buf : nullptr; }

// Checks the layout before rows are cast in place: a row size of 40 or 44 passes, 36 is too short
// and 42 would misalign the fields. Asking for the last row tests the furthest one, and a null
// there rejects all rows, not just the tail.
int FurnSaveGetNum() {
    if (!furn_save_used) return 0;
    const int num = EcbGetNum(furn_save_buf, FURN_SAVE_BLOCK_SIZE);
    const int size = EcbGetSize(furn_save_buf, FURN_SAVE_BLOCK_SIZE);
    if (num <= 0 || size < int(sizeof(FURN_SAVE_ROW)) || size % int(alignof(FURN_SAVE_ROW)) != 0) return 0;
    if (EcbGetData(furn_save_buf, num - 1, FURN_SAVE_BLOCK_SIZE) == nullptr) return 0;
    return num;
}

FURN_SAVE_ROW* FurnSaveGetRow(int i) {
    if (i < 0 || i >= FurnSaveGetNum()) return nullptr;
    return static_cast<FURN_SAVE_ROW*>(EcbGetData(furn_save_buf, i, FURN_SAVE_BLOCK_SIZE));
}

int FurnSaveGetKind(const char* name) {
    if (name == nullptr) return -1;
    return name[0] == 'e' ? 0 : name[0] == 'f' ? 1 : name[0] == 'd' ? 2 : -1;
}

// Scans in file order. Since -1 is the wildcard for sub, a row whose own sub is -1 can't be picked
// out by it.
FURN_SAVE_ROW* FurnSaveFind(int room, int kind, int number, int sub) {
    for (int i = 0, n = FurnSaveGetNum(); i < n; ++i) {
        FURN_SAVE_ROW* r = FurnSaveGetRow(i);
        if ((room == -1 || r->room == room) && r->kind == kind && r->number == number && (sub == -1 || r->sub == sub))
            return r;
    }
    return nullptr;
}

FURN_SAVE_ROW* FurnSaveFindId(int room, int kind, int number) { return FurnSaveFind(room, kind, number, -1); }

// "f049" gives kind 1 and number 49; text after the three digits is ignored. "f04" ends too early
// and finds nothing.
FURN_SAVE_ROW* FurnSaveFindName(int room, const char* name) {
    const int kind = FurnSaveGetKind(name);
    if (kind < 0) return nullptr;
    const int number = FurnNameGetNum(name, 1, 3);
    return number < 0 ? nullptr : FurnSaveFindId(room, kind, number);
}

// Mask 5 writes vis[0] and vis[2]. Bits above 8 have no byte and are ignored, and value keeps only
// its low 8 bits.
void FurnSaveSetVisible(FURN_SAVE_ROW* row, int mask, int value) {
    if (row == nullptr) return;
    for (int b = 0; b < 4; ++b)
        if ((mask & (1 << b)) != 0) row->vis[b] = static_cast<uint8_t>(value);
}

int FurnSaveGetVisible(const FURN_SAVE_ROW* row, int mask) {
    if (row == nullptr) return 0;
    for (int b = 0; b < 4; ++b)
        if ((mask & (1 << b)) != 0) return row->vis[b];
    return 0;
}

int FurnSaveGetVisMask() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return PlyrIsFinderView(p) ? 2 : 1;
}

void FurnSaveMain() {
    for (int i = 0, n = FurnSaveGetNum(); i < n; ++i) {
        FURN_SAVE_ROW* r = FurnSaveGetRow(i);
        // The difference is taken in int so that a falling value goes negative instead of
        // wrapping. From 10 to 13 the steps are 12 and 13, without overshoot; 0 to 255 takes 128
        // calls.
        const int d = int(r->target) - int(r->current);
        r->current = static_cast<uint8_t>(r->current + (d > 2 ? 2 : d < -2 ? -2 : d));
    }
}

// Hands out the live block, not a copy, and does so even after FurnSaveFree.
int FurnSaveSaveGet(void** out) {
    *out = furn_save_buf;
    return FURN_SAVE_BLOCK_SIZE;
}
