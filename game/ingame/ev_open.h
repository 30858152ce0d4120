// Event conditions: the 72 condition codes with their record lengths,
// argument formats and handlers; the 450 registered condition entries that
// point into the open and close streams; the per-frame priority list; the
// open and close switches; and the frame's evaluation that opens and ends
// the events whose conditions hold. A stream is groups of records separated
// by a record of code 48 and ended by 0xff; it holds when one group holds,
// a group when all its records hold. Game thread only.
#pragma once

#include <cstdint>

constexpr int EV_COND_NUM = 72;
constexpr int EV_CTRL_CENTER_NUM = 450;
constexpr uint8_t EV_COND_OR = 48;

struct EV_COND_WRK {
    uint32_t code;
    int (*func)(int event, const uint8_t* record);  // none for the separator
    const char* format;                            // may be absent
    int32_t length;                                // 4 or 8
    int32_t* args;                                 // the last decoding
    char name[32];
};
extern EV_COND_WRK ev_cond_wrk[EV_COND_NUM];

struct EV_CTRL_CENTER {
    int16_t code;   // -1 free
    int16_t event;  // -1 free
    uint8_t reserved[4];
    uint64_t addr;  // the group's first record; in the save block its offset in the stream
};
static_assert(sizeof(EV_CTRL_CENTER) == 16);
extern EV_CTRL_CENTER ev_ctrl_center[EV_CTRL_CENTER_NUM];

struct EV_PRI_ENTRY {
    int32_t event;  // -1 free
    uint8_t priority;
    uint8_t pad[3];
};
struct EV_PRI_WRK {
    int32_t count;
    EV_PRI_ENTRY entry[EV_CTRL_CENTER_NUM];
};
static_assert(sizeof(EV_PRI_WRK) == 3604);
extern EV_PRI_WRK ev_pri_wrk;

// The row of a code (codes come from checked streams).
EV_COND_WRK* GetEvCondWrk(int code);
int EvCondGetSize(uint8_t code);
int EvCondCallJudge(uint8_t code, int event, const uint8_t* record);

void EvCtrlCenterInit();
void EvCondCtrlInit();
void SetOpenCondSwitch(uint8_t on);
uint8_t GetOpenCondSwitch();
void SetEndCondSwitch(uint8_t on);
uint8_t GetEndCondSwitch();

// Registers the groups of a stream for the event; an empty stream (or an
// empty last group) holds at once: an idle event opens, a closing one ends.
void EventSetCondition(int event, const uint8_t* stream);
void EventDelCondition(int event);
void SetEventPriority(int event, uint8_t priority);
void EventCtrlCenterMain();

void EvCtrlCenterToSave();
void EvCtrlCenterFromSave();
int EvCtrlCenterSaveGet(void** out);  // 7200 bytes
int EvPriCtrlSaveGet(void** out);     // 3604 bytes
const char* EvCtrlCenterGetCondName(unsigned index, int* event);

// Object positions by kind: 0-2 ghosts, 6 the player, 8 furniture "f%03d"
// and 9 door "d%03d" of the player's room; out is cleared first; 1 when
// found.
int GetObjectPos(float* out, int kind, int id);
// Whether a point lies in the sight cone from the eye along yaw: within
// maxDist horizontally, the opening and depth growing from the near values
// at the eye to the far ones at maxDist.
int EvPosIntoSight(const float* point, const float* eye, float yaw, float max_dist, float far_angle,
                   float near_range, float near_angle);
