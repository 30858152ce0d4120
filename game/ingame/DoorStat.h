// The door table and the doors' saved state words. The table is a record
// file of one record per door side loaded whole at the start of play; the
// 257 state words are a save block: word 1 + i belongs to record i, word 0
// takes every write for a door number the table does not hold, and its bit 0
// disables all door actions. Records past index 255 have no word of their
// own and count as missing (a log line, once). Records are read only while
// the record count times the record size lies inside the loaded bytes and
// the records hold every field below, in records of a multiple of 4 bytes.
// Game thread only.
#pragma once

#include <cstdint>

constexpr int DOOR_STAT_FILE = 2774;
constexpr int DOOR_STAT_WORD_NUM = 257;
constexpr int DOOR_STAT_REC_MAX = DOOR_STAT_WORD_NUM - 1;

// One door side.
struct DOOR_STAT_DAT {
    int32_t number;  // 1000-1999: always known
    int32_t area;    // destination area; 0: the door does not block sight
    int32_t mh;      // destination room-height number
    int16_t type;    // door animation, standing place and opening motion
    int16_t mark;    // door model file and map mark group
    uint8_t pad0[4];
    uint16_t angle;  // degrees the character must face, within 30
    int16_t se;      // sound bank 7267 + 2n: sound 0 opens, 1 closes, 2 rattles
    uint8_t pad1[12];
    float facing;  // degrees, the character's rotation while it opens the door
    float cam_pos[3];
    float cam_target[3];
};
static_assert(sizeof(DOOR_STAT_DAT) == 64);

// Bits of a state word.
constexpr uint32_t DOOR_STAT_LOCK = 0x7;
constexpr uint32_t DOOR_STAT_KNOWN = 0x8;
constexpr uint32_t DOOR_STAT_NO_USE = 0x10;

void DoorStatLoad();
void DoorStatFree();
void DoorStatEnd();
void DoorStatClear();
// Takes a table already in memory (the load does this with its own block);
// a table not on a 4-byte boundary counts as none.
void DoorStatSetTable(const void* data, uint32_t size);
const DOOR_STAT_DAT* DoorStatGetData(int n);
int DoorStatGetNo(int n);
uint32_t* DoorStatGetWrk(int n);
void DoorStatSetLock(int n, int v);
int DoorStatGetLock(int n);
void DoorStatSetKnown(int n, int flag);
// -1 when set, else 0.
int DoorStatIsKnown(int n);
void DoorStatSetNoUse(int n, int v);
int DoorStatIsNoUse(int n);
void DoorStatClearKnownAll();
// Mark every door numbered 1000-1999 known.
void DoorStatApply();
void DoorStatSetKnownSys();
uint32_t DoorStatGetFlag(uint32_t mask);
// The numbers (or record indices) of the doors with the mark, at most 256
// written; returns how many.
int DoorGetMarkDoors(int mark, int* out);
int DoorGetMarkDoorNos(int mark, int* out);

int DoorStatSaveGet(void** out);  // the 257 words, 1028 bytes
