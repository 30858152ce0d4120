// The items the three playable characters carry: the constant item table,
// the counts per character (a save block), the starting stocks by difficulty
// and the rules for gaining, losing and using an item. Item numbers outside
// 0..68, item tables outside 0..15 and difficulties outside 0..3 are refused
// by every function. Game thread only.
#pragma once

#include <cstdint>

constexpr int ITEM_NUM = 69;
constexpr int ITEM_TBL_NUM = 16;

// Item kinds.
constexpr int16_t ITEM_KIND_FILM = 1;
constexpr int16_t ITEM_KIND_HEAL = 2;
constexpr int16_t ITEM_KIND_SPECIAL = 4;
constexpr int16_t ITEM_KIND_KEY = 16;
constexpr int16_t ITEM_KIND_SHARED = 32;

struct ITEM_DAT {
    int16_t id;         // equal to its row
    int16_t kind;       // ITEM_KIND_*
    int16_t world;      // 1 real world, 2 dream world, 3 both
    int16_t menu;       // 4 films, 1 healing items and the candle oil, 8 key items
    int16_t max;        // most one character carries
    int16_t value;      // healing items: percent of the maximum health restored
    int16_t pic;        // picture number of the menus
    int16_t name;       // message number in text group 85
};
static_assert(sizeof(ITEM_DAT) == 16);

extern const ITEM_DAT item_dat[ITEM_NUM];
// Counts, character-major: character c, item i at [c][i].
extern int16_t plyr_item_cnt[3][ITEM_NUM];
// Starting stocks: three (item, count) pairs by difficulty and item table.
extern const int16_t item_tbl[4][ITEM_TBL_NUM][3][2];

void AllPlyrItemInit();
// Empties every count of every item that is not shared; shared key items
// survive a new game.
void AllPlyrItemNewGame();
void AllPlyrItemEnd();
// The current character's count of item i; none for an item outside 0..68
// (callers check).
int16_t* ItemGetCnt(int item);
// n below 0 stores 0, else n limited to the maximum; for all characters when
// `all` is set or the item is shared. 1 when the stored count equals n.
int ItemSetNum(int item, int n, int all);
int ItemUsePossible(int item, int n);
// 0 while lock 20 is on, else as ItemUsePossible.
int ItemCanUse(int item, int n);
int ItemGetPossible(int item, int n);
// 1 when the sum fits, -1 when it was cut to 0 or the maximum, 0 when refused.
int ItemGet(int item, int n);
int ItemLost(int item, int n);
// Films load the camera, healing items restore health, item 17 refills the
// candle; 1 all used, -1 some, 0 none.
int ItemUse(int item, int n);
int ItemGetWorldKind(int world);
int ItemTblIsValid(int table);
// Sets the three stocks of row `table` of the difficulty for all characters.
int ItemTblReset(int table, int difficulty);

int ItemSaveGet(void** out);  // the counts, 414 bytes
