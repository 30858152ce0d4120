/*
 * Keeps the state that lasts through play in one plain record and hands out its address and size,
 * so that it is saved as raw bytes. Adding and subtracting points hold them to a ceiling, and play
 * time advances only while the stop flag is zero. The stop flag, the outside-play flag, the points
 * copy and the title flags lie outside the record, so clearing the record leaves them as they
 * were. A copy of the points or the item flags has to be taken before it is restored or merged.
 */
#include "game/ingame/ingame_wrk.h"

#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/outgame/title_menu.h"

INGAME_WRK ingame_wrk;
TITLE_START_FLG title_start_flg;
int32_t title_item_open[4];

namespace {

constexpr uint32_t kPointMax = 999999;

int32_t title_item_open_bak[4];
uint32_t point_bak;
int32_t play_time_stop;
int32_t ingame_outgame;

// The part both start functions share. Points, play time, difficulty and item_table are left alone
// here, which is what lets a restart keep them.
void ClearPlayData() {
    ingame_wrk.current_char = 0;
    ingame_wrk.chapter = 0;
    ingame_wrk.shown_chapter = 255;
    ingame_wrk.world = 0;
    ingame_wrk.night_count = 255;
    ingame_wrk.plyr = nullptr;
    ingame_wrk.best_score = 0;
    ingame_wrk.map_place = 0;
    LockTblInit();
}

}  // namespace

void IngameWrkInit(void) {
    std::memset(&ingame_wrk, 0, sizeof ingame_wrk);
    ClearPlayData();
    ingame_wrk.difficulty = TitleMenuCtrlInit();
    PlayTimeReset();
}

void IngameWrkInitNotPlayData(void) { ClearPlayData(); }

int IngameWrkSaveGet(void** out) {
    *out = &ingame_wrk;
    return sizeof ingame_wrk;
}

uint32_t IngameWrkGetPoint(void) { return ingame_wrk.points; }

void IngameWrkAddPoint(uint32_t n) {
    // The sum is taken in 64 bits, so a large n cannot wrap past the ceiling: 999990 plus 20 gives
    // 1000010 and is stored as 999999.
    const uint64_t sum = uint64_t(ingame_wrk.points) + n;
    ingame_wrk.points = sum > kPointMax ? kPointMax : uint32_t(sum);
}

int IngameWrkSubPoint(uint32_t n) {
    // Compared before subtracting because the values are unsigned: 5 less 8 would wrap to a huge
    // number, and gives 0 instead.
    ingame_wrk.points = n >= ingame_wrk.points ? 0 : ingame_wrk.points - n;
    // Matters only when the stored points were already above the ceiling.
    if (ingame_wrk.points > kPointMax) ingame_wrk.points = kPointMax;
    return 1;
}

void IngameWrkPointBackup(int flag) {
    // A flag other than 0 or 1 does nothing. A restore with no earlier backup stores 0.
    if (flag == 1) point_bak = ingame_wrk.points;
    else if (flag == 0) ingame_wrk.points = point_bak;
}

void IngameWrkSetBestScore(uint32_t score) {
    if (score > ingame_wrk.best_score) ingame_wrk.best_score = score;
}

uint32_t IngameWrkGetBestScore(void) { return ingame_wrk.best_score; }

void IngameWrkSetDifficulty(int difficulty) { ingame_wrk.difficulty = difficulty; }

int IngameWrkGetDifficulty(int mode) { return mode == 2 ? 1 : ingame_wrk.difficulty; }

void PlayTimeReset(void) { ingame_wrk.play_time = PLAY_TIME{}; }

void PlayTimeCount(void) {
    if (play_time_stop == 0) PlayTimeAdd(&ingame_wrk.play_time, 1);
}

void PlayTimeSetStop(int stop) { play_time_stop = stop; }
int PlayTimeGetStop(void) { return play_time_stop; }
void IngameSetOutgame(int outgame) { ingame_outgame = outgame; }
int IngameIsOutgame(void) { return ingame_outgame; }

void TitleStartFlagClear(void) { title_start_flg = TITLE_START_FLG{}; }

void TitleMenuItemOpenInit(void) {
    for (int i = 0; i < 4; ++i) title_item_open[i] = i < 2;
}

int TitleMenuIsItemOpen(int i) { return i >= 0 && i < 4 && title_item_open[i] != 0; }

void TitleMenuItemOpenSet(int i, int on) {
    if (i >= 0 && i < 4) title_item_open[i] = on;
}

int TitleMenuItemOpenSaveGet(void** out) {
    *out = title_item_open;
    return sizeof title_item_open;
}

void TitleMenuItemOpenBackup(void) {
    for (int i = 0; i < 4; ++i) title_item_open_bak[i] = title_item_open[i];
}

void TitleMenuItemOpenMerge(void) {
    for (int i = 0; i < 4; ++i) title_item_open[i] |= title_item_open_bak[i];
}
