// The night change: phase 35 Story_NightChange switches the house between
// its two sides while play stays in the house, and puts the character at
// the night start position the events set. Game thread only.
#pragma once

#include <cstdint>

struct NIGHT_CHANGE {
    int32_t step;
    int32_t ret_phase;  // the phase the change was entered from
    int32_t side;       // target side, -1 none
    int32_t fade;       // 1: fade out and in around the change
};
static_assert(sizeof(NIGHT_CHANGE) == 16);

// The start position after a change, saved with the game. An area of -1 or
// of 60 or more means none.
struct NIGHT_START_POS {
    int32_t area;
    int32_t mh;  // the start room-height number
    float x, z;
    float rot;  // degrees
};
static_assert(sizeof(NIGHT_START_POS) == 20);

extern NIGHT_CHANGE night_change;
extern NIGHT_START_POS night_start_pos;
// The locks held during the change.
extern const uint8_t night_lock_tbl[8];

void NightChangeInit();
void NightStartPosInit();
void NightStartPosSet(int area, int mh, float x, float z, float rot);
// 1 when phase 35 was requested.
int NightChangeReq(int side, int fade);
int NightStartPosGetSaveData(void** out);

int init_Story_NightChange();
int one_Story_NightChange();
int end_Story_NightChange();
