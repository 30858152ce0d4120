// The soul list and its bonuses.
#include "game/ingame/soul_list.h"

#include <cstring>

#include "game/outgame/finder.h"

SOUL_LIST soul_list[SOUL_LIST_NUM];
int32_t soul_list_bonus[SOUL_LIST_BONUS_NUM];
const int16_t soul_list_bonus_num[SOUL_LIST_BONUS_NUM] = {50, 100, 150, 217};

// The table is saved as one block of 217 entries of 2 bytes, so a change to the entry's layout
// would change the saved size.
static_assert(sizeof soul_list == 434);

namespace {

bool SoulValid(int i) { return i >= 0 && i < SOUL_LIST_NUM; }
bool SoulBonusValid(int b) { return b >= 0 && b < SOUL_LIST_BONUS_NUM; }

}  // namespace

void SoulListInit() {
    std::memset(soul_list, 0, sizeof soul_list);
    std::memset(soul_list_bonus, 0, sizeof soul_list_bonus);
}

int SoulListIsHave(int i) { return SoulValid(i) ? soul_list[i].have : 0; }
void SoulListSetHave(int i) {
    if (SoulValid(i)) soul_list[i].have = 1;
}
int SoulListIsRead(int i) { return SoulValid(i) ? soul_list[i].read : 0; }
void SoulListSetRead(int i) {
    if (SoulValid(i)) soul_list[i].read = 1;
}

int SoulListGetGroup(int i) {
    if (!SoulValid(i)) return -1;
    return i < 33 ? 0 : i < 170 ? 1 : i < 194 ? 2 : 3;
}

int SoulListIsFull() { return GetFinderStateWrk()->GetClearTotal() > 0 ? 1 : 0; }

int SoulListGetNum() { return SoulListIsFull() ? SOUL_LIST_NUM : SOUL_LIST_FIRST_NUM; }

// Counts only the entries open at present. Before the first clear that is at most 33, so even the
// first bonus at 50 is out of reach.
int SoulListGetHaveNum() {
    int n = 0;
    for (int i = 0, num = SoulListGetNum(); i < num; ++i)
        if (soul_list[i].have != 0) ++n;
    return n;
}

// Goes by the given flags in rising order: with 120 entries and bonus 0 given, it answers 1. The
// bonus is offered again until SoulListBonusSet marks it.
int SoulListGetNewBonus() {
    const int have = SoulListGetHaveNum();
    for (int b = 0; b < SOUL_LIST_BONUS_NUM; ++b)
        if (soul_list_bonus[b] == 0 && have >= soul_list_bonus_num[b]) return b;
    return SOUL_LIST_BONUS_NUM;
}

int SoulListBonusIsReached(int bonus) {
    return SoulBonusValid(bonus) && SoulListGetHaveNum() >= soul_list_bonus_num[bonus] ? 1 : 0;
}

void SoulListBonusSet(int bonus) {
    if (SoulBonusValid(bonus)) soul_list_bonus[bonus] = 1;
}

// Hands out the live table, not a copy, so writing through the pointer changes the list directly.
int SoulListSaveGet(void** out) {
    *out = soul_list;
    return sizeof soul_list;
}

int SoulListBonusSaveGet(void** out) {
    *out = soul_list_bonus;
    return sizeof soul_list_bonus;
}
