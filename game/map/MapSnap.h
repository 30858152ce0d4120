// The 2D map's places: the room table (file 3849, changed in place and saved
// whole as a 2048-byte block) that names each map piece and counts the
// pieces the player has stood in; the floor statistics (file 3850) that give
// each map floor and layer its transform between world and layout
// coordinates; the item tests of the map screen; and the per-frame visit
// tracking that publishes the place under the player. Game thread only.
#pragma once

#include <cstdint>

struct B2D_ITEM;
class CMarkDat;

constexpr int MAP_SNAP_TABLE_FILE = 3849;
constexpr int MAP_SNAP_STAT_FILE = 3850;
constexpr int MAP_SNAP_TABLE_SIZE = 2048;

// One room-table record (the table's record size may be larger, and odd:
// records have no alignment).
struct __attribute__((packed)) MAP_SNAP_ROW {
    int16_t piece;   // matched with the digits after "Rs" (three) or "rre" (two)
    uint8_t sub;     // matched with the digits after the next "r"
    int8_t group;
    int8_t room;
    uint8_t pad;
    int16_t place;   // published as the current place
    uint16_t map_no;
    uint8_t flags;   // 0x01 and 0x10 visited in this world, 0x02 ever visited
    uint8_t stamp;   // the exploration run that first visited it, 0 none
};
static_assert(sizeof(MAP_SNAP_ROW) == 12);

// One floor statistics record: world x = (layout x + ox) * sx, world z =
// (layout y + oy) * sy. Unaligned like the room-table records.
struct __attribute__((packed)) MAP_SNAP_STAT {
    int16_t floor;  // map floor after the adjustment
    int16_t layer;
    float ox, oy;
    float sx, sy;
};
static_assert(sizeof(MAP_SNAP_STAT) == 20);

struct MAP_SNAP_WRK {
    const MAP_SNAP_STAT* stat;  // in force for the item tests
    int32_t floor;              // -1 before the first floor is set
    MAP_SNAP_ROW* row;          // the record under the player this frame
    int32_t update;             // 1: visited flags are updated
    int32_t stamp;              // the current visit stamp
};

int MapSnapInit();
int MapSnapEnd();
int MapSnapIsLoaded();
// The room table's 2048 bytes (a zero block of that size before the first
// start); 2048.
int MapSnapSaveGet(void** out);
void MapSnapSetFloor(int16_t floor);
int MapSnapGetFloor();
void MapSnapSetUpdate(int on);
int MapSnapUpdate(const float* pos);
void MapSnapStateUpdate();
void MapSnapUpdateWorld();
void MapSnapClearFlagAll(uint8_t bits);
void MapSnapSetFlagAll(uint8_t bits);
void MapSnapRemapWorld(int old_stamp, int new_stamp);
int MapSnapIsGroupVisited(int group);
// The map number of the first record with that room and place, or -1.
int MapSnapGetNo(int room, int place);
int MapSnapGetCurPlace();
MAP_SNAP_WRK* MapSnapGetWrk();
CMarkDat* MapSnapGetMarkDat();
void MapSnapMarkDatDraw(int32_t* out, int x, int y, int sx, int sy);
int MapSnapGetFirstLayer(int floor);
const MAP_SNAP_STAT* MapSnapGetStat(int floor, int layer);
const MAP_SNAP_STAT* MapSnapGetFirstStat(int floor);
float MapSnapWorldToMapX(float value, const MAP_SNAP_STAT* stat);
float MapSnapWorldToMapY(float value, const MAP_SNAP_STAT* stat);
// Writes nothing when the current floor and layer have no statistics.
void MapSnapWorldToMapPos(float* out, const float* pos, int layer);
MAP_SNAP_ROW* MapSnapItemGetRow(const B2D_ITEM* item);
int MapSnapCheckItemRect(B2D_ITEM* item, int unused, int floor, int layer);
int MapSnapLayerGetRect(int floor, int layer, float* rect);

// The room table's record count: 0 unless its header fits the block (32 +
// count * size <= 2048, size >= 12). Record i, none outside the count.
int MapSnapRowCount();
MAP_SNAP_ROW* MapSnapRow(int i);
// A float truncated toward 0 into an int; 0 for NaN, clamped at the ends.
int MapSnapTrunc(float v);
