// Save files as the game builds them: every subsystem that keeps state hands
// out one of its records through a block getter, and a save file is the
// blocks of one registry row back to back, followed by a 32-bit little-endian
// checksum. Loading copies the bytes back into the same records.
//
// Save kinds: 0 the game directory (row 0 system data, row 1 the play-data
// head, rows 2..6 the five play files), 1..5 the album directories (row 0
// the album's header, row 1 its data).
#pragma once

#include <cstdint>

#include "game/common/play_time.h"

// Stores the block's address through out and returns its size in bytes.
typedef int (*MC_SAVE_GET_FUNC)(void** out);

struct MC_SAVE_DATA {
    void* address;
    int32_t size;
};

enum {
    MC_SAVE_DATA_MAX = 100,  // entries of a block list, the end entry included
    MC_SAVE_KIND_NUM = 6,
    MC_PLAY_SLOT_NUM = 5,
};

// Fills a list of MC_SAVE_DATA_MAX entries with the blocks of a registry row;
// the entry after the last block is {null, -1}. Unknown kinds and rows give
// an empty list.
void SetMemoryCardSaveDataInfo(MC_SAVE_DATA* list, int kind, int row);
// Bytes of the file: the blocks plus the 4-byte checksum.
int GetMemoryCardDataSize(int kind, int row);
// Builds the file into buffer, which holds GetMemoryCardDataSize bytes.
void SetMemoryCardSaveDataToBuff(void* buffer, int kind, int row);
// Copies a file of `size` bytes back into the blocks' records. Nothing is
// copied, and 0 returned, unless every block lies inside the file before its
// checksum; 1 otherwise.
int DevelopMemoryCardLoadData(const void* buffer, int kind, int row, int size);

// The sum of `length` bytes taken as signed 8-bit values, wrapping in 32
// bits; 0 for a length of 0 or less.
int CalcMemoryCardDataCheckSum(const void* data, int length);
void SetMemoryCardDataCheckSum(void* place, int value);
int GetMemoryCardDataCheckSum(const void* place);
// True (not broken) when the file's last 4 bytes hold the checksum of the
// rest, or hold -1 while the rest sums to 0. False for files under 4 bytes.
bool MemoryCardCheckFileBroken(const void* file, int size);
// True for a file that was made but never written: every byte before the
// checksum 0 and the checksum -1.
bool MemoryCardCheckNewFileLoad(const void* file, int size);

// One slot of the play-data head, as saved.
struct MC_PLAY_DATA_HEAD {
    PLAY_TIME play_time;
    int32_t clear_num;
    int32_t chapter;
    int32_t area;
    uint8_t b04;         // in-game work byte 4, printed as a number
    uint8_t b02;         // in-game work byte 2, chooses the slot's picture
    uint8_t player;
    uint8_t difficulty;
    uint8_t finder_flg;
    uint8_t flg;         // 1 when the slot holds a save
    uint8_t pad[2];
};
static_assert(sizeof(MC_PLAY_DATA_HEAD) == 36);

extern MC_PLAY_DATA_HEAD mc_play_data_head[MC_PLAY_SLOT_NUM];

void MemoryCardPlayDataHeadInit(void);
// The slot functions ignore slots outside 0..4 (the getters give 0 or null).
void MemoryCardPlayDataHeadClear(int slot);
// Fills the slot from the current game and marks it saved.
void SetMemoryCardPlayDataHead(int slot);
int SetSave_PlayDataHead(void** out);

const PLAY_TIME* GetMemoryCardPlayDataPlayTime(int slot);
int GetMemoryCardPlayDataClearNum(int slot);
int GetMemoryCardPlayDataChapter(int slot);
int GetMemoryCardPlayDataArea(int slot);
int GetMemoryCardPlayDataB04(int slot);
int GetMemoryCardPlayDataB02(int slot);
int GetMemoryCardPlayDataPlayer(int slot);
int GetMemoryCardPlayDataDifficulty(int slot);
int GetMemoryCardPlayDataFinderFlg(int slot);
int GetMemoryCardPlayDataFlg(int slot);
