// The in-game work record: play-wide state every play module reads. Only the
// record itself is here so far; its operations come with in-game play.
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
