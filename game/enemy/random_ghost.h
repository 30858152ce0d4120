// The random ghosts: per area an on/off switch and a set of up to four
// candidate kind-1 ghosts; one candidate is chosen ahead by weight and
// loaded, a trigger kind is drawn (0 timer, 1 door, 2 camera raised, 3 a
// marked spot), and the trigger starts it near the player. Area changes, a
// switched-off area, a lit candle and the ghosts' level send them away
// again; a warning music may play while the timer waits with no ghost about.
// Game thread only.
#pragma once

#include <cstdint>

struct ENE_WRK;

constexpr int RAND_GHOST_AREA_NUM = 60;
constexpr int RAND_GHOST_SET_NUM = 32;
constexpr int RAND_GHOST_CANDLE_ID = 266;

// One candidate of a set (24 bytes).
struct RAND_GHOST_DAT {
    int16_t id;
    int16_t id_alt;     // taken for trigger kind 3 (-1: id)
    uint8_t weight;     // 0 never chosen
    uint8_t bgm_rate;   // percent chance of the warning music
    uint8_t follow[4];  // percent chance that the candidate at each position may follow this one
    uint8_t pad10;
    uint8_t level;      // comes only while the ghosts' least level is at least this
    uint8_t survive;    // 1: outlives area changes up to its follow limit
    uint8_t pad13;
    int16_t stay_area[5];  // otherwise: areas it stays in (-1 none)
};
static_assert(sizeof(RAND_GHOST_DAT) == 24);

struct RAND_GHOST_SET {
    RAND_GHOST_DAT dat[4];
};
static_assert(sizeof(RAND_GHOST_SET) == 96);

// A spot of an area where a kind-3 ghost appears (48 bytes); a list ends
// with the label RAND_GHOST_ZONE_END.
struct RAND_GHOST_ZONE {
    int32_t label;  // map event rectangle; -1 skipped
    uint8_t pad4[12];
    float pos[4];
    float yaw;  // degrees
    uint8_t pad36[12];
};
static_assert(sizeof(RAND_GHOST_ZONE) == 48);
constexpr int32_t RAND_GHOST_ZONE_END = 0x7FFFFFFF;

// One area's switch, saved (8 bytes a record, 480 in all).
struct RAND_GHOST_AREA {
    uint8_t off;  // 1 off, 0 on
    uint8_t pad[3];
    int32_t set;  // index into rand_ghost_set, -1 none
};
static_assert(sizeof(RAND_GHOST_AREA) == 8);

// The choice as a slot keeps it.
struct RAND_GHOST_INFO {
    uint8_t pad[4];
    int32_t trig_kind;
    int32_t sel_area;
    int32_t follow_max;
    int32_t follow_cnt;
    int32_t sel_no;
    const RAND_GHOST_DAT* sel;
    const RAND_GHOST_ZONE* zone;
};

struct RAND_GHOST_WRK {
    uint8_t rolled;    // the expiry has been handled
    uint8_t reselect;  // choose again next frame
    int16_t cur_area;
    int32_t music_no;  // stream of the warning music, -1 none
    const uint8_t* follow;  // follow chances of the last ghost that appeared
    int16_t candle_ghost;   // 266 while requested, -1 none, -2 its load failed
    int32_t music;          // handle of the playing warning music, -1 none
    float timer;
    int32_t trig_kind;
    int32_t sel_area;
    int32_t follow_max;
    int32_t follow_cnt;
    int32_t sel_no;
    const RAND_GHOST_DAT* sel;
    const RAND_GHOST_ZONE* zone;
};

extern RAND_GHOST_AREA rand_ghost_area[RAND_GHOST_AREA_NUM];
extern const RAND_GHOST_SET rand_ghost_set[RAND_GHOST_SET_NUM];
extern const RAND_GHOST_ZONE* const rand_ghost_zone_tbl[RAND_GHOST_AREA_NUM];
extern RAND_GHOST_WRK rand_ghost_wrk;

void RandGhostWrkClear();
// Events: switch an area (0-59) on with a set (0-31; any other set is none)
// or off; all off; the request command does nothing.
void RandGhostOn(int area, int set);
void RandGhostOff(int area);
void RandGhostAllOff();
void RandGhostReq();
int RandGhostSaveGet(void** out);  // the area table, 480 bytes
// The player moved to another area (outside 0-59: none).
void RandGhostAreaChange(short area);
void RandGhostKindSet();
void RandGhostSelect();
void RandGhostSetAll();
// -1 draws a fresh wait; a lit candle always gives its short one.
void RandGhostTimeSet(int time);
void RandGhostTimeReset();
// Fires trigger kind k; 1 when it was due.
int RandGhostAppearReq(int kind);
void RandGhostMain();
void RandGhostSetPos(ENE_WRK* wrk);
void RandGhostSetRot(ENE_WRK* wrk);
void RandGhostCntReset(ENE_WRK* wrk);
void RandGhostBgmStop();
void RandGhostEneRelease(ENE_WRK* wrk);
RAND_GHOST_INFO* RandGhostInfoOf(ENE_WRK* wrk);
void RandGhostInfoCopy(RAND_GHOST_INFO* dst, const RAND_GHOST_INFO* src);
int RandGhostGetId(const RAND_GHOST_WRK* wrk);
// Memory-pressure hooks of the models: every kind-1 ghost, the candle ghost.
void RandGhostReleaseAll();
void RandGhostCandleRelease();
