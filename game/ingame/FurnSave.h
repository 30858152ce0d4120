// The saved furniture rows: a record file loaded at the start of play into a
// 0x3000-byte block that is saved whole; events change each object's
// visibility and state in it. A file larger than the block is refused with a
// log line, and rows are read only while the row count times the row size
// lies inside the block. Game thread only.
#pragma once

#include <cstdint>

constexpr int FURN_SAVE_FILE = 2775;
constexpr int FURN_SAVE_BLOCK_SIZE = 0x3000;

// One row. Bytes 0-9 and 15-19 are this module's; the room objects and
// effects of the map read the action state, the look flag, the category, the
// motion, the wind and the position kept in the rest.
struct FURN_SAVE_ROW {
    int16_t room;
    int16_t kind;    // 0 "e" objects, 1 "f" furniture, 2 "d" objects
    int16_t number;  // the name's three digits; effect rows: the effect kind
    uint8_t vis[4];  // one byte per visibility mask bit 1, 2, 4, 8
    uint8_t action;  // 1 play once, 2 played, 3 repeat
    uint8_t look;    // not 0: the character may look at it
    uint8_t category;
    uint8_t pad0[2];
    uint8_t hit;      // hit check, set by an event command
    uint8_t target;   // the value `current` follows
    uint8_t current;  // the object's alpha
    int16_t sub;      // distinguishes rows of one object (effects: the event)
    int16_t motion;
    int16_t wind;
    int16_t wind_dir;  // 0-3
    int16_t pad1;
    float pos[3];
};
static_assert(sizeof(FURN_SAVE_ROW) == 40);

void FurnSaveAlloc();
void FurnSaveLoad();
void FurnSaveFree();
// The block (an ECB record file); none after FurnSaveFree.
void* FurnSaveGetBuf();
// The rows that lie inside the block; 0 when the rows are smaller than a
// FURN_SAVE_ROW, not a multiple of 4 bytes (their fields would be out of
// line) or run past the block.
int FurnSaveGetNum();
FURN_SAVE_ROW* FurnSaveGetRow(int i);
// 0 for "e", 1 for "f", 2 for "d", -1 otherwise.
int FurnSaveGetKind(const char* name);
// First row of the room (-1 any), kind and number and, unless sub is -1,
// that sub-number.
FURN_SAVE_ROW* FurnSaveFind(int room, int kind, int number, int sub);
FURN_SAVE_ROW* FurnSaveFindId(int room, int kind, int number);
FURN_SAVE_ROW* FurnSaveFindName(int room, const char* name);
void FurnSaveSetVisible(FURN_SAVE_ROW* row, int mask, int value);
// The visibility byte of the lowest set mask bit; 0 for no row or no bit.
int FurnSaveGetVisible(const FURN_SAVE_ROW* row, int mask);
// 2 while the current character's finder runs, else 1.
int FurnSaveGetVisMask();
// Every row's current byte moves toward its target by at most 2.
void FurnSaveMain();

int FurnSaveSaveGet(void** out);  // the block, 0x3000 bytes
