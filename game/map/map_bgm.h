// Area music: one looping music stream chosen by the map piece under the
// player (the room-table record of the 2D map's places) through a fixed
// table of 125 rows, a few story states choosing instead; the reverb depth
// of the row; nested pauses by other systems that resume from the sector
// where the music stopped; and the 508-byte save block. Game thread only.
#pragma once

#include <cstdint>

constexpr int MAP_BGM_ROWS = 125;
constexpr int MAP_BGM_COLUMNS = 5;

struct MAP_BGM_ROW {
    int16_t piece;
    int16_t sub;
    int32_t file[MAP_BGM_COLUMNS];  // -1 none
    int16_t depth;                   // reverb depth 0-127
    int16_t kind;
};
extern const MAP_BGM_ROW map_bgm_tbl[MAP_BGM_ROWS];

// Words 0-124 the rows' files, 125 the fade-out nesting count, 126 the list
// column.
struct MAP_BGM_SAVE {
    int32_t file[MAP_BGM_ROWS];
    int32_t nest;
    int32_t column;
};
static_assert(sizeof(MAP_BGM_SAVE) == 508);
extern MAP_BGM_SAVE map_bgmSave;

void map_bgmInit();
// Once per in-game frame: 0 inactive, the nesting count while paused, else
// the music choice's result.
int map_bgmMain();
void map_bgmFadeOut(int frames, int volume);
void map_bgmFadeIn(int frames);
void map_bgmRelease(int frames);
int map_bgmIsPlaying();
void map_bgmSetList(int column);
void map_bgmChangeTbl(int row, int file);
int map_bgmSetSave(void** out);  // 508 bytes
