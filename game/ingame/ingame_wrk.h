// The in-game work record: play-wide state every play module reads, saved
// whole as one save block; the flags that tell play how it was entered from
// the title; the title menu's open items, saved with the system data; whether
// play time runs and whether the game is outside play.
#pragma once

#include <cstdint>

#include "game/common/play_time.h"

struct PLYR_WRK;

struct INGAME_WRK {
    uint8_t current_char;
    uint8_t chapter;
    uint8_t shown_chapter;  // 255 at start
    uint8_t world;          // 1 while the dream world is played
    uint8_t night_count;    // 255 at start
    uint8_t pad0[3];
    uint32_t points;      // 0..999999
    uint32_t best_score;
    PLAY_TIME play_time;
    int32_t difficulty;
    int32_t item_table;
    int32_t map_place;
    int32_t pad1;
    // The current character's work. A host address: it is cleared while the
    // record is saved and set again from the current-character byte after.
    PLYR_WRK* plyr;
    uint8_t lock_tbl[28];
    uint8_t pad2[4];
};
static_assert(sizeof(INGAME_WRK) == 88);

extern INGAME_WRK ingame_wrk;

// Clears the whole record; night count and shown chapter 255, the difficulty
// from the title, play time and locks cleared.
void IngameWrkInit(void);
// For a new game keeping the difficulty, the play time and the points.
void IngameWrkInitNotPlayData(void);
int IngameWrkSaveGet(void** out);  // the whole record, 88 bytes

uint32_t IngameWrkGetPoint(void);
// Adds, keeping the sum at most 999999.
void IngameWrkAddPoint(uint32_t n);
// Subtracts, keeping the result within 0..999999; returns 1.
int IngameWrkSubPoint(uint32_t n);
// 1 copies the points aside; 0 restores them.
void IngameWrkPointBackup(int flag);
// Keeps the higher of the stored best score and the given one.
void IngameWrkSetBestScore(uint32_t score);
uint32_t IngameWrkGetBestScore(void);
void IngameWrkSetDifficulty(int difficulty);
// The difficulty; 1 whatever is stored for mode 2 (mission play).
int IngameWrkGetDifficulty(int mode);

void PlayTimeReset(void);
// Once per game frame: one frame more unless the count is stopped.
void PlayTimeCount(void);
void PlayTimeSetStop(int stop);
int PlayTimeGetStop(void);
// Marks play as outside a game (title and menus).
void IngameSetOutgame(int outgame);
int IngameIsOutgame(void);

struct TITLE_START_FLG {
    int32_t restore;     // 1 when play starts from a game loaded from the card
    int32_t start_menu;  // read by the start menu; set after a save to the card
    int32_t start_mode;  // 0 outside the story, 1 story, 2 mission
};

extern TITLE_START_FLG title_start_flg;
void TitleStartFlagClear(void);

// One flag per title-menu item, 1 when offered; saved as the system data.
extern int32_t title_item_open[4];
// Items 0 and 1 open, items 2 and 3 closed.
void TitleMenuItemOpenInit(void);
int TitleMenuIsItemOpen(int i);
void TitleMenuItemOpenSet(int i, int on);
int TitleMenuItemOpenSaveGet(void** out);  // 16 bytes
// Keep a copy of the flags, then OR it back in after the card's system data
// was unpacked over them, so an item once opened stays open.
void TitleMenuItemOpenBackup(void);
void TitleMenuItemOpenMerge(void);
