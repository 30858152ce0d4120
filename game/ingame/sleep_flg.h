// Sleep flags: up to 16 pairs that record who or what is still asleep in the
// dream world. While the dream world is played on side 0 and nothing sleeps
// any more, play returns to the night change. Saved whole as a block.
#pragma once

#include <cstdint>

struct SLEEP_FLG {
    int16_t a;  // 0: the entry is free
    int16_t b;
};
constexpr int SLEEP_FLG_MAX = 16;
extern SLEEP_FLG sleep_flg[SLEEP_FLG_MAX];

// Stores (a, b) in the first free entry unless it is stored already; nothing
// when every entry is taken.
void SleepFlgSet(int16_t a, int16_t b);
// Clears the first entry equal to (a, b); its index, or -1.
int SleepFlgClear(int16_t a, int16_t b);
void SleepFlgClearAll(void);
int SleepFlgSaveGet(void** out);  // 64 bytes
// Side 0 with every flag clear: side 1 is set and 1 returned; else 0.
int SleepFlgSideWake(void);
void ScnTestIngameInit(void);
void ScnTestIngameEnd(void);
// Each play frame: in the dream world on side 0 with every flag clear, the
// night change is requested.
void ScnTestIngameMain(void);
