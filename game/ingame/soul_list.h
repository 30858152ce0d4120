// The soul list: for each of 217 ghosts whether it was photographed into the
// list and whether its entry was read, and the four bonuses reached at 50,
// 100, 150 and 217 entries. Before the first clear only the first 33 entries
// count. Entries outside 0..216 and bonuses outside 0..3 are refused by every
// function. Game thread only.
#pragma once

#include <cstdint>

constexpr int SOUL_LIST_NUM = 217;
constexpr int SOUL_LIST_FIRST_NUM = 33;
constexpr int SOUL_LIST_BONUS_NUM = 4;

struct SOUL_LIST {
    uint8_t have;
    uint8_t read;
};

extern SOUL_LIST soul_list[SOUL_LIST_NUM];
extern int32_t soul_list_bonus[SOUL_LIST_BONUS_NUM];
extern const int16_t soul_list_bonus_num[SOUL_LIST_BONUS_NUM];

void SoulListInit();
int SoulListIsHave(int i);
void SoulListSetHave(int i);
int SoulListIsRead(int i);
void SoulListSetRead(int i);
// 0 for entries 0-32, 1 for 33-169, 2 for 170-193, 3 for 194-216; -1 outside.
int SoulListGetGroup(int i);
int SoulListIsFull();
int SoulListGetNum();
int SoulListGetHaveNum();
// The first bonus not yet given whose threshold is reached; 4 for none.
int SoulListGetNewBonus();
int SoulListBonusIsReached(int bonus);
void SoulListBonusSet(int bonus);

int SoulListSaveGet(void** out);       // 434 bytes
int SoulListBonusSaveGet(void** out);  // 16 bytes
