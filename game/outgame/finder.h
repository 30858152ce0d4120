// The clear record and the extras slots. Only what the card saves and the
// play start read is here so far: the record's layout with its total, its
// clearing and the test for any clear, and both save blocks.
#pragma once

#include <cstdint>

struct FINDER_STATE_WRK {
    int8_t clear[4];     // story clears per difficulty, Easy .. Nightmare
    int32_t ending0;     // 1 once the story was cleared with ending 0
    int32_t ending1;     // 1 once the story was cleared with ending 1
    int32_t clear_save;  // set at every story clear

    int GetClearTotal() const;
    void Init();  // clears the whole record
    // Counts one story clear of a difficulty 0-3 (held at 99); other kinds
    // are ignored.
    void Clear(int kind);
};
static_assert(sizeof(FINDER_STATE_WRK) == 16);

// The one record, all 0 on first use.
FINDER_STATE_WRK* GetFinderStateWrk(void);
// True when any of the four clear counters is above 0.
bool FinderStateHasAny(void);

int FinderStateSaveGet(void** out);  // the clear record, 16 bytes
int FinderSlotSaveGet(void** out);   // the 33 extras slots, 132 bytes
