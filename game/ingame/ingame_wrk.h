// The in-game work record: play-wide state every play module reads, saved
// whole as one save block; the flags that tell play how it was entered from
// the title; the title menu's open items, saved with the system data. Only
// what the card saves use is here so far; the rest comes with in-game play.
#pragma once

#include <cstdint>

#include "game/common/play_time.h"

struct PLYR_WRK;

struct INGAME_WRK {
    uint8_t current_char;
    uint8_t chapter;
    uint8_t shown_chapter;
    uint8_t world;
    uint8_t night_count;
    uint8_t pad0[3];
    uint32_t points;
    uint32_t best_score;
    PLAY_TIME play_time;
    int32_t difficulty;
    int32_t item_table;
    int32_t map_place;
    int32_t pad1;
    PLYR_WRK* plyr;
    uint8_t lock_tbl[28];
    uint8_t pad2[4];
};
static_assert(sizeof(INGAME_WRK) == 88);

extern INGAME_WRK ingame_wrk;

int IngameWrkSaveGet(void** out);  // the whole record, 88 bytes
// The difficulty; 1 whatever is stored for mode 2 (mission play).
int IngameWrkGetDifficulty(int mode);

struct TITLE_START_FLG {
    int32_t restore;     // 1 when play starts from a game loaded from the card
    int32_t start_menu;  // read by the start menu; set after a save to the card
    int32_t start_mode;  // 0 outside the story, 1 story, 2 mission
};

extern TITLE_START_FLG title_start_flg;

// One flag per title-menu item, 1 when offered; saved as the system data.
extern int32_t title_item_open[4];
int TitleMenuItemOpenSaveGet(void** out);  // 16 bytes
// Keep a copy of the flags, then OR it back in after the card's system data
// was unpacked over them, so an item once opened stays open.
void TitleMenuItemOpenBackup(void);
void TitleMenuItemOpenMerge(void);
