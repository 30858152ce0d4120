#include "game/outgame/finder.h"

#include "game/system/save_block_standin.h"

int FINDER_STATE_WRK::GetClearTotal() const { return clear[0] + clear[1] + clear[2] + clear[3]; }

void FINDER_STATE_WRK::Init() { *this = FINDER_STATE_WRK{}; }

void FINDER_STATE_WRK::Clear(int kind) {
    if (kind < 0 || kind > 3) return;
    if (clear[kind] < 99) ++clear[kind];
}

FINDER_STATE_WRK* GetFinderStateWrk(void) {
    static FINDER_STATE_WRK wrk{};
    return &wrk;
}

int FinderStateSaveGet(void** out) {
    *out = GetFinderStateWrk();
    return sizeof(FINDER_STATE_WRK);
}

SAVE_BLOCK_STANDIN(FinderSlotSaveGet, 132)

bool FinderStateHasAny(void) {
    const FINDER_STATE_WRK* w = GetFinderStateWrk();
    for (int8_t c : w->clear)
        if (c > 0) return true;
    return false;
}
