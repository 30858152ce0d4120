// The missions of the mission mode: their definitions, the saved records
// (best rank and best value per mission, open groups, completion notices),
// the running mission's work with its timers, counters, readout, rank and
// result, and the list cursor the mission screens share. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/menu_csr.h"

constexpr int MISSION_GROUP_NUM = 10;
constexpr int MISSION_GROUP_SIZE = 5;
constexpr int MISSION_DEF_NUM = MISSION_GROUP_NUM * MISSION_GROUP_SIZE;
constexpr int MISSION_COUNT = 24;
constexpr int MISSION_THRESHOLD_NUM = 5;
// "All groups" for the group completion tests.
constexpr int MISSION_GROUP_ALL = 11;
// The rank of a mission without a result.
constexpr int MISSION_RANK_NONE = 7;
constexpr int MISSION_RANK_BEST = 5;

// Result types: the measured value that judges a mission.
enum : uint32_t {
    MISSION_BEST_SHOT = 0,    // higher is better
    MISSION_SCORE = 1,        // higher
    MISSION_TIME = 2,         // lower, frames
    MISSION_KILLS = 3,        // higher
    MISSION_SHOTS = 4,        // lower
    MISSION_LEVEL = 5,        // higher
    MISSION_BATTLE_TIME = 6,  // lower, frames
    MISSION_UNUSED = 8,
};

// One mission definition. Time values (the limit and the thresholds of the
// two time types) are frames of the frame rate in use when the definition
// was read.
struct FINDER_BANK_ENTRY {
    uint32_t type;
    uint8_t chr;
    uint16_t hp_rate;   // percent of every character's health
    int32_t time_limit;  // -1 none
    int32_t area;
    int32_t reward;
    uint8_t item[6];     // starting counts of items 5, 0, 1, 2, 3, 4
    int32_t threshold[MISSION_THRESHOLD_NUM];  // ranks 5, 4, 3, 2, 1; -1 a free pass
};

// The definitions as written, group-major (group g, number n at 5g + n),
// their time values in seconds; read them through MissionGetDef.
extern const FINDER_BANK_ENTRY mission_def[MISSION_DEF_NUM];
// Used definitions per group.
extern const int16_t mission_num[MISSION_GROUP_NUM];

struct MISSION_RECORD {
    int32_t rank;   // 0..5, MISSION_RANK_NONE without a result
    int32_t value;  // -1 none
};

// The saved records, 448 bytes.
struct MISSION_SAVE {
    MISSION_RECORD rec[MISSION_DEF_NUM];
    int32_t complete_shown[2];  // the all-played and all-best-rank notices
    int32_t group_flag[MISSION_GROUP_NUM];
};
static_assert(sizeof(MISSION_SAVE) == 448);
extern MISSION_SAVE mission_save;

// The definition of group.number read at the current frame rate; null for a
// group or number outside the table.
const FINDER_BANK_ENTRY* MissionGetDef(int group, int number);
int MissionGetNum(int group);  // 0 outside 0..9
// Null outside the table.
MISSION_RECORD* MissionGetRecord(int group, int number);
int MissionGetState(int group, int number);  // the best rank; 7 outside
// Message of group 111: kind + 6 x the mission's ordinal.
int MissionGetMsgNo(int kind, int group, int number);

void MissionWrkInit();  // every record {7, -1}, the flags 0
int MissionSaveGet(void** out);

int MissionGroupIsOpen(int group);
int MissionGroupGetOpen(int group);
void MissionGroupSetOpen(int group);
int MissionCompleteIsShown(int which);
void MissionCompleteSetShown(int which);
// 0: every mission has a result; 1: every mission holds the best rank.
int MissionIsComplete(int which);
int MissionGroupIsAllPlayed(int group);  // 11: all groups
int MissionIsAllPlayed();
// Every mission of the group (11: all) has a result of at least `rank`
// (any result for rank 7).
int MissionIsAllAtLeast(int group, int rank);
// Item counts from the definition.
void MissionItemReset(const FINDER_BANK_ENTRY* def);

// The two time types, whose values are frames.
bool MissionIsTimeType(uint32_t type);
// Frames a second of the video mode in use.
int MissionFps();
// Hours, minutes and seconds of a frame count at (x, y): two digits each,
// with the separators 28 pixels after the hours and the minutes.
void MissionTimeDisp(int frames, int x, int y, int alpha);
// A measured value of a result type as the readout shows it, in the current
// text colour: a time 86 pixels left of x for the time types, else the number
// and its unit centred together on x 540 whatever x is.
void MissionValueDisp(int value, uint32_t type, int x, int y, int alpha);

// The running mission.
struct FINDER_MODE_WRK {
    int32_t group;
    int32_t number;
    int32_t score;
    int32_t best_shot;
    int32_t elapsed;
    int32_t kills;
    int32_t shots;
    int32_t max_level;
    int32_t battle_time;
    int32_t fade;     // 0 readout shown .. 2 seconds of frames hidden
    int32_t success;
    int32_t stop;     // the timers do not run while set

    const FINDER_BANK_ENTRY* GetDef() const;
    MISSION_RECORD* GetRecord() const;
    void Main();
    void Draw();
    void AddScore(int points);
    void AddKill();
    void SetMaxLevel(int level);
    int GetValue() const;
    int GetRank() const;
    void RecordResult();
    int IsTimeUp() const;
    // 2 when a is -1; else 0 when b is -1; 1 when equal; 0 when a is better
    // than b, 2 when worse.
    static int Compare(int a, int b, uint32_t type);
};
FINDER_MODE_WRK* GetFinderModeWrk();
// Arms a run of group.number; `record` receives the work (null: the one
// work). Starts mission mode.
void FinderModeWrkStart(FINDER_MODE_WRK* record, int group, int number);

// The list cursor: one per group, and the group shown.
extern MENU_CSR_WRK mission_csr[MISSION_GROUP_NUM];
extern int mission_csr_group;
void MissionCsrInit();
void MissionCsrRelease();
void MissionCsrUpdate();
int MissionCsrIsMovedSe();
MENU_CSR_WRK* MissionCsrGetWork();
int MissionCsrGetNo();
int MissionCsrGetGroup();
void MissionCsrSetFromModeWrk();
// Left or L2 to the previous choosable group, right or R2 to the next,
// wrapping; the new group's row returns to 0. 1 when the group changed.
int MissionCsrGroupMove();
